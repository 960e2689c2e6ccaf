/*
 * Works the lobby's pages through their buttons and fields: turning through the slots, entering
 * the world, creating and deleting a character, and telling a tap on the preview from a drag. The
 * lobby sits on a recording connection, so a test reads connection->sent to see which commands a
 * press produced, and plays the server by queuing an answer with Receive and running a frame.
 * After a command goes out the page waits for that answer, so tests that send several in a row
 * must clear the waiting state between them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AccountLoopback.h"
#include "app/MobileLanguage.h"
#include "app/MobilePage.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Dropdown.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextField.h"

namespace quorvel {
namespace {

using Texts = std::vector<std::string>;

// The lobby on a recording connection: slot 0 holds "Aria", a level 42 swordsman, slots 1 and 2 are empty.
class MobileAppLobbyTest : public AccountLoopback {
protected:
    void SetUp() override {
        // Start must come first, since the next line already uses the running app.
        Start();
        connection = &Headless().EnterLobby("Aria");
        // No join took place here to fill in the account name, and the delete command sends it:
        // "Char_DEL 0 ann".
        App().gameUsername = "ann";
    }

    std::string DockLine() {
        const auto* line = Surface().Query<ui::Label>({}, "character-dock-level");
        // Gives an empty text when the label is missing, so the comparison fails instead of the
        // test crashing.
        return line ? line->Text() : "";
    }
    ui::Dropdown& Choice(const std::string& label) {
        for (ui::Dropdown* choice : Surface().QueryAll<ui::Dropdown>()) {
            if (choice->LabelText() == label) return *choice;
        }
        // A reference cannot stand for "not found", so an unknown label throws and ends the test
        // with its name.
        throw std::logic_error("no choice " + label);
    }
    bool Shows(const std::string& button) { return FindButton(button) != nullptr; }

    RecordingConnection* connection = nullptr;
};

TEST_F(MobileAppLobbyTest, ShowsTheSelectedSlotWithItsCommands) {
    EXPECT_TRUE(App().pages->Surface->HasClass("lobby-page"));
    EXPECT_EQ(App().characterSlot, 0);
    EXPECT_EQ(WindowTitle(), "Aria");
    EXPECT_EQ(DockLine(), "Level 42 · Swordsman");
    EXPECT_TRUE(Shows("Enter world"));
    EXPECT_TRUE(Shows("Delete"));
    EXPECT_TRUE(Shows("‹ Servers"));

    Press("‹");  // from slot 0 the left arrow wraps to slot 2
    EXPECT_EQ(App().characterSlot, 2);
    EXPECT_EQ(WindowTitle(), "Empty slot");
    // Slots count from 0 in the app and from 1 on the page, so slot 2 reads "3 of 3".
    EXPECT_EQ(DockLine(), "Character slot 3 of 3");
    EXPECT_TRUE(Shows("Create character"));
    Press("›");
    EXPECT_EQ(App().characterSlot, 0);
    // Turning through the slots stays on the device; nothing is sent to the server.
    EXPECT_TRUE(connection->sent.empty());
}

TEST_F(MobileAppLobbyTest, ClassNamesCoverEveryClassAndShowAnotherNumberAsUnknown) {
    struct Case {
        std::int32_t classId;
        const char* english;
        const char* french;
    };
    const Case cases[] = {{0, "Adventurer", "Aventurier"},
                          {1, "Swordsman", "Épéiste"},
                          {2, "Archer", "Archer"},
                          {3, "Mage", "Mage"},
                          {4, "Martial Artist", "Artiste martial"},
                          {5, "Unknown", "Inconnue"},
                          {9, "Unknown", "Inconnue"},
                          {-1, "Unknown", "Inconnue"}};
    // Each row is read in English, then in French, and English is selected again for the next one.
    // That works because ClassName looks the name up when it is called.
    for (const Case& c : cases) {
        EXPECT_EQ(MobileApp::ClassName(c.classId), c.english) << c.classId;
        ASSERT_TRUE(MobileLanguage::Select("fr"));
        EXPECT_EQ(MobileApp::ClassName(c.classId), c.french) << c.classId;
        ASSERT_TRUE(MobileLanguage::Select("en"));
    }
}

TEST_F(MobileAppLobbyTest, EnteringTheWorldSendsOneSelect) {
    Press("Enter world");
    // The second press falls while the first is still unanswered and must not send another select.
    Press("Enter world");
    EXPECT_EQ(connection->sent, Texts{"select 0"});
    EXPECT_TRUE(App().enteringWorld);
    EXPECT_EQ(Notice(), "Entering the world…");
}

TEST_F(MobileAppLobbyTest, CreationChecksTheNameAndSendsZeroBasedChoices) {
    // The length is counted in bytes after outer spaces are trimmed. Ten "é" at two bytes each
    // make exactly 20 and pass, 21 letters do not, and "  Brenna  " goes out as "Brenna". Spaces
    // inside the name, tabs and punctuation such as . ^ ( ) are refused.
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
        // A row that sent its command leaves the app waiting for an answer that does not come
        // here. Unless this is reset, the next row would start on a blocked page.
        App().awaitingLobbyAction = false;
        connection->sent.clear();
        App().ShowLobby(2, 0);
        Press("Create character");
        EXPECT_TRUE(App().pages->Surface->HasClass("character-create-page"));
        FieldLabelled("Name").SetValue(c.typed);
        Choice("Appearance").SetIndex(1);
        // Index 9 is the entry shown as "Color 10" and is sent as 9, the last number of the
        // command. The 2 after the name is the slot and the 1 is the appearance index.
        Choice("Hair color").SetIndex(9);
        Press("Create");
        if (c.sent) {
            EXPECT_EQ(connection->sent, Texts{c.sent});
            EXPECT_EQ(Notice(), "Saving the character list…");
        } else {
            EXPECT_TRUE(connection->sent.empty());
            EXPECT_EQ(Notice(), "Use a name of 4–20 bytes without spaces or punctuation separators.");
        }
    }
    EXPECT_EQ(Choice("Hair color").Choices().back(), "Color 10");
    // The last name went out: until the server answers, the page takes no tap.
    EXPECT_FALSE(ButtonLabelled("Cancel").EnabledInHierarchy());
    // Pressed although disabled, to show that the page stays open while the answer is outstanding.
    Press("Cancel");
    EXPECT_TRUE(App().pages->Surface->HasClass("character-create-page"));
    // The server's refusal ends the wait: the next frame goes back to the lobby and shows the
    // server's text as the notice.
    connection->Receive("info This name is already taken.");
    Headless().Step();
    EXPECT_TRUE(App().pages->Surface->HasClass("lobby-page"));
    EXPECT_EQ(Notice(), "This name is already taken.");
    Press("Create character");
    Press("Cancel");
    EXPECT_TRUE(App().pages->Surface->HasClass("lobby-page"));
    // Cancelling returns to the slot the creation was started from, not to slot 0.
    EXPECT_EQ(App().characterSlot, 2);
}

TEST_F(MobileAppLobbyTest, DeletionWaitsForTheExactName) {
    Press("Delete");
    EXPECT_TRUE(App().pages->Surface->HasClass("modal-page"));
    EXPECT_EQ(Surface().Query<ui::Label>({}, "body-copy")->Text(), "Permanently delete Aria?");
    ui::Button& confirm = ButtonLabelled("Delete permanently");
    // The comparison is exact: a different case or a trailing space keeps the button disabled.
    // Unlike the name typed at creation, this one is not trimmed.
    for (const char* typed : {"", "aria", "Aria "}) {
        FieldLabelled("Type the character name").SetValue(typed);
        EXPECT_FALSE(confirm.EnabledSelf()) << typed;
    }
    // Taps the disabled button on purpose; nothing may be sent.
    Tap(confirm);
    EXPECT_TRUE(connection->sent.empty());
    FieldLabelled("Type the character name").SetValue("Aria");
    EXPECT_TRUE(confirm.EnabledSelf());
    Tap(confirm);
    EXPECT_EQ(connection->sent, Texts{"Char_DEL 0 ann"});
}

TEST_F(MobileAppLobbyTest, APreviewPressMovedLessThanTenPixelsIsATapAndFartherADrag) {
    // The distance is measured in a straight line: (9, 0) is 9 pixels and still a tap, while (6,
    // 8) is sqrt(36 + 64) = 10 and already a drag, though neither axis alone reaches 10. A press
    // with button 1 is no tap even without movement.
    const struct {
        ui::Vec2 moved;  // panel pixels from the press
        int button;
        bool tapped;
    } cases[] = {
        {{0, 0}, 0, true}, {{9, 0}, 0, true}, {{6, 8}, 0, false}, {{-40, 0}, 0, false}, {{0, 0}, 1, false},
    };
    ui::Panel& panel = *App().panel;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.moved.x << "," << c.moved.y << " button " << c.button);
        int taps = 0;
        ElementRef target = App().CharacterPreviewTarget([&taps](ui::Vec2) { ++taps; });
        // Positioned absolutely at a fixed 200 x 200, so the target has an area to hit whatever
        // the page's own layout does.
        target->Style().SetPosition(ui::Position::Absolute);
        target->Style().SetWidth(200);
        target->Style().SetHeight(200);
        Surface().Add(target);
        // Runs the layout now; before it, the new target has no bounds from which Center could
        // work out the press point.
        panel.Update(Headless().Runner().GetTime());
        const ui::Vec2 press = Center(*target);
        // Pointer events take screen coordinates while the distances in the table are panel
        // pixels, so both points are converted first.
        const ui::Vec2 from = panel.PanelToScreen(press);
        const ui::Vec2 to = panel.PanelToScreen({press.x + c.moved.x, press.y + c.moved.y});
        Headless().Runner().Inject([&panel, from, to, button = c.button] {
            panel.PointerDown({1, button, from, 0});
            panel.PointerMove({1, button, to, 0.1});
            panel.PointerUp({1, button, to, 0.2});
        });
        // One frame delivers the injected press, and a step of 0.0 leaves the clock where it is.
        Headless().Runner().Step(1, 0.0);
        EXPECT_EQ(taps, c.tapped ? 1 : 0);
        // The callback refers to this row's local taps, so the target has to leave the page before
        // that variable goes away. It would also lie in the way of the next row's target.
        target->RemoveFromHierarchy();
    }
}

}  // namespace
}  // namespace quorvel
