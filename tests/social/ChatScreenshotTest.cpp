// The chat as the desktop runtime draws it over the field: the open panel with lines of every channel, a sender,
// an item link and a whisper; a speech bubble over a monster's head; and the inbox prompt asking for a family
// name. The frames are saved as build artifacts at a desktop and a wide phone screen.
#include <gtest/gtest.h>

#include <string>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/ScrollView.h"
#include "platform/ui/controls/TextField.h"
#include "social/Chat.h"
#include "social/Speech.h"
#include "support/PageRender.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

// The player's own id is handed to EnterWorld; the monster's id ties its "in" packet to the later
// "say" and to the bubble looked up by type and id.
constexpr std::int32_t Player = 77;
constexpr std::int32_t Monster = 2004;
constexpr Cell Entry = HeadlessApp::EntryCell;

class ChatScreenshotTest : public testing::TestWithParam<Screen> {
protected:
    ChatScreenshotTest()
        : render(GetParam().language, GetParam().width, GetParam().height, true),
          connection(render.Headless().EnterWorld(Player)) {
        // The monster stands three cells along x and one back along y from the entry cell.
        connection.Receive(Text::Format("in 3 3 {0} {1} {2} 2 100 100 0 0 0 -1 1 0 -1 - 0 -1 0 0 0 0 0 0", Monster,
                                        Entry.x + 3, Entry.y - 1));
        // Names player 5, because a "say" packet carries only an id and its line would otherwise
        // have no sender.
        connection.Receive("in 1 Brin - 5 0");
        render.Settle();
    }

    MobileApp& App() { return render.App(); }

    PageRender render;
    // Refers to the connection made by EnterWorld on render's app, so it has to stay declared
    // after render: members are initialized in that order.
    RecordingConnection& connection;
};

TEST_P(ChatScreenshotTest, TheOpenPanelShowsEveryChannel) {
    connection.Receive({
        "say 1 5 4 Anyone up for the boar hunt?",
        "spk 1 5 3 Brin Party: meet at the fence.",
        "spk 1 5 5 Brin Psst, over here.",
        "spk 1 5 6 Oak Family dinner at dusk.",
        "say 1 5 7 The ferry leaves in five minutes.",
        "say 1 5 4 Look at this [i:1|e_info,0,1,5,7,0,30,100,140,60,5,20,0,0,1000,0,0,0,0] and [i:1001]!",
        "spk 1 5 9 - Trade: selling bread.",
    });
    render.Settle();
    // This notice comes from no packet, so it is added directly. It makes the eighth row after the
    // seven received lines.
    App().chat->AddChatLine("Message could not be sent. Try again.", quorvel::Chat::NoticeChannel, false, std::nullopt);
    App().chat->SetChatOpen(true);
    App().chat->chatInput->SetValue("/Brin on my way");
    render.Settle();
    // The new rows must be laid out before the view can scroll to its end, so one settle is not
    // enough.
    render.Settle();
    const ui::Element& panel = *App().panel->Root().Query("world-chat");
    const ui::Vec2 size = render.Panel().Size();
    // Both the bounds and the size are in panel units, so the check holds at either screen size.
    EXPECT_GE(panel.WorldBound().x, 0);
    EXPECT_LE(panel.WorldBound().Bottom(), size.y);
    EXPECT_EQ(App().chat->chatScroll->Content().ChildCount(), 8u);
    render.ExpectOnScreen({"Hide chat", "Send"});
    render.Save("chat-panel");
}

// The empty field's "Message" stands where typed text goes, inside the field's padding, not against its border.
TEST_P(ChatScreenshotTest, ThePlaceholderSitsWhereTypedTextGoes) {
    App().chat->SetChatOpen(true);
    render.Settle();
    render.Settle();
    const ui::Element* input = App().chat->chatInput->Query({}, "text-field-input");
    const ui::Element* placeholder = App().chat->chatInput->Query({}, "text-field-placeholder");
    ASSERT_NE(input, nullptr);
    ASSERT_NE(placeholder, nullptr);
    // A hidden placeholder would make the comparison below meaningless, so the field has to be
    // empty here.
    ASSERT_TRUE(placeholder->IsDisplayed());
    const ui::Rect text = input->ContentRect(), words = placeholder->ContentRect();
    // A content rectangle counts from its own element's corner. Adding each element's world
    // position brings both to the same origin, and half a unit is left for rounding.
    EXPECT_NEAR(placeholder->WorldBound().x + words.x, input->WorldBound().x + text.x, 0.5f);
    EXPECT_NEAR(placeholder->WorldBound().y + words.y, input->WorldBound().y + text.y, 0.5f);
    render.Save("chat-empty");
}

TEST_P(ChatScreenshotTest, ABubbleFloatsOverTheSpeakersHead) {
    connection.Receive(Text::Format("say 3 {0} 0 Grr... who goes there?", Monster));
    render.Settle();
    render.Settle();
    // Bubbles are keyed by the speaker's type and id, here type 3 for a monster, so equal ids of
    // different types don't collide.
    const auto found = App().speech->worldSpeech.find({3, Monster});
    ASSERT_NE(found, App().speech->worldSpeech.end());
    const ui::Element& bubble = *found->second.first;
    ASSERT_TRUE(bubble.IsVisible());
    glm::vec2 head;
    ASSERT_TRUE(App().world->TryGetActorScreenPoint(3, Monster, head));
    // The head is a screen point while the bubble's bounds are in panel units, so it is converted
    // before the two are compared.
    const ui::Vec2 over = render.Panel().ScreenToPanel({head.x, head.y});
    const ui::Rect bounds = bubble.WorldBound();
    // The bubble starts SpeechTailX left of the head, which puts its tail over the speaker, and
    // ends HeadGap above it.
    EXPECT_NEAR(bounds.x, over.x - Speech::SpeechTailX, 1);
    EXPECT_NEAR(bounds.Bottom(), over.y - Speech::HeadGap, 1);
    render.Save("speech-bubble");
}

TEST_P(ChatScreenshotTest, TheInboxPromptAsksForAFamilyName) {
    // The packet goes straight to the window handler, not through the connection.
    App().HandleGameWindowPacket(GamePacket("inbox #glmk^ 14 1 0"));
    render.Settle();
    // Without this check a frame lacking the prompt would be saved and the test would still pass.
    ASSERT_TRUE(App().gameWindows->Overlay());
    render.Save("inbox-prompt");
}

// Every test runs once per screen. The name function turns the screen into the test's suffix,
// which must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Screens, ChatScreenshotTest,
                         testing::Values(Screen{"en", 1280, 720}, Screen{"fr", 2400, 1080}),
                         [](const auto& info) { return ScreenName(info.param); });

}  // namespace
}  // namespace quorvel
