#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"
#include "platform/device/DesktopRuntime.h"
#include "platform/device/DesktopSettings.h"
#include "platform/device/DesktopWindow.h"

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
        DesktopRuntime runtime(settings);
        return runtime.Run();
    } catch (const DisplayUnavailable& failure) {
        std::fprintf(stderr, "quorvel: %s\n", failure.what());
        return 1;
    } catch (const std::exception& failure) {
        Log::Error(std::string("The client stopped: ") + Log::TypeName(failure) + ": " + failure.what());
        return 1;
    }
}
