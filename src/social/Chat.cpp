#include "social/Chat.h"

#include <cctype>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileLanguage.h"
#include "app/MobileNotices.h"
#include "content/MobileInventory.h"
#include "economy/Npc.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/TextField.h"
#include "social/MobileChatItem.h"
#include "social/MobileChatText.h"

namespace quorvel {

void Chat::AddChatLine(const std::string& text, std::int32_t channel, bool serverLinks,
                       std::optional<std::string> sender) {
    std::string cleaned = MobileChatText::CleanChatText(text, serverLinks ? ChatLinkedLineLimit : ChatDisplayLimit);
    if (cleaned.empty()) return;
    if (chatHistory.size() >= ChatHistoryLimit) chatHistory.pop_front();
    chatHistory.push_back({std::move(cleaned), channel, std::move(sender)});
}

ElementRef Chat::BuildChatHud() {
    return chatHud;
}

void Chat::LinkInventoryItem(const MobileInventory::ItemSlot& item) {
    if (!app_.inWorld || !chatInput) return;
    if (item.Vnum < 1 || item.Vnum > 65535 || item.Bag < 0 || item.Bag > 2 || item.Slot < 0 || item.Slot > 32767)
        return;
    chatItemNonce = MobileChatItem::NextNonce(chatItemNonce);
    std::string draft = chatDraft;
    while (!draft.empty() && std::isspace(static_cast<unsigned char>(draft.back()))) draft.pop_back();
    if (!draft.empty()) draft += ' ';
    draft += MobileChatItem::DraftLink(item.Vnum, item.Bag, item.Slot, chatItemNonce);
    // The link must survive the cleaning a message gets before it is sent.
    if (MobileChatText::CleanChatText(draft, MobileChatText::ChatInputLimit) != draft) {
        if (app_.notices)
            app_.notices->QueueDialog(MobileLanguage::Text("There is no room for another link in this message.",
                                                           "Ce message ne peut plus contenir de lien supplémentaire."),
                                      std::nullopt, std::nullopt);
        return;
    }
    app_.npc->CloseNpcPanel();
    if (app_.gameWindows) app_.gameWindows->Close();
    chatDraft = std::move(draft);
    chatInput->SetValueWithoutNotify(chatDraft);
    chatOpen = true;
}

void Chat::OpenWhisperComposer(const std::string& name) {
    const std::string shown = MobileChatText::ChatName(name);
    if (!chatInput || shown.empty() || shown.find(' ') != std::string::npos) return;
    if (app_.gameWindows) app_.gameWindows->Close();
    chatDraft = "/" + shown + " ";
    chatInput->SetValueWithoutNotify(chatDraft);
    chatOpen = true;
}

void Chat::HandleChatPacket(const GamePacket& fields) {
    if (fields.Is("at")) chatPlayerNames.clear();
}

void Chat::ResetChatHud() {
    chatHistory.clear();
    chatPlayerNames.clear();
    pendingLocalLine.reset();
    chatHud.reset();
    chatInput.reset();
    chatDraft.clear();
    chatLatest.clear();
    chatOpen = false;
}

}  // namespace quorvel
