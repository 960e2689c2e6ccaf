/*
 * Covers the stored sign-in token on a device: where it is supported, and how reads and writes
 * behave with a working, a missing and a failing Android bridge. Problems come back as nothing or
 * false, not as exceptions.
 */
#include "net/RememberedSession.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/device/Device.h"
#include "support/FakeAndroidBridge.h"

namespace quorvel {
namespace {

// A device with no platform name set counts as unsupported.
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

// Writing nullopt is how the token is forgotten, and it reports success like any other write. The
// fake's own field is checked too, so that the value is known to be gone from the store and not
// just hidden by Read.
TEST(RememberedSession, WritesReadsAndForgets) {
    Device device;
    auto store = std::make_shared<FakeAndroidBridge>();
    device.SetAndroidBridge(store);
    EXPECT_EQ(RememberedSession::Read(device), std::nullopt);
    EXPECT_TRUE(RememberedSession::Write(device, "refresh-1"));
    EXPECT_EQ(RememberedSession::Read(device), "refresh-1");
    EXPECT_TRUE(RememberedSession::Write(device, std::nullopt));
    EXPECT_EQ(store->storedToken, std::nullopt);
    EXPECT_EQ(RememberedSession::Read(device), std::nullopt);
    // An empty stored text stands for nothing.
    store->storedToken = "";
    EXPECT_EQ(RememberedSession::Read(device), std::nullopt);
    store->writeSucceeds = false;
    EXPECT_FALSE(RememberedSession::Write(device, "refresh-2"));
}

TEST(RememberedSession, AndroidFailuresBecomeNothingAndFalse) {
    Device device;
    auto store = std::make_shared<FakeAndroidBridge>();
    // A token is present, so an empty read can come from the failure alone.
    store->storedToken = "refresh-1";
    store->failing = true;
    device.SetAndroidBridge(store);
    EXPECT_EQ(RememberedSession::Read(device), std::nullopt);
    EXPECT_FALSE(RememberedSession::Write(device, "refresh-2"));
}

}  // namespace
}  // namespace quorvel
