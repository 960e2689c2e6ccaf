#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quorvel {

class SigningKey;

// Publishes content the way the content server serves it: "manifest.json" (the signed manifest) and
// "objects/<hash>.bundle" (the packs) in one folder.
struct ContentPublisher {
    struct Pack {
        std::filesystem::path folder;  // its files, "Quorvel/..." below it
        std::string file;              // "<name>.bundle"
        std::string locale;            // "", "en" or "fr"
        std::vector<std::string> dependencies;
    };
    struct Manifest {
        std::string platform;
        std::string engineVersion;
        std::int64_t generation = 1;
        std::vector<Pack> packs;
    };

    static constexpr std::string_view ManifestFile = "manifest.json";
    static constexpr std::string_view PackSuffix = ".bundle";
    static constexpr std::string_view ObjectsFolder = "objects";

    // The packs of a content folder: each sub-folder <name> is the pack "<name>.bundle", in name order, described
    // by the optional "<name>.json" beside it ({"Locale": "fr", "Dependencies": ["shared.bundle"]}; shared and
    // without dependencies when absent). Throws std::runtime_error for a description that cannot be read.
    static std::vector<Pack> PacksFromFolder(const std::filesystem::path& root);

    // Builds every pack into `output`/objects, then writes the manifest listing them, in the given order, signed
    // with `key` under `keyId`. Returns the manifest payload. Throws std::runtime_error (and the file system's
    // errors) when a pack cannot be built, InvalidDataError with the client's text when the manifest would be
    // refused by it.
    static std::string Publish(const Manifest& manifest, const std::filesystem::path& output, std::string_view keyId,
                               const SigningKey& key);
};

}  // namespace quorvel
