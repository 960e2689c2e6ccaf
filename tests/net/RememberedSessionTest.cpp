#include "net/RememberedSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/device/Device.h"

namespace quorvel {
namespace {

// The Android-side store as the device runs it: remembers one token, or fails every call when told to.
class StoreBridge final : public AndroidBridge {
public:
    bool SessionStoreSupported() override { return true; }
    std::optional<std::string> SessionStoreRead() override {
        if (failing) throw std::runtime_error("SessionStore.read failed");
        return stored;
    }
    bool SessionStoreWrite(std::string_view token) override {
        if (failing) throw std::runtime_error("SessionStore.write failed");
        writes.emplace_back(token);
        stored = token;
        return true;
    }

    void ApplyLandscapeOrientation() override {}
    int KeyboardInsetBottom(bool) override { return 0; }
    std::int64_t InstalledVersionCode() override { return 0; }
    std::string InstalledSigner() override { return {}; }
    std::string ApkPath() override { return {}; }
    void OpenInstaller(std::int32_t) override {}

    bool failing = false;
    std::string stored;
    std::vector<std::string> writes;
};

TEST(RememberedSession, SupportedOnlyOnPhones) {
    Device device;
    EXPECT_FALSE(RememberedSession::Supported(device));
    device.SetPlatformName(std::string(Device::AndroidPlatform));
    EXPECT_TRUE(RememberedSession::Supported(device));
    device.SetPlatformName(std::string(Device::IPhonePlatform));
    EXPECT_TRUE(RememberedSession::Supported(device));
}

TEST(RememberedSession, WithoutTheAndroidClassNothingThrows) {
    // Callers read and write without asking Supported first.
    Device device;
    EXPECT_EQ(RememberedSession::Read(device), std::nullopt);
    EXPECT_FALSE(RememberedSession::Write(device, "refresh-1"));
    EXPECT_FALSE(RememberedSession::Write(device, std::nullopt));
}

TEST(RememberedSession, WritesReadsAndForgets) {
    Device device;
    auto store = std::make_shared<StoreBridge>();
    device.SetAndroidBridge(store);
    EXPECT_EQ(RememberedSession::Read(device), std::nullopt);
    EXPECT_TRUE(RememberedSession::Write(device, "refresh-1"));
    EXPECT_EQ(RememberedSession::Read(device), "refresh-1");
    EXPECT_TRUE(RememberedSession::Write(device, std::nullopt));
    EXPECT_EQ(store->writes, (std::vector<std::string>{"refresh-1", ""}));
    EXPECT_EQ(RememberedSession::Read(device), std::nullopt);
}

TEST(RememberedSession, AndroidFailuresBecomeNothingAndFalse) {
    Device device;
    auto store = std::make_shared<StoreBridge>();
    store->stored = "refresh-1";
    store->failing = true;
    device.SetAndroidBridge(store);
    EXPECT_EQ(RememberedSession::Read(device), std::nullopt);
    EXPECT_FALSE(RememberedSession::Write(device, "refresh-2"));
}

}  // namespace
}  // namespace quorvel
