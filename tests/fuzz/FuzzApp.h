#pragma once

// Shared by the fuzz targets that drive the started application: one app per fuzzing process, and the lines of an
// input.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "app/AppServices.h"
#include "app/MobileApp.h"
#include "app/MobileUi.h"
#include "app/UiRefs.h"
#include "net/GameConnection.h"
#include "platform/core/Preferences.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Panel.h"

namespace quorvel::fuzz {

struct StartedApp {
    HeadlessRunner runner;
    MobileApp* app = nullptr;
};

// LLVMFuzzerInitialize of a target that drives the app: inputs of packet lines, each at most a packet long, chosen by
// the plain coverage schedule, and no leak check after each input.
// - An input through the app hits tens of thousands of features (the packet router's about 60,000). The entropic
//   schedule keeps a frequency for each of them per input and passes over the whole corpus for each new rare one;
//   in one minute that cost the app-driving targets 1.8 to 5.6 times their inputs, for about the same edges.
// - The one app keeps what it caches, names and destroys at its next frame from one input to the next, so nearly
//   every input ends with more allocations than frees; libFuzzer would then run it again and scan the whole heap
//   for leaks (it stops by itself after 1,000 such scans, long after a minute's run).
inline int SetupApp(int* argc, char*** argv) {
    return Setup(argc, argv, GameConnection::MaxPacketBytes, {"-entropic=0", "-detect_leaks=0"});
}

// The application started through its start hook on a headless engine, with a preference file of its own named
// after `name` and the process and removed at its exit, for the whole run: its clock, built-in resources and panel.
inline StartedApp& StartApp(std::string_view name) {
    static StartedApp* started = [name] {
        InstallAppPreferences(std::make_shared<Preferences>(ScratchPath(name)));
        auto* made = new StartedApp();
        made->runner.GetEngine().AddStartHook(&MobileApp::StartApp);
        made->runner.Step(2);
        made->app = made->runner.GetEngine().Find(MobileApp::ObjectName)->GetComponent<MobileApp>();
        return made;
    }();
    return *started;
}

// A HUD page in the app's panel with the game menu attached, where the world's windows open.
inline ElementRef AttachHudPage(MobileApp& app) {
    const ElementRef page = MobileUi::Element("hud");
    app.panel->Root().Add(page);
    app.AttachGameMenu(page);
    return page;
}

// Calls `each` with every line of the text, split at line feeds (an empty text is one empty line).
template <class Each>
void ForEachLine(std::string_view text, Each&& each) {
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        each(text.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace quorvel::fuzz
