/*
 * Checks the screen, network and platform values a Device keeps, and the AndroidBridge it hands
 * out through Android(). With none installed that is a DesktopAndroidBridge, which gives neutral
 * answers, logs what it skipped and records installer requests; SetAndroidBridge swaps in another,
 * and null brings the desktop one back. The desktop test works through process-wide state: the
 * data directory, the log sink and the log level.
 */
#include "platform/device/Device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/TempDirectory.h"
#include "platform/device/DesktopAndroidBridge.h"
#include "support/FakeAndroidBridge.h"

namespace quorvel {
namespace {

TEST(DeviceTest, DesktopDefaultsAndSettersFromTheRuntime) {
    Device device;
    EXPECT_EQ(device.ScreenSize(), (PixelSize{1280, 720}));
    EXPECT_EQ(device.SafeArea(), (PixelRect{0, 0, 1280, 720}));
    EXPECT_EQ(device.Reachability(), NetworkReachability::LocalNetwork);
    EXPECT_EQ(device.PlatformName(), Device::DesktopPlatform);

    device.SetScreenSize({2400, 1080});
    EXPECT_EQ(device.SafeArea(), (PixelRect{0, 0, 2400, 1080})) << "a resize makes the whole new screen safe";
    // Must come after SetScreenSize, which would overwrite it with the full screen. The area
    // leaves 88 pixels free on each side: 88 + 2224 + 88 = 2400.
    device.SetSafeArea({88, 0, 2224, 1080});
    device.SetReachability(NetworkReachability::None);
    device.SetPlatformName(std::string(Device::AndroidPlatform));
    EXPECT_EQ(device.SafeArea(), (PixelRect{88, 0, 2224, 1080}));
    EXPECT_EQ(device.Reachability(), NetworkReachability::None);
    EXPECT_EQ(device.PlatformName(), "Android");
}

TEST(DeviceTest, DesktopStandInAnswersWithoutThrowingAndSaysWhatItSkipped) {
    TempDirectory temp;
    Files::SetDataDirectory(temp.path() / "data");
    std::vector<std::pair<LogLevel, std::string>> lines;
    // SetSink returns the sink it replaces, kept here for the restore. The new one writes to the
    // local vector, so it must be gone before the test returns.
    auto previous = Log::SetSink([&](LogLevel level, std::string_view line) { lines.emplace_back(level, line); });
    // With the minimum at Info, the orientation line, logged at Debug, would not reach the sink.
    Log::SetMinimumLevel(LogLevel::Debug);
    Device device;
    AndroidBridge& android = device.Android();
    const std::string package = (temp.path() / "data" / DesktopAndroidBridge::PackageFile).string();
    EXPECT_NO_THROW({
        EXPECT_FALSE(android.SessionStoreSupported());
        EXPECT_EQ(android.SessionStoreRead(), std::nullopt);
        EXPECT_FALSE(android.SessionStoreWrite("refresh-token"));
        EXPECT_FALSE(android.SessionStoreClear());
        EXPECT_EQ(android.KeyboardInsetBottom(true), 0);
        EXPECT_EQ(android.InstalledVersionCode(), 0);
        EXPECT_EQ(android.InstalledSigner(), "") << "a desktop build is not a signed Android app";
        EXPECT_EQ(android.ApkPath(), package);
        android.ApplyLandscapeOrientation();
        android.OpenInstaller(121);
    });
    // Restored before the checks: a failing ASSERT leaves the test at once and would otherwise
    // carry these settings into later tests.
    Log::SetSink(previous);
    Log::SetMinimumLevel(LogLevel::Info);
    Files::SetDataDirectory({});
    EXPECT_TRUE(std::filesystem::is_directory(temp.path() / "data")) << "the package's folder is made for it";
    ASSERT_EQ(lines.size(), 2u);
    // The orientation is asked for at every start: only the debug log hears of it.
    EXPECT_EQ(lines[0].first, LogLevel::Debug);
    EXPECT_NE(lines[0].second.find("orientation"), std::string::npos);
    EXPECT_EQ(lines[1].first, LogLevel::Info);
    EXPECT_NE(lines[1].second.find("121"), std::string::npos);
    EXPECT_NE(lines[1].second.find(package), std::string::npos);
    // The token handed to SessionStoreWrite must not show up in the log, even at Debug.
    for (const auto& [level, line] : lines) EXPECT_EQ(line.find("refresh-token"), std::string::npos);
    // The reference form of dynamic_cast throws std::bad_cast for another type of bridge, which
    // fails the test.
    const auto& requests = dynamic_cast<DesktopAndroidBridge&>(android).InstallerRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].versionCode, 121);
    EXPECT_EQ(requests[0].package, package);
}

TEST(DeviceTest, InstalledBridgeIsUsedUntilReset) {
    Device device;
    // The test shares ownership, so it can read the fake's fields after calls made through the
    // device.
    auto fake = std::make_shared<FakeAndroidBridge>();
    fake->keyboardInset = 640;
    device.SetAndroidBridge(fake);
    EXPECT_EQ(device.Android().KeyboardInsetBottom(true), 640);
    EXPECT_TRUE(device.Android().SessionStoreWrite("token"));
    EXPECT_EQ(device.Android().SessionStoreRead(), "token");
    EXPECT_TRUE(device.Android().SessionStoreClear());
    EXPECT_EQ(fake->storedToken, std::nullopt);
    // The last entry comes from SessionStoreClear, which the fake records under the name of the
    // write.
    EXPECT_EQ(fake->calls, (std::vector<std::string>{"KeyboardInsetBottom", "SessionStoreWrite", "SessionStoreRead",
                                                     "SessionStoreWrite"}));

    device.SetAndroidBridge(nullptr);
    EXPECT_NE(dynamic_cast<DesktopAndroidBridge*>(&device.Android()), nullptr);
}

}  // namespace
}  // namespace quorvel
