/*
 * Checks the character sheet from the request it sends, through the server's reply, to the lines
 * of text it shows. Opening a sheet sends a request and shows a loading line; a matching reply
 * fills it, and without one a time-out replaces the line with a notice. Replies are handed
 * straight to the app's packet handler, while requests are read from the connection's list of sent
 * packets. The last test reaches the same requests through the selected target.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "combat/PlayerSheet.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"
#include "play/TargetHud.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

using Texts = std::vector<std::string>;

// Level, name, fairy element and rate, class, gender, family id and name, reputation rank, dignity rank, the three
// weapons and armour triples, two unshown, reputation, three unshown, morph, ten unshown, hero level, message.
std::string Sheet(const std::string& name, int classId, int reputationRank, int dignity, int hero,
                  const std::string& message = "Hello^there") {
    // The triples are item number, rarity and upgrade: "1 3 7" reads as "Primary weapon · Rarity 3
    // · +7", and "0 0 0" for the secondary weapon gives no line. The message must not contain
    // spaces, which separate the fields; a caret stands for one.
    return Text::Format(
        "tc_info 31 {0} 1 35 {1} 0 7 Dawnriders {2} {3} 1 3 7 0 0 0 21 2 5 0 0 48210 0 0 0 0 0 0 0 0 "
        "0 0 0 0 0 0 {4} {5}",
        name, classId, reputationRank, dignity, hero, message);
}

class PlayerSheetTest : public testing::Test {
protected:
    // Entering the world sends packets of its own; clearing them lets a test compare the whole
    // list with its request.
    PlayerSheetTest() : connection(headless.EnterWorld(77)) { connection.sent.clear(); }

    PlayerSheet& Sheets() { return *headless.App().playerSheet; }
    void Receive(const std::string& packet) { headless.App().HandleGameWindowPacket(GamePacket(packet)); }
    // Without a view there are no lines, so a sheet that failed to open shows up as a failed
    // comparison and not as a crash.
    Texts Lines() {
        Texts lines;
        if (!view) return lines;
        for (ui::Label* label : view->Content().QueryAll<ui::Label>()) {
            // The points line stays hidden, and empty, until the points arrive.
            if (!label->Text().empty()) lines.push_back(label->Text());
        }
        return lines;
    }
    // The view is kept apart from the sheet because the time-out drops the sheet, and the notice
    // has to be readable after that.
    void Open(std::uint32_t id = 88, const std::string& name = "Borin") {
        Sheets().OpenPlayerSheet(id, name, Text::Format("req_info 1 {0}", id));
        view = Sheets().playerSheet ? Sheets().playerSheet->View : nullptr;
        headless.Step();
    }

    HeadlessApp headless;
    RecordingConnection& connection;
    std::shared_ptr<ui::ScrollView> view;
};

TEST_F(PlayerSheetTest, TheSheetFillsFromTheReplyWhoseNameMatchesIgnoringCase) {
    Open();
    EXPECT_EQ(connection.sent, Texts{"req_info 1 88"});
    EXPECT_EQ(Lines(), Texts{"Loading character…"});
    Receive("achvpts 88 930");
    Receive(Sheet("Someone", 1, 12, 3, 5));
    // Forty characters end within the tenth field. The name is complete and matches, so only the
    // missing fields can be the reason for the refusal.
    Receive(Sheet("Borin", 1, 12, 3, 5).substr(0, 40));
    EXPECT_EQ(Lines(), Texts{"Loading character…"}) << "points first, another name, too few fields";
    // Hero level 0 leaves the level line without its second half.
    Receive(Sheet("BORIN", 4, 2, 3, 0));
    EXPECT_EQ(Lines(), (Texts{"Level  31", "Martial Artist", "Family  Dawnriders", "Reputation  48,210", "Dignity",
                              "Fairy element rate  35%", "Primary weapon · Rarity 3 · +7", "Armor · Rarity 2 · +5",
                              "Hello there"}));
    Receive("achvpts 88 930");
    EXPECT_EQ(Lines().back(), "Achievement points  930");
    // Points are matched by character id, here 89 against the open 88, whereas the sheet itself is
    // matched by name.
    Receive("achvpts 89 1");
    EXPECT_EQ(Lines().back(), "Achievement points  930") << "another character";
    // Six seconds exceed the time-out, which the test further down places between 3.5 and 5.5 s
    // after opening.
    headless.Advance(6);
    EXPECT_EQ(Lines().back(), "Achievement points  930") << "filled before the time-out";
}

TEST_F(PlayerSheetTest, RanksOutsideTheirRangeShowNoIconOrLine) {
    struct Case {
        int classId, reputation, dignity, hero;
        Texts expected;
    };
    // Class 5 has no name and so no line. The dignity line is missing for 1 and 7, though 3 shows
    // it in the test above. The reputation amount stays whatever the rank is.
    const Case cases[] = {
        {0, 31, 1, 5, {"Level  31 · Hero level 5", "Adventurer", "Reputation  48,210"}},
        {5, 0, 7, 0, {"Level  31", "Reputation  48,210"}},
    };
    for (const Case& c : cases) {
        Open();
        // A message of "-" means none and adds no line.
        Receive(Sheet("Borin", c.classId, c.reputation, c.dignity, c.hero, "-"));
        Texts lines = Lines();
        // Drops the lines that are the same in both cases, leaving those that depend on the ranks.
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [](const std::string& line) {
                                       return line.starts_with("Family") || line.starts_with("Fairy") ||
                                              line.starts_with("Primary") || line.starts_with("Armor");
                                   }),
                    lines.end());
        EXPECT_EQ(lines, c.expected) << c.classId;
    }
}

TEST_F(PlayerSheetTest, WithoutAReplyTheSheetSaysItIsUnavailableAndANewerOneIsLeftAlone) {
    Open(88, "Borin");
    const auto first = view;
    headless.Advance(2);
    Open(89, "Cora");
    // The first sheet is now 5.5 s old and the second 3.5 s, so only the first one's time-out has
    // passed.
    headless.Advance(3.5);
    EXPECT_EQ(Lines(), Texts{"Loading character…"}) << "the first one's time-out finds another view";
    headless.Advance(2);
    EXPECT_EQ(Lines(), Texts{"Character details are currently unavailable."});
    // The sheet is let go after the time-out, while the view held by the test still shows the
    // notice.
    EXPECT_FALSE(Sheets().playerSheet);
}

TEST_F(PlayerSheetTest, TheTargetsHoldOpensTheSheetOrTheCreatureDetails) {
    TargetHud& targets = *headless.App().targetHud;
    // Targets are keyed by entity type and id: type 1 is the player here, type 3 the creature.
    targets.targetEntities[{1, 88}] =
        std::make_shared<TargetHud::TargetEntity>(TargetHud::TargetEntity{.Name = "Borin"});
    targets.targetEntities[{3, 9001}] =
        std::make_shared<TargetHud::TargetEntity>(TargetHud::TargetEntity{.Name = "Ember Wisp", .Vnum = 3});
    targets.selectedTarget = {3, 9001};
    // Frames may send other packets, so only the sheet requests are kept.
    const auto requests = [this] {
        Texts sent;
        for (const std::string& packet : connection.sent) {
            if (packet.starts_with("req_info")) sent.push_back(packet);
        }
        return sent;
    };
    Sheets().OpenSelectedCreatureInspection({1, 88});
    headless.Step();
    EXPECT_TRUE(requests().empty()) << "not the selected target";
    Sheets().OpenSelectedCreatureInspection({3, 9001});
    targets.selectedTarget = {1, 88};
    Sheets().OpenSelectedCreatureInspection({1, 88});
    headless.Step();
    // The creature is requested by its Vnum, 3, and not by its entity id 9001; the player is
    // requested by id.
    EXPECT_EQ(requests(), (Texts{"req_info 5 3", "req_info 1 88"}));
}

}  // namespace
}  // namespace quorvel
