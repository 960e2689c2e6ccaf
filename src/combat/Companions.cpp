#include "combat/Companions.h"

namespace quorvel {

void Companions::AssistPlayerWithCompanions(std::int32_t monster) {}

void Companions::FollowPlayerWithCompanions() {}

void Companions::HandleCompanionControlPacket(const GamePacket& fields) {}

void Companions::SelectControlledActors(std::int32_t companionId, bool all) {}

void Companions::TrackCompanion(std::int32_t companionId, std::int32_t appearance) {}

bool Companions::TryCommandCompanion(ui::Vec2 viewport) {
    if (!companionCommand) return false;
    if (!controlledCompanions.contains(companionCommand->first)) {
        companionCommand.reset();
        return false;
    }
    return true;
}

void Companions::UpdateCompanionControl(double now) {}

}  // namespace quorvel
