/*
 * Parses the Cellon price list and works out the price and success chance of one insertion. Load
 * reads the built-in text, has it parsed through Read and indexes the entries by number; the
 * caller then asks an entry's TryPrice. The returned map holds copies, so it stays usable after
 * the parsed catalog is gone.
 */
#include "content/MobileCellonCatalog.h"

#include <algorithm>

#include "content/CatalogText.h"
#include "content/ContentJson.h"
#include "content/MobileContentAssets.h"

namespace quorvel {

bool MobileCellonCatalog::Entry::TryPrice(std::int32_t maximumLevel, std::int32_t slots,
                                          std::span<const std::int32_t> carried, std::int32_t& price,
                                          std::int32_t& chance) const {
    // Cleared first, so a refused attempt leaves zeros and not the caller's old values.
    price = 0;
    chance = 0;
    const auto held = static_cast<std::int64_t>(carried.size());
    const auto offered = static_cast<std::int64_t>(options.size());
    // Refusing an empty option list here also keeps the division below from dividing by zero.
    if (held >= slots || level > maximumLevel || offered == 0) return false;
    const bool adds = std::ranges::any_of(
        options, [&](std::int32_t option) { return std::ranges::find(carried, option) == carried.end(); });
    if (!adds) return false;
    // With 4 options offered and 1 carried the chance is 3 * 100 / 4 = 75; with 3 and 1 it is 66,
    // as the division drops the fraction.
    price = gold;
    // 64-bit, so that no list length can wrap the product.
    chance = static_cast<std::int32_t>(std::clamp<std::int64_t>((offered - held) * 100 / offered, 0, 100));
    return true;
}

std::optional<MobileCellonCatalog> MobileCellonCatalog::Read(std::string_view text) {
    namespace J = ContentJson;
    const J::Json document = J::Parse(text);
    if (J::IsNull(document)) return std::nullopt;
    MobileCellonCatalog catalog;
    for (const J::Json* entry : J::PresentObjects(document, "items")) {
        const J::Json& record = *entry;
        catalog.items.push_back({J::Int32(record, "vnum"), J::Int32(record, "level"), J::Int32(record, "gold"),
                                 J::Int32Array(record, "options").value_or(std::vector<std::int32_t>{})});
    }
    return catalog;
}

std::map<std::int32_t, MobileCellonCatalog::Entry> MobileCellonCatalog::Load() {
    std::map<std::int32_t, Entry> entries;
    // Asks for the built-in resource directly, so an active content pack listing the same path
    // does not change the prices.
    const auto catalog = ReadCatalogText<MobileCellonCatalog>(
        MobileContentAssets::LoadBuiltIn(ResourcePath, AssetType::Text), ResourcePath);
    if (catalog) {
        for (const Entry& entry : catalog->items) entries.insert_or_assign(entry.vnum, entry);
    }
    return entries;
}

}  // namespace quorvel
