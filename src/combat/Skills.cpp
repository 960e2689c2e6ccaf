#include "combat/Skills.h"

#include <cmath>

#include "app/MobileApp.h"
#include "platform/ui/controls/Image.h"

namespace quorvel {

bool Skills::CanCast(std::int32_t castId, double now) const {
    return false;
}

void Skills::CancelAttackApproach() {
    repeatingAttack.reset();
    if (pendingAttack) {
        pendingAttack.reset();
        app_.movement.walkRoute.reset();
    }
}

void Skills::Cast(std::int32_t castId) {}

bool Skills::CastingAttack(double now) const {
    return now < castExpiresAt;
}

void Skills::HandleAttackSkillPacket(const GamePacket& fields) {}

void Skills::ReadSkillCatalog() {}

void Skills::RefreshJoystickAttackIcons() {
    const auto icon = [this](std::int32_t skill) -> std::shared_ptr<const ui::Texture> {
        const auto found = skillIcons.find(skill);
        return found == skillIcons.end() ? nullptr : found->second;
    };
    JoystickActions& joystick = app_.joystickActions;
    if (joystick.joystickAttackIcon) joystick.joystickAttackIcon->SetTexture(icon(basicAttacks.Primary));
    if (joystick.joystickSecondaryIcon) joystick.joystickSecondaryIcon->SetTexture(icon(basicAttacks.Secondary));
    joystick.LayoutJoystickAttacks();
}

std::int32_t Skills::SkillCooldownSeconds(std::int32_t castId, double now) const {
    auto found = cooldowns.find(castId);
    if (found == cooldowns.end() || found->second <= now) return 0;
    return static_cast<std::int32_t>(std::ceil(found->second - now));
}

void Skills::UpdateAttackApproach(double now) {}

}  // namespace quorvel
