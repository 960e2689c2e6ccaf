#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "net/LauncherApi.h"
#include "platform/async/Task.h"
#include "platform/core/Errors.h"

// The login exchange with the login server: one scrambled request carrying the game ticket, one scrambled reply
// with the session key and the channel list, or a refusal. Everything here is a plain value, safe on any thread.
namespace quorvel {
class MobileTransport;
}

namespace quorvel::GameProtocol {

inline constexpr std::string_view LoginPath = "/api/v1/mobile/login";
inline constexpr double LoginDeadlineSeconds = 12.0;
inline constexpr std::size_t LoginReplyBufferBytes = 8192;
inline constexpr std::string_view LoginRequestHeader = "QeL0575 0 ";
inline constexpr std::string_view LoginAcceptedWord = "QzTeST";

inline constexpr std::string_view IncompleteTicketMessage = "LauncherBackend returned an incomplete game ticket.";
inline constexpr std::string_view IncompleteReplyMessage = "LoginServer did not return a complete channel list.";
inline constexpr std::string_view InvalidChannelListMessage = "LoginServer returned an invalid channel list.";
inline constexpr std::string_view LoginRefusedMessage = "LoginServer refused the game login.";

// One channel of a world.
struct Channel {
    Channel(int worldId, int id, std::string worldName);

    // "{WorldName} · Channel {Id}".
    std::string Name() const;

    bool operator==(const Channel&) const = default;

    int WorldId;
    int Id;
    std::string WorldName;
};

// What an accepted login yields.
struct ChannelList {
    int sessionKey = 0;
    std::vector<Channel> channels;
};

// The login server's refusal, with its reason ("invalid-ticket", "inactive", "banned", "connected",
// "maintenance", "unavailable", "temporary-ban" or "refused") and the end of a temporary ban when it named one.
class LoginRejection : public IoError {
public:
    explicit LoginRejection(std::string_view packetText);

    // The text for the player, in French when `french`, else in English.
    std::string Display(bool french) const;

    std::string reason;
    std::optional<std::chrono::year_month_day> blockedUntil;
};

// The text of the login request for a game ticket's user name and token (before scrambling).
std::string LoginRequestText(std::string_view username, std::string_view token);

// The bytes of the login request message: the request text and a final character, every byte scrambled with the
// request map, the last replaced by LoginRequestEnd.
std::vector<std::uint8_t> EncodeLoginRequest(std::string_view username, std::string_view token);

// The reply bytes before LoginReplyEnd -> the reply text (ill-formed UTF-8 becomes U+FFFD).
std::string DecodeLoginReply(std::span<const std::uint8_t> bytes);

// Parses a reply text. Throws LoginRejection for "fail"/"faili" and InvalidDataError(InvalidChannelListMessage)
// for anything that is not an accepted reply; malformed channel entries are skipped.
ChannelList DecodeChannels(std::string_view reply);

// The login exchange with the login server at "wss://" authority LoginPath, within 12 s: trades the ticket for
// the session key and the channels. Throws InvalidDataError (incomplete ticket, before any network use;
// incomplete reply; invalid channel list), LoginRejection, OperationCancelled at the deadline, or the
// WebSocketError of the connection, send or receive. The socket is dropped at the end without a close handshake.
Task<ChannelList> ReadChannels(MobileTransport& transport, std::string authority, LauncherApi::GameTicket ticket);

}  // namespace quorvel::GameProtocol
