/*
 * Checks the client's WebSocket from the upgrade reply up to the closing handshake. The first
 * tests call the reply parser directly; SocketTest then connects over loopback TLS to a server
 * that can send a raw upgrade reply, and WsPeerTest talks to a Node process whose printed lines
 * tell what arrived there. RunFlow finishes an operation from the test thread, while work that
 * must start together or run in the background is put on the network thread. Locals used by such
 * work are shared with the test thread, so the tests wait for it to end before they return.
 */
#include "net/MobileGameSocket.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/post.hpp>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "NetTesting.h"
#include "net/MobileTransport.h"
#include "platform/async/CancellationSource.h"
#include "platform/async/NetworkContext.h"
#include "platform/core/Crypto.h"
#include "platform/core/Errors.h"
#include "platform/core/Text.h"
#include "testserver/PeerProcess.h"
#include "testserver/TestServer.h"

namespace quorvel {
namespace {

using nettest::RunFlow;
using testserver::PeerProcess;
using testserver::TestCertificates;

// The server's proof that it read the request: the SHA-1 of the client's key followed by a fixed
// suffix, in Base64. Servers in these tests use it to answer the key a real connection sent.
std::string Accept(const std::string& key) {
    return Crypto::Base64Encode(Crypto::Sha1(key + std::string(MobileGameSocket::AcceptSuffix)));
}

// The key and its accept value from RFC 6455, section 1.3.
constexpr const char* Key = "dGhlIHNhbXBsZSBub25jZQ==";
constexpr const char* Good = "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=";

struct UpgradeCase {
    const char* name;
    std::string reply;
    bool valid;
};

// Each header line brings its own CRLF, so the last one added here is the blank line that ends the
// header block.
std::string Reply(const std::string& status, const std::string& headers) {
    return status + "\r\n" + headers + "\r\n";
}

const std::string Basic = "Upgrade: websocket\r\nConnection: Upgrade\r\n";
const std::string AcceptLine = std::string("Sec-WebSocket-Accept: ") + Good + "\r\n";

class UpgradeReplies : public testing::TestWithParam<UpgradeCase> {};

// The key is fixed, so a case can be wrong in one place only and the result does not depend on a
// random handshake.
TEST_P(UpgradeReplies, Validate) {
    EXPECT_EQ(MobileGameSocket::ValidUpgrade(GetParam().reply, Key), GetParam().valid);
}

// Names and tokens match in any case, but the accept value is Base64 and must match exactly. A
// repeated Upgrade header passes if one of them names websocket, while a second Accept header is
// refused even when both are right. "Upgrade :" with a space is not taken for the Upgrade header,
// so that reply fails for lack of one.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpgradeReplies,
    testing::Values(
        UpgradeCase{"Proper", Reply("HTTP/1.1 101 Switching Protocols", Basic + AcceptLine), true},
        UpgradeCase{"AnyReasonPhrase", Reply("HTTP/1.1 101 Whatever", Basic + AcceptLine), true},
        UpgradeCase{"NoSpaceAfterCode", Reply("HTTP/1.1 101", Basic + AcceptLine), false},
        UpgradeCase{"OtherStatus", Reply("HTTP/1.1 200 OK", Basic + AcceptLine), false},
        UpgradeCase{"Http10", Reply("HTTP/1.0 101 Switching", Basic + AcceptLine), false},
        UpgradeCase{"CaseOfNamesAndTokens",
                    Reply("HTTP/1.1 101 x", "UPGRADE: WebSocket\r\nconnection: UPGRADE\r\nsec-websocket-accept: " +
                                                std::string(Good) + "\r\n"),
                    true},
        UpgradeCase{"SpaceBeforeColonIsIgnored",
                    Reply("HTTP/1.1 101 x", "Upgrade : websocket\r\nConnection: Upgrade\r\n" + AcceptLine), false},
        UpgradeCase{"ConnectionListsKeepAliveAndUpgrade",
                    Reply("HTTP/1.1 101 x", "Upgrade: websocket\r\nConnection: keep-alive, Upgrade\r\n" + AcceptLine),
                    true},
        UpgradeCase{
            "RepeatedUpgradeHeaders",
            Reply("HTTP/1.1 101 x", "Upgrade: h2c\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n" + AcceptLine),
            true},
        UpgradeCase{"TwoAcceptHeaders", Reply("HTTP/1.1 101 x", Basic + AcceptLine + AcceptLine), false},
        UpgradeCase{"SubProtocol", Reply("HTTP/1.1 101 x", Basic + AcceptLine + "Sec-WebSocket-Protocol: chat\r\n"),
                    false},
        UpgradeCase{"Extensions",
                    Reply("HTTP/1.1 101 x", Basic + AcceptLine + "Sec-WebSocket-Extensions: permessage-deflate\r\n"),
                    false},
        UpgradeCase{"LineWithoutColon", Reply("HTTP/1.1 101 x", Basic + AcceptLine + "Garbage\r\n"), false},
        UpgradeCase{"LineStartingWithColon", Reply("HTTP/1.1 101 x", Basic + AcceptLine + ": x\r\n"), false},
        UpgradeCase{"AcceptDiffersInCase",
                    Reply("HTTP/1.1 101 x", Basic + "Sec-WebSocket-Accept: S3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n"), false},
        UpgradeCase{"AcceptMissing", Reply("HTTP/1.1 101 x", Basic), false},
        UpgradeCase{"UpgradeMissing", Reply("HTTP/1.1 101 x", "Connection: Upgrade\r\n" + AcceptLine), false},
        UpgradeCase{"Empty", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A token must match whole: "upgrades" contains the word but is another token.
TEST(ContainsToken, TrimmedCommaSeparatedCaseInsensitive) {
    EXPECT_TRUE(MobileGameSocket::ContainsToken("keep-alive, Upgrade", "upgrade"));
    EXPECT_TRUE(MobileGameSocket::ContainsToken(" UPGRADE ", "upgrade"));
    EXPECT_FALSE(MobileGameSocket::ContainsToken("upgrades", "upgrade"));
    EXPECT_FALSE(MobileGameSocket::ContainsToken("", "upgrade"));
}

// The transport is built in the constructor body because it needs both the certificates and the
// rig's network thread. It is declared last, so it goes before the network it refers to.
class SocketTest : public testing::Test {
protected:
    SocketTest() : chain_(TestCertificates::Generate()) { transport_ = MakeTransport(chain_.rootPem); }

    // Trust in the chain's root stays the same for every transport made here and only the pins
    // differ, so a refusal can be traced to the pin check.
    std::unique_ptr<MobileTransport> MakeTransport(const std::string& pins) {
        auto transport = std::make_unique<MobileTransport>(
            rig_.network,
            TransportSettings{.apiHost = "localhost", .extraTrustAnchors = {chain_.rootPem}, .systemTrust = false});
        transport->LoadPins(std::vector<std::uint8_t>(pins.begin(), pins.end()));
        return transport;
    }

    // The message of Connect's failure, or "" when it connected.
    std::string ConnectFailure(MobileTransport& transport, const std::string& address) {
        try {
            // A socket that does connect is dropped at once; only the outcome matters.
            RunFlow(rig_.loop, MobileGameSocket::Connect(transport, address, {}));
            return "";
        } catch (const std::exception& failure) {
            return failure.what();
        }
    }

    // The last argument is there for the keep-alive test, which needs pings to come quickly; other
    // tests leave the default.
    std::unique_ptr<WebSocket> Connect(const std::string& address, double keepAlive = 30) {
        return RunFlow(rig_.loop, MobileGameSocket::Connect(*transport_, address, {}, keepAlive));
    }

    // Receives one whole message (through 4096-byte receives, as the game connection does).
    std::pair<WebSocket::MessageType, std::vector<std::uint8_t>> ReceiveMessage(WebSocket& socket) {
        std::vector<std::uint8_t> message;
        std::vector<std::uint8_t> buffer(4096);
        for (;;) {
            // One message may take many receives. Only the first result.count bytes of the buffer
            // are new, the rest being left over from earlier rounds, and endOfMessage marks the
            // last piece.
            const auto result = RunFlow(rig_.loop, socket.Receive(buffer, {}));
            message.insert(message.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(result.count));
            if (result.endOfMessage) return {result.type, message};
        }
    }

    TestCertificates chain_;
    nettest::NetRig rig_;
    std::unique_ptr<MobileTransport> transport_;
};

TEST_F(SocketTest, RefusesAddressesBeforeAnyConnection) {
    testserver::TestServer server(chain_);
    const std::string port = std::to_string(server.Port());
    // The addresses with a port lead to the running server, so a check made too late would show up
    // as an accepted connection and not merely as another error.
    for (const std::string& address :
         {"ws://localhost:" + port + "/x", "wss://127.0.0.1:" + port + "/x", "wss://user@localhost:" + port + "/x",
          "wss://localhost:" + port + "/x#part", std::string("/x"), std::string("https://localhost:") + port + "/x"}) {
        EXPECT_EQ(ConnectFailure(*transport_, address), MobileGameSocket::InvalidAddressMessage) << address;
    }
    // Nothing was opened, not even a TCP connection, so the refusals came from the address alone.
    EXPECT_EQ(server.AcceptedConnections(), 0);
}

TEST_F(SocketTest, PinCheckGuardsTheGameSocketToo) {
    testserver::TestServer server(chain_);
    auto leafOnly = MakeTransport(chain_.leafPem);
    try {
        RunFlow(rig_.loop, MobileGameSocket::Connect(*leafOnly, server.WssUrl("/x"), {}));
        FAIL();
    } catch (const WebSocketError& failure) {
        // The caller gets one general message, while the TLS cause stays reachable as the nested
        // exception.
        EXPECT_EQ(failure.what(), MobileGameSocket::ConnectFailedMessage);
        EXPECT_NE(nettest::NestedMessage(failure), "");
    }
}

// Whatever is wrong with the reply, the caller gets the same message: a malformed status line, an
// end before the blank line, a header block that grows too long, or a proof for another key.
TEST_F(SocketTest, RefusedUpgradeReplies) {
    testserver::TestServer server(chain_);
    const std::vector<std::pair<const char*, testserver::TestServer::RawUpgradeReply>> replies = {
        {"no space after 101",
         [](const std::string& key) {
             // The accept value is right for this connection, which leaves the missing space as
             // the only fault.
             return "HTTP/1.1 101\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " +
                    Accept(key) + "\r\n\r\n";
         }},
        {"cut off", [](const std::string&) { return std::string("HTTP/1.1 101 Switching Protocols\r\nUpg"); }},
        {"too long", [](const std::string&) { return "HTTP/1.1 101 x\r\nX: " + std::string(8200, 'a'); }},
        {"wrong accept",
         [](const std::string&) {
             // Good belongs to the sample key of the RFC and not to the key this connection sent.
             return "HTTP/1.1 101 x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " +
                    std::string(Good) + "\r\n\r\n";
         }},
    };
    for (const auto& [name, reply] : replies) {
        server.OnRawUpgrade(reply);
        EXPECT_EQ(ConnectFailure(*transport_, server.WssUrl("/x")), MobileGameSocket::RejectedMessage) << name;
    }
}

TEST_F(SocketTest, AFrameRightAfterTheBlankLineLosesNoByte) {
    testserver::TestServer server(chain_);
    server.OnRawUpgrade([](const std::string& key) {
        // The reply and the first frame are returned as one string, so the read that finds the
        // blank line may already hold frame bytes. Those must go to the first receive; if they
        // were dropped, the socket would wait for a message that has already come. The frame is an
        // unmasked, final binary one with 3 payload bytes.
        return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: "
               "Upgrade\r\nSec-WebSocket-Accept: " +
               Accept(key) + "\r\n\r\n" + std::string("\x82\x03\x01\x02\x03", 5);
    });
    auto socket = Connect(server.WssUrl("/x"));
    const auto [type, message] = ReceiveMessage(*socket);
    EXPECT_EQ(type, WebSocket::MessageType::Binary);
    EXPECT_EQ(message, (std::vector<std::uint8_t>{1, 2, 3}));
}

// The npm `ws` server as peer.
class WsPeerTest : public SocketTest {
protected:
    WsPeerTest()
        : peer_({"node", testserver::SourceDirectory() + "/tests/peers/ws-peer.js"},
                {{"QUORVEL_PEER_CERT", chain_.ChainPem()},
                 {"QUORVEL_PEER_KEY", chain_.leafKeyPem},
                 {"NODE_PATH", testserver::SourceDirectory() + "/tests/peers/node_modules"}}) {
        // The peer picks its port and prints it, so this wait also makes sure that it is listening
        // before a test connects. A throw from the fixture's constructor fails the test before its
        // body runs.
        const auto port = peer_.WaitFor("port ");
        if (!port) throw std::runtime_error("the ws peer did not start (run scripts/install-deps)");
        base_ = "wss://localhost:" + *port;
    }

    // The bytes run 3, 10, 17 and so on and wrap at 256, so index 37 gives 262 - 256 = 6.
    // Neighbouring bytes differ, so lost, doubled or swapped pieces show up in a comparison. The
    // peer script must use the same formula, since tests compare what it sends with this.
    static std::vector<std::uint8_t> Pattern(std::size_t size) {
        std::vector<std::uint8_t> bytes(size);
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
        return bytes;
    }

    // The sizes of the peer's reads on the "/reads" path until `bytes` have come, or it goes quiet.
    std::vector<std::string> ReadsUntil(int bytes) {
        std::vector<std::string> reads;
        for (int total = 0; total < bytes;) {
            const auto read = peer_.WaitFor("read ");
            if (!read) break;
            reads.push_back(*read);
            total += std::stoi(*read);
        }
        return reads;
    }

    PeerProcess peer_;
    std::string base_;
};

TEST_F(WsPeerTest, SendsOnlyTheUpgradeHeadersWithTheAuthority) {
    auto socket = Connect(base_ + "/quiet?x=1");
    // The comparison is on the full list, so an added header such as Origin or User-Agent would
    // fail it, as would another order.
    EXPECT_EQ(peer_.WaitFor("headers "), "Host,Upgrade,Connection,Sec-WebSocket-Version,Sec-WebSocket-Key");
    EXPECT_EQ(peer_.WaitFor("host "), base_.substr(6));
}

TEST_F(WsPeerTest, EchoesBinaryAndTextMessagesMasked) {
    auto socket = Connect(base_ + "/echo");
    // 70000 is over 65535, the most a 16-bit length can hold, so the frame needs the 64-bit form.
    const auto message = Pattern(70000);
    RunFlow(rig_.loop, socket->Send(message, WebSocket::MessageType::Binary, {}));
    EXPECT_EQ(peer_.WaitFor("message "), "binary 70000");
    EXPECT_EQ(ReceiveMessage(*socket).second, message);
    // The last character takes two bytes in UTF-8, so the peer counts 5 + 2 = 7 bytes for six
    // characters.
    const std::string text = "say h\xC3\xA9";
    RunFlow(rig_.loop, socket->Send(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                                    WebSocket::MessageType::Text, {}));
    EXPECT_EQ(peer_.WaitFor("message "), "text 7");
    EXPECT_EQ(ReceiveMessage(*socket).first, WebSocket::MessageType::Text);
}

// Sends started together on the network thread, as the packets a frame hands over at once are, leave in one write
// and so in one TLS record, not in a record and a system call each.
TEST_F(WsPeerTest, SendsStartedTogetherLeaveInOneWrite) {
    auto socket = Connect(base_ + "/reads");
    const std::array<std::vector<std::uint8_t>, 3> messages = {Pattern(10), Pattern(20), Pattern(30)};
    std::atomic<int> sent{0};
    // All three sends start inside one task of the network thread. Started one by one from the
    // test thread, the first could be written before the next one exists.
    rig_.network.Post([&] {
        for (const auto& message : messages) {
            boost::asio::co_spawn(NetworkContext(rig_.network),
                                  socket->Send(message, WebSocket::MessageType::Binary, {}),
                                  [&](std::exception_ptr) { ++sent; });
        }
    });
    // Each frame is its payload after a 2-byte header and a 4-byte mask.
    const int whole = 3 * 6 + 10 + 20 + 30;
    // 18 bytes of headers and masks plus 60 of payload: one read of 78, where separate writes
    // could arrive as 16, 26 and 36.
    EXPECT_EQ(ReadsUntil(whole), std::vector<std::string>{std::to_string(whole)});
    // The sends refer to messages and sent, so they must be over before these locals go. The
    // counter ignores failures; the read above is what proves delivery.
    EXPECT_TRUE(nettest::PollUntil(rig_.loop, [&] { return sent == 3; }));
}

struct HeldCase {
    const char* name;
    std::vector<bool> queued;  // per message: queued with no task of its own, or sent
    bool deadline;             // the queued messages' write has a deadline
};

class WsPeerHeldWrites : public WsPeerTest, public testing::WithParamInterface<HeldCase> {};

// Messages sent or queued while writes are held leave in one write at the release, there and then: ahead of the
// work already waiting on the network thread, which here keeps the thread until the peer has read them.
TEST_P(WsPeerHeldWrites, LeaveTogetherAtTheReleaseAheadOfWaitingWork) {
    auto socket = Connect(base_ + "/reads");
    std::vector<std::vector<std::uint8_t>> messages;
    int whole = 0;
    for (std::size_t i = 0; i < GetParam().queued.size(); ++i) {
        messages.push_back(Pattern(10 * (i + 1)));
        // Payloads of 10, 20 and 30 bytes keep the 2-byte header, so a frame adds 6 bytes: three
        // messages make 16 + 26 + 36 = 78.
        whole += 6 + static_cast<int>(messages.back().size());
    }
    const CancellationSource deadline;
    // The test thread holds the gate while the posted work blocks the network thread on it. If the
    // release merely posted the write, that would sit behind the blocked work and the peer would
    // see nothing.
    std::mutex gate;
    gate.lock();
    std::atomic<int> gone{0};
    std::atomic<bool> waited{false};  // the waiting work ran: the gate may go
    rig_.network.Post([&] {
        // Posted before writes are held, so this work is already in the queue when ReleaseWrites
        // runs.
        boost::asio::post(NetworkContext(rig_.network), [&] {
            const std::lock_guard wait(gate);
            waited = true;
        });
        socket->HoldWrites();
        for (std::size_t i = 0; i < messages.size(); ++i) {
            const std::span<const std::uint8_t> message = messages[i];
            if (GetParam().queued[i]) {
                // A queued message has no coroutine to report its end, so it counts as gone as
                // soon as it is accepted. The message is passed as a list of pieces, here just
                // one.
                gone += socket->QueueHeld(std::span(&message, 1), WebSocket::MessageType::Binary) ? 1 : 0;
                continue;
            }
            // A sent message counts only when its coroutine ends without an exception.
            boost::asio::co_spawn(NetworkContext(rig_.network),
                                  socket->Send(message, WebSocket::MessageType::Binary, {}),
                                  [&](std::exception_ptr failure) { gone += failure ? 0 : 1; });
        }
        // Nothing cancels the source in this test; the token only makes the write take the path
        // that has a deadline.
        socket->ReleaseWrites(GetParam().deadline ? deadline.Token() : CancellationToken());
    });
    // Must come before the unlock, or the read would not prove that the bytes left while the
    // waiting work still held the thread. It is an EXPECT because leaving the test here would keep
    // the gate locked and the network thread stuck.
    EXPECT_EQ(ReadsUntil(whole), std::vector<std::string>{std::to_string(whole)});
    gate.unlock();
    EXPECT_TRUE(nettest::PollUntil(rig_.loop, [&] { return waited && gone == static_cast<int>(messages.size()); }));
    EXPECT_EQ(socket->GetState(), WebSocket::State::Open);
}

INSTANTIATE_TEST_SUITE_P(Cases, WsPeerHeldWrites,
                         testing::Values(HeldCase{"Sent", {false, false}, false},
                                         HeldCase{"Queued", {true, true}, true},
                                         HeldCase{"QueuedWithoutDeadline", {true}, false},
                                         HeldCase{"SentAndQueued", {false, true, false}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WsPeerTest, ReassemblesFragmentsAroundAPing) {
    auto socket = Connect(base_ + "/fragmented");
    const auto [type, message] = ReceiveMessage(*socket);
    EXPECT_EQ(type, WebSocket::MessageType::Binary);
    // The ping between the fragments must neither end the message nor leave its payload in it.
    EXPECT_EQ(message, Pattern(30000));
    // A pong repeats the payload of the ping it answers.
    EXPECT_EQ(peer_.WaitFor("pong "), "mid");
}

TEST_F(WsPeerTest, ReceivesALargeMessageInPieces) {
    auto socket = Connect(base_ + "/large");
    // 3 MiB is 768 full buffers of 4096 bytes, and the 5 extra bytes force at least one more
    // receive, which is only partly filled.
    EXPECT_EQ(ReceiveMessage(*socket).second, Pattern(3 * 1024 * 1024 + 5));
}

TEST_F(WsPeerTest, TellsATextMessage) {
    auto socket = Connect(base_ + "/text");
    const auto [type, message] = ReceiveMessage(*socket);
    EXPECT_EQ(type, WebSocket::MessageType::Text);
    // Five characters but six bytes; the text is handed over as raw UTF-8.
    EXPECT_EQ(std::string(message.begin(), message.end()), "h\xC3\xA9llo");
}

TEST_F(WsPeerTest, AnswersPingsAndKeepsAlive) {
    // The short keep-alive makes the client send pings of its own while the test is reading the
    // peer's output.
    auto socket = Connect(base_ + "/ping", 0.05);
    CancellationSource stop;
    std::vector<std::uint8_t> buffer(16);
    std::atomic<bool> ended{false};
    // Started on the network thread, so it runs while this thread waits on the peer's output.
    boost::asio::co_spawn(NetworkContext(rig_.network), socket->Receive(buffer, stop.Token()),
                          [&](std::exception_ptr, WebSocket::ReceiveResult) { ended = true; });
    // The answer to the peer's ping and at least two keep-alive pings, in whatever order they come.
    bool answered = false;
    int pings = 0;
    while (!(answered && pings >= 2)) {
        // Reads line by line instead of waiting for one prefix, since the pong and the pings may
        // come in either order and each line has to be counted.
        const auto line = peer_.ReadLine();
        ASSERT_TRUE(line.has_value()) << "answered " << answered << ", pings " << pings;
        answered = answered || *line == "pong abc";
        pings += *line == "ping";
    }
    // Cancelling a pending receive gives up the connection as a whole, hence the Aborted state
    // below. The wait in between keeps buffer and ended alive until the receive has let go of
    // them.
    stop.Cancel();
    EXPECT_TRUE(nettest::PollUntil(rig_.loop, [&] { return ended.load(); }));
    EXPECT_EQ(socket->GetState(), WebSocket::State::Aborted);
}

TEST_F(WsPeerTest, ServerClosesAreReportedAndAnsweredWithoutADescription) {
    struct CloseCase {
        std::string path;
        // Empty when the close frame had no status; the client then answers with 1000.
        std::optional<std::uint16_t> status;  // as the client reports it
        std::string description;
        // The answer repeats the status but not the description, so the expected text ends right
        // after the space.
        std::string answer;  // the status and description the peer received
    };
    for (const auto& c :
         {CloseCase{"/close/1000", 1000, "bye", "1000 "}, CloseCase{"/close/4001", 4001, "bye", "4001 "},
          CloseCase{"/close/1011", 1011, "bye", "1011 "}, CloseCase{"/close", std::nullopt, "", "1000 "}}) {
        auto socket = Connect(base_ + c.path);
        std::vector<std::uint8_t> buffer(64);
        const auto result = RunFlow(rig_.loop, socket->Receive(buffer, {}));
        EXPECT_EQ(result.type, WebSocket::MessageType::Close) << c.path;
        EXPECT_EQ(result.closeStatus, c.status) << c.path;
        EXPECT_EQ(result.closeDescription, c.description) << c.path;
        // Receiving the close also sends the answer, so the socket is already Closed without a
        // call from the test.
        EXPECT_EQ(socket->GetState(), WebSocket::State::Closed) << c.path;
        RunFlow(rig_.loop, socket->CloseOutput(4000, "late", {}));  // already answered: nothing more goes out
        EXPECT_EQ(peer_.WaitFor("close "), c.answer) << c.path;
    }
}

// A peer breaking the protocol gets the close frame RFC 6455 names for it before the client drops the line, and
// the receive fails saying so. The frames are written raw by the ws server, which then reports the close it got.
TEST_F(WsPeerTest, ProtocolErrorsAreClosedWithTheirStatusBeforeTheLineIsDropped) {
    // Writes a length as the 8 big-endian bytes of the long form, 16 hex digits: 1 << 63 becomes
    // "8000000000000000".
    const auto length64 = [](std::uint64_t length) {
        std::string hex;
        for (int shift = 56; shift >= 0; shift -= 8)
            hex += Text::Hex(std::vector{static_cast<std::uint8_t>(length >> shift)});
        return hex;
    };
    constexpr std::uint64_t Max = WebSocket::MaxMessageBytes;
    struct Case {
        const char* name;
        // The frame's bytes in hex, written by the peer as they stand; one case puts the size of a
        // preceding fragment before them.
        std::string path;  // after /raw/
        std::uint16_t status;
    };
    // Sizes sit just past each limit: 252 hex digits are a ping body of 126 bytes, and a close
    // body is 4 + 248 digits, also 126. The two fragments add up to 65536 + (Max - 65536 + 1) =
    // Max + 1, so each is within the limit and only their sum is over it.
    const Case cases[] = {
        {"reserved opcode", "8300", 1002},
        {"reserved bit 1", "c200", 1002},
        {"reserved bit 3", "9200", 1002},
        {"frame masked by the server", "828000000000", 1002},
        {"fragmented ping", "0900", 1002},
        {"ping over 125 bytes", "897e007e" + std::string(252, '0'), 1002},
        {"close over 125 bytes", "887e007e03e8" + std::string(248, '0'), 1002},
        {"continuation without a start", "800161", 1002},
        {"new message inside a fragmented one",
         "0101618101"
         "62",
         1002},
        {"length not in its shortest form",
         "827e0005"
         "0102030405",
         1002},
        {"length with its top bit set", "827f" + length64(UINT64_C(1) << 63), 1002},
        {"close status 1005", "880203ed", 1002},
        {"close status 999", "880203e7", 1002},
        {"close status 5000", "88021388", 1002},
        {"close with a one-byte body", "880103", 1002},
        {"text of invalid UTF-8", "8102c328", 1007},
        {"text ending inside a character", "8101c3", 1007},
        {"fragmented text of invalid UTF-8",
         "0101c3"
         "800128",
         1007},
        {"close reason of invalid UTF-8", "880403e8c328", 1007},
        // A frame is looked at once its first payload byte is in.
        {"message over the limit", "827f" + length64(Max + 1) + "00", 1009},
        {"fragments adding up over the limit", "65536/807f" + length64(Max - 65536 + 1) + "00", 1009},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case ends its connection, so each one needs a new socket.
        auto socket = Connect(base_ + "/raw/" + c.path);
        std::vector<std::uint8_t> buffer(4096);
        // Stays as it is if the receive reports an ordinary close instead of throwing, which then
        // fails the comparison below.
        std::string failure = "no failure";
        try {
            // Whatever came whole before the fault may be delivered first.
            while (RunFlow(rig_.loop, socket->Receive(buffer, {})).type != WebSocket::MessageType::Close) {
            }
        } catch (const WebSocketError& error) {
            failure = error.what();
        }
        EXPECT_EQ(failure, Text::Format("The WebSocket peer broke the protocol (close status {0}).", c.status));
        EXPECT_EQ(socket->GetState(), WebSocket::State::Aborted);
        // The peer did get the close frame, so it went out before the connection was dropped.
        EXPECT_EQ(peer_.WaitFor("close "), std::to_string(c.status) + " ");
    }
}

TEST_F(WsPeerTest, ClientCloseCarriesStatusAndDescription) {
    auto socket = Connect(base_ + "/echo");
    RunFlow(rig_.loop, socket->CloseOutput(4000, "leave_world", {}));
    // Only the sending side is finished; the socket still has to receive the peer's answer before
    // it counts as Closed.
    EXPECT_EQ(socket->GetState(), WebSocket::State::CloseSent);
    std::vector<std::uint8_t> buffer(64);
    const auto result = RunFlow(rig_.loop, socket->Receive(buffer, {}));
    EXPECT_EQ(result.type, WebSocket::MessageType::Close);
    EXPECT_EQ(result.closeStatus, std::optional<std::uint16_t>(4000));  // the peer's answer
    EXPECT_EQ(socket->GetState(), WebSocket::State::Closed);
    EXPECT_EQ(peer_.WaitFor("close "), "4000 leave_world");
    // After the handshake a send must fail loudly, unlike a repeated CloseOutput, which is quietly
    // ignored.
    EXPECT_THROW(RunFlow(rig_.loop, socket->Send(buffer, WebSocket::MessageType::Binary, {})), WebSocketError);
}

}  // namespace
}  // namespace quorvel
