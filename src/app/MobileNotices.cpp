#include "app/MobileNotices.h"

#include <utility>
#include <vector>

#include "content/MobileItems.h"
#include "platform/core/Errors.h"
#include "platform/core/Text.h"
#include "platform/core/Time.h"
#include "social/MobileChatText.h"

namespace quorvel {

MobileNotices::MobileNotices(const Time& time, Send send, AddChatLine addChatLine, OpenAchievement openAchievement,
                             OpenRaid openRaid)
    : time_(time),
      send_(std::move(send)),
      addChatLine_(std::move(addChatLine)),
      openAchievement_(std::move(openAchievement)),
      openRaid_(std::move(openRaid)) {}

void MobileNotices::HandlePacket(const GamePacket& fields, std::int32_t playerId) {
    const std::string& header = fields.Header();
    // Headers ending in "i" carry a localized message, the others literal text.
    const bool localized = header.size() > 1 && header.back() == 'i';
    const std::string_view base = localized ? std::string_view(header).substr(0, header.size() - 1) : header;
    auto message = [&](std::size_t first) {
        return localized ? LocalizedNotice(fields, first) : LiteralNotice(fields, first);
    };
    const std::size_t n = fields.Count();
    if (base == "dlg") {
        if (n < 4 || !NoticeCallback(fields[1]) || !NoticeCallback(fields[2])) return;
        if (fields[1] == "#rstart^1" && fields[2] == "#rstart^0") return;
        QueueDialog(message(3), fields[1], fields[2]);
    } else if (base == "qna") {
        if (n < 3 || !NoticeCallback(fields[1])) return;
        QueueDialog(message(2), fields[1], std::nullopt);
    } else if (header == "qnaml") {
        if (n < 4 || !fields.TryInt(1) || !NoticeCallback(fields[2])) return;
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
}

void MobileNotices::ShowTransient(std::string message, std::int32_t type) {
    if (message.empty()) return;
    transientNoticeState = {std::move(message), time_.RealtimeSinceStartup() + TransientSeconds, type != 0};
}

void MobileNotices::Attach(ElementRef hudPage, MobileMapViews* mapViews) {
    page = std::move(hudPage);
}

void MobileNotices::Update(double now) {
    if (transientNoticeState.Message && now >= transientNoticeState.ExpiresAt) transientNoticeState.Message.reset();
}

void MobileNotices::Reset() {
    noticeDialogs.clear();
    transientNoticeState = {};
    page.reset();
}

std::string MobileNotices::LocalizedNotice(const GamePacket& fields, std::size_t keyIndex) {
    std::string key = Text::UrlUnescape(fields[keyIndex]);
    if (const auto hash = key.find('#'); hash != std::string::npos && hash > 0) key.resize(hash);
    const std::string pattern = MobileItems::MessageOf(key);
    if (pattern.empty()) return {};
    std::vector<std::string> arguments;
    for (std::size_t i = keyIndex + 1; i < fields.Count(); ++i) {
        arguments.push_back(MobileChatText::DecodeChatText(Text::UrlUnescape(fields[i])));
    }
    try {
        return Text::FormatStrings(pattern, arguments);
    } catch (const FormatError&) {
        return {};
    }
}

std::string MobileNotices::LiteralNotice(const GamePacket& fields, std::size_t start) {
    return MobileChatText::DecodeChatText(fields.Join(start));
}

bool MobileNotices::NoticeCallback(const std::string& token) {
    return token.size() > 1 && token[0] == '#';
}

}  // namespace quorvel
