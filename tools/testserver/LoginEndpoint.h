#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "testserver/AccountBackend.h"
#include "testserver/TestServer.h"

// The login server's side of the login exchange, for handlers of the stand-in's WebSocket endpoint.
namespace quorvel::testserver {

struct LoginRequest {
    std::string username;
    std::string token;
};

// One login request message -> its user name and token; nothing when the message is not a well-formed request.
std::optional<LoginRequest> DecodeLoginRequest(std::span<const std::uint8_t> message);

// A reply text -> the bytes the login server sends: every byte scrambled, then the end byte.
std::vector<std::uint8_t> EncodeLoginReply(std::string_view text);

struct LoginSettings {
    // The channels offered, as reply entries ("a:b:c:world.channel.name").
    std::vector<std::string> entries = {"0:0:0:1.1.Aster", "0:0:0:1.2.Aster", "0:0:0:2.1.Borea"};
    // When set, answered with "fail " and this text after the ticket is checked (maintenance, bans, ...).
    std::optional<std::string> refusal;
    // Told of every accepted login with the session key handed out, so the game channels can admit it.
    std::function<void(int sessionKey, const LoginRequest& request, const AccountBackend::TicketOwner& owner)> accepted;
};

// Serves one login exchange: reads the request, redeems its ticket at the backend and answers with a fresh
// session key and the channels, or "fail Wrong credentials" for an unknown, used, expired or foreign ticket.
// The session key handed out is returned (0 when refused).
int ServeLogin(WebSocketSession& session, AccountBackend& backend, const LoginSettings& settings = {});

}  // namespace quorvel::testserver
