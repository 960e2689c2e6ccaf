/*
 * Checks how DesktopSettings::Parse turns command-line words and environment variables into
 * settings. The tests go through a local Parse that puts a map in place of the process
 * environment, so variables set on the machine cannot change a result. Together they fix the
 * defaults, the precedence of flag over variable over default, the values refused with
 * std::invalid_argument and the names the help text has to mention.
 */
#include "platform/device/DesktopSettings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace quorvel {
namespace {

DesktopSettings Parse(std::vector<std::string_view> arguments, std::map<std::string, std::string> environment = {}) {
    // The lambda holds its own copy of the map, and the pointers it returns point into that copy,
    // so they live no longer than the callable does. As with getenv, null means unset, which is
    // distinct from a variable set to an empty string.
    return DesktopSettings::Parse(arguments, [environment](const char* name) -> const char* {
        auto it = environment.find(name);
        return it != environment.end() ? it->second.c_str() : nullptr;
    });
}

TEST(DesktopSettingsTest, DefaultsAreSafeWithNothingGiven) {
    DesktopSettings settings = Parse({});
    EXPECT_EQ(settings.windowWidth, 1280);
    EXPECT_EQ(settings.windowHeight, 720);
    EXPECT_TRUE(settings.vsync);
    EXPECT_TRUE(settings.dataDirectory.empty());
    EXPECT_EQ(settings.backendHost, "localhost");
    EXPECT_EQ(settings.backendPort, 443);
    EXPECT_TRUE(settings.trustAnchorsFile.empty());
    EXPECT_TRUE(settings.resourceOverlay.empty());
    // An empty optional, not 0, says that --headless was not given.
    EXPECT_FALSE(settings.headlessFrames.has_value());
    EXPECT_EQ(settings.androidVersionCode, 0);
    EXPECT_EQ(settings.androidSigner, "");
    EXPECT_FALSE(settings.help);
}

TEST(DesktopSettingsTest, ReadsFlagsInBothSpellings) {
    // --data-dir and --backend-port carry their value after an equals sign, the other flags with a
    // value take the next word, and --no-vsync stands alone.
    DesktopSettings settings =
        Parse({"--window-size", "1600x900", "--data-dir=/tmp/q", "--backend-host", "play.example.org",
               "--backend-port=8443", "--trust-anchors", "ca.pem", "--resource-overlay", "overlay", "--headless", "3",
               "--screenshot", "out.png", "--no-vsync", "--android-version-code", "120", "--android-signer",
               "00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff"});
    EXPECT_EQ(settings.windowWidth, 1600);
    EXPECT_EQ(settings.windowHeight, 900);
    EXPECT_EQ(settings.dataDirectory, "/tmp/q");
    EXPECT_EQ(settings.backendHost, "play.example.org");
    EXPECT_EQ(settings.backendPort, 8443);
    EXPECT_EQ(settings.trustAnchorsFile, "ca.pem");
    EXPECT_EQ(settings.resourceOverlay, "overlay");
    EXPECT_EQ(settings.headlessFrames, 3);
    EXPECT_EQ(settings.screenshotFile, "out.png");
    EXPECT_FALSE(settings.vsync);
    EXPECT_EQ(settings.androidVersionCode, 120);
    EXPECT_EQ(settings.androidSigner, "00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff");
}

TEST(DesktopSettingsTest, EnvironmentFillsInAndFlagsWin) {
    DesktopSettings settings = Parse({"--backend-port", "9000"}, {{"QUORVEL_BACKEND_HOST", "env.example.org"},
                                                                  {"QUORVEL_BACKEND_PORT", "7000"},
                                                                  {"QUORVEL_DATA_DIR", "/data"},
                                                                  {"QUORVEL_WINDOW_SIZE", "800x600"},
                                                                  {"QUORVEL_VSYNC", "0"}});
    EXPECT_EQ(settings.backendHost, "env.example.org");
    // The port is given twice: the flag's 9000 beats the variable's 7000.
    EXPECT_EQ(settings.backendPort, 9000);
    EXPECT_EQ(settings.dataDirectory, "/data");
    EXPECT_EQ(settings.windowWidth, 800);
    EXPECT_FALSE(settings.vsync);
    EXPECT_TRUE(Parse({}, {{"QUORVEL_DATA_DIR", ""}}).dataDirectory.empty());  // empty means unset
}

TEST(DesktopSettingsTest, HelpIsASwitch) {
    EXPECT_TRUE(Parse({"--help"}).help);
    // A switch takes no value, so one that is given is refused and not ignored.
    EXPECT_THROW(Parse({"--help=yes"}), std::invalid_argument);
}

TEST(DesktopSettingsTest, RejectsUnusableValues) {
    // Ports 0 and 65536 lie just outside 1 to 65535, and 44x must not be read as 44. A path, a
    // user part or a leading dash spoils a host. 10x10 is well formed but still refused. An empty
    // --data-dir= is an error, although an empty QUORVEL_DATA_DIR counts as unset. The first
    // signer fails for its upper case, the second for its length.
    const std::vector<std::vector<std::string_view>> cases = {
        {"--bogus"},
        {"--backend-port"},
        {"--backend-port", "0"},
        {"--backend-port", "65536"},
        {"--backend-port", "44x"},
        {"--backend-host", "evil.org/path"},
        {"--backend-host", "user@host"},
        {"--backend-host", "-flag"},
        {"--window-size", "1280"},
        {"--window-size", "10x10"},
        {"--headless", "-1"},
        {"--data-dir="},
        {"--android-version-code", "-1"},
        {"--android-signer", "00FF00FF00FF00FF00FF00FF00FF00FF00FF00FF00FF00FF00FF00FF00FF00FF"},
        {"--android-signer", "00ff"},
    };
    for (const auto& arguments : cases) {
        // The message prints the first word, so each case needs at least one.
        EXPECT_THROW(Parse(arguments), std::invalid_argument) << arguments[0];
    }
    // A bad variable throws as a bad flag does; it does not fall back to the default of 443.
    EXPECT_THROW(Parse({}, {{"QUORVEL_BACKEND_PORT", "http"}}), std::invalid_argument);
}

TEST(DesktopSettingsTest, HelpListsEverySettingWithItsEnvironmentName) {
    std::string help = DesktopSettings::HelpText();
    // This list is kept by hand: a new setting is covered only once its names are added.
    for (const char* name :
         {"--window-size", "--data-dir", "--backend-host", "--backend-port", "--trust-anchors", "--resource-overlay",
          "--headless", "QUORVEL_DATA_DIR", "QUORVEL_BACKEND_HOST", "QUORVEL_TRUST_ANCHORS", "QUORVEL_RESOURCE_OVERLAY",
          "--android-version-code", "QUORVEL_ANDROID_VERSION_CODE", "--android-signer", "QUORVEL_ANDROID_SIGNER"}) {
        EXPECT_NE(help.find(name), std::string::npos) << name;
    }
}

}  // namespace
}  // namespace quorvel
