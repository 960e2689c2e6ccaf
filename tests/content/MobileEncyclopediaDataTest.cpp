/*
 * Feeds single packet lines to the encyclopedia data model and checks both what it stores and what
 * it reports back. A line travels through Feed into Receive, which returns the sort of change and
 * writes the id it concerns. The tests open a record first, with StartIndex, a Pending flag or a
 * plain map entry, because data for a record that is not open is dropped. Part packets then fill
 * the record and return None, and an end packet closes the part or the record. Boxes differ: their
 * end also returns None, and they notify their own subscribers instead.
 */
#include "content/MobileEncyclopediaData.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace quorvel {
namespace {

using Data = MobileEncyclopediaData;
using Change = Data::Change;

// The subject starts at -2, a value no test expects, so an id that matches must have been written
// by Receive. It is copied out even when the change is None.
Change Feed(Data& data, const std::string& line, std::int32_t* id = nullptr) {
    std::int32_t subject = -2;
    const Change change = data.Receive(GamePacket(line), subject);
    if (id) *id = subject;
    return change;
}

// The map's operator creates the record when it is absent. Pending is what lets monster packets
// write to it; without it they are ignored.
Data::Monster& PendingMonster(Data& data, std::int32_t id) {
    Data::Monster& monster = data.Monsters[id];
    monster.Pending = true;
    return monster;
}

TEST(MobileEncyclopediaData, StartsIdleAndIndexLoadsPageByPage) {
    // A cursor of -1 means that no load is running. It has the same value after a finished load,
    // so IndexReady is needed to tell the two apart.
    Data data;
    EXPECT_EQ(data.Cursor(), -1);
    EXPECT_FALSE(data.IndexReady());
    // No load in progress: no page is taken.
    EXPECT_EQ(Feed(data, "itemary_list 0 1^2^3^Sword"), Change::None);
    EXPECT_TRUE(data.Index.empty());

    // Plants a leftover entry, so that the next check proves StartIndex empties the index rather
    // than adding to it.
    data.Index[9] = {};
    data.StartIndex();
    EXPECT_TRUE(data.Index.empty());
    EXPECT_EQ(data.Cursor(), 0);
    // An entry reads id^icon^category^name and is cut at the first three carets. The name takes
    // the rest, so 1^2^3^Long%20sword^of%20fire+ gives id 1, icon 2, category 3 and a name that
    // still holds a caret.
    EXPECT_EQ(Feed(data, "itemary_list 0 1^2^3^Long%20sword^of%20fire+ 2^5^7^Cap"), Change::None);
    EXPECT_EQ(Feed(data, "itemary_list 5 6^1^1^Ignored"), Change::None);  // not the current cursor
    std::int32_t id = 0;
    // The end packet names the cursor of the page it closes and then the next cursor: "0 2" closes
    // page 0 and moves on to 2. An index change concerns no single record, so its id is 0.
    EXPECT_EQ(Feed(data, "itemary_list_end 0 2", &id), Change::Index);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(data.Cursor(), 2);
    EXPECT_FALSE(data.IndexReady());
    EXPECT_EQ(Feed(data, "itemary_list 2 3^4^255^Ring"), Change::None);
    // A next cursor of -1 says that no page follows, which ends the load and marks the index
    // ready.
    EXPECT_EQ(Feed(data, "itemary_list_end 2 -1"), Change::Index);
    EXPECT_EQ(data.Cursor(), -1);
    EXPECT_TRUE(data.IndexReady());

    ASSERT_EQ(data.Index.size(), 3u);
    EXPECT_EQ(data.Index[1].Icon, 2);
    EXPECT_EQ(data.Index[1].Category, 3);
    EXPECT_EQ(data.Index[1].Name, "Long sword^of fire+");  // "^" inside the name kept, "+" stays
    EXPECT_EQ(data.Index[2].Category, 7);
    EXPECT_EQ(data.Index[3].Category, 255);

    // Stopping puts the cursor back to -1 just as finishing does, but the index must not count as
    // ready, even though the load before this one had finished.
    data.StartIndex();
    data.StopIndex();
    EXPECT_EQ(data.Cursor(), -1);
    EXPECT_FALSE(data.IndexReady());
}

TEST(MobileEncyclopediaData, IndexEntriesAndPageEndsOutsideTheirRulesAreSkipped) {
    struct Case {
        std::string line;
        bool stored;  // entry 20 stored, or the page end taken
    };
    const std::vector<Case> cases{
        {"itemary_list 10 20^1^2^Axe", true},
        {"itemary_list 10 10^1^2^Axe", false},    // not above the cursor
        {"itemary_list 10 20^-1^2^Axe", false},   // icon below 0
        {"itemary_list 10 20^1^256^Axe", false},  // category beyond 8 bits
        {"itemary_list 10 20^1^2", false},        // 3 parts
        {"itemary_list 10 65536^1^2^Axe", false},
        {"itemary_list 10 +20^1^2^Axe", false},
        {"itemary_list +10 20^1^2^Axe", false},
        {"itemary_list_end 10 20", true},
        {"itemary_list_end 10 65535", true},
        {"itemary_list_end 10 65536", false},
        {"itemary_list_end 10 10", false},  // no progress
        {"itemary_list_end 10 -2", false},
        {"itemary_list_end 10 20 1", false},
        {"itemary_list_end  10 20", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Data data;
        data.StartIndex();
        // Brings the cursor to 10 by the regular path: entry 10 is above cursor 0, and the page
        // end names 10 as the next cursor. The cases then need entries and cursors above 10.
        ASSERT_EQ(Feed(data, "itemary_list 0 10^1^1^Start"), Change::None);
        ASSERT_EQ(Feed(data, "itemary_list_end 0 10"), Change::Index);
        const Change change = Feed(data, c.line);
        if (c.line.starts_with("itemary_list_end")) {
            // A page end that is taken moves the cursor away from 10, because the next cursor has
            // to be higher. The reported change and the cursor must therefore agree.
            EXPECT_EQ(change == Change::Index, c.stored);
            EXPECT_EQ(data.Cursor() != 10, c.stored);
        } else {
            EXPECT_EQ(change, Change::None);
            EXPECT_EQ(data.Index.contains(20), c.stored);
        }
    }
}

TEST(MobileEncyclopediaData, SubjectIsUnsignedDigitsOnly) {
    for (const std::string subject : {"+5", " 5", "-1", "65536", "5a", ""}) {
        SCOPED_TRACE(subject);
        Data data;
        // Monster 5 is open, so a lenient reading of "+5", " 5" or "5a" as 5 would set DropsReady
        // and show up here.
        PendingMonster(data, 5);
        std::int32_t id = 0;
        EXPECT_EQ(Feed(data, "itemary_drop_end " + subject, &id), Change::None);
        EXPECT_FALSE(data.Monsters[5].DropsReady);
    }
    Data data;
    // Here the subject field is missing altogether, unlike the empty subject after a space in the
    // loop above.
    EXPECT_EQ(Feed(data, "itemary_drop_end"), Change::None);
    EXPECT_EQ(Feed(data, "itemary_unknown 5"), Change::None);
}

TEST(MobileEncyclopediaData, MonsterPartsArriveInAnyOrder) {
    Data data;
    PendingMonster(data, 1203);
    EXPECT_EQ(Feed(data, "itemary_monster 1203 27 8801 Grey%20wolf"), Change::None);
    // A drop reads vnum.count.rate. Only 5.3.0 and 7.1.1234 are kept: a vnum or count of 0, two or
    // four parts and a non-number each skip their own token, while a rate of 0 is valid.
    EXPECT_EQ(Feed(data, "itemary_drop 1203 5.3.0 0.3.100 5.0.100 7.1.1234 8.1 9.1.1.1 x.1.1"), Change::None);
    std::int32_t id = 0;
    EXPECT_EQ(Feed(data, "bestiary_loc_end 1203", &id), Change::Monster);  // reported while parts are missing
    EXPECT_EQ(id, 1203);
    EXPECT_TRUE(data.Monsters[1203].Pending);
    // A skill reads id^kind^name, and the name keeps further carets. Id 0 and kind 3 pass; kind 4,
    // a missing name and a non-numeric id skip just that token.
    EXPECT_EQ(Feed(data, "itemary_skill_icons 1203 0^0^Bite 210^3^Howl^loud 211^4^Bad 212^1 x^1^Bad"), Change::None);
    EXPECT_EQ(Feed(data, "itemary_basic 1203 Bites%20hard Twice"), Change::None);
    EXPECT_EQ(Feed(data, "itemary_drop_end 1203"), Change::Monster);
    EXPECT_EQ(Feed(data, "itemary_drop 1203 6.1.1"), Change::None);  // drops have ended
    // This is the last of the three end packets, after those for locations and drops, and it
    // clears Pending. The basic line after it meets a closed record and adds nothing.
    EXPECT_EQ(Feed(data, "itemary_skill_icons_end 1203"), Change::Monster);
    EXPECT_EQ(Feed(data, "itemary_basic 1203 Late"), Change::None);

    const Data::Monster& monster = data.Monsters[1203];
    EXPECT_FALSE(monster.Pending);
    EXPECT_EQ(monster.Info.Level, 27);
    EXPECT_EQ(monster.Info.Portrait, 8801);
    EXPECT_EQ(monster.Info.Name, "Grey wolf");
    ASSERT_EQ(monster.Drops.size(), 2u);
    EXPECT_EQ((std::vector<std::int32_t>{monster.Drops[0].Vnum, monster.Drops[0].Count, monster.Drops[0].Rate}),
              (std::vector<std::int32_t>{5, 3, 0}));
    EXPECT_EQ(monster.Drops[1].Rate, 1234);
    ASSERT_EQ(monster.Skills.size(), 2u);
    EXPECT_EQ(monster.Skills[0].Id, 0);
    EXPECT_EQ(monster.Skills[1].Kind, 3);
    EXPECT_EQ(monster.Skills[1].Name, "Howl^loud");
    EXPECT_EQ(monster.BasicAttack, (std::vector<std::string>{"Bites hard", "Twice"}));

    // Not pending any more: everything later is ignored.
    EXPECT_EQ(Feed(data, "itemary_monster 1203 1 1 Other"), Change::None);
    EXPECT_EQ(Feed(data, "itemary_drop_end 1203"), Change::None);
    EXPECT_EQ(data.Monsters[1203].Info.Name, "Grey wolf");
}

TEST(MobileEncyclopediaData, MonsterPacketsForAbsentOrMalformedRecordsChangeNothing) {
    Data data;
    EXPECT_EQ(Feed(data, "itemary_drop_end 7"), Change::None);  // no record
    // A packet must not create a record by looking it up, or stray packets would fill the map.
    EXPECT_TRUE(data.Monsters.empty());
    data.Monsters[7];  // exists, not pending
    EXPECT_EQ(Feed(data, "itemary_drop_end 7"), Change::None);
    EXPECT_FALSE(data.Monsters[7].DropsReady);
    PendingMonster(data, 8);
    // One bad field refuses the whole packet, so the name is not stored either. The next line has
    // a field too many: a space inside a name has to arrive as %20.
    EXPECT_EQ(Feed(data, "itemary_monster 8 27 x Name"), Change::None);
    EXPECT_EQ(Feed(data, "itemary_monster 8 27 1 Name extra"), Change::None);
    EXPECT_EQ(data.Monsters[8].Info.Name, "");
}

TEST(MobileEncyclopediaData, LocationsKeepTheirFirstGrid) {
    Data data;
    PendingMonster(data, 3);
    // The fields are monster, map, width and height, followed by x.y cells. In a grid of 10 by 20,
    // x runs from 0 to 9 and y from 0 to 19, so 9.19 is the last corner while 10.0 and 0.20 fall
    // outside.
    Feed(data, "bestiary_loc 3 12 10 20 0.0 9.19 10.0 0.20 1 a.b 1.2.3");
    // The same map with the same size adds to its cells: 4.4 is new, and the repeated 0.0 is
    // absorbed by the set.
    Feed(data, "bestiary_loc 3 12 10 20 4.4 0.0");
    Feed(data, "bestiary_loc 3 12 11 20 5.5");  // another width: no cells
    Feed(data, "bestiary_loc 3 0 10 20 1.1");   // map 0
    Feed(data, "bestiary_loc 3 13 0 20 1.1");   // width 0
    Feed(data, "bestiary_loc 3 14 10 20");      // a map without cells
    Feed(data, "bestiary_loc 3 15 10");         // too short
    const auto& locations = data.Monsters[3].Locations;
    ASSERT_EQ(locations.size(), 2u);
    const auto& first = locations.at(12);
    EXPECT_EQ(first.Width, 10);
    EXPECT_EQ(first.Height, 20);
    using Cell = std::pair<std::int32_t, std::int32_t>;
    EXPECT_EQ(first.Cells, (std::set<Cell>{{0, 0}, {9, 19}, {4, 4}}));
    EXPECT_TRUE(locations.at(14).Cells.empty());

    // Ending the locations closes that part alone. Map 16 is refused afterwards although the
    // monster still waits for its other parts.
    EXPECT_EQ(Feed(data, "bestiary_loc_end 3"), Change::Monster);
    Feed(data, "bestiary_loc 3 16 10 20 1.1");
    EXPECT_FALSE(data.Monsters[3].Locations.contains(16));
}

TEST(MobileEncyclopediaData, ItemSourcesBuildTheirDetailsOverPackets) {
    Data data;
    data.Items[1012].Pending = true;
    EXPECT_EQ(Feed(data, "itemary_source 1012 1 5 0 0 Drop Wolf Early"), Change::None);  // not begun
    // An end before the begin is not taken, so the item goes on waiting instead of becoming ready
    // without sources.
    EXPECT_EQ(Feed(data, "itemary_end 1012"), Change::None);
    EXPECT_FALSE(data.Items[1012].Ready);
    EXPECT_EQ(Feed(data, "itemary_begin 1012"), Change::None);
    EXPECT_TRUE(data.Items[1012].Begun);
    // After the item come key, monster, item, portrait, kind, name and details. The key decides
    // which source a later packet continues.
    Feed(data, "itemary_source 1012 2 1203 0 8801 Monster%20drops Grey%20wolf Drops%20it");
    // Details are joined without a separator, so the leading %20 supplies the space: "Drops it"
    // and " often" become "Drops it often". The first packet's monster, item and names stay.
    Feed(data, "itemary_source 1012 2 -1 5 0 Other Other%20name %20often");  // same key: details only
    Feed(data, "itemary_source 1012 1 -1 0 0 Quest Reward Given");
    Feed(data, "itemary_source 1012 3 -2 0 0 Bad Bad Bad");     // monster below -1
    Feed(data, "itemary_source 1012 4 1 65536 0 Bad Bad Bad");  // item beyond 16 bits
    Feed(data, "itemary_source 1012 5 1 0 -1 Bad Bad Bad");     // portrait below 0
    Feed(data, "itemary_source 1012 -1 1 0 0 Bad Bad Bad");     // key below 0
    Feed(data, "itemary_source 1012 6 1 0 0 Bad Bad");          // 8 fields
    std::int32_t id = 0;
    EXPECT_EQ(Feed(data, "itemary_end 1012", &id), Change::Item);
    EXPECT_EQ(id, 1012);

    const Data::Item& item = data.Items[1012];
    EXPECT_TRUE(item.Ready);
    EXPECT_FALSE(item.Pending);
    ASSERT_EQ(item.Sources.size(), 2u);
    const Data::Source& drop = item.Sources.at(2);
    EXPECT_EQ(drop.Monster, 1203);
    EXPECT_EQ(drop.Item, 0);
    EXPECT_EQ(drop.Portrait, 8801);
    EXPECT_EQ(drop.Kind, "Monster drops");
    EXPECT_EQ(drop.Name, "Grey wolf");
    EXPECT_EQ(drop.Details, "Drops it often");
    EXPECT_EQ(item.Sources.at(1).Monster, -1);

    EXPECT_EQ(Feed(data, "itemary_begin 1012"), Change::None);  // ready: late packets change nothing
    EXPECT_EQ(data.Items[1012].Sources.size(), 2u);
}

TEST(MobileEncyclopediaData, BoxesAreCheckedWhenTheirListEnds) {
    struct Case {
        std::vector<std::string> packets;
        bool ready;
        std::size_t rewards;
    };
    // A reward reads vnum.count.weight.pool. A box is valid when its rewards share one pool and
    // their weights add up to it: 30 + 70 = 100 passes, 30 + 60 = 90 does not. The last case sums
    // to 4294967294, which must be compared without wrapping.
    const std::vector<Case> cases{
        {{"itemary_box 4 1012.1.30.100 1013.2.70.100"}, true, 2},
        {{"itemary_box 4 1012.1.30.100", "itemary_box 4 1013.2.70.100"}, true, 2},
        {{"itemary_box 4 1012.1.30.100 1013.2.60.100"}, false, 0},      // weights short of the pool
        {{"itemary_box 4 1012.1.30.100 1013.2.70.200"}, false, 0},      // pools differ
        {{"itemary_box 4 1012.1.30.20"}, false, 0},                     // pool below the weight rejects
        {{"itemary_box 4 1012.1.100.100 x 1013.1.0.100"}, false, 0},    // rejected at x
        {{"itemary_box 4 0.1.100.100"}, true, 1},                       // an empty reward
        {{"itemary_box 4 1.0.100.100"}, false, 0},                      // count 0
        {{"itemary_box 4 65536.1.100.100"}, false, 0},
        {{"itemary_box 4 1.1.100"}, false, 0},
        {{}, true, 0},                                                  // an empty box is valid
        {{"itemary_box 4 1.1.2147483647.2147483647 2.1.2147483647.2147483647"}, false, 0},  // no 32-bit wrap
    };
    for (const auto& c : cases) {
        // The box without packets needs the test for empty, because front() on an empty vector is
        // undefined.
        SCOPED_TRACE(c.packets.empty() ? "" : c.packets.front());
        Data data;
        Data::Box& box = data.Boxes[4];
        box.Pending = true;
        int updates = 0;
        box.AddUpdated([&] { ++updates; });
        for (const auto& packet : c.packets) EXPECT_EQ(Feed(data, packet), Change::None);
        // A malformed end must leave the box pending and its subscribers silent, so that the
        // proper end below still counts.
        EXPECT_EQ(Feed(data, "itemary_box_end 4 extra"), Change::None);  // not exactly 2 fields
        EXPECT_EQ(updates, 0);
        EXPECT_EQ(Feed(data, "itemary_box_end 4"), Change::None);
        // Subscribers hear of the end once whether or not the box proved valid; they read Ready to
        // learn which.
        EXPECT_EQ(updates, 1);
        EXPECT_FALSE(box.Pending);
        EXPECT_EQ(box.Ready, c.ready);
        EXPECT_EQ(box.Rewards.size(), c.rewards);
        Feed(data, "itemary_box_end 4");  // no longer pending
        EXPECT_EQ(updates, 1);
    }
}

TEST(MobileEncyclopediaData, BoxesHoldAtMost4096Rewards) {
    Data data;
    Data::Box& box = data.Boxes[9];
    box.Pending = true;
    std::string tokens;
    // Every token starts with its own space, so the text can follow the packet's head directly. A
    // pool of 4097 with weights of 1 keeps each reward valid by itself, leaving the number of
    // rewards as the limit under test.
    for (int i = 0; i < 4096; ++i) tokens += " 1.1.1.4097";
    Feed(data, "itemary_box 9" + tokens);
    EXPECT_EQ(box.Rewards.size(), 4096u);
    EXPECT_FALSE(box.Rejected);
    // Reward 4097 is not stored and marks the box as rejected, while the 4096 before it stay until
    // the list ends.
    Feed(data, "itemary_box 9 1.1.1.4097");
    EXPECT_TRUE(box.Rejected);
    EXPECT_EQ(box.Rewards.size(), 4096u);
}

TEST(MobileEncyclopediaData, BoxSubscribersMayLeaveWhileNotified) {
    Data::Box box;
    int first = 0, second = 0;
    // The callback captures this variable by reference, because its id is known only once
    // AddUpdated has returned. It is read later, when Finish calls the subscribers.
    std::uint64_t self = 0;
    self = box.AddUpdated([&] {
        ++first;
        box.RemoveUpdated(self);
    });
    box.AddUpdated([&] { ++second; });
    box.Rewards.push_back({1, 1, 1, 1});
    // The first subscriber removes itself during this call, and the second must still be reached
    // in the same round. That gives 1 call for the first and 2 for the second after both calls to
    // Finish.
    box.Finish(false);
    EXPECT_TRUE(box.Rewards.empty());
    box.Finish(true);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_TRUE(box.Ready);
}

TEST(MobileEncyclopediaData, SkillUsersFillTheirOpenRecord) {
    Data data;
    std::int32_t id = 0;
    EXPECT_EQ(Feed(data, "itemary_skills_end skill-users 210", &id), Change::None);  // no record
    // Creating the entry is enough to open it for packets; this test sets no Pending flag.
    data.UsersBySkill[210];
    // A user reads id^name. Monsters 1203 and 7 are kept; 65536 is out of range, and "bad" and "9"
    // have no name part.
    EXPECT_EQ(Feed(data, "itemary_skills skill-users 210 1203^Grey%20wolf 7^Bat^x 65536^Big bad 9"), Change::None);
    EXPECT_EQ(Feed(data, "itemary_skills other 210 1^One"), Change::None);
    EXPECT_EQ(Feed(data, "itemary_skills skill-users +210 1^One"), Change::None);
    EXPECT_EQ(Feed(data, "itemary_skills_end skill-users 210 x"), Change::None);
    EXPECT_EQ(Feed(data, "itemary_skills_end skill-users 210", &id), Change::SkillUsers);
    EXPECT_EQ(id, 210);
    EXPECT_EQ(Feed(data, "itemary_skills skill-users 210 2^Late"), Change::None);
    const auto& users = data.UsersBySkill[210];
    EXPECT_TRUE(users.Ready);
    EXPECT_EQ(users.Monsters, (std::map<std::int32_t, std::string>{{7, "Bat^x"}, {1203, "Grey wolf"}}));

    // A record marked as failed stays that way: an end that arrives late does not turn it into a
    // ready, empty list.
    data.UsersBySkill[211].Failed = true;
    EXPECT_EQ(Feed(data, "itemary_skills_end skill-users 211"), Change::None);
    EXPECT_FALSE(data.UsersBySkill[211].Ready);
}

}  // namespace
}  // namespace quorvel
