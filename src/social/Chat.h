#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/GamePacket.h"
#include "app/UiRefs.h"
#include "content/MobileInventory.h"
#include "platform/async/Task.h"
#include "social/MobileChatItem.h"

namespace quorvel {

class MobileApp;
namespace ui {
class ScrollView;
}

// The chat panel of the world HUD: the history of the server's chat channels, whispers, friend messages and
// the client's own notices, the composer with its item links, the link window and the sender actions.
class Chat {
public:
    // One piece of a line: a text, or an item link; a link standing for the player's own draft keeps its nonce
    // until the server's answer fills it in.
    struct ChatPart {
        std::string Text;
        std::optional<MobileChatItem> Item;
        std::uint32_t PendingNonce = 0;
    };

    // One history line.
    struct ChatEntry {
        // Splits the text at its links: server links (when `serverLinks`) become item parts, and so do draft
        // links (when `localEcho`, the player's own message), as pending parts; every other match stays text.
        ChatEntry(std::string_view text, std::int32_t channel, bool serverLinks, bool localEcho,
                  std::optional<std::string> sender);

        std::int32_t Channel = 0;
        std::optional<std::string> Sender;
        std::vector<ChatPart> Parts;
        // The line's row while it is shown.
        ElementRef View;

        // The sender and ": " (when there is a sender), then the parts, links by their titles.
        std::string Preview() const;
        // The first pending part with this nonce and the link's item number takes the link.
        bool ApplyItem(std::uint32_t nonce, const MobileChatItem& item);
    };

    static constexpr std::size_t ChatHistoryLimit = 100;
    // Characters kept of a line without server item links, and of one that may hold them.
    static constexpr std::size_t ChatDisplayLimit = 512;
    static constexpr std::size_t ChatLinkedLineLimit = 4096;
    // The text field takes twice a message, so that cleaning, not the field, cuts what is sent.
    static constexpr std::size_t ChatFieldLength = 120;
    // The client's own notices.
    static constexpr std::int32_t NoticeChannel = 13;
    static constexpr double KeyboardPollSeconds = 0.08;
    static constexpr float SenderActionsWidth = 290;
    static constexpr float LinkWindowWidth = 420;
    static constexpr std::string_view StyleSheet = "Quorvel/MobileChat";
    static constexpr std::string_view InventoryStyleSheet = "Quorvel/MobileInventory";

    explicit Chat(MobileApp& app) : app_(app) {}
    Chat(const Chat&) = delete;
    Chat& operator=(const Chat&) = delete;

    std::deque<ChatEntry> chatHistory;
    // Player id -> display name, from "in".
    std::map<std::int32_t, std::string> chatPlayerNames;
    ButtonRef chatToggle;
    std::shared_ptr<ui::ScrollView> chatScroll;
    ElementRef chatComposer;
    TextFieldRef chatInput;
    ButtonRef chatSend;
    std::string chatDraft;
    std::string chatLatest;
    bool chatOpen = false;
    bool chatSending = false;
    // Panel pixels the chat panel is lifted above its place, clear of the on-screen keyboard.
    float chatKeyboardOffset = 0;
    // The local copy of a general message whose send has not completed.
    std::optional<ChatEntry> pendingLocalChat;
    // Numbers the draft item links while the application runs; the first is 1 and 0 is skipped when it wraps.
    std::uint32_t chatItemNonce = 0;

    ElementRef BuildChatHud();
    void SetChatOpen(bool open);
    void UpdateChatPreview();
    // On the next UI tick, scrolls to the end.
    static void ScrollChatToLatest(const std::shared_ptr<ui::ScrollView>& scroll);
    void PlaceChatAboveKeyboard(ui::Element& panel);
    void ResetChatHud();

    // "in", "out", "at", "spk", "say", "talk" and "chat_item"; other packets are left alone.
    void HandleChatPacket(const GamePacket& fields);
    // Sends the composer's text: a general message, a whisper ("/name message") or a channel message ("$", ":",
    // ";"); one at a time.
    Task<void> SendChat();
    // Starts SendChat without waiting for it (the button, Return).
    void StartSendChat();
    // Cleans the text to the line's limit and appends it, unless nothing is left.
    void AddChatLine(const std::string& text, std::int32_t channel, bool serverLinks,
                     std::optional<std::string> sender);
    void AddChatLine(ChatEntry line);
    void AddChatLabel(ChatEntry& entry);
    void RenderChatParts(ui::Element& row, const ChatEntry& line);
    // "[name]", or "[name +upgrade]".
    static std::string ChatLinkTitle(const MobileChatItem& item);
    // The text with its server links written as their titles.
    static std::string ChatBubbleText(const std::string& text);
    void ReceiveChatItem(const GamePacket& fields);
    // The inventory window's "link in chat": adds the item's link to the draft and opens the composer.
    void LinkInventoryItem(const MobileInventory::ItemSlot& item);
    // Starts a whisper to the player in the composer; names with a space cannot be whispered to.
    void OpenWhisperComposer(const std::string& name);
    // Whisper, friend, party, family and blacklist actions on a line's sender.
    void OpenChatSenderActions(const std::string& name);
    // The detail window of a linked item.
    void InspectChatLink(const MobileChatItem& item);

    // The extra style class of a channel's lines; empty for none.
    static std::string_view ChannelClass(std::int32_t channel);

private:
    // The composer's draft, in the field too, without a change event.
    void SetDraft(std::string draft);
    void ReceiveSpeech(const GamePacket& fields, bool named);

    MobileApp& app_;
};

}  // namespace quorvel
