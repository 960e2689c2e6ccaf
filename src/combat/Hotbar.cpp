#include "combat/Hotbar.h"

namespace quorvel {

// The bar itself is built with the HUD; until then there is nothing to show or redraw.
void Hotbar::ApplyShortcutVisibility() {}

void Hotbar::RefreshCombat(double now) {}

}  // namespace quorvel
