/*
 * Answers the Android bridge's calls on a desktop, where the installer package gets a real path
 * but an install request is only logged and kept in a list for callers to look at.
 */
#include "platform/device/DesktopAndroidBridge.h"

#include <string>

#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace quorvel {

void DesktopAndroidBridge::ApplyLandscapeOrientation() {
    // Asked at every start and resume: worth a line only when debugging.
    Log::Debug("Landscape orientation: not on Android, nothing to apply");
}

std::string DesktopAndroidBridge::ApkPath() {
    const std::filesystem::path folder = std::filesystem::absolute(Files::DataDirectory());
    std::filesystem::create_directories(folder);
    return (folder / PackageFile).string();
}

void DesktopAndroidBridge::OpenInstaller(std::int32_t versionCode) {
    InstallerRequest request{versionCode, ApkPath()};
    Log::Info("Installer hand-off for version " + std::to_string(versionCode) + " of " + request.package.string() +
              ": not on Android, nothing installed");
    // Moved last, because the log line above still reads the package path from the request.
    installerRequests_.push_back(std::move(request));
}

}  // namespace quorvel
