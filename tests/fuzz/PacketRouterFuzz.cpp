// Fuzz target: packet lines through the application's routers on a headless app. The first byte chooses the
// state the lines arrive in (its lowest bit puts a player in the world, on a map entered through the real entry
// packet, so the world stage and its handlers have a scene to act on); every further line is routed by
// HandlePacket and offered to the window stage. Nothing may throw or crash, whatever the lines hold.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "app/AppServices.h"
#include "app/MobileApp.h"
#include "net/GameConnection.h"
#include "platform/core/Preferences.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/SceneObject.h"

namespace {

// One application for the whole run, started the way the engine starts it.
quorvel::HeadlessRunner& Runner() {
    using namespace quorvel;
    static HeadlessRunner* runner = [] {
        InstallAppPreferences(
            std::make_shared<Preferences>(std::filesystem::temp_directory_path() / "quorvel-packet-router-fuzz.json"));
        auto* created = new HeadlessRunner();
        created->GetEngine().AddStartHook(&MobileApp::StartApp);
        created->Step(2);
        return created;
    }();
    return *runner;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    HeadlessRunner& runner = Runner();
    MobileApp& app = *runner.GetEngine().Find(MobileApp::ObjectName)->GetComponent<MobileApp>();
    app.CloseGame();
    if (size == 0) return 0;
    const std::uint8_t state = data[0];
    app.game = std::make_shared<GameConnection>(AppTransport(), AppBackendAuthority());  // never connected
    if (state & 1) {
        app.enteringWorld = true;
        app.HandlePacket("at 77 1 48 52 2");
    }
    app.enteringWorld = state & 2;
    app.awaitingLobbyAction = state & 4;
    app.listingCharacters = state & 8;
    app.foundLobby = state & 16;
    if (state & 32) app.resumeCharacter = std::pair(static_cast<std::int32_t>(state >> 6) - 1, std::string("Aria"));

    const std::string_view lines(reinterpret_cast<const char*>(data + 1), size - 1);
    std::size_t start = 0;
    while (start <= lines.size()) {
        const std::size_t end = std::min(lines.find('\n', start), lines.size());
        const std::string line(lines.substr(start, end - start));
        app.HandlePacket(line);
        app.HandleGameWindowPacket(GamePacket(line));
        start = end + 1;
    }
    // The frame that follows runs the sends' continuations and the health test.
    runner.Step();
    return 0;
}
