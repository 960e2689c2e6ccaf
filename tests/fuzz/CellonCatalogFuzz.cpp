// Fuzz target: the Cellon catalog reader and the price rule over jewelry made from the input's own numbers.
// Only the reader's failure kind may escape; an offered Cellon costs its gold with a chance of 0 to 100 percent,
// and a refused one costs nothing.
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

#include "content/MobileCellonCatalog.h"
#include "platform/core/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quorvel::MobileCellonCatalog;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto catalog = MobileCellonCatalog::Read(text);
        if (!catalog) return 0;
        constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
        constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
        for (const auto& entry : catalog->items) {
            const std::span<const std::int32_t> options(entry.options);
            const std::vector<std::span<const std::int32_t>> carried{
                {}, options.first(options.size() / 2), options, options.last(options.size() > 0 ? 1 : 0)};
            for (const auto& held : carried) {
                for (const std::int32_t level : {entry.level, Min, Max, 0}) {
                    for (const std::int32_t slots : {Min, 0, static_cast<std::int32_t>(options.size()), Max}) {
                        std::int32_t price = -1, chance = -1;
                        const bool offered = entry.TryPrice(level, slots, held, price, chance);
                        if (offered && (price != entry.gold || chance < 0 || chance > 100)) std::abort();
                        if (!offered && (price != 0 || chance != 0)) std::abort();
                        if (offered && (entry.level > level || entry.options.empty())) std::abort();
                    }
                }
            }
        }
    } catch (const quorvel::FormatError&) {
    }
    return 0;
}
