// Fuzz target: the target catalog reader and its lookups. Only the reader's failure kind may escape; a lookup
// finds the first record of a number, a companion's range is at least one cell.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

#include "content/MobileTargetCatalog.h"
#include "platform/core/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quorvel::MobileTargetCatalog;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto catalog = MobileTargetCatalog::Read(text);
        if (!catalog) return 0;
        std::set<std::int32_t> seen;
        for (const auto& monster : catalog->Monsters) {
            const auto found = catalog->FindMonster(monster.Vnum);
            if (found.Vnum != monster.Vnum || catalog->AttackRange(monster.Vnum) < 1) std::abort();
            if (seen.insert(monster.Vnum).second && (found.Name != monster.Name || found.Level != monster.Level))
                std::abort();
        }
        seen.clear();
        for (const auto& buff : catalog->Buffs) {
            if (seen.insert(buff.Vnum).second && catalog->BuffIcon(buff.Vnum) != buff.Icon) std::abort();
        }
    } catch (const quorvel::FormatError&) {
    }
    return 0;
}
