// The game menu, a server question and the top-notice strip as the desktop runtime draws them over the world HUD,
// in each language at a desktop and a phone screen. Their texts are checked in the laid-out tree, and the frames
// are saved as build artifacts for people to look at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GamePacket.h"
#include "app/MobileApp.h"
#include "app/MobileNotices.h"
#include "economy/Deliveries.h"
#include "group/Arena.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "support/PageRender.h"

namespace quorvel {
namespace {

// The "(2)" after Deliveries is the count of the two delivery slots that the test fills in before
// it opens the menu.
const std::vector<std::string> EnglishMenu = {"Menu",     "Inventory",      "Family Arena", "Community",
                                              "Bestiary", "Deliveries (2)", "Miniland",     "Leave world"};
const std::vector<std::string> FrenchMenu = {"Menu",      "Inventory",      "Arène familiale", "Communauté",
                                             "Bestiaire", "Livraisons (2)", "Minipays",        "Leave world"};
// Serves both as the packet's text and as the expected copy. The server's words are shown
// unchanged in either language, and only the buttons around them are translated.
const char* const Question = "The ferry leaves the harbour at dusk. Will you board it and sail to the far isle?";
const std::vector<std::string> EnglishDialog = {"Confirmation", Question, "Yes", "No"};
const std::vector<std::string> FrenchDialog = {"Confirmation", Question, "Oui", "Non"};
// The first four lines belong to the strip, while the last is the transient notice. Names and
// numbers come from the packets: "Old^Mill 2 5" becomes "Old Mill (2/5)".
const std::vector<std::string> EnglishStrip = {"Harbour Race is open: tap to join.", "Brin · Old Mill (2/5)",
                                               "Harbour Race begins in 5 minutes.",
                                               "Brin unlocked the achievement Hunter.", "Your bags are full."};
const std::vector<std::string> FrenchStrip = {"Harbour Race est ouvert : touchez pour participer.",
                                              "Brin · Old Mill (2/5)", "Harbour Race commence dans 5 minutes.",
                                              "Brin a débloqué le succès Hunter.", "Vos sacs sont pleins."};

// The parameter carries the language and the screen size, so one test body covers every
// combination listed in Screens.
class NoticesScreenshotTest : public testing::TestWithParam<Screen> {};

TEST_P(NoticesScreenshotTest, TheMenuADialogAndTheStripOverTheHud) {
    const Screen& shot = GetParam();
    const bool french = std::string(shot.language) == "fr";
    PageRender render(shot.language, shot.width, shot.height);
    MobileApp& app = render.App();
    render.Headless().EnterWorld(77);
    auto feed = [&app](const char* line) { app.HandleGameWindowPacket(GamePacket(line)); };

    // The arena and delivery state is set directly and before the menu opens, so that its entries
    // are there to be drawn. The arena's end lies 600 seconds ahead of the app's clock, so it has
    // not run out.
    app.arena->familyArenaLobby = Arena::FamilyArenaLobby{};
    app.arena->familyArenaEndsAt = render.Headless().Now() + 600;
    app.deliveries->deliverySlots = {1, 2};
    app.ToggleGameMenu();
    render.Settle();
    render.Settle();
    render.ExpectOnScreen(french ? FrenchMenu : EnglishMenu);
    render.Save("game-menu");
    // Toggles the menu shut again, so that it does not appear in the next saved frame.
    app.ToggleGameMenu();

    // The joined string is a temporary that lives until the end of this statement, long enough for
    // feed to read its characters.
    feed((std::string("qna #notice^1 ") + Question).c_str());
    render.Settle();
    render.Settle();
    render.ExpectOnScreen(french ? FrenchDialog : EnglishDialog);
    render.Save("notice-dialog");
    // Closes the question without answering it, leaving the HUD free for the strip.
    app.notices->CloseNoticeDialog();

    // Packet fields are separated by spaces, so a space inside a name arrives escaped: "%20" in
    // the event's name here, "^" in the raid's below.
    feed("topnoticei 300 EVENT_STARTS_SOON Harbour%20Race 5");
    feed("topnoticei_achievement 300 12 ACHIEVEMENT_UNLOCKED Brin Hunter");
    feed("topnoticei_raid 300 9001 1001 Brin Old^Mill 2 5");
    // This line carries a reply command, which is why its text invites a tap while the other three
    // only inform.
    feed("topnoticei1 300 #notice^2 EVENT_OPEN Harbour%20Race");
    feed("msgi 0 NOT_ENOUGH_PLACE");
    render.Settle();
    render.Headless().Advance(0.5);
    render.Headless().Tap(*app.notices->topNoticeToggle);
    render.Settle();
    render.Settle();
    render.ExpectOnScreen(french ? FrenchStrip : EnglishStrip);
    const ui::Rect strip = app.notices->topNoticePanel->WorldBound();
    // The strip's left edge has to lie in the right half of the panel at every screen size.
    EXPECT_GE(strip.x, render.Panel().Size().x / 2) << "beside the minimap in the top corner";
    // Half a pixel of tolerance allows for rounding in the layout.
    EXPECT_LE(strip.Right(), render.Panel().Size().x + 0.5f);
    render.Save("notice-strip");
}

// The generated name becomes part of the test's name, so it must differ for each screen.
INSTANTIATE_TEST_SUITE_P(Languages, NoticesScreenshotTest, testing::ValuesIn(Screens),
                         [](const testing::TestParamInfo<Screen>& info) { return ScreenName(info.param); });

}  // namespace
}  // namespace quorvel
