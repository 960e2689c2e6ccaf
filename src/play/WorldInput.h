#pragma once

#include "app/UiRefs.h"

namespace quorvel {

class MobileApp;

// The world's touch layer under the HUD: taps on the scene, orbit and pinch. The gestures come with world
// input; until then a touch on the layer does nothing.
class WorldInput {
public:
    explicit WorldInput(MobileApp& app) : app_(app) {}

    void BindWorldInput(const ElementRef& touch) {}

private:
    MobileApp& app_;
};

}  // namespace quorvel
