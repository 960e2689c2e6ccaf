/*
 * Checks the server's half of the login exchange against the client's own encoder and decoder, so
 * both sides must agree on the format.
 */
#include "testserver/LoginEndpoint.h"

#include <gtest/gtest.h>

#include "net/GameProtocolLogin.h"
#include "net/GameProtocolLoginConstants.h"

namespace quorvel::testserver {
namespace {

TEST(LoginEndpoint, ReadsWhatTheClientSends) {
    // The name holds spaces and a run of zeros, the token non-ASCII bytes and a control character;
    // all must come back unchanged.
    const auto request = DecodeLoginRequest(GameProtocol::EncodeLoginRequest("ann 0000 x", "t\xC3\xB6k-\x01"));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->username, "ann 0000 x");
    EXPECT_EQ(request->token, "t\xC3\xB6k-\x01");
}

TEST(LoginEndpoint, RefusesMalformedRequests) {
    auto good = GameProtocol::EncodeLoginRequest("ann", "tok");
    auto noEnd = good;
    noEnd.back() = 0;
    auto brokenToken = good;
    brokenToken[brokenToken.size() - 5] ^= 0x01;  // the last token group no longer starts with "0"
    // Besides the two damaged copies, an empty message and one made of the end marker alone must
    // be refused.
    const std::vector<std::vector<std::uint8_t>> cases = {{}, {GameProtocol::LoginRequestEnd}, noEnd, brokenToken};
    for (const auto& message : cases) EXPECT_FALSE(DecodeLoginRequest(message));
}

TEST(LoginEndpoint, RepliesInTheClientsScrambling) {
    const auto bytes = EncodeLoginReply("QzTeST 7 a:b:c:1.1.Ast\xC3\xA9r");
    ASSERT_EQ(bytes.back(), GameProtocol::LoginReplyEnd);
    // The end marker is checked above and cut off here, as the decoder is handed the reply without
    // it.
    const auto list =
        GameProtocol::DecodeChannels(GameProtocol::DecodeLoginReply(std::span(bytes).first(bytes.size() - 1)));
    EXPECT_EQ(list.sessionKey, 7);
    EXPECT_EQ(list.channels, std::vector<GameProtocol::Channel>{GameProtocol::Channel(1, 1, "Ast\xC3\xA9r")});
}

}  // namespace
}  // namespace quorvel::testserver
