// Fuzz target: mounting a content pack (a zip archive) and reading its assets, on arbitrary bytes written to a
// pack file. The seeds hold the assets read here; whatever the archive holds, a mount either fails or serves
// them, and nothing else happens.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "platform/assets/Assets.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Packs run to many MiB; their directory and a few assets are what the reader meets first.
    return quorvel::fuzz::Setup(argc, argv, 4 * 1024 * 1024);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    static const std::filesystem::path file = fuzz::ScratchPath("quorvel-pack-fuzz");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Assets pack;
    if (!pack.Mount(file, Assets::MountPosition::Back)) return 0;
    (void)pack.Load("quorvel/fuzz/text", AssetType::Text);
    (void)pack.Load("quorvel/fuzz/data", AssetType::Bytes);
    (void)pack.Load("quorvel/fuzz/style", AssetType::StyleSheet);
    (void)pack.LoadTexture("quorvel/fuzz/image");
    pack.Unmount(file);
    return 0;
}
