#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// The game server's notices, for the stand-in's channel endpoint: dialogs, questions, announcements and transient
// notices made on a command, and the answers to its own questions. Safe to call from the server's connection
// threads.
namespace quorvel::testserver {

// Commands (a test calls Command, a person types them on the stand-in's input), each giving the packets to send:
//   "question TEXT"          -> "qna #notice^N TEXT", a question answered by Yes alone;
//   "dialog TEXT"            -> "dlg #notice^N^1 #notice^N^0 TEXT", answered Yes or No;
//   "info TEXT"              -> "info TEXT";
//   "notice TEXT"            -> "msg 1 TEXT", a transient notice;
//   "announce SECONDS NAME"  -> "topnoticei SECONDS EVENT_STARTS_SOON NAME 5";
//   "event SECONDS NAME"     -> "topnoticei1 SECONDS #notice^N EVENT_OPEN NAME", whose tap answers;
//   "withdraw"               -> "topnoticei_del EVENT_OPEN", the events taken off the strip;
//   "end"                    -> "esf", the end of event questions;
// anything else gives nothing. NAME is sent URL-escaped, so it may hold spaces. A client's reply command for one
// of these ("#notice^N", "#notice^N^1" accepted, "#notice^N^0" declined) is answered once with a transient notice
// saying which, and recorded.
class GameNotices {
public:
    struct Answer {
        std::int32_t playerId = 0;
        std::string command;
        bool accepted = false;
        bool operator==(const Answer&) const = default;
    };

    static constexpr const char* Accepted = "msg 0 The server received your yes.";
    static constexpr const char* Declined = "msg 0 The server received your no.";

    std::vector<std::string> Command(std::string_view line);
    // The reply to one packet of a character in the world; none for what is not an answer to an open question.
    std::vector<std::string> Reply(std::int32_t playerId, const std::string& packet);
    std::vector<Answer> Answers() const;

private:
    mutable std::mutex mutex_;
    std::int32_t next_ = 1;
    std::map<std::int32_t, std::string> open_;  // question number -> its text
    std::vector<Answer> answers_;
};

}  // namespace quorvel::testserver
