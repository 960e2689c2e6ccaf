#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/device/AndroidBridge.h"

namespace quorvel {

// What a desktop build answers in place of the Android side. Never throws but where the file system fails:
// nothing is remembered (read gives nothing, write gives false), the keyboard takes no room, orientation
// requests only say in the log that they did nothing. The installed build is the one it is told of (by default
// version code 0 and no signer: a desktop build is not a signed Android app, so no release names its signer);
// installer packages go to the data directory, and each installer request is recorded and logged, since there
// is no package installer to hand the package to.
class DesktopAndroidBridge final : public AndroidBridge {
public:
    static constexpr std::string_view PackageFile = "quorvel-mobile-update.apk";

    struct InstalledBuild {
        std::int64_t versionCode = 0;
        std::string signer;  // SHA-256 hex of the signing certificate; empty: unsigned
    };
    struct InstallerRequest {
        std::int32_t versionCode = 0;
        std::filesystem::path package;  // what ApkPath gave when the request came
    };

    DesktopAndroidBridge() = default;
    explicit DesktopAndroidBridge(InstalledBuild installed) : installed_(std::move(installed)) {}

    bool SessionStoreSupported() override { return false; }
    std::optional<std::string> SessionStoreRead() override { return std::nullopt; }
    bool SessionStoreWrite(std::string_view) override { return false; }
    void ApplyLandscapeOrientation() override;
    int KeyboardInsetBottom(bool) override { return 0; }
    std::int64_t InstalledVersionCode() override { return installed_.versionCode; }
    std::string InstalledSigner() override { return installed_.signer; }
    // An absolute path in the data directory, whose folder is created. Throws std::filesystem::filesystem_error.
    std::string ApkPath() override;
    void OpenInstaller(std::int32_t versionCode) override;

    const std::vector<InstallerRequest>& InstallerRequests() const { return installerRequests_; }

private:
    InstalledBuild installed_;
    std::vector<InstallerRequest> installerRequests_;
};

}  // namespace quorvel
