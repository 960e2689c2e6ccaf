/*
 * Builds the run's settings from a single table of options. Parse walks the table for environment
 * variables first and the command line second, and Apply checks each text and stores it in the
 * matching field, so a flag overwrites what the environment set. HelpText prints the same table. A
 * new option therefore needs both a row in Options and a branch in Apply, which silently ignores a
 * flag it doesn't know.
 */
#include "platform/device/DesktopSettings.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "platform/core/Text.h"

namespace quorvel {
namespace {

// An empty value text is what marks a switch: Parse then refuses an argument for it, and HelpText
// prints none.
struct Option {
    std::string_view flag;
    const char* environment;  // nullptr: flag only
    std::string_view value;   // what follows the flag; empty for a switch
    std::string_view meaning;
    std::string_view fallback;
};

// The order of rows is the order of the help text and of reading the environment. Rows with a null
// environment name can be set by flag only.
constexpr Option Options[] = {
    {"--window-size", "QUORVEL_WINDOW_SIZE", "WxH", "window size in screen points", "1280x720"},
    {"--no-vsync", "QUORVEL_VSYNC", "", "do not wait for the display's refresh; frames follow the target rate",
     "vsync on (QUORVEL_VSYNC=0 turns it off)"},
    {"--data-dir", "QUORVEL_DATA_DIR", "DIR", "data directory (preferences, content cache)",
     "$XDG_DATA_HOME/quorvel or ~/.local/share/quorvel"},
    {"--backend-host", "QUORVEL_BACKEND_HOST", "HOST", "backend host name", "localhost"},
    {"--backend-port", "QUORVEL_BACKEND_PORT", "PORT", "backend HTTPS port", "443"},
    {"--trust-anchors", "QUORVEL_TRUST_ANCHORS", "FILE", "extra trusted root certificates (PEM), for local runs",
     "none"},
    {"--resource-overlay", "QUORVEL_RESOURCE_OVERLAY", "DIR", "folder searched before the built-in resources", "none"},
    {"--android-version-code", "QUORVEL_ANDROID_VERSION_CODE", "N",
     "version code of the Android build the desktop reports as installed (self-update)", "0"},
    {"--android-signer", "QUORVEL_ANDROID_SIGNER", "SHA256",
     "signing-certificate digest (64 lower-case hex digits) the desktop reports as installed", "none"},
    {"--headless", nullptr, "N", "run N frames with no display, then exit", "off"},
    {"--screenshot", nullptr, "FILE", "write the last frame as PNG on exit", "none"},
    {"--help", nullptr, "", "show this help", ""},
};

// Matches the whole flag, so abbreviations aren't found. The result points into the constant table
// and stays valid; null means unknown.
const Option* FindOption(std::string_view flag) {
    for (const Option& option : Options) {
        if (option.flag == flag) return &option;
    }
    return nullptr;
}

// Being noreturn, it lets callers go on to use the value they have just checked without an else
// branch.
[[noreturn]] void Reject(std::string_view setting, std::string_view why) {
    throw std::invalid_argument(std::string(setting) + ": " + std::string(why));
}

// Both bounds are allowed values. The empty result is tested first, so the comparisons never read
// a number that isn't there.
int ParseBoundedInt(std::string_view setting, std::string_view text, int low, int high) {
    std::optional<std::int32_t> value = Text::TryParseInt(text);
    if (!value || *value < low || *value > high) {
        Reject(setting, "expected a whole number from " + std::to_string(low) + " to " + std::to_string(high));
    }
    return *value;
}

// Only a plain DNS name or IPv4 address: the host goes into addresses and certificate checks.
std::string ParseHost(std::string_view setting, std::string_view text) {
    // The empty test has to come first, as front() on an empty view is undefined. A colon isn't
    // among the accepted characters, so "localhost:443" and IPv6 addresses are refused.
    bool plain = !text.empty() && text.size() <= 253 && text.front() != '-' && text.front() != '.' &&
                 std::all_of(text.begin(), text.end(), [](char c) {
                     // A plain char may be negative, which std::isalnum doesn't accept; the cast
                     // keeps it in range.
                     return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
                 });
    if (!plain) Reject(setting, "expected a host name of letters, digits, dots and hyphens");
    return std::string(text);
}

// Serves both sources, so an error names the flag even if the bad value came from the environment.
// Values are copied into the settings, and the caller's text needn't outlive the call.
void Apply(DesktopSettings& settings, const Option& option, std::string_view value) {
    std::string_view name = option.flag;
    if (name == "--window-size") {
        std::size_t x = value.find('x');
        if (x == std::string_view::npos) Reject(name, "expected WIDTHxHEIGHT, e.g. 1280x720");
        // For "1280x720" the x is at index 4, which leaves "1280" and "720" to be checked
        // separately.
        settings.windowWidth = ParseBoundedInt(name, value.substr(0, x), 320, 16384);
        settings.windowHeight = ParseBoundedInt(name, value.substr(x + 1), 240, 16384);
    } else if (name == "--no-vsync") {
        // The value answers "is vsync on?", the opposite of the flag's name: 1, true and on keep
        // it, and other text turns it off.
        settings.vsync = value == "1" || value == "true" || value == "on";
    } else if (name == "--data-dir") {
        settings.dataDirectory = std::filesystem::path(value);
    } else if (name == "--backend-host") {
        settings.backendHost = ParseHost(name, value);
    } else if (name == "--backend-port") {
        settings.backendPort = static_cast<std::uint16_t>(ParseBoundedInt(name, value, 1, 65535));
    } else if (name == "--trust-anchors") {
        settings.trustAnchorsFile = std::filesystem::path(value);
    } else if (name == "--resource-overlay") {
        settings.resourceOverlay = std::filesystem::path(value);
    } else if (name == "--android-version-code") {
        const auto code = Text::TryParseLong(value);
        if (!code || *code < 0) Reject(name, "expected a whole number from 0");
        settings.androidVersionCode = *code;
    } else if (name == "--android-signer") {
        // The digest form releases name their signer in: 32 bytes as lower-case hexadecimal.
        const auto digest = Text::ParseHex(value);
        // Decoding alone could let other spellings of the same bytes through; encoding them again
        // and comparing accepts only the lower-case form.
        if (!digest || digest->size() != 32 || Text::Hex(*digest) != value) {
            Reject(name, "expected 64 lower-case hexadecimal digits");
        }
        settings.androidSigner = std::string(value);
    } else if (name == "--headless") {
        settings.headlessFrames = ParseBoundedInt(name, value, 0, 100000000);
    } else if (name == "--screenshot") {
        settings.screenshotFile = std::filesystem::path(value);
    } else if (name == "--help") {
        // Only noted here: parsing goes on, so a bad argument after --help still throws.
        settings.help = true;
    }
}

}  // namespace

// An unusable environment value throws even when a flag would have replaced it, because the
// environment is applied first. If a flag is repeated, the last one wins. An empty environment
// function is allowed and reads as nothing set.
DesktopSettings DesktopSettings::Parse(const std::vector<std::string_view>& arguments, const Environment& environment) {
    DesktopSettings settings;
    for (const Option& option : Options) {
        if (option.environment == nullptr) continue;
        const char* value = environment ? environment(option.environment) : nullptr;
        // A variable that is set but empty counts as not set and leaves the default.
        if (value != nullptr && *value != '\0') Apply(settings, option, value);
    }
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view argument = arguments[i];
        std::size_t equals = argument.find('=');
        // Without an equals sign the position is npos, and substr takes the whole argument.
        // "--backend-port=8443" splits at 14 into the flag and "8443"; later equals signs stay in
        // the value.
        std::string_view flag = argument.substr(0, equals);
        const Option* option = FindOption(flag);
        if (option == nullptr) Reject(argument, "unknown option (see --help)");
        if (option->value.empty()) {
            if (equals != std::string_view::npos) Reject(flag, "takes no value");
            // A switch given on the command line is on; --no-vsync reads "on" as "vsync off".
            Apply(settings, *option, flag == "--no-vsync" ? "0" : "1");
            continue;
        }
        std::string_view value;
        if (equals != std::string_view::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            // Moves the index on as well, so the value isn't read again as an option.
            value = arguments[++i];
        } else {
            Reject(flag, "needs a value");
        }
        // Catches "--data-dir=" as well as a separate empty argument.
        if (value.empty()) Reject(flag, "needs a value");
        Apply(settings, *option, value);
    }
    return settings;
}

std::string DesktopSettings::HelpText() {
    std::string text =
        "Usage: quorvel [options]\n"
        "Every option also has a default; flags win over the environment.\n\n";
    for (const Option& option : Options) {
        std::string left = "  " + std::string(option.flag);
        if (!option.value.empty()) left += " " + std::string(option.value);
        // Pads the left column to 28 characters: "  --data-dir DIR" has 16 and gets 12 spaces. The
        // size plus one keeps at least one space before the meaning should an entry be longer than
        // the column.
        left.resize(std::max<std::size_t>(left.size() + 1, 28), ' ');
        text += left + std::string(option.meaning);
        if (option.environment != nullptr) text += "; $" + std::string(option.environment);
        if (!option.fallback.empty()) text += "; default " + std::string(option.fallback);
        text += "\n";
    }
    return text;
}

}  // namespace quorvel
