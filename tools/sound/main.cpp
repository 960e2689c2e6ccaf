// Synthesises the client's own sounds and writes them with the sound table into a resources folder:
//   build/dev/tools/sound/sound resources/Quorvel
// Every sound is made from fixed seeds, so a run gives the same files.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "sound/SoundCatalog.h"

namespace {

void PutInt32(std::ofstream& out, std::int32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.put(static_cast<char>((std::uint32_t(value) >> shift) & 0xff));
}

}  // namespace

int main(int argc, char** argv) {
    using namespace quorvel::sound;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s RESOURCES/Quorvel\n", argv[0]);
        return 2;
    }
    const std::filesystem::path audio = std::filesystem::path(argv[1]) / "Audio";
    std::filesystem::remove_all(audio / "Samples");
    std::filesystem::remove_all(audio / "Music");
    std::filesystem::create_directories(audio / "Samples");
    std::filesystem::create_directories(audio / "Music");
    for (const Sound& sound : Sounds()) WriteOgg(sound.make(), audio / (sound.path + ".ogg"), sound.quality);

    // The table's records are 124 bytes: four numbers and 108 bytes of zeros.
    const std::vector<TableEntry> table = Table();
    std::ofstream out(audio / "sndinfo.bytes", std::ios::binary | std::ios::trunc);
    PutInt32(out, static_cast<std::int32_t>(table.size()));
    for (const TableEntry& entry : table) {
        for (std::int32_t value : {entry.group, entry.key, entry.phase, entry.number}) PutInt32(out, value);
        for (int i = 0; i < 108; ++i) out.put('\0');
    }
    std::printf("%zu sounds and %zu table records in %s\n", Sounds().size(), table.size(), audio.c_str());
    return out ? 0 : 1;
}
