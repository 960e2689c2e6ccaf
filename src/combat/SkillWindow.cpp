#include "combat/SkillWindow.h"

#include "app/MobileApp.h"
#include "combat/Hotbar.h"
#include "content/MobileInventory.h"

namespace quorvel {

void SkillWindow::CancelSkillDrag() {
    skillDragPointer = -1;
    skillDropSlot = -1;
}

void SkillWindow::CloseSkillWindow() {
    CancelSkillDrag();
    skillWindow.reset();
    selectedShortcut.reset();
    skillTabs = {};
    app_.hotbar->ApplyShortcutVisibility();
}

void SkillWindow::OpenInventoryShortcut(const MobileInventory::ItemSlot& item) {}

void SkillWindow::OpenSkillWindow() {}

void SkillWindow::RefreshSkillWindow() {}

}  // namespace quorvel
