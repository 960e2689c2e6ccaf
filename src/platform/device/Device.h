#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/device/AndroidBridge.h"

namespace quorvel {

struct PixelSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// A rectangle in screen pixels with the origin at the bottom left.
struct PixelRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

enum class NetworkReachability { None, Carrier, LocalNetwork };

// What the client knows about the device it runs on. The desktop runtime keeps it current (window size,
// network state); tests set it directly. Main thread only.
class Device {
public:
    static constexpr std::string_view AndroidPlatform = "Android";
    static constexpr std::string_view IPhonePlatform = "iPhone";
    static constexpr std::string_view DesktopPlatform = "Linux";

    // A 1280 × 720 desktop with the whole screen safe, reachable over the local network, and the
    // desktop stand-in for the Android side.
    Device();

    PixelSize ScreenSize() const { return screenSize_; }
    PixelRect SafeArea() const { return safeArea_; }
    NetworkReachability Reachability() const { return reachability_; }
    const std::string& PlatformName() const { return platformName_; }
    AndroidBridge& Android() const { return *android_; }

    // Also resets the safe area to the whole screen; a platform with insets sets it afterwards.
    void SetScreenSize(PixelSize size);
    void SetSafeArea(PixelRect area) { safeArea_ = area; }
    void SetReachability(NetworkReachability reachability) { reachability_ = reachability; }
    void SetPlatformName(std::string name) { platformName_ = std::move(name); }
    // Null restores the desktop stand-in.
    void SetAndroidBridge(std::shared_ptr<AndroidBridge> bridge);

private:
    PixelSize screenSize_;
    PixelRect safeArea_;
    NetworkReachability reachability_ = NetworkReachability::LocalNetwork;
    std::string platformName_{DesktopPlatform};
    std::shared_ptr<AndroidBridge> android_;
};

}  // namespace quorvel
