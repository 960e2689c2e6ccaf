#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>

#include "app/GamePacket.h"
#include "app/UiRefs.h"
#include "content/MobileInventory.h"

namespace quorvel {

class MobileApp;

// Chat: the history by channel, the composer with item links, whispers and the inbox prompt.
class Chat {
public:
    struct ChatLine {
        std::string Text;
        std::int32_t Channel = 0;
        std::optional<std::string> Sender;
    };
    // Lines kept in the history; the oldest goes first.
    static constexpr std::size_t ChatHistoryLimit = 100;
    // Characters kept of a line without server item links, and of one that may hold them.
    static constexpr std::size_t ChatDisplayLimit = 512;
    static constexpr std::size_t ChatLinkedLineLimit = 4096;

    explicit Chat(MobileApp& app) : app_(app) {}

    std::deque<ChatLine> chatHistory;
    // Player id -> name, from "in".
    std::map<std::int32_t, std::string> chatPlayerNames;
    std::string chatDraft;
    std::string chatLatest;
    std::optional<std::string> pendingLocalLine;
    ElementRef chatHud;
    // The composer's text field, built with the chat HUD.
    TextFieldRef chatInput;
    // Numbers the draft item links while the application runs; the first is 1 and 0 is skipped when it wraps.
    std::uint32_t chatItemNonce = 0;
    bool chatOpen = false;

    void AddChatLine(const std::string& text, std::int32_t channel, bool serverLinks,
                     std::optional<std::string> sender);
    ElementRef BuildChatHud();
    void HandleChatPacket(const GamePacket& fields);
    // The inventory window's "link in chat": adds the item's link to the draft and opens the composer.
    void LinkInventoryItem(const MobileInventory::ItemSlot& item);
    void HandleInboxPacket(const GamePacket& fields) {}
    // Starts a whisper to the player in the composer; names with a space cannot be whispered to.
    void OpenWhisperComposer(const std::string& name);
    void ResetChatHud();

private:
    MobileApp& app_;
};

}  // namespace quorvel
