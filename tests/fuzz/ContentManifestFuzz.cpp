// Fuzz target: the content manifest reader and its rules on arbitrary payload text, with and without required
// packs. Only the reader's failure kinds may escape, and an accepted manifest has every pack with its fields set,
// each pack listed once and every dependency resolvable within the languages that may use it.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

#include "FuzzSupport.h"
#include "content/MobileContentAssets.h"
#include "content/MobileContentCatalog.h"
#include "platform/core/Errors.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return quorvel::fuzz::Setup(argc, argv, quorvel::MobileContentAssets::MaxManifestBytes);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quorvel::MobileContentCatalog;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const bool requiresPacks : {false, true}) {
        try {
            const auto catalog = MobileContentCatalog::Read(text, {"Linux", "fuzz-engine", requiresPacks});
            std::set<std::string> files;
            for (const auto& bundle : *catalog.bundles) {
                if (!bundle || !bundle->file || !bundle->hash || !bundle->assets || !bundle->dependencies ||
                    bundle->bytes <= 0 || !files.insert(*bundle->file).second)
                    std::abort();
            }
            for (const char* language : {"en", "fr"}) {
                std::set<std::string> active;
                for (const auto* bundle : catalog.ActiveBundles(language)) active.insert(*bundle->file);
                for (const auto* bundle : catalog.ActiveBundles(language)) {
                    for (const auto& dependency : *bundle->dependencies) {
                        if (!dependency || !active.contains(*dependency)) std::abort();
                    }
                }
            }
        } catch (const quorvel::InvalidDataError&) {
        } catch (const quorvel::FormatError&) {
        }
    }
    return 0;
}
