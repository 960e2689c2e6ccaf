#include "testserver/UpdateEndpoint.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "content/MobileAndroidUpdates.h"
#include "packer/ReleasePublisher.h"
#include "platform/core/Files.h"

namespace quorvel::testserver {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// "android/" + digits + "-" + 64 lower-case hex digits + ".apk": the only package names there are, so a request
// can never name a file outside the folder.
bool IsPackage(std::string_view name) {
    constexpr std::string_view Folder = "android/", Suffix = ".apk";
    if (!name.starts_with(Folder) || !name.ends_with(Suffix)) return false;
    const auto stem = name.substr(Folder.size(), name.size() - Folder.size() - Suffix.size());
    const auto dash = stem.find('-');
    if (dash == 0 || dash == std::string_view::npos) return false;
    const auto code = stem.substr(0, dash), hash = stem.substr(dash + 1);
    return std::all_of(code.begin(), code.end(), IsDigit) && hash.size() == 64 &&
           std::all_of(hash.begin(), hash.end(), [](char c) { return IsDigit(c) || (c >= 'a' && c <= 'f'); });
}

}  // namespace

UpdateEndpoint::UpdateEndpoint(std::filesystem::path published)
    : published_(std::move(published)), key_(SigningKey::Generate()) {}

std::optional<HttpReply> UpdateEndpoint::Serve(const HttpRequest& request) const {
    std::string_view target = request.target;
    target = target.substr(0, target.find('?'));
    if (!target.starts_with(Prefix)) return std::nullopt;
    if (request.method != "GET") return HttpReply{405, {}, "", false};
    const std::string_view name = target.substr(Prefix.size());
    const bool feed = name == MobileAndroidUpdates::FeedFile;
    if (!feed && !IsPackage(name)) return HttpReply{404, {}, "", false};
    std::ifstream file(published_ / std::string(name), std::ios::binary);
    if (!file) return HttpReply{404, {}, "", false};
    const std::string type = feed ? "application/json" : "application/vnd.android.package-archive";
    return HttpReply{200, {{"Content-Type", type}}, std::string(std::istreambuf_iterator<char>(file), {}), false};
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
