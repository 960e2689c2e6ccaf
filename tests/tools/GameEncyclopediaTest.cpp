/*
 * Asks the encyclopedia for its text answers over a freshly built GameWorld and compares them
 * packet by packet. The index test follows a cursor from page to page, the table test pairs
 * requests with complete answers, and the last test checks reported positions against the actors
 * the world holds.
 */
#include "testserver/GameEncyclopedia.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "catalogs/CatalogData.h"
#include "platform/core/Text.h"

namespace quorvel::testserver {
namespace {

using Packets = std::vector<std::string>;

class GameEncyclopediaTest : public testing::Test {
protected:
    GameWorld world;
    // Must stay declared after world: members are built in declaration order, and this one takes
    // world in its initialiser.
    GameEncyclopedia encyclopedia{world};
};

TEST_F(GameEncyclopediaTest, TheIndexComesInPagesThatEndWithTheNextCursor) {
    std::size_t listed = 0;
    std::int32_t cursor = 0;
    // The limit of 100 pages ends the loop if the cursor never turns negative; the check for -1
    // below then fails instead of the test hanging.
    for (int page = 0; cursor >= 0 && page < 100; ++page) {
        const Packets answer = encyclopedia.Answer(Text::Format("itemary list {0}", cursor));
        ASSERT_EQ(answer.size(), 2u);
        const auto entries = Text::SplitFields(answer[0]);
        ASSERT_GE(entries.size(), 2u);
        EXPECT_EQ(entries[0], "itemary_list");
        // The first two fields are not entries. The size check above keeps the unsigned
        // subtraction from wrapping.
        EXPECT_LE(entries.size() - 2, GameEncyclopedia::IndexPage);
        listed += entries.size() - 2;
        const auto end = Text::SplitFields(answer[1]);
        ASSERT_EQ(end.size(), 3u);
        EXPECT_EQ(end[1], std::to_string(cursor));
        cursor = Text::ParseInt(end[2]);
    }
    EXPECT_EQ(cursor, -1);
    EXPECT_EQ(listed, catalogs::Items().size());
}

TEST_F(GameEncyclopediaTest, EveryRequestEndsWithItsEndPacket) {
    struct Case {
        const char* request;
        Packets answer;
    };
    // A request that is understood but finds nothing still gets its end packet, while a malformed
    // number, one out of range or an unknown word gets no packet at all. Spaces and percent signs
    // inside a field are escaped because fields are split at spaces. The 1200 in the drop
    // 1001.1.1200 is the 12.00 % told for item 1001.
    const Case cases[] = {
        {"itemary monster 1",
         {"itemary_monster 1 2 2101 Meadow%20Slime", "itemary_drop 1 2001.1.4500 1001.1.1200", "itemary_drop_end 1"}},
        {"itemary monster 301", {"itemary_drop_end 301"}},  // an NPC is no monster
        {"itemary monster-icons 9", {"itemary_skill_icons_end 9"}},
        {"bestiary_loc 9", {"bestiary_loc_end 9"}},
        {"itemary box 1010",
         {"itemary_box 1010 1001.3.40.100 1002.2.30.100 1031.1.20.100 0.1.10.100", "itemary_box_end 1010"}},
        {"itemary box 1001", {"itemary_box_end 1001"}},
        {"itemary skill-users 204",
         {"itemary_skills skill-users 204 2^Thorn%20Boar 3^Ember%20Wisp", "itemary_skills_end skill-users 204"}},
        {"itemary item 1001",
         {"itemary_begin 1001",
          "itemary_source 1001 0 1 0 2101 Monster%20drops Meadow%20Slime Drop%20rate%2012.00%20%25",
          "itemary_source 1001 1 -1 1010 0 Boxes Lucky%20Box Found%20inside%20when%20it%20is%20opened.",
          "itemary_end 1001"}},
        {"itemary monster +1", {}},
        {"itemary monster 65536", {}},
        {"itemary unknown 1", {}},
        {"inv 1", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(encyclopedia.Answer(c.request), c.answer) << c.request;
}

TEST_F(GameEncyclopediaTest, MonstersAreFoundWhereTheWorldKeepsThem) {
    const Packets answer = encyclopedia.Answer("bestiary_loc 1");
    ASSERT_EQ(answer.size(), 2u) << "the slimes live on the field only";
    const auto fields = Text::SplitFields(answer[0]);
    ASSERT_EQ(fields.size(), 7u) << "two slimes";
    EXPECT_EQ(fields[2], "1");
    std::size_t cells = 0;
    for (const WorldActor& actor : world.Actors(1)) {
        if (actor.type == 3 && actor.appearance == 1) {
            EXPECT_NE(std::find(fields.begin(), fields.end(), Text::Format("{0}.{1}", actor.x, actor.y)), fields.end());
            ++cells;
        }
    }
    // Without this count the loop would also pass if no actor matched.
    EXPECT_EQ(cells, 2u);
}

}  // namespace
}  // namespace quorvel::testserver
