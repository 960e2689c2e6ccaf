/*
 * Checks how replies about items and creatures are read, first by the parser alone and then
 * through the question queue of a running app. TryRead holds a packet against what was asked and
 * turns it into display lines, while ReadCellonJewelry takes the Cellon state from jewelry
 * replies. In the last test a reply that fits ends the active question, hands text and state to
 * its callbacks and lets the next question out; one that does not fit leaves the question waiting.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "combat/Inspection.h"
#include "combat/MobileInspectionData.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

using Texts = std::vector<std::string>;

// A creature reply of 27 fields: level 8, fire at 20 %, ranged, damage 24–40.
constexpr const char* Wisp = "e_info 10 3 8 1 1 20 0 24 40 18 3 150 0 16 8 8 4 5 5 20 0 0 380 80 -1 x";

// One question with one reply: `packet` is what arrived, and the four values after it are what had
// been asked for.
struct Case {
    const char* name;
    const char* packet;
    std::int32_t vnum;
    bool creature;
    // Where the item is worn, or -1. Fairies, amulets and jewelry all reply with kind 4, so the
    // slot tells which layout has to fit: 10 for the fairy, 11 for the amulet, 7 for the ring.
    // With -1, the ten fields of a fairy are still read as one.
    std::int32_t slot;
    // The look a specialist card must have. It is compared with field 3 of slinfo, a reply that
    // does not carry the item number 61 at all.
    std::int32_t morph;
    std::optional<Texts> lines;  // none: no match
};

// Splits a text at its line breaks. An empty text gives no lines, so it equals Texts{} and not a
// list with one empty line.
Texts Lines(const std::string& stats) {
    Texts lines;
    if (stats.empty()) return lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = stats.find('\n', start);
        // On the last line `end` is npos and the length becomes huge, but substr stops at the end
        // of the text. For "a\nb" the second round starts at 2 and takes "b".
        lines.push_back(stats.substr(start, end - start));
        if (end == std::string::npos) return lines;
        start = end + 1;
    }
}

class InspectionRepliesTest : public testing::Test {
protected:
    HeadlessApp headless;  // the language and the localized names
};

TEST_F(InspectionRepliesTest, EachReplyLayoutIsCheckedAndReadIntoItsLines) {
    // The lines have their own order: the level is printed first but is field 6, counting e_info
    // as 0, behind rarity, upgrade and the fixed flag. The lines for the fixed upgrade and the
    // ammunition depend on the packet; the weapon in the second row has zeros there and shows
    // neither.
    const Texts weapon{"Level required  5",    "Rarity  2",        "Upgrade  3",          "Fixed upgrade",
                       "Damage  10–18",        "Hit rate  20",     "Critical chance  4%", "Critical damage  150%",
                       "Ammunition  80 / 100", "Catalog value  40"};
    // The reply ends in 0 1 120 and 9 2 35. Option 0 is printed by its name, HP, and option 9 by
    // its number. The middle number of each triple is not shown.
    const Texts cellons{"Level required  7", "Maximum Cellon level  3", "Cellon slots  2 / 2",
                        "HP  120",           "Cellon option 9  35",     "Catalog value  60"};
    // A closing {} means no match, while Texts{} means a match without lines, as for a costume.
    // The field count is part of each layout: 19 for a weapon, 27 for a creature, 24 or 28 for a
    // card, and 8 plus three for each counted Cellon for jewelry. For an amulet, field 5 decides
    // how field 4 is read: with 100 the 60 are charges, with 0 the 600 are time.
    const Case cases[] = {
        {"a weapon", "e_info 0 1 2 3 1 5 10 18 20 4 150 80 100 40 0 0 0 0", 1, false, 0, -1, weapon},
        {"a weapon without ammunition", "e_info 1 11 0 0 0 3 5 9 12 1 110 0 0 30 0 0 0 0", 11, false, 5, -1,
         Texts{"Level required  3", "Rarity  0", "Upgrade  0", "Damage  5–9", "Hit rate  12", "Critical chance  1%",
               "Critical damage  110%", "Catalog value  30"}},
        {"a weapon of 18 fields", "e_info 0 1 2 3 1 5 10 18 20 4 150 80 100 40 0 0 0", 1, false, 0, -1, {}},
        {"a weapon for another number", "e_info 0 2 2 3 1 5 10 18 20 4 150 80 100 40 0 0 0 0", 1, false, 0, -1, {}},
        {"armour", "e_info 2 21 3 5 0 4 16 14 12 9 35 0 0 0 0", 21, false, 1, -1,
         Texts{"Level required  4", "Rarity  3", "Upgrade  5", "Melee defense  16", "Ranged defense  14",
               "Magic defense  12", "Dodge  9", "Catalog value  35"}},
        {"resistance gear with fusion", "e_info 3 31 2 6 5 4 3 2 3 4 5 12 7 0 0", 31, false, 2, -1,
         Texts{"Level required  2", "Melee defense  6", "Ranged defense  5", "Magic defense  4", "Dodge  3",
               "Fire resistance  2%", "Water resistance  3%", "Light resistance  4%", "Dark resistance  5%",
               "Catalog value  12", "Fusion  7"}},
        {"a fairy", "e_info 4 44 1 35 0 0 0 0 0", 44, false, 10, -1, Texts{"Element  Fire · 35%"}},
        {"a fairy the catalog does not know", "e_info 4 9999 4 60 0 0 0 0 0", 9999, false, -1, -1,
         Texts{"Element  Dark · 60%"}},
        {"ten fields for the amulet", "e_info 4 45 1 35 0 0 0 0 0", 45, false, 11, -1, {}},
        {"an amulet with charges", "e_info 4 45 7 60 100 0 90", 45, false, 11, -1,
         Texts{"Level required  7", "Charges remaining  60", "Catalog value  90"}},
        {"an amulet on time", "e_info 4 45 7 600 0 0 90", 45, false, 11, -1,
         Texts{"Level required  7", "Time remaining  600", "Catalog value  90"}},
        {"jewelry with two Cellons", "e_info 4 42 7 3 2 2 60 0 1 120 9 2 35", 42, false, 7, -1, cellons},
        {"jewelry whose count says one", "e_info 4 42 7 3 2 1 60 0 1 120 9 2 35", 42, false, 7, -1, {}},
        {"a fairy's slot with eight fields", "e_info 4 44 7 3 2 0 60", 44, false, 10, -1, {}},
        {"a costume", "e_info 7 71 0", 71, false, 13, -1, Texts{}},
        {"a plain item", "e_info 8 1001", 1001, false, -1, -1, Texts{}},
        {"a kind of its own", "e_info 9 1001", 1001, false, -1, -1, {}},
        {"a field that is no number", "e_info 2 21 3 5 0 4 16 14 12 9 35 0 0 0 x", 21, false, 1, -1, {}},
        {"a creature", Wisp, 3, true, -1, -1,
         Texts{"Level  8",
               "Element  Fire · 20%",
               "Attack type  Ranged",
               "Attack upgrade  0",
               "Damage  24–40",
               "Hit rate  18",
               "Critical chance  3%",
               "Critical damage  150%",
               "Defense upgrade  0",
               "Melee defense  16",
               "Melee dodge  8",
               "Ranged defense  8",
               "Ranged dodge  4",
               "Magic defense  5",
               "Fire resistance  5%",
               "Water resistance  20%",
               "Light resistance  0%",
               "Dark resistance  0%",
               "Maximum HP  380",
               "Maximum MP  80"}},
        {"a creature of 26 fields",
         "e_info 10 3 8 1 1 20 0 24 40 18 3 150 0 16 8 8 4 5 5 20 0 0 380 80 -1",
         3,
         true,
         -1,
         -1,
         {}},
        {"a creature without its -1",
         "e_info 10 3 8 1 1 20 0 24 40 18 3 150 0 16 8 8 4 5 5 20 0 0 380 80 0 x",
         3,
         true,
         -1,
         -1,
         {}},
        {"a creature of another kind",
         "e_info 9 3 8 1 1 20 0 24 40 18 3 150 0 16 8 8 4 5 5 20 0 0 380 80 -1 x",
         3,
         true,
         -1,
         -1,
         {}},
        {"a creature for an item question", Wisp, 3, false, -1, -1, {}},
        {"a card of 24 fields", "slinfo 0 77 0 12 15 0 40 30 4 150 20 18 16 3 0 0 0 0 240 1000 1.6 77 5", 61, false, 12,
         0,
         Texts{"Specialist level  12", "Job level required  15", "Reputation required  0", "Damage  40", "Hit rate  30",
               "Critical chance  4%", "Critical damage  150%", "Melee defense  20", "Ranged defense  18",
               "Magic defense  16", "SP per second  3", "Fire resistance  0%", "Water resistance  0%",
               "Light resistance  0%", "Dark resistance  0%", "Specialist experience  240 / 1000", "Skill 1", "Skill 6",
               "Upgrade  5"}},
        {"a card of 28 fields with a skill list to sift",
         "slinfo 0 77 0 12 15 0 40 30 4 150 20 18 16 3 0 0 0 0 240 0 12..0.-3.x.7 77 9 1 2 3 4", 61, false, 12, 0,
         Texts{"Specialist level  12", "Job level required  15", "Reputation required  0", "Damage  40", "Hit rate  30",
               "Critical chance  4%", "Critical damage  150%", "Melee defense  20", "Ranged defense  18",
               "Magic defense  16", "SP per second  3", "Fire resistance  0%", "Water resistance  0%",
               "Light resistance  0%", "Dark resistance  0%", "Skill 12", "Skill 7", "Unspent points  9"}},
        {"a card of 25 fields",
         "slinfo 0 77 0 12 15 0 40 30 4 150 20 18 16 3 0 0 0 0 240 1000 1 77 5 6",
         61,
         false,
         12,
         0,
         {}},
        {"a card of another look",
         "slinfo 0 77 1 12 15 0 40 30 4 150 20 18 16 3 0 0 0 0 240 1000 1 77 5",
         61,
         false,
         12,
         0,
         {}},
        {"a card without its id repeated",
         "slinfo 0 77 0 12 15 0 40 30 4 150 20 18 16 3 0 0 0 0 240 1000 1 78 5",
         61,
         false,
         12,
         0,
         {}},
        {"a partner's card", "pslinfo 900 2 40 18 12 1 2 3 4 0.0 0.0 0.0", 900, false, -1, -1,
         Texts{"Element  Water · 40%", "Job level required  18", "Speed  12", "Fire resistance  1%",
               "Water resistance  2%", "Light resistance  3%", "Dark resistance  4%"}},
        {"a partner's card with a 0", "pslinfo 900 2 40 18 12 1 2 3 4 0 0.0 0.0", 900, false, -1, -1, {}},
        {"two fields", "e_info 8", 1001, false, -1, -1, {}},
        {"no number in field 2", "e_info 8 x", 1001, false, -1, -1, {}},
    };
    // In the card rows the id 77 of field 2 has to return in field 22. Field 23 is the upgrade in
    // a card of 24 fields and the unspent points in one of 28. A 0 for the experience needed
    // leaves out that line. Of the skill list 12..0.-3.x.7 only 12 and 7 remain, because empty,
    // zero, negative and non-numeric parts are dropped.
    for (const Case& c : cases) {
        // Filled beforehand, so the checks below show that a match replaces the old text and a
        // refusal empties it.
        std::string stats = "left over";
        const bool matched =
            MobileInspectionData::TryRead(GamePacket(c.packet), c.vnum, c.creature, c.slot, c.morph, stats);
        // Checked apart from the text, because a match without lines and a refusal both leave an
        // empty string.
        EXPECT_EQ(matched, c.lines.has_value()) << c.name;
        if (c.lines) {
            EXPECT_EQ(Lines(stats), *c.lines) << c.name;
        } else {
            EXPECT_TRUE(stats.empty()) << c.name;
        }
    }
    std::string stats;
    std::string tooLong = "e_info 8 1001";
    // Three fields and 190 zeros make 193. The three alone are the plain item that matches in the
    // table.
    for (int i = 0; i < 190; ++i) tooLong += " 0";
    EXPECT_FALSE(MobileInspectionData::TryRead(GamePacket(tooLong), 1001, false, -1, -1, stats)) << "193 fields";
}

TEST_F(InspectionRepliesTest, TheCellonStateComesFromJewelryRepliesOnly) {
    struct Jewel {
        const char* packet;
        std::optional<CellonJewelry> jewelry;
    };
    // In the second row three Cellons with the options 1, 9 and 1 fill three slots but give only
    // the set {1, 9}. The third row counts one Cellon and brings two triples, so it gives no
    // state. The last row has the numbers of the first under another header, which shows that the
    // header is checked as well.
    const Jewel cases[] = {
        {"e_info 4 42 7 3 2 0 60", CellonJewelry{3, 2, {}}},
        {"e_info 4 42 7 3 3 3 60 1 0 120 9 2 35 1 1 80", CellonJewelry{3, 3, {1, 9}}},
        {"e_info 4 42 7 3 2 1 60 0 1 120 9 2 35", std::nullopt},
        {"e_info 4 42 7 0 2 0 60", std::nullopt},
        {"e_info 4 42 7 3 0 0 60", std::nullopt},
        {"e_info 4 42 7 3 2 1 60 0 -1 2 3", std::nullopt},
        {"e_info 2 21 3 5 0 4 16 14 12 9 35 0 0 0 0", std::nullopt},
        {"slinfo 4 42 7 3 2 0 60", std::nullopt},
    };
    for (const Jewel& c : cases) {
        EXPECT_EQ(MobileInspectionData::ReadCellonJewelry(GamePacket(c.packet)), c.jewelry) << c.packet;
    }
}

// Unlike the parser tests, these need the world, because questions go out over its connection.
class InspectionAnswersTest : public testing::Test {
protected:
    InspectionAnswersTest() : connection(headless.EnterWorld(77)) { connection.sent.clear(); }

    HeadlessApp headless;
    RecordingConnection& connection;
};

TEST_F(InspectionAnswersTest, AMatchingReplyEndsTheWaitAndStartsTheNextQuestion) {
    Texts shown;
    std::vector<std::optional<CellonJewelry>> states;
    Inspection& inspection = *headless.App().inspection;
    // The callbacks write into this test's own vectors by reference, so both questions have to be
    // over before the body ends, as they are below.
    inspection.RequestInspection(
        "eqinfo 1 3", 42, false, [&](const std::string& text) { shown.push_back(text); }, -1, nullptr,
        [&](const std::optional<CellonJewelry>& state) { states.push_back(state); });
    inspection.RequestInspection(
        "eqinfo 2 1001", 1001, false, [&](const std::string& text) { shown.push_back("potion: " + text); }, -1, nullptr,
        nullptr);
    headless.Step();
    EXPECT_EQ(inspection.activeInspection->EquipmentSlot, 7) << "the ring's slot from the catalog";
    // A reply that does not fit leaves the question on the wire.
    headless.App().HandleGameWindowPacket(GamePacket("e_info 4 42 7 3 2 1 60"));
    // That reply counts one Cellon but brings no triple, so it is refused and nothing reaches the
    // display.
    EXPECT_TRUE(shown.empty());
    headless.App().HandleGameWindowPacket(GamePacket("e_info 4 42 7 3 2 0 60"));
    // The display gets a single text with line breaks between its lines. The same packet also
    // gives the state callback its value.
    EXPECT_EQ(shown, (Texts{"Level required  7\nMaximum Cellon level  3\nCellon slots  0 / 2\nCatalog value  60"}));
    EXPECT_EQ(states, (std::vector<std::optional<CellonJewelry>>{CellonJewelry{3, 2, {}}}));
    // The potion's question waited behind the ring's and goes out now that the ring is answered.
    headless.Step();
    EXPECT_EQ(connection.sent, (Texts{"eqinfo 1 3", "eqinfo 2 1001"}));
    headless.App().HandleGameWindowPacket(GamePacket("e_info 8 1001"));
    // A plain item has no lines, yet its display is still called, with an empty text.
    EXPECT_EQ(shown.back(), "potion: ");
    // The time-out of an answered question does nothing later.
    headless.Advance(4);
    // Four seconds outlast the wait of about three and a half, so a timer still running would have
    // added a third text.
    EXPECT_EQ(shown.size(), 2u);
}

}  // namespace
}  // namespace quorvel
