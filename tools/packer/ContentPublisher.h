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
    static constexpr std::string_view ObjectsFolder = "objects";

    // Builds every pack into `output`/objects, then writes the manifest listing them, in the given order, signed
    // with `key` under `keyId`. Returns the manifest payload. Throws std::runtime_error (and the file system's
    // errors) when a pack cannot be built.
    static std::string Publish(const Manifest& manifest, const std::filesystem::path& output, std::string_view keyId,
                               const SigningKey& key);
};

}  // namespace quorvel
