/*
 * Turns server notice packets into queued dialogs, short-lived HUD messages and chat lines.
 * HandlePacket offers a packet to the top-notice strip first, then picks the output by header and
 * resolves the text from a localized template or from the packet itself. The head of noticeDialogs
 * is what noticeDialog shows; closing it pops the head and shows the next entry. Messages and
 * dialogs that arrive without a page are kept and appear once Attach or Reattach supplies one.
 * Attach has to run before Reattach, because it builds the elements that Reattach shows again.
 */
#include "app/MobileNotices.h"

#include <utility>
#include <vector>

#include "app/MobileLanguage.h"
#include "app/MobileUi.h"
#include "content/MobileItems.h"
#include "platform/core/Errors.h"
#include "platform/core/Text.h"
#include "platform/core/Time.h"
#include "platform/ui/Element.h"
#include "platform/ui/StyleSheet.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "social/MobileChatText.h"

namespace quorvel {

MobileNotices::MobileNotices(const Time& time, Send send, AddChatLine addChatLine, OpenAchievement openAchievement,
                             OpenRaid openRaid)
    : time_(time),
      send_(std::move(send)),
      addChatLine_(std::move(addChatLine)),
      openAchievement_(std::move(openAchievement)),
      openRaid_(std::move(openRaid)) {}

// Field counts include the header, so a message that starts at field 3 needs a count of at least
// 4. Packets that are too short or whose fields do not parse are dropped silently.
void MobileNotices::HandlePacket(const GamePacket& fields, std::int32_t playerId) {
    if (HandleTopNoticePacket(fields)) return;
    const std::string& header = fields.Header();
    const std::size_t n = fields.Count();
    if (header == "revive") {
        auto id = fields.TryInt(2);
        // Only a four-field packet with these exact flags and the player's own id removes the
        // revival question; another character's revival leaves it alone.
        if (n == 4 && fields[1] == "1" && fields[3] == "0" && id && *id == playerId) DismissRevival();
        return;
    }
    if (header == "esf") {
        EndEventQuestions();
        return;
    }
    // Headers ending in "i" carry a localized message, the others literal text.
    const bool localized = header.size() > 1 && header.back() == 'i';
    // "msgi" becomes "msg" with localized set, so one branch below serves both forms. "qnaml" does
    // not end in "i" and is compared by its full header.
    const std::string_view base = localized ? std::string_view(header).substr(0, header.size() - 1) : header;
    auto message = [&](std::size_t first) {
        return localized ? LocalizedNotice(fields, first) : LiteralNotice(fields, first);
    };
    if (base == "dlg") {
        if (n < 4 || !NoticeCallback(fields[1]) || !NoticeCallback(fields[2])) return;
        // This pair of commands never becomes a dialog.
        if (fields[1] == "#rstart^1" && fields[2] == "#rstart^0") return;
        QueueDialog(message(3), fields[1], fields[2]);
    } else if (base == "qna") {
        if (n < 3 || !NoticeCallback(fields[1])) return;
        // Without a decline command, No closes the question and sends nothing.
        QueueDialog(message(2), fields[1], std::nullopt);
    } else if (header == "qnaml") {
        if (n < 4 || !fields.TryInt(1) || !NoticeCallback(fields[2])) return;
        // The last argument marks an event question, which EndEventQuestions later removes as a
        // group.
        QueueDialog(LiteralNotice(fields, 3), fields[2], std::nullopt, true);
    } else if (base == "info") {
        if (n < 2) return;
        QueueDialog(message(1), std::nullopt, std::nullopt);
    } else if (base == "modal") {
        if (n < 3 || !fields.TryInt(1)) return;
        QueueDialog(message(2), std::nullopt, std::nullopt);
    } else if (base == "msg") {
        auto type = fields.TryInt(1);
        if (n < 3 || !type) return;
        ShowTransient(message(2), *type);
    } else if (base == "s_memo") {
        auto channel = fields.TryInt(1);
        if (n < 3 || !channel) return;
        addChatLine_(message(2), *channel);
    }
}

void MobileNotices::QueueDialog(std::string message, std::optional<std::string> accept,
                                std::optional<std::string> decline, bool eventQuestion,
                                std::function<bool()> canAccept) {
    if (message.empty()) return;
    noticeDialogs.push_back(
        {std::move(message), std::move(accept), std::move(decline), eventQuestion, std::move(canAccept)});
    ShowNextNoticeDialog();
}

void MobileNotices::ShowNextNoticeDialog() {
    // A dialog already on screen is never replaced; new entries wait behind it. Without a page the
    // queue just grows until ShowOnNewMap comes back here.
    if (!page || noticeDialog || noticeDialogs.empty()) return;
    const DialogEntry& entry = noticeDialogs.front();
    eventQuestionOpen = entry.EventQuestion;
    const bool question = entry.Accept.has_value();

    ElementRef overlay = MobileUi::Element("game-menu-overlay notice-overlay");
    overlay->Style().SetBackgroundColor({0, 0, 0, 0});
    noticeDialog = overlay;
    const ElementRef body =
        MobileUi::Window(*overlay, question ? "Confirmation" : "Information", "notice-dialog");
    auto copy = MobileUi::Text(entry.Message, "notice-dialog-copy");
    // The text comes from the server, so markup in it is shown as plain characters.
    copy->SetRichText(false);
    body->Add(copy);
    ElementRef actions = MobileUi::Element("notice-dialog-actions");
    body->Add(actions);

    const std::string yes = question ? (FrenchNotices() ? "Oui" : "Yes") : "OK";
    // The handler reads the head of the queue when pressed instead of capturing the entry, whose
    // place in the queue may change while the dialog is open. CanAccept is asked at that moment
    // too: if it refuses, the dialog still closes but no command goes out.
    actions->Add(MobileUi::Action(yes, [this] {
        if (noticeDialogs.empty()) return;
        const DialogEntry& shown = noticeDialogs.front();
        const bool accepted = !shown.CanAccept || shown.CanAccept();
        AnswerNoticeDialog(accepted ? shown.Accept : std::nullopt);
    }, question ? "primary" : ""));
    if (question) {
        actions->Add(MobileUi::Action(FrenchNotices() ? "Non" : "No", [this] {
            if (!noticeDialogs.empty()) AnswerNoticeDialog(noticeDialogs.front().Decline);
        }));
    }
    // Last child: over the HUD and any game window opened before it. A tap beside the dialog does nothing.
    page->Add(overlay);
}

void MobileNotices::AnswerNoticeDialog(const std::optional<std::string>& command) {
    // The command is copied first: closing drops the entry it belongs to.
    const std::optional<std::string> answer = command;
    // Closing before sending means that anything the send callback triggers at once finds the
    // queue already moved on.
    CloseNoticeDialog();
    if (answer) send_(*answer);
}

void MobileNotices::CloseNoticeDialog() {
    if (!noticeDialog) return;
    // The member must be null before ShowNextNoticeDialog runs, or its guard would take the old
    // dialog for one still on screen. The flag for event questions is cleared first because the
    // next entry sets its own.
    const ElementRef closing = std::exchange(noticeDialog, nullptr);
    closing->RemoveFromHierarchy();
    if (!noticeDialogs.empty()) noticeDialogs.pop_front();
    eventQuestionOpen = false;
    ShowNextNoticeDialog();
}

void MobileNotices::DismissRevival() {
    auto revival = [](const DialogEntry& entry) {
        return entry.Accept == RevivalAccept && entry.Decline == RevivalDecline;
    };
    // Determined before the loop, since entries moved out of the queue can no longer be compared.
    const bool shownIsRevival = noticeDialog && !noticeDialogs.empty() && revival(noticeDialogs.front());
    std::deque<DialogEntry> kept;
    for (std::size_t i = 0; i < noticeDialogs.size(); ++i) {
        // The head stays while it is on screen: closing it below takes it off.
        if (!revival(noticeDialogs[i]) || (i == 0 && shownIsRevival)) kept.push_back(std::move(noticeDialogs[i]));
    }
    // With a shown revival, an information and a second revival queued, the kept queue is revival,
    // information. CloseNoticeDialog then pops the first and shows the information.
    noticeDialogs = std::move(kept);
    if (shownIsRevival) CloseNoticeDialog();
}

// Empties the announcement strip and drops the event questions, waiting or shown, leaving the
// other dialogs in their order.
void MobileNotices::EndEventQuestions() {
    topNotices.clear();
    RefreshTopNotices();
    const bool shownIsEvent = noticeDialog && eventQuestionOpen;
    std::deque<DialogEntry> kept;
    for (std::size_t i = 0; i < noticeDialogs.size(); ++i) {
        // As in DismissRevival, a shown event question stays at the head so that CloseNoticeDialog
        // pops that entry and not the one after it.
        if (!noticeDialogs[i].EventQuestion || (i == 0 && shownIsEvent)) kept.push_back(std::move(noticeDialogs[i]));
    }
    noticeDialogs = std::move(kept);
    if (shownIsEvent) CloseNoticeDialog();
}

void MobileNotices::ShowTransient(std::string message, std::int32_t type) {
    if (message.empty()) return;
    // The state is stored before the page check, so a message without a page is not lost. One that
    // arrives at 10 s expires at 14 s: a page attached at 12 s still shows it for 2 s, one
    // attached at 14 s does not. A newer message replaces the current one and restarts the time.
    transientNoticeState = {std::move(message), time_.RealtimeSinceStartup() + TransientSeconds, type != 0};
    if (!page || !transientNotice) return;
    transientNotice->SetText(*transientNoticeState.Message);
    transientNotice->EnableClass("notice-emphasis", transientNoticeState.Emphasised);
    transientNotice->SetDisplayed(true);
}

void MobileNotices::Attach(ElementRef hudPage, MobileMapViews* mapViews) {
    page = std::move(hudPage);
    if (auto sheet = MobileUi::LoadStyleSheet(StyleSheetPath)) page->AddStyleSheet(std::move(sheet));

    transientNotice = MobileUi::Text("", "transient-notice");
    // The label lies over the HUD, so it must let touches through to what is below.
    transientNotice->SetPickingMode(ui::PickingMode::Ignore);
    transientNotice->SetRichText(false);
    page->Add(transientNotice);

    // The label and the strip have to exist before ShowOnNewMap, which uses the label without a
    // null check and folds the strip.
    BuildTopNoticeStrip(mapViews);
    ShowOnNewMap();
}

void MobileNotices::ShowOnNewMap() {
    const double now = time_.RealtimeSinceStartup();
    transientNotice->SetText(transientNoticeState.Message.value_or(""));
    transientNotice->SetDisplayed(transientNoticeState.Message && transientNoticeState.ExpiresAt > now);
    transientNotice->EnableClass("notice-emphasis", transientNoticeState.Emphasised);
    FoldTopNoticeStrip();
    // Drops a message that expired between pages and brings the strip up to date before the queue
    // is shown.
    Update(now);
    // The dialog on screen belonged to the previous page: the head of the queue shows again on this one.
    noticeDialog.reset();
    eventQuestionOpen = false;
    ShowNextNoticeDialog();
}

void MobileNotices::Update(double now) {
    // The limit itself counts as expired, which matches the strict comparison in ShowOnNewMap.
    // Clearing the message makes this step run once per notice.
    if (transientNoticeState.Message && now >= transientNoticeState.ExpiresAt) {
        transientNoticeState.Message.reset();
        if (transientNotice) transientNotice->SetDisplayed(false);
    }
    UpdateTopNotices(now);
}

// The shown dialog is removed directly and not through CloseNoticeDialog, which would put the next
// entry of the old session on screen.
void MobileNotices::Reset() {
    // No dialog is left that could not be answered. The line and the strip stay built on the HUD page for its next
    // session, empty and hidden; without a page they show nothing, so a page that stays on screen keeps nothing.
    if (noticeDialog) noticeDialog->RemoveFromHierarchy();
    topNotices.clear();
    noticeDialogs.clear();
    noticeDialog.reset();
    transientNoticeState = {};
    if (transientNotice) transientNotice->SetDisplayed(false);
    eventQuestionOpen = false;
    topNoticeListOpen = false;
    if (topNoticePanel) FoldTopNoticeStrip();
    // From here on new dialogs and transient messages are only stored, until Reattach or Attach
    // brings a page.
    page.reset();
}

void MobileNotices::Reattach(ElementRef hudPage) {
    page = std::move(hudPage);
    ShowOnNewMap();
}

std::string MobileNotices::LocalizedNotice(const GamePacket& fields, std::size_t keyIndex) {
    std::string key = Text::UrlUnescape(fields[keyIndex]);
    // The key is cut at the first "#" unless it starts with one: "greet#2" is looked up as
    // "greet", while "#greet" stays whole.
    if (const auto hash = key.find('#'); hash != std::string::npos && hash > 0) key.resize(hash);
    const std::string pattern = MobileItems::MessageOf(key);
    if (pattern.empty()) return {};
    std::vector<std::string> arguments;
    // Each field after the key becomes one argument, in packet order. It is unescaped first and
    // chat-decoded second.
    for (std::size_t i = keyIndex + 1; i < fields.Count(); ++i) {
        arguments.push_back(MobileChatText::DecodeChatText(Text::UrlUnescape(fields[i])));
    }
    try {
        return Text::FormatStrings(pattern, arguments);
    } catch (const FormatError&) {
        // A template that cannot be filled gives "", which QueueDialog and ShowTransient ignore,
        // so a bad template does not interrupt packet handling.
        return {};
    }
}

std::string MobileNotices::LiteralNotice(const GamePacket& fields, std::size_t start) {
    return MobileChatText::DecodeChatText(fields.Join(start));
}

bool MobileNotices::NoticeCallback(const std::string& token) {
    // A lone "#" carries no command and is refused.
    return token.size() > 1 && token[0] == '#';
}

bool MobileNotices::FrenchNotices() {
    return MobileLanguage::IsFrench();
}

}  // namespace quorvel
