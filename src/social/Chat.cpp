/*
 * Builds the chat panel, turns chat packets into lines, and sends what the player types. Received
 * text passes through AddChatLine into chatHistory, and each entry is drawn as one row by
 * AddChatLabel and RenderChatParts. History, draft and open state are kept apart from the
 * controls, so lines can arrive without a panel and BuildChatHud can restore them. A plain message
 * waits in pendingLocalChat while SendChat is suspended and joins the history once it was sent.
 * Item links are matched to their answers by nonce, in the waiting message or in the history.
 */
#include "social/Chat.h"

#include <boost/asio/awaitable.hpp>

#include <cctype>
#include <cmath>
#include <utility>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileLanguage.h"
#include "app/MobileNotices.h"
#include "app/MobileUi.h"
#include "content/MobileItems.h"
#include "economy/Npc.h"
#include "net/GameConnection.h"
#include "platform/async/Spawn.h"
#include "platform/core/Collation.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"
#include "platform/ui/controls/TextField.h"
#include "play/StatusHud.h"
#include "social/Friends.h"
#include "social/MobileChatText.h"
#include "social/Speech.h"

namespace quorvel {

namespace {

constexpr std::string_view WhisperNotice = "Enter a name and message to send a whisper.";
constexpr std::string_view SendFailedNotice = "Message could not be sent. Try again.";

// The character is cast to unsigned char because std::isspace is undefined for negative values,
// which the bytes of UTF-8 text can be. HasWhiteSpace does the same.
std::string_view TrimStartWhiteSpace(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    return text.substr(start);
}

bool HasWhiteSpace(std::string_view text) {
    for (const char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) return true;
    }
    return false;
}

}  // namespace

// An empty result means the channel has no style of its own, and AddChatLabel then adds no class.
std::string_view Chat::ChannelClass(std::int32_t channel) {
    switch (channel) {
        case 3:
            return "world-chat-party";
        case 5:
            return "world-chat-whisper";
        case 6:
            return "world-chat-family";
        case 7:
        case 10:
        case 11:
        case 12:
        case NoticeChannel:
            return "world-chat-notice";
        default:
            return {};
    }
}

// --- the panel ---

ElementRef Chat::BuildChatHud() {
    ElementRef panel = MobileUi::Element("world-chat");
    panel->SetName("world-chat");
    // Only its controls take touches; beside them the world does.
    panel->SetPickingMode(ui::PickingMode::Ignore);
    if (auto sheet = MobileUi::LoadStyleSheet(StyleSheet)) panel->AddStyleSheet(std::move(sheet));

    // The caption is left empty here; SetChatOpen at the end of this method fills it through
    // UpdateChatPreview.
    chatToggle = MobileUi::Action(
        "", [this] { SetChatOpen(!chatOpen); }, "world-chat-toggle");
    chatToggle->SetName("chat-toggle");
    // The caption can be the latest chat line, so markup in it must be shown as plain text.
    chatToggle->SetRichText(false);
    panel->Add(chatToggle);

    chatScroll = MobileUi::VerticalScroll();
    chatScroll->SetName("chat-history");
    chatScroll->AddClass("world-chat-history");
    panel->Add(chatScroll);
    // Draws the lines kept from before and points each entry's View at its new row, which
    // ReceiveChatItem needs to redraw it.
    for (ChatEntry& entry : chatHistory) AddChatLabel(entry);

    chatComposer = MobileUi::Element("world-chat-composer");
    chatInput = std::make_shared<ui::TextField>();
    chatInput->SetName("chat-input");
    chatInput->AddClass("world-chat-input");
    chatInput->SetMaxLength(ChatFieldLength);
    chatInput->SetPlaceholder("Message");
    // Brings back a draft that was typed or prepared before the panel was built.
    chatInput->SetValueWithoutNotify(chatDraft);
    // chatDraft mirrors the field, and SendChat reads the mirror, not the control.
    chatInput->SetValueChanged([this](const std::string&, const std::string& value) { chatDraft = value; });
    chatInput->RegisterCallback<ui::KeyDownEvent>(
        [this](ui::KeyDownEvent& event) {
            if (event.input.key != ui::Key::Enter && event.input.key != ui::Key::KeypadEnter) return;
            // The key is caught on its way down to the field and stopped there, so Enter sends the
            // message and is not handled by the field as well.
            event.StopPropagation();
            StartSendChat();
        },
        ui::Phase::TrickleDown);
    chatComposer->Add(chatInput);
    chatSend = MobileUi::Action(
        "Send", [this] { StartSendChat(); }, "world-chat-send");
    chatSend->SetName("chat-send");
    // The panel may be built while a message is still on its way; the button then stays off until
    // SendChat enables it.
    chatSend->SetEnabled(!chatSending);
    chatComposer->Add(chatSend);
    panel->Add(chatComposer);

    // A new panel has no shift yet, so the remembered offset has to start at 0 with it.
    chatKeyboardOffset = 0;
    // The poll sits on the panel's own schedule and so takes a plain pointer; a shared one held
    // there would keep the panel alive.
    ui::Element* self = panel.get();
    panel->Schedule([this, self] { PlaceChatAboveKeyboard(*self); }, KeyboardPollSeconds, KeyboardPollSeconds);
    SetChatOpen(chatOpen);
    return panel;
}

// The state is stored even when no panel exists, and BuildChatHud applies it later. Opening also
// jumps to the newest line, since lines that arrive while closed do not scroll.
void Chat::SetChatOpen(bool open) {
    chatOpen = open;
    if (chatScroll) chatScroll->SetDisplayed(open);
    if (chatComposer) chatComposer->SetDisplayed(open);
    if (open && chatScroll) ScrollChatToLatest(chatScroll);
    UpdateChatPreview();
}

// While closed, the toggle doubles as a one-line preview: the latest line, or "Chat" when there is
// none.
void Chat::UpdateChatPreview() {
    if (!chatToggle) return;
    chatToggle->SetText(chatOpen ? "Hide chat" : (chatLatest.empty() ? "Chat" : chatLatest));
    chatToggle->SetTooltip(chatOpen ? "Hide chat" : "Open chat");
}

// Both ticks hold the scroll view weakly, so the chain simply ends if the panel goes away in
// between.
void Chat::ScrollChatToLatest(const std::shared_ptr<ui::ScrollView>& scroll) {
    // The next tick lays the new line out after its callbacks have run, so the end is read on the tick after.
    const auto toEnd = [weak = std::weak_ptr<ui::ScrollView>(scroll)] {
        if (const auto view = weak.lock()) view->SetScrollOffset({0, view->MaxScrollOffset().y});
    };
    scroll->Schedule(
        [weak = std::weak_ptr<ui::ScrollView>(scroll), toEnd] {
            if (const auto view = weak.lock()) view->Schedule(toEnd, 0);
        },
        0);
}

// Lifts the panel while its input has the focus and lets it down otherwise. It runs on a timer, so
// it also follows a keyboard that opens, closes or changes its height.
void Chat::PlaceChatAboveKeyboard(ui::Element& panel) {
    float lift = 0;
    ui::Panel* document = panel.GetPanel();
    const ui::Element* focused = document ? document->FocusedElement() : nullptr;
    bool typing = false;
    // The focus may lie on an element inside the text field, so the parents are searched up to the
    // field itself.
    for (const ui::Element* e = focused; e && chatInput; e = e->Parent()) typing |= e == chatInput.get();
    // typing implies a focused element and therefore a document, which is why document is used
    // below without another check.
    if (chatOpen && typing) {
        int inset = 0;
        try {
            inset = app_.GetEngine().GetDevice().Android().KeyboardInsetBottom(document->KeyboardShown());
        } catch (const std::exception& failure) {
            // A failed query leaves the inset at 0, so the panel returns to its normal place.
            Log::Warning("KeyboardInsets.bottom", failure);
        }
        if (inset > 0) {
            // The keyboard's top edge, `inset` screen pixels above the bottom.
            const float y = document->ScreenToPanel({0, static_cast<float>(inset)}).y;
            // The measured bottom already includes the current lift, so that is added back first.
            // With an unlifted bottom at 600 and the keyboard's top at 400 the lift is 204; on the
            // next poll 396 + 204 gives 600 and again 204. Without the correction the panel would
            // jump up and down.
            lift = std::max(0.0f, panel.WorldBound().Bottom() + chatKeyboardOffset - y + 4);
        }
    }
    // Differences of rounding size count as equal, so polls that find nothing new do not touch the
    // style.
    if (std::abs(lift - chatKeyboardOffset) <= 1e-6f * std::max(std::abs(lift), std::abs(chatKeyboardOffset))) return;
    chatKeyboardOffset = lift;
    panel.Style().SetTranslate(ui::Length::Px(0), ui::Length::Px(-lift));
}

// Clears the session's data before the controls, because SetChatOpen rewrites the toggle's caption
// from chatLatest, which must be empty by then.
void Chat::ResetChatHud() {
    chatHistory.clear();
    chatPlayerNames.clear();
    pendingLocalChat.reset();
    chatDraft.clear();
    chatLatest.clear();
    chatSending = false;
    // The HUD's chat stays built for the next session, emptied as it was built.
    if (chatScroll) {
        chatScroll->Content().Clear();
        chatScroll->SetScrollOffset({0, 0});
    }
    if (chatInput) chatInput->SetValueWithoutNotify("");
    if (chatSend) chatSend->SetEnabled(true);
    SetChatOpen(false);
    // The toggle's parent is the panel. With the chat closed the lift comes out as 0, so a panel
    // still raised for the keyboard comes down now and not at the next poll.
    if (chatToggle && chatToggle->Parent()) PlaceChatAboveKeyboard(*chatToggle->Parent());
}

// --- lines ---

void Chat::AddChatLine(const std::string& text, std::int32_t channel, bool serverLinks,
                       std::optional<std::string> sender) {
    // Lines with server links get a limit of their own. Text with nothing left after cleaning adds
    // no line.
    const std::string cleaned =
        MobileChatText::CleanChatText(text, serverLinks ? ChatLinkedLineLimit : ChatDisplayLimit);
    if (cleaned.empty()) return;
    AddChatLine(ChatEntry(cleaned, channel, serverLinks, false, std::move(sender)));
}

// Keeps the history at ChatHistoryLimit by dropping the oldest line, and the rows in step with it:
// one entry, one row, in the same order.
void Chat::AddChatLine(ChatEntry line) {
    const bool dropped = chatHistory.size() >= ChatHistoryLimit;
    if (dropped) chatHistory.pop_front();
    chatHistory.push_back(std::move(line));
    chatLatest = chatHistory.back().Preview();
    UpdateChatPreview();
    if (!chatScroll) return;
    // Read before the rows change, so that the test at the end asks where the reader was before
    // this line came.
    const float value = chatScroll->ScrollOffset().y;
    const float highest = chatScroll->MaxScrollOffset().y;
    ui::Element& rows = chatScroll->Content();
    if (dropped && rows.ChildCount() > 0) rows.RemoveAt(0);
    AddChatLabel(chatHistory.back());
    // Follows new lines only when the view was at the end, with 2 units of tolerance: at 299 of
    // 300 it scrolls on, at 250 the reader stays where they are.
    if (value >= highest - 2 && chatOpen) ScrollChatToLatest(chatScroll);
}

void Chat::AddChatLabel(ChatEntry& entry) {
    auto row = MobileUi::Element("world-chat-line world-chat-linked-line");
    if (const std::string_view channel = ChannelClass(entry.Channel); !channel.empty()) row->AddClass(channel);
    row->SetPickingMode(ui::PickingMode::Ignore);
    RenderChatParts(*row, entry);
    // The entry shares the row, so a late item answer can redraw it in place.
    entry.View = row;
    if (chatScroll) chatScroll->Content().Add(std::move(row));
}

void Chat::RenderChatParts(ui::Element& row, const ChatEntry& line) {
    if (line.Sender && !line.Sender->empty()) {
        const std::string& sender = *line.Sender;
        const std::string& own = app_.statusHud->statusName;
        // The player's own name and names with white space are plain text. The rest become buttons
        // that start a whisper, and that command ends the name at its first space.
        if (HasWhiteSpace(sender) || Collation::Compare(sender, own, "en") == 0) {
            row.Add(MobileUi::PlainText(sender + ":", "world-chat-fragment"));
        } else {
            auto button =
                MobileInventory::ItemInspectionButton([this, sender] { OpenWhisperComposer(sender); },
                                                      [this, sender]() -> MobileInventory::Action {
                                                          return [this, sender] { OpenChatSenderActions(sender); };
                                                      },
                                                      "world-chat-sender");
            button->SetText(sender + ":");
            button->SetRichText(false);
            row.Add(std::move(button));
        }
    }
    // The parts wrap among themselves beside the sender, so a long text keeps to the room the sender leaves.
    auto parts = MobileUi::Element("world-chat-parts");
    parts->SetPickingMode(ui::PickingMode::Ignore);
    for (const ChatPart& part : line.Parts) {
        // A link whose nonce is still pending is drawn as its title without a button.
        // ReceiveChatItem redraws the row when the answer comes, and it can then be inspected.
        if (part.Item && part.PendingNonce == 0) {
            // The button's callback keeps its own copy, because the entry that owns the part can
            // be dropped from the history.
            const MobileChatItem item = *part.Item;
            auto button = MobileUi::Action(
                ChatLinkTitle(item), [this, item] { InspectChatLink(item); }, "world-chat-item");
            button->SetRichText(false);
            if (auto icon = MobileItems::IconOf(item.Vnum())) {
                auto image = std::make_shared<ui::Image>();
                image->SetTexture(std::move(icon));
                image->SetScaleMode(ui::ScaleMode::Fit);
                image->SetPickingMode(ui::PickingMode::Ignore);
                image->AddClass("world-chat-item-icon");
                button->Insert(0, std::move(image));
            }
            parts->Add(std::move(button));
        } else {
            parts->Add(MobileUi::PlainText(part.Item ? ChatLinkTitle(*part.Item) : part.Text, "world-chat-fragment"));
        }
    }
    row.Add(std::move(parts));
}

// --- receiving ---

void Chat::HandleChatPacket(const GamePacket& fields) {
    if (fields.Is("at")) {
        // The names belong to the actors on the map; a new map fills the table again through its
        // "in" packets.
        chatPlayerNames.clear();
    } else if (fields.Is("in")) {
        const auto id = fields.TryInt(4);
        if (fields.Count() >= 5 && fields[1] == "1" && id) chatPlayerNames[*id] = MobileChatText::ChatName(fields[2]);
    } else if (fields.Is("out")) {
        const auto id = fields.TryInt(2);
        if (fields.Count() < 3 || !id) return;
        if (fields[1] == "1") chatPlayerNames.erase(*id);
        // Speech is removed for any type of actor, while the name table holds players alone.
        app_.speech->RemoveWorldSpeech({fields.TryInt(1).value_or(0), *id});
    } else if (fields.Is("spk")) {
        ReceiveSpeech(fields, true);
    } else if (fields.Is("say")) {
        ReceiveSpeech(fields, false);
    } else if (fields.Is("talk")) {
        const auto id = fields.TryInt(1);
        if (fields.Count() < 3 || !id || *id == 0) return;
        const std::string text = MobileChatText::DecodeChatText(fields.Join(2));
        const auto& friends = app_.friends->friendContacts;
        // The packet carries only an id. If it is not among the friends, the line begins with a
        // general word and has no sender, so there is no name to tap.
        if (const auto found = friends.find(*id); found != friends.end()) {
            AddChatLine(text, 5, true, found->second.Name);
        } else {
            AddChatLine(MobileLanguage::Text("Friend", "Ami") + ": " + text, 5, true, std::nullopt);
        }
    } else if (fields.Is("chat_item")) {
        ReceiveChatItem(fields);
    }
}

void Chat::ReceiveSpeech(const GamePacket& fields, bool named) {
    // "spk" names its speaker in field 4 before the text; "say" leaves the name to the "in" the client saw.
    const std::size_t textField = named ? 5 : 4;
    const auto id = fields.TryInt(2);
    const auto channel = fields.TryInt(3);
    // At least one field of text is required: six fields for "spk", five for "say".
    if (fields.Count() < textField + 1 || !id || !channel) return;
    const std::int32_t type = fields.TryInt(1).value_or(0);
    std::string text = MobileChatText::DecodeChatText(fields.Join(textField));
    // Comes before the channel check, so speech on channel 1 gets its bubble but no line in the
    // history.
    app_.speech->ShowWorldSpeech(type, *id, *channel, ChatBubbleText(text));
    if (*channel == 1) return;
    std::optional<std::string> sender;
    if (named) {
        const std::string name = MobileChatText::ChatName(fields[4]);
        // The player's own whisper comes back with the recipient in the name field. Text "->
        // hello" with the name Nova becomes "To Nova: hello", without a sender, so the line is not
        // shown as spoken by Nova.
        if (*channel == 5 && *id == app_.playerId && text.starts_with("-> ")) {
            text = MobileLanguage::Text("To", "À") + " " + name + ": " + text.substr(3);
        } else if (name != "-") {
            sender = name;
        }
    } else if (fields[1] == "1") {
        if (const auto found = chatPlayerNames.find(*id); found != chatPlayerNames.end()) sender = found->second;
    }
    AddChatLine(text, *channel, true, std::move(sender));
}

void Chat::ReceiveChatItem(const GamePacket& fields) {
    std::uint32_t nonce = 0;
    std::optional<MobileChatItem> link;
    if (!MobileChatItem::TryAnswer(fields, nonce, link)) return;
    // The answer can come while the message is still being sent and not yet in the history, so the
    // waiting line is asked first.
    if (pendingLocalChat && pendingLocalChat->ApplyItem(nonce, *link)) return;
    // Searches from the newest line back and stops at the first that takes the answer.
    for (auto entry = chatHistory.rbegin(); entry != chatHistory.rend(); ++entry) {
        if (!entry->ApplyItem(nonce, *link)) continue;
        if (entry->View) {
            entry->View->Clear();
            RenderChatParts(*entry->View, *entry);
        }
        // The toggle shows the newest line's text, which has just changed with the item.
        if (entry == chatHistory.rbegin()) {
            chatLatest = entry->Preview();
            UpdateChatPreview();
        }
        return;
    }
}

// --- sending ---

void Chat::StartSendChat() {
    Spawn(app_.GetEngine().GetMainLoop(), SendChat(), "Chat::SendChat");
}

Task<void> Chat::SendChat() {
    if (!app_.inWorld || !app_.game || chatSending) co_return;
    // Held across the wait: it keeps the connection alive and later shows whether the app still
    // uses the same one.
    const std::shared_ptr<GameConnection> connection = app_.game;
    const std::string draft = chatDraft;
    const std::string cleaned = MobileChatText::CleanChatText(draft, MobileChatText::ChatInputLimit);
    if (cleaned.empty()) co_return;
    std::string prefix = "say";
    std::string message = cleaned;
    const char first = cleaned.front();
    // The first character picks the form. "; hello" gives prefix ";" and message "hello", whether
    // or not a space was typed.
    if (first == '$' || first == ':' || first == ';') {
        prefix = std::string(1, first);
        message = TrimStartWhiteSpace(std::string_view(cleaned).substr(1));
    } else if (first == '/') {
        // "/Nova hello there" is split at the first space after the name into "/Nova" and "hello
        // there". A name without a message brings the notice and leaves the draft for correction.
        const std::string_view rest = TrimStartWhiteSpace(std::string_view(cleaned).substr(1));
        const std::size_t space = rest.find(' ');
        if (space == std::string_view::npos || space == 0) {
            AddChatLine(std::string(WhisperNotice), NoticeChannel, false, std::nullopt);
            co_return;
        }
        prefix = "/" + std::string(rest.substr(0, space));
        message = TrimStartWhiteSpace(rest.substr(space + 1));
    }
    if (message.empty()) co_return;
    // Set before the wait, as the main loop can run other input in the meantime.
    chatSending = true;
    if (chatSend) chatSend->SetEnabled(false);
    std::size_t localPrefix = 0;
    // Only plain speech gets a line from here. localPrefix is the length of the name part, so
    // "Nova: hi" with 6 leaves "hi" for the bubble.
    if (prefix == "say") {
        const auto& character = app_.characters[static_cast<std::size_t>(app_.characterSlot)];
        const std::string name = character ? MobileChatText::ChatName(character->Name) : std::string();
        const std::string local = name.empty() ? std::string() : name + ": ";
        localPrefix = local.size();
        // Stored before sending, so that ReceiveChatItem finds it even if an item answer arrives
        // during the wait.
        pendingLocalChat.emplace(local + message, 0, false, true, std::nullopt);
    }
    // Taken while the app surely exists; after the wait it is the one thing that may be looked at
    // first.
    const CancellationToken destruction = app_.lifetime.Token();
    Task<bool> sending =
        connection->Send(prefix + (prefix == "$" ? "" : " ") + MobileChatText::EncodeChatText(message));
    const bool sent = co_await std::move(sending);
    // The order matters: on destruction nothing of the app may be touched, so the token is tested
    // before app_. With another connection the method leaves the sending state alone, since
    // ResetChatHud may have handed it to a new session.
    if (destruction.IsCancellationRequested() || app_.game != connection || !app_.inWorld) co_return;
    // Emptied on failure too, so an unsent message cannot take an item answer later.
    std::optional<ChatEntry> local = std::exchange(pendingLocalChat, std::nullopt);
    chatSending = false;
    if (chatSend) chatSend->SetEnabled(true);
    if (!sent) {
        AddChatLine(std::string(SendFailedNotice), NoticeChannel, false, std::nullopt);
        co_return;
    }
    // Text changed during the wait is a new draft and is kept. After a failure the method has
    // already returned, with the old draft still in the field.
    if (chatDraft == draft) SetDraft({});
    if (local) {
        app_.speech->ShowWorldSpeech(1, app_.playerId, 0, local->Preview().substr(localPrefix));
        AddChatLine(std::move(*local));
    }
}

// Sets both copies itself, so the field is told without raising its change callback.
void Chat::SetDraft(std::string draft) {
    chatDraft = std::move(draft);
    if (chatInput) chatInput->SetValueWithoutNotify(chatDraft);
}

void Chat::LinkInventoryItem(const MobileInventory::ItemSlot& item) {
    if (!app_.inWorld || !chatInput) return;
    // Item numbers run from 1 to 65535, bags from 0 to 2 and slots from 0 to 32767; anything else
    // is ignored without a notice.
    if (item.Vnum < 1 || item.Vnum > 65535 || item.Bag < 0 || item.Bag > 2 || item.Slot < 0 || item.Slot > 32767)
        return;
    chatItemNonce = MobileChatItem::NextNonce(chatItemNonce);
    // Works on a copy, so a link that does not fit leaves the player's draft as it was. Trailing
    // white space is cut and one space put back to part the link from the text.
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
    // Done only once the link is accepted: the windows close to uncover the composer, which then
    // opens with the new draft.
    app_.npc->CloseNpcPanel();
    if (app_.gameWindows) app_.gameWindows->Close();
    SetDraft(std::move(draft));
    SetChatOpen(true);
}

void Chat::OpenWhisperComposer(const std::string& name) {
    const std::string shown = MobileChatText::ChatName(name);
    // A name with a space cannot be addressed, because SendChat would take the rest of it for the
    // message.
    if (!chatInput || shown.empty() || shown.find(' ') != std::string::npos) return;
    if (app_.gameWindows) app_.gameWindows->Close();
    // Replaces whatever draft was there. The trailing space ends the name, so the player can type
    // the message straight after it.
    SetDraft("/" + shown + " ");
    SetChatOpen(true);
}

}  // namespace quorvel
