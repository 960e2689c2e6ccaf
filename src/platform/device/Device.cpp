/*
 * The bridge pointer is filled at construction and refilled on null, so Android() can dereference
 * it unchecked.
 */
#include "platform/device/Device.h"

#include "platform/device/DesktopAndroidBridge.h"

namespace quorvel {

Device::Device() : android_(std::make_shared<DesktopAndroidBridge>()) {
    SetScreenSize({1280, 720});
}

void Device::SetScreenSize(PixelSize size) {
    // Stored together, so an inset from an earlier, larger screen cannot outlive it.
    screenSize_ = size;
    safeArea_ = {0, 0, static_cast<float>(size.width), static_cast<float>(size.height)};
}

void Device::SetAndroidBridge(std::shared_ptr<AndroidBridge> bridge) {
    android_ = bridge ? std::move(bridge) : std::make_shared<DesktopAndroidBridge>();
}

}  // namespace quorvel
