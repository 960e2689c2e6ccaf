#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "app/UiRefs.h"
#include "combat/MobileShortcut.h"
#include "content/MobileInventory.h"

namespace quorvel {

class MobileApp;

// The skill window: skill lists by tab, dragging a skill onto a quicklist slot.
class SkillWindow {
public:
    struct SelectedShortcut {
        std::int32_t Set = 0;
        std::int32_t Slot = 0;
        MobileShortcut Shortcut;
    };

    explicit SkillWindow(MobileApp& app) : app_(app) {}

    std::array<ButtonRef, 3> skillTabs;
    std::int32_t skillDragPointer = -1;
    std::int32_t skillDropSlot = -1;
    std::optional<SelectedShortcut> selectedShortcut;
    ElementRef skillWindow;

    void CancelSkillDrag();
    void CloseSkillWindow();
    void OpenInventoryShortcut(const MobileInventory::ItemSlot& item);
    void OpenSkillWindow();
    // Redraws the open window after the skill list changed.
    void RefreshSkillWindow();

private:
    MobileApp& app_;
};

}  // namespace quorvel
