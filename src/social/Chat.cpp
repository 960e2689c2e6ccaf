#include "social/Chat.h"

#include "social/MobileChatText.h"

namespace quorvel {

void Chat::AddChatLine(const std::string& text, std::int32_t channel, bool serverLinks,
                       std::optional<std::string> sender) {
    std::string cleaned = MobileChatText::CleanChatText(text, serverLinks ? MaxServerLinkLineUnits : MaxLineUnits);
    if (cleaned.empty()) return;
    chatHistory.push_back({std::move(cleaned), channel, std::move(sender)});
}

ElementRef Chat::BuildChatHud() {
    return chatHud;
}

void Chat::HandleChatPacket(const GamePacket& fields) {
    if (fields.Is("at")) chatPlayerNames.clear();
}

void Chat::ResetChatHud() {
    chatHistory.clear();
    chatPlayerNames.clear();
    pendingLocalLine.reset();
    chatHud.reset();
    chatDraft.clear();
    chatLatest.clear();
    chatOpen = false;
}

}  // namespace quorvel
