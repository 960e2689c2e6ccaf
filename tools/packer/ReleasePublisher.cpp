/*
 * Publishes an installer package together with a signed record of its version, size and hash. The
 * record is built from the package file and read back by the client's own parser before anything
 * is written. The package is then copied into place, and the signed document that points to it is
 * replaced last, so the feed does not name a package that has yet to arrive.
 */
#include "packer/ReleasePublisher.h"

#include <nlohmann/json.hpp>

#include "content/MobileAndroidUpdates.h"
#include "packer/SigningKey.h"
#include "platform/core/Crypto.h"
#include "platform/core/Files.h"
#include "platform/core/Text.h"

namespace quorvel {

// The size and hash are taken as given and no file is opened here; Publish measures the package
// first. Field order is fixed by the ordered JSON type, so equal input gives equal text.
std::string ReleasePublisher::Payload(const Release& release, std::int64_t bytes, std::string_view sha256) {
    const nlohmann::ordered_json payload = {{"Format", MobileAndroidUpdates::ReleaseFormat},
                                            {"Package", MobileAndroidUpdates::PackageName},
                                            {"VersionCode", release.versionCode},
                                            {"Version", release.version},
                                            {"Bytes", bytes},
                                            {"Sha256", sha256},
                                            {"SignerSha256", release.signerSha256}};
    return payload.dump(2);
}

std::string ReleasePublisher::Publish(const Release& release, const std::filesystem::path& output,
                                      std::string_view keyId, const SigningKey& key) {
    const std::string sha256 = Text::Hex(Crypto::Sha256File(release.package));
    const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(release.package));
    const std::string text = Payload(release, bytes, sha256);
    // The client's own rules: a release it would refuse is never published.
    const auto checked = MobileAndroidUpdates::Release::Read(text);
    // The location comes from the record as the client reads it, so the package is stored where
    // the client will look for it.
    const auto package = output / checked.Address("");
    std::filesystem::create_directories(package.parent_path());
    // Without the overwrite option, publishing the same package a second time would fail on the
    // existing copy.
    std::filesystem::copy_file(release.package, package, std::filesystem::copy_options::overwrite_existing);
    Files::ReplaceAtomically(output / MobileAndroidUpdates::FeedFile, SignEnvelope(text, keyId, key));
    return text;
}

}  // namespace quorvel
