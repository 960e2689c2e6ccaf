#pragma once

#include "platform/device/AndroidBridge.h"

namespace quorvel {

// What a desktop build answers in place of the Android side. Never throws: nothing is remembered (read gives
// nothing, write gives false), the keyboard takes no room, no installed build or signer is known (so no
// release can match it), and orientation and installer requests only say in the log that they did nothing.
class DesktopAndroidBridge final : public AndroidBridge {
public:
    bool SessionStoreSupported() override { return false; }
    std::optional<std::string> SessionStoreRead() override { return std::nullopt; }
    bool SessionStoreWrite(std::string_view) override { return false; }
    void ApplyLandscapeOrientation() override;
    int KeyboardInsetBottom(bool) override { return 0; }
    std::int64_t InstalledVersionCode() override { return 0; }
    std::string InstalledSigner() override { return {}; }
    std::string ApkPath() override { return {}; }
    void OpenInstaller(std::int32_t versionCode) override;
};

}  // namespace quorvel
