#pragma once

#include <optional>
#include <string>

namespace quorvel {

class Device;

// The remembered sign-in: the backend session's refresh token, kept by the app's Android-side session store
// and nowhere else on the device. Main thread only.
class RememberedSession {
public:
    // Whether the platform can remember a sign-in (Android or iPhone).
    static bool Supported(const Device& device);
    // The stored refresh token; nothing when none is stored or the Android side fails.
    static std::optional<std::string> Read(Device& device);
    // Stores the token, or forgets the stored one when there is none; false when that did not succeed,
    // including when the Android side fails.
    static bool Write(Device& device, const std::optional<std::string>& refreshToken);
};

}  // namespace quorvel
