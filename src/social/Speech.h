#pragma once

#include <map>
#include <utility>
#include <vector>

#include "app/UiRefs.h"
#include "world/ActorKey.h"

namespace quorvel {

class MobileApp;

// Speech bubbles over actors.
class Speech {
public:
    explicit Speech(MobileApp& app) : app_(app) {}

    // Actor -> (bubble, shown until).
    std::map<ActorKey, std::pair<ElementRef, double>> worldSpeech;
    std::vector<ElementRef> expiredSpeech;
    ElementRef speechLayer;

    void BuildWorldSpeech(const ElementRef& page) {}
    void UpdateWorldSpeech(double now) {}

private:
    MobileApp& app_;
};

}  // namespace quorvel
