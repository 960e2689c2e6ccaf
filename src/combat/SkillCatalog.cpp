// The skill catalog: a built-in tab-separated table of every attack, skill, training and action, read lazily
// and again only after a language or content change.
#include <array>

#include "app/MobileApp.h"
#include "app/MobileLanguage.h"
#include "app/MobileLocalizedContent.h"
#include "combat/Skills.h"
#include "content/MobileContentAssets.h"
#include "platform/core/Text.h"
#include "platform/ui/controls/Image.h"
#include "play/JoystickActions.h"

namespace quorvel {
namespace {

constexpr std::size_t CatalogColumns = 12;
// The columns that must hold integers for a line to be a row.
constexpr std::array<std::size_t, 9> NumberColumns{0, 1, 2, 3, 4, 5, 6, 9, 10};

// Reads cells written as "x,y" and parted by spaces. A bad token is skipped without losing the
// others: "0,1 2 3,0" gives the cells (0,1) and (3,0).
std::vector<Cell> ReadCellMask(std::string_view column) {
    std::vector<Cell> mask;
    for (const std::string& token : Text::Split(Text::TrimAscii(column), ' ')) {
        const std::vector<std::string> parts = Text::Split(token, ',');
        if (parts.size() != 2) continue;
        const auto x = Text::TryParseInt(parts[0]);
        const auto y = Text::TryParseInt(parts[1]);
        if (x && y) mask.push_back({*x, *y});
    }
    return mask;
}

}  // namespace

void Skills::ReadSkillCatalog() {
    const std::string& language = MobileLanguage::Code();
    const std::int32_t revision = MobileContentAssets::Revision();
    // An empty table never counts as current, so a load that failed is tried again on the next
    // call even though language and revision were already noted.
    if (!skillRanges.empty() && skillCatalogLanguage == language && skillCatalogRevision == revision) return;
    skillRanges.clear();
    skillCellMasks.clear();
    skillCatalogLanguage = language;
    skillCatalogRevision = revision;
    const auto text = MobileContentAssets::LoadBuiltIn(CatalogPath, AssetType::Text);
    if (!text) return;
    for (const std::string& line : Text::Split(*text, '\n')) ReadCatalogRow(line);
}

void Skills::ReadCatalogRow(std::string_view line) {
    const std::vector<std::string> columns = Text::Split(line, '\t');
    // A row is taken whole or not at all: a wrong column count or one bad number drops it before
    // either map is touched.
    if (columns.size() != CatalogColumns) return;
    std::array<std::int32_t, CatalogColumns> number{};
    for (const std::size_t column : NumberColumns) {
        const auto value = Text::TryParseInt(columns[column]);
        if (!value) return;
        number[column] = *value;
    }
    const std::int32_t vnum = number[0];
    std::string name = columns[7];
    // The localized name wins, then the French column if the language is French and the column is
    // not blank, then column 7.
    if (const auto localized = MobileLocalizedContent::SkillName(vnum)) {
        name = *localized;
    } else if (const std::string_view french = Text::TrimAscii(columns[8]);
               MobileLanguage::IsFrench() && !french.empty()) {
        name = std::string(french);
    }
    skillRanges[vnum] = {number[1], number[2], number[3], number[4], number[5],
                         number[6], std::move(name), number[9], number[10]};
    std::vector<Cell> mask = ReadCellMask(columns[11]);
    if (mask.empty()) {
        // A later row for the same vnum replaces the earlier one, so a mask left by the earlier
        // row has to go too.
        skillCellMasks.erase(vnum);
    } else {
        skillCellMasks[vnum] = std::move(mask);
    }
}

// An unknown vnum yields a shared default entry, so callers need no null check. The reference must
// not be kept across ReadSkillCatalog, which may clear the map.
const Skills::SkillCatalogEntry& Skills::Entry(std::int32_t vnum) const {
    static const SkillCatalogEntry unknown;
    const auto found = skillRanges.find(vnum);
    return found == skillRanges.end() ? unknown : found->second;
}

std::shared_ptr<const ui::Texture> Skills::SkillIcon(std::int32_t vnum) {
    const std::int32_t icon = Entry(vnum).Icon;
    if (icon <= 0) return nullptr;
    const auto cached = skillIcons.find(icon);
    if (cached != skillIcons.end()) return cached->second;
    auto texture = MobileContentAssets::LoadBuiltInTexture(std::string(IconFolder) + std::to_string(icon));
    // The cache is keyed by icon number, so skills with the same icon share one texture. A null
    // result is cached as well and not loaded again.
    skillIcons.emplace(icon, texture);
    return texture;
}

void Skills::RefreshJoystickAttackIcons() {
    JoystickActions& joystick = *app_.joystickActions;
    if (!joystick.joystickAttack) return;
    if (joystick.joystickAttackIcon) joystick.joystickAttackIcon->SetTexture(SkillIcon(basicAttacks.Primary));
    if (joystick.joystickSecondaryIcon) joystick.joystickSecondaryIcon->SetTexture(SkillIcon(basicAttacks.Secondary));
    // The layout comes last, once both icons have their new textures.
    joystick.LayoutJoystickAttacks();
}

}  // namespace quorvel
