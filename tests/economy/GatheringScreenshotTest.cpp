// A gathering as the desktop runtime draws it over the field: the timed action's prompt filling over the hotbar
// while the player gathers, at a desktop and a wide phone screen. The frames are saved as build artifacts.
#include <gtest/gtest.h>

#include <string>

#include "app/MobileApp.h"
#include "economy/Guri.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Label.h"
#include "support/PageRender.h"

namespace quorvel {
namespace {

constexpr std::int32_t Player = 77;

class GatheringScreenshotTest : public testing::TestWithParam<Screen> {};

TEST_P(GatheringScreenshotTest, TheGatheringPromptFills) {
    const Screen screen = GetParam();
    PageRender render(screen.language, screen.width, screen.height, true);
    MobileApp& app = render.App();
    RecordingConnection& connection = render.Headless().EnterWorld(Player);
    connection.Receive(Text::Format("delay 3000 4 #guri^5^1^{0}^0^3", Player));
    render.Settle();
    render.Headless().Advance(1.2);
    render.Settle();
    ASSERT_TRUE(app.guri->guriPrompt->IsDisplayed());
    const ui::Rect fill = app.guri->guriFill->WorldBound();
    const ui::Rect prompt = app.guri->guriPrompt->WorldBound();
    EXPECT_GT(fill.width, prompt.width * 0.3f);
    EXPECT_LT(fill.width, prompt.width * 0.5f);
    render.ExpectOnScreen({screen.language == std::string("fr") ? "Récolte…" : "Gathering…"});
    render.Save("gathering-prompt");
}

INSTANTIATE_TEST_SUITE_P(Screens, GatheringScreenshotTest,
                         testing::Values(Screen{"en", 1280, 720}, Screen{"fr", 1280, 720}, Screen{"en", 2400, 1080}),
                         [](const auto& info) { return ScreenName(info.param); });

}  // namespace
}  // namespace quorvel
