// The map views as the desktop runtime draws them over the field: the minimap in the top corner with a portal,
// a shop, a party member, a time-space stone, a quest destination and a party ping; the same minimap enlarged by
// a long press; and the world map window with our two maps, their roads and another player. The frames are
// saved as build artifacts at a desktop and a wide phone screen.
#include <gtest/gtest.h>

#include <string>

#include "app/MobileApp.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "play/MobileMapViews.h"
#include "support/PageRender.h"

namespace quorvel {
namespace {

constexpr std::int32_t Player = 77;
constexpr Cell Entry = HeadlessApp::EntryCell;

class MapViewsScreenshotTest : public testing::TestWithParam<Screen> {
protected:
    // A press on the element held past the minimap's hold time.
    static void Hold(PageRender& render, ui::Element& element) {
        ui::Panel& panel = render.Panel();
        const ui::Vec2 at = panel.PanelToScreen(Center(element));
        HeadlessApp& headless = render.Headless();
        headless.Runner().Inject([&panel, at, &headless] { panel.PointerDown({1, 0, at, headless.Now()}); });
        headless.Runner().Step(1, 0.0);
        headless.Advance(MobileMapViews::MinimapHoldMilliseconds / 1000.0);
        headless.Runner().Inject([&panel, at, &headless] { panel.PointerUp({1, 0, at, headless.Now()}); });
        headless.Runner().Step(1, 0.0);
    }
};

TEST_P(MapViewsScreenshotTest, TheMinimapTheEnlargedMinimapAndTheWorldMap) {
    const Screen screen = GetParam();
    PageRender render(screen.language, screen.width, screen.height, true);
    MobileApp& app = render.App();
    RecordingConnection& connection = render.Headless().EnterWorld(Player);
    connection.Receive({"gp 70 60 2 1 0", "wp 30 40 9 0", "in 1 Bea - 600 52 47 2 0 0 0", "pidx 4 1.600",
                        "in 2 302 501 44 50 2 100 100 0", "shop 2 501 1 Goods", "target 60 30 1 3 0",
                        Text::Format("party_ping 7 1 1 {0} {1} 1 Bea", Entry.x + 10, Entry.y + 8)});
    render.Settle();
    render.Settle();
    MobileMapViews& views = *app.mapViews;
    ASSERT_EQ(views.localPortals.size(), 1u);
    ASSERT_EQ(views.minimapPings.size(), 1u);
    const ui::Rect minimap = views.minimapImage->WorldBound();
    EXPECT_FLOAT_EQ(minimap.width, MobileMapViews::MinimapSide);
    EXPECT_NEAR(minimap.Right(), render.Panel().Size().x - 14, 2) << "in the top corner";
    EXPECT_EQ(PageRender::PlacesOf(render.Panel().Root(), "Greenhill Field").size(), 1u);
    render.Save("minimap");

    Hold(render, *views.minimapImage);
    render.Settle();
    ASSERT_TRUE(views.expanded);
    EXPECT_FLOAT_EQ(views.minimapImage->WorldBound().width, MobileMapViews::ExpandedMinimapSide);
    render.Save("minimap-enlarged");
    Hold(render, *views.minimapImage);

    render.Headless().Tap(*views.minimapName);
    connection.Receive({"wmap_lay 0 1.0.0.1 2.104.40.1", "wmap_end", "wmap_por 1.92.69.2.24.42 2.24.42.1.92.69",
                        "wmap_disc 1 2", "wmap_disc_end", "wmap_unlock 1", "wmap_mem 2.900.2.24.30"});
    render.Settle();
    render.Settle();
    ASSERT_TRUE(views.overlay);
    ASSERT_EQ(views.worldTiles.size(), 2u);
    EXPECT_EQ(views.worldStatus->Text(), "Tap a discovered area.");
    render.ExpectOnScreen({screen.language == std::string("fr") ? "Carte du monde" : "World map"});
    render.Save("world-map");
}

INSTANTIATE_TEST_SUITE_P(Screens, MapViewsScreenshotTest,
                         testing::Values(Screen{"en", 1280, 720}, Screen{"fr", 2400, 1080}),
                         [](const auto& info) { return ScreenName(info.param); });

}  // namespace
}  // namespace quorvel
