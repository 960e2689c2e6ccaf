#include "combat/Skills.h"

#include <cmath>

#include "app/MobileApp.h"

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

void Skills::RefreshJoystickAttackIcons() {}

std::int32_t Skills::SkillCooldownSeconds(std::int32_t castId, double now) const {
    auto found = cooldowns.find(castId);
    if (found == cooldowns.end() || found->second <= now) return 0;
    return static_cast<std::int32_t>(std::ceil(found->second - now));
}

void Skills::UpdateAttackApproach(double now) {}

}  // namespace quorvel
