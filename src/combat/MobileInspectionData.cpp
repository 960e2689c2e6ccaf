/*
 * Turns a server detail reply into display text by checking it against the question it should
 * answer and against a fixed field layout. TryRead parses the numeric fields into a vector indexed
 * by field number and hands it to one reader, for a creature, an item, a specialist card or a
 * partner card. That reader verifies the layout and appends localized lines to a Lines collector,
 * whose joined text becomes the result. Readers test the field count before they touch the higher
 * indexes, so that order has to stay. ReadCellonJewelry works straight from the packet and has
 * just ReadNumber in common with that path.
 */
#include "combat/MobileInspectionData.h"

#include <algorithm>

#include "app/MobileLanguage.h"
#include "app/MobileLocalizedContent.h"
#include "platform/core/Text.h"

namespace quorvel {
namespace {

using Numbers = std::vector<std::int32_t>;

// The lines of one reply, in the order its layout gives them.
class Lines {
public:
    // Keeps a reference, so the number vector has to outlive this object. The size_t arguments of
    // the methods below are indexes into it, equal to the packet's field numbers.
    explicit Lines(const Numbers& n) : n_(n) {}

    void Value(std::string_view english, std::string_view french, std::size_t field, bool percent = false) {
        Add(english, french, Text::Format("{0}{1}", n_[field], percent ? "%" : ""));
    }
    void Add(std::string_view english, std::string_view french, const std::string& value) {
        lines_.push_back(MobileLanguage::Text(english, french) + "  " + value);
    }
    void Bare(std::string_view english, std::string_view french) {
        lines_.push_back(MobileLanguage::Text(english, french));
    }
    void Pair(std::string_view english, std::string_view french, std::size_t first, std::size_t second) {
        Add(english, french, Text::Format("{0} / {1}", n_[first], n_[second]));
    }
    // A known type gives its name and an unknown one its number: type 1 with rate 40 reads "Fire ·
    // 40%", type 9 reads "9 · 40%".
    void Element(std::size_t type, std::size_t rate) {
        Add("Element", "Élément", Text::Format("{0} · {1}%", ElementName(n_[type]), n_[rate]));
    }
    // The damage range, always followed by the hit rate and the two critical lines of the next three numbers.
    void Damage(std::size_t minimum) {
        Add("Damage", "Dégâts", Text::Format("{0}–{1}", n_[minimum], n_[minimum + 1]));
        // The range takes two numbers, so Damage(7) reads fields 7 and 8 itself and leaves 9 to 11
        // to Critical.
        Critical(minimum + 2);
    }
    void Critical(std::size_t hit) {
        Value("Hit rate", "Précision", hit);
        Value("Critical chance", "Chance critique", hit + 1, true);
        Value("Critical damage", "Dégâts critiques", hit + 2, true);
    }
    void Defenses(std::size_t melee) {
        Value("Melee defense", "Défense de mêlée", melee);
        Value("Ranged defense", "Défense à distance", melee + 1);
        Value("Magic defense", "Défense magique", melee + 2);
    }
    void Resistances(std::size_t fire) {
        Value("Fire resistance", "Résistance au feu", fire, true);
        Value("Water resistance", "Résistance à l'eau", fire + 1, true);
        Value("Light resistance", "Résistance à la lumière", fire + 2, true);
        Value("Dark resistance", "Résistance à l'obscurité", fire + 3, true);
    }
    // Rarity, upgrade and the fixed flag sit at fields 3 to 5 whatever the argument; it moves the
    // level alone. The caller must have settled the field count first.
    void BaseEquipment(std::size_t level) {
        LevelRequired(level);
        Value("Rarity", "Rareté", 3);
        Value("Upgrade", "Amélioration", 4);
        if (n_[5] != 0) Bare("Fixed upgrade", "Amélioration fixe");
    }
    void LevelRequired(std::size_t field) { Value("Level required", "Niveau requis", field); }
    void CatalogValue(std::size_t field) { Value("Catalog value", "Valeur au catalogue", field); }
    void Raw(std::string line) { lines_.push_back(std::move(line)); }

    std::string Joined() const {
        std::string text;
        for (const std::string& line : lines_) {
            // The separator goes before a line rather than after it, so the text has no trailing
            // newline and an empty list gives an empty string.
            if (!text.empty()) text += '\n';
            text += line;
        }
        return text;
    }

private:
    static std::string ElementName(std::int32_t element) {
        switch (element) {
            case 0:
                return MobileLanguage::Text("None", "Aucun");
            case 1:
                return MobileLanguage::Text("Fire", "Feu");
            case 2:
                return MobileLanguage::Text("Water", "Eau");
            case 3:
                return MobileLanguage::Text("Light", "Lumière");
            case 4:
                return MobileLanguage::Text("Dark", "Obscurité");
            default:
                return std::to_string(element);
        }
    }

    const Numbers& n_;
    std::vector<std::string> lines_;
};

// The exact count is tested first, which makes n[25] reachable; the reply must also be of the
// creature kind, name the asked number and hold -1 in field 25. Field 26 is not parsed by TryRead
// and stays 0 in n.
bool ReadCreature(const Numbers& n, std::size_t count, std::int32_t vnum, Lines& lines) {
    if (count != MobileInspectionData::CreatureFields || n[1] != MobileInspectionData::CreatureKind || n[2] != vnum ||
        n[25] != -1) {
        return false;
    }
    lines.Value("Level", "Niveau", 3);
    lines.Element(4, 6);
    std::string attack;
    switch (n[5]) {
        case 0:
            attack = MobileLanguage::Text("Melee", "Mêlée");
            break;
        case 1:
            attack = MobileLanguage::Text("Ranged", "À distance");
            break;
        case 2:
            attack = MobileLanguage::Text("Magic", "Magique");
            break;
        default:
            attack = std::to_string(n[5]);
    }
    lines.Add("Attack type", "Type d'attaque", attack);
    lines.Value("Attack upgrade", "Amélioration d'attaque", 7);
    // Covers fields 8 to 12: the range in 8 and 9, then hit rate, critical chance and critical
    // damage. The next line therefore goes on at 13.
    lines.Damage(8);
    lines.Value("Defense upgrade", "Amélioration de défense", 13);
    lines.Value("Melee defense", "Défense de mêlée", 14);
    lines.Value("Melee dodge", "Esquive de mêlée", 15);
    lines.Value("Ranged defense", "Défense à distance", 16);
    lines.Value("Ranged dodge", "Esquive à distance", 17);
    lines.Value("Magic defense", "Défense magique", 18);
    lines.Resistances(19);
    lines.Value("Maximum HP", "PV maximum", 23);
    lines.Value("Maximum MP", "PM maximum", 24);
    return true;
}

bool ReadSpecialistCard(const GamePacket& fields, const Numbers& n, std::int32_t morph, Lines& lines) {
    const std::size_t count = fields.Count();
    // Three lengths share one layout up to field 22, which has to repeat field 2. A negative morph
    // matches no card.
    if ((count != 23 && count != 24 && count != MobileInspectionData::AllocationFields) || morph < 0 || n[1] != 0 ||
        n[3] != morph || n[22] != n[2]) {
        return false;
    }
    lines.Value("Specialist level", "Niveau du spécialiste", 4);
    lines.Value("Job level required", "Niveau de métier requis", 5);
    lines.Value("Reputation required", "Réputation requise", 6);
    lines.Value("Damage", "Dégâts", 7);
    lines.Critical(8);
    lines.Defenses(11);
    lines.Value("SP per second", "SP par seconde", 14);
    lines.Resistances(15);
    // A maximum of 0 or less in field 20 leaves the experience line out.
    if (n[20] >= 1) lines.Pair("Specialist experience", "Expérience de spécialiste", 19, 20);
    // Field 21 is a dot-separated skill list. Entries that are not positive numbers are passed
    // over without refusing the card: "240.0.241" gives two lines. A skill without a localized
    // name shows as "Skill 240".
    for (const std::string& entry : Text::Split(fields[21], '.')) {
        std::int32_t skill = 0;
        if (!MobileInspectionData::ReadNumber(entry, skill) || skill <= 0) continue;
        lines.Raw(MobileLocalizedContent::SkillName(skill).value_or(
            Text::Format(MobileLanguage::Text("Skill {0}", "Compétence {0}"), skill)));
    }
    // The meaning of field 23 depends on the length: unspent points with 28 fields, the upgrade
    // with 24, and with 23 fields it does not exist.
    if (count == MobileInspectionData::AllocationFields) lines.Value("Unspent points", "Points disponibles", 23);
    if (count == 24) lines.Value("Upgrade", "Amélioration", 23);
    return true;
}

bool ReadPartnerCard(const GamePacket& fields, const Numbers& n, std::int32_t vnum, Lines& lines) {
    if (fields.Count() != MobileInspectionData::PartnerCardFields || n[1] != vnum) return false;
    // Compared as text because TryRead parses this layout only up to field 9, so n holds 0 for
    // these three.
    if (fields[10] != "0.0" || fields[11] != "0.0" || fields[12] != "0.0") return false;
    lines.Element(2, 3);
    lines.Value("Job level required", "Niveau de métier requis", 4);
    lines.Value("Speed", "Vitesse", 5);
    lines.Resistances(6);
    return true;
}

// Field 1 is the item kind and picks the layout, each with its own exact length. The equipment
// slot matters for kind 4 alone, where several layouts share the kind.
bool ReadItem(const Numbers& n, std::size_t count, std::int32_t vnum, std::int32_t slot, Lines& lines) {
    if (n[2] != vnum) return false;
    switch (n[1]) {
        case 0:
        case 1:
        case 5:
            // With 19 fields, 15 to 18 must still have parsed as numbers although they give no
            // line.
            if (count != 19) return false;
            lines.BaseEquipment(6);
            lines.Damage(7);
            if (n[13] >= 1) lines.Pair("Ammunition", "Munitions", 12, 13);
            lines.CatalogValue(14);
            return true;
        case 2:
            if (count != 16) return false;
            lines.BaseEquipment(6);
            lines.Defenses(7);
            lines.Value("Dodge", "Esquive", 10);
            lines.CatalogValue(11);
            return true;
        case 3:
            if (count != 16) return false;
            // This kind carries no rarity or upgrade, so the level moves up to field 3, with
            // defenses in 4 to 6, dodge in 7 and resistances in 8 to 11.
            lines.LevelRequired(3);
            lines.Defenses(4);
            lines.Value("Dodge", "Esquive", 7);
            lines.Resistances(8);
            lines.CatalogValue(12);
            if (n[13] >= 1) lines.Value("Fusion", "Fusion", 13);
            return true;
        case 4: {
            constexpr std::int32_t Fairy = 10, Amulet = 11;
            // Jewelry has 8, 11, 14 and so on fields, never 10, so this length is accepted even
            // when the slot is unknown (-1).
            if (count == 10 && (slot == Fairy || slot == -1)) {
                lines.Element(3, 4);
                return true;
            }
            // Eight fields also fit jewelry with nothing inserted. The slot tells the two apart,
            // so an amulet has to be asked for with its slot; with -1 the reply is read as
            // jewelry.
            if (count == 8 && slot == Amulet) {
                lines.LevelRequired(3);
                // Field 5 decides what field 4 counts: 100 labels it as charges, any other value
                // as time.
                if (n[5] == 100) {
                    lines.Value("Charges remaining", "Charges restantes", 4);
                } else {
                    lines.Value("Time remaining", "Temps restant", 4);
                }
                lines.CatalogValue(7);
                return true;
            }
            // The sign of n[6] is tested before the cast, since a negative number would wrap to a
            // huge unsigned one. With two options the length must be 8 + 3 * 2 = 14.
            if (slot == Fairy || slot == Amulet || count < 8 || n[6] < 0 ||
                count != 8 + 3 * static_cast<std::size_t>(n[6])) {
                return false;
            }
            lines.LevelRequired(3);
            lines.Value("Maximum Cellon level", "Niveau de Cellon maximum", 4);
            lines.Pair("Cellon slots", "Emplacements de Cellon", 6, 5);
            // Each inserted option takes three fields from 8 on: the first is the option, the
            // third its value, and the middle one is not shown. For j = 1 these are fields 11 and
            // 13.
            for (std::size_t j = 0; j < static_cast<std::size_t>(n[6]); ++j) {
                lines.Raw(MobileInspectionData::CellonLabel(n[8 + 3 * j]) + Text::Format("  {0}", n[10 + 3 * j]));
            }
            lines.CatalogValue(7);
            return true;
        }
        case 7:
            // This kind and the next match on length alone and add no line, so TryRead returns
            // true with an empty text.
            return count == 4;
        case 8:
            return count == 3;
        default:
            return false;
    }
}

}  // namespace

// The value is written on success only; after a failure it keeps what the caller had in it.
bool MobileInspectionData::ReadNumber(std::string_view text, std::int32_t& value) {
    // Digits with one optional sign and nothing around them.
    if (text.empty() || text != Text::TrimAscii(text)) return false;
    const auto parsed = Text::TryParseInt(text);
    if (!parsed) return false;
    value = *parsed;
    return true;
}

bool MobileInspectionData::TryRead(const GamePacket& fields, std::int32_t vnum, bool creature,
                                   std::int32_t equipmentSlot, std::int32_t morph, std::string& stats) {
    // Cleared before the first check, so every refusal leaves the text empty.
    stats.clear();
    const std::size_t count = fields.Count();
    std::int32_t value = 0;
    // The count test has to come first, as it makes fields[2] reachable. The upper limit leaves
    // room for 61 jewelry options, 8 + 3 * 61 = 191 fields.
    if (count < MinFields || count > MaxFields || !ReadNumber(fields[2], value)) return false;
    const bool item = fields.Is("e_info");
    if (creature && !item) return false;
    // Which fields must be numbers: the creature's first 25, the partner card's first 9, else all but the card's
    // skill list.
    std::size_t parsed = count;
    if (item && creature) {
        // Guards the loop below, which reads up to field 25 for a creature. The exact length is
        // left to ReadCreature.
        if (count < CreatureFields - 1) return false;
        parsed = 26;
    } else if (fields.Is("pslinfo") && count == PartnerCardFields) {
        parsed = 10;
    }
    // Sized to the whole packet so that indexes equal field numbers; fields that are not parsed
    // stay 0.
    Numbers n(count, 0);
    for (std::size_t k = 1; k < parsed; ++k) {
        // The skill list is dotted text and would fail as a number; ReadSpecialistCard splits it
        // from the packet instead.
        if (fields.Is("slinfo") && k == 21) continue;
        if (!ReadNumber(fields[k], n[k])) return false;
    }
    Lines lines(n);
    bool matched = false;
    if (item) {
        matched = creature ? ReadCreature(n, count, vnum, lines) : ReadItem(n, count, vnum, equipmentSlot, lines);
    } else if (fields.Is("slinfo")) {
        matched = ReadSpecialistCard(fields, n, morph, lines);
    } else if (fields.Is("pslinfo")) {
        matched = ReadPartnerCard(fields, n, vnum, lines);
    }
    if (matched) stats = lines.Joined();
    return matched;
}

std::string MobileInspectionData::CellonLabel(std::int32_t option) {
    switch (option) {
        case 0:
            return MobileLanguage::Text("HP", "PV");
        case 1:
            return MobileLanguage::Text("MP", "PM");
        case 2:
            return MobileLanguage::Text("HP recovery", "Récupération de PV");
        case 3:
            return MobileLanguage::Text("MP recovery", "Récupération de PM");
        case 4:
            return MobileLanguage::Text("MP consumption reduction", "Réduction de la consommation de PM");
        case 5:
            return MobileLanguage::Text("Critical damage reduction", "Réduction des dégâts critiques");
        default:
            return Text::Format(MobileLanguage::Text("Cellon option {0}", "Option de Cellon {0}"), option);
    }
}

// Needs the exact text "4" as the kind. A ten-field fairy reply has that kind too but fails the
// length rule, since 8 + 3 * n is never 10.
std::optional<CellonJewelry> MobileInspectionData::ReadCellonJewelry(const GamePacket& fields) {
    const std::size_t count = fields.Count();
    if (!fields.Is("e_info") || count <= 7 || fields[1] != "4") return std::nullopt;
    CellonJewelry jewelry;
    std::int32_t inserted = 0;
    // Each ReadNumber runs before the test of its value, and the sign of the inserted count is
    // checked before it is cast for the length.
    if (!ReadNumber(fields[4], jewelry.MaximumLevel) || jewelry.MaximumLevel <= 0 ||
        !ReadNumber(fields[5], jewelry.Slots) || jewelry.Slots <= 0 || !ReadNumber(fields[6], inserted) ||
        inserted < 0 || count != 8 + 3 * static_cast<std::size_t>(inserted)) {
        return std::nullopt;
    }
    for (std::size_t j = 0; j < static_cast<std::size_t>(inserted); ++j) {
        std::int32_t option = 0;
        if (!ReadNumber(fields[8 + 3 * j], option) || option < 0) return std::nullopt;
        // Repeated options are kept once, at their first place: 3, 0, 3 gives 3, 0.
        if (std::ranges::find(jewelry.Options, option) == jewelry.Options.end()) jewelry.Options.push_back(option);
    }
    return jewelry;
}

}  // namespace quorvel
