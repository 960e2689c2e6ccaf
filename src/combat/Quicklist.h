#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/GamePacket.h"
#include "combat/MobileShortcut.h"
#include "content/MobileInventory.h"

namespace quorvel::ui {
class Texture;
}

namespace quorvel {

class MobileApp;

// The server-stored quicklist: 3 sets of 15 shortcuts, the one edit in flight, and activation of a slot.
class Quicklist {
public:
    static constexpr int SlotsPerSet = 15;
    static constexpr int SetCount = 3;
    // An edit the server has not echoed by then is given up.
    static constexpr double EditSeconds = 2.5;
    static constexpr std::string_view SavingHint = "Saving shortcut…";
    static constexpr std::string_view SavedHint = "Shortcut saved.";
    static constexpr std::string_view UnconfirmedHint = "The server has not confirmed the shortcut.";
    static constexpr std::string_view MovedItemHint = "That item moved. Choose it again in Inventory.";

    // (set, slot).
    using Place = std::pair<std::int32_t, std::int32_t>;

    explicit Quicklist(MobileApp& app) : app_(app) {}

    // Slot s of set k at s + k × 15.
    std::array<MobileShortcut, SlotsPerSet * SetCount> shortcuts{};
    std::int32_t bank = 0;
    // What the edit in flight expects the server to echo.
    std::map<Place, MobileShortcut> pendingQuicklistChanges;
    double quicklistEditExpires = 0;

    void ChangeSkillBank(std::int32_t direction);
    void OpenQuicklistUseQuestion(std::string message, std::string packet, std::function<bool()> canAccept);
    // "qslot" (a whole set) and "qset" (one slot) while entering or in the world.
    void ReadQuicklistPacket(const GamePacket& fields);
    void ReceiveShortcut(std::int32_t set, std::int32_t slot, std::string_view encoded);
    const MobileShortcut& QuicklistSlot(std::int32_t set, std::int32_t slot) const;
    const MobileShortcut& QuicklistSlot(Place place) const { return QuicklistSlot(place.first, place.second); }

    // Edits, each sent only while the skill window is open and no other edit is in flight.
    void SetQuicklistShortcut(std::int32_t slot, const MobileShortcut& entry);
    void MoveQuicklistShortcut(Place from, Place to);
    void RemoveQuicklistShortcut(Place place);
    void SendQuicklistEdit(const std::string& packet, Place targetSlot, const MobileShortcut& targetEntry,
                           std::optional<Place> sourceSlot, const MobileShortcut& sourceEntry);
    bool EditInFlight() const { return !pendingQuicklistChanges.empty(); }
    void UpdateQuicklistEditing(double now);
    void ResetQuicklistEditing();

    // The item of an item binding while the inventory still holds it where and as it was bound.
    bool TryResolveQuicklistItem(const MobileShortcut& shortcut, MobileInventory::ItemSlot& item) const;
    bool CanUseQuicklistItem(const MobileShortcut& shortcut) const;
    static bool IsSupportedSkillAction(std::int32_t vnum);
    bool CanUseSkillAction(std::int32_t vnum) const;
    std::string QuicklistName(const MobileShortcut& shortcut) const;
    std::shared_ptr<const ui::Texture> QuicklistIcon(const MobileShortcut& shortcut) const;
    void UseQuicklistItem(const MobileShortcut& shortcut);
    // A tap on hotbar slot `slot` of the current set; while the skill window is open it picks the slot instead.
    void UseSkillShortcut(std::int32_t slot);

private:
    // The skill window's hint line, when the window is open.
    void ShowHint(std::string_view text);
    void RunAction(std::int32_t vnum);

    MobileApp& app_;
};

}  // namespace quorvel
