// The status panel and the action bar under a selected player as the desktop runtime draws them, in each language
// at a desktop and a phone screen: the gauges filled from the status packets, the cooldown line, the experience
// hint shown. Texts are checked in the laid-out tree and the gauges' colours in the frame, which is saved as a
// build artifact for people to look at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "play/PlayerActions.h"
#include "play/StatusHud.h"
#include "play/TargetHud.h"
#include "support/PageRender.h"

namespace quorvel {
namespace {

struct Shot {
    Screen screen;
    std::vector<std::string> texts;
    std::vector<std::string> tooltips;
};

const std::vector<std::string> Common = {"Aria", "42", "4200 / 10000", "3100 / 5000", "Specialist ready in 8s"};
const std::vector<std::string> English = {"Job XP 32.00 %", "Normal XP 60.00 %"};
const std::vector<std::string> French = {"XP métier 32.00 %", "XP normale 60.00 %"};
const std::vector<std::string> EnglishActions = {"Party", "Whisper", "Trade", "Friend"};
const std::vector<std::string> FrenchActions = {"Groupe", "Chuchoter", "Échanger", "Ajouter en ami"};

const char* const Packets[] = {
    "c_info Aria - -1 -1 - 77 0 1 1 2 2 0 0 0",
    "lev 42 1800 7 640 3000 2000 0 0",
    "stat 4200 10000 3100 5000 0 0",
    "spcd 8000",
};

class StatusScreenshotTest : public testing::TestWithParam<Shot> {};

TEST_P(StatusScreenshotTest, ThePanelShowsTheGaugesAndTheBarTheActions) {
    const Shot& shot = GetParam();
    const Screen& screen = shot.screen;
    PageRender render(screen.language, screen.width, screen.height);
    MobileApp& app = render.App();
    RecordingConnection& connection = render.Headless().EnterWorld(77);
    for (const char* packet : Packets) connection.Receive(packet);
    render.Settle();
    StatusHud& status = *app.statusHud;
    render.Headless().Tap(*status.statusXpBar);
    app.targetHud->targetEntities[{1, 88}] =
        std::make_shared<TargetHud::TargetEntity>(TargetHud::TargetEntity{.Name = "Bryn"});
    app.targetHud->selectedTarget = {1, 88};
    app.playerActionBar->RefreshPlayerActions(true);
    render.Settle();
    render.Settle();

    std::vector<std::string> texts = Common;
    texts.insert(texts.end(), shot.texts.begin(), shot.texts.end());
    ui::Panel& panel = render.Panel();
    for (const std::string& text : texts) {
        const std::vector<ui::Rect> places = PageRender::PlacesOf(panel.Root(), text);
        ASSERT_FALSE(places.empty()) << "\"" << text << "\" is not shown";
        EXPECT_GE(places.front().x, 0) << text;
        EXPECT_LE(places.front().Right(), panel.Size().x + 0.5f) << text;
    }
    ASSERT_TRUE(app.playerActionBar->playerActions->IsDisplayed());
    std::vector<std::string> tooltips;
    for (const auto& button : app.playerActionBar->playerActions->Children()) tooltips.push_back(button->Tooltip());
    EXPECT_EQ(tooltips, shot.tooltips);
    const ui::Rect bar = app.playerActionBar->playerActions->WorldBound();
    EXPECT_GE(bar.x, 0);
    EXPECT_LE(bar.Right(), panel.Size().x);

    const Snapshot frame = render.Save("status");
    // A pixel of the frame at a point of the panel.
    auto at = [&](ui::Vec2 point) {
        const ui::Vec2 pixel = panel.PanelToScreen(point);
        return frame.At(static_cast<int>(pixel.x), screen.height - 1 - static_cast<int>(pixel.y));
    };
    // The health bar is yellow up to its 42 %, and the well beyond it is dark.
    const ui::Rect hp = status.statusHpBar->WorldBound();
    EXPECT_NEAR(hp.width, StatusHud::BarWidth * 0.42f, 0.01f);
    const Rgba8 filled = at({hp.x + 4, hp.y + hp.height * 0.7f});
    EXPECT_GT(filled.r, 150);
    EXPECT_GT(filled.g, 100);
    EXPECT_LT(filled.b, 90);
    const Rgba8 well = at({hp.x + StatusHud::BarWidth - 4, hp.y + hp.height * 0.7f});
    EXPECT_LT(well.r + well.g + well.b, 150);
    const ui::Rect mp = status.statusMpBar->WorldBound();
    const Rgba8 mana = at({mp.x + 4, mp.y + mp.height * 0.7f});
    EXPECT_GT(mana.b, mana.r + 60) << "the mana bar is blue";
}

INSTANTIATE_TEST_SUITE_P(Languages, StatusScreenshotTest,
                         testing::Values(Shot{{"en", 1280, 720}, English, EnglishActions},
                                         Shot{{"fr", 1280, 720}, French, FrenchActions},
                                         Shot{{"en", 2400, 1080}, English, EnglishActions},
                                         Shot{{"fr", 2400, 1080}, French, FrenchActions}),
                         [](const testing::TestParamInfo<Shot>& info) { return ScreenName(info.param.screen); });

}  // namespace
}  // namespace quorvel
