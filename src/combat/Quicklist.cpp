#include "combat/Quicklist.h"

#include "app/MobileApp.h"
#include "app/MobileNotices.h"
#include "combat/Hotbar.h"
#include "combat/MobileHotbar.h"
#include "combat/SkillWindow.h"

namespace quorvel {

void Quicklist::ChangeSkillBank(std::int32_t direction) {
    // The shown set stays put while a skill from the skill window is dragged onto it.
    if (app_.skillWindow->skillDragPointer >= 0) return;
    bank = (bank + direction + SetCount) % SetCount;
    if (app_.hotbar->hotbar) app_.hotbar->hotbar->SetBank(bank);
    app_.hotbar->RefreshCombat(app_.Now());
}

void Quicklist::OpenQuicklistUseQuestion(std::string message, std::string packet, std::function<bool()> canAccept) {
    app_.notices->QueueDialog(std::move(message), std::move(packet), std::nullopt, false, std::move(canAccept));
}

void Quicklist::ReadQuicklistPacket(const GamePacket& fields) {}

void Quicklist::ResetQuicklistEditing() {
    pendingQuicklistChanges.clear();
    app_.skillWindow->selectedShortcut.reset();
}

void Quicklist::UpdateQuicklistEditing(double now) {}

void Quicklist::UseSkillShortcut(std::int32_t slot) {}

}  // namespace quorvel
