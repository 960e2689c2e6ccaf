/*
 * Turns a folder of content into packs named by their own hash, plus a signed manifest that lists
 * them. The packs are first described from the sub-folders, then each is built, hashed and moved
 * to its final name while its manifest entry is collected. The manifest is checked and replaced
 * last, so a failure before that point leaves an earlier manifest in place.
 */
#include "packer/ContentPublisher.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "content/MobileContentCatalog.h"
#include "packer/PackWriter.h"
#include "packer/SigningKey.h"
#include "platform/core/Crypto.h"
#include "platform/core/Files.h"
#include "platform/core/Text.h"

namespace quorvel {

namespace {
// A pack description is a few lines; anything bigger is not one.
constexpr std::size_t DescriptionLimit = 65536;
}  // namespace

std::vector<ContentPublisher::Pack> ContentPublisher::PacksFromFolder(const std::filesystem::path& root) {
    std::vector<std::filesystem::path> folders;
    for (const auto& item : std::filesystem::directory_iterator(root)) {
        if (item.is_directory()) folders.push_back(item.path());
    }
    // Directory iteration has no defined order; sorting keeps the manifest's pack order the same
    // between runs.
    std::sort(folders.begin(), folders.end());
    std::vector<Pack> packs;
    for (const auto& folder : folders) {
        Pack pack{folder, folder.filename().string() + std::string(PackSuffix), "", {}};
        auto description = folder;
        // Appending keeps dots in the folder name: "v1.2" looks for "v1.2.json", where replacing
        // the extension would look for "v1.json".
        description += ".json";
        if (const auto text = Files::ReadCapped(description, DescriptionLimit)) {
            // Both bad syntax and a value of the wrong type, such as a number for "Locale", end up
            // in the catch, which adds the file's path to the message. A missing key just takes
            // its default.
            try {
                const auto record = nlohmann::json::parse(*text);
                pack.locale = record.value("Locale", "");
                pack.dependencies = record.value("Dependencies", std::vector<std::string>{});
            } catch (const nlohmann::json::exception& failure) {
                throw std::runtime_error(description.string() + ": " + failure.what());
            }
        }
        packs.push_back(std::move(pack));
    }
    return packs;
}

std::string ContentPublisher::Publish(const Manifest& manifest, const std::filesystem::path& output,
                                      std::string_view keyId, const SigningKey& key) {
    const auto objects = output / ObjectsFolder;
    std::filesystem::create_directories(objects);
    nlohmann::ordered_json bundles = nlohmann::ordered_json::array();
    for (const auto& pack : manifest.packs) {
        // The final name is the hash of the finished archive, so the pack is built under a
        // temporary name in the same folder and renamed afterwards. An unchanged pack gets the
        // same name again and replaces its equal.
        const auto building = objects / (pack.file + ".building");
        const auto assets = PackWriter::WriteFolder(pack.folder, building);
        const std::string hash = Text::Hex(Crypto::Sha256File(building));
        const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(building));
        std::filesystem::rename(building, objects / (hash + std::string(PackSuffix)));
        bundles.push_back({{"File", pack.file},
                           {"Locale", pack.locale},
                           {"Hash", hash},
                           {"Bytes", bytes},
                           {"Assets", assets},
                           {"Dependencies", pack.dependencies}});
    }
    // The ordered JSON type keeps the fields as listed here, so equal input gives equal text to
    // sign.
    const nlohmann::ordered_json payload = {{"Format", 1},
                                            {"Platform", manifest.platform},
                                            {"EngineVersion", manifest.engineVersion},
                                            {"Generation", manifest.generation},
                                            {"Bundles", bundles}};
    const std::string text = payload.dump(2);
    // The client's own rules: a manifest it would refuse is never published.
    MobileContentCatalog::Read(text, {manifest.platform, manifest.engineVersion, false});
    // Signs the very text that was just checked, at a point where all the objects it names are
    // already in place.
    Files::ReplaceAtomically(output / ManifestFile, SignEnvelope(text, keyId, key));
    return text;
}

}  // namespace quorvel
