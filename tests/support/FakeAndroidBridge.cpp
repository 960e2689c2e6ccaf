/*
 * Sends each call through Record first, then answers from the public fields a test has set. A call
 * is therefore logged, and can fail, before it has any effect.
 */
#include "support/FakeAndroidBridge.h"

#include <stdexcept>

namespace quorvel {

void FakeAndroidBridge::Record(const char* method) {
    // Logged before the throw, so a failing call can still be found in the list.
    calls.emplace_back(method);
    if (failing) throw std::runtime_error(std::string("Android call failed: ") + method);
}

bool FakeAndroidBridge::SessionStoreSupported() {
    Record("SessionStoreSupported");
    return supported;
}

std::optional<std::string> FakeAndroidBridge::SessionStoreRead() {
    Record("SessionStoreRead");
    return storedToken;
}

bool FakeAndroidBridge::SessionStoreWrite(std::string_view token) {
    Record("SessionStoreWrite");
    // A refused write leaves the stored token as it was.
    if (!writeSucceeds) return false;
    // An empty token clears the store, so the next read gives no value, not an empty string.
    storedToken = token.empty() ? std::nullopt : std::optional<std::string>(token);
    return true;
}

void FakeAndroidBridge::ApplyLandscapeOrientation() {
    Record("ApplyLandscapeOrientation");
}

int FakeAndroidBridge::KeyboardInsetBottom(bool keyboardShown) {
    Record("KeyboardInsetBottom");
    return keyboardShown ? keyboardInset : 0;
}

std::int64_t FakeAndroidBridge::InstalledVersionCode() {
    Record("InstalledVersionCode");
    return installedCode;
}

std::string FakeAndroidBridge::InstalledSigner() {
    Record("InstalledSigner");
    return installedSigner;
}

std::string FakeAndroidBridge::ApkPath() {
    Record("ApkPath");
    return apkPath;
}

void FakeAndroidBridge::OpenInstaller(std::int32_t versionCode) {
    Record("OpenInstaller");
    // Not reached while failing is set, so only requests that went through are kept.
    installerRequests.push_back(versionCode);
}

}  // namespace quorvel
