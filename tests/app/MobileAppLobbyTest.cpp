#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PageTesting.h"
#include "platform/ui/controls/Dropdown.h"
#include "platform/ui/controls/TextField.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

using pagetest::Click;
using pagetest::Named;
using pagetest::Notice;
using Texts = std::vector<std::string>;

// The lobby on a recording connection: slot 0 holds "Aria", a level 42 swordsman, slots 1 and 2 are empty.
class MobileAppLobbyTest : public testing::Test {
protected:
    MobileAppLobbyTest() : connection(headless.EnterLobby("Aria")) { App().gameUsername = "ann"; }

    MobileApp& App() { return headless.App(); }
    std::string WindowTitle() { return pagetest::Texts<ui::Label>(App(), "window-title").at(0); }
    std::string DockLine() { return pagetest::Texts<ui::Label>(App(), "character-dock-level").at(0); }
    ui::TextField& Field(const std::string& label) {
        for (ui::TextField* field : App().pages->Root().QueryAll<ui::TextField>()) {
            if (field->LabelText() == label) return *field;
        }
        throw std::runtime_error("no field " + label);
    }
    ui::Dropdown& Choice(const std::string& label) {
        for (ui::Dropdown* choice : App().pages->Root().QueryAll<ui::Dropdown>()) {
            if (choice->LabelText() == label) return *choice;
        }
        throw std::runtime_error("no choice " + label);
    }

    HeadlessApp headless;
    RecordingConnection& connection;
};

TEST_F(MobileAppLobbyTest, ShowsTheSelectedSlotWithItsCommands) {
    EXPECT_TRUE(App().pages->Surface->HasClass("lobby-page"));
    EXPECT_EQ(App().characterSlot, 0);
    EXPECT_EQ(WindowTitle(), "Aria");
    EXPECT_EQ(DockLine(), "Level 42 · Swordsman");
    EXPECT_NO_THROW(Named(App(), "Enter world"));
    EXPECT_NO_THROW(Named(App(), "Delete"));
    EXPECT_NO_THROW(Named(App(), "‹ Servers"));

    Click(Named(App(), "‹"));  // from slot 0 the left arrow wraps to slot 2
    EXPECT_EQ(App().characterSlot, 2);
    EXPECT_EQ(WindowTitle(), "Empty slot");
    EXPECT_EQ(DockLine(), "Character slot 3 of 3");
    EXPECT_NO_THROW(Named(App(), "Create character"));
    Click(Named(App(), "›"));
    EXPECT_EQ(App().characterSlot, 0);
    EXPECT_TRUE(connection.sent.empty());
}

TEST_F(MobileAppLobbyTest, ClassNames) {
    const Texts names = {MobileApp::ClassName(1), MobileApp::ClassName(2), MobileApp::ClassName(3),
                         MobileApp::ClassName(4), MobileApp::ClassName(0), MobileApp::ClassName(9)};
    EXPECT_EQ(names, (Texts{"Swordsman", "Archer", "Mage", "Martial Artist", "Adventurer", "Adventurer"}));
}

TEST_F(MobileAppLobbyTest, EnteringTheWorldSendsOneSelect) {
    Click(Named(App(), "Enter world"));
    Click(Named(App(), "Enter world"));
    EXPECT_EQ(connection.sent, Texts{"select 0"});
    EXPECT_TRUE(App().enteringWorld);
    EXPECT_EQ(Notice(App()), "Entering the world…");
}

TEST_F(MobileAppLobbyTest, CreationChecksTheNameAndSendsZeroBasedChoices) {
    const struct {
        std::string typed;
        const char* sent;  // nullptr: refused
    } cases[] = {
        {"Al", nullptr},
        {std::string(21, 'a'), nullptr},
        {"Ann.Marie", nullptr},
        {"Ann^Marie", nullptr},
        {"Ann Marie", nullptr},
        {"Ann(1)", nullptr},
        {"Ann\tMarie", nullptr},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         "Char_NEW \xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9 2 1 0 9"},
        {"  Brenna  ", "Char_NEW Brenna 2 1 0 9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        App().awaitingLobbyAction = false;
        connection.sent.clear();
        App().ShowLobby(2, 0);
        Click(Named(App(), "Create character"));
        EXPECT_TRUE(App().pages->Surface->HasClass("character-create-page"));
        Field("Name").SetValue(c.typed);
        Choice("Appearance").SetIndex(1);
        Choice("Hair color").SetIndex(9);
        Click(Named(App(), "Create"));
        if (c.sent) {
            EXPECT_EQ(connection.sent, Texts{c.sent});
            EXPECT_EQ(Notice(App()), "Saving the character list…");
        } else {
            EXPECT_TRUE(connection.sent.empty());
            EXPECT_EQ(Notice(App()), "Use a name of 4–20 bytes without spaces or punctuation separators.");
        }
    }
    EXPECT_EQ(Choice("Hair color").Choices().back(), "Color 10");
    Click(Named(App(), "Cancel"));
    EXPECT_TRUE(App().pages->Surface->HasClass("lobby-page"));
    EXPECT_EQ(App().characterSlot, 2);
}

TEST_F(MobileAppLobbyTest, DeletionWaitsForTheExactName) {
    Click(Named(App(), "Delete"));
    EXPECT_TRUE(App().pages->Surface->HasClass("modal-page"));
    EXPECT_NO_THROW(Named<ui::Label>(App(), "Permanently delete Aria?"));
    ui::Button& confirm = Named(App(), "Delete permanently");
    for (const char* typed : {"", "aria", "Aria "}) {
        Field("Type the character name").SetValue(typed);
        EXPECT_FALSE(confirm.EnabledSelf()) << typed;
    }
    Click(confirm);
    EXPECT_TRUE(connection.sent.empty());
    Field("Type the character name").SetValue("Aria");
    EXPECT_TRUE(confirm.EnabledSelf());
    Click(confirm);
    EXPECT_EQ(connection.sent, Texts{"Char_DEL 0 ann"});
}

}  // namespace
}  // namespace quorvel
