// Fuzz target: lines of chat packets ("in", "out", "at", "spk", "say", "talk", "chat_item") through the chat of
// a headless app in the world, with its panel and the speech-bubble layer on a HUD page of their own. Before each
// line the clock moves by a step the line's last byte picks; after it the newest line's first link is sometimes
// tapped (its detail window opens) and the player's own draft sometimes linked and sent. After every line the
// chat must hold only what the packets may put there: at most 100 lines, one row per line in order, received
// links never pending and within the item numbers, every bubble on the layer and unexpired.
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzApp.h"
#include "FuzzSupport.h"
#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileUi.h"
#include "net/GameConnection.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ScrollView.h"
#include "social/Chat.h"
#include "social/Speech.h"

namespace {

constexpr std::int32_t FuzzPlayer = 77;
// Clock steps in seconds, picked by a line's last byte: frames, most of a bubble's life, and past it.
constexpr double Steps[] = {0, 0.016, 0.5, 3.9, 4, 10};

void Require(bool condition) {
    if (!condition) std::abort();
}

void Check(const quorvel::Chat& chat, const quorvel::Speech& speech, double now) {
    using quorvel::Chat;
    Require(chat.chatHistory.size() <= Chat::ChatHistoryLimit);
    const auto& rows = chat.chatScroll->Content().Children();
    Require(rows.size() == chat.chatHistory.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Chat::ChatEntry& entry = chat.chatHistory[i];
        Require(entry.View == rows[i]);
        Require(!entry.Parts.empty());
        for (const Chat::ChatPart& part : entry.Parts) {
            Require(part.Item ? part.Text.empty() : !part.Text.empty());
            Require(!part.Item || (part.Item->Vnum() >= 1 && part.Item->Vnum() <= 65535));
            Require(part.PendingNonce == 0 || entry.Channel == 0);
        }
    }
    Require(!chat.chatHistory.empty() || chat.chatLatest.empty());
    for (const auto& [key, shown] : speech.worldSpeech) {
        Require(key.id >= 1);
        Require(shown.first->Parent() == speech.speechLayer.get());
        Require(shown.second > now);
    }
    Require(speech.speechLayer->ChildCount() == speech.worldSpeech.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Packet lines are at most a packet long; several make up one input.
    return quorvel::fuzz::SetupApp(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    // Named, not bound: the lines' lambda uses them.
    fuzz::StartedApp& started = fuzz::StartApp("quorvel-chat-fuzz");
    HeadlessRunner& runner = started.runner;
    MobileApp* app = started.app;
    Chat& chat = *app->chat;
    Speech& speech = *app->speech;
    chat.ResetChatHud();
    app->inWorld = true;
    app->playerId = FuzzPlayer;

    const ElementRef page = fuzz::AttachHudPage(*app);
    page->Add(chat.BuildChatHud());
    speech.BuildWorldSpeech(page);

    fuzz::ForEachLine(std::string_view(reinterpret_cast<const char*>(data), size), [&](std::string_view line) {
        const std::uint8_t choice = line.empty() ? 0 : static_cast<std::uint8_t>(line.back());
        runner.GetClock().Advance(Steps[choice % std::size(Steps)]);
        runner.Step(1, 0.0);
        chat.HandleChatPacket(GamePacket(line));
        const double now = runner.GetTime().RealtimeSinceStartup();
        speech.UpdateWorldSpeech(now);
        if ((choice & 8) && !chat.chatHistory.empty()) {
            if (auto* link = chat.chatHistory.back().View->Query<ui::Button>({}, "world-chat-item")) {
                ui::ClickEvent click;
                link->SendEvent(click);
                Require(app->gameWindows->Overlay() != nullptr);
                app->gameWindows->Close();
            }
        }
        if (choice & 16) chat.LinkInventoryItem({.Bag = choice % 3, .Slot = choice, .Vnum = 1 + choice});
        Check(chat, speech, now);
    });
    app->gameWindows->Close();
    app->gameWindows->Detach();
    chat.ResetChatHud();
    speech.worldSpeech.clear();
    speech.speechLayer.reset();
    page->RemoveFromHierarchy();
    app->inWorld = false;
    return 0;
}
