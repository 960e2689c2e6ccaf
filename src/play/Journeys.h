#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "play/JourneyPlanner.h"
#include "world/Cell.h"

namespace quorvel {

class MobileApp;

// Journeys across maps along a planned route: on each map the player walks to the crossing, asks the server for
// it and waits to arrive on the next map, then walks to the chosen cell. Every step has a deadline; anything
// unexpected stops the journey with a notice. Also which map the player is on. Main thread only.
class Journeys {
public:
    enum class JourneyMotion : std::int32_t { Preparing = 0, Walking = 1, Crossing = 2 };

    struct WorldJourney {
        std::vector<MobileJourneyLink> Route;
        std::int32_t TargetMap = 0;
        // The current crossing; the route's length during the final walk.
        std::int32_t Index = 0;
        std::int32_t DepartureRevision = 0;
        std::int32_t WalkAttempts = 0;
        Cell Target;
        Cell DepartureCell;
        Cell WalkEnd;
        JourneyMotion Motion = JourneyMotion::Preparing;
        double Deadline = 0;

        bool FinalWalk() const { return Index >= static_cast<std::int32_t>(Route.size()); }
        // The current crossing; during the final walk one on the target map with nothing else set.
        MobileJourneyLink Leg() const;
    };

    // Time to get going after a start, a crossing or an interrupted walk, and for the server to move the player.
    static constexpr double PrepareSeconds = 4;
    static constexpr double CrossingSeconds = 8;
    // A walk may take its cells at four seconds per cell over the move speed, plus this, and never less than the
    // shortest walk deadline.
    static constexpr double WalkSlackSeconds = 15;
    static constexpr double ShortestWalkSeconds = 18;
    // Path searches allowed for one step.
    static constexpr std::int32_t MaxWalkAttempts = 2;

    explicit Journeys(MobileApp& app) : app_(app) {}

    std::int32_t worldMapId = 0;
    // Grows by one with every map entered, so that work started on one map can tell it is stale on the next.
    std::int32_t worldMapEntryRevision = 0;
    std::optional<WorldJourney> worldJourney;

    bool WorldJourneyActive() const { return worldJourney.has_value(); }
    // Starts a journey to `cell` on `map` along `route`; false, changing nothing, when the player can't travel
    // now or can't afford the route.
    bool StartWorldJourney(std::int32_t map, Cell cell, const std::vector<MobileJourneyLink>& route);
    // Ends a running journey; a message, when given, is shown to the player.
    void StopWorldJourney(const std::optional<std::string>& message);
    void UpdateWorldJourney(double now);
    bool JourneyLinkAvailable(const MobileJourneyLink& link) const;
    static void PrepareJourneyLeg(WorldJourney& journey, double now);
    static std::string JourneyBlocked();

private:
    // The player is somewhere a journey can't go on: not in the world, defeated, in a time-space or raid, trading.
    bool TravelHalted() const;
    std::int64_t GoldHeld() const;
    void UpdateCrossing(WorldJourney& journey, double now);
    void UpdateWalking(WorldJourney& journey, double now);
    void UpdatePreparing(WorldJourney& journey, double now);

    MobileApp& app_;
};

}  // namespace quorvel
