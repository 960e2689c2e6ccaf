#pragma once

namespace quorvel {

class MobileApp;

// The per-frame world driver and the late HUD pass. Both come with world play and the HUD; until then a frame
// in the world has nothing to advance or draw.
class WorldFrame {
public:
    explicit WorldFrame(MobileApp& app) : app_(app) {}

    void UpdateWorld(double now) {}
    void DrawWorldHud(double now) {}

private:
    MobileApp& app_;
};

}  // namespace quorvel
