/*
 * Turns JSON text into a catalog of item and message records, or into nothing when the parsed
 * document is null.
 */
#include "content/MobileItemCatalog.h"

#include "content/ContentJson.h"

namespace quorvel {

std::optional<MobileItemCatalog> MobileItemCatalog::Read(std::string_view text) {
    namespace J = ContentJson;
    const J::Json document = J::Parse(text);
    if (J::IsNull(document)) return std::nullopt;
    MobileItemCatalog catalog;
    // Records are appended in the order PresentObjects yields them. Duplicates are not filtered
    // out here.
    for (const J::Json* entry : J::PresentObjects(document, "items")) {
        const J::Json& record = *entry;
        // Values are matched to the record's fields by position. Several neighbours share a type,
        // so swapping two of them would still compile but fill the wrong fields.
        catalog.items.push_back({J::Int32(record, "vnum"), J::Int32(record, "icon"), J::Int32(record, "type"),
                                 J::Int32(record, "visualSelector"), J::Int32(record, "equipmentSlot"),
                                 J::Boolean(record, "npcSaleAllowed"), J::Boolean(record, "dropAllowed"),
                                 J::Boolean(record, "tradeAllowed"), J::Int32(record, "npcSalePrice"),
                                 J::Text(record, "name"), J::Text(record, "description")});
    }
    for (const J::Json* entry : J::PresentObjects(document, "messages")) {
        const J::Json& record = *entry;
        catalog.messages.push_back({J::Text(record, "key"), J::Text(record, "text")});
    }
    return catalog;
}

}  // namespace quorvel
