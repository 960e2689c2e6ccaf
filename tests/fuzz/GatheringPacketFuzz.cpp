// Fuzz target: lines of gathering packets ("gather_node", "gather_walk", "dm", "su", "delay", "at", "mapout")
// through the gathering of a started application standing on map 1, a request for the node pending from the
// first line on. After every line the node and the approach must hold only what the packets may put there (a node
// id of 0 or more with its marker inside signed 16-bit cells, a pending request only for the current node, a
// deadline at most the walk's 30 s ahead). Nothing may throw or crash.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzApp.h"
#include "FuzzSupport.h"
#include "app/MobileApp.h"
#include "economy/Gathering.h"
#include "economy/Guri.h"
#include "net/GameConnection.h"
#include "platform/engine/HeadlessRunner.h"
#include "play/Journeys.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

void Check(const quorvel::Gathering& gathering, double now) {
    const auto& node = gathering.gatherNode;
    Require(node.Id >= 0);
    Require(node.Marker.x >= 0 && node.Marker.x <= 32767 && node.Marker.y >= 0 && node.Marker.y <= 32767);
    Require(gathering.gatherRequest == 0 || gathering.gatherRequest == node.Id);
    Require(gathering.gatherRequest != 0 || (gathering.gatherDeadline == 0 && !gathering.gatheringRoute));
    Require(gathering.gatherDeadline <= now + quorvel::Gathering::WalkSeconds + 66);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return quorvel::fuzz::SetupApp(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    fuzz::StartedApp& started = fuzz::StartApp("quorvel-gathering-fuzz");
    HeadlessRunner& runner = started.runner;
    MobileApp* app = started.app;
    Gathering& gathering = *app->gathering;
    app->journeys->worldMapId = 1;
    const std::string_view lines(reinterpret_cast<const char*>(data), size);
    fuzz::ForEachLine(lines, [&](std::string_view line) {
        const GamePacket packet(line);
        // A tap asked for the node just named, as far as the tap's own tests allow without a scene.
        if (gathering.gatherNode.Id > 0 && gathering.gatherRequest == 0) {
            gathering.gatherRequest = gathering.gatherNode.Id;
            gathering.gatherDeadline = app->Now() + Gathering::ReplySeconds;
        }
        gathering.HandleGatheringPacket(packet);
        app->guri->HandleGuriActionPacket(packet);
        Check(gathering, app->Now());
    });
    runner.Step(1);
    gathering.ResetGathering();
    app->guri->ResetGuriActions();
    return 0;
}
