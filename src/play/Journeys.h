#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quorvel {

class MobileApp;

// Journeys across maps, and which map the player is on. Planning and walking a journey come with the journeys;
// until then none runs.
class Journeys {
public:
    explicit Journeys(MobileApp& app) : app_(app) {}

    std::int32_t worldMapId = 0;
    // Grows by one with every map entered, so that work started on one map can tell it is stale on the next.
    std::int32_t worldMapEntryRevision = 0;

    bool WorldJourneyActive() const { return false; }
    // Ends a running journey; a message, when given, is shown to the player.
    void StopWorldJourney(const std::optional<std::string>& message) {}
    void UpdateWorldJourney(double now) {}

private:
    MobileApp& app_;
};

}  // namespace quorvel
