#pragma once

#include <optional>
#include <string>

#include "app/GamePacket.h"
#include "app/UiRefs.h"
#include "world/ActorKey.h"

namespace quorvel {

class MobileApp;

// The sheet of another player, and inspection of the selected creature.
class PlayerSheet {
public:
    struct Sheet {
        std::string Name;
        ElementRef Window;
    };

    explicit PlayerSheet(MobileApp& app) : app_(app) {}

    std::optional<Sheet> playerSheet;

    // Without an open sheet there is nothing to fill.
    void HandlePlayerSheetPacket(const GamePacket& fields) {}
    void OpenSelectedCreatureInspection(ActorKey selected) {}

private:
    MobileApp& app_;
};

}  // namespace quorvel
