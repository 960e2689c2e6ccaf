/*
 * Runs whole journeys in the headless app, with the server played by packet lines and time moved
 * by hand. A journey is started with a route, waits for its crossing to be available, walks into
 * reach of the NPC, asks the server for the teleport and ends when the player turns up at the
 * target. The tests read the journey's state, the packets recorded on the connection and the
 * notice on the status HUD. Each test has to enter the world first, since the connection, the map
 * and the player's cell come from there.
 */
#include "play/Journeys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "economy/Guri.h"
#include "platform/core/Text.h"
#include "play/Movement.h"
#include "play/StatusHud.h"
#include "support/HeadlessApp.h"
#include "world/MobileNavigation.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

using Route = std::vector<MobileJourneyLink>;

constexpr std::int32_t Player = 77;
// The links and the spawned NPC share this id. A journey whose NPC is not on the field stays
// waiting until its deadline.
constexpr std::int32_t Npc = 501;
constexpr Cell Entry = HeadlessApp::EntryCell;
constexpr std::int32_t Field = HeadlessApp::MapId;
constexpr std::int32_t Village = 2;
constexpr const char* Blocked = "Travel stopped. The next step could not be reached.";
constexpr const char* Arrived = "You arrived at your destination.";

class JourneysTest : public ::testing::Test {
protected:
    // Entering the world comes first, because the later lines use the connection and the world it
    // sets up. Speed 6 and 500 gold are the starting point that tests override with their own
    // packets.
    void SetUp() override {
        connection = &headless.EnterWorld(Player);
        App().world->AutoRestEnabled = false;
        Condition(6);
        Receive(Text::Format("gold {0}", 500));
    }

    MobileApp& App() { return headless.App(); }
    Journeys& Runs() { return *App().journeys; }
    void Receive(const std::string& line) { App().HandlePacket(line); }
    // The packet's fourth value says that the player cannot move, so the flag is turned round: 0
    // for free, 1 for held.
    void Condition(std::int32_t speed, bool canMove = true) {
        Receive(Text::Format("cond 1 {0} 0 {1} {2}", Player, canMove ? 0 : 1, speed));
    }
    // The teleporting NPC stands at `cell`.
    void Teller(Cell cell) { Receive(Text::Format("in 2 1 {0} {1} {2} 2 100 100 0 0 0 0 0 1 -1 x 0", Npc, cell.x, cell.y)); }
    // The source is the cell where the NPC stands, and the arrival is fixed at (24, 30), the same
    // cell that most journeys here name as their target.
    static MobileJourneyLink Teleport(Cell source, std::int32_t gold, std::int32_t destination = Village) {
        return {Field, source, destination, {24, 30}, Npc, 3, gold};
    }
    // Picks out the requests that a crossing can send, in the order they were sent, so an empty
    // result shows that the server was never asked.
    std::vector<std::string> Crossings() const {
        std::vector<std::string> sent;
        for (const std::string& packet : connection->sent) {
            if (packet.starts_with("n_run ") || packet == "preq") sent.push_back(packet);
        }
        return sent;
    }
    std::string Notice() { return App().statusHud->statusNotice; }
    // The condition is tested before each frame and once more after the last, so the clock stops
    // in the frame where it first holds. The deadline checks depend on that.
    bool FramesUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0; t < seconds; t += HeadlessRunner::DefaultFrameSeconds) {
            if (done()) return true;
            headless.Step();
        }
        return done();
    }
    // An open cell `cells` straight steps from the entry, along the first axis that has one.
    Cell OpenCellAway(std::int32_t cells) {
        MobileNavigation& navigation = App().world->Navigation();
        for (const Cell step : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}}) {
            Cell cell = Entry;
            bool open = true;
            for (std::int32_t i = 0; i < cells && open; ++i) {
                open = navigation.CanStep(cell, step.x, step.y);
                cell = {cell.x + step.x, cell.y + step.y};
            }
            if (open) return cell;
        }
        ADD_FAILURE() << "no straight run of " << cells << " open cells from the entry";
        return Entry;
    }

    HeadlessApp headless;
    RecordingConnection* connection = nullptr;
};

TEST_F(JourneysTest, AStartIsRefusedWhenTheRouteCannotBeginHereOrIsUnaffordable) {
    Teller({Entry.x + 1, Entry.y});
    struct Case {
        const char* name;
        Route route;
        std::int32_t gold;
        bool holdJoystick;
        bool accepted;
    };
    // The gold is compared with the sum over the whole route, 200 + 300 = 500, so 499 is refused
    // even though either teleport alone could be paid.
    const Case cases[] = {
        {"500 gold held for a 500 gold route", {Teleport(Entry, 200), Teleport(Entry, 300)}, 500, false, true},
        {"499 gold held", {Teleport(Entry, 200), Teleport(Entry, 300)}, 499, false, false},
        {"first crossing on another map", {{Village, Entry, Field, Entry, Npc, 3, 0}}, 500, false, false},
        {"an empty route", {}, 500, false, false},
        {"the joystick held", {Teleport(Entry, 0)}, 500, true, false},
    };
    for (const Case& c : cases) {
        Receive(Text::Format("gold {0}", c.gold));
        if (c.holdJoystick) App().movement->joystickPointer = 1;
        EXPECT_EQ(Runs().StartWorldJourney(Village, {24, 30}, c.route), c.accepted) << c.name;
        EXPECT_EQ(Runs().WorldJourneyActive(), c.accepted) << c.name;
        App().movement->joystickPointer = -1;
        // Without this stop, the accepted first case would leave a journey running and the refused
        // cases after it would find one active.
        Runs().StopWorldJourney(std::nullopt);
    }
}

TEST_F(JourneysTest, ATeleportWithinReachIsRequestedAndTheFinalWalkArrivesOnTheNextMap) {
    // Two cells away is already within the reach of 3, so the journey goes to the crossing without
    // walking.
    const Cell npc{Entry.x + 2, Entry.y};
    Teller(npc);
    ASSERT_TRUE(Runs().StartWorldJourney(Village, {24, 30}, {Teleport(npc, 100)}));
    ASSERT_TRUE(FramesUntil([&] { return !Crossings().empty(); }, 1));
    // The request carries the link's run value 3 and the NPC's id 501.
    EXPECT_EQ(Crossings(), std::vector<std::string>{"n_run 16 3 2 501"});
    EXPECT_EQ(Runs().worldJourney->Motion, Journeys::JourneyMotion::Crossing);
    EXPECT_EQ(Runs().worldJourney->Deadline, headless.Now() + 8);

    // The server puts the player on map 2 at (24, 30), which is the target, so the final walk has
    // no cells left and the journey ends there.
    Receive("at 77 2 24 30 2");
    ASSERT_TRUE(FramesUntil([&] { return !Runs().WorldJourneyActive(); }, 2));
    EXPECT_EQ(Notice(), Arrived);
    // Still the one request: arriving on the next map must not ask for the teleport again.
    EXPECT_EQ(Crossings().size(), 1u);
}

TEST_F(JourneysTest, EachStateStopsAtItsDeadlineOnTheManualClock) {
    // Preparing: the NPC never shows, so the crossing is never available; 4 s.
    ASSERT_TRUE(Runs().StartWorldJourney(Village, {24, 30}, {Teleport({Entry.x + 1, Entry.y}, 0)}));
    headless.Advance(3.99);
    EXPECT_TRUE(Runs().WorldJourneyActive());
    // 3.99 + 0.02 = 4.01 s, just past the 4 s limit.
    headless.Advance(0.02);
    EXPECT_FALSE(Runs().WorldJourneyActive());
    EXPECT_EQ(Notice(), Blocked);

    // Crossing: the server never moves the player; 8 s.
    const Cell npc{Entry.x + 1, Entry.y};
    Teller(npc);
    ASSERT_TRUE(Runs().StartWorldJourney(Village, {24, 30}, {Teleport(npc, 0)}));
    // The 8 s start when the state changes, so the clock has to be stopped in that very frame
    // before 7.99 s are added.
    ASSERT_TRUE(FramesUntil([&] { return Runs().worldJourney->Motion == Journeys::JourneyMotion::Crossing; }, 1));
    headless.Advance(7.99);
    EXPECT_TRUE(Runs().WorldJourneyActive());
    headless.Advance(0.02);
    EXPECT_FALSE(Runs().WorldJourneyActive());
}

TEST_F(JourneysTest, AWalkGetsFourSecondsACellOverTheSpeedPlusFifteenAndAtLeastEighteen) {
    const Cell npc = OpenCellAway(12);
    Teller(npc);
    struct Case {
        std::int32_t speed;
        double seconds;
    };
    // 9 cells walked to within 3 of the NPC: 9 × 4 / 1 + 15 = 51; 9 × 4 / 6 + 15 = 21; at speed 20, 18.
    for (const Case c : {Case{1, 51}, Case{6, 21}, Case{20, 18}}) {
        // The speed is set before the start because the time allowed for the walk is worked out
        // from it. At speed 20 the sum is 9 × 4 / 20 + 15 = 16.8, which is raised to 18.
        Condition(c.speed);
        ASSERT_TRUE(Runs().StartWorldJourney(Village, {24, 30}, {Teleport(npc, 0)}));
        ASSERT_TRUE(FramesUntil([&] { return Runs().worldJourney->Motion == Journeys::JourneyMotion::Walking; }, 1));
        ASSERT_TRUE(App().movement->walkRoute);
        // The route holds the steps still to take, 12 − 3 = 9, without the cell the player stands
        // on.
        EXPECT_EQ(App().movement->walkRoute->size(), 9u);
        EXPECT_NEAR(Runs().worldJourney->Deadline - headless.Now(), c.seconds, 1e-9) << c.speed;
        Runs().StopWorldJourney(std::nullopt);
    }

    // A walk held up on the way (here by an awaited guri teleport) runs out of time at its deadline.
    ASSERT_TRUE(Runs().StartWorldJourney(Village, {24, 30}, {Teleport(npc, 0)}));
    ASSERT_TRUE(FramesUntil([&] { return Runs().worldJourney->Motion == Journeys::JourneyMotion::Walking; }, 1));
    const double deadline = Runs().worldJourney->Deadline;
    // The awaited teleport lasts a minute past the deadline, so it cannot end first and let the
    // walk go on.
    App().guri->guriTeleportExpires = deadline + 60;
    headless.Advance(deadline - headless.Now() - 0.01);
    EXPECT_TRUE(Runs().WorldJourneyActive());
    headless.Advance(0.02);
    EXPECT_FALSE(Runs().WorldJourneyActive());
    EXPECT_EQ(Notice(), Blocked);
}

TEST_F(JourneysTest, ATeleportDearerThanTheGoldNowHeldStopsTheJourneyThere) {
    const Cell npc{Entry.x + 1, Entry.y};
    Teller(npc);
    ASSERT_TRUE(Runs().StartWorldJourney(Village, {24, 30}, {Teleport(npc, 400)}));
    // 400 gold was affordable when the journey started. The price is checked again at the
    // crossing, so the drop to 399 must stop the journey before a request goes out.
    Receive("gold 399");
    ASSERT_TRUE(FramesUntil([&] { return !Runs().WorldJourneyActive(); }, 1));
    EXPECT_EQ(Notice(), Blocked);
    EXPECT_TRUE(Crossings().empty());
}

TEST_F(JourneysTest, OutsideStopsAreSilentAndADefeatWhileCrossingIsNot) {
    const Cell npc{Entry.x + 1, Entry.y};
    Teller(npc);
    ASSERT_TRUE(Runs().StartWorldJourney(Village, {24, 30}, {Teleport(npc, 0)}));
    App().movement->TakeJoystick(1);
    EXPECT_FALSE(Runs().WorldJourneyActive());
    EXPECT_EQ(Notice(), "");
    // A held joystick refuses a start, so it has to be let go before the second journey.
    App().movement->ReleaseJoystick(1);

    ASSERT_TRUE(Runs().StartWorldJourney(Village, {24, 30}, {Teleport(npc, 0)}));
    ASSERT_TRUE(FramesUntil([&] { return Runs().worldJourney->Motion == Journeys::JourneyMotion::Crossing; }, 1));
    // The player's own death packet. The journey notices it on the next frame and, unlike a stop
    // by the joystick, leaves a notice.
    Receive("die 1 77");
    headless.Step();
    EXPECT_FALSE(Runs().WorldJourneyActive());
    EXPECT_EQ(Notice(), Blocked);
}

TEST_F(JourneysTest, AnInMapTeleportCompletesOnReachingItsArrival) {
    const Cell npc{Entry.x + 1, Entry.y};
    Teller(npc);
    // The arrival is also the target, and a cell on an open run lets the player stand there.
    const Cell arrival = OpenCellAway(4);
    ASSERT_TRUE(Runs().StartWorldJourney(Field, arrival, {{Field, npc, Field, arrival, Npc, 3, 0}}));
    ASSERT_TRUE(FramesUntil([&] { return Runs().worldJourney->Motion == Journeys::JourneyMotion::Crossing; }, 1));
    // The map stays the same, so only the player's new cell can show that the teleport has
    // happened.
    Receive(Text::Format("tp 1 77 {0} {1} 0", arrival.x, arrival.y));
    ASSERT_TRUE(FramesUntil([&] { return !Runs().WorldJourneyActive(); }, 2));
    EXPECT_EQ(Notice(), Arrived);
}

}  // namespace
}  // namespace quorvel
