/*
 * Feeds server text packets to a headless app and checks the numbers that then float over an
 * actor: their size, colour, delay, lifetime, shake and spacing. The fixture enters the world and
 * spawns one monster before each test body runs. A packet goes through the recording connection
 * and one app step, after which a test reads the app's own list of numbers. Advancing the app's
 * clock then starts, moves and removes them.
 */
#include "world/MobileDamageNumbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/MobileApp.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Image.h"
#include "support/HeadlessApp.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

constexpr std::int32_t Player = 77;
constexpr std::int32_t Monster = 2003;
constexpr Cell Entry = HeadlessApp::EntryCell;

// A hit of (attacker type, id) on the monster for `amount` with that hit mode.
std::string Strike(std::int32_t attackerType, std::int32_t attacker, std::int32_t amount, std::int32_t hitMode) {
    // The argument order differs from the packet order: the target id is {2}, while amount and hit
    // mode come last as {3} and {4}. The literal 3 before the target is its type, as in the "in"
    // and "out" packets.
    return Text::Format("su {0} {1} 3 {2} 0 0 0 0 0 0 1 80 {3} {4} 0 0", attackerType, attacker, Monster, amount,
                        hitMode);
}

class MobileDamageNumbersTest : public ::testing::Test {
protected:
    MobileDamageNumbersTest() : connection(headless.EnterWorld(Player)) {
        Receive(Text::Format("in 3 2 {0} {1} {2} 2 100 100 0 0 0 -1 1 0 -1 - 0 -1 0 0 0 0 0 0", Monster, Entry.x + 2,
                             Entry.y));
    }

    MobileDamageNumbers& Numbers() { return *headless.App().damageNumbers; }
    void Receive(const std::string& packet) {
        connection.Receive(packet);
        headless.Step();
    }
    // The reference points into the live list, so a test copies whatever it needs after the list
    // changes. EXPECT_EQ is used because gtest's fatal ASSERT macros only work in functions
    // returning void.
    const MobileDamageNumbers::NumberView& Only() {
        EXPECT_EQ(Numbers().numbers.size(), 1u);
        return Numbers().numbers.front();
    }
    // The width must have been set as a Length; std::get throws if the variant holds another type.
    static float Percent(const ui::Element& element) {
        return std::get<ui::Length>(*element.Style().Get(ui::PropertyId::Width)).value;
    }

    // Members are initialised in declaration order, and connection comes from headless.EnterWorld,
    // so headless has to stay first.
    HeadlessApp headless;
    RecordingConnection& connection;
};

TEST_F(MobileDamageNumbersTest, AnAmountIsARowOfDigitCellsOverTheActor) {
    // An amount of 0 with hit mode 0 adds no number, whereas hit mode 1 turns the same 0 into a
    // word.
    Receive(Strike(1, Player, 0, 0));
    EXPECT_TRUE(Numbers().numbers.empty());

    Receive(Strike(1, Player, 1204, 0));
    const auto& number = Only();
    EXPECT_EQ(number.Width, 4 * 31);
    EXPECT_EQ(number.Height, 42);
    EXPECT_EQ(number.Style, MobileDamageNumbers::Style::Blue);
    ASSERT_EQ(number.Element->ChildCount(), 4u);
    const auto& two = static_cast<const ui::Image&>(number.Element->ChildAt(1));
    // Four digits share the row equally, so each cell is 100 / 4 = 25 percent wide.
    EXPECT_FLOAT_EQ(Percent(two), 25);
    // The digit 2 sits at (31, 0) of the 124 × 126 atlas.
    EXPECT_FLOAT_EQ(two.Uv().x, 31.0f / 124);
    EXPECT_FLOAT_EQ(two.Uv().y, 0);
    // A cell is 31 × 42 pixels, a quarter of the atlas width and a third of its height.
    EXPECT_FLOAT_EQ(two.Uv().width, 31.0f / 124);
    EXPECT_FLOAT_EQ(two.Uv().height, 42.0f / 126);
}

TEST_F(MobileDamageNumbersTest, AStrikeWaitsItsDelayThenLivesOneSecond) {
    Receive(Strike(3, 9, 57, 0));
    ASSERT_EQ(Only().Style, MobileDamageNumbers::Style::Red);
    // Held separately because the number leaves the list at its end, and the row's parent is still
    // checked after that.
    const ElementRef row = Only().Element;
    // The waits bracket the times: the row appears between 0.30 and 0.35 s, is still there at 1.25
    // s and is gone by 1.35 s.
    headless.Advance(0.3);
    EXPECT_FALSE(row->IsVisible());
    headless.Advance(0.05);
    EXPECT_TRUE(row->IsVisible());
    EXPECT_GT(row->LayoutRect().width, 0);
    headless.Advance(0.9);
    EXPECT_TRUE(row->IsVisible());
    headless.Advance(0.1);
    EXPECT_TRUE(Numbers().numbers.empty());
    EXPECT_EQ(row->Parent(), nullptr);
}

TEST_F(MobileDamageNumbersTest, ACriticalHitShakesWhenItsNumberStarts) {
    MobileWorld& world = *headless.App().world;
    Receive(Strike(1, Player, 300, 3));
    EXPECT_TRUE(Only().Shake);
    // A negative time means that no critical shake has happened yet.
    EXPECT_LT(world.criticalShakeAt, 0);
    headless.Advance(0.33);
    EXPECT_FALSE(Only().Shake);
    // The flag is spent once the number starts, and the world records that moment, which has to
    // match the time at which this wait ends.
    EXPECT_NEAR(world.criticalShakeAt, headless.Now(), 1e-6);
}

TEST_F(MobileDamageNumbersTest, ANumberKeepsFloatingWhereItsActorLeft) {
    Receive(Strike(1, Player, 12, 0));
    // Copied by value, since comparing the live number's anchor with itself would prove nothing.
    const glm::vec3 anchor = Only().Anchor;
    Receive(Text::Format("out 3 {0}", Monster));
    headless.Advance(0.5);
    EXPECT_EQ(Only().Anchor, anchor);
    EXPECT_TRUE(Only().Element->IsVisible());
}

TEST_F(MobileDamageNumbersTest, RecoveryIsGreenOrBlueWithoutTheGreenAtlas) {
    Receive(Text::Format("rc 3 {0} 40", Monster));
    const auto& green = static_cast<const ui::Image&>(Only().Element->ChildAt(0));
    EXPECT_EQ(green.GetTexture(), Numbers().atlases[3]);
    // With this slot null, a new recovery number has to fall back to atlas 0.
    Numbers().atlases[3] = nullptr;
    Numbers().Add(3, Monster, 40, MobileDamageNumbers::Style::Recovery, 0, false);
    ASSERT_EQ(Numbers().numbers.size(), 2u);
    const auto& blue = static_cast<const ui::Image&>(Numbers().numbers.back().Element->ChildAt(0));
    EXPECT_EQ(blue.GetTexture(), Numbers().atlases[0]);
}

TEST_F(MobileDamageNumbersTest, AMissShowsItsWordNeverShaking) {
    Receive(Strike(1, Player, 0, 1));
    EXPECT_EQ(Only().Width, 46);
    EXPECT_EQ(Only().Height, 19);
    EXPECT_FALSE(Only().Shake);
    // The negative result selects another word, 42 wide instead of 46.
    Numbers().AddResult(3, Monster, -2, MobileDamageNumbers::Style::Red, 0);
    EXPECT_EQ(Numbers().numbers.back().Width, 42);
}

// Numbers over one actor that start together or close together, as the stand-in sends them: the first one rises
// from the anchor, and while any two float over the monster their rows never touch.
TEST_F(MobileDamageNumbersTest, NumbersOverOneActorNeverMeet) {
    struct Case {
        std::string name;
        // Each packet with the seconds waited after it.
        std::vector<std::pair<std::string, double>> packets;
    };
    // A strike's number starts about a third of a second after its packet, so the 0.32 s wait
    // before the heal brings both starts together.
    const std::vector<Case> cases{
        {"a hit and a miss in one strike's frame", {{Strike(1, Player, 1204, 0), 0}, {Strike(1, 5, 0, 1), 0}}},
        {"three hits at once", {{Strike(1, Player, 1204, 0), 0}, {Strike(1, 5, 87, 0), 0}, {Strike(1, 6, 9, 0), 0}}},
        {"a pup's hit and its owner's", {{Strike(2, 9, 40, 0), 0}, {Strike(1, Player, 1204, 0), 0}}},
        {"a hit and a heal that start together",
         {{Strike(1, Player, 1204, 0), 0.32}, {Text::Format("rc 3 {0} 40", Monster), 0}}},
        {"a hit while another is still near the anchor", {{Strike(1, Player, 1204, 0), 0.1}, {Strike(1, 5, 31, 0), 0}}},
        {"a critical hit and its bleed", {{Strike(1, Player, 52, 3), 0}, {Text::Format("dm 3 {0} 6", Monster), 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one app, so numbers left from the previous case would spoil the count
        // below.
        Numbers().Clear();
        for (const auto& [packet, wait] : c.packets) {
            Receive(packet);
            headless.Advance(wait);
        }
        ASSERT_EQ(Numbers().numbers.size(), c.packets.size());
        // Chosen by start time rather than list position, because a later packet may start its
        // number earlier.
        const auto first = std::ranges::min_element(Numbers().numbers, {}, &MobileDamageNumbers::NumberView::StartsAt);
        EXPECT_EQ(first->Lift, 0);
        // Numbers drop out of the list as they expire, so the rows are kept here under fixed
        // indexes.
        std::vector<ElementRef> rows;
        for (const auto& number : Numbers().numbers) rows.push_back(number.Element);
        int together = 0;
        // 70 frames of 0.02 s make 1.4 s, enough for the delay and the one-second life.
        for (int frame = 0; frame < 70 && !Numbers().numbers.empty(); ++frame) {
            headless.Advance(0.02);
            for (std::size_t i = 0; i < rows.size(); ++i) {
                for (std::size_t j = i + 1; j < rows.size(); ++j) {
                    // A row without a parent has expired and an invisible one has not started, so
                    // neither can collide.
                    if (!rows[i]->Parent() || !rows[j]->Parent() || !rows[i]->IsVisible() || !rows[j]->IsVisible()) {
                        continue;
                    }
                    ++together;
                    const ui::Rect a = rows[i]->WorldBound(), b = rows[j]->WorldBound();
                    EXPECT_TRUE(a.Intersect(b).Empty())
                        << "at " << headless.Now() << " s row " << i << " (" << a.y << ".." << a.Bottom()
                        << ") runs into row " << j << " (" << b.y << ".." << b.Bottom() << ")";
                }
            }
        }
        // Counts visible pairs per frame, so a case cannot pass merely because its rows were never
        // shown together.
        EXPECT_GT(together, 10);
    }
}

TEST_F(MobileDamageNumbersTest, TheBuiltInTracksRiseAndFade) {
    EXPECT_FALSE(Numbers().rise.Offset.Times.empty());
    EXPECT_FALSE(Numbers().drift.Scale.Times.empty());
    EXPECT_FLOAT_EQ(Numbers().fade.Sample(0, glm::vec3(1), 0).x, 1);
    // Time 1000 is the end of a number's one-second life, where it must have faded out completely.
    EXPECT_FLOAT_EQ(Numbers().fade.Sample(1000, glm::vec3(1), 0).x, 0);
    EXPECT_GT(Numbers().rise.Offset.Sample(1000, glm::vec3(0), 0).y, 0.5f);
}

}  // namespace
}  // namespace quorvel
