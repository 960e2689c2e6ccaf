// The encyclopedia window as the desktop runtime draws it, in each language at a desktop and a phone screen: a
// monster's page and an item's page, each filled with what the stand-in server answers. Their texts are checked in
// the laid-out tree, and the frames are saved as build artifacts for people to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/GamePacket.h"
#include "app/MobileApp.h"
#include "app/MobilePage.h"
#include "content/Encyclopedia.h"
#include "content/MobileItems.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/ListView.h"
#include "platform/ui/controls/ScrollView.h"
#include "support/PageRender.h"
#include "testserver/GameEncyclopedia.h"
#include "testserver/GameWorld.h"

namespace quorvel {
namespace {

struct Shot {
    const char* language;
    std::vector<std::string> monster;  // shown on the wisp's page
    std::vector<std::string> item;     // shown on the lucky box's page
    std::vector<std::string> sources;  // shown further down: where the box comes from
    const char* locations;             // the wisp's last heading, whole on the first view
};

const Shot Shots[] = {
    {"en",
     {"Encyclopedia", "Bestiary", "Item Codex", "Ember Wisp · Lv. 8", "Drops", "Wisp Ember  ×1  ·  40.00%"},
     {"Lucky Box", "Possible rewards", "Small Healing Potion ×3", "40%"},
     {"Monster drops", "Ember Wisp", "Drop rate 2.50 %", "Open Bestiary"},
     "Locations"},
    {"fr",
     {"Encyclopédie", "Bestiaire", "Codex des objets", "Ember Wisp · Niv. 8", "Butin",
      "Braise de feu follet  ×1  ·  40.00%"},
     {"Boîte chanceuse", "Butins possibles", "Petite potion de soin ×3", "40%"},
     {"Monster drops", "Ember Wisp", "Ouvrir le Bestiaire"},
     "Emplacements"},
};

// The stand-in's world and encyclopedia, answering as they do over the wire.
class StandIn {
public:
    void Ask(MobileApp& app, RecordingConnection& connection) {
        for (const std::string& request : connection.sent) {
            for (const std::string& line : encyclopedia_.Answer(request)) app.HandleGameWindowPacket(GamePacket(line));
        }
        connection.sent.clear();
    }

private:
    testserver::GameWorld world_;
    testserver::GameEncyclopedia encyclopedia_{world_};
};

// The texts of the screen's language.
const Shot& ShotFor(const Screen& screen) {
    for (const Shot& shot : Shots) {
        if (std::string_view(shot.language) == screen.language) return shot;
    }
    throw std::logic_error("no texts for that language");
}

class EncyclopediaScreenshotTest : public testing::TestWithParam<Screen> {};

TEST_P(EncyclopediaScreenshotTest, TheWindowShowsAMonsterAndAnItem) {
    const Screen& screen = GetParam();
    const Shot& shot = ShotFor(screen);
    PageRender render(screen.language, screen.width, screen.height);
    MobileApp& app = render.App();
    RecordingConnection& connection = render.Headless().EnterWorld(77);
    app.AttachGameMenu(app.pages->Surface);
    StandIn server;
    connection.sent.clear();

    app.encyclopedia->OpenEncyclopedia();
    render.Settle();
    server.Ask(app, connection);
    render.Settle();
    render.Settle();
    render.ExpectOnScreen(shot.monster);
    render.Save("encyclopedia");
    // The page's headings are whole in the pane as it opens: none runs past the pane's bottom edge.
    ui::ScrollView& detail = *app.encyclopedia->encyclopediaDetail;
    const ui::Rect view = detail.Viewport().WorldBound();
    const std::vector<ui::Rect> locations = PageRender::PlacesOf(detail.Content(), shot.locations);
    ASSERT_EQ(locations.size(), 1u);
    EXPECT_LE(locations[0].y + locations[0].height, view.y + view.height) << shot.locations << " is cut off";

    // Further down the page: the maps the wisp lives on, with its spawn pinned.
    detail.ScrollTo(*detail.Content().Query({}, "encyclopedia-map-tile"));
    render.Settle();
    render.ExpectOnScreen({MobileItems::MessageOf("MAP_NAME_1")});
    render.Save("encyclopedia-maps");

    app.encyclopedia->SetEncyclopediaTab(true);
    render.Settle();
    for (int page = 0; page < 8 && !app.encyclopedia->encyclopediaData->IndexReady(); ++page) {
        server.Ask(app, connection);
        render.Settle();
    }
    ASSERT_TRUE(app.encyclopedia->encyclopediaData->IndexReady());
    // The box picked in the list, as a tap picks it.
    const auto& rows = app.encyclopedia->encyclopediaRows;
    const auto box = std::find_if(rows.begin(), rows.end(), [](const auto& row) { return row.Id == 1010; });
    ASSERT_NE(box, rows.end());
    app.encyclopedia->encyclopediaList->ScrollToIndex(static_cast<std::size_t>(box - rows.begin()));
    app.encyclopedia->encyclopediaList->SetSelectedIndex(static_cast<int>(box - rows.begin()));
    render.Settle();
    server.Ask(app, connection);
    render.Settle();
    render.Settle();
    render.ExpectOnScreen(shot.item);
    render.Save("encyclopedia-item");

    detail.ScrollTo(*detail.Content().Query({}, "encyclopedia-source-group"));
    render.Settle();
    render.ExpectOnScreen(shot.sources);
    render.Save("encyclopedia-sources");
}

INSTANTIATE_TEST_SUITE_P(Languages, EncyclopediaScreenshotTest,
                         testing::Values(Screen{"en", 1280, 720}, Screen{"fr", 1280, 720}, Screen{"en", 2400, 1080},
                                         Screen{"fr", 2400, 1080}),
                         [](const testing::TestParamInfo<Screen>& info) { return ScreenName(info.param); });

}  // namespace
}  // namespace quorvel
