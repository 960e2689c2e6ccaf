// The chat's windows: the actions on a line's sender and the detail of a linked item.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileLanguage.h"
#include "app/MobileUi.h"
#include "content/MobileInventory.h"
#include "content/MobileItems.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ScrollView.h"
#include "social/Chat.h"

namespace quorvel {

namespace {

using Snapshot = MobileChatItem::Snapshot;

// One line of the link window: an English/French caption and where its number (or range) stands in the record.
struct StatLine {
    const char* english;
    const char* french;
    // Zero-based index into the item's Info() list; the same caption can sit at a different index
    // for another item type.
    std::size_t field;
    // Written directly after a single number; a range ignores it.
    const char* unit = "";
    bool range = false;  // fields `field` and `field + 1`, joined by an en dash
};

// Covers four consecutive indexes from `first`, in the order fire, water, light, dark: a `first`
// of 8 reads 8 to 11.
std::vector<StatLine> Resistances(std::size_t first) {
    return {{"Fire resistance", "Résistance au feu", first, "%"},
            {"Water resistance", "Résistance à l'eau", first + 1, "%"},
            {"Light resistance", "Résistance à la lumière", first + 2, "%"},
            {"Dark resistance", "Résistance à l'obscurité", first + 3, "%"}};
}

// Covers five consecutive indexes, so 6 reads 6 to 10 and 3 reads 3 to 7.
std::vector<StatLine> Defences(std::size_t first) {
    return {{"Level required", "Niveau requis", first},
            {"Melee defense", "Défense de mêlée", first + 1},
            {"Ranged defense", "Défense à distance", first + 2},
            {"Magic defense", "Défense magique", first + 3},
            {"Dodge", "Esquive", first + 4}};
}

// Maps an item type to the captions and indexes of its record. The order of the returned lines is
// the order shown in the window, and a type without a record layout gives an empty list.
std::vector<StatLine> StatLines(Snapshot type) {
    std::vector<StatLine> lines;
    const auto append = [&lines](std::vector<StatLine> more) { lines.insert(lines.end(), more.begin(), more.end()); };
    switch (type) {
        case Snapshot::Weapon:
            // Damage is a range that takes up indexes 7 and 8, which is why the hit rate follows
            // at 9.
            return {{"Level required", "Niveau requis", 6},
                    {"Damage", "Dégâts", 7, "", true},
                    {"Hit rate", "Précision", 9},
                    {"Critical chance", "Chance critique", 10, "%"},
                    {"Critical damage", "Dégâts critiques", 11, "%"}};
        case Snapshot::Armor:
            return Defences(6);
        case Snapshot::Resistance:
            // Defences fill 3 to 7 and resistances 8 to 11; index 12 is not shown, so fusion is
            // read from 13.
            append(Defences(3));
            append(Resistances(8));
            lines.push_back({"Fusion", "Fusion", 13});
            return lines;
        case Snapshot::Fairy:
            return {{"Element rate", "Taux élémentaire", 4, "%"}};
        case Snapshot::Specialist:
            // The first four lines read 4 to 7, then the resistances jump ahead to 15 to 18.
            lines = {{"Specialist level", "Niveau du spécialiste", 4},
                     {"Job level required", "Niveau de métier requis", 5},
                     {"Reputation required", "Réputation requise", 6},
                     {"Damage", "Dégâts", 7}};
            append(Resistances(15));
            return lines;
        case Snapshot::Partner:
            // Indexes 3 and 5 are read here and 4 is left out; the resistances continue at 6 to 9.
            lines = {{"Element rate", "Taux élémentaire", 3, "%"}, {"Speed", "Vitesse", 5}};
            append(Resistances(6));
            return lines;
        case Snapshot::None:
            break;
    }
    return lines;
}

}  // namespace

// Opens a window titled with the sender's name. Whispering only prepares the composer on the
// client, while the other four actions each send a packet to the server.
void Chat::OpenChatSenderActions(const std::string& name) {
    if (!app_.gameWindows) return;
    ElementRef body = app_.gameWindows->OpenWindow(GameMenuPanel::None, name, SenderActionsWidth);
    if (!body) return;
    // The lambda holds its own copy of the name, because it runs on a later click, when the
    // caller's string may be gone.
    body->Add(
        MobileUi::Action(MobileLanguage::Text("Whisper", "Chuchoter"), [this, name] { OpenWhisperComposer(name); }));
    // The position in this array is the action number sent to the server, so reordering or
    // inserting an entry changes what the existing buttons request.
    const std::array<std::pair<const char*, const char*>, 4> actions{{{"Add friend", "Ajouter en ami"},
                                                                      {"Invite to party", "Inviter dans le groupe"},
                                                                      {"Invite to family", "Inviter dans la famille"},
                                                                      {"Blacklist", "Liste noire"}}};
    for (std::size_t action = 0; action < actions.size(); ++action) {
        body->Add(
            MobileUi::Action(MobileLanguage::Text(actions[action].first, actions[action].second), [this, action, name] {
                app_.gameWindows->Close();
                // Inviting a sender called Ann to the party, the entry at index 1, sends
                // "chat_action 1 Ann".
                app_.SendWindowPacket(Text::Format("chat_action {0} {1}", static_cast<std::int32_t>(action), name));
            }));
    }
}

// Shows the general item description first, then the numbers from the link's own record, so the
// player sees the linked item's values without owning it.
void Chat::InspectChatLink(const MobileChatItem& item) {
    if (!app_.inWorld || !app_.gameWindows || !app_.gameWindows->Page()) return;
    ElementRef body =
        app_.gameWindows->OpenWindow(GameMenuPanel::None, MobileItems::NameOf(item.Vnum()), LinkWindowWidth);
    if (!body) return;
    // The sheet is optional: if loading yields nothing, the window is still filled.
    if (auto sheet = MobileUi::LoadStyleSheet(InventoryStyleSheet)) body->AddStyleSheet(std::move(sheet));
    auto scroll = MobileUi::VerticalScroll();
    body->Add(scroll);
    ui::Element& content = scroll->Content();
    // A linked item has no place in the player's bags, so bag, slot and revision are 0 and the
    // quantity is 1; only the item number, rarity and upgrade come from the link.
    MobileInventory::AddItemInspection(content, {.Bag = 0,
                                                 .Slot = 0,
                                                 .Vnum = item.Vnum(),
                                                 .Quantity = 1,
                                                 .Rarity = item.Rarity(),
                                                 .Upgrade = item.Upgrade(),
                                                 .Revision = 0});
    const std::vector<std::int32_t>& info = item.Info();
    for (const StatLine& line : StatLines(item.Type())) {
        // Skips a line whose values the record doesn't hold, instead of reading past its end. A
        // range needs its second index too: weapon damage at 7 is left out when the record has 8
        // values and shown when it has 9.
        if (line.field + (line.range ? 1 : 0) >= info.size()) continue;
        // The two leading spaces separate the number from the caption: values 20 and 28 give "
        // 20–28", and a 15 with a percent unit gives "  15%".
        const std::string value = line.range ? Text::Format("  {0}–{1}", info[line.field], info[line.field + 1])
                                             : Text::Format("  {0}{1}", info[line.field], line.unit);
        content.Add(
            MobileInventory::Label(MobileLanguage::Text(line.english, line.french) + value, "mobile-inventory-copy"));
    }
}

}  // namespace quorvel
