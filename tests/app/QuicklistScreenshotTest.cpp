// The hotbar, the skill window and the buff strips as the desktop runtime draws them over the HUD on map 1: the
// starting bar with its icons and a skill cooling down, the skill window's three tabs, a skill dragged over a
// slot, and the strips with timed buffs, the gauge and static bonuses beside a buff's details window and with a
// hovered buff's tooltip. The frames are saved as build artifacts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "combat/Buffs.h"
#include "combat/Hotbar.h"
#include "combat/MobileHotbar.h"
#include "combat/SkillWindow.h"
#include "combat/Skills.h"
#include "platform/core/Text.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "support/HeadlessApp.h"
#include "support/PageRender.h"
#include "testserver/GameQuicklist.h"

namespace quorvel {
namespace {

constexpr int Width = 1280;
constexpr int Height = 720;
constexpr std::int32_t Player = 77;

// Each test starts from the same world: the player has entered, the skill and inventory packets
// are applied and the starting bar is delivered, so a test sets only what its own frame needs.
class QuicklistScreenshotTest : public testing::Test {
protected:
    QuicklistScreenshotTest() : connection_(page_.Headless().EnterWorld(Player)) {
        Receive(Text::Format("cond 1 {0} 0 0 10", Player));
        Receive("ski 1 2 3 4 5 6 7 100 200");
        Receive("inv 1 0.1001.12");
        // The test server's own quicklist code writes the starting bar here, so no copy of its
        // packets has to be kept in step by hand.
        testserver::GameQuicklist stand;
        for (const std::string& line : stand.Enter(Player)) Receive(line);
    }

    MobileApp& App() { return page_.App(); }
    HeadlessApp& Headless() { return page_.Headless(); }
    MobileHotbar& Bar() { return *App().hotbar->hotbar; }
    void Receive(const std::string& packet) {
        connection_.Receive(packet);
        Headless().Step();
    }
    Snapshot Save(const std::string& name) {
        page_.Settle();
        return page_.Save(name);
    }
    // The colour at a panel point of a frame.
    Rgba8 At(const Snapshot& shot, ui::Vec2 point) {
        // Snapshot rows count from the opposite edge to screen rows: a screen y of 0 reads row
        // 719, and a y of 719 reads row 0. The casts drop fractions.
        const ui::Vec2 screen = App().panel->PanelToScreen(point);
        return shot.At(static_cast<int>(screen.x), Height - 1 - static_cast<int>(screen.y));
    }

    // Must stay declared before connection_, whose initialiser calls page_; members are
    // initialised in the order of their declaration.
    PageRender page_{"en", Width, Height, true};
    RecordingConnection& connection_;
};

TEST_F(QuicklistScreenshotTest, TheHotbarShowsIconsCooldownsAndDisabledSlots) {
    // A cooldown is stored as its end on the app's clock, not as a duration. The slot rounds what
    // is left up to whole seconds, so 5.5 s reads "6s" and 1.2 s reads "2s".
    App().skills->cooldowns[2] = Headless().Now() + 5.5;
    App().skills->cooldowns[3] = Headless().Now() + 1.2;
    Headless().Step();
    EXPECT_EQ(Bar().slots[2]->Text(), "6s");
    EXPECT_EQ(Bar().slots[3]->Text(), "2s");
    const Snapshot shot = Save("hotbar-icons-cooldowns");
    const ui::Rect slot = Bar().slots[0]->WorldBound();
    const Rgba8 centre = At(shot, {slot.x + slot.width / 2, slot.y + slot.height / 2});
    EXPECT_NE(centre.r + centre.g + centre.b, 0) << "the blade's icon";
}

TEST_F(QuicklistScreenshotTest, TheSkillWindowsThreeTabsAndADragInFlight) {
    App().skillWindow->OpenSkillWindow();
    for (const std::int32_t tab : {SkillWindow::TrainingTab, SkillWindow::SkillsTab, SkillWindow::EmotesTab}) {
        App().skillWindow->SelectSkillTab(tab);
        Save("skill-window-tab-" + std::to_string(tab));
        EXPECT_GT(App().skillWindow->skillGrid->ChildCount(), 0u);
    }
    // The loop ends on the emotes tab, so the skills tab has to be chosen again before its cell
    // can be found.
    App().skillWindow->SelectSkillTab(SkillWindow::SkillsTab);
    Headless().Step();
    ui::Element* cell = App().skillWindow->skillGrid->Query("skill-3");
    ASSERT_NE(cell, nullptr);
    const ui::Vec2 from = Center(*cell);
    const ui::Vec2 over = Center(*Bar().slots[7]);
    ui::Panel& panel = *App().panel;
    // Ten moves carry the pointer from the cell to the slot; at the last one t is 1, which is the
    // slot's centre. There is no PointerUp, because the drag has to be still in flight for the
    // checks and the frame below.
    Headless().Runner().Inject([&] {
        panel.PointerDown({1, 0, panel.PanelToScreen(from), 0});
        for (int i = 1; i <= 10; ++i) {
            const float t = static_cast<float>(i) / 10;
            panel.PointerMove(
                {1, 0, panel.PanelToScreen({from.x + (over.x - from.x) * t, from.y + (over.y - from.y) * t}), 0.02});
        }
    });
    Headless().Step();
    ASSERT_NE(App().skillWindow->skillDragImage, nullptr);
    EXPECT_EQ(App().skillWindow->skillDropSlot, 7);
    Save("skill-window-drag");
}

TEST_F(QuicklistScreenshotTest, TheSkillWindowDimsTheWorldToTheScreensEdgeButNotTheHotbar) {
    // Brightness as the plain sum of the three channels, from 0 to 765.
    const auto light = [](const Rgba8& colour) { return colour.r + colour.g + colour.b; };
    // Left of the window, the bar's column below the minimap, and a slot of the bar.
    const ui::Rect slot = Bar().slots[0]->WorldBound();
    const std::vector<ui::Vec2> dimmed{{200, 300}, {1000, 300}, {Width - 20.f, 420}};
    const ui::Vec2 lit{slot.x + slot.width / 2, slot.y + 4};
    // The closed frame is the reference for both checks, so it has to be taken before the window
    // opens.
    const Snapshot world = Save("skill-window-closed");
    App().skillWindow->OpenSkillWindow();
    const Snapshot open = Save("skill-window-open");
    for (const ui::Vec2& point : dimmed) {
        // Whole-number division: a sum of 301 in the closed frame gives 150, so the dimmed point
        // may reach 149 at most.
        EXPECT_LT(light(At(open, point)), light(At(world, point)) / 2) << point.x << ", " << point.y;
    }
    // Asks for at least three quarters of the earlier brightness. Multiplying both sides avoids a
    // rounded division: 400 before needs 300 or more now.
    EXPECT_GE(light(At(open, lit)) * 4, light(At(world, lit)) * 3) << "the hotbar stays lit";
}

TEST_F(QuicklistScreenshotTest, TheBuffStripsWithABuffsDetails) {
    Receive(Text::Format("bf 1 {0} 0.1.600 0.2.300 0.3.1200 0.4.90 40.0.100", Player));
    Receive("vb 1 1");
    Receive("vb 3 1 36000");
    // Durations are in tenths of a second. Buff 4 has 90, so its 9 s are long over after 20 s, yet
    // its icon stays and reads 0s; buff 1 has 600, which leaves the 40 s passed to the details
    // window below.
    Headless().Advance(20);
    ui::Element* guard = App().buffs->buffStrip->Query("buff-4");
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->Tooltip(), "Guard 0s");
    Save("buff-strips");
    App().buffs->OpenBuffDetails(1, [] { return std::string("40s"); });
    Save("buff-details");
}

TEST_F(QuicklistScreenshotTest, TheBuffStripsWithATooltipShown) {
    Receive(Text::Format("bf 1 {0} 0.1.600 0.2.300 0.3.1200 0.4.90 40.0.100", Player));
    Receive("vb 1 1");
    ui::Element* guard = App().buffs->buffStrip->Query("buff-4");
    ASSERT_NE(guard, nullptr);
    ui::Panel& panel = *App().panel;
    Headless().Runner().Inject([&] {
        panel.PointerMove({ui::PointerInput::MousePointer, 0, panel.PanelToScreen(Center(*guard)), 0});
    });
    // Ninety frames of 1/60 s make 1.5 s, enough for the tooltip to appear. The guard then has
    // about 7.5 of its 9 s left, which rounds up to the "8s" expected below.
    for (int frame = 0; frame < 90; ++frame) Headless().Advance(1.0 / 60);
    auto* tooltip = panel.Root().Query<ui::Label>({}, "tooltip");
    ASSERT_NE(tooltip, nullptr);
    EXPECT_EQ(tooltip->Text(), "Guard 8s");
    const Snapshot shot = Save("buff-strips-tooltip");
    const ui::Rect bound = tooltip->WorldBound();
    EXPECT_GE(bound.y, guard->WorldBound().y + guard->WorldBound().height) << "below the icon it belongs to";
    // Samples just inside the left edge, halfway down the tooltip.
    const Rgba8 inside = At(shot, {bound.x + 2, bound.y + bound.height / 2});
    EXPECT_LT(inside.r + inside.g + inside.b, 120) << "the tooltip's dark panel over the world";
}

}  // namespace
}  // namespace quorvel
