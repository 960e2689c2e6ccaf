#include "packer/ContentPublisher.h"

#include <nlohmann/json.hpp>

#include "packer/PackWriter.h"
#include "packer/SigningKey.h"
#include "platform/core/Crypto.h"
#include "platform/core/Files.h"
#include "platform/core/Text.h"

namespace quorvel {

std::string ContentPublisher::Publish(const Manifest& manifest, const std::filesystem::path& output,
                                      std::string_view keyId, const SigningKey& key) {
    const auto objects = output / ObjectsFolder;
    std::filesystem::create_directories(objects);
    nlohmann::ordered_json bundles = nlohmann::ordered_json::array();
    for (const auto& pack : manifest.packs) {
        const auto building = objects / (pack.file + ".building");
        const auto assets = PackWriter::WriteFolder(pack.folder, building);
        const std::string hash = Text::Hex(Crypto::Sha256File(building));
        const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(building));
        std::filesystem::rename(building, objects / (hash + ".bundle"));
        bundles.push_back({{"File", pack.file},
                           {"Locale", pack.locale},
                           {"Hash", hash},
                           {"Bytes", bytes},
                           {"Assets", assets},
                           {"Dependencies", pack.dependencies}});
    }
    const nlohmann::ordered_json payload = {{"Format", 1},
                                            {"Platform", manifest.platform},
                                            {"EngineVersion", manifest.engineVersion},
                                            {"Generation", manifest.generation},
                                            {"Bundles", bundles}};
    const std::string text = payload.dump(2);
    Files::ReplaceAtomically(output / ManifestFile, SignEnvelope(text, keyId, key));
    return text;
}

}  // namespace quorvel
