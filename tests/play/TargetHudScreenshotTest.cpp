// The target HUD as the desktop runtime draws it over the field: a wounded monster selected, its summary panel at
// the top with portrait, name, level, race, element, bars and buffs, and the head gauges over the monster. The
// frames are saved as build artifacts at a desktop and a wide phone screen.
#include <gtest/gtest.h>

#include <string>

#include "app/MobileApp.h"
#include "platform/core/Text.h"
#include "platform/scene/Camera.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Label.h"
#include "play/TargetHud.h"
#include "support/PageRender.h"
#include "world/MobileSceneActor.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

constexpr std::int32_t Player = 77;
constexpr Cell Entry = HeadlessApp::EntryCell;

class TargetHudScreenshotTest : public testing::TestWithParam<Screen> {};

TEST_P(TargetHudScreenshotTest, TheSelectedMonsterShowsItsPanelAndHeadGauges) {
    const Screen screen = GetParam();
    PageRender render(screen.language, screen.width, screen.height, true);
    MobileApp& app = render.App();
    RecordingConnection& connection = render.Headless().EnterWorld(Player);
    connection.Receive(
        Text::Format("in 3 3 2004 {0} {1} 2 100 100 0 0 0 -1 1 0 -1 - 0 -1 elite 0 0 0 0 0", Entry.x + 3, Entry.y - 1));
    render.Settle();
    app.targetHud->SetTarget(3, 2004);
    connection.Receive("st 3 2004 8 42 76 0 0 1 3");
    render.Settle();
    render.Settle();

    const ui::Element& panel = *app.targetHud->targetPanel;
    ASSERT_TRUE(panel.IsDisplayed());
    ASSERT_TRUE(app.targetHud->targetSceneGauges->IsDisplayed());
    const ui::Vec2 size = render.Panel().Size();
    const ui::Rect bounds = panel.WorldBound();
    EXPECT_NEAR(bounds.x + bounds.width / 2, size.x / 2, 1) << "centred at the top";
    EXPECT_GE(bounds.y, 0);
    EXPECT_LE(bounds.y + bounds.height, size.y / 4);
    EXPECT_EQ(PageRender::PlacesOf(*app.targetHud->targetPanel, "Elite Ember Wisp").size(), 1u) << "and its nameplate";
    EXPECT_TRUE(app.targetHud->targetLevel->IsDisplayed());
    EXPECT_EQ(app.targetHud->targetLevel->Text(), "8");

    // The head gauges sit just above the monster's head.
    glm::vec2 head;
    ASSERT_TRUE(app.world->TryGetSelectedScreenPoint(head));
    const ui::Vec2 over = render.Panel().ScreenToPanel({head.x, head.y});
    const ui::Rect gauges = app.targetHud->targetSceneGauges->WorldBound();
    EXPECT_NEAR(gauges.x + gauges.width / 2, over.x, 1);
    EXPECT_NEAR(gauges.y + gauges.height, over.y - 4, 1);

    render.Save("target-hud");
}

INSTANTIATE_TEST_SUITE_P(Screens, TargetHudScreenshotTest,
                         testing::Values(Screen{"en", 1280, 720}, Screen{"en", 2400, 1080}),
                         [](const auto& info) { return ScreenName(info.param); });

}  // namespace
}  // namespace quorvel
