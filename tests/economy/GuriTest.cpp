/*
 * Covers the guri actions: the parsing of delay packets, the range test for a destination and the
 * live behaviour in a headless world. A delay packet shows a prompt and sends its embedded reply
 * when the time is up, while a guri 1 packet opens a choice of destination that expires by itself.
 * Choice and wait share two fields: guriRadius is above 0 while the player may choose, and
 * guriTeleportExpires stays set until an answer or the timeout. The two tables need no world, as
 * they call static functions of Guri.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "combat/Skills.h"
#include "economy/Guri.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "play/Movement.h"
#include "support/HeadlessApp.h"
#include "support/RecordingConnection.h"

namespace quorvel {
namespace {

constexpr std::int32_t Player = 77;

// One packet and what the parser must make of it. The reply and caption are compared only for
// accepted packets.
struct DelayCase {
    const char* packet;
    bool accepted;
    const char* reply;
    const char* caption;
};

class GuriDelayParse : public ::testing::TestWithParam<DelayCase> {};

TEST_P(GuriDelayParse, AcceptsOnlyTheKnownForms) {
    std::int32_t milliseconds = -1;
    std::string reply, caption;
    const bool accepted = Guri::TryParseGuriDelay(GamePacket(GetParam().packet), Player, milliseconds, reply, caption);
    ASSERT_EQ(accepted, GetParam().accepted);
    // After a refusal nothing is asked of the output arguments, so callers must not read them.
    if (!accepted) return;
    EXPECT_EQ(reply, GetParam().reply);
    EXPECT_EQ(caption, GetParam().caption);
}

// The reply is the text after the # with each ^ turned into a space. The refused rows sit next to
// accepted ones and change one thing: 4000 for 5000 ms, 10 for 0 ms, player 78 for 77, 256 for
// 255. Negative times, 65536 ms, a missing # and a trailing word are refused too.
INSTANTIATE_TEST_SUITE_P(
    Forms, GuriDelayParse,
    ::testing::Values(DelayCase{"delay 5000 1 #guri^710^3^7^21", true, "guri 710 3 7 21", "Teleporting..."},
                      DelayCase{"delay 4000 1 #guri^710^3^7^21", false, "", ""},
                      DelayCase{"delay 5000 1 #guri^710^3^7^0", false, "", ""},
                      DelayCase{"delay 5000 1 #guri^710^-1^7^21", false, "", ""},
                      DelayCase{"delay 2000 4 #guri^400^9", true, "guri 400 9", "Harvesting..."},
                      DelayCase{"delay 0 4 #guri^400^9", false, "", ""},
                      DelayCase{"delay 0 4 #guri^5^1^77^0^3", true, "guri 5 1 77 0 3", "Gathering…"},
                      DelayCase{"delay 3000 4 #guri^5^1^77^0^3", true, "guri 5 1 77 0 3", "Gathering…"},
                      DelayCase{"delay 3000 4 #guri^5^1^78^0^3", false, "", ""},
                      DelayCase{"delay 0 4 #guri^5^1^77^0^4", true, "guri 5 1 77 0 4", "Harvesting…"},
                      DelayCase{"delay 10 4 #guri^5^1^77^0^4", false, "", ""},
                      DelayCase{"delay 5000 7 #u_i^1^77^255^4^2", true, "u_i 1 77 255 4 2", "Returning..."},
                      DelayCase{"delay 5000 7 #u_i^1^77^256^4^2", false, "", ""},
                      DelayCase{"delay 5000 7 #u_i^1^77^1^4^5", false, "", ""},
                      DelayCase{"delay -1 4 #guri^5^1^77^0^3", false, "", ""},
                      DelayCase{"delay 65536 4 #guri^5^1^77^0^3", false, "", ""},
                      DelayCase{"delay 3000 4 guri^5^1^77^0^3", false, "", ""},
                      DelayCase{"delay 3000 4 #guri^5^1^77^0^3 x", false, "", ""}));

// The offset is counted from the origin, with the radius fixed at 3 by the test.
struct RangeCase {
    std::int32_t skill;
    Cell offset;
    bool inRange;
};

class GuriRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(GuriRange, SquareForMostSkillsADiscForTheOthers) {
    const Cell origin{10, 10};
    // The y offset is subtracted, so {0, -3} means the cell {10, 13}.
    const Cell cell{origin.x + GetParam().offset.x, origin.y - GetParam().offset.y};
    EXPECT_EQ(Guri::GuriDestinationInRange(origin, cell, 3, GetParam().skill), GetParam().inRange);
}

// Skill 100 uses the square: {3, 3} is in because neither axis exceeds 3. On the disc {3, 1} is
// out, as 9 + 1 = 10 is more than 3 * 3 = 9. For skill 277 the diagonal {3, 3} is in although 9 +
// 9 = 18, and {4, 4} is out.
INSTANTIATE_TEST_SUITE_P(Cells, GuriRange,
                         ::testing::Values(RangeCase{100, {3, 3}, true}, RangeCase{100, {4, 0}, false},
                                           RangeCase{100, {0, -3}, true}, RangeCase{277, {2, 2}, true},
                                           RangeCase{277, {3, 3}, true}, RangeCase{277, {4, 4}, false},
                                           RangeCase{277, {2, 1}, true}, RangeCase{277, {3, 1}, false},
                                           RangeCase{0, {3, 0}, true}, RangeCase{0, {-3, 1}, false}));

// The guri actions in the world on the manual clock.
class GuriTest : public ::testing::Test {
protected:
    GuriTest() : connection(headless.EnterWorld(Player)) {}

    MobileApp& App() { return headless.App(); }
    Guri& Actions() { return *App().guri; }
    void Receive(const std::string& line) {
        connection.Receive(line);
        headless.Step();
    }
    std::vector<std::string> Sent() const { return connection.SentStartingWith({"guri", "u_i"}); }

    // Comes before connection because the constructor uses it to bind that reference.
    HeadlessApp headless;
    RecordingConnection& connection;
};

TEST_F(GuriTest, ATimedActionFillsItsPromptThenSendsItsReply) {
    Receive("delay 5000 1 #guri^710^3^7^21");
    // The start of the action is reported at once; the reply follows only at the end.
    EXPECT_EQ(Sent(), std::vector<std::string>{"guri 2"});
    EXPECT_TRUE(Actions().guriPrompt->IsDisplayed());
    EXPECT_EQ(Actions().guriPromptText->Text(), "Teleporting...");
    EXPECT_FALSE(Actions().guriCancel->IsDisplayed()) << "only a destination choice can be cancelled";
    headless.Advance(2.5);
    EXPECT_EQ(Sent().size(), 1u);
    // 2.5 + 2.6 = 5.1 s, just past the 5 s of the packet.
    headless.Advance(2.6);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"guri 2", "guri 710 3 7 21"}));
    EXPECT_FALSE(Actions().guriPrompt->IsDisplayed());

    // A teleport reply is dropped once the player's confirmed cell moved; a gathering reply is not.
    Receive("delay 5000 1 #guri^710^3^7^21");
    App().movement->playerCell.x += 1;
    headless.Advance(5.1);
    // The last line sent is still the start report of this second action, so its reply never left.
    EXPECT_EQ(Sent().back(), "guri 2");
    Receive("delay 0 4 #guri^5^1^77^0^3");
    // Changed between the frame that took the packet and the one that sends the reply, so the move
    // falls inside the action.
    App().movement->playerCell.x += 1;
    headless.Step();
    EXPECT_EQ(Sent().back(), "guri 5 1 77 0 3") << "sent at the next step";
}

TEST_F(GuriTest, TheDestinationChoiceLastsTheSkillsIntervalAtMostTenSeconds) {
    // Tenths of a second: 25 gives 2.5 s, 150 would give 15 s and is cut to 10, and 0 also gives
    // 10.
    for (const auto& [tenths, seconds] : std::vector<std::pair<std::int32_t, double>>{{25, 2.5}, {0, 10}, {150, 10}}) {
        App().skills->skillRanges[900].IntervalTenths = tenths;
        // Names the skill whose interval applies, so it has to be set before the packet arrives.
        App().skills->guriCastSkill = 900;
        Receive("guri 1 3 0");
        ASSERT_EQ(Actions().guriRadius, 3);
        EXPECT_DOUBLE_EQ(Actions().guriTeleportExpires, headless.Now() + seconds) << tenths;
        EXPECT_EQ(Actions().guriPromptText->Text(), "Tap a destination");
        EXPECT_TRUE(Actions().guriCancel->IsDisplayed());
        EXPECT_TRUE(Actions().TrySelectGuriDestination({0.5f, 0.5f})) << "every tap is swallowed while choosing";
        headless.Advance(seconds + 0.05);
        EXPECT_EQ(Actions().guriRadius, 0);
        EXPECT_EQ(Actions().guriTeleportExpires, 0);
    }
    // Two forms of cancel and the player's own use of skill 900 each end the wait.
    for (const char* ending : {"cancel 2 0", "cancel 0 1 77", "su 1 77 3 88 900 0"}) {
        App().skills->guriCastSkill = 900;
        Receive("guri 1 3 0");
        // With the radius at 0 and the expiry still running, no destination can be chosen but
        // movement stays blocked until the answer.
        Actions().guriRadius = 0;  // a destination was sent: the wait
        EXPECT_TRUE(Actions().GuriMovementBlocked());
        Receive(ending);
        EXPECT_EQ(Actions().guriTeleportExpires, 0) << ending;
    }
    // A radius of 0, one of 40000 and a last number of 1 are all refused, so no choice opens.
    Receive("guri 1 0 0");
    Receive("guri 1 40000 0");
    Receive("guri 1 3 1");
    EXPECT_EQ(Actions().guriRadius, 0);
}

TEST_F(GuriTest, ProgressMarksOverActors) {
    // The mark is keyed by the pair of numbers after the 5, here {3, 88}.
    Receive("guri 5 3 88 40 0");
    ASSERT_TRUE(Actions().guriProgress.contains({3, 88}));
    EXPECT_EQ(Actions().guriProgress.at({3, 88})->Text(), "\u2026");
    // The number 4 in the first place and a value that is not a number add no mark.
    Receive("guri 5 4 89 40 0");
    Receive("guri 5 3 90 x 0");
    EXPECT_EQ(Actions().guriProgress.size(), 1u);
    // A value of 0 takes the mark away; below, an out packet for the actor does the same.
    Receive("guri 5 3 88 0 0");
    EXPECT_TRUE(Actions().guriProgress.empty());
    Receive("guri 5 1 91 5 0");
    Receive("out 1 91");
    EXPECT_TRUE(Actions().guriProgress.empty());
}

}  // namespace
}  // namespace quorvel
