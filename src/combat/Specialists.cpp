#include "combat/Specialists.h"

namespace quorvel {

void Specialists::CloseSpecialistWindow() {
    specialistWindow.reset();
}

// No points pane waits for a reset until the specialist windows exist, so nothing is claimed.
bool Specialists::HandleSpecialistResetQuestion(const GamePacket& fields) {
    return false;
}

void Specialists::HandleSpecialistStatus(const GamePacket& fields) {}

void Specialists::HandleSpecialistWindowPacket(const GamePacket& fields) {}

}  // namespace quorvel
