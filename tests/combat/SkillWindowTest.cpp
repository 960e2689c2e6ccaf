/*
 * Drives the skill window with packets, taps and drags in a headless app and checks the grid it
 * shows and the "qset" edits it sends. The tabs build their cells from the skills and catalog
 * entries held by Skills; a cell dragged onto the hotbar, or hotbar taps that go through Quicklist
 * while the window is open, become edits. An edit stays in flight until the server's own "qset"
 * comes back, and until then no shortcut can be picked. The tests step a frame after a change
 * before they measure the layout.
 */
#include "combat/SkillWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "combat/Hotbar.h"
#include "combat/MobileHotbar.h"
#include "combat/Quicklist.h"
#include "combat/Skills.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

constexpr std::int32_t Player = 77;
using Kind = MobileShortcutKind;

// The skill window over the HUD in the world, with the built-in catalog and the character's skills: the blade
// and bow, the burst, guard, mending and thrust on cast slots 2 to 5, sword mastery learned; the hotbar shows
// the blade on slot 1 and the bow on slot 2.
class SkillWindowTest : public testing::Test {
protected:
    SkillWindowTest() : connection(headless.EnterWorld(Player)) {
        Receive(Text::Format("cond 1 {0} 0 0 10", Player));
        Receive("ski 1 2 3 4 5 6 7 100 200");
        // In "qset 0 1 1.1.1" the set comes first, then the hotbar slot and at the end the cast
        // slot, here 1 for the bow; the skill's vnum, 2, does not appear.
        Receive("qset 0 0 1.1.0");
        Receive("qset 0 1 1.1.1");
        Window().OpenSkillWindow();
        headless.Step();
        connection.sent.clear();
    }

    MobileApp& App() { return headless.App(); }
    SkillWindow& Window() { return *App().skillWindow; }
    MobileHotbar& Bar() { return *App().hotbar->hotbar; }
    void Receive(const std::string& packet) {
        connection.Receive(packet);
        headless.Step();
    }
    std::vector<std::string> Edits() const { return connection.SentStartingWith({"qset"}); }
    ui::Element& Cell(const std::string& name) {
        ui::Element* cell = Window().skillGrid->Query(name);
        EXPECT_NE(cell, nullptr) << name;
        return *cell;
    }
    // Keeps the order of the grid's children, so comparing with a list checks the sorting as well.
    std::vector<std::string> CellNames() {
        std::vector<std::string> names;
        for (const auto& child : Window().skillGrid->Children()) names.push_back(child->Name());
        return names;
    }
    ui::Vec2 SlotCentre(std::int32_t slot) { return Center(*Bar().slots[static_cast<std::size_t>(slot)]); }
    // A press at `from`, moves along `path` and a release at `to` (panel points), then one frame.
    void Drag(ui::Vec2 from, const std::vector<ui::Vec2>& path, ui::Vec2 to, double at = 0) {
        // The pointer events take screen positions while the points given here are panel points,
        // hence the conversion. The whole gesture goes into a single frame of zero length; the
        // times at, +0.02 and +0.05 stand in for its duration.
        ui::Panel& panel = *App().panel;
        headless.Runner().Inject([&panel, from, path, to, at] {
            panel.PointerDown({1, 0, panel.PanelToScreen(from), at});
            for (const ui::Vec2 point : path) panel.PointerMove({1, 0, panel.PanelToScreen(point), at + 0.02});
            panel.PointerUp({1, 0, panel.PanelToScreen(to), at + 0.05});
        });
        headless.Runner().Step(1, 0.0);
    }
    // Ten steps from `from` to `to`.
    static std::vector<ui::Vec2> Line(ui::Vec2 from, ui::Vec2 to) {
        std::vector<ui::Vec2> points;
        // Starts at 1 so that the press position is not repeated, and ends on the target: from 0
        // to 100 gives 10, 20 and so on up to 100.
        for (int i = 1; i <= 10; ++i) {
            const float t = static_cast<float>(i) / 10;
            points.push_back({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        }
        return points;
    }
    float ScrollHeight() { return Window().skillScroll->LayoutRect().height; }

    HeadlessApp headless;
    RecordingConnection& connection;
};

TEST_F(SkillWindowTest, TabsListTrainingsSkillsByCastSlotAndTheSupportedActions) {
    EXPECT_EQ(App().gameWindows->Panel(), GameMenuPanel::Skills);
    EXPECT_TRUE(Window().skillTabs[1]->HasClass("mobile-skills-tab-selected"));
    // The order is that of the cast slots: skill 7 is on slot 4 and skill 6 on slot 5. Skills 5
    // and 200 of the "ski" list get no cell here, nor under training.
    EXPECT_EQ(CellNames(),
              (std::vector<std::string>{"skill-1", "skill-2", "skill-3", "skill-4", "skill-7", "skill-6"}));
    EXPECT_EQ(Window().skillHint->Text(), "Drag an icon to a shortcut.");
    EXPECT_EQ(Window().skillSetStatus->Text(), "Set 1 · Swipe");
    EXPECT_FALSE(Window().removeShortcut->IsDisplayed());
    EXPECT_FLOAT_EQ(ScrollHeight(), 2 * 48 + 8);

    Window().SelectSkillTab(SkillWindow::TrainingTab);
    headless.Step();
    EXPECT_EQ(CellNames(), (std::vector<std::string>{"skill-100"}));
    EXPECT_EQ(Window().skillHint->Text(), "Training applies while learned.");
    EXPECT_FALSE(Window().skillTabs[1]->HasClass("mobile-skills-tab-selected"));

    // Only catalog actions with an icon that the hotbar can perform: 1, 2, 5, 87 and 973 to 999.
    Skills& skills = *App().skills;
    // Overwrites kind and icon, or adds the entry if the vnum is new, so 1 and 2, the blade and
    // the bow, turn into actions for this test.
    const auto action = [&skills](std::int32_t vnum, std::int32_t icon) {
        Skills::SkillCatalogEntry& entry = skills.skillRanges[vnum];
        entry.Kind = 3;
        entry.Icon = icon;
    };
    // 1000, 972, 4 and 88 are direct neighbours of accepted numbers and must stay out. 973 to 975
    // are not planted: the built-in catalog supplies them. The planting order is mixed, while the
    // cells come out sorted by vnum.
    for (const std::int32_t vnum : {1000, 972, 4, 88, 87, 999, 1, 2, 5}) action(vnum, 5111);
    // An icon of 0 keeps 976 out although its number is in range.
    action(976, 0);
    Window().SelectSkillTab(SkillWindow::EmotesTab);
    headless.Step();
    EXPECT_EQ(CellNames(), (std::vector<std::string>{"skill-1", "skill-2", "skill-5", "skill-87", "skill-973",
                                                     "skill-974", "skill-975", "skill-999"}));
}

TEST_F(SkillWindowTest, TheGridIsFortyEightPixelsARowForOneToFourRows) {
    struct Case {
        int cells;
        float height;
        bool emptyLabel;
    };
    // The height is rows × 48 + 8 with five cells a row: 11 cells make 3 rows and 152, 30 would
    // make 6 rows but stop at 4 and 200, and 0 cells keep the height of one row for the label.
    const Case cases[] = {{11, 152, false}, {30, 200, false}, {5, 56, false}, {0, 56, true}};
    Skills& skills = *App().skills;
    for (const auto& c : cases) {
        skills.activeAttackSkills.clear();
        for (int slot = 0; slot < c.cells; ++slot) skills.activeAttackSkills[slot] = 300 + slot;
        // Selecting the tab that is already open builds the grid anew from the changed slots.
        Window().SelectSkillTab(SkillWindow::SkillsTab);
        headless.Step();
        EXPECT_FLOAT_EQ(ScrollHeight(), c.height) << c.cells;
        const auto* empty = Window().skillGrid->Query<ui::Label>({}, "mobile-skills-empty");
        EXPECT_EQ(empty != nullptr, c.emptyLabel) << c.cells;
        if (empty) {
            EXPECT_EQ(empty->Text(), "No skills available.");
        }
    }
}

TEST_F(SkillWindowTest, ACellDraggedOntoAHotbarSlotBindsItThere) {
    struct Case {
        const char* what;
        const char* cell;
        std::vector<ui::Vec2> offsets;  // from the cell's centre
        std::int32_t releaseSlot;       // -1: released at the last offset
        std::vector<std::string> sent;
    };
    // The 7 px come from {5, 5}, as √50 is about 7.1. The order matters: the last case is the one
    // that sends an edit and leaves it unanswered for the hint checks after the loop.
    const Case cases[] = {
        {"a press that moves 7 px", "skill-6", {{5, 5}}, -1, {}},
        {"a drag released outside the bar", "skill-6", {{0, 40}, {0, 120}}, -1, {}},
        {"a training cell", "skill-100", {}, 3, {}},
        {"a drag onto slot 4", "skill-6", {}, 3, {"qset 1 0 3 1 5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Window().SelectSkillTab(std::string(c.cell) == "skill-100" ? SkillWindow::TrainingTab : SkillWindow::SkillsTab);
        headless.Step();
        connection.sent.clear();
        const ui::Vec2 from = Center(Cell(c.cell));
        std::vector<ui::Vec2> path;
        for (const ui::Vec2 offset : c.offsets) path.push_back({from.x + offset.x, from.y + offset.y});
        // With a slot given, the path is drawn straight to it and the offsets are not used;
        // without one the release is at the last offset, so a case with -1 needs at least one
        // offset.
        const ui::Vec2 to = c.releaseSlot >= 0 ? SlotCentre(c.releaseSlot) : path.back();
        if (c.releaseSlot >= 0) path = Line(from, to);
        Drag(from, path, to);
        EXPECT_EQ(Edits(), c.sent);
        EXPECT_EQ(Window().skillDragPointer, -1);
        EXPECT_EQ(Window().skillDragImage, nullptr);
        EXPECT_EQ(Bar().highlighted, -1);
        ASSERT_EQ(App().gameWindows->Panel(), GameMenuPanel::Skills) << "a drag out of the window does not close it";
    }
    EXPECT_EQ(Window().skillHint->Text(), "Saving shortcut…");
    // The echo for set 0, slot 3 carries cast slot 5, the same as the edit sent, and that changes
    // the hint.
    Receive("qset 0 3 1.1.5");
    EXPECT_EQ(Window().skillHint->Text(), "Shortcut saved.");
}

TEST_F(SkillWindowTest, ADragInFlightFloatsTheIconAndHighlightsTheSlotUnderIt) {
    const ui::Vec2 from = Center(Cell("skill-3"));
    const ui::Vec2 over = SlotCentre(7);
    ui::Panel& panel = *App().panel;
    // No PointerUp is injected, so the drag is still open when the frame ends and its image can be
    // measured.
    headless.Runner().Inject([&] {
        panel.PointerDown({1, 0, panel.PanelToScreen(from), 0});
        for (const ui::Vec2 point : Line(from, over)) panel.PointerMove({1, 0, panel.PanelToScreen(point), 0.02});
    });
    headless.Runner().Step(1, 0.0);
    ASSERT_NE(Window().skillDragImage, nullptr);
    const ui::Rect image = Window().skillDragImage->WorldBound();
    EXPECT_NEAR(image.x, over.x - SkillWindow::DragImageOffset, 0.5f);
    EXPECT_NEAR(image.y, over.y - SkillWindow::DragImageOffset, 0.5f);
    EXPECT_EQ(Window().skillDropSlot, 7);
    EXPECT_TRUE(Bar().slots[7]->HasClass("mobile-skill-drop-target"));

    // A swipe on the set label does nothing while the drag runs; losing focus ends it.
    App().quicklist->ChangeSkillBank(1);
    EXPECT_EQ(App().quicklist->bank, 0);
    Window().CancelSkillDrag();
    EXPECT_EQ(Window().skillDragImage, nullptr);
    EXPECT_FALSE(Bar().slots[7]->HasClass("mobile-skill-drop-target"));
}

TEST_F(SkillWindowTest, HotbarTapsPickMoveAndRemoveShortcuts) {
    Quicklist& list = *App().quicklist;
    // A tap on the blade picks it: Remove shows, the slot is highlighted, the hint names it.
    list.UseSkillShortcut(0);
    headless.Step();
    ASSERT_TRUE(Window().selectedShortcut);
    EXPECT_TRUE(Window().removeShortcut->IsDisplayed());
    EXPECT_EQ(Bar().highlighted, 0);
    EXPECT_EQ(Window().skillHint->Text(), "Blade Strike · Tap a destination");
    // The same slot again only lets it go.
    list.UseSkillShortcut(0);
    EXPECT_FALSE(Window().selectedShortcut);
    EXPECT_EQ(Bar().highlighted, -1);
    EXPECT_TRUE(Edits().empty());
    // An empty slot picks nothing.
    list.UseSkillShortcut(9);
    EXPECT_FALSE(Window().selectedShortcut);
    // Picked, then another slot: the two swap.
    list.UseSkillShortcut(0);
    list.UseSkillShortcut(1);
    // A swap goes out as one edit, yet the server answers it below with two "qset" lines, one for
    // each slot.
    EXPECT_EQ(Edits(), (std::vector<std::string>{"qset 2 0 1 0 0"}));
    EXPECT_FALSE(Window().selectedShortcut);
    // Nothing is picked while that edit is in flight.
    list.UseSkillShortcut(1);
    EXPECT_FALSE(Window().selectedShortcut);
    Receive("qset 0 1 1.1.0");
    Receive("qset 0 0 1.1.1");
    EXPECT_EQ(Window().skillHint->Text(), "Shortcut saved.");
    // Picked and removed; the Remove button is disabled until the echo.
    list.UseSkillShortcut(1);
    Window().RemoveSelectedShortcut();
    EXPECT_EQ(Edits().back(), "qset 3 0 1");
    EXPECT_FALSE(Window().removeShortcut->IsDisplayed());
    // Slot 0 holds the bow and could be picked at another time; the removal of slot 1 blocks it
    // too until the echo "7.7.-1" arrives.
    list.UseSkillShortcut(0);
    EXPECT_FALSE(Window().selectedShortcut) << "still in flight";
    Receive("qset 0 1 7.7.-1");
    list.UseSkillShortcut(0);
    ASSERT_TRUE(Window().selectedShortcut);
    EXPECT_TRUE(Window().removeShortcut->EnabledSelf());
    // A server change to the picked slot drops it without an edit.
    Receive("qset 0 0 1.1.4");
    // Slot 5 would receive the shortcut if the pick of slot 0 were still held; the count stays at
    // 2, the swap and the removal.
    list.UseSkillShortcut(5);
    EXPECT_EQ(Edits().size(), 2u);
}

TEST_F(SkillWindowTest, FromTheInventoryItOffersOneItemAndATabReturnsToTheGrid) {
    Receive("inv 1 0.1001.12");
    MobileInventory::ItemSlot potion;
    ASSERT_TRUE(App().gameInventory->TryGetShortcutItem(1, 0, 1001, potion));
    Window().OpenInventoryShortcut(potion);
    headless.Step();
    EXPECT_EQ(CellNames(), (std::vector<std::string>{"item-shortcut-1001"}));
    for (const auto& tab : Window().skillTabs) EXPECT_FALSE(tab->HasClass("mobile-skills-tab-selected"));
    EXPECT_FLOAT_EQ(ScrollHeight(), SkillWindow::ItemScrollHeight);
    EXPECT_EQ(Window().skillHint->Text(), "Drag this item to a shortcut.");
    const ui::Vec2 from = Center(Cell("item-shortcut-1001"));
    Drag(from, Line(from, SlotCentre(12)), SlotCentre(12));
    // The edit names hotbar slot 12 and then the item by its place, inventory 1 and slot 0; the
    // vnum 1001 is not sent.
    EXPECT_EQ(Edits(), (std::vector<std::string>{"qset 0 0 12 1 0"}));

    Window().SelectSkillTab(SkillWindow::SkillsTab);
    headless.Step();
    EXPECT_FALSE(Window().itemForShortcut);
    EXPECT_EQ(CellNames().size(), 6u);

    // A tap outside the window still closes it; closing forgets the window.
    const ui::Rect outside = App().gameWindows->Overlay()->WorldBound();
    // Press and release share one point 5 px inside the overlay's corner; time 1 sets this tap
    // apart from the drag made earlier at 0.
    Drag({outside.x + 5, outside.y + 5}, {}, {outside.x + 5, outside.y + 5}, 1);
    EXPECT_EQ(App().gameWindows->Panel(), GameMenuPanel::None);
    Window().OpenSkillWindow();
    App().gameWindows->Close();
    EXPECT_EQ(Window().skillGrid, nullptr);
    EXPECT_EQ(Window().skillHint, nullptr);
}

}  // namespace
}  // namespace quorvel
