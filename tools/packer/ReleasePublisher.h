#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace quorvel {

class SigningKey;

// Publishes an Android release the way the update feed serves it: the signed release document
// "quorvel-mobile-update.json" and the package at "android/<VersionCode>-<Sha256>.apk", both in one folder (the
// feed's download root).
struct ReleasePublisher {
    struct Release {
        std::filesystem::path package;  // the installer package to publish
        std::int32_t versionCode = 0;
        std::string version;
        std::string signerSha256;  // SHA-256 of the certificate the app is signed with, lower-case hex
    };

    // The release record of a package file of `bytes` bytes with that hash: the payload the feed signs.
    static std::string Payload(const Release& release, std::int64_t bytes, std::string_view sha256);
    // Copies the package into `output`/android, then writes the release document for it, signed with `key` under
    // `keyId`. Returns the payload. Throws InvalidDataError with the client's text when the client would refuse
    // the release (nothing is written then), and the file system's errors.
    static std::string Publish(const Release& release, const std::filesystem::path& output, std::string_view keyId,
                               const SigningKey& key);
};

}  // namespace quorvel
