#pragma once

#include "app/GamePacket.h"

namespace quorvel {

class MobileApp;

// The world stage of packet routing: world entry and the fan-out to the world handlers and the window stage.
// The router comes with world play; until then every packet that reaches it ends here.
class WorldRouter {
public:
    explicit WorldRouter(MobileApp& app) : app_(app) {}

    void HandleWorldPacket(const GamePacket& fields) {}

private:
    MobileApp& app_;
};

}  // namespace quorvel
