#include "platform/device/DesktopAndroidBridge.h"

#include <string>

#include "platform/core/Log.h"

namespace quorvel {

void DesktopAndroidBridge::ApplyLandscapeOrientation() {
    // Asked at every start and resume: worth a line only when debugging.
    Log::Debug("Landscape orientation: not on Android, nothing to apply");
}

void DesktopAndroidBridge::OpenInstaller(std::int32_t versionCode) {
    Log::Info("Installer hand-off for version " + std::to_string(versionCode) + ": not on Android, nothing done");
}

}  // namespace quorvel
