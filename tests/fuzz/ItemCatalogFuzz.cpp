// Fuzz target: the item catalog reader and the rules read off its records. Only the reader's failure kind may
// escape; visual and slot indexes are -1 or above whatever the numbers, and the tables keep the last record of
// every item number and of every message key.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string_view>

#include "content/MobileItems.h"
#include "platform/core/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quorvel::MobileItemCatalog;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto catalog = MobileItemCatalog::Read(text);
        if (!catalog) return 0;
        const auto tables = quorvel::MobileItems::Tables::From(*catalog);
        std::map<std::int32_t, const MobileItemCatalog::Item*> last;
        for (const auto& item : catalog->items) {
            if (item.Visual() < -1 || item.Slot() < -1) std::abort();
            if (item.visualSelector > 0 && item.Visual() != item.visualSelector - 1) std::abort();
            if (item.equipmentSlot > 0 && item.Slot() != item.equipmentSlot - 1) std::abort();
            if (item.Wearable() && item.QuestItem()) std::abort();
            last[item.vnum] = &item;
        }
        if (last.size() != tables.Items.size()) std::abort();
        for (const auto& [vnum, item] : last) {
            if (tables.Items.at(vnum).name != item->name || tables.Items.at(vnum).type != item->type) std::abort();
        }
        for (const auto& message : catalog->messages) {
            if (message.key && !tables.Messages.contains(*message.key)) std::abort();
        }
    } catch (const quorvel::FormatError&) {
    }
    return 0;
}
