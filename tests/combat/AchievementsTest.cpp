/*
 * Drives the achievements tab of the equipment window with server packets and checks the requests
 * it sends, the entries it keeps and the labels it shows. The fixture enters the world, delivers a
 * summary, opens the tab and empties the record of sent packets, so a test starts with a clean
 * record. A list is loaded in a fixed order: a request, then "achvinit" with the announced count,
 * then one "achv" for each entry. Entries that don't belong to the current request or its section
 * are dropped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileLanguage.h"
#include "combat/Equipment.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextField.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

using Texts = std::vector<std::string>;

// Only the id, the section and the title vary. The title uses "^" for spaces because a space would
// split the packet into another field.
std::string Achievement(int id, int section, const char* title = "First^steps") {
    return "achv " + std::to_string(id) + " " + std::to_string(section) + " 0 10 1 " + title +
           " - - - 1.0.5.3.0 1.0.100 1.5";
}

class AchievementsTest : public testing::Test {
protected:
    // The summary has to arrive before the tab opens, as the sections come from it. Opening the
    // tab sends a request of its own, which is why the record is cleared last.
    AchievementsTest() : connection(headless.EnterWorld(77)) {
        Receive("achvsummary 1250 2 1.10.4.1 2.5.5.0 0.1.1.1 x");
        Window().OpenEquipment(Equipment::EquipmentTab::Achievements, 0);
        headless.Step();
        connection.sent.clear();
    }
    Equipment& Window() { return *headless.App().equipment; }
    void Receive(const std::string& packet) { headless.App().HandleGameWindowPacket(GamePacket(packet)); }
    // Compares whole label texts, so a part of a label doesn't count as shown.
    bool Shows(const std::string& text) {
        for (ui::Label* label : Window().equipmentContent->QueryAll<ui::Label>()) {
            if (label->Text() == text) return true;
        }
        return false;
    }

    HeadlessApp headless;
    RecordingConnection& connection;
};

TEST_F(AchievementsTest, AListTakesItsAnnouncedAchievementsUpToForty) {
    EXPECT_EQ(Window().achievementSections.size(), 2u) << "the section 0 and the malformed one are skipped";
    Window().RequestAchievementContent("section 1", 0);
    headless.Step();
    EXPECT_EQ(connection.sent, Texts{"achvlist 1 section 1"});
    // Announces 50 entries for section 1, which are cut to 40. The last field names achievement 7
    // in English and French, with %20 for a space.
    Receive("achvinit 1 1 50 7/Old%20friend/Vieil%20ami");
    EXPECT_EQ(Window().achievementExpected, 40);
    EXPECT_EQ(Window().achievementReferences.at(7), "Old friend");
    Receive(Achievement(300, 2));
    EXPECT_TRUE(Window().achievementMissions.empty()) << "another section";
    // Ids 1 to 41 all fit the section. The first 40 fill the list and id 41 is dropped.
    for (int id = 1; id <= 41; ++id) Receive(Achievement(id, 1));
    EXPECT_EQ(Window().achievementMissions.size(), 40u);
    EXPECT_FALSE(Window().achievementMissions.contains(41));
    // A late list of an older request stops what follows it.
    Window().RequestAchievementContent("section 2", 0);
    // The section is the new one, but the leading 1 is the number the first request went out with,
    // so the entry that follows is ignored.
    Receive("achvinit 1 2 1 -");
    Receive(Achievement(500, 2));
    EXPECT_TRUE(Window().achievementMissions.empty());
    EXPECT_FALSE(Window().achievementResponse);
}

TEST_F(AchievementsTest, NothingAnnouncedRedrawsAtOnceAndSaysSo) {
    Window().RequestAchievementContent("section 1", 0);
    EXPECT_TRUE(Shows("Loading achievements…"));
    // A count of 0 means that no "achv" follows, so this packet alone has to end the loading
    // state.
    Receive("achvinit 1 1 0 -");
    headless.Step();
    EXPECT_TRUE(Shows("No achievements found."));
}

TEST_F(AchievementsTest, TheSearchSendsOnlyATextAndTheTitleFallsBackToEnglish) {
    auto* search = Window().equipmentContent->Query<ui::TextField>({}, "mobile-achievement-search");
    ASSERT_TRUE(search);
    search->SetValue("   ");
    ui::Button* button = nullptr;
    for (ui::Button* candidate : Window().equipmentContent->QueryAll<ui::Button>()) {
        if (candidate->Text() == "Search") button = candidate;
    }
    ASSERT_TRUE(button);
    headless.Tap(*button);
    EXPECT_TRUE(connection.sent.empty()) << "only spaces";
    EXPECT_EQ(Equipment::AchievementText("Walk^far", "-"), "Walk far");
    EXPECT_EQ(Equipment::AchievementText("-", "-"), "");
    ASSERT_TRUE(MobileLanguage::Select("fr"));
    EXPECT_EQ(Equipment::AchievementText("Walk^far", "-"), "Walk far");
    EXPECT_EQ(Equipment::AchievementText("Walk", "Marcher^loin"), "Marcher loin");
    // The language is selected through a static call and not through the fixture, so the test puts
    // it back itself.
    ASSERT_TRUE(MobileLanguage::Select("en"));
}

TEST_F(AchievementsTest, ARevealedAchievementOpensWithItsDetail) {
    Window().OpenEquipment(Equipment::EquipmentTab::Achievements, 12);
    headless.Step();
    EXPECT_EQ(connection.sent, (Texts{"achvlist 0 summary", "achvlist 1 reveal 12"}));
    // The list is announced for section 0 while the entry names section 3. A revealed achievement
    // is accepted all the same.
    Receive("achvinit 1 0 1 -");
    Receive("achv 12 3 0 25 1 Pebble^friend - Keep^a^pup. - 7.901.1.0.0 6.2.5|7.2.30|7.1.10 2.7");
    headless.Step();
    EXPECT_TRUE(Shows("Keep a pup."));
    EXPECT_TRUE(Shows("Reward  +5 defense"));
    EXPECT_TRUE(Shows("Reward  30")) << "a type 7 reward of another value shows only the amount";
    EXPECT_TRUE(Shows("Reward  +10 movement speed outside combat"));
    EXPECT_TRUE(Shows("Requires  Achievement 7"));
}

}  // namespace
}  // namespace quorvel
