// Fuzz target: lines of time-space packets ("rbr", "rbri", "rsfm", "rsfn", "rsfp", "gp", "evnt", "tsop", "rnsc",
// "sinfo", "minfo", "score", "repay", "dlg", "mapout", "mapclear", "at") through the time-space of a started
// application, its HUD built on a page of its own where the entry, confirmation and result windows open. After
// every line the state must hold only what the packets may put there (a grid of 1 to 64 on each side, rooms inside
// it, doors 0 to 3, clocks never negative), and the radar must paint within its canvas. Nothing may throw or crash.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzApp.h"
#include "FuzzSupport.h"
#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "group/Timespaces.h"
#include "net/GameConnection.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Painter.h"

namespace {

constexpr float Canvas = 200;

void Require(bool condition) {
    if (!condition) std::abort();
}

void Check(const quorvel::Timespaces& ts) {
    using quorvel::Timespaces;
    Require(ts.timespaceSize.x >= 1 && ts.timespaceSize.x <= Timespaces::MaxGridSide);
    Require(ts.timespaceSize.y >= 1 && ts.timespaceSize.y <= Timespaces::MaxGridSide);
    for (const auto& [room, state] : ts.timespaceRooms) {
        Require(room.first >= 0 && room.second >= 0 && room.first < Timespaces::MaxGridSide &&
                room.second < Timespaces::MaxGridSide);
    }
    for (const auto& [door, marked] : ts.timespaceEdges) Require(door.second >= 0 && door.second <= 3);
    Require(ts.timespaceEndsAt >= 0 && ts.timespaceRoomEndsAt >= 0 && ts.eventEndsAt >= 0);
    quorvel::ui::DrawList list;
    quorvel::ui::Painter painter(list, {-1e6f, -1e6f, 2e6f, 2e6f});
    ts.DrawTimespaceRadar(painter, {0, 0, Canvas, Canvas / 2});
    // Doors reach one cell out of the grid's bounding box, and strokes add their half width.
    for (const quorvel::ui::DrawVertex& v : list.vertices) {
        Require(v.x >= -Canvas && v.x <= 2 * Canvas && v.y >= -Canvas && v.y <= 2 * Canvas);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return quorvel::fuzz::SetupApp(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    fuzz::StartedApp& started = fuzz::StartApp("quorvel-timespace-fuzz");
    HeadlessRunner& runner = started.runner;
    MobileApp* app = started.app;
    Timespaces& ts = *app->timespaces;
    const ElementRef page = fuzz::AttachHudPage(*app);
    ts.BuildTimespaceHud(page);
    const std::string_view lines(reinterpret_cast<const char*>(data), size);
    fuzz::ForEachLine(lines, [&](std::string_view line) {
        ts.HandleTimespacePacket(GamePacket(line));
        ts.UpdateTimespaceClocks(runner.GetTime().RealtimeSinceStartup());
        Check(ts);
    });
    runner.Step(1);
    app->gameWindows->Close();
    app->gameWindows->Detach();
    ts.ResetTimespace();
    ts.timespaceHud.reset();
    ts.eventClockHud.reset();
    page->RemoveFromHierarchy();
    return 0;
}
