#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/UiRefs.h"
#include "world/ActorKey.h"

namespace quorvel {

class MobileApp;

// Speech bubbles over the heads of the actors that talk, one per actor, for a few seconds each.
class Speech {
public:
    // The room kept free at the layer's right edge, and how far left of the actor's point a bubble starts so
    // that its tail points at the actor; panel pixels.
    static constexpr float SpeechWidth = 135;
    static constexpr float SpeechTailX = 9;
    static constexpr double SpeechSeconds = 4.0;
    static constexpr std::size_t SpeechTextLimit = 512;
    // How far a bubble stands above the head point, and above a shop sign hanging over the same actor.
    static constexpr float HeadGap = 2;
    static constexpr float SignGap = 30;

    explicit Speech(MobileApp& app) : app_(app) {}

    // Actor -> (bubble, expiry in real time since start-up).
    std::map<ActorKey, std::pair<ElementRef, double>> worldSpeech;
    // One frame's expired bubbles; empty between frames.
    std::vector<ActorKey> expiredSpeech;
    ElementRef speechLayer;

    // A new layer on the HUD page; the bubbles of the page before are forgotten.
    void BuildWorldSpeech(const ElementRef& page);
    // The last map's bubbles go with it.
    void ClearWorldSpeech();
    // Shows the message over the actor, replacing its bubble; channels 10 to 12 never get one.
    void ShowWorldSpeech(std::int32_t type, std::int32_t id, std::int32_t channel, const std::string& message);
    void RemoveWorldSpeech(ActorKey identity);
    // Places every bubble over its actor's head, hides those whose actor is off screen, removes the expired.
    void UpdateWorldSpeech(double now);

private:
    MobileApp& app_;
};

}  // namespace quorvel
