#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/AndroidBridge.h"

namespace quorvel {

// Android side for tests: answers with the configured values, records every call by method name, and
// throws from any method while `failing` is set (as a failing Android call would).
class FakeAndroidBridge final : public AndroidBridge {
public:
    bool supported = true;
    std::optional<std::string> storedToken;
    bool writeSucceeds = true;
    int keyboardInset = 0;
    std::int64_t installedCode = 0;
    std::string installedSigner;
    std::string apkPath;
    bool failing = false;

    std::vector<std::string> calls;
    std::vector<std::int32_t> installerRequests;

    bool SessionStoreSupported() override;
    std::optional<std::string> SessionStoreRead() override;
    bool SessionStoreWrite(std::string_view token) override;
    void ApplyLandscapeOrientation() override;
    int KeyboardInsetBottom(bool keyboardShown) override;
    std::int64_t InstalledVersionCode() override;
    std::string InstalledSigner() override;
    std::string ApkPath() override;
    void OpenInstaller(std::int32_t versionCode) override;

private:
    void Record(const char* method);
};

}  // namespace quorvel
