// The game menu, a server question and the top-notice strip as the desktop runtime draws them over the world HUD,
// in each language at a desktop and a phone screen. Their texts are checked in the laid-out tree, and the frames
// are saved as build artifacts for people to look at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GamePacket.h"
#include "app/MobileApp.h"
#include "app/MobileNotices.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "support/PageRender.h"

namespace quorvel {
namespace {

struct Shot {
    const char* language;
    int width;
    int height;
    std::vector<std::string> menu;
    std::vector<std::string> dialog;
    std::vector<std::string> strip;
};

const std::vector<std::string> EnglishMenu = {"Menu",     "Inventory", "Family Arena", "Community",
                                              "Bestiary", "Deliveries (2)", "Miniland", "Leave world"};
const std::vector<std::string> FrenchMenu = {"Menu",      "Inventory", "Arène familiale", "Communauté",
                                             "Bestiaire", "Livraisons (2)", "Minipays", "Leave world"};
const char* const Question = "The ferry leaves the harbour at dusk. Will you board it and sail to the far isle?";
const std::vector<std::string> EnglishDialog = {"Confirmation", Question, "Yes", "No"};
const std::vector<std::string> FrenchDialog = {"Confirmation", Question, "Oui", "Non"};
const std::vector<std::string> EnglishStrip = {"Harbour Race is open: tap to join.",
                                               "Brin · Old Mill (2/5)", "Harbour Race begins in 5 minutes.",
                                               "Brin unlocked the achievement Hunter.", "Your bags are full."};
const std::vector<std::string> FrenchStrip = {"Harbour Race est ouvert : touchez pour participer.",
                                              "Brin · Old Mill (2/5)", "Harbour Race commence dans 5 minutes.",
                                              "Brin a débloqué le succès Hunter.", "Vos sacs sont pleins."};

class NoticesScreenshotTest : public testing::TestWithParam<Shot> {};

TEST_P(NoticesScreenshotTest, TheMenuADialogAndTheStripOverTheHud) {
    const Shot& shot = GetParam();
    PageRender render(shot.language, shot.width, shot.height);
    MobileApp& app = render.App();
    render.Headless().EnterWorld(77);
    auto feed = [&app](const char* line) { app.HandleGameWindowPacket(GamePacket(line)); };

    app.arena.familyArenaLobby = Arena::FamilyArenaLobby{};
    app.arena.familyArenaEndsAt = render.Headless().Now() + 600;
    app.deliveries.deliverySlots = {1, 2};
    app.ToggleGameMenu();
    render.Settle();
    render.Settle();
    render.ExpectOnScreen(shot.menu);
    render.Save(std::string("game-menu-") + shot.language);
    app.ToggleGameMenu();

    feed((std::string("qna #notice^1 ") + Question).c_str());
    render.Settle();
    render.Settle();
    render.ExpectOnScreen(shot.dialog);
    render.Save(std::string("notice-dialog-") + shot.language);
    app.notices->CloseNoticeDialog();

    feed("topnoticei 300 EVENT_STARTS_SOON Harbour%20Race 5");
    feed("topnoticei_achievement 300 12 ACHIEVEMENT_UNLOCKED Brin Hunter");
    feed("topnoticei_raid 300 9001 1001 Brin Old^Mill 2 5");
    feed("topnoticei1 300 #notice^2 EVENT_OPEN Harbour%20Race");
    feed("msgi 0 NOT_ENOUGH_PLACE");
    render.Settle();
    render.Headless().Advance(0.5);
    render.Headless().Tap(*app.notices->topNoticeToggle);
    render.Settle();
    render.Settle();
    render.ExpectOnScreen(shot.strip);
    const ui::Rect strip = app.notices->topNoticePanel->WorldBound();
    EXPECT_GE(strip.x, render.Panel().Size().x / 2) << "beside the minimap in the top corner";
    EXPECT_LE(strip.Right(), render.Panel().Size().x + 0.5f);
    render.Save(std::string("notice-strip-") + shot.language);
}

INSTANTIATE_TEST_SUITE_P(Languages, NoticesScreenshotTest,
                         testing::Values(Shot{"en", 1280, 720, EnglishMenu, EnglishDialog, EnglishStrip},
                                         Shot{"fr", 1280, 720, FrenchMenu, FrenchDialog, FrenchStrip},
                                         Shot{"en", 2400, 1080, EnglishMenu, EnglishDialog, EnglishStrip},
                                         Shot{"fr", 2400, 1080, FrenchMenu, FrenchDialog, FrenchStrip}),
                         [](const testing::TestParamInfo<Shot>& info) {
                             return std::string(info.param.language) + "_" + std::to_string(info.param.width);
                         });

}  // namespace
}  // namespace quorvel
