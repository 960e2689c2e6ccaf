#include "testserver/UpdateEndpoint.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "content/MobileAndroidUpdates.h"
#include "content/MobileSignedManifest.h"
#include "packer/ReleasePublisher.h"
#include "platform/core/Files.h"

namespace quorvel::testserver {
namespace {

// "android/" + digits + "-" + a SHA-256 in lower-case hex + ".apk": the only package names there are.
bool IsPackage(std::string_view name) {
    constexpr std::string_view Folder = "android/", Suffix = ".apk";
    if (!name.starts_with(Folder) || !name.ends_with(Suffix)) return false;
    const auto stem = name.substr(Folder.size(), name.size() - Folder.size() - Suffix.size());
    const auto dash = stem.find('-');
    if (dash == 0 || dash == std::string_view::npos) return false;
    const auto code = stem.substr(0, dash);
    return std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
           MobileSignedManifest::IsSha256(stem.substr(dash + 1));
}

}  // namespace

UpdateEndpoint::UpdateEndpoint(std::filesystem::path published)
    : published_(std::move(published)), key_(SigningKey::Generate()) {}

std::optional<HttpReply> UpdateEndpoint::Serve(const HttpRequest& request) const {
    return ServePublished(request, Prefix, published_, [](std::string_view name) -> std::optional<std::string> {
        if (name == MobileAndroidUpdates::FeedFile) return "application/json";
        if (IsPackage(name)) return "application/vnd.android.package-archive";
        return std::nullopt;
    });
}

std::string UpdateEndpoint::Trust(std::string_view keyId, std::string_view publicKey) {
    return nlohmann::ordered_json{{"KeyId", keyId}, {"PublicKey", publicKey}}.dump(2);
}

void UpdateEndpoint::PublishLocal(const std::filesystem::path& package, const std::filesystem::path& overlay,
                                  std::int32_t versionCode, std::string_view version, std::string_view signerSha256) {
    constexpr std::string_view KeyId = "local-run";
    ReleasePublisher::Publish({package, versionCode, std::string(version), std::string(signerSha256)}, published_,
                              KeyId, key_);
    Files::ReplaceAtomically(overlay / (std::string(MobileAndroidUpdates::TrustResource) + ".json"),
                             Trust(KeyId, key_.PublicKeyBase64Url()));
}

}  // namespace quorvel::testserver
