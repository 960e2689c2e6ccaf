#include "play/TargetHud.h"

#include <utility>

#include "app/MobileApp.h"

namespace quorvel {

void TargetHud::UpdateLocalPlayerAppearance(std::int32_t id, const MobilePlayerAppearance& look) {
    app_.appearance.localPlayerAppearance = std::pair(id, look);
    if (!app_.inWorld || id != app_.playerId) return;
    app_.statusHud.statusClass = look.Class;
    app_.statusHud.statusGender = look.Gender;
    app_.statusHud.statusMorph = look.Morph;
    app_.statusHud.RefreshStatusPortrait();
}

}  // namespace quorvel
