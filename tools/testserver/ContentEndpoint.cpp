/*
 * Serves a published content folder over HTTP and can fill that folder for a local run.
 * PublishLocal signs with the same key whose public half it writes into the bootstrap, so a client
 * started with that overlay can check the manifest that Serve then hands out. Both work on the one
 * folder given at construction.
 */
#include "testserver/ContentEndpoint.h"

#include <nlohmann/json.hpp>

#include "content/MobileContentAssets.h"
#include "content/MobileSignedManifest.h"
#include "packer/ContentPublisher.h"
#include "platform/core/Files.h"

namespace quorvel::testserver {
namespace {

// "objects/" + a SHA-256 in lower-case hex + ".bundle": the only pack names there are.
bool IsPackObject(std::string_view name) {
    // A name can't match both with overlapping characters, as the suffix holds no slash, so the
    // length subtraction never wraps: "objects/.bundle" leaves an empty middle for the hash check.
    constexpr std::string_view Folder = "objects/", Suffix = ".bundle";
    return name.starts_with(Folder) && name.ends_with(Suffix) &&
           MobileSignedManifest::IsSha256(name.substr(Folder.size(), name.size() - Folder.size() - Suffix.size()));
}

}  // namespace

// Each endpoint makes a new key, so a bootstrap written by an earlier one doesn't match what this
// one signs; publish again after a restart.
ContentEndpoint::ContentEndpoint(std::filesystem::path published)
    : published_(std::move(published)), key_(SigningKey::Generate()) {}

std::optional<HttpReply> ContentEndpoint::Serve(const HttpRequest& request) const {
    // The callback is the list of what may be served: a name it gives no content type for is
    // refused, even if such a file lies in the folder.
    return ServePublished(request, Prefix, published_, [](std::string_view name) -> std::optional<std::string> {
        if (name == "manifest.json") return "application/json";
        if (IsPackObject(name)) return "application/octet-stream";
        return std::nullopt;
    });
}

std::string ContentEndpoint::Bootstrap(std::string_view manifestUrl, std::string_view keyId, std::string_view publicKey,
                                       bool requiresPacks) {
    // The ordered variant keeps the keys as written here instead of sorting them by name.
    return nlohmann::ordered_json{
        {"Manifest", manifestUrl}, {"KeyId", keyId}, {"PublicKey", publicKey}, {"RequiresPacks", requiresPacks}}
        .dump(2);
}

void ContentEndpoint::PublishLocal(const std::filesystem::path& source, const std::filesystem::path& overlay,
                                   std::string_view manifestUrl, std::string_view platform, std::int64_t generation) {
    constexpr std::string_view KeyId = "local-run";
    const ContentPublisher::Manifest manifest{std::string(platform), std::string(MobileContentAssets::EngineVersion),
                                              generation, ContentPublisher::PacksFromFolder(source)};
    // Publishing comes first, so if it throws, the overlay keeps its previous bootstrap.
    ContentPublisher::Publish(manifest, published_, KeyId, key_);
    Files::ReplaceAtomically(overlay / "Quorvel/Content/updater.json",
                             Bootstrap(manifestUrl, KeyId, key_.PublicKeyBase64Url(), false));
}

}  // namespace quorvel::testserver
