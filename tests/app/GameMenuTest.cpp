// The game menu on the world HUD: its entries in order, each opening its window as the game window, the menu
// button closing whatever is open, and the way out of the world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileLanguage.h"
#include "content/MobileInventory.h"
#include "economy/Deliveries.h"
#include "group/Arena.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

using Texts = std::vector<std::string>;

// GoogleTest builds a new fixture for each test, so every test starts in the world with no menu
// opened by an earlier one.
class GameMenuTest : public testing::Test {
protected:
    // The buttons in grid order, or an empty list when nothing is open. Another window has no menu
    // grid to query, so call it only with the menu open or everything closed. The pointers belong
    // to the overlay on show: fetch them again after each toggle.
    std::vector<ui::Button*> Entries() const {
        const ElementRef& overlay = app.gameWindows->Overlay();
        return overlay ? overlay->Query({}, "game-menu-grid")->QueryAll<ui::Button>() : std::vector<ui::Button*>{};
    }
    Texts Labels() const {
        Texts labels;
        for (const ui::Button* entry : Entries()) labels.push_back(entry->Text());
        return labels;
    }
    // Matches the whole label, so "Deliveries" does not find "Deliveries (3)"; null when there is
    // no such entry.
    ui::Button* Entry(const std::string& label) const {
        for (ui::Button* entry : Entries()) {
            if (entry->Text() == label) return entry;
        }
        return nullptr;
    }

    // The order of these three members matters: the app reference is taken from the headless app,
    // and entering the world comes last, before the test's body runs.
    HeadlessApp headless;
    MobileApp& app = headless.App();
    RecordingConnection& connection = headless.EnterWorld(77);
};

// The twelve entries shown with no arena running and no delivery slots taken; the tests compare
// order as well as text.
const Texts EnglishEntries = {"Inventory", "Equipment", "Skills",     "Quests",   "Family",   "Friends",
                              "Community", "Bestiary",  "Deliveries", "Miniland", "Settings", "Leave world"};

TEST_F(GameMenuTest, TheMenuListsItsEntriesInOrderInEitherLanguage) {
    app.ToggleGameMenu();
    ASSERT_EQ(app.gameWindows->Panel(), GameMenuPanel::Menu);
    EXPECT_EQ(app.gameWindows->Overlay()->Query<ui::Label>({}, "window-title")->Text(), "Menu");
    EXPECT_EQ(Labels(), EnglishEntries);
    EXPECT_TRUE(Entry("Leave world")->HasClass("game-menu-leave"));
    EXPECT_TRUE(app.gameWindows->Overlay()->Query({}, "game-menu-entries"));

    // The first toggle closes the English menu and the next one opens a new menu after the
    // language has changed, so the labels read are those built in French.
    app.ToggleGameMenu();
    MobileLanguage::Select("fr");
    app.ToggleGameMenu();
    EXPECT_EQ(Labels(), (Texts{"Inventory", "Equipment", "Skills", "Quests", "Family", "Friends", "Communauté",
                               "Bestiaire", "Livraisons", "Minipays", "Settings", "Leave world"}));
}

TEST_F(GameMenuTest, TheArenaAndTheDeliveriesShowWhatIsKnown) {
    app.arena->familyArenaLobby = Arena::FamilyArenaLobby{};
    // The arena is offered while its end lies ahead, here by 30.
    app.arena->familyArenaEndsAt = headless.Now() + 30;
    // Only the number of slots reaches the label: three slots give "Deliveries (3)", whatever
    // their values.
    app.deliveries->deliverySlots = {2, 5, 9};
    app.ToggleGameMenu();
    const Texts labels = Labels();
    // Twelve usual entries and the arena make 13. The arena takes index 3, which moves Deliveries
    // from 8 to 9; the size is asserted first because the labels are then indexed.
    ASSERT_EQ(labels.size(), 13u);
    EXPECT_EQ(labels[3], "Family Arena") << "after Skills";
    EXPECT_EQ(labels[9], "Deliveries (3)");
    headless.Tap(*Entry("Family Arena"));
    EXPECT_EQ(app.gameWindows->Panel(), GameMenuPanel::FamilyArenaLobby);

    app.gameWindows->Close();
    // The lobby stays set, so the end time alone must hide the arena; an end equal to the present
    // moment already counts as over.
    app.arena->familyArenaEndsAt = headless.Now();
    app.deliveries->deliverySlots.clear();
    app.ToggleGameMenu();
    EXPECT_EQ(Labels(), EnglishEntries) << "an arena that has ended is not offered";
}

TEST_F(GameMenuTest, EachEntryOpensItsWindow) {
    // "Leave world" is not in the table, since it opens no window and ends the session; it has its
    // own test.
    struct Case {
        const char* entry;
        GameMenuPanel opened;  // None: the window comes with a later feature
    };
    const Case cases[] = {
        {"Inventory", GameMenuPanel::Inventory},   {"Community", GameMenuPanel::Community},
        {"Deliveries", GameMenuPanel::Deliveries}, {"Miniland", GameMenuPanel::Miniland},
        {"Bestiary", GameMenuPanel::Encyclopedia}, {"Equipment", GameMenuPanel::Equipment},
        {"Skills", GameMenuPanel::Skills},         {"Quests", GameMenuPanel::Quests},
        {"Family", GameMenuPanel::Equipment},      {"Friends", GameMenuPanel::Friends},
        {"Settings", GameMenuPanel::Settings},
    };
    // All cases share one app, so each pass must end with nothing open: otherwise the next pass's
    // first toggle would close a window instead of opening the menu.
    for (const Case& c : cases) {
        app.ToggleGameMenu();
        ui::Button* entry = Entry(c.entry);
        ASSERT_NE(entry, nullptr) << c.entry;
        headless.Tap(*entry);
        // An entry whose window does not exist yet leaves the menu open.
        const GameMenuPanel expected = c.opened == GameMenuPanel::None ? GameMenuPanel::Menu : c.opened;
        EXPECT_EQ(app.gameWindows->Panel(), expected) << c.entry;
        app.ToggleGameMenu();
        EXPECT_EQ(app.gameWindows->Panel(), GameMenuPanel::None) << "the menu button closes " << c.entry;
    }
}

TEST_F(GameMenuTest, TheMenuButtonClosesAnyOpenWindowFirst) {
    // A window that the menu did not open itself: the first toggle only closes it, and it takes a
    // second one to bring up the menu.
    app.gameWindows->OpenOverlay(GameMenuPanel::RaidPrompt);
    app.ToggleGameMenu();
    EXPECT_EQ(app.gameWindows->Panel(), GameMenuPanel::None);
    app.ToggleGameMenu();
    EXPECT_EQ(app.gameWindows->Panel(), GameMenuPanel::Menu);
    // Tapping the dark overlay closes the menu; the menu itself does not.
    headless.Tap(*app.gameWindows->Overlay()->Query({}, "window-title"));
    EXPECT_EQ(app.gameWindows->Panel(), GameMenuPanel::Menu);
}

TEST_F(GameMenuTest, LeavingTheWorldClosesTheMenuAndLeavesTheChannel) {
    app.ToggleGameMenu();
    headless.Tap(*Entry("Leave world"));
    // The outcome is checked after one more step of the app.
    headless.Step();
    EXPECT_EQ(app.gameWindows->Panel(), GameMenuPanel::None);
    EXPECT_FALSE(app.inWorld);
    EXPECT_FALSE(app.game);
    EXPECT_TRUE(connection.left);
}

TEST_F(GameMenuTest, ClosingTheInventoryRunsItsHook) {
    app.OpenInventory();
    ASSERT_EQ(app.gameWindows->Panel(), GameMenuPanel::Inventory);
    // Checked before closing, so that the empty window afterwards proves a change and not that it
    // was never set.
    ASSERT_TRUE(app.gameInventory->Window());
    app.ToggleGameMenu();
    EXPECT_EQ(app.gameWindows->Panel(), GameMenuPanel::None);
    EXPECT_FALSE(app.gameInventory->Window()) << "the inventory forgot its window";
}

// Written without the fixture, which would already have entered the world and so have a
// connection.
TEST(WindowPackets, WithoutAConnectionNothingIsSent) {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    app.SendWindowPacket("#guri^1");  // nothing happens, nothing is raised
    RecordingConnection& connection = headless.EnterWorld(77);
    app.SendWindowPacket("#guri^1");
    // Looks at the last packet only, so anything sent while entering the world does not matter.
    EXPECT_EQ(connection.sent.back(), "#guri^1");
}

}  // namespace
}  // namespace quorvel
