#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "packer/SigningKey.h"
#include "testserver/TestServer.h"

namespace quorvel::testserver {

// The update feed's side: the signed release document and the installer packages of a published folder (as the
// packer lays it out) at "/downloads/quorvel-mobile-update.json" and "/downloads/android/<code>-<hash>.apk".
class UpdateEndpoint {
public:
    static constexpr std::string_view Prefix = "/downloads/";

    // Serves `published`; its own signing key is made now and kept only in memory.
    explicit UpdateEndpoint(std::filesystem::path published);

    // The reply to a request below Prefix (404 for anything but the feed and existing packages, 405 for other
    // methods than GET); none for other paths, which belong to other endpoints.
    std::optional<HttpReply> Serve(const HttpRequest& request) const;

    // The trust resource text ("Quorvel/Content/android-updater") for a client of this feed.
    static std::string Trust(std::string_view keyId, std::string_view publicKey);

    // A release for a local run: publishes `package` as that release, signed with the endpoint's key, and writes
    // the matching trust resource into the resource overlay folder.
    void PublishLocal(const std::filesystem::path& package, const std::filesystem::path& overlay,
                      std::int32_t versionCode, std::string_view version, std::string_view signerSha256);

private:
    std::filesystem::path published_;
    SigningKey key_;
};

}  // namespace quorvel::testserver
