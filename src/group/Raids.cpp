#include "group/Raids.h"

namespace quorvel {

void Raids::ResetRaid() {
    raidActive = false;
    raidMembers.clear();
    raidMembership.clear();
    raidVitals.clear();
    raidCollapsed = false;
    raidObjective.clear();
    raidName.clear();
    raidIcon = 0;
}

}  // namespace quorvel
