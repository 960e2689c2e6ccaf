/*
 * Runs the whole chat on a manual clock: packets enter through a recording connection, drafts are
 * typed into the field and sent with a click, and results are read from the history lines, the
 * speech bubbles and the packets sent. Steps and clock advances carry the work forward, so a test
 * can stop while a send is under way and look at the state in between. Many tests walk a table of
 * cases on one fixture, so each row first clears what the row before it left behind.
 */
#include <gtest/gtest.h>

#include <boost/asio/awaitable.hpp>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "app/MobileGameWindows.h"
#include "content/MobileInventory.h"
#include "platform/async/Delay.h"
#include "platform/core/Text.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"
#include "platform/ui/controls/TextField.h"
#include "play/StatusHud.h"
#include "social/Chat.h"
#include "social/Friends.h"
#include "social/MobileChatItem.h"
#include "social/Speech.h"
#include "support/FakeAndroidBridge.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

// EnterWorld gets this id, so packets naming 77 speak of the player.
constexpr std::int32_t Me = 77;

// A game connection whose sends complete only a second of the clock later, as over a slow network.
class SlowConnection : public RecordingConnection {
public:
    Task<bool> Send(std::string packet, std::optional<std::string> preceding) override {
        // The packet is recorded at the call, before the wait, so a test can see what went out
        // while the chat still waits for the result.
        sent.push_back(packet);
        // failSends is read now and passed by value, so changing it later doesn't alter a send
        // already under way.
        return Later(!failSends);
    }

private:
    static Task<bool> Later(bool result) {
        co_await Delay(1);
        co_return result;
    }
};

// The chat of the world HUD on the manual clock, with the packets coming through a recording connection.
class ChatTest : public testing::Test {
protected:
    // Takes its address from headless, which must therefore stay declared before connection.
    ChatTest() : connection(&headless.EnterWorld(Me)) {}

    quorvel::Chat& Chat() { return *headless.App().chat; }
    Speech& Bubbles() { return *headless.App().speech; }
    // The step after the packet lets a test check the outcome straight away.
    void Receive(const std::string& packet) {
        connection->Receive(packet);
        headless.Step();
    }
    // What each history line reads and its channel.
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        for (const auto& entry : Chat().chatHistory)
            lines.push_back(Text::Format("{0}|{1}", entry.Channel, entry.Preview()));
        return lines;
    }
    std::string BubbleText(std::int32_t type, std::int32_t id) {
        // A speaker without a bubble gives an empty string, so table rows can expect "" for none.
        const auto found = Bubbles().worldSpeech.find({type, id});
        if (found == Bubbles().worldSpeech.end()) return "";
        return found->second.first->Query<ui::Label>({}, "world-speech-text")->Text();
    }
    // Types the draft and sends it, then lets the send complete.
    void Send(const std::string& draft) {
        // SetValue notifies the chat, which takes the text as its draft. The click only starts the
        // send; the clock and the last step let it finish.
        Chat().chatInput->SetValue(draft);
        ui::ClickEvent click;
        Chat().chatSend->SendEvent(click);
        headless.Step();
        headless.Advance(1);
        headless.Step();
    }

    HeadlessApp headless;
    RecordingConnection* connection;
};

TEST_F(ChatTest, ThePanelIsBuiltWithTheHudAndShowsTheNewestLineWhenClosed) {
    ASSERT_TRUE(Chat().chatInput);
    // The field takes 120 characters while a plain message is cut to 60 when sent, so a draft may
    // be longer than what goes out.
    EXPECT_EQ(Chat().chatInput->MaxLength(), 120u);
    EXPECT_EQ(Chat().chatToggle->Text(), "Chat");
    EXPECT_FALSE(Chat().chatScroll->IsDisplayed());
    Receive("say 1 5 4 hello there");
    // While closed, the toggle doubles as a preview of the newest line; once open it reads as the
    // way to close.
    EXPECT_EQ(Chat().chatToggle->Text(), "hello there");
    EXPECT_EQ(Chat().chatToggle->Tooltip(), "Open chat");
    ui::ClickEvent click;
    Chat().chatToggle->SendEvent(click);
    headless.Step();
    EXPECT_TRUE(Chat().chatOpen);
    EXPECT_TRUE(Chat().chatScroll->IsDisplayed());
    EXPECT_EQ(Chat().chatToggle->Text(), "Hide chat");
}

TEST_F(ChatTest, TheOpenChatLiftsAboveTheKeyboardWhileTyping) {
    auto bridge = std::make_shared<FakeAndroidBridge>();
    // Given in screen pixels; the same 300 goes through ScreenToPanel below to find the keyboard's
    // top edge in panel units.
    bridge->keyboardInset = 300;
    headless.Runner().GetEngine().GetDevice().SetAndroidBridge(bridge);
    ui::Element& panel = *headless.App().panel->Root().Query("world-chat");
    // An upward shift is a negative y translation, so the sign is turned; a panel without a
    // translation counts as not lifted.
    const auto lift = [&panel] {
        const auto* translate = panel.Style().Get(ui::PropertyId::Translate);
        return translate ? -std::get<ui::LengthPair>(*translate).y.value : 0.0f;
    };
    Chat().SetChatOpen(true);
    headless.Step(2);
    // Taken before the field gets the focus, since afterwards the panel has already moved.
    const float bottom = panel.WorldBound().Bottom();
    const float keyboardTop = headless.App().panel->ScreenToPanel({0, 300}).y;
    ASSERT_GT(bottom, keyboardTop) << "the keyboard would cover the composer";
    headless.App().panel->SetFocus(Chat().chatInput.get());
    headless.Advance(0.1);
    // The lift is the overlap plus a gap of 4. With a bottom at 700 and a keyboard top at 420 it
    // would be 284.
    EXPECT_FLOAT_EQ(lift(), bottom - keyboardTop + 4);
    EXPECT_FLOAT_EQ(Chat().chatKeyboardOffset, lift());
    // A second pass with nothing changed. Measuring the already lifted panel would find no overlap
    // and drop it again, so the lift has to stay equal.
    headless.Advance(0.1);
    EXPECT_FLOAT_EQ(lift(), bottom - keyboardTop + 4) << "measured from where the panel stands unlifted";

    // A failing Android side, a closed chat or another focus bring it down again.
    for (const auto& unlift :
         std::vector<std::function<void()>>{[&] { bridge->failing = true; }, [&] { Chat().SetChatOpen(false); },
                                            [&] { headless.App().panel->SetFocus(nullptr); }}) {
        // The first case leaves the bridge failing and the others leave the chat closed or
        // unfocused, so all three conditions are restored each time.
        bridge->failing = false;
        Chat().SetChatOpen(true);
        headless.App().panel->SetFocus(Chat().chatInput.get());
        headless.Advance(0.1);
        // Makes sure there is a lift to lose; otherwise the zero below would prove nothing.
        ASSERT_GT(lift(), 0);
        unlift();
        headless.Advance(0.1);
        EXPECT_FLOAT_EQ(lift(), 0);
        EXPECT_FLOAT_EQ(Chat().chatKeyboardOffset, 0);
    }
    headless.Runner().GetEngine().GetDevice().SetAndroidBridge(nullptr);
}

TEST_F(ChatTest, ChatPacketsBecomeLinesAndBubbles) {
    struct Case {
        std::vector<std::string> packets;
        std::vector<std::string> lines;  // channel|preview
        std::string bubble;              // over player 5 (or NPC 9 for "spk 2")
    };
    // "say" carries type, id, channel and text; "spk" adds a name before the text, with "-" for
    // none. Channel 1 gives only a bubble, 11 only a line, and 4 both. A link to a known item
    // shows its name, while an unknown item or a numbered draft link stays as typed.
    const Case cases[] = {
        {{"say 1 5 4 hi"}, {"4|hi"}, "hi"},  // no "in" seen: no sender
        {{"in 1 Brin - 5 0", "say 1 5 4 hi"}, {"4|Brin: hi"}, "hi"},
        {{"in 1 Brin - 5 0", "at 77 1 48 52 2", "say 1 5 4 hi"}, {"4|hi"}, "hi"},  // "at" forgets the names
        {{"in 1 Brin - 5 0", "say 2 5 4 hi"}, {"4|hi"}, ""},                       // the name is a player's
        {{"say 1 5 1 only a bubble"}, {}, "only a bubble"},
        {{"say 1 5 11 a notice"}, {"11|a notice"}, ""},  // channel 11 never gets a bubble
        {{"say 1 5 4 caf~u0000e9~ ~u00007e~ok"}, {"4|café ~ok"}, "café ~ok"},
        {{"say 1 5 4"}, {}, ""},     // no text field
        {{"say 1 x 4 hi"}, {}, ""},  // no id
        {{"spk 1 5 6 Brin hi"}, {"6|Brin: hi"}, "hi"},
        {{"spk 1 5 6 - hi"}, {"6|hi"}, "hi"},
        {{"spk 1 77 5 Brin -> Hi"}, {"5|To Brin: Hi"}, ""},  // the player's own whisper, told back
        {{"spk 1 5 5 Brin -> Hi"}, {"5|Brin: -> Hi"}, "-> Hi"},
        {{"spk 1 5 6 Brin"}, {}, ""},
        {{"say 1 5 4 see [i:1] and [i:0] too"}, {"4|see [Oak Sword] and [i:0] too"}, "see [Oak Sword] and [i:0] too"},
        {{"say 1 5 4 [i:1@0.0.1]"}, {"4|[i:1@0.0.1]"}, "[i:1@0.0.1]"},  // another's draft stays text
        {{"talk 42 hey"}, {"5|Friend: hey"}, ""},
        {{"talk 0 hey"}, {}, ""},
        {{"talk 42"}, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.packets.back());
        Chat().chatHistory.clear();
        // A name kept from an earlier "in" would give a sender to rows that expect none.
        Chat().chatPlayerNames.clear();
        Bubbles().worldSpeech.clear();
        for (const std::string& packet : c.packets) Receive(packet);
        EXPECT_EQ(Lines(), c.lines);
        // These rows look up player 5, so an empty bubble for the type 2 speaker or for the
        // player's own whisper says only that player 5 has none.
        EXPECT_EQ(BubbleText(c.packets.back().starts_with("spk 2") ? 2 : 1, 5), c.bubble);
    }

    // A friend the list knows speaks by name; "out" forgets a player's name and removes the bubble.
    headless.App().friends->friendContacts[42] = {"Oak", true};
    Chat().chatHistory.clear();
    Receive("talk 42 hey");
    // The same packet read "Friend: hey" in the table, when the contact list had no entry for 42.
    EXPECT_EQ(Lines(), std::vector<std::string>{"5|Oak: hey"});
    Receive("in 1 Brin - 5 0");
    Receive("say 1 5 4 bye");
    ASSERT_NE(BubbleText(1, 5), "");
    Receive("out 1 5");
    EXPECT_EQ(BubbleText(1, 5), "");
    EXPECT_FALSE(Chat().chatPlayerNames.contains(5));
}

TEST_F(ChatTest, TheHundredAndFirstLineDropsTheOldestRowWithoutRebuildingTheOthers) {
    Chat().SetChatOpen(true);
    for (int i = 1; i <= 100; ++i) Chat().AddChatLine(Text::Format("line {0}", i), 4, false, std::nullopt);
    headless.Step(2);  // laid out, then scrolled to its end
    ui::Element& rows = Chat().chatScroll->Content();
    ASSERT_EQ(rows.ChildCount(), 100u);
    // Kept only to compare addresses: once the oldest row goes, this very element must be the
    // first, not a new one with the same text.
    const ui::Element* second = rows.Children()[1].get();
    Chat().AddChatLine("line 101", 4, false, std::nullopt);
    headless.Step(2);
    ASSERT_EQ(Chat().chatHistory.size(), quorvel::Chat::ChatHistoryLimit);
    EXPECT_EQ(Chat().chatHistory.front().Preview(), "line 2");
    ASSERT_EQ(rows.ChildCount(), 100u);
    EXPECT_EQ(rows.Children()[0].get(), second) << "the other rows stay as they were";
    EXPECT_EQ(rows.Children()[99].get(), Chat().chatHistory.back().View.get());
    const float end = Chat().chatScroll->MaxScrollOffset().y;
    // With nothing to scroll, following the end and staying put would look the same.
    ASSERT_GT(end, 0);
    EXPECT_FLOAT_EQ(Chat().chatScroll->ScrollOffset().y, end) << "at its end, the view follows the new line";

    // Scrolled up by more than 2 pixels, the view stays where the player put it.
    Chat().chatScroll->SetScrollOffset({0, end - 3});
    Chat().AddChatLine("line 102", 4, false, std::nullopt);
    headless.Step(2);
    EXPECT_FLOAT_EQ(Chat().chatScroll->ScrollOffset().y, end - 3);
    // A zero-width space, a space and a tab: all of it is removed in cleaning.
    Chat().AddChatLine("\u200b \t", 4, false, std::nullopt);
    EXPECT_EQ(Chat().chatHistory.back().Preview(), "line 102") << "a line cleaned to nothing is not added";
}

TEST_F(ChatTest, TheDraftChoosesThePrefixAndIsCleanedBeforeSending) {
    struct Case {
        std::string draft;
        std::string sent;  // "" when nothing is sent
        std::string line;  // the history line it leaves: the local copy of a general message, or a notice
    };
    const std::string sixty(60, 'a');
    const std::string whisperNotice = "13|Enter a name and message to send a whisper.";
    // The first character picks the packet: "$" is followed directly by the text, ":" and ";" by
    // one space, "/" by a name and the text, and anything else goes out as "say". In the text é
    // becomes ~u0000e9~, and a tilde is escaped too because it marks the escapes. Only a plain
    // message leaves a local line; a draft with nothing to send leaves none, except that an
    // unfinished whisper brings a notice.
    const Case cases[] = {
        {"hello", "say hello", "0|Aria: hello"},
        {"$ trade", "$trade", ""},  // no space after "$"
        {":  party", ": party", ""},
        {";family", "; family", ""},
        {"/Brin see you", "/Brin see you", ""},
        {"/ Brin  see you", "/Brin see you", ""},
        {"/Brin", "", whisperNotice},
        {"/Brin ", "", whisperNotice},  // cleaning takes the trailing space
        {"/", "", whisperNotice},
        {"$", "", ""},
        {" \t\u200b", "", ""},
        {sixty + "b", "say " + sixty, "0|Aria: " + sixty},
        {"caf\u00e9 ~", "say caf~u0000e9~ ~u00007e~", "0|Aria: caf\u00e9 ~"},
        {"/\u00e9lo caf\u00e9", "/\u00e9lo caf~u0000e9~", ""},  // the name travels as typed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draft);
        // Cleared with the history so that the checks see this draft's packet and line alone.
        connection->sent.clear();
        Chat().chatHistory.clear();
        Send(c.draft);
        // The filter keeps only packets that begin like a chat message, so other traffic can't
        // disturb the comparison.
        EXPECT_EQ(connection->SentStartingWith({"say", "/", "$", ":", ";"}),
                  c.sent.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.sent});
        EXPECT_EQ(Lines(), c.line.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.line});
        // A draft that sends nothing stays in the composer as typed, spaces included, so the
        // player can go on from it.
        EXPECT_EQ(Chat().chatDraft, c.sent.empty() ? c.draft : "") << "a sent draft is cleared";
        EXPECT_FALSE(Chat().chatSending);
    }
}

TEST_F(ChatTest, TheOwnMessageEchoesWithItsLinksFilledByTheirAnswers) {
    headless.App().statusHud->statusName = "Aria";
    auto slow = std::make_shared<SlowConnection>();
    // From here on the app talks to this connection, so the test uses slow itself and not the
    // fixture's Receive or Send, which may wait on the old one.
    headless.App().game = slow;
    // The two links are for the same item in different slots, so only their numbers, 1 and 2, tell
    // the answers apart.
    Chat().LinkInventoryItem({.Bag = 0, .Slot = 3, .Vnum = 1});
    Chat().LinkInventoryItem({.Bag = 0, .Slot = 4, .Vnum = 1});
    Chat().chatInput->SetValue("two " + Chat().chatDraft);
    ui::ClickEvent click;
    Chat().chatSend->SendEvent(click);
    // The send has started and its packet is recorded, but its result is a second away.
    headless.Step();
    ASSERT_EQ(slow->sent, std::vector<std::string>{"say two [i:1@0.3.1] [i:1@0.4.2]"});
    ASSERT_TRUE(Chat().chatSending);
    EXPECT_FALSE(Chat().chatSend->EnabledSelf());
    // Called directly to get past the disabled button: the method itself has to refuse a second
    // send.
    Chat().StartSendChat();
    headless.Step();
    EXPECT_EQ(slow->sent.size(), 1u) << "one message at a time";

    // The second link's answer comes while the send is still on its way: the local copy takes it.
    slow->Receive("chat_item 2 [i:1|e_info,0,1,5,7,0,30,100,140,60,5,20,0,0,1000,0,0,0,0]");
    headless.Step();
    // The local copy waits here and joins the history only once the send succeeds, so an answer
    // arriving earlier has to be applied to it.
    ASSERT_TRUE(Chat().pendingLocalChat);
    headless.Advance(1);
    headless.Step();
    EXPECT_FALSE(Chat().chatSending);
    EXPECT_TRUE(Chat().chatSend->EnabledSelf());
    EXPECT_EQ(Chat().chatDraft, "");
    EXPECT_EQ(Lines(), std::vector<std::string>{"0|Aria: two [Oak Sword] [Oak Sword +7]"});
    EXPECT_EQ(BubbleText(1, Me), "two [Oak Sword] [Oak Sword +7]") << "the bubble has no name before it";
    const auto& parts = Chat().chatHistory.back().Parts;
    // The parts are the text, the first link, the space and the second link, which puts the links
    // at 1 and 3.
    ASSERT_EQ(parts.size(), 4u);
    // The first link still waits for answer 1. The second was answered, and its nonce is 0, the
    // value that numbering skips.
    EXPECT_EQ(parts[1].PendingNonce, 1u);
    EXPECT_EQ(parts[3].PendingNonce, 0u);
    const ui::Element* row = Chat().chatHistory.back().View.get();
    EXPECT_EQ(row->QueryAll<ui::Button>({}, "world-chat-item").size(), 1u) << "a pending link is not tappable";

    // The first answer fills the line in place, in the same row; an answer for no draft changes nothing.
    slow->Receive("chat_item 9 [i:1]");
    // Link 1 is waiting, but for item 1. An answer naming item 2001 doesn't match and leaves it
    // pending for the next one.
    slow->Receive("chat_item 1 [i:2001]");
    slow->Receive("chat_item 1 [i:1]");
    headless.Step();
    EXPECT_EQ(Chat().chatHistory.back().View.get(), row);
    // The text reads "[Oak Sword]" before and after the answer, so the second button is what shows
    // that the link was filled.
    EXPECT_EQ(row->QueryAll<ui::Button>({}, "world-chat-item").size(), 2u);
    EXPECT_EQ(Chat().chatLatest, "Aria: two [Oak Sword] [Oak Sword +7]");

    // A send that does not go out says so and keeps the draft.
    slow->failSends = true;
    // Typed after failSends is set, because the connection reads the flag when the send starts.
    Chat().chatInput->SetValue("again");
    Chat().chatSend->SendEvent(click);
    headless.Step();
    headless.Advance(1);
    headless.Step();
    ASSERT_FALSE(Lines().empty());
    EXPECT_EQ(Lines().back(), "13|Message could not be sent. Try again.");
    // The text survives a failed send, so it can be sent again without retyping.
    EXPECT_EQ(Chat().chatDraft, "again");
}

TEST_F(ChatTest, SendersAreTappableUnlessTheyHaveASpaceOrAreThePlayer) {
    headless.App().statusHud->statusName = "Aria";
    struct Case {
        const char* packet;
        bool tappable;
    };
    // A whisper's name ends at the first space, so Jean^Paul, whose caret counts as one, can't be
    // addressed that way. The player's own name is recognized whatever its case.
    const Case cases[] = {{"spk 1 5 4 Brin hi", true}, {"spk 1 5 4 Jean^Paul hi", false}, {"spk 1 5 4 aRIA hi", false}};
    for (const auto& c : cases) {
        Chat().chatHistory.clear();
        Receive(c.packet);
        const ui::Element& row = *Chat().chatHistory.back().View;
        EXPECT_EQ(row.Query<ui::Button>({}, "world-chat-sender") != nullptr, c.tappable) << c.packet;
    }

    // A tap on a sender starts a whisper; a held press opens the actions, each sent with the name.
    Chat().chatHistory.clear();
    Receive("spk 1 5 4 Brin hi");
    // Points into the row held by the history, so it is good only while that line stays there.
    auto* sender = Chat().chatHistory.back().View->Query<ui::Button>({}, "world-chat-sender");
    ASSERT_NE(sender, nullptr);
    EXPECT_EQ(sender->Text(), "Brin:");
    Chat().SetChatOpen(true);
    headless.Step(2);
    // Closing and reopening must keep the row's elements, since the sender found before is the one
    // tapped afterwards.
    Chat().SetChatOpen(false);
    headless.Step();
    EXPECT_FALSE(Chat().chatScroll->IsDisplayed());
    Chat().SetChatOpen(true);
    headless.Step(3);
    headless.Tap(*sender);
    EXPECT_EQ(Chat().chatDraft, "/Brin ");
    EXPECT_TRUE(Chat().chatOpen);
    const std::vector<std::string> actions{"Add friend", "Invite to party", "Invite to family", "Blacklist"};
    for (std::size_t action = 0; action < actions.size(); ++action) {
        // Opened again for each action, because choosing one closes the window.
        Chat().OpenChatSenderActions("Brin");
        const ElementRef overlay = headless.App().gameWindows->Overlay();
        ASSERT_TRUE(overlay);
        // Searched within the body only, so buttons elsewhere in the window don't count towards
        // the five.
        const auto buttons = overlay->Query({}, "game-window-body")->QueryAll<ui::Button>();
        ASSERT_EQ(buttons.size(), 5u);
        EXPECT_EQ(buttons[0]->Text(), "Whisper");
        // Whisper comes first and has no action number, so the button is one further on: "Invite
        // to party" is action 1, button 2, and sends "chat_action 1 Brin".
        EXPECT_EQ(buttons[action + 1]->Text(), actions[action]);
        // The whole list is compared below, so it must start empty to show that one click sends
        // exactly one packet.
        connection->sent.clear();
        ui::ClickEvent click;
        buttons[action + 1]->SendEvent(click);
        headless.Step();
        EXPECT_EQ(connection->sent, std::vector<std::string>{Text::Format("chat_action {0} Brin", action)});
        EXPECT_FALSE(headless.App().gameWindows->Overlay());
    }
}

TEST_F(ChatTest, TheLinkWindowShowsTheRecordsLines) {
    struct Case {
        const char* link;
        std::vector<std::string> lines;
    };
    // A bare link has no record and adds no lines. In the others the numbers come straight from
    // the record, such as 100 and 140 for the damage range, and each record type shows its own set
    // of lines.
    const Case cases[] = {
        {"[i:1]", {}},
        {"[i:1|e_info,0,1,5,7,0,30,100,140,60,5,20,0,0,1000,0,0,0,0]",
         {"Level required  30", "Damage  100–140", "Hit rate  60", "Critical chance  5%", "Critical damage  20%"}},
        {"[i:1|e_info,4,1,2,35,0,0,0,0,0]", {"Element rate  35%"}},
        {"[i:1|pslinfo,1,0,12,0,9,1,2,3,4,0.0,0.0,0.0]",
         {"Element rate  12%", "Speed  9", "Fire resistance  1%", "Water resistance  2%", "Light resistance  3%",
          "Dark resistance  4%"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        Chat().chatHistory.clear();
        Receive(std::string("say 1 5 4 ") + c.link);
        auto* link = Chat().chatHistory.back().View->Query<ui::Button>({}, "world-chat-item");
        ASSERT_NE(link, nullptr);
        ui::ClickEvent click;
        link->SendEvent(click);
        const ElementRef overlay = headless.App().gameWindows->Overlay();
        ASSERT_TRUE(overlay);
        // The title is the plain item name, even for the link whose record carries an upgrade.
        EXPECT_EQ(overlay->Query<ui::Label>({}, "window-title")->Text(), "Oak Sword");
        // Below the inventory's own description of the item, as a held copy of the link.
        std::optional<MobileChatItem> parsed;
        // The link is parsed again to get its rarity and upgrade, which the comparison description
        // needs to match the window's.
        ASSERT_TRUE(MobileChatItem::TryParse(c.link, parsed));
        auto description = std::make_shared<ui::Element>();
        // Built by the inventory's own code, so the test doesn't repeat texts that belong to the
        // inventory.
        MobileInventory::AddItemInspection(
            *description, {.Vnum = 1, .Quantity = 1, .Rarity = parsed->Rarity(), .Upgrade = parsed->Upgrade()});
        const auto own = description->QueryAll<ui::Label>({}, "mobile-inventory-copy");
        const auto labels = overlay->QueryAll<ui::Label>({}, "mobile-inventory-copy");
        // The description's labels come first and the record's follow. With 2 in the description
        // and 7 in the window, labels 2 to 6 would be the record's five lines.
        ASSERT_GE(labels.size(), own.size());
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            if (i < own.size()) {
                EXPECT_EQ(labels[i]->Text(), own[i]->Text());
            } else {
                lines.push_back(labels[i]->Text());
            }
        }
        EXPECT_EQ(lines, c.lines);
        // Closed so that the next row finds the window of its own link, not this one.
        headless.App().gameWindows->Close();
    }
}

}  // namespace
}  // namespace quorvel
