// The miniland as the desktop runtime draws it: the bar under the minimap with the editor's hint and tools while a
// piece waits to be placed, and the Miniland window with the owner's settings and the furniture list, at a
// desktop and a wide phone screen. The frames are saved as build artifacts.
#include <gtest/gtest.h>

#include <string>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "economy/Miniland.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Label.h"
#include "support/PageRender.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

constexpr std::int32_t Player = 77;

// Each TEST_P here runs once for each Screen in the list at the end, with a fresh PageRender every
// time.
class MinilandScreenshotTest : public testing::TestWithParam<Screen> {};

TEST_P(MinilandScreenshotTest, TheBarTheEditorAndTheWindow) {
    const Screen screen = GetParam();
    PageRender render(screen.language, screen.width, screen.height, true);
    MobileApp& app = render.App();
    RecordingConnection& connection = render.Headless().EnterWorld(Player);
    // The order matters: the player is put on the personal miniland map first, then come the
    // settings, the object list and the models. The models repeat the cells and sizes of list
    // entries 1 and 2, such as 9 12 2 2; entry 0 has no model and is the piece still to be placed.
    for (const std::string& line :
         {Text::Format("at {0} {1} 14 16 2 0", Player, MobileWorld::PersonalMinilandMap),
          std::string("mlinfo 0 3800 0 4 12 0 0 0 Welcome^in!"),
          std::string("mlobjlst 0.0.0.0.2.1.100.0.0 1.1.9.12.2.2.100.0.0 2.1.12.22.3.1.100.0.0"),
          std::string("mlmodel 1 0 1 9 12 2 2 1000000 0 1 0 0"),
          std::string("mlmodel 2 0 2 12 22 3 1 1000000 0 1 0 0")}) {
        connection.Receive(line);
        render.Settle();
    }
    // Set once the list has arrived, on the same slot that BeginMinilandEdit is given below.
    app.world->MinilandObjectAt(0).Vnum = 3001;
    Miniland& miniland = *app.miniland;
    ASSERT_TRUE(miniland.minilandBar);
    miniland.BeginMinilandEdit(Miniland::MinilandEdit::Place, 0);
    render.Settle();
    render.Settle();
    ASSERT_TRUE(miniland.minilandHint->IsDisplayed());
    render.ExpectOnScreen({screen.language == std::string("fr") ? "Terminé" : "Done"});
    render.Save("miniland-editor");

    // The editor is left before the window opens, so the two saved frames show separate states of
    // one session.
    miniland.CloseMinilandEditor();
    miniland.OpenMiniland();
    render.Settle();
    render.Settle();
    // A failed ASSERT returns before Save, so no frame of another panel is stored under this name.
    ASSERT_EQ(app.gameWindows->Panel(), GameMenuPanel::Miniland);
    // Numbers are grouped as the player's language writes them.
    render.ExpectOnScreen({"Welcome in!", screen.language == std::string("fr") ? "Points de production  3\u202f800"
                                                                               : "Production points  3,800"});
    render.Save("miniland-window");
}

TEST_P(MinilandScreenshotTest, TheBuildingWindow) {
    const Screen screen = GetParam();
    PageRender render(screen.language, screen.width, screen.height, true);
    MobileApp& app = render.App();
    RecordingConnection& connection = render.Headless().EnterWorld(Player);
    const auto receive = [&](const std::string& line) {
        connection.Receive(line);
        render.Settle();
    };
    receive(Text::Format("at {0} {1} 14 16 2 0", Player, MobileWorld::PersonalMinilandMap));
    receive("mlinfo 0 3800 0 4 12 0 0 0 Welcome^in!");
    receive("mlobjlst 4.1.18.17.2.2.100.0.0");
    receive("mlmodel 4 0 4 18 17 2 2 1000000 0 1 0 0");
    // The mlo packets below name 3003 and slot 4, so the object must carry that Vnum before they
    // arrive.
    app.world->MinilandObjectAt(4).Vnum = 3003;
    receive("mlo_info 1 3003 4 3800 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
    receive("mlo_mg 3003 3800 0 0 940 1000");
    // Three filled pairs start the line, and the loop adds eleven of 0 0 for indexes 3 to 13,
    // which makes 14 in all.
    std::string boxes = "mlo_pmg 3003 3800 0 0 392 2 393 1 2003 3";
    for (int pair = 3; pair < 14; ++pair) boxes += " 0 0";
    receive(boxes);
    render.Settle();
    // No call opens this window: the packets alone must have brought it up.
    ASSERT_EQ(app.gameWindows->Panel(), GameMenuPanel::MinilandBuilding);
    render.ExpectOnScreen({screen.language == std::string("fr") ? "Recevoir" : "Claim"});
    render.Save("miniland-building");
}

// ScreenName must give a different name for each entry, because GoogleTest rejects duplicate
// parameter names.
INSTANTIATE_TEST_SUITE_P(Screens, MinilandScreenshotTest,
                         testing::Values(Screen{"en", 1280, 720}, Screen{"fr", 1280, 720}, Screen{"en", 2400, 1080}),
                         [](const auto& info) { return ScreenName(info.param); });

}  // namespace
}  // namespace quorvel
