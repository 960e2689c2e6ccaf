#include "combat/Hotbar.h"

#include "app/MobileApp.h"
#include "app/Settings.h"
#include "combat/MobileHotbar.h"
#include "combat/Quicklist.h"
#include "combat/SkillWindow.h"
#include "combat/Skills.h"

namespace quorvel {

void Hotbar::ApplyShortcutVisibility() {
    if (!hotbar) return;
    // Shortcuts are edited in the skill window, so the bar shows while it is open whatever the option says.
    const bool shown = app_.skillWindow->skillGrid || app_.settings->ReadOption("show-shortcuts", true);
    hotbar->SetVisible(shown);
}

void Hotbar::RefreshCombat(double now) {
    if (!hotbar) return;
    const Quicklist& quicklist = *app_.quicklist;
    const Skills& skills = *app_.skills;
    // While the skill window is open every slot can be picked for editing.
    const bool editing = static_cast<bool>(app_.skillWindow->skillGrid);
    for (std::int32_t slot = 0; slot < MobileHotbar::SlotsPerSet; ++slot) {
        const MobileShortcut& binding = quicklist.QuicklistSlot(quicklist.bank, slot);
        const bool skill = binding.Kind == MobileShortcutKind::Skill;
        bool enabled = editing;
        if (!editing) {
            switch (binding.Kind) {
                case MobileShortcutKind::Skill:
                    enabled = skills.activeAttackSkills.contains(binding.Value) && skills.CanCast(binding.Value, now);
                    break;
                case MobileShortcutKind::Action:
                    enabled = quicklist.CanUseSkillAction(binding.Value);
                    break;
                case MobileShortcutKind::Item:
                    enabled = quicklist.CanUseQuicklistItem(binding);
                    break;
                default:
                    break;
            }
        }
        hotbar->SetSlot(slot, skills.SkillCooldownSeconds(skill ? binding.Value : -1, now),
                        quicklist.QuicklistIcon(binding), enabled);
    }
}

}  // namespace quorvel
