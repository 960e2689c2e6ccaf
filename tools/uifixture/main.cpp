// The desktop client's runtime showing the UI fixture page instead of the game, logging what reaches its button.
// Takes the client's options (window size, --headless N, --screenshot FILE, ...).
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/device/DesktopRuntime.h"
#include "platform/device/DesktopSettings.h"
#include "platform/device/DesktopWindow.h"
#include "platform/ui/Event.h"
#include "platform/ui/controls/Button.h"
#include "support/FixturePage.h"

int main(int argc, char** argv) {
    using namespace quorvel;
    try {
        DesktopSettings settings = DesktopSettings::Parse(std::vector<std::string_view>(argv + 1, argv + argc),
                                                          [](const char* name) { return std::getenv(name); });
        if (settings.help) {
            std::fputs(DesktopSettings::HelpText().c_str(), stdout);
            return 0;
        }
        DesktopRuntime runtime(settings);
        FixturePage page(runtime.Panel());
        page.Button().RegisterCallback<ui::PointerDownEvent>([](ui::PointerDownEvent& e) {
            Log::Info("button: pointer down, pointer " + std::to_string(e.pointerId) + ", button " +
                      std::to_string(e.button));
        });
        page.Button().RegisterCallback<ui::PointerUpEvent>(
            [](ui::PointerUpEvent& e) { Log::Info("button: pointer up, pointer " + std::to_string(e.pointerId)); });
        page.Button().RegisterCallback<ui::ClickEvent>(
            [](ui::ClickEvent& e) { Log::Info("button: click, count " + std::to_string(e.clickCount)); });
        int code = runtime.Run();
        Log::Info("button clicked " + std::to_string(page.Clicks()) + " times");
        return code;
    } catch (const std::invalid_argument& failure) {
        std::fprintf(stderr, "uifixture: %s\n", failure.what());
        return 2;
    } catch (const DisplayUnavailable& failure) {
        std::fprintf(stderr, "uifixture: %s\n", failure.what());
        return 1;
    }
}
