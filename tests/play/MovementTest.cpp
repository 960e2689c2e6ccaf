/*
 * Drives the movement code through a headless app: a test feeds server packets or player input in,
 * steps whole frames, then compares the outgoing walk and rest packets and the player's cells with
 * what it expects. Two cells matter throughout: predictedCell runs ahead as steps end, while
 * playerCell holds the position last sent or given by the server. The fixture enters the world and
 * sets speed 6 before each test. Tests that count packets rely on the recorded list holding only
 * their own traffic, so they clear it when an earlier run has filled it.
 */
#include "play/Movement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "combat/Skills.h"
#include "platform/core/Text.h"
#include "play/PlayerActions.h"
#include "support/HeadlessApp.h"
#include "support/WalkSupport.h"
#include "world/MobileSceneActor.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

using Texts = std::vector<std::string>;

constexpr std::int32_t Player = 77;
constexpr Cell Entry = HeadlessApp::EntryCell;
// The 3 and the 2001 are the pair that FindActor later looks this actor up by.
constexpr const char* Monster = "in 3 1 2001 50 52 2 100 100 0 0 0 -1 1 0 -1 - 0 -1 0 0 0 0 0 0 Slime";

class MovementTest : public ::testing::Test {
protected:
    // Entering comes first, because the packet handling and the world access below need a player
    // in a world. Speed 6 gives batches of two steps, which tests that set no speed of their own
    // rely on.
    void SetUp() override {
        connection = &headless.EnterWorld(Player);
        Condition(6);
        // An idle player sits down by itself; only the rest tests want that.
        App().world->AutoRestEnabled = false;
    }

    MobileApp& App() { return headless.App(); }
    Movement& Moves() { return *App().movement; }

    // The fourth field is inverted: 0 lets the player move and 1 forbids it.
    void Condition(std::int32_t speed, bool canMove = true) {
        App().HandlePacket(Text::Format("cond 1 {0} 0 {1} {2}", Player, canMove ? 0 : 1, speed));
    }
    // Keeps the order of sending and covers everything since the list was last cleared, so other
    // packet kinds can be sent without disturbing a comparison.
    Texts Walks() const {
        Texts walks;
        for (const std::string& packet : connection->sent) {
            if (packet.starts_with("walk ")) walks.push_back(packet);
        }
        return walks;
    }
    // The speed is part of the text, so a matching packet proves the speed sent as well as the
    // cell.
    static std::string Walk(Cell cell, std::int32_t speed) { return Text::Format("walk {0} {1} 0 {2}", cell.x, cell.y, speed); }
    // Rounds up to whole frames, so the clock can pass the requested time by part of a frame.
    void Frames(double seconds) {
        for (double t = 0; t < seconds; t += HeadlessRunner::DefaultFrameSeconds) headless.Step();
    }
    // Steps frames until `done` holds, at most `seconds` of the clock.
    bool FramesUntil(const std::function<bool()>& done, double seconds = 10) {
        for (double t = 0; t < seconds; t += HeadlessRunner::DefaultFrameSeconds) {
            if (done()) return true;
            headless.Step();
        }
        return done();
    }
    // The offset's y axis points the opposite way to the heading's, hence the sign change. The id
    // 1 has to match the one given to ReleaseJoystick.
    void Hold(ui::Vec2 input) {
        Moves().TakeJoystick(1);
        Moves().SetJoystickOffset({input.x, -input.y});
    }

    // Empty when no direction from the entry cell has that many open steps, so callers assert the
    // result before using it.
    std::optional<JoystickHeading> OpenHeading(std::int32_t cells, bool diagonal) {
        return OpenJoystickHeading(*App().world, Entry, cells, diagonal);
    }

    HeadlessApp headless;
    // Not owned: it points to the connection that EnterWorld returned, and is null until SetUp has
    // run.
    RecordingConnection* connection = nullptr;
};

// A batch is a third of the speed in whole steps, and at least one. Speed 6 sends after cells 2
// and 4, with cell 5 left for the release; speed 2 sends every step; speed 10 sends after 3; speed
// 30 would need 10 steps, so its 4 go out only at the end.
TEST_F(MovementTest, AJoystickHoldSendsTheStraightRunInBatchesOfASpeedThird) {
    struct Case {
        std::int32_t speed;
        std::int32_t cells;
        // Distances from the entry cell, in steps, at which a walk packet is expected.
        std::vector<std::int32_t> sentAfter;
    };
    const auto heading = OpenHeading(5, false);
    ASSERT_TRUE(heading) << "no open straight run from the entry cell";
    for (const Case& c : {Case{6, 5, {2, 4, 5}}, Case{2, 3, {1, 2, 3}}, Case{10, 5, {3, 5}}, Case{30, 4, {4}}}) {
        SCOPED_TRACE(Text::Format("speed {0}", c.speed));
        // Puts the player back at the start for each case. The list is cleared afterwards, so
        // nothing from the previous run is counted.
        App().HandlePacket(Text::Format("tp 1 {0} {1} {2}", Player, Entry.x, Entry.y));
        connection->sent.clear();
        Condition(c.speed);
        Hold(heading->input);
        const Cell last = CellAlong(Entry, heading->step, c.cells);
        // Released while the last step runs: the step ends, then the rest is sent.
        ASSERT_TRUE(FramesUntil([&] { return Moves().stepEndsAt > 0 && Moves().stepCell == last; }));
        Moves().ReleaseJoystick(1);
        Frames(1.5);
        Texts expected;
        for (std::int32_t cell : c.sentAfter) expected.push_back(Walk(CellAlong(Entry, heading->step, cell), c.speed));
        EXPECT_EQ(Walks(), expected);
        // The position sent, the prediction and the drawn actor have to agree once the run is
        // over, with no server packet fed in since the release.
        EXPECT_EQ(Moves().playerCell, last);
        EXPECT_EQ(Moves().predictedCell, last);
        EXPECT_TRUE(App().world->PlayerAtCell(last));
    }
}

// At speed 10 a batch is three steps, so the packet for the corner after only two is caused by the
// turn. The diagonal step then goes out when the route ends.
TEST_F(MovementTest, ATurnSendsTheRunSoFarAndEachStepTakesItsLength) {
    Condition(10);
    const auto straight = OpenHeading(2, false);
    ASSERT_TRUE(straight);
    const Cell corner = CellAlong(Entry, straight->step, 2);
    // A diagonal that continues from the corner.
    std::optional<Cell> diagonal;
    // These cells serve as step offsets, and the first one open from the corner is taken.
    for (const Cell d : {Cell{1, 1}, Cell{1, -1}, Cell{-1, 1}, Cell{-1, -1}}) {
        if (!diagonal && App().world->Navigation().CanStep(corner, d.x, d.y)) diagonal = d;
    }
    ASSERT_TRUE(diagonal);
    const Cell end = CellAlong(corner, *diagonal);
    Moves().walkRoute = std::deque<Cell>{CellAlong(Entry, straight->step), corner, end};
    const double started = headless.Now();
    ASSERT_TRUE(FramesUntil([&] { return !Moves().walkRoute && Moves().stepEndsAt == 0; }));
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(Walks(), (Texts{Walk(corner, 10), Walk(end, 10)}));
    // Two straight steps of 0.25 s and a diagonal one of 0.354 s, ending within a frame of each other.
    EXPECT_NEAR(headless.Now() - started, 0.25 * (2 + std::sqrt(2.0)), 2 * HeadlessRunner::DefaultFrameSeconds);
}

TEST_F(MovementTest, TheJoystickWalksOnlyOutsideItsDeadZone) {
    const auto heading = OpenHeading(1, false);
    ASSERT_TRUE(heading);
    // The two lengths lie on either side of a threshold at 0.3.
    for (const auto& [length, walks] : {std::pair{0.29f, false}, std::pair{0.31f, true}}) {
        SCOPED_TRACE(length);
        Hold(heading->input * length);
        headless.Step();
        EXPECT_EQ(Moves().stepEndsAt > 0, walks);
        Moves().ReleaseJoystick(1);
        // Lets a step that did start run out before the teleport resets the position for the next
        // length.
        Frames(1);
        App().HandlePacket(Text::Format("tp 1 {0} {1} {2}", Player, Entry.x, Entry.y));
    }
}

TEST_F(MovementTest, AnOwnMoveOrTeleportPutsThePredictionOnTheServersCell) {
    const auto heading = OpenHeading(4, false);
    ASSERT_TRUE(heading);
    for (const bool teleport : {false, true}) {
        SCOPED_TRACE(teleport ? "tp" : "mv");
        App().HandlePacket(Text::Format("tp 1 {0} {1} {2}", Player, Entry.x, Entry.y));
        Moves().walkRoute = std::deque<Cell>{CellAlong(Entry, heading->step), CellAlong(Entry, heading->step, 2),
                                            CellAlong(Entry, heading->step, 3), CellAlong(Entry, heading->step, 4)};
        // The prediction is now one cell ahead of the position the server is about to give, so
        // both packets have to pull it back.
        ASSERT_TRUE(FramesUntil([&] { return Moves().predictedCell == CellAlong(Entry, heading->step, 2); }));
        // Stands for an attack that is still walking towards its target, to see which packet drops
        // it.
        App().skills->pendingAttack = Skills::PendingAttack{0, {3, 5}, 1};
        const Cell server = CellAlong(Entry, heading->step);
        App().HandlePacket(Text::Format("{0} 1 {1} {2} {3} 10", teleport ? "tp" : "mv", Player, server.x, server.y));
        EXPECT_EQ(Moves().playerCell, server);
        EXPECT_EQ(Moves().predictedCell, server);
        EXPECT_FALSE(Moves().walkRoute);
        EXPECT_EQ(Moves().stepEndsAt, 0);
        EXPECT_EQ(App().skills->pendingAttack.has_value(), !teleport) << "only a teleport cancels the approach";
        EXPECT_EQ(App().world->PlayerAtCell(server), teleport) << "a move glides there";
        // Long enough for the one-cell glide of the move to finish; after a teleport the actor is
        // there already.
        Frames(0.13);
        EXPECT_TRUE(App().world->PlayerAtCell(server));
        App().skills->pendingAttack.reset();
    }
}

// One finished step is half of the two-step batch at speed 6. Nothing has been sent, so the
// prediction falls back to the entry cell.
TEST_F(MovementTest, MovementRefusedByTheServerSnapsTheActorBack) {
    const auto heading = OpenHeading(3, false);
    ASSERT_TRUE(heading);
    Moves().walkRoute = std::deque<Cell>{CellAlong(Entry, heading->step), CellAlong(Entry, heading->step, 2),
                                        CellAlong(Entry, heading->step, 3)};
    ASSERT_TRUE(FramesUntil([&] { return Moves().predictedCell == CellAlong(Entry, heading->step); }));
    Condition(6, false);
    headless.Step();
    EXPECT_FALSE(Moves().walkRoute);
    EXPECT_EQ(Moves().predictedCell, Entry);
    EXPECT_EQ(Moves().stepEndsAt, 0);
    EXPECT_TRUE(App().world->PlayerAtCell(Entry));
    EXPECT_EQ(Walks(), Texts{}) << "nothing went out: the batch was not full";
}

TEST_F(MovementTest, MovesWithMissingOrAbsurdFieldsAreIgnoredOrMadeInstant) {
    App().HandlePacket(Monster);
    const MobileSceneActor* monster = App().world->FindActor(3, 2001);
    ASSERT_NE(monster, nullptr);
    struct Case {
        const char* line;
        // The third row has no cell either, but there the position check below is skipped because
        // the actor does move.
        std::optional<Cell> cell;  // where the monster stands at once; none: it is not moved
    };
    const Case cases[] = {
        {"mv 3 2001 60 52", Cell{60, 52}},  // no speed: a jump
        {"mv 3 2001 50 53 -7", Cell{50, 53}},
        {"mv 3 2001 2147483647 -2147483648 5", std::nullopt},  // off the grid: it glides away, no crash
        {"mv 3 2001 x 12 5", std::nullopt},
        {"mv 3 2001", std::nullopt},
        {"mv 3 999 10 12 5", std::nullopt},
        {"tp 3 2001 51 52 9", Cell{51, 52}},
        {"mv ", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A copy, since the actor behind the pointer changes as the packet is handled. Rows build
        // on each other: each starts where the previous one left the monster.
        const Cell before = monster->Cell;
        App().HandlePacket(c.line);
        if (c.cell) {
            EXPECT_EQ(monster->Cell, *c.cell);
            // Tells a jump from a glide, which would leave the actor still moving.
            EXPECT_TRUE(monster->Stationary());
        } else if (std::string_view(c.line).find("2147483647") == std::string_view::npos) {
            EXPECT_EQ(monster->Cell, before);
        }
        // A move for an unknown id must not create an actor.
        EXPECT_EQ(App().world->FindActor(3, 999), nullptr);
        // Runs a frame on the resulting state, so trouble that shows only while updating is caught
        // too.
        headless.Step();
    }

    // The player put off the grid stays there: the joystick finds no step and a route no way.
    App().HandlePacket(Text::Format("tp 1 {0} -2147483648 2147483647", Player));
    // The minimum is written as a subtraction because 2147483648 does not fit a 32-bit int.
    EXPECT_EQ(Moves().playerCell, (Cell{-2147483647 - 1, 2147483647}));
    Hold({1, 0});
    Frames(0.5);
    Moves().ReleaseJoystick(1);
    Moves().WalkToMapCell(HeadlessApp::MapId, Entry, 0);
    Frames(0.5);
    EXPECT_EQ(Moves().predictedCell, Moves().playerCell);
    EXPECT_EQ(Walks(), Texts{});
}

// The target is six cells away and a distance of three is enough, so the route holds three steps.
// That equals one batch at speed 10, which is why exactly one walk packet is expected.
TEST_F(MovementTest, AnInteractionIsOpenedOnceTheWalkEndsWithinThreeCells) {
    Condition(10);
    const auto heading = OpenHeading(6, false);
    ASSERT_TRUE(heading);
    const Cell target = CellAlong(Entry, heading->step, 6);
    int opened = 0;
    bool available = true;
    // Both callbacks capture locals by reference, so changing the flag later is seen by the
    // pending interaction.
    Moves().ApproachWorldInteraction(target, [&] { return available; }, [&] { ++opened; });
    ASSERT_TRUE(Moves().worldInteraction);
    ASSERT_TRUE(Moves().walkRoute);
    EXPECT_EQ(Moves().walkRoute->size(), 3u);
    ASSERT_TRUE(FramesUntil([&] { return opened > 0; }));
    EXPECT_EQ(Moves().predictedCell, CellAlong(Entry, heading->step, 3));
    EXPECT_EQ(Walks(), Texts{Walk(Moves().predictedCell, 10)}) << "the cell reached goes out first";
    // Further frames show that the callback runs once and not again on each frame spent in range.
    Frames(0.5);
    EXPECT_EQ(opened, 1);

    // An interaction no longer available is dropped with its route.
    App().HandlePacket(Text::Format("tp 1 {0} {1} {2}", Player, Entry.x, Entry.y));
    Moves().ApproachWorldInteraction(target, [&] { return available; }, [&] { ++opened; });
    ASSERT_TRUE(Moves().walkRoute);
    available = false;
    headless.Step();
    EXPECT_FALSE(Moves().worldInteraction);
    EXPECT_FALSE(Moves().walkRoute);
    EXPECT_EQ(opened, 1);
}

TEST_F(MovementTest, AGroundRouteStartsWhereTheRunningStepEnds) {
    const auto heading = OpenHeading(3, false);
    ASSERT_TRUE(heading);
    Moves().walkRoute = std::deque<Cell>{CellAlong(Entry, heading->step)};
    // One frame starts the step to the first cell, so the new route has to begin at the second.
    headless.Step();
    ASSERT_GT(Moves().stepEndsAt, 0);
    Moves().WalkToMapCell(HeadlessApp::MapId, CellAlong(Entry, heading->step, 3), 0);
    ASSERT_TRUE(Moves().walkRoute);
    EXPECT_EQ(*Moves().walkRoute, (std::deque<Cell>{CellAlong(Entry, heading->step, 2), CellAlong(Entry, heading->step, 3)}));

    // Another map, or a held joystick, routes nothing.
    Moves().walkRoute.reset();
    Moves().WalkToMapCell(HeadlessApp::MapId + 1, Entry, 0);
    EXPECT_FALSE(Moves().walkRoute);
    // A zero offset gives no direction: holding the joystick is enough to block a route.
    Hold({0, 0});
    Moves().WalkToMapCell(HeadlessApp::MapId, Entry, 0);
    EXPECT_FALSE(Moves().walkRoute);
}

// The same request text serves for sitting and standing, so a stand sent before the answer could
// not be told from a second sit. The walk therefore waits and remembers that it has to stand.
TEST_F(MovementTest, AWalkWaitsForTheAnswerToASitRequestAndThenStandsFirst) {
    const auto heading = OpenHeading(2, false);
    ASSERT_TRUE(heading);
    const std::string rest = Text::Format("rest 1 1 {0}", Player);
    App().playerActionBar->RequestPlayerRest(true, headless.Now());
    ASSERT_EQ(connection->sent.back(), rest);
    Moves().walkRoute = std::deque<Cell>{CellAlong(Entry, heading->step), CellAlong(Entry, heading->step, 2)};
    // Stays well below the reply timeout, so the request is still open here.
    Frames(0.5);
    EXPECT_EQ(Moves().stepEndsAt, 0) << "no step before the reply";
    EXPECT_TRUE(Moves().standAfterRestReply);

    connection->sent.clear();
    App().HandlePacket(Text::Format("rest 1 {0} 1", Player));  // seated
    EXPECT_TRUE(Moves().playerResting);
    EXPECT_EQ(connection->sent, Texts{rest}) << "the stand request goes at once";
    // Compares with false, not with empty: true means a sit was asked for, false a stand, and
    // empty that no request is open.
    EXPECT_EQ(Moves().pendingPlayerRest, false);
    headless.Step();
    EXPECT_GT(Moves().stepEndsAt, 0) << "and the walk starts with the next frame";
}

TEST_F(MovementTest, ASeatedPlayerAsksToStandAndShowsStandingAtOnce) {
    App().HandlePacket(Text::Format("rest 1 {0} 1", Player));
    ASSERT_TRUE(Moves().playerResting);
    EXPECT_TRUE(Moves().TryStandPlayer(headless.Now()));
    EXPECT_EQ(connection->sent.back(), Text::Format("rest 1 1 {0}", Player));
    EXPECT_EQ(Moves().pendingPlayerRest, false);
    EXPECT_TRUE(Moves().TryStandPlayer(headless.Now())) << "a stand request is already on its way";

    // Without a connection nothing goes out, and the player stays seated.
    App().HandlePacket(Text::Format("rest 1 {0} 1", Player));
    connection->active = false;
    EXPECT_FALSE(Moves().TryStandPlayer(headless.Now()));
}

// While a sit request is open, standing is refused. Once it times out, the pending request and the
// wish to stand afterwards are both cleared, and the player counts as standing.
TEST_F(MovementTest, AnUnansweredRestRequestIsForgottenAfterThreeSeconds) {
    App().playerActionBar->RequestPlayerRest(true, headless.Now());
    ASSERT_EQ(Moves().pendingPlayerRest, true);
    EXPECT_FALSE(Moves().TryStandPlayer(headless.Now()));
    // Checks 0.1 s before the limit and then about 0.1 s after it, which leaves room for rounding
    // to whole frames.
    Frames(PlayerActions::RestReplySeconds - 0.1);
    EXPECT_EQ(Moves().pendingPlayerRest, true);
    Frames(0.2);
    EXPECT_FALSE(Moves().pendingPlayerRest);
    EXPECT_FALSE(Moves().standAfterRestReply);
    EXPECT_FALSE(Moves().playerResting);
    EXPECT_TRUE(Moves().TryStandPlayer(headless.Now())) << "a standing player walks at once";
}

}  // namespace
}  // namespace quorvel
