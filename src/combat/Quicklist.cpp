#include "combat/Quicklist.h"

#include "app/MobileApp.h"

namespace quorvel {

void Quicklist::ChangeSkillBank(std::int32_t direction) {}

void Quicklist::OpenQuicklistUseQuestion(std::string message, std::string packet, std::function<bool()> canAccept) {
    app_.notices->QueueDialog(std::move(message), std::move(packet), std::nullopt, false, std::move(canAccept));
}

void Quicklist::ReadQuicklistPacket(const GamePacket& fields) {}

void Quicklist::ResetQuicklistEditing() {
    pendingQuicklistChanges.clear();
    app_.skillWindow.selectedShortcut.reset();
}

void Quicklist::UpdateQuicklistEditing(double now) {}

void Quicklist::UseSkillShortcut(std::int32_t slot) {}

}  // namespace quorvel
