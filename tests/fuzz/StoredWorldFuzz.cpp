// Fuzz target: the stand-in's world store reader on arbitrary text. Only its failure kind may escape, and a
// store it reads is written and read back the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/core/Errors.h"
#include "testserver/StoredWorld.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return quorvel::fuzz::Setup(argc, argv, 1 << 20);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quorvel::testserver::StoredWorld;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const StoredWorld world = StoredWorld::Parse(text);
        const StoredWorld again = StoredWorld::Parse(world.Write());
        if (again.accounts != world.accounts || again.characters.size() != world.characters.size() ||
            again.warehouses != world.warehouses) {
            std::abort();
        }
        for (std::size_t i = 0; i < world.characters.size(); ++i) {
            if (again.characters[i].gameAccountId != world.characters[i].gameAccountId ||
                !(again.characters[i].character == world.characters[i].character)) {
                std::abort();
            }
        }
    } catch (const quorvel::FormatError&) {
    }
    return 0;
}
