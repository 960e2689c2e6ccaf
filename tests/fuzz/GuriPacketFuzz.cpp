// Fuzz target: lines of guri packets ("guri", "delay", "su", "cancel", "out", "scene", "mapout") through the guri
// actions of a started application with its HUD layer on a page of its own, the per-frame step run after each line
// on a clock 0.4 s further each time. After every line the state must hold only what the packets may put there (a
// radius of 0 to 32767, a pending reply that one of the accepted forms names, progress marks only for actor types
// 1 to 3). Nothing may throw or crash.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzApp.h"
#include "FuzzSupport.h"
#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "economy/Guri.h"
#include "net/GameConnection.h"
#include "platform/engine/HeadlessRunner.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

void Check(const quorvel::Guri& guri) {
    Require(guri.guriRadius >= 0 && guri.guriRadius <= 32767);
    Require(guri.guriTeleportExpires >= 0);
    if (guri.guriDelay) {
        const std::string& reply = guri.guriDelay->Reply;
        Require(reply.starts_with("guri 710 ") || reply.starts_with("guri 400 ") || reply.starts_with("guri 5 1 ") ||
                reply.starts_with("u_i 1 "));
        Require(guri.guriDelay->End >= guri.guriDelay->Start);
        Require(guri.guriDelay->End - guri.guriDelay->Start <= 65.535 + 1e-9);
    }
    for (const auto& [identity, marker] : guri.guriProgress) Require(identity.first >= 1 && identity.first <= 3);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return quorvel::fuzz::SetupApp(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    fuzz::StartedApp& started = fuzz::StartApp("quorvel-guri-fuzz");
    HeadlessRunner& runner = started.runner;
    MobileApp* app = started.app;
    Guri& guri = *app->guri;
    const ElementRef page = fuzz::AttachHudPage(*app);
    guri.BuildGuriActions(page);
    // The per-frame step runs after every line, its clock 0.4 s further each time; the engine's frame runs once.
    double now = app->Now();
    const std::string_view lines(reinterpret_cast<const char*>(data), size);
    fuzz::ForEachLine(lines, [&](std::string_view line) {
        guri.HandleGuriActionPacket(GamePacket(line));
        Check(guri);
        now += 0.4;
        guri.UpdateGuriActions(now);
        Check(guri);
    });
    runner.Step(1);
    app->gameWindows->Detach();
    guri.ResetGuriActions();
    page->RemoveFromHierarchy();
    return 0;
}
