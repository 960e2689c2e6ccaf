/*
 * Serves one login attempt: the request bytes are unscrambled and split into user name and token,
 * the token is redeemed at the backend, and a scrambled reply goes back. ServeLogin drives the
 * exchange through the two codec functions and returns 0 on every path that hands out no key.
 */
#include "testserver/LoginEndpoint.h"

#include "net/GameProtocolLogin.h"
#include "net/GameProtocolLoginConstants.h"
#include "platform/core/Crypto.h"
#include "platform/core/Text.h"

namespace quorvel::testserver {
namespace {

using namespace GameProtocol;

std::uint8_t UnscrambleRequestByte(std::uint8_t b) {
    return static_cast<std::uint8_t>(static_cast<std::uint8_t>(LoginRequestBase - b) ^ LoginRequestMask);
}

// "0h0l" per byte -> the bytes; nothing unless every group is well formed.
std::optional<std::string> DecodeToken(std::string_view text) {
    // Four characters make one byte: "04010402" gives the hex digits "4142", then the text "AB".
    if (text.size() % 4 != 0) return std::nullopt;
    std::string hex;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        if (text[i] != '0' || text[i + 2] != '0') return std::nullopt;
        hex.push_back(text[i + 1]);
        hex.push_back(text[i + 3]);
    }
    const auto bytes = Text::ParseHex(hex);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace

std::optional<LoginRequest> DecodeLoginRequest(std::span<const std::uint8_t> message) {
    if (message.empty() || message.back() != LoginRequestEnd) return std::nullopt;
    std::string text;
    for (const auto b : message.first(message.size() - 1)) text.push_back(static_cast<char>(UnscrambleRequestByte(b)));
    if (!text.starts_with(LoginRequestHeader) || !text.ends_with(" 0")) return std::nullopt;
    const std::string_view body =
        std::string_view(text).substr(LoginRequestHeader.size(), text.size() - LoginRequestHeader.size() - 2);
    // The last " 0000" is the border, since a well-formed token holds no space while the user name
    // may: "anna 000004010402" splits into "anna" and "04010402".
    const auto separator = body.rfind(" 0000");
    if (separator == std::string_view::npos) return std::nullopt;
    auto token = DecodeToken(body.substr(separator + 5));
    if (!token) return std::nullopt;
    return LoginRequest{std::string(body.substr(0, separator)), std::move(*token)};
}

std::vector<std::uint8_t> EncodeLoginReply(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() + 1);
    for (const char c : text)
        bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint8_t>(c) + LoginReplyOffset));
    bytes.push_back(LoginReplyEnd);
    return bytes;
}

int ServeLogin(WebSocketSession& session, AccountBackend& backend, const LoginSettings& settings) {
    const auto message = session.Read();
    if (message.kind != WebSocketSession::Message::Kind::Binary) return 0;
    const auto request = DecodeLoginRequest(message.bytes);
    // A malformed request skips the backend and is answered like a bad ticket. An owner therefore
    // implies a request, which the dereferences below rely on.
    const auto owner = request ? backend.RedeemTicket(request->username, request->token) : std::nullopt;
    if (!owner) {
        session.SendBinary(EncodeLoginReply("fail Wrong credentials"));
        return 0;
    }
    if (settings.refusal) {
        session.SendBinary(EncodeLoginReply("fail " + *settings.refusal));
        return 0;
    }
    std::uint16_t random = 0;
    Crypto::RandomBytes(std::span(reinterpret_cast<std::uint8_t*>(&random), sizeof random));
    // The remainder is 0 to 65534, so the key is 1 to 65535 and never the 0 that means refused; a
    // random 65535 gives key 1.
    const int key = 1 + random % 65535;
    std::string reply = std::string(LoginAcceptedWord) + " " + std::to_string(key);
    for (const auto& entry : settings.entries) reply += " " + entry;
    // Runs before the reply leaves, so the listener knows the key before the client does.
    if (settings.accepted) settings.accepted(key, *request, *owner);
    session.SendBinary(EncodeLoginReply(reply));
    return key;
}

}  // namespace quorvel::testserver
