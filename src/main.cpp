/*
 * Runs the desktop client: reads the settings, installs the network on a second thread while the
 * window opens, then hooks the application to the engine's start and runs it. The network is
 * waited for before the hook is added, so the application never starts without it. Bad settings
 * return 2, a missing display or another failure 1, help 0; otherwise the runtime's own result is
 * returned.
 */
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <future>
#include <string_view>
#include <vector>

#include "app/AppServices.h"
#include "app/MobileApp.h"
#include "net/MobileTransport.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/device/DesktopRuntime.h"
#include "platform/device/DesktopSettings.h"
#include "platform/device/DesktopWindow.h"
#include "platform/engine/Engine.h"

namespace {

// The network thread and the backend transport with its trust store, for the application.
void InstallNetwork(const quorvel::DesktopSettings& settings) {
    using namespace quorvel;
    TransportSettings transport;
    transport.apiHost = settings.backendHost;
    if (!settings.trustAnchorsFile.empty()) {
        constexpr std::size_t MaxTrustAnchorBytes = 1048576;
        auto anchors = Files::ReadCapped(settings.trustAnchorsFile, MaxTrustAnchorBytes);
        if (!anchors) throw std::invalid_argument("The trust anchors file could not be read.");
        transport.extraTrustAnchors.push_back(std::move(*anchors));
    }
    std::string authority = settings.backendHost;
    // Port 443 is left unwritten; port 8443 on host "game" gives "game:8443".
    if (settings.backendPort != 443) authority += ":" + std::to_string(settings.backendPort);
    InstallAppNetwork(transport, std::move(authority));
}

// Hands the runtime's audio and panel to the application and starts it once the engine has loaded.
void StartClient(quorvel::DesktopRuntime& runtime) {
    using namespace quorvel;
    InstallAppAudio(&runtime.Audio());
    InstallAppPanel(&runtime.Panel());
    runtime.GetEngine().AddStartHook(&MobileApp::StartApp);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace quorvel;
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    DesktopSettings settings;
    try {
        settings = DesktopSettings::Parse(arguments, [](const char* name) { return std::getenv(name); });
    } catch (const std::invalid_argument& failure) {
        std::fprintf(stderr, "quorvel: %s\n", failure.what());
        return 2;
    }
    if (settings.help) {
        std::fputs(DesktopSettings::HelpText().c_str(), stdout);
        return 0;
    }
    try {
        // Reading the system's trust store takes tens of milliseconds: it happens while the window opens.
        std::future<void> network = std::async(std::launch::async, [&settings] { InstallNetwork(settings); });
        // If this throws, the future's destructor still waits for the network task, which refers
        // to settings.
        DesktopRuntime runtime(settings, &MobileApp::PrefetchFirstPage);
        // Rethrows here whatever InstallNetwork threw, so an unreadable trust anchors file ends in
        // the last handler with 1, not 2.
        network.get();
        StartClient(runtime);
        return runtime.Run();
    } catch (const DisplayUnavailable& failure) {
        std::fprintf(stderr, "quorvel: %s\n", failure.what());
        return 1;
    } catch (const std::exception& failure) {
        Log::Error(std::string("The client stopped: ") + Log::TypeName(failure) + ": " + failure.what());
        return 1;
    }
}
