#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "packer/SigningKey.h"
#include "testserver/TestServer.h"

namespace quorvel::testserver {

// The content server's side: the signed manifest and the packs of a published folder (as the packer lays it
// out) at "/content/manifest.json" and "/content/objects/<hash>.bundle".
class ContentEndpoint {
public:
    static constexpr std::string_view Prefix = "/content/";
    static constexpr std::string_view ManifestPath = "/content/manifest.json";

    // Serves `published`; its own signing key is made now and kept only in memory.
    explicit ContentEndpoint(std::filesystem::path published);

    // The reply to a request below Prefix (404 for anything but the manifest and existing packs, 405 for other
    // methods than GET); none for other paths, which belong to other endpoints.
    std::optional<HttpReply> Serve(const HttpRequest& request) const;

    // The bootstrap resource text ("Quorvel/Content/updater") for a client of this server.
    static std::string Bootstrap(std::string_view manifestUrl, std::string_view keyId, std::string_view publicKey,
                                 bool requiresPacks);

    // Content for a local run: builds the pack folders of `source` into the served folder as that generation,
    // signed with the endpoint's key, and writes the matching bootstrap (pointing at `manifestUrl`) into the
    // resource overlay folder, where the client started with that overlay finds it. Publishing again is an
    // update with a larger generation and a rollback with a smaller one; packs published earlier stay served.
    void PublishLocal(const std::filesystem::path& source, const std::filesystem::path& overlay,
                      std::string_view manifestUrl, std::string_view platform, std::int64_t generation = 1);

private:
    std::filesystem::path published_;
    SigningKey key_;
};

}  // namespace quorvel::testserver
