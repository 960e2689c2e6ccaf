// The time-space as the desktop runtime draws it over the field: the stone's entry window, the HUD with its radar,
// clocks, objectives and score inside the hall, and the result with its drawn rewards, at a desktop and a wide
// phone screen in both languages. The frames are saved as build artifacts.
#include <gtest/gtest.h>

#include <string>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "group/Timespaces.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "play/StatusHud.h"
#include "support/PageRender.h"

namespace quorvel {
namespace {

constexpr std::int32_t Player = 77;

class TimespaceScreenshotTest : public testing::TestWithParam<Screen> {};

TEST_P(TimespaceScreenshotTest, EntryHudAndResult) {
    const Screen screen = GetParam();
    PageRender render(screen.language, screen.width, screen.height, true);
    MobileApp& app = render.App();
    Timespaces& ts = *app.timespaces;
    RecordingConnection& connection = render.Headless().EnterWorld(Player);
    app.statusHud->statusLevel = 12;
    connection.Receive(
        "rbr 1.1 0 0 1.30 0 2001.3 2003.1 0 0 0 2002.1 0 2002.2 0 0 300.Warden 0 0 Echo Hall\nThe "
        "hall's guardians wake when you step in. Defeat them, then leave through the door on the dais.");
    render.Settle();
    ASSERT_EQ(app.gameWindows->Panel(), GameMenuPanel::TimespaceEntry);
    render.ExpectOnScreen({"Echo Hall", "Start mission", "High score: 300 \u00b7 Warden"});
    render.Save("timespace-entry");

    app.gameWindows->Close();
    for (const char* line : {"rsfm 1 0 3 2 0", "rsfn 1 1 3", "rsfn 1 0 1", "rsfn 0 1 0", "rsfp 1 1", "gp 12 4 -1 5 0",
                             "evnt 1 0 2950 2950", "evnt 3 0 1130 1130", "minfo 1 0 0.1/2 0 0 0 0 3", "rnsc 150",
                             "sinfo The guardians wake."}) {
        connection.Receive(line);
    }
    render.Settle();
    render.Settle();
    ASSERT_TRUE(ts.timespaceHud->IsDisplayed());
    const ui::Rect radar = ts.timespaceRadar->WorldBound();
    EXPECT_GT(radar.height, 60) << "the radar has room for its grid";
    render.ExpectOnScreen({"04:55", "01:53", "Score 150", "Lives 3"});
    render.Save("timespace-hud");

    connection.Receive("score 5 300 0 0 0 1 2 0 2 110");
    connection.Receive("repay 2001.0.3 2003.0.1");
    render.Settle();
    ASSERT_EQ(app.gameWindows->Panel(), GameMenuPanel::TimespaceResult);
    render.ExpectOnScreen({"Score 300", "Rewards"});
    render.Save("timespace-result");
}

INSTANTIATE_TEST_SUITE_P(Screens, TimespaceScreenshotTest,
                         testing::Values(Screen{"en", 1280, 720}, Screen{"fr", 1280, 720}, Screen{"en", 2400, 1080}),
                         [](const auto& info) { return ScreenName(info.param); });

}  // namespace
}  // namespace quorvel
