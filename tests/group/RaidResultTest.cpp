/*
 * Checks a raid's result from the packet text to the window that shows it. The first test feeds
 * single packets to the parser, valid ones next to ones with a single field out of bounds, and the
 * second ranks a room built by hand. The last sends packets through a headless connection, steps
 * the app and reads labels and buttons from the open window. Head and Row build the packet text
 * for the parser and window tests, so a change to either shifts the expected texts below.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "group/Raids.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

// icon, clear, record, holder, new record, total, participants, rank, damage, deaths, top count
const std::string Head = "rdres 12 95 80 Kael 1 2000 5 2 700 1";

// Nine parts joined by dots: icon, self flag, six metrics and the name. Damage is metric 0 and
// healing metric 3, which are the indexes the ranking tests ask for. The name comes last, so it
// may hold dots itself.
std::string Row(std::int32_t icon, bool self, std::int64_t damage, std::int64_t healing, const std::string& name) {
    return std::to_string(icon) + (self ? ".1." : ".0.") + std::to_string(damage) + ".0.0." + std::to_string(healing) +
           ".0.0." + name;
}

TEST(RaidResult, PacketsAreCheckedFieldByField) {
    const std::string rooms =
        " @rooms1 3 60 2000 " + Row(1, false, 500, 0, "Ana") + "|" + Row(2, true, 700, 0, "Bo") + " - 0 -";
    struct Case {
        std::string packet;
        bool valid;
    };
    // Head stops after the top count's predecessor, so a case appends the count and then that many
    // "damage.name" entries. The cases that spell out the whole packet change one number of Head
    // at a time, which ties a refusal to that field.
    const Case cases[] = {
        {Head + " 0", true},
        {Head + " 1 1250.Ana.Lee", true},
        {Head + " 2 1250.Ana", false},         // fewer top entries than counted
        {Head + " 4 1.a 1.b 1.c 1.d", false},  // more than three
        {Head + " 1 1250.", false},            // an empty name
        {Head + " 1 -5.Ana", false},
        {"rdres 12 95 80 Kael 1 2000 5 6 700 1 0", false},  // rank above the participants
        {"rdres 12 95 80 Kael 1 2000 5 0 700 1 0", true},
        {"rdres 12 95 80 Kael 1 2000 5 2 2001 1 0", false},  // more than the total
        {"rdres 70000 95 80 Kael 1 2000 5 2 700 1 0", false},
        {"rdres 12 95 80 Kael 2 2000 5 2 700 1 0", false},
        {"rdres 12 95 80 Kael 1 2000 41 2 700 1 0", false},
        {"rdres 12 95 80 Kael 1 2000 5 2 700 1", false},
        {Head + " 0" + rooms, true},
        {Head + " 0" + rooms + " Crypt of Ash", true},
        {Head + " 0 @rooms1 3 60 2000 - 0", false},  // fewer than seven fields after the marker
        {Head + " 0 @rooms1 3 - 5 - - 0 -", false},  // a missing room with damage
        {Head + " 0 @rooms1 3 60 400 " + Row(1, false, 500, 0, "Ana") + " - 0 -", false},  // above the room's damage
        {Head + " 0 @rooms1 3 60 2000 " + Row(1, false, 5, 0, "") + " - 0 -", false},
        {Head + " 0 @rooms1 3 60 2000 " + Row(1, false, 5, 0, "A.b.c") + " - 0 -", true},  // dots in a row's name
        {Head + " 0 @rooms1 3 60 2000 1.0.1.2.3.4.5 - 0 -", false},
    };
    for (const auto& c : cases) {
        Raids::RaidResult result;
        EXPECT_EQ(Raids::TryParseRaidResult(GamePacket(c.packet), result), c.valid) << c.packet;
    }
    // The top entry is cut at its first dot, so 1250.Ana.Lee gives 1250 and "Ana.Lee". After the
    // marker come the player icon and three fields for each of two rooms; "- 0 -" is a room that
    // is missing, and the words after it form the raid's name.
    Raids::RaidResult result;
    ASSERT_TRUE(Raids::TryParseRaidResult(GamePacket(Head + " 1 1250.Ana.Lee" + rooms + " Crypt of Ash"), result));
    EXPECT_EQ(result.Top, (std::vector<std::pair<std::string, std::int64_t>>{{"Ana.Lee", 1250}}));
    EXPECT_EQ(result.Name, "Crypt of Ash");
    EXPECT_EQ(result.Holder, "Kael");
    EXPECT_EQ(result.PlayerIcon, 3);
    ASSERT_TRUE(result.Rooms[0]);
    EXPECT_FALSE(result.Rooms[1]);
    EXPECT_EQ(result.Rooms[0]->Rows.size(), 2u);

    // R0 and the 17 rows of the loop make 18, the largest count accepted; one more is refused.
    std::string rows = Row(1, false, 1, 0, "R0");
    for (int i = 1; i < 18; ++i) rows += "|" + Row(1, false, 1, 0, "R" + std::to_string(i));
    std::optional<Raids::RaidResultRoom> room;
    EXPECT_TRUE(Raids::TryParseRaidRoom("60", "2000", rows, room));
    EXPECT_FALSE(Raids::TryParseRaidRoom("60", "2000", rows + "|" + Row(1, false, 1, 0, "R18"), room)) << "19 rows";
}

TEST(RaidResult, RankingsKeepThreeAboveZeroHighestFirstAndEqualsInOrder) {
    // A and C tie at 5 behind B with 9 and E with 7. The third place goes to A because it was
    // listed first, so the ranking needs a stable order.
    Raids::RaidResultRoom room{60, 2000, {}};
    for (const auto& [name, damage] :
         std::vector<std::pair<std::string, std::int64_t>>{{"A", 5}, {"B", 9}, {"C", 5}, {"D", 0}, {"E", 7}}) {
        Raids::RaidResultRow row;
        row.Name = name;
        row.Metrics[0] = damage;
        room.Rows.push_back(row);
    }
    std::vector<std::string> names;
    for (const auto* row : Raids::RankRaidRoom(room, 0)) names.push_back(row->Name);
    EXPECT_EQ(names, (std::vector<std::string>{"B", "E", "A"}));
    EXPECT_TRUE(Raids::RankRaidRoom(room, 3).empty()) << "nobody healed";
    // Minutes are not carried into hours: 6000 / 60 gives 100 minutes and 0 seconds.
    EXPECT_EQ(Raids::RaidTime(95), "01:35");
    EXPECT_EQ(Raids::RaidTime(6000), "100:00");
}

TEST(RaidResult, TheWindowShowsTheOverviewAndTheRoomsRankings) {
    HeadlessApp headless;
    RecordingConnection& connection = headless.EnterWorld(77);
    connection.Receive(Head + " 1 1250.Ana.Lee");
    headless.Step();
    ASSERT_EQ(headless.App().gameWindows->Panel(), GameMenuPanel::RaidResult);
    const ElementRef overlay = headless.App().gameWindows->Overlay();
    // Labels are read in the order the query finds them, so the comparison below also pins the
    // order of the lines.
    const auto texts = [&overlay](std::string_view className) {
        std::vector<std::string> shown;
        for (const auto* label : overlay->QueryAll<ui::Label>({}, className)) shown.push_back(label->Text());
        return shown;
    };
    EXPECT_EQ(overlay->Query<ui::Label>({}, "window-title")->Text(), "Raid results");
    EXPECT_EQ(texts("raid-result-text"),
              (std::vector<std::string>{"Clear time 01:35", "New record  01:20  Kael", "#2/5  Damage 700  Deaths 1",
                                        "Total damage  2,000", "Ana.Lee  1,250"}));
    EXPECT_EQ(overlay->Query({}, "raid-result-tabs")->ChildCount(), 1u) << "no rooms, no room tabs";

    connection.Receive(Head + " 0 @rooms1 3 60 2000 " + Row(1, false, 500, 0, "Ana") + "|" +
                       Row(2, true, 700, 0, "Bo") + " - 0 -");
    headless.Step();
    // The overlay is fetched again after the second packet, since the first pointer belongs to the
    // window of the earlier result.
    const ElementRef rooms = headless.App().gameWindows->Overlay();
    const auto tabs = rooms->Query({}, "raid-result-tabs")->QueryAll<ui::Button>();
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(tabs[1]->Text(), "Boss room");
    headless.Tap(*tabs[1]);
    const auto ranking = rooms->Query({}, "raid-result-ranking")->QueryAll<ui::Label>({}, "raid-result-text");
    ASSERT_EQ(ranking.size(), 2u);
    // The share is taken of the room's 2000 damage, not of the 1200 the two rows add up to: 700 /
    // 2000 is 35.0%.
    EXPECT_EQ(ranking[0]->Text(), "Bo  700  (35.0%)");
    EXPECT_TRUE(ranking[0]->HasClass("raid-self"));
    EXPECT_EQ(ranking[1]->Text(), "Ana  500  (25.0%)");
    // Two elements carry this class: the first holds the room tabs, the second the metric buttons.
    // Button 3 stands for metric 3, healing, which is 0 in both rows.
    const auto metrics = rooms->QueryAll({}, "raid-result-tabs")[1]->QueryAll<ui::Button>();
    headless.Tap(*metrics[3]);
    EXPECT_TRUE(rooms->Query({}, "raid-result-ranking")->Children().empty()) << "nobody healed";
}

}  // namespace
}  // namespace quorvel
