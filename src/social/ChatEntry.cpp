// The lines of the chat history: their parts, preview and the draft links the server's answer fills in.
#include <utility>

#include "content/MobileItems.h"
#include "platform/core/Text.h"
#include "social/Chat.h"

namespace quorvel {

// Lines of chat text become lists of parts here, alternating plain text with item links. Building
// a line walks the matches once, with `next` marking where unread text begins, so matches must
// arrive in ascending order without overlapping. A player's own draft links start with only an
// item number and a nonce; ApplyItem later swaps in the full item. Preview joins the parts back
// into one string, and ChatBubbleText reuses that path by building a temporary line.
Chat::ChatEntry::ChatEntry(std::string_view text, std::int32_t channel, bool serverLinks, bool localEcho,
                           std::optional<std::string> sender)
    : Channel(channel), Sender(std::move(sender)) {
    const auto addText = [this](std::string_view piece) {
        if (!piece.empty()) Parts.push_back({std::string(piece), std::nullopt, 0});
    };
    // With both flags off no matching is done, so anything shaped like a link stays visible as
    // typed.
    if (!serverLinks && !localEcho) {
        addText(text);
        return;
    }
    std::size_t next = 0;
    for (const MobileChatItem::Match& match : MobileChatItem::Matches(text)) {
        addText(text.substr(next, match.Position - next));
        const std::string_view whole = text.substr(match.Position, match.Length);
        next = match.Position + match.Length;
        std::optional<MobileChatItem> link;
        std::int32_t vnum = 0;
        std::uint32_t nonce = 0;
        if (serverLinks && MobileChatItem::TryParse(whole, link)) {
            Parts.push_back({{}, std::move(link), 0});
        } else if (localEcho && MobileChatItem::TryDraft(match.Body, vnum, nonce)) {
            Parts.push_back({{}, MobileChatItem::Draft(vnum), nonce});
        } else {
            addText(whole);
        }
    }
    // Without matches `next` is still 0 and the whole text is added; after a link that ends the
    // text the remainder is empty and addText drops it.
    addText(text.substr(next));
}

std::string Chat::ChatEntry::Preview() const {
    std::string preview = Sender && !Sender->empty() ? *Sender + ": " : std::string();
    for (const ChatPart& part : Parts) preview += part.Item ? ChatLinkTitle(*part.Item) : part.Text;
    return preview;
}

bool Chat::ChatEntry::ApplyItem(std::uint32_t nonce, const MobileChatItem& item) {
    for (ChatPart& part : Parts) {
        // A filled part drops its nonce to 0, so a second answer with the same non-zero nonce
        // moves on to the next matching part or returns false.
        if (part.PendingNonce != nonce || !part.Item || part.Item->Vnum() != item.Vnum()) continue;
        part.Item = item;
        part.PendingNonce = 0;
        return true;
    }
    return false;
}

std::string Chat::ChatLinkTitle(const MobileChatItem& item) {
    const std::string name = MobileItems::NameOf(item.Vnum());
    return item.Upgrade() > 0 ? Text::Format("[{0} +{1}]", name, item.Upgrade()) : "[" + name + "]";
}

std::string Chat::ChatBubbleText(const std::string& text) {
    // Text without the link marker skips parsing and comes back unchanged.
    if (text.find("[i:") == std::string::npos) return text;
    return ChatEntry(text, 0, true, false, std::nullopt).Preview();
}

}  // namespace quorvel
