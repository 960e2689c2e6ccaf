/*
 * Checks how the touch hotbar turns pointer gestures into slot taps, set changes and menu clicks,
 * and when it shows its slots and set label. The fixture puts its own bar into a headless app and
 * notes what the callbacks receive: taps go into a list, menu clicks into a counter, and swipes on
 * to the quicklist, whose set number the tests read back. A gesture runs as input of a single
 * frame, so its results can be checked as soon as the helper returns. Pointer positions are
 * derived from the laid-out bounds of the slots, so the layout must have run first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileLanguage.h"
#include "combat/Hotbar.h"
#include "combat/MobileHotbar.h"
#include "combat/Quicklist.h"
#include "combat/SkillWindow.h"
#include "platform/core/Preferences.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

// A slot's centre lies 30 px from its sides and 20 px from its top and bottom, so the tap that
// ends at (6, 6) from the centre is still inside its slot.
constexpr float SlotWidth = 60;
constexpr float SlotHeight = 40;

// A bar of the HUD whose taps and set changes go to the app, laid out with slots of 60 × 40 panel pixels.
class MobileHotbarTest : public testing::Test {
protected:
    MobileHotbarTest() {
        // The app's hotbar holds this bar from here on, so ApplyShortcutVisibility acts on it too.
        // A swipe passes on just a direction; the new set number comes from the quicklist.
        App().hotbar->hotbar = std::make_shared<MobileHotbar>(
            [this](std::int32_t slot) { activated.push_back(slot); },
            [this](std::int32_t direction) { App().quicklist->ChangeSkillBank(direction); }, [this] { ++menus; });
        MobileHotbar& bar = Bar();
        bar.Root()->Style().SetPosition(ui::Position::Absolute);
        bar.Root()->Style().SetLeft(ui::Length::Px(100));
        bar.Root()->Style().SetTop(ui::Length::Px(100));
        for (const auto& row : bar.grid->Children()) row->Style().SetFlexDirection(ui::FlexDirection::Row);
        for (const auto& slot : bar.slots) {
            slot->Style().SetWidth(ui::Length::Px(SlotWidth));
            slot->Style().SetHeight(ui::Length::Px(SlotHeight));
            // Without margins the slots of a row touch, which the edge checks of HitSlot need: the
            // right edge of slot 0 has to be the left edge of slot 1.
            slot->Style().SetMargin(ui::Length::Px(0));
            slot->Style().SetMinWidth(ui::Length::Px(0));
        }
        App().panel->Root().Add(bar.Root());
        // Runs a frame so that the bounds exist before a test reads them.
        headless.Step();
    }

    MobileApp& App() { return headless.App(); }
    MobileHotbar& Bar() { return *App().hotbar->hotbar; }
    ui::Vec2 Centre(std::int32_t slot) {
        const ui::Rect bounds = Bar().slots[static_cast<std::size_t>(slot)]->WorldBound();
        return {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    }
    // One pointer pressed at `press`, moved through `path` and released at `release` (panel points).
    void Gesture(ui::Vec2 press, const std::vector<ui::Vec2>& path, ui::Vec2 release, int button = 0) {
        ui::Panel& panel = *App().panel;
        // The points are captured by value because the events run later, inside the step below.
        // The panel takes screen positions, hence the conversion of each point.
        headless.Runner().Inject([&panel, press, path, release, button] {
            panel.PointerDown({1, button, panel.PanelToScreen(press), 0});
            for (const ui::Vec2 at : path) panel.PointerMove({1, button, panel.PanelToScreen(at), 0.05});
            panel.PointerUp({1, button, panel.PanelToScreen(release), 0.1});
        });
        // One frame of zero length: time advances only in the stamps of the events, from 0 to 0.1.
        headless.Runner().Step(1, 0.0);
    }

    HeadlessApp headless;
    std::vector<std::int32_t> activated;
    int menus = 0;
};

TEST_F(MobileHotbarTest, ASwipeChangesTheSetAndATapActivatesTheEnabledSlotUnderIt) {
    struct Case {
        const char* what;
        std::int32_t bank;  // before
        std::int32_t slot;  // pressed at its centre
        ui::Vec2 pressOffset;
        std::vector<ui::Vec2> path;  // offsets from the press
        ui::Vec2 release;            // offset from the press
        int button = 0;
        // In this field and the two fields for the drag pointer and the activated slot, -1 stands
        // for none.
        std::int32_t disabledSlot = -1;
        std::int32_t dragPointer = -1;
        std::int32_t bankAfter = 0;
        std::int32_t activated = -1;
    };
    // For a slot 60 px wide this is 26. A release 8 px further right moves little enough for a tap
    // but ends 4 px outside the slot, so nothing is activated.
    const float edge = Bar().slots[0]->WorldBound().width / 2 - 4;  // from the centre to 4 px inside the right edge
    // Left goes to the next set and right to the previous one, wrapping at both ends. With 45 px
    // sideways, 30 px of height still makes a swipe and 40 px does not. A tap is judged by its
    // farthest point: 9 px passes, 11 px fails even when the finger returns to the start.
    const Case cases[] = {
        {"45 left, 30 up", 0, 6, {}, {{-20, -15}}, {-45, -30}, 0, -1, -1, 1, -1},
        {"45 left, 40 down: neither swipe nor tap", 0, 6, {}, {{-20, 20}}, {-45, 40}, 0, -1, -1, 0, -1},
        {"from set 1 to the right", 0, 6, {}, {}, {60, 0}, 0, -1, -1, 2, -1},
        {"from set 3 to the left", 2, 6, {}, {}, {-60, 5}, 0, -1, -1, 0, -1},
        {"a tap", 0, 6, {}, {}, {0, 0}, 0, -1, -1, 0, 6},
        {"a tap moved 9 px", 1, 14, {}, {{9, 0}}, {6, 6}, 0, -1, -1, 1, 14},
        {"a tap that wandered 11 px and came back", 0, 6, {}, {{11, 0}}, {0, 0}, 0, -1, -1, 0, -1},
        {"released outside the pressed slot", 0, 0, {edge, 0}, {}, {8, 0}, 0, -1, -1, 0, -1},
        {"on a disabled slot", 0, 6, {}, {}, {0, 0}, 0, 6, -1, 0, -1},
        {"the secondary button", 0, 6, {}, {}, {-60, 0}, 1, -1, -1, 0, -1},
        {"a swipe while a skill is dragged", 1, 6, {}, {}, {-60, 0}, 0, -1, 0, 1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The quicklist holds the set number and the bar its label, so both are put back before
        // each case.
        App().quicklist->bank = c.bank;
        Bar().SetBank(c.bank);
        for (const auto& slot : Bar().slots) slot->SetEnabled(true);
        if (c.disabledSlot >= 0) Bar().slots[static_cast<std::size_t>(c.disabledSlot)]->SetEnabled(false);
        App().skillWindow->skillDragPointer = c.dragPointer;
        activated.clear();

        const ui::Vec2 centre = Centre(c.slot);
        const ui::Vec2 press{centre.x + c.pressOffset.x, centre.y + c.pressOffset.y};
        std::vector<ui::Vec2> path;
        for (const ui::Vec2 step : c.path) path.push_back({press.x + step.x, press.y + step.y});
        Gesture(press, path, {press.x + c.release.x, press.y + c.release.y}, c.button);

        EXPECT_EQ(App().quicklist->bank, c.bankAfter);
        EXPECT_EQ(Bar().setLabel->Text(), "Set " + std::to_string(c.bankAfter + 1) + "/3");
        // The whole list is compared, so a second activation by the same tap would fail too.
        EXPECT_EQ(activated, c.activated >= 0 ? std::vector<std::int32_t>{c.activated} : std::vector<std::int32_t>{});
    }
    EXPECT_EQ(menus, 0);
}

TEST_F(MobileHotbarTest, SlotsShowTheirKeysInThreeRowsOfFive) {
    ASSERT_EQ(Bar().grid->ChildCount(), 3u);
    std::string keys;
    for (const auto& row : Bar().grid->Children()) {
        ASSERT_EQ(row->ChildCount(), 5u);
        // The cast is unchecked: every child of a row has to be a label.
        for (const auto& slot : row->Children()) keys += static_cast<ui::Label&>(*slot).Text();
    }
    EXPECT_EQ(keys, "1234567890QWERT");
    EXPECT_EQ(Bar().HitSlot(Centre(7)), 7);
    const ui::Rect first = Bar().slots[0]->WorldBound();
    EXPECT_EQ(Bar().HitSlot({first.x, first.y}), 0) << "left and top edges are in";
    EXPECT_EQ(Bar().HitSlot({first.Right(), first.y}), 1) << "the right edge is the next slot's";
    EXPECT_EQ(Bar().HitSlot({first.x - 1, first.y}), -1);
}

TEST_F(MobileHotbarTest, TheSetLabelReadsInTheLanguageOfTheMoment) {
    // Sets count from 0 in the code and from 1 in the label, so 1 reads as "2/3".
    Bar().SetBank(1);
    EXPECT_EQ(Bar().setLabel->Text(), "Set 2/3");
    ASSERT_TRUE(MobileLanguage::Select("fr"));
    Bar().SetBank(2);
    EXPECT_EQ(Bar().setLabel->Text(), "Barre 3/3");
    // The language is not part of the fixture, so it is put back for the tests that expect "Set".
    MobileLanguage::Select("en");
}

TEST_F(MobileHotbarTest, HidingTheShortcutsKeepsTheMenuButtonUnlessTheSkillWindowIsOpen) {
    struct Case {
        bool option;
        bool skillWindowOpen;
        bool shown;
    };
    // The slots and the label show when the option is on or the skill window is open; the menu
    // button shows in all four cases.
    const Case cases[] = {{true, false, true}, {false, false, false}, {false, true, true}, {true, true, true}};
    for (const auto& c : cases) {
        headless.Prefs().SetInt("quorvel.options.show-shortcuts", c.option ? 1 : 0);
        // A non-null grid is what counts as an open skill window, so an empty element is enough.
        App().skillWindow->skillGrid = c.skillWindowOpen ? std::make_shared<ui::Element>() : nullptr;
        App().hotbar->ApplyShortcutVisibility();
        headless.Step();
        EXPECT_EQ(Bar().grid->IsDisplayed(), c.shown) << c.option << c.skillWindowOpen;
        EXPECT_EQ(Bar().setLabel->IsDisplayed(), c.shown) << c.option << c.skillWindowOpen;
        EXPECT_TRUE(Bar().Root()->IsDisplayed());
        EXPECT_TRUE(Bar().menuButton->IsDisplayed());
    }
    App().skillWindow->skillGrid.reset();
    const ui::Rect menu = Bar().menuButton->WorldBound();
    // The release is 2 px below the button's top edge, still inside it, so it counts as one click.
    Gesture({menu.x + menu.width / 2, menu.y + menu.height / 2}, {}, {menu.x + menu.width / 2, menu.y + 2});
    EXPECT_EQ(menus, 1) << "the hidden bar still opens the menu";
}

}  // namespace
}  // namespace quorvel
