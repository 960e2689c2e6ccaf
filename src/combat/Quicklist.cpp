/*
 * Keeps a local copy of the shortcut sets the server stores, sends edits of it and runs a slot
 * when it is tapped. An edit does not write the shortcuts array: SendQuicklistEdit notes what each
 * touched slot should become, and ReceiveShortcut writes the array when the server's packet
 * arrives and strikes out the matching note. While notes remain, EditInFlight holds back further
 * edits. They end when the last one is met, when UpdateQuicklistEditing finds the deadline passed,
 * or when ResetQuicklistEditing drops them. Progress is told through the skill window's hint line.
 */
#include "combat/Quicklist.h"

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileNotices.h"
#include "combat/Hotbar.h"
#include "combat/MobileHotbar.h"
#include "combat/SkillWindow.h"
#include "combat/Skills.h"
#include "content/MobileItems.h"
#include "economy/Exchange.h"
#include "economy/GroundItems.h"
#include "economy/PersonalShop.h"
#include "group/Arena.h"
#include "platform/core/Text.h"
#include "platform/ui/controls/Label.h"
#include "play/Movement.h"
#include "play/PlayerActions.h"
#include "world/MobileWorld.h"

namespace quorvel {

namespace {

constexpr std::int32_t RestAction = 1;
constexpr std::int32_t PickUpAction = 2;
constexpr std::int32_t ShopAction = 5;
constexpr std::int32_t DuelAction = 87;
constexpr std::int32_t FirstGuriAction = 973;
constexpr std::int32_t LastGuriAction = 999;

// The type field of "qset": the item's bag, 1 for a skill, 3 for an action.
std::int32_t EditType(const MobileShortcut& entry) {
    switch (entry.Kind) {
        case MobileShortcutKind::Item:
            return entry.Bag;
        case MobileShortcutKind::Skill:
            return 1;
        default:
            return 3;
    }
}

}  // namespace

void Quicklist::ChangeSkillBank(std::int32_t direction) {
    SkillWindow& window = *app_.skillWindow;
    // The shown set stays put while a skill from the skill window is dragged onto it.
    if (window.skillDragPointer >= 0) return;
    // SetCount is added before the remainder so that a step back does not go negative: from bank
    // 0, direction -1 gives (0 - 1 + 3) % 3 = 2. This holds for steps down to -3.
    bank = (bank + direction + SetCount) % SetCount;
    if (app_.hotbar->hotbar) app_.hotbar->hotbar->SetBank(bank);
    window.RefreshSkillSetStatus();
    // The highlight of a picked slot depends on the shown bank, so it has to be worked out again
    // after the bank changes.
    if (window.skillGrid) window.RefreshShortcutSelection(true);
    app_.hotbar->RefreshCombat(app_.Now());
}

void Quicklist::OpenQuicklistUseQuestion(std::string message, std::string packet, std::function<bool()> canAccept) {
    app_.notices->QueueDialog(std::move(message), std::move(packet), std::nullopt, false, std::move(canAccept));
}

void Quicklist::ReadQuicklistPacket(const GamePacket& fields) {
    const auto set = fields.TryInt(1);
    if (fields.Count() < 4 || !set || *set < 0 || *set >= SetCount) return;
    if (fields.Is("qslot")) {
        // A whole set needs 2 + 15 = 17 fields. A shorter packet is dropped entirely, so a set is
        // not left half old and half new.
        if (fields.Count() < 2 + SlotsPerSet) return;
        for (std::int32_t slot = 0; slot < SlotsPerSet; ++slot) {
            ReceiveShortcut(*set, slot, fields[static_cast<std::size_t>(slot) + 2]);
        }
    } else if (fields.Is("qset")) {
        const auto slot = fields.TryInt(2);
        if (!slot || *slot < 0 || *slot >= SlotsPerSet) return;
        ReceiveShortcut(*set, *slot, fields[3]);
    } else {
        return;
    }
    app_.hotbar->RefreshCombat(app_.Now());
    SkillWindow& window = *app_.skillWindow;
    // The refresh is skipped during a drag because it would replace the drop highlight under the
    // finger. Passing false keeps the hint that ReceiveShortcut may just have written.
    if (window.skillGrid && window.skillDragPointer < 0) window.RefreshShortcutSelection(false);
}

void Quicklist::ReceiveShortcut(std::int32_t set, std::int32_t slot, std::string_view encoded) {
    MobileShortcut binding = MobileShortcut::Read(encoded);
    if (binding.Kind == MobileShortcutKind::Item && app_.gameInventory) {
        MobileInventory::ItemSlot item;
        if (app_.gameInventory->TryGetShortcutItem(binding.Bag, binding.Value, 0, item)) {
            // The vnum found now is stored with the binding, which lets TryResolveQuicklistItem
            // ask later for that very item at that bag place.
            binding = binding.WithItemVnum(item.Vnum);
        }
    }
    shortcuts[static_cast<std::size_t>(slot + set * SlotsPerSet)] = binding;
    const auto expected = pendingQuicklistChanges.find({set, slot});
    // The slot has been stored by this point even if it differs from what the edit expected. In
    // that case the note stays, and the edit remains in flight until a matching echo or the
    // deadline.
    if (expected == pendingQuicklistChanges.end() || !binding.SameBinding(expected->second)) return;
    pendingQuicklistChanges.erase(expected);
    // A move notes two slots, so the success hint waits until both have been echoed.
    if (pendingQuicklistChanges.empty()) ShowHint(SavedHint);
}

const MobileShortcut& Quicklist::QuicklistSlot(std::int32_t set, std::int32_t slot) const {
    // Set 2, slot 14 is index 14 + 2 × 15 = 44, the last one. at() checks only the combined index,
    // so callers must keep the slot itself below 15.
    return shortcuts.at(static_cast<std::size_t>(slot + set * SlotsPerSet));
}

void Quicklist::SetQuicklistShortcut(std::int32_t slot, const MobileShortcut& entry) {
    MobileInventory::ItemSlot item;
    // The item may have left its bag place since its cell was built, so it is looked up again
    // before anything is sent.
    if (entry.Kind == MobileShortcutKind::Item && !TryResolveQuicklistItem(entry, item)) {
        ShowHint(MovedItemHint);
        return;
    }
    const MobileShortcut& current = QuicklistSlot(bank, slot);
    // An unchanged slot sends nothing and so does not start a wait that would block other edits.
    if (current.SameBinding(entry) && current.Value == entry.Value) return;
    // Skills and actions share kind 1 and are told apart by EditType. Skill value 4 dropped on
    // slot 2 of bank 0 gives "qset 1 0 2 1 4", action 87 gives "qset 1 0 2 3 87".
    const std::int32_t kind = entry.Kind == MobileShortcutKind::Item ? 0 : 1;
    SendQuicklistEdit(Text::Format("qset {0} {1} {2} {3} {4}", kind, bank, slot, EditType(entry), entry.Value),
                      {bank, slot}, entry, std::nullopt, {});
}

void Quicklist::MoveQuicklistShortcut(Place from, Place to) {
    if (from == to) return;
    // The destination comes before the source: moving set 0, slot 3 to set 1, slot 5 sends "qset 2
    // 1 5 0 3". The two slots are expected to swap, so each is noted with the other's present
    // content.
    SendQuicklistEdit(Text::Format("qset 2 {0} {1} {2} {3}", to.first, to.second, from.first, from.second), to,
                      QuicklistSlot(from), from, QuicklistSlot(to));
}

void Quicklist::RemoveQuicklistShortcut(Place place) {
    SendQuicklistEdit(Text::Format("qset 3 {0} {1}", place.first, place.second), place, {}, std::nullopt, {});
}

void Quicklist::SendQuicklistEdit(const std::string& packet, Place targetSlot, const MobileShortcut& targetEntry,
                                  std::optional<Place> sourceSlot, const MobileShortcut& sourceEntry) {
    // The hint label exists only while the skill window is open, so it stands in for that check. A
    // refused edit returns silently and leaves the notes of the running one alone.
    if (!app_.game || !app_.skillWindow->skillHint || EditInFlight()) return;
    // The notes and the deadline are set before the packet goes out, so that the echo finds
    // something to match.
    pendingQuicklistChanges[targetSlot] = targetEntry;
    if (sourceSlot) pendingQuicklistChanges[*sourceSlot] = sourceEntry;
    quicklistEditExpires = app_.Now() + EditSeconds;
    ShowHint(SavingHint);
    app_.SendGame(packet);
}

void Quicklist::UpdateQuicklistEditing(double now) {
    if (!EditInFlight() || now < quicklistEditExpires) return;
    // Nothing needs rolling back, since the edit never touched the shortcuts array. A late echo is
    // still stored by ReceiveShortcut but no longer changes the hint.
    pendingQuicklistChanges.clear();
    ShowHint(UnconfirmedHint);
    SkillWindow& window = *app_.skillWindow;
    if (window.skillGrid && window.skillDragPointer < 0) window.RefreshShortcutSelection(false);
}

void Quicklist::ResetQuicklistEditing() {
    pendingQuicklistChanges.clear();
    app_.skillWindow->selectedShortcut.reset();
}

bool Quicklist::TryResolveQuicklistItem(const MobileShortcut& shortcut, MobileInventory::ItemSlot& item) const {
    // A binding without a vnum is refused before the inventory is asked, and so is any binding
    // while there is no inventory.
    return shortcut.Kind == MobileShortcutKind::Item && shortcut.ItemVnum > 0 && app_.gameInventory &&
           app_.gameInventory->TryGetShortcutItem(shortcut.Bag, shortcut.Value, shortcut.ItemVnum, item);
}

bool Quicklist::CanUseQuicklistItem(const MobileShortcut& shortcut) const {
    MobileInventory::ItemSlot item;
    return app_.worldLoaded && !app_.world->PlayerDefeated() && app_.exchange->exchangePeer == 0 &&
           TryResolveQuicklistItem(shortcut, item);
}

bool Quicklist::IsSupportedSkillAction(std::int32_t vnum) {
    return vnum == RestAction || vnum == PickUpAction || vnum == ShopAction || vnum == DuelAction ||
           (vnum >= FirstGuriAction && vnum <= LastGuriAction);
}

bool Quicklist::CanUseSkillAction(std::int32_t vnum) const {
    // Duel mode 3 shuts out every action except DuelAction.
    return app_.worldLoaded && !app_.world->PlayerDefeated() && app_.exchange->exchangePeer == 0 &&
           (vnum == DuelAction || app_.arena->duelMode != 3) && IsSupportedSkillAction(vnum);
}

std::string Quicklist::QuicklistName(const MobileShortcut& shortcut) const {
    const Skills& skills = *app_.skills;
    switch (shortcut.Kind) {
        case MobileShortcutKind::Action:
            return skills.Entry(shortcut.Value).Name.value_or("Action");
        case MobileShortcutKind::Skill: {
            // A skill binding holds a key of activeAttackSkills, not a vnum, so it takes two
            // lookups to reach the catalog. An action binding holds the vnum itself.
            const auto skill = skills.activeAttackSkills.find(shortcut.Value);
            if (skill == skills.activeAttackSkills.end()) return "Skill";
            return skills.Entry(skill->second).Name.value_or("Skill");
        }
        case MobileShortcutKind::Item:
            return shortcut.ItemVnum > 0 ? MobileItems::NameOf(shortcut.ItemVnum) : "Unavailable item";
        default:
            return "Empty";
    }
}

std::shared_ptr<const ui::Texture> Quicklist::QuicklistIcon(const MobileShortcut& shortcut) const {
    Skills& skills = *app_.skills;
    switch (shortcut.Kind) {
        case MobileShortcutKind::Action:
            return skills.SkillIcon(shortcut.Value);
        case MobileShortcutKind::Skill: {
            const auto skill = skills.activeAttackSkills.find(shortcut.Value);
            return skill == skills.activeAttackSkills.end() ? nullptr : skills.SkillIcon(skill->second);
        }
        case MobileShortcutKind::Item: {
            MobileInventory::ItemSlot item;
            // The icon needs the item to be still in place, while QuicklistName needs only the
            // vnum. A slot whose item moved therefore keeps its name and loses its icon.
            return TryResolveQuicklistItem(shortcut, item) ? MobileItems::IconOf(item.Vnum) : nullptr;
        }
        default:
            return nullptr;
    }
}

void Quicklist::UseQuicklistItem(const MobileShortcut& shortcut) {
    if (CanUseQuicklistItem(shortcut)) {
        app_.gameInventory->UseShortcutItem(shortcut.Bag, shortcut.Value, shortcut.ItemVnum);
    }
}

void Quicklist::UseSkillShortcut(std::int32_t slot) {
    if (app_.gameWindows->Panel() == GameMenuPanel::Skills) {
        app_.skillWindow->PickShortcut({bank, slot});
        return;
    }
    // This is a copy because QuicklistSlot returns a reference into shortcuts, which a packet may
    // rewrite.
    const MobileShortcut binding = QuicklistSlot(bank, slot);
    switch (binding.Kind) {
        case MobileShortcutKind::Item:
            UseQuicklistItem(binding);
            break;
        case MobileShortcutKind::Skill:
            app_.skills->Cast(binding.Value);
            break;
        case MobileShortcutKind::Action:
            if (CanUseSkillAction(binding.Value)) RunAction(binding.Value);
            break;
        default:
            break;
    }
}

void Quicklist::RunAction(std::int32_t vnum) {
    Movement& movement = *app_.movement;
    switch (vnum) {
        case ShopAction:
            app_.personalShop->RequestPersonalShop();
            break;
        case DuelAction:
            app_.arena->OpenDuel();
            break;
        case RestAction:
            // Pickup, attack approach and walk route are all ended before the rest request, so
            // that none of them moves the player on afterwards. The request itself toggles the
            // current resting state.
            app_.groundItems->CancelGroundPickup();
            app_.skills->CancelAttackApproach();
            movement.walkRoute.reset();
            movement.SendWalk();
            app_.playerActionBar->RequestPlayerRest(!movement.playerResting, app_.Now());
            break;
        case PickUpAction:
            app_.groundItems->PickUpNearbyItem();
            break;
        default:
            // Only vnums 973 to 999 get here, because UseSkillShortcut lets RunAction run only
            // after CanUseSkillAction has agreed.
            app_.SendGame(Text::Format("guri 10 1 {0} {1}", app_.playerId, vnum));
            break;
    }
}

void Quicklist::ShowHint(std::string_view text) {
    if (const LabelRef& hint = app_.skillWindow->skillHint) hint->SetText(std::string(text));
}

}  // namespace quorvel
