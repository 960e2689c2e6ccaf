#include "combat/Hotbar.h"

#include "app/MobileApp.h"
#include "app/Settings.h"
#include "combat/MobileHotbar.h"
#include "combat/SkillWindow.h"

namespace quorvel {

void Hotbar::ApplyShortcutVisibility() {
    if (!hotbar) return;
    // Shortcuts are edited in the skill window, so the bar shows while it is open whatever the option says.
    const bool shown = app_.skillWindow->skillWindow || app_.settings->ReadOption("show-shortcuts", true);
    hotbar->SetVisible(shown);
}

void Hotbar::RefreshCombat(double now) {}

}  // namespace quorvel
