#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// How this run of the desktop client is set up, from command-line flags and then the environment (a flag wins),
// each with a safe default. Parse throws std::invalid_argument naming the setting when a value is unusable.
struct DesktopSettings {
    static constexpr int DefaultWidth = 1280;
    static constexpr int DefaultHeight = 720;
    static constexpr std::string_view DefaultBackendHost = "localhost";
    static constexpr std::uint16_t DefaultBackendPort = 443;

    int windowWidth = DefaultWidth;
    int windowHeight = DefaultHeight;
    bool vsync = true;
    std::filesystem::path dataDirectory;  // empty: the platform default
    std::string backendHost{DefaultBackendHost};
    std::uint16_t backendPort = DefaultBackendPort;
    std::filesystem::path trustAnchorsFile;  // extra PEM roots for local test servers; empty: none
    std::filesystem::path resourceOverlay;   // folder searched before the built-in resources; empty: none
    std::optional<int> headlessFrames;       // run this many frames with no display, then exit
    std::filesystem::path screenshotFile;    // PNG of the last frame, written on exit; empty: none
    // The Android build the desktop stand-in of the Android side reports as installed, for trying the self-update
    // against a local feed: its version code and its signer (SHA-256 hex of the signing certificate; empty: none).
    std::int64_t androidVersionCode = 0;
    std::string androidSigner;
    bool help = false;

    using Environment = std::function<const char*(const char*)>;
    // `arguments` excludes the program name.
    static DesktopSettings Parse(const std::vector<std::string_view>& arguments, const Environment& environment);
    static std::string HelpText();
};

}  // namespace quorvel
