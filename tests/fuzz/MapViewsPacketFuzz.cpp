// Fuzz target: lines of map-view packets (minimap markers, quest targets, the world map's layout, roads, warps,
// discoveries and members, party pings) through map views attached to a HUD page of a headless app, the world
// map open or closed as the lines choose. Before each line the clock moves by a step its last byte picks, and the
// player may change map; after it the world map may open or close, a point of it be selected, the floor change,
// and the minimap, its pings, roads and markers are drawn. After every line the views must hold only what the
// packets may put there: members only while the window is open, an open window's selection on a tile, tiles of
// discovered maps of the layout, the zoom within its bounds, pings on the player's map inside it, quest targets
// on a map.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzApp.h"
#include "FuzzSupport.h"
#include "app/MobileApp.h"
#include "app/MobileUi.h"
#include "net/GameConnection.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Element.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Panel.h"
#include "play/MobileMapViews.h"

namespace {

// Clock steps in seconds, picked by a line's last byte: frames, the ping tick, the hold and a ping's life.
constexpr double Steps[] = {0, 0.016, 0.08, 0.45, 1, 8};

void Require(bool condition) {
    if (!condition) std::abort();
}

void Draw(quorvel::ui::Element* element) {
    if (!element || !element->CustomDraw()) return;
    quorvel::ui::DrawList list;
    quorvel::ui::Painter painter(list, {-1e6f, -1e6f, 2e6f, 2e6f});
    element->CustomDraw()(painter, element->LocalRect());
}

void Check(quorvel::MobileMapViews& views) {
    Require(views.overlay || views.members.empty());
    // Opening starts without a selection, so only an open world map's selection counts.
    Require(!views.worldViewport || views.selectedMap == 0 || views.worldTiles.contains(views.selectedMap));
    for (const auto& [map, tile] : views.worldTiles) {
        Require(views.layout.contains(map) && views.discovered.contains(map));
    }
    for (const auto& [map, tile] : views.layout) Require(map > 0 && tile.Map == map);
    for (const std::int32_t map : views.discovered) Require(map > 0);
    if (views.worldViewport) Require(views.zoom >= views.MinimumZoom() - 1e-6f && views.zoom <= 1);
    const auto size = views.MapSize(views.playerMap);
    for (const auto& [id, ping] : views.minimapPings) {
        Require(id != 0 && ping.kind >= 0 && ping.kind <= 3);
        Require(ping.cell.x >= 0 && ping.cell.y >= 0 && ping.cell.x < size.width && ping.cell.y < size.height);
    }
    for (const auto& [id, target] : views.questTargets) {
        Require(id > 0 && target.Map > 0 && target.Cell.x >= 0 && target.Cell.y >= 0);
    }
    for (const auto& warp : views.worldWarps) Require(warp.Npc > 0 && warp.Gold >= 0 && warp.Map > 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return quorvel::fuzz::SetupApp(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    fuzz::StartedApp& started = fuzz::StartApp("quorvel-mapviews-fuzz");
    HeadlessRunner& runner = started.runner;
    MobileApp* app = started.app;
    if (size == 0) return 0;
    const ElementRef page = MobileUi::Element("hud");
    app->panel->Root().Add(page);
    std::size_t sent = 0;
    MobileMapViews views([&sent](const std::string&) { ++sent; }, [](std::int32_t, Cell) {},
                         [&runner] { return runner.GetTime().RealtimeSinceStartup(); });
    views.UseNewWorldMap = (data[0] & 1) == 0;
    views.Attach(page);
    views.SetPlayer(1 + (data[0] >> 1) % 3, {40, 40});
    app->panel->Update(runner.GetTime().RealtimeSinceStartup());

    const std::string_view lines(reinterpret_cast<const char*>(data + 1), size - 1);
    fuzz::ForEachLine(lines, [&](std::string_view line) {
        const std::uint8_t choice = line.empty() ? 0 : static_cast<std::uint8_t>(line.back());
        runner.GetClock().Advance(Steps[choice % std::size(Steps)]);
        if (choice & 8) views.SetPlayer(1 + (choice >> 4) % 3, {choice % 50, choice % 37});
        views.HandlePacket(GamePacket(line));
        if (choice & 16) {
            views.OpenWorld();
        } else if (choice & 32) {
            views.CloseWorld();
        }
        app->panel->Update(runner.GetTime().RealtimeSinceStartup());
        if (views.worldViewport && (choice & 64)) {
            views.SelectAt({static_cast<float>(choice * 3), static_cast<float>(choice)});
            views.NextFloor();
            views.ZoomAt({10, 10}, {20, 30}, (choice & 1) ? 0.5f : 2.0f);
        }
        Draw(views.minimapImage.get());
        Draw(views.pingLayer.get());
        Draw(views.worldRoads.get());
        Draw(views.worldMarkers.get());
        Check(views);
    });
    views.Reset();
    page->RemoveFromHierarchy();
    return 0;
}
