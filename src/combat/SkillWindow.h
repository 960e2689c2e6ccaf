#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/UiRefs.h"
#include "combat/MobileShortcut.h"
#include "combat/Quicklist.h"
#include "content/MobileInventory.h"
#include "platform/ui/Geometry.h"

namespace quorvel::ui {
class ScrollView;
class Texture;
}  // namespace quorvel::ui

namespace quorvel {

class MobileApp;

// The skill window: what can go on the hotbar, by tab (trainings, attack skills, actions), and the place where
// the quicklist is edited: a cell dragged onto a hotbar slot binds it, a hotbar shortcut tapped once is picked
// and tapped again elsewhere moves, Remove empties it. Opened from the inventory it offers one item instead.
class SkillWindow {
public:
    struct SelectedShortcut {
        std::int32_t Set = 0;
        std::int32_t Slot = 0;
        MobileShortcut Shortcut;
    };
    static constexpr std::int32_t TrainingTab = 0;
    static constexpr std::int32_t SkillsTab = 1;
    static constexpr std::int32_t EmotesTab = 2;
    // Binds the cell's shortcut to a hotbar slot of the current set.
    using Assign = std::function<void(std::int32_t slot)>;

    static constexpr std::string_view SkillWindowArt = "Quorvel/Combat/SkillWindow/";
    static constexpr std::string_view SkillDragHint = "Drag an icon to a shortcut.";
    // A press becomes a drag once it has moved 8 px; the floating icon sits this far up and left of the finger.
    static constexpr float DragStartSquared = 64;
    static constexpr float DragImageOffset = 23;
    static constexpr std::int32_t Columns = 5;
    static constexpr std::int32_t MaxRows = 4;
    static constexpr float RowHeight = 48;
    static constexpr float ScrollPadding = 8;
    static constexpr float ItemScrollHeight = 56;

    explicit SkillWindow(MobileApp& app) : app_(app) {}

    std::array<ButtonRef, 3> skillTabs;
    std::shared_ptr<ui::ScrollView> skillScroll;
    // Exists exactly while the window is open.
    ElementRef skillGrid;
    LabelRef skillHint;
    LabelRef skillSetStatus;
    ButtonRef removeShortcut;
    std::int32_t skillTab = SkillsTab;
    ElementRef skillDragSource;
    std::int32_t skillDragPointer = -1;
    ui::Vec2 skillDragOrigin;
    ImageRef skillDragImage;
    std::int32_t skillDropSlot = -1;
    std::optional<SelectedShortcut> selectedShortcut;
    std::optional<MobileInventory::ItemSlot> itemForShortcut;

    void OpenSkillWindow();
    void OpenInventoryShortcut(const MobileInventory::ItemSlot& item);
    void SelectSkillTab(std::int32_t tab);
    // Redraws the open window after the skill list changed.
    void RefreshSkillWindow();
    void RefreshSkillSetStatus();
    // The Remove button, the hotbar's highlight of the picked slot and, when asked, the hint.
    void RefreshShortcutSelection(bool updateHint);
    void AddSkillCell(std::int32_t vnum, std::int32_t destination, std::int32_t value);
    void AddShortcutSource(std::shared_ptr<const ui::Texture> icon, const std::string& name, const std::string& id,
                           Assign assign, std::function<void()> activate);
    void MoveSkillDrag(ui::Vec2 point, const std::shared_ptr<const ui::Texture>& icon);
    void CancelSkillDrag();
    // A hotbar tap while the window is open: picks a shortcut, or moves the picked one there.
    void PickShortcut(Quicklist::Place location);
    void RemoveSelectedShortcut();
    void CloseSkillWindow();
    static void ApplySkillArt(ui::Element& element, std::string_view asset);

private:
    std::string HintText() const;
    void SetScrollHeight(float height);

    MobileApp& app_;
    // The last release ended a drag: the click that follows it on the overlay does not close the window.
    bool dragReleased_ = false;
};

}  // namespace quorvel
