#include "app/MobileNotices.h"

#include <utility>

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
    // The literal forms; localized ones ("...i") need the message templates of the content packs.
    const std::size_t n = fields.Count();
    if (fields.Is("dlg")) {
        if (n < 4 || !NoticeCallback(fields[1]) || !NoticeCallback(fields[2])) return;
        if (fields[1] == "#rstart^1" && fields[2] == "#rstart^0") return;
        QueueDialog(LiteralNotice(fields, 3), fields[1], fields[2]);
    } else if (fields.Is("qna")) {
        if (n < 3 || !NoticeCallback(fields[1])) return;
        QueueDialog(LiteralNotice(fields, 2), fields[1], std::nullopt);
    } else if (fields.Is("qnaml")) {
        if (n < 4 || !fields.TryInt(1) || !NoticeCallback(fields[2])) return;
        QueueDialog(LiteralNotice(fields, 3), fields[2], std::nullopt, true);
    } else if (fields.Is("info")) {
        if (n < 2) return;
        QueueDialog(LiteralNotice(fields, 1), std::nullopt, std::nullopt);
    } else if (fields.Is("modal")) {
        if (n < 3 || !fields.TryInt(1)) return;
        QueueDialog(LiteralNotice(fields, 2), std::nullopt, std::nullopt);
    } else if (fields.Is("msg")) {
        auto type = fields.TryInt(1);
        if (n < 3 || !type) return;
        ShowTransient(LiteralNotice(fields, 2), *type);
    } else if (fields.Is("s_memo")) {
        auto channel = fields.TryInt(1);
        if (n < 3 || !channel) return;
        addChatLine_(LiteralNotice(fields, 2), *channel);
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

void MobileNotices::Reset() {
    noticeDialogs.clear();
    transientNoticeState = {};
    page.reset();
}

std::string MobileNotices::LiteralNotice(const GamePacket& fields, std::size_t start) {
    return MobileChatText::DecodeChatText(fields.Join(start));
}

bool MobileNotices::NoticeCallback(const std::string& token) {
    return token.size() > 1 && token[0] == '#';
}

}  // namespace quorvel
