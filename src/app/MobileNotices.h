#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "app/GamePacket.h"
#include "app/UiRefs.h"

namespace quorvel {

class MobileMapViews;
class Time;

// What the server has to say that no feature claimed: the dialog queue whose answers send the server's reply
// commands, transient notices over the HUD and memo lines for the chat.
class MobileNotices {
public:
    using Send = std::function<void(const std::string&)>;
    using AddChatLine = std::function<void(const std::string&, std::int32_t channel)>;
    using OpenAchievement = std::function<void(std::int32_t)>;
    using OpenRaid = std::function<void(std::uint64_t)>;

    struct DialogEntry {
        std::string Message;
        std::optional<std::string> Accept;
        std::optional<std::string> Decline;
        bool EventQuestion = false;
        std::function<bool()> CanAccept;
    };
    struct TransientNotice {
        std::optional<std::string> Message;
        double ExpiresAt = 0;
        bool Emphasised = false;
    };
    static constexpr double TransientSeconds = 4;

    MobileNotices(const Time& time, Send send, AddChatLine addChatLine, OpenAchievement openAchievement,
                  OpenRaid openRaid);

    std::deque<DialogEntry> noticeDialogs;
    TransientNotice transientNoticeState;
    bool showAnnouncements = true;
    ElementRef page;

    void HandlePacket(const GamePacket& fields, std::int32_t playerId);
    void QueueDialog(std::string message, std::optional<std::string> accept, std::optional<std::string> decline,
                     bool eventQuestion = false, std::function<bool()> canAccept = nullptr);
    void ShowTransient(std::string message, std::int32_t type);
    void SetAnnouncementsEnabled(bool enabled) { showAnnouncements = enabled; }
    // A new HUD page hosts the notices. Their labels, the top-notice strip and the dialogs on the page come with
    // the notices' HUD; until then the page is only remembered.
    void Attach(ElementRef hudPage, MobileMapViews* mapViews);
    // Forgets the transient notice once it has expired.
    void Update(double now);
    void Reset();

    // The template of the key in field `keyIndex` filled with the later fields; "" for an unknown key or a
    // template that does not fit.
    static std::string LocalizedNotice(const GamePacket& fields, std::size_t keyIndex);
    // The fields from `start` on, joined with single spaces and chat-decoded.
    static std::string LiteralNotice(const GamePacket& fields, std::size_t start);
    // A reply command: more than one character, starting with "#".
    static bool NoticeCallback(const std::string& token);

private:
    const Time& time_;
    Send send_;
    AddChatLine addChatLine_;
    OpenAchievement openAchievement_;
    OpenRaid openRaid_;
};

}  // namespace quorvel
