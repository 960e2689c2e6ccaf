#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PeerLoopback.h"
#include "app/MobileGameWindows.h"
#include "content/MobileInventory.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextField.h"
#include "social/Chat.h"
#include "social/Speech.h"
#include "testserver/GameInventory.h"

namespace quorvel {
namespace {

using testserver::GameInventory;

// Two players meet in the stand-in's chat: the app, and a second game connection driven packet by packet.
class ChatRoadTest : public PeerLoopback {
protected:
    ChatRoadTest() { login.entries = {"0:0:0:1.1.Aster"}; }
    ~ChatRoadTest() override { lobby.World().SetClock(nullptr); }
    // The stand-in's NPCs talk by the app's clock.
    void SetUp() override {
        LobbyLoopback::SetUp();
        lobby.World().SetClock(&Headless().Runner().GetClock());
    }

    // The app's own character in the world, with its bags; its id.
    std::int32_t EnterApp() {
        const std::int32_t player = MakeCharacter("Aria");
        Press("Enter world");
        Await([this] { return App().gameInventory && App().chat->chatInput; }, "the world and its chat");
        return player;
    }
    quorvel::Chat& Chat() { return *App().chat; }
    const quorvel::Chat::ChatEntry* FindLine(const std::string& preview) {
        for (const auto& entry : Chat().chatHistory) {
            if (entry.Preview() == preview) return &entry;
        }
        return nullptr;
    }
    bool HasLine(const std::string& preview) { return FindLine(preview) != nullptr; }
    void Say(const std::string& text) {
        Type(*Chat().chatInput, text);
        Tap(*Chat().chatSend);
    }
};

TEST_F(ChatRoadTest, TwoPlayersTalkWithItemLinksAndBubbles) {
    const std::int32_t brin = EnterPeer("Brin");
    const std::int32_t aria = EnterApp();
    EXPECT_EQ(Chat().chatPlayerNames.at(brin), "Brin") << "from the app's view of the map";

    // Aria links her sword from the inventory and says a line with it: she sees her own line, its link filled by
    // the server's answer, and Brin gets the line with the server's link.
    App().OpenInventory();
    Tick();
    Tap(*App().gameInventory->Cells().at(0).Button);
    Press("Link in chat");
    EXPECT_EQ(App().gameWindows->Panel(), GameMenuPanel::None) << "the inventory makes way for the chat";
    ASSERT_TRUE(Chat().chatOpen);
    const std::string draft = Chat().chatDraft;
    EXPECT_EQ(draft, "[i:1@0.0.1]");
    Say("look " + draft);
    Await(
        [this] {
            const auto* own = FindLine("Aria: look [Oak Sword]");
            return own && own->Parts.back().PendingNonce == 0;
        },
        "the own line with its link answered");
    EXPECT_TRUE(Received("say look [i:1@0.0.1]"));
    EXPECT_EQ(Chat().chatDraft, "");
    EXPECT_TRUE(App().speech->worldSpeech.contains({1, aria}));
    AwaitPeer([&](const std::string& p) { return p.starts_with(Text::Format("say 1 {0} 0 look [i:1|e_info,", aria)); },
              "Aria's line");

    // Brin answers with a link of his own: Aria sees the line from him, with the link and his bubble, and a tap
    // on the link opens the sword's detail.
    const auto sword = GameInventory::StartingSet().at({0, 0});
    ASSERT_EQ(sword.vnum, GameInventory::Sword);
    PeerSend("say mine [i:1@0.0.7] too");
    AwaitPeer([](const std::string& p) { return p.starts_with("chat_item 7 [i:1|e_info,0,1,"); }, "the answer");
    TickUntil([this] { return HasLine("Brin: mine [Oak Sword] too"); }, 30, "Brin's line");
    ASSERT_TRUE(App().speech->worldSpeech.contains({1, brin}));
    EXPECT_EQ(App().speech->worldSpeech.at({1, brin}).first->Query<ui::Label>({}, "world-speech-text")->Text(),
              "mine [Oak Sword] too");
    Tick();
    EXPECT_TRUE(App().speech->worldSpeech.at({1, brin}).first->IsVisible()) << "over Brin's head";
    auto* link = FindLine("Brin: mine [Oak Sword] too")->View->Query<ui::Button>({}, "world-chat-item");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->Text(), "[Oak Sword]");
    Tap(*link);
    ASSERT_TRUE(App().gameWindows->Overlay());
    EXPECT_EQ(WindowTitle(), "Oak Sword");
    std::vector<std::string> lines;
    for (auto* label : App().gameWindows->Overlay()->QueryAll<ui::Label>({}, "mobile-inventory-copy"))
        lines.push_back(label->Text());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Damage  12–18"), lines.end());
    App().gameWindows->Close();

    // A whisper reaches Brin and comes back as "To Brin"; one to a name nobody has gets the server's answer.
    Say("/brin psst");
    TickUntil([this] { return HasLine("To Brin: psst"); }, 30, "the whisper told back");
    AwaitPeer([&](const std::string& p) { return p == Text::Format("spk 1 {0} 5 Aria psst", aria); }, "the whisper");
    Say("/Nobody hello?");
    TickUntil([this] { return HasLine("Nobody is not online."); }, 30, "the answer to a whisper to nobody");
    EXPECT_EQ(FindLine("Nobody is not online.")->Channel, 11);
    EXPECT_FALSE(PeerReceived(Text::Format("spk 1 {0} 5 Aria hello?", aria)));
}

TEST_F(ChatRoadTest, TheStandInsChannelAndFriendMessagesAndNpcTalkArrive) {
    EnterApp();
    lobby.Command("chat 6 The family meets at dusk.");
    lobby.Command("talk 42 Are you coming?");
    TickUntil([this] { return HasLine("Quorvel: The family meets at dusk.") && HasLine("Friend: Are you coming?"); },
              30, "the channel and friend messages");
    const auto* family = FindLine("Quorvel: The family meets at dusk.");
    EXPECT_EQ(family->Channel, 6);
    EXPECT_TRUE(family->View->HasClass("world-chat-family"));
    // An NPC of the map speaks within its first minute, in a bubble and a line.
    TickUntil([this] { return App().speech->worldSpeech.contains({2, 101}); }, 70, "the Warden's talk");
    EXPECT_TRUE(HasLine("Warden: Fair winds, traveller."));
}

}  // namespace
}  // namespace quorvel
