#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// The app's own Android-side classes, one operation per static method the client calls. On a device the
// implementation forwards each call with the current activity; a call may then throw when the Android side
// fails, and callers decide what a failure means. Main thread only.
class AndroidBridge {
public:
    virtual ~AndroidBridge() = default;

    // SessionStore: whether the store can be reached at all on this platform.
    virtual bool SessionStoreSupported() = 0;
    // SessionStore.read: the stored refresh token; nothing when none is stored.
    virtual std::optional<std::string> SessionStoreRead() = 0;
    // SessionStore.write: stores the token, or forgets the stored one when it is empty; true on success.
    virtual bool SessionStoreWrite(std::string_view token) = 0;
    bool SessionStoreClear() { return SessionStoreWrite({}); }

    // LandscapeOrientation.apply.
    virtual void ApplyLandscapeOrientation() = 0;

    // KeyboardInsets.bottom: the on-screen keyboard's inset in screen pixels, 0 when there is none.
    virtual int KeyboardInsetBottom(bool keyboardShown) = 0;

    // UpdateApkProvider.installedCode / installedSigner (SHA-256 hex of the signing certificate).
    virtual std::int64_t InstalledVersionCode() = 0;
    virtual std::string InstalledSigner() = 0;
    // UpdateApkProvider.apkPath: where a downloaded installer package is to be stored.
    virtual std::string ApkPath() = 0;
    // UpdateApkProvider.openInstaller: hands the package at ApkPath() to the system installer.
    virtual void OpenInstaller(std::int32_t versionCode) = 0;
};

}  // namespace quorvel
