/*
 * Tests the text prompt that an `inbox` packet opens, first as bare rules and then as a window on
 * the HUD page. The rules decide whether a request is a speaker message or a family name and which
 * names are valid. The window tests hand packets directly to the app, fill the field, press a
 * button and compare the notice and the recorded sends. Both kinds share one overlay, which closes
 * after a successful send or a cancel and stays open with a notice otherwise.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileUi.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextField.h"
#include "social/InboxPrompt.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

TEST(InboxPromptRules, TwoKindsOfRequestAreAccepted) {
    struct Case {
        const char* callback;
        const char* length;
        const char* mode;
        bool accepted;
        // Checked apart from `accepted`: callback and mode alone settle the kind, so a speaker
        // request with length 59 is refused and still reports true.
        bool speaker;
    };
    // The speaker id must be plain digits from 1 to 4294967295, closed by a second caret. Length
    // and mode must match the kind exactly: 60 and 0 for a speaker, 14 and 1 for a family.
    const Case cases[] = {
        {"#speaker^5^", "60", "0", true, true},
        {"#speaker^4294967295^", "60", "0", true, true},
        {"#speaker^4294967296^", "60", "0", false, false},
        {"#speaker^5^", "59", "0", false, true},
        {"#speaker^0^", "60", "0", false, false},
        {"#speaker^^", "60", "0", false, false},
        {"#speaker^5", "60", "0", false, false},
        {"#speaker^+5^", "60", "0", false, false},
        {"#speaker^5^", "60", "1", false, false},
        {"#speaker^5^", "+60", "0", false, true},
        {"#speaker^5^", " 60", "0", false, true},
        {"#glmk^", "14", "1", true, false},
        {"#glmk^", "14", "0", false, false},
        {"#glmk^", "20", "1", false, false},
        {"#glmk^x", "14", "1", false, false},
        {"#other^", "14", "1", false, false},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected value, so the check fails unless the call writes
        // it, even when it refuses.
        bool speaker = !c.speaker;
        std::int32_t limit = -1;
        EXPECT_EQ(InboxPrompt::TryInboxAction(c.callback, c.length, c.mode, speaker, limit), c.accepted)
            << c.callback << " " << c.length << " " << c.mode;
        EXPECT_EQ(speaker, c.speaker) << c.callback << " " << c.length << " " << c.mode;
    }
}

TEST(InboxPromptRules, FamilyNamesAreFourToTwentyBytesOfPlainCharacters) {
    struct Case {
        std::string name;
        bool valid;
    };
    // The passed limit counts characters, while the range of 4 to 20 counts bytes. Two accented
    // letters make 4 bytes and pass; eleven are within the limit of 14 characters but make 22
    // bytes and fail.
    const Case cases[] = {
        {"Oaks", true},
        {"Oak", false},
        {"Oak Tree", false},
        {"Oak.Tree", false},
        {"Oak(s)", false},
        {"Oak|s", false},
        {"Oak^s", false},
        {"Oak#s", false},
        {"Oaktreeoaktree", true},    // 14
        {"Oaktreeoaktreex", false},  // 15 characters: cleaning to 14 changes it
        {"\u00e9\u00e9", true},      // two two-byte letters
        {"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", false},  // 22 bytes
        {"Oak\ts", false},
        {"Oa\u200bks", false},  // a format character would be cleaned away
    };
    for (const auto& c : cases) EXPECT_EQ(InboxPrompt::ValidFamilyInboxName(c.name, 14), c.valid) << c.name;
    // Refused above with 14 and accepted with 20, so the character limit comes from the caller and
    // is not fixed in the rule.
    EXPECT_TRUE(InboxPrompt::ValidFamilyInboxName("Oaktreeoaktreex", 20)) << "the invite window's limit";
}

// The prompt on a HUD page, answered through a recording connection.
class InboxPromptTest : public testing::Test {
protected:
    InboxPromptTest() : connection(&headless.EnterWorld()) {
        headless.App().panel->Root().Add(page);
        headless.App().AttachGameMenu(page);
    }

    MobileApp& App() { return headless.App(); }
    // This and the two helpers below dereference the overlay, so they may be called only while a
    // prompt is open.
    ui::TextField& Field() { return *App().gameWindows->Overlay()->Query<ui::TextField>(); }
    std::string Notice() { return App().gameWindows->Overlay()->Query<ui::Label>({}, "body-copy")->Text(); }
    ui::Button& ActionButton(std::size_t index) {
        // Button 0 sends and button 1 cancels.
        return *App().gameWindows->Overlay()->Query("actions")->QueryAll<ui::Button>()[index];
    }
    void Click(ui::Button& button) {
        ui::ClickEvent click;
        button.SendEvent(click);
        headless.Step();
    }

    HeadlessApp headless;
    RecordingConnection* connection;
    // Initialised before the constructor body runs, which is where it is added to the panel and
    // attached.
    ElementRef page = MobileUi::Element("hud");
};

TEST_F(InboxPromptTest, ASpeakerMessageIsCheckedCutAndSentEncoded) {
    App().HandleGameWindowPacket(GamePacket("inbox #speaker^5^ 60 0 x"));
    ASSERT_TRUE(App().gameWindows->Overlay());
    EXPECT_EQ(App().gameWindows->Overlay()->Query<ui::Label>({}, "window-title")->Text(), "Speaker");
    // Twice the 60 characters that can be sent; the cut to 60 happens on sending, not while
    // typing.
    EXPECT_EQ(Field().MaxLength(), 120u);
    EXPECT_EQ(ActionButton(0).Text(), "Send");

    Field().SetValue("   ");
    // Emptied so that the exact comparisons below see only what the clicks send, not what was sent
    // on entering the world.
    connection->sent.clear();
    Click(ActionButton(0));
    EXPECT_EQ(Notice(), "Enter a message.");
    EXPECT_TRUE(connection->sent.empty());

    Field().SetValue("caf\u00e9 " + std::string(70, 'a'));
    Click(ActionButton(0));
    // The text is cut first and encoded afterwards: the word and its space take 5 of the 60
    // characters, which leaves 55 of the 70 letters. The longer escape for the accented letter
    // does not count against the limit.
    EXPECT_EQ(connection->sent, std::vector<std::string>{"#speaker^5^caf~u0000e9~ " + std::string(55, 'a')});
    EXPECT_FALSE(App().gameWindows->Overlay()) << "closed once sent";

    // A send that does not go out says so and lets the player try again.
    App().HandleGameWindowPacket(GamePacket("inbox #speaker^5^ 60 0 x"));
    // Makes the connection refuse the next send, so the prompt must stay open and its buttons must
    // work again.
    connection->failSends = true;
    Field().SetValue("hello");
    Click(ActionButton(0));
    ASSERT_TRUE(App().gameWindows->Overlay());
    EXPECT_EQ(Notice(), "Could not send. Try again.");
    EXPECT_TRUE(App().gameWindows->Overlay()->Query("actions")->EnabledSelf());
}

TEST_F(InboxPromptTest, AFamilyNameIsSentTrimmedWhenItKeepsTheRule) {
    App().HandleGameWindowPacket(GamePacket("inbox #glmk^ 14 1 x"));
    ASSERT_TRUE(App().gameWindows->Overlay());
    EXPECT_EQ(App().gameWindows->Overlay()->Query<ui::Label>({}, "window-title")->Text(), "Create family");
    EXPECT_EQ(Field().MaxLength(), 28u);
    // Too short, an inner space and a forbidden dot all lead to the same notice, and the prompt
    // stays open for the next try.
    for (const char* refused : {"Oak", "Oak Tree", "Oak.s"}) {
        Field().SetValue(refused);
        Click(ActionButton(0));
        EXPECT_EQ(Notice(), "Enter a family name of 4–14 characters without spaces or | . ^ # ( ).") << refused;
    }
    // Nothing was cleared in this test, so earlier packets may be present; the last one must not
    // be a family name.
    EXPECT_TRUE(connection->sent.empty() || connection->sent.back().find("#glmk") == std::string::npos);
    // Outer spaces are removed before the rule is applied, so they do not count as the spaces it
    // forbids.
    Field().SetValue("  Oaks ");
    Click(ActionButton(0));
    EXPECT_EQ(connection->sent.back(), "#glmk^Oaks");

    // Cancel closes; a request of neither kind, or one without an attached page, opens nothing.
    App().HandleGameWindowPacket(GamePacket("inbox #glmk^ 14 1 x"));
    Click(ActionButton(1));
    EXPECT_FALSE(App().gameWindows->Overlay());
    // A wrong mode, a missing last field and a wrong length. The second differs from the packet
    // that opened the prompt above only by that field.
    for (const char* packet : {"inbox #glmk^ 14 0 x", "inbox #glmk^ 14 1", "inbox #speaker^5^ 59 0 x"}) {
        App().HandleGameWindowPacket(GamePacket(packet));
        EXPECT_FALSE(App().gameWindows->Overlay()) << packet;
    }
    // With the page out of the panel, the same packet that worked before must open nothing.
    headless.App().panel->Root().Remove(*page);
    App().HandleGameWindowPacket(GamePacket("inbox #glmk^ 14 1 x"));
    EXPECT_FALSE(App().gameWindows->Overlay());
}

}  // namespace
}  // namespace quorvel
