/*
 * Passes the refresh token to and from the session store behind Device::Android, turning
 * exceptions into a logged warning and a plain failure value.
 */
#include "net/RememberedSession.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/device/Device.h"

namespace quorvel {

bool RememberedSession::Supported(const Device& device) {
    return device.PlatformName() == Device::AndroidPlatform || device.PlatformName() == Device::IPhonePlatform;
}

std::optional<std::string> RememberedSession::Read(Device& device) {
    try {
        auto token = device.Android().SessionStoreRead();
        // Write passes an absent token as an empty string, so an empty value read back counts as
        // none.
        if (!token || token->empty()) return std::nullopt;
        return token;
    } catch (const std::exception& failure) {
        // Callers see the same empty result as for no token; only the log tells them apart.
        Log::Warning("The session store could not be read", failure);
        return std::nullopt;
    }
}

bool RememberedSession::Write(Device& device, const std::optional<std::string>& refreshToken) {
    try {
        return device.Android().SessionStoreWrite(refreshToken.value_or(std::string()));
    } catch (const std::exception& failure) {
        Log::Warning("The session store could not be written", failure);
        return false;
    }
}

}  // namespace quorvel
