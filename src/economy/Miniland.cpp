#include "economy/Miniland.h"

#include "app/MobileApp.h"

namespace quorvel {

void Miniland::ResetMiniland() {
    minilandOwner = false;
    minilandName.reset();
    minilandPanel.reset();
    minilandEdit = MinilandEdit::None;
    minilandSelection = -1;
    minilandBuildingSlot = -1;
    app_.familyFarm.CloseFamilyFarmWindow(false);
}

}  // namespace quorvel
