#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>

#include "app/GamePacket.h"
#include "app/UiRefs.h"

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
    static constexpr std::size_t MaxLineUnits = 512;
    static constexpr std::size_t MaxServerLinkLineUnits = 4096;

    explicit Chat(MobileApp& app) : app_(app) {}

    std::deque<ChatLine> chatHistory;
    // Player id -> name, from "in".
    std::map<std::int32_t, std::string> chatPlayerNames;
    std::string chatDraft;
    std::string chatLatest;
    std::optional<std::string> pendingLocalLine;
    ElementRef chatHud;
    bool chatOpen = false;

    void AddChatLine(const std::string& text, std::int32_t channel, bool serverLinks,
                     std::optional<std::string> sender);
    ElementRef BuildChatHud();
    void HandleChatPacket(const GamePacket& fields);
    void HandleInboxPacket(const GamePacket& fields) {}
    void OpenWhisperComposer(const std::string& name) {}
    void ResetChatHud();

private:
    MobileApp& app_;
};

}  // namespace quorvel
