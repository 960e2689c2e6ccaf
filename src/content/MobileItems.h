#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "content/MobileItemCatalog.h"
#include "platform/ui/Texture.h"

namespace quorvel {

// What an item number means to the player and to the client: name, description and icon, whether it can be
// worn, dropped, traded or sold to an NPC, its equipment type and visual; and the server's message templates.
// Everything comes from the built-in catalog, read once (again only when the client is attached to other
// resources); the localized content of the active packs overrides names, descriptions and templates. Flags,
// types and icons never come from the packs. Main thread only.
class MobileItems {
public:
    static constexpr std::string_view ResourcePath = "Quorvel/Items/";
    static constexpr std::string_view CatalogPath = "Quorvel/Items/catalog";
    static constexpr std::string_view FrenchMessagesPath = "Quorvel/Notices/messages-fr";

    struct Equipment {
        std::int32_t Type = -1;
        std::int32_t Slot = -1;  // 0-based, -1 for none
    };

    // The localized name, else the catalog's, else "Item {0}" / "Objet {0}" with the number.
    static std::string NameOf(std::int32_t vnum);
    // The localized description, else the catalog's, else "".
    static std::string DescriptionOf(std::int32_t vnum);
    // The icon the catalog names, or the icon of the number itself for an item the catalog does not know.
    static std::shared_ptr<const ui::Texture> IconOf(std::int32_t vnum);
    // The built-in texture "Quorvel/Items/Icons/<id>" for an id above 0, else none; kept for the whole run,
    // a missing one too.
    static std::shared_ptr<const ui::Texture> IconById(std::int32_t icon);
    // The built-in record, null for an item the catalog does not know.
    static const MobileItemCatalog::Item* Find(std::int32_t vnum);
    static bool CanWear(std::int32_t vnum);
    static bool IsQuestItem(std::int32_t vnum);
    static bool CanDrop(std::int32_t vnum);
    static bool CanTrade(std::int32_t vnum);
    // The 0-based visual index, -1 for none or an unknown item.
    static std::int32_t VisualOf(std::int32_t vnum);
    // (type, 0-based slot); (-1, -1) for an unknown item.
    static Equipment EquipmentType(std::int32_t vnum);
    // The gold an NPC pays for one, when it buys the item; otherwise price 0 and false.
    static bool TryNpcSalePrice(std::int32_t vnum, std::int32_t& price);
    // The server message template of the key: the packs' localized one, then (in French) the built-in French
    // table, then the catalog's English one, then "".
    static std::string MessageOf(std::string_view key);

    // The catalog's records by number and templates by key, later entries replacing earlier ones.
    struct Tables {
        std::map<std::int32_t, MobileItemCatalog::Item> Items;
        std::map<std::string, std::string, std::less<>> Messages;

        static Tables From(const MobileItemCatalog& catalog);
    };
};

}  // namespace quorvel
