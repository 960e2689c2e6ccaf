/*
 * Feeds status packets to the app and compares the state they leave: timed buffs and the gauge,
 * static bonuses, specialist points, timed bonuses and worn equipment. The packets go straight to
 * the game window handler and no frame is run, so the clock stands still between a packet and its
 * check. Most tests are sequences in which a step starts from the result of the one before. Many
 * of the packets are malformed or out of range and have to leave that result unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "combat/Buffs.h"
#include "combat/Equipment.h"
#include "combat/Specialists.h"
#include "platform/core/Preferences.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

// A buff entry as the tests compare it: card, seconds of timer, gauge value and maximum.
struct Shown {
    std::int32_t card;
    double seconds;
    std::int32_t value;
    std::int32_t maximum;
    // Lets whole vectors be compared with EXPECT_EQ, order included.
    friend bool operator==(const Shown&, const Shown&) = default;
};

// Reduces the entries to what the tests compare. The end time depends on the clock, so it is
// checked here against the duration and left out of the result; this holds only if the time passed
// in is that of the packet's arrival.
std::vector<Shown> Entries(const std::vector<Buffs::BuffEntry>& entries, double now) {
    std::vector<Shown> shown;
    for (const auto& entry : entries) {
        // A timer starts when its packet arrives.
        if (entry.Duration > 0) {
            EXPECT_NEAR(entry.EndsAt - now, entry.Duration, 1e-6) << entry.Card;
        }
        shown.push_back({entry.Card, entry.Duration, entry.Value, entry.Maximum});
    }
    return shown;
}

// GoogleTest finds this function through the argument's namespace and uses it to print the values
// when a comparison fails.
void PrintTo(const Shown& s, std::ostream* os) {
    *os << "{" << s.card << ", " << s.seconds << ", " << s.value << ", " << s.maximum << "}";
}

class CharacterStatusTest : public testing::Test {
protected:
    CharacterStatusTest() { headless.EnterWorld(77); }

    MobileApp& App() { return headless.App(); }
    void Receive(const std::string& packet) { App().HandleGameWindowPacket(GamePacket(packet)); }

    HeadlessApp headless;
};

TEST_F(CharacterStatusTest, TimedBuffsAndTheGaugeFollowThePlayersOwnPackets) {
    struct Step {
        const char* packet;
        std::vector<Shown> after;
    };
    // A timed entry is "0.card.tenths", so "0.12.300" gives card 12 for 30 s. With card 0 the
    // outer numbers are the gauge, so "40.0.100" is 40 of 100. A duration of 0 removes its card
    // and a gauge value of 0 removes the gauge.
    const Step steps[] = {
        {"bf 1 77 0.12.300 40.0.100", {{12, 30, 0, 0}, {0, 0, 40, 100}}},
        {"bf 1 77 0.13.15 0.12.50", {{12, 5, 0, 0}, {0, 0, 40, 100}, {13, 1.5, 0, 0}}},  // replaced in place
        {"bf 1 78 0.14.10", {{12, 5, 0, 0}, {0, 0, 40, 100}, {13, 1.5, 0, 0}}},          // someone else's
        {"bf 2 77 0.14.10", {{12, 5, 0, 0}, {0, 0, 40, 100}, {13, 1.5, 0, 0}}},
        {"bf 1 77", {{12, 5, 0, 0}, {0, 0, 40, 100}, {13, 1.5, 0, 0}}},
        {"bf 1 77 5.14.10 0.40000.1 0.-1.1 x.14.1 0.14 0.14.10",
         {{12, 5, 0, 0}, {0, 0, 40, 100}, {13, 1.5, 0, 0}, {14, 1, 0, 0}}},  // only the last entry is one
        {"bf 1 77 0.12.0 0.0.100", {{13, 1.5, 0, 0}, {14, 1, 0, 0}}},
        {"c_map", {}},
    };
    for (const auto& step : steps) {
        Receive(step.packet);
        EXPECT_EQ(Entries(App().buffs->timedBuffs, headless.Now()), step.after) << step.packet;
    }
}

TEST_F(CharacterStatusTest, StaticBonusesComeAndGoByCard) {
    struct Step {
        const char* packet;
        std::vector<Shown> after;
    };
    // The number after the 1 is a duration in tenths: 600 gives 60 s, while none or a negative one
    // gives a bonus without a timer. The huge one is cut to 2147483.6 s, the longest whole tenth
    // whose milliseconds fit a signed 32-bit integer. A 0 in second place removes the card, and
    // 999 clears all of them even if the card can't be read.
    const Step steps[] = {
        {"vb 12 1", {{12, 0, 0, 0}}},
        {"vb 12 1 -5", {{12, 0, 0, 0}}},
        {"vb 20 1 100000000", {{12, 0, 0, 0}, {20, 2147483.6, 0, 0}}},
        {"vb 12 1 600", {{12, 60, 0, 0}, {20, 2147483.6, 0, 0}}},
        {"vb 21 1 x", {{12, 60, 0, 0}, {20, 2147483.6, 0, 0}}},  // stores nothing
        {"vb 0 1", {{12, 60, 0, 0}, {20, 2147483.6, 0, 0}}},
        {"vb 32768 1", {{12, 60, 0, 0}, {20, 2147483.6, 0, 0}}},
        {"vb 12 5", {{12, 60, 0, 0}, {20, 2147483.6, 0, 0}}},
        {"vb 12 0", {{20, 2147483.6, 0, 0}}},
        {"vb x 999", {}},
    };
    for (const auto& step : steps) {
        Receive(step.packet);
        EXPECT_EQ(Entries(App().buffs->staticBonuses, headless.Now()), step.after) << step.packet;
    }
}

TEST_F(CharacterStatusTest, SpecialistPointsAndTimedBonuses) {
    Receive("sp 12 300");
    EXPECT_EQ(App().specialists->specialistPoints, std::pair(12, 300));
    // Too few numbers, too many, a negative one and an unreadable one each leave the earlier
    // points in place.
    for (const char* ignored : {"sp 12", "sp 12 300 1", "sp -1 300", "sp 12 x"}) {
        Receive(ignored);
        EXPECT_EQ(App().specialists->specialistPoints, std::pair(12, 300)) << ignored;
    }

    const double now = headless.Now();
    // Only the first of the four entries is kept: an id of 0, an id of 70000 and an unreadable
    // time are skipped one by one, without losing the rest of the packet.
    Receive("tbi 1012.60 0.5 70000.5 1013.x");
    ASSERT_EQ(App().buffs->timedBonuses.size(), 1u);
    EXPECT_EQ(App().buffs->timedBonuses[0].Id, 1012);
    // Exact equality works because no frame has run since the time was read.
    EXPECT_DOUBLE_EQ(App().buffs->timedBonuses[0].EndsAt, now + 60);
    Receive("tbi 1.1 2.2 3.3 4.4 5.5");
    EXPECT_EQ(App().buffs->timedBonuses.size(), 1u) << "more than four bonuses drop the packet";
    // A packet without entries is valid and clears the list, unlike the overlong one above.
    Receive("tbi");
    EXPECT_TRUE(App().buffs->timedBonuses.empty());
}

TEST_F(CharacterStatusTest, EveryEquipPacketRebuildsTheWornEquipment) {
    Receive("equip 0.1012.5.7 12.900.0.0");
    // An entry reads slot, vnum, rarity, upgrade. Slots 32 and -1, a vnum of 0, an unreadable
    // number and a missing field are all skipped, which leaves slots 1 and 5. Slots 0 and 12 of
    // the first packet are gone too, as nothing is carried over. A negative rarity is valid.
    Receive("equip 1.2000.3.2 32.5.0.0 -1.5.0.0 2.0.1.1 3.7.x.1 4.8.1 5.9.-2.0");
    ASSERT_EQ(App().equipment->wornEquipment.size(), 2u);
    EXPECT_EQ(App().equipment->wornEquipment.at(1).Vnum, 2000);
    EXPECT_EQ(App().equipment->wornEquipment.at(1).Rarity, 3);
    EXPECT_EQ(App().equipment->wornEquipment.at(1).Upgrade, 2);
    EXPECT_EQ(App().equipment->wornEquipment.at(5).Rarity, -2);
}

}  // namespace
}  // namespace quorvel
