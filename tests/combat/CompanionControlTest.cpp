/*
 * Checks what the player's companions send while frames run on a manual clock: steps as "ptctl"
 * and attacks as "suctl". The fixture summons companions through packets, and the tests grant or
 * withdraw control, advance time by set amounts and look at the batches sent since the last look.
 * Times are chosen just before and just after a limit, so a changed delay shows up as a missing or
 * an extra batch. Server packets also change the companions' own state, which is read directly
 * where nothing needs to be sent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "combat/Companions.h"
#include "platform/core/Text.h"
#include "play/Movement.h"
#include "support/HeadlessApp.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

using Texts = std::vector<std::string>;
using Mode = Companions::CompanionMode;

// The player's own companions on the built-in field, driven on the manual clock: what goes out each frame.
class CompanionControlTest : public testing::Test {
protected:
    CompanionControlTest() : connection(headless.EnterWorld(Player)) {}

    static constexpr std::int32_t Player = 77;
    static constexpr std::int32_t Pebble = 4001, Ember = 4002, Slime = 9001;

    void Receive(const std::string& packet) { headless.App().HandlePacket(packet); }
    // An own companion standing at (x, y), granted and able to move at speed 10 unless told otherwise.
    void Summon(std::int32_t id, std::int32_t x, std::int32_t y, bool grant = true) {
        // The player's id in this packet is what marks the companion as the player's own.
        Receive(
            Text::Format("in 2 901 {0} {1} {2} 2 100 100 0 0 1 {3} 1 0 -1 Pebble 0 -1 0 0 0 0 0 0", id, x, y, Player));
        Receive(Text::Format("cond 2 {0} 0 0 10", id));
        // The trailing 3 grants control; the same packet with a 1 takes it back.
        if (grant) Receive(Text::Format("ctl 2 {0} 3", id));
    }
    Companions& Control() { return *headless.App().companions; }
    // Throws if the id isn't tracked, so a test can't create an entry by looking one up.
    Companions::ControlledCompanion& Of(std::int32_t id) { return Control().controlledCompanions.at(id); }
    // The batches sent by the frames since the last call.
    Texts Sent() {
        // Returns the batches in the order sent and empties the whole record, other packets
        // included. Calling it without using the result therefore discards what went before.
        Texts batches;
        for (const std::string& packet : connection.sent) {
            if (packet.starts_with("ptctl ") || packet.starts_with("suctl ")) batches.push_back(packet);
        }
        connection.sent.clear();
        return batches;
    }
    std::size_t Count(const Texts& batches, std::string_view header) {
        return static_cast<std::size_t>(
            std::ranges::count_if(batches, [&](const std::string& p) { return p.starts_with(header); }));
    }

    HeadlessApp headless;
    RecordingConnection& connection;
};

TEST_F(CompanionControlTest, OnlyGrantedCompanionsStepAndTheirStepsShareOneBatch) {
    Summon(Pebble, 44, 52, false);
    Summon(Ember, 52, 52, false);
    connection.sent.clear();
    headless.Advance(0.5);
    EXPECT_TRUE(Sent().empty()) << "not granted";
    Receive(Text::Format("ctl 2 {0} 3", Pebble));
    Receive(Text::Format("ctl 2 {0} 3", Ember));
    headless.Step();
    const Texts first = Sent();
    ASSERT_EQ(first.size(), 1u);
    // The second number is how many companions the batch holds: 2 here, and 1 after Pebble's
    // control has been withdrawn.
    EXPECT_TRUE(first[0].starts_with("ptctl 1 2 ")) << first[0];
    // The next step waits a cell's time at speed 10: 0.25 s straight.
    headless.Advance(0.2);
    EXPECT_TRUE(Sent().empty());
    // Brings the wait to 0.26 s, just over the 0.25 s a step takes.
    headless.Advance(0.06);
    EXPECT_EQ(Count(Sent(), "ptctl 1 2 "), 1u);
    // Another "ctl" takes the control back.
    Receive(Text::Format("ctl 2 {0} 1", Pebble));
    headless.Advance(0.3);
    const Texts last = Sent();
    ASSERT_EQ(last.size(), 1u);
    EXPECT_TRUE(last[0].starts_with(Text::Format("ptctl 1 1 {0} ", Ember))) << last[0];
    // Staying, nothing is sent whatever happens.
    Control().SetCompanionMode(Ember, Mode::Stay);
    headless.Advance(0.3);
    // Moves the player far away, which would make a following companion walk; one told to stay
    // doesn't.
    headless.App().movement->predictedCell = {30, 30};
    headless.Advance(0.3);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(CompanionControlTest, AServerMoveHoldsTheNextStep) {
    Summon(Pebble, 44, 52);
    headless.Step();
    ASSERT_EQ(Sent().size(), 1u);
    headless.Advance(0.3);
    // Discards the batches so far, as only the state after the server's move matters here.
    Sent();
    Receive(Text::Format("mv 2 {0} 46 52 10", Pebble));
    // No frame runs between the packet and this check, so the hold is measured from the moment the
    // move arrived. The planned route is dropped with it, since it no longer starts where the
    // companion stands.
    EXPECT_NEAR(Of(Pebble).NextMoveAt, headless.Now() + 0.15, 1e-9);
    EXPECT_FALSE(Of(Pebble).Route);
}

TEST_F(CompanionControlTest, AttacksWaitTheirCooldownAndTheServersOwn) {
    // Stands right beside the slime's cell, so the attack goes out without a step first.
    Summon(Pebble, 48, 53);
    Receive(Text::Format("in 3 1 {0} 48 54 2 100 100 0 0 0 -1 1 0 -1 - 0 -1 0 0 0 0 0 0 Slime", Slime));
    headless.Step();
    Sent();
    Control().AssistPlayerWithCompanions(Slime);
    headless.Step();
    // The whole list is compared, so a step sent together with the attack would fail the test as
    // well.
    EXPECT_EQ(Sent(), (Texts{Text::Format("suctl 1 1 {0} 3 {1}", Pebble, Slime)}));
    EXPECT_TRUE(Of(Pebble).AttackRequested);
    headless.Advance(0.9);
    EXPECT_TRUE(Sent().empty()) << "1 s between two requests";
    // The server's answer names a cooldown of 2.5 s.
    Receive(Text::Format("su 2 {0} 3 {1} 1 25 1 0 0 0 1 0 12 0 0 0", Pebble, Slime));
    EXPECT_FALSE(Of(Pebble).AttackRequested);
    // The 25 in the answer counts tenths of a second. It replaces the wait of 1 s and runs from
    // the arrival of the answer: nothing goes out after 2.4 s, and one attack does after 2.6 s.
    EXPECT_NEAR(Of(Pebble).NextAttackAt, headless.Now() + 2.5, 1e-9);
    headless.Advance(2.4);
    EXPECT_TRUE(Sent().empty());
    headless.Advance(0.2);
    EXPECT_EQ(Count(Sent(), "suctl "), 1u);
}

TEST_F(CompanionControlTest, AnIdleDefenderStrikesBackAtDamageAndNotAtAMiss) {
    Summon(Pebble, 46, 52);
    headless.Advance(0.5);
    struct Case {
        const char* kind;
        bool strikes;
    };
    const Case cases[] = {{"1", false}, {"2", false}, {"0", true}, {"3", true}, {"5", true}, {"6", true}};
    for (const Case& c : cases) {
        // Clears what the previous case left, so that a target found below can only come from this
        // packet.
        Of(Pebble).Target = 0;
        Of(Pebble).Route.reset();
        Of(Pebble).NextMoveAt = 0;
        Receive(Text::Format("su 3 {0} 2 {1} 1 10 1 0 0 0 1 0 7 {2} 0 0", Slime, Pebble, c.kind));
        EXPECT_EQ(Of(Pebble).Target, c.strikes ? Slime : 0) << c.kind;
        // Striking back isn't an assist, and the checks after the loop depend on that difference.
        EXPECT_FALSE(Of(Pebble).AssistingPlayer);
    }
    // Selecting the player alone: an assisting defender stops, one striking back goes on.
    Control().AssistPlayerWithCompanions(Slime + 1);
    Control().SelectControlledActors(0, false);
    EXPECT_EQ(Of(Pebble).Target, 0);
    Control().SelectControlledActors(0, true);
    // This damage sets the target without an assist, so the same call that stopped the companion
    // before now leaves it fighting.
    Receive(Text::Format("su 3 {0} 2 {1} 1 10 1 0 0 0 1 0 7 0 0 0", Slime, Pebble));
    Control().SelectControlledActors(0, false);
    EXPECT_EQ(Of(Pebble).Target, Slime);
}

TEST_F(CompanionControlTest, ModesThatNeedATapWaitForIt) {
    Summon(Pebble, 46, 52);
    // Move needs a place, so the call only stores a pending command. Choosing a mode that needs no
    // tap cancels it.
    Control().SetCompanionMode(Pebble, Mode::Move);
    ASSERT_TRUE(Control().companionCommand);
    EXPECT_EQ(Of(Pebble).Mode, Mode::Defend) << "until the tap";
    Control().SetCompanionMode(Pebble, Mode::Defend);
    EXPECT_FALSE(Control().companionCommand);
    Control().SetCompanionMode(Pebble + 5, Mode::Attack);
    EXPECT_FALSE(Control().companionCommand) << "not tracked";
    // A companion that leaves the view is forgotten, so looking it up with Of would throw from
    // here on.
    Receive(Text::Format("out 2 {0}", Pebble));
    EXPECT_FALSE(Control().controlledCompanions.contains(Pebble));
}

}  // namespace
}  // namespace quorvel
