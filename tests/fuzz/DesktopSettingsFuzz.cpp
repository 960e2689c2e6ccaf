// Fuzz target: the desktop settings from command-line arguments and the environment. The input is pieces
// separated by NUL bytes: "QUORVEL_…=value" pieces are the environment, the others the arguments. Parse either
// refuses with std::invalid_argument or gives settings within their bounds.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "platform/device/DesktopSettings.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // A command line and an environment: the system's limit on both is far below this.
    return quorvel::fuzz::Setup(argc, argv, 65536);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quorvel::DesktopSettings;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> arguments;
    std::map<std::string, std::string, std::less<>> environment;
    for (std::size_t start = 0; start <= input.size();) {
        const std::size_t end = std::min(input.find('\0', start), input.size());
        const std::string_view piece = input.substr(start, end - start);
        const std::size_t equals = piece.find('=');
        if (piece.starts_with("QUORVEL_") && equals != std::string_view::npos)
            environment.insert_or_assign(std::string(piece.substr(0, equals)), std::string(piece.substr(equals + 1)));
        else
            arguments.push_back(piece);
        start = end + 1;
    }
    DesktopSettings settings;
    try {
        settings = DesktopSettings::Parse(arguments, [&](const char* name) -> const char* {
            const auto found = environment.find(name);
            return found == environment.end() ? nullptr : found->second.c_str();
        });
    } catch (const std::invalid_argument&) {
        return 0;
    }
    const bool plainHost = !settings.backendHost.empty() && settings.backendHost.size() <= 253 &&
                           std::all_of(settings.backendHost.begin(), settings.backendHost.end(), [](char c) {
                               return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
                           });
    if (settings.windowWidth < 320 || settings.windowWidth > 16384 || settings.windowHeight < 240 ||
        settings.windowHeight > 16384 || settings.backendPort == 0 || !plainHost ||
        (settings.headlessFrames && *settings.headlessFrames < 0))
        std::abort();
    return 0;
}
