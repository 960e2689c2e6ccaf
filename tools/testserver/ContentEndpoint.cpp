#include "testserver/ContentEndpoint.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "content/MobileContentAssets.h"
#include "packer/ContentPublisher.h"
#include "platform/core/Files.h"

namespace quorvel::testserver {
namespace {

// "objects/" + 64 lower-case hex digits + ".bundle": the only pack names there are, so a request can never
// name a file outside the folder.
bool IsPackObject(std::string_view name) {
    constexpr std::string_view Folder = "objects/", Suffix = ".bundle";
    if (!name.starts_with(Folder) || !name.ends_with(Suffix)) return false;
    const auto hash = name.substr(Folder.size(), name.size() - Folder.size() - Suffix.size());
    return hash.size() == 64 && std::all_of(hash.begin(), hash.end(),
                                            [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace

ContentEndpoint::ContentEndpoint(std::filesystem::path published)
    : published_(std::move(published)), key_(SigningKey::Generate()) {}

std::optional<HttpReply> ContentEndpoint::Serve(const HttpRequest& request) const {
    std::string_view target = request.target;
    target = target.substr(0, target.find('?'));
    if (!target.starts_with(Prefix)) return std::nullopt;
    if (request.method != "GET") return HttpReply{405, {}, "", false};
    const std::string_view name = target.substr(Prefix.size());
    if (name != "manifest.json" && !IsPackObject(name)) return HttpReply{404, {}, "", false};
    std::ifstream file(published_ / std::string(name), std::ios::binary);
    if (!file) return HttpReply{404, {}, "", false};
    const std::string type = name == "manifest.json" ? "application/json" : "application/octet-stream";
    return HttpReply{200, {{"Content-Type", type}}, std::string(std::istreambuf_iterator<char>(file), {}), false};
}

std::string ContentEndpoint::Bootstrap(std::string_view manifestUrl, std::string_view keyId, std::string_view publicKey,
                                       bool requiresPacks) {
    return nlohmann::ordered_json{
        {"Manifest", manifestUrl}, {"KeyId", keyId}, {"PublicKey", publicKey}, {"RequiresPacks", requiresPacks}}
        .dump(2);
}

void ContentEndpoint::PublishLocal(const std::filesystem::path& source, const std::filesystem::path& overlay,
                                   std::string_view manifestUrl, std::string_view platform, std::int64_t generation) {
    constexpr std::string_view KeyId = "local-run";
    const ContentPublisher::Manifest manifest{std::string(platform), std::string(MobileContentAssets::EngineVersion),
                                              generation, ContentPublisher::PacksFromFolder(source)};
    ContentPublisher::Publish(manifest, published_, KeyId, key_);
    Files::ReplaceAtomically(overlay / "Quorvel/Content/updater.json",
                             Bootstrap(manifestUrl, KeyId, key_.PublicKeyBase64Url(), false));
}

}  // namespace quorvel::testserver
