/*
 * Runs a real GameConnection against a test server on localhost and checks what each end saw.
 * Three kinds of threads meet here: the test thread turns loop_, the network thread does the
 * socket work, and a server thread runs Serve. A test sets script_, calls Connect, then waits for
 * client state by polling loop_ or for server state through side_, which its mutex guards. Time
 * for send deadlines comes from a manual clock, so a deadline passes when a test advances it,
 * while the waits themselves run on real time.
 */
#include "net/GameConnection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/post.hpp>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "NetTesting.h"
#include "net/MobileTransport.h"
#include "platform/async/NetworkContext.h"
#include "platform/async/Spawn.h"
#include "testserver/GameEndpoint.h"
#include "testserver/TestServer.h"

namespace quorvel {
namespace {

using nettest::PollUntil;
using nettest::RunFlow;
using testserver::WebSocketSession;
using Bytes = std::vector<std::uint8_t>;

// What the stand-in game server saw, written on its connection thread.
struct ServerSide {
    // Guards the fields below. Tests also use it for their own locals that a script writes, such
    // as waited and echo, by writing them inside Record.
    std::mutex mutex;
    std::condition_variable changed;
    std::string path;
    testserver::OpeningFrames opening;
    std::vector<std::string> packets;
    // Set when Serve reads a close message. A session that breaks off without one sets lost
    // instead, and tests use the difference to tell a proper close from an aborted socket.
    std::optional<WebSocketSession::Message> close;
    bool lost = false;

    // Runs the update under the mutex, then wakes the waiters after releasing it, so a woken
    // thread need not block on the lock straight away. The update must not lock the mutex itself.
    template <class Update>
    void Record(Update update) {
        {
            std::lock_guard lock(mutex);
            update();
        }
        changed.notify_all();
    }
    // Blocks the calling thread for up to 20 seconds and returns false if the predicate still
    // fails then. The predicate runs with the mutex held and is tested before the first wait, so
    // an earlier change is not missed. loop_ does not turn meanwhile: a condition that depends on
    // it needs PollUntil.
    template <class Predicate>
    bool WaitFor(Predicate done) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20), done);
    }
};

// Fixture that joins one test server, one transport and one client connection. Tests replace
// script_ or connection_ where they need to, and must do so before Connect, since Serve reads
// script_ on the server's thread without a lock.
class GameConnectionTest : public testing::Test {
protected:
    using Script = std::function<void(WebSocketSession&)>;

    // chain_ is declared ahead of server_ and so exists when the server is built from it. With
    // systemTrust off, the generated root is the one trust anchor, and the same PEM is loaded as
    // the pins.
    GameConnectionTest() : chain_(testserver::TestCertificates::Generate()), server_(chain_) {
        transport_ = std::make_unique<MobileTransport>(
            network_,
            TransportSettings{.apiHost = "localhost", .extraTrustAnchors = {chain_.rootPem}, .systemTrust = false});
        transport_->LoadPins(Bytes(chain_.rootPem.begin(), chain_.rootPem.end()));
        // The port is known only once server_ has been constructed, so the address is put together
        // here.
        connection_ = std::make_unique<GameConnection>(*transport_, "localhost:" + std::to_string(server_.Port()));
        server_.OnWebSocket([this](WebSocketSession& session) { Serve(session); });
    }

    ~GameConnectionTest() override {
        // The connection was built on *transport_, so it goes while the transport and the server
        // still exist.
        connection_.reset();
        // The handler captures this, and side_ and script_ are destroyed before server_ because
        // they are declared after it. Clearing it keeps the server from holding a callback into a
        // fixture that is going away.
        server_.OnWebSocket({});
    }

    // Reads the opening frames, runs the test's script, then records packets until the client closes or goes.
    void Serve(WebSocketSession& session) {
        const auto opening = testserver::ReadOpeningFrames(session);
        // Path and opening frames are stored in one update, so a test that has waited for a
        // non-empty path can read the opening frames too.
        side_.Record([&] {
            side_.path = session.Path();
            side_.opening = opening;
        });
        // Runs outside the try below: an exception thrown by a script leaves Serve and is not
        // recorded as lost. A script whose sends may fail has to catch that itself.
        if (script_) script_(session);
        try {
            for (;;) {
                auto message = session.Read();
                if (message.kind == WebSocketSession::Message::Kind::Close) {
                    side_.Record([&] { side_.close = message; });
                    return;
                }
                // Client frames are decoded with the session key from the opening frames, which is
                // why those are read first. A message that fails to decode ends the loop through
                // the same catch as a failed read.
                const auto packet = testserver::DecodeClientFrame(message.bytes, opening.sessionKey);
                side_.Record([&] { side_.packets.push_back(packet); });
            }
        } catch (const std::exception&) {
            side_.Record([&] { side_.lost = true; });
        }
    }

    // Returns when the client side is connected; the server may not have recorded the opening
    // frames yet, so tests wait on side_ before looking at them. Session key 4321 and channel 3, 7
    // are the values the first test expects back.
    void Connect() {
        RunFlow(loop_, connection_->Connect({.username = "yrsa", .token = "t0k3n", .expiresAt = ""}, 4321,
                                            GameProtocol::Channel(3, 7, "Aster")));
    }

    bool Send(std::string packet, std::optional<std::string> preceding = std::nullopt) {
        return RunFlow(loop_, connection_->Send(std::move(packet), std::move(preceding)));
    }

    // Takes what is queued at this moment without waiting, so call it after one of the waits
    // below.
    std::vector<std::string> ReadAll() {
        std::vector<std::string> packets;
        std::string packet;
        while (connection_->TryRead(packet)) packets.push_back(packet);
        return packets;
    }

    bool WaitUntilEnded() {
        return PollUntil(loop_, [&] { return !connection_->Active(); });
    }
    // Also returns true when the connection ends before the count is reached, which spares a full
    // timeout. Callers must therefore check the count afterwards. ReceivedPackets is a running
    // total that reading does not lower.
    bool WaitUntilReceived(int count) {
        return PollUntil(loop_, [&] { return connection_->ReceivedPackets() >= count || !connection_->Active(); });
    }

    testserver::TestCertificates chain_;
    testserver::TestServer server_;
    // Declared before loop_, which is initialised with it.
    ManualClock clock_;
    MainLoop loop_{clock_};
    // Declared before transport_, which is constructed on it, and so destroyed after it.
    NetworkThread network_;
    std::unique_ptr<MobileTransport> transport_;
    std::unique_ptr<GameConnection> connection_;
    ServerSide side_;
    Script script_;
};

TEST_F(GameConnectionTest, OpensWithThreeFramesAndQueuesWhatTheServerSends) {
    script_ = [](WebSocketSession& session) {
        session.SendBinary(testserver::ServerStream({"clist_start 0", "clist 0 Yrsa 1 2", "clist_end"}));
        // One frame over three messages, then frame ends with nothing between them.
        const auto split = testserver::ServerStream({"say caf\xC3\xA9 42"}, testserver::Chunking::Raw);
        session.SendBinary(std::span(split).first(3));
        session.SendBinary(std::span(split).subspan(3, 4));
        session.SendBinary(std::span(split).subspan(7));
        // Empty frames give no packet: three clist packets and the split one make 4, not 6.
        session.SendBinary(Bytes{0xFF, 0xFF});
    };
    Connect();
    // Connect may return before the server thread has stored anything, so the reads below need
    // this wait.
    ASSERT_TRUE(side_.WaitFor([&] { return !side_.path.empty(); }));
    EXPECT_EQ(side_.path, "/api/v1/mobile/channels/3/7");
    EXPECT_EQ(side_.opening.sessionKey, 4321);
    EXPECT_EQ(side_.opening.username, "yrsa");
    EXPECT_EQ(side_.opening.token, "t0k3n");
    ASSERT_TRUE(WaitUntilReceived(4));
    EXPECT_EQ(ReadAll(),
              (std::vector<std::string>{"clist_start 0", "clist 0 Yrsa 1 2", "clist_end", "say caf\xC3\xA9 42"}));
    std::string none;
    EXPECT_FALSE(connection_->TryRead(none));
    EXPECT_EQ(connection_->ReceivedPackets(), 4);
    EXPECT_TRUE(connection_->Active());
}

TEST_F(GameConnectionTest, AServerReadThatGaveUpStaysPendingWhileTheServerSends) {
    std::optional<double> waited;
    script_ = [&](WebSocketSession& session) {
        const auto start = std::chrono::steady_clock::now();
        const bool none = !session.ReadFor(0.2);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        // Sent while that read is still outstanding; the serve loop's Read then takes it up.
        session.SendBinary(testserver::ServerStream({"mv 3 7 4 5 4"}));
        // Minus one marks a read that did return something, which then fails the check for at
        // least 0.2 seconds.
        side_.Record([&] { waited = none ? took.count() : -1; });
    };
    Connect();
    ASSERT_TRUE(WaitUntilReceived(1));
    EXPECT_EQ(ReadAll(), std::vector<std::string>{"mv 3 7 4 5 4"});
    ASSERT_TRUE(Send("walk 4 5 0 10"));
    // Serve starts recording packets after the script has returned, so a recorded packet also
    // means waited has been set.
    ASSERT_TRUE(side_.WaitFor([&] { return !side_.packets.empty(); }));
    std::lock_guard lock(side_.mutex);
    ASSERT_TRUE(waited.has_value());
    EXPECT_GE(*waited, 0.2) << "the read gave up only after its time, with nothing from the client";
    EXPECT_EQ(side_.packets, std::vector<std::string>{"walk 4 5 0 10"});
    EXPECT_FALSE(side_.lost);
}

TEST_F(GameConnectionTest, PrecedingPacketsStayBackToBackWhileSendsRace) {
    Connect();
    constexpr int Pairs = 40;
    // done and allSent need no lock: the completion handlers run on loop_, which this same thread
    // turns.
    int done = 0;
    bool allSent = true;
    for (int i = 0; i < Pairs; ++i) {
        boost::asio::co_spawn(loop_.Context(), connection_->Send("walk " + std::to_string(i), "0"),
                              [&](std::exception_ptr failure, bool sent) {
                                  allSent = allSent && sent && !failure;
                                  ++done;
                              });
    }
    ASSERT_TRUE(PollUntil(loop_, [&] { return done == Pairs; }));
    EXPECT_TRUE(allSent);
    // Each send puts two packets on the wire, the preceding "0" and the walk, so 40 sends give 80.
    // The exact size also keeps i + 1 in range in the loop below.
    ASSERT_TRUE(side_.WaitFor([&] { return side_.packets.size() == 2 * Pairs; }));
    std::lock_guard lock(side_.mutex);
    // The order among the racing walks is not checked. 40 distinct entries out of 40 pairs show
    // that none was lost or sent twice.
    std::set<std::string> walks;
    for (std::size_t i = 0; i < side_.packets.size(); i += 2) {
        EXPECT_EQ(side_.packets[i], "0");
        EXPECT_TRUE(side_.packets[i + 1].starts_with("walk ")) << side_.packets[i + 1];
        walks.insert(side_.packets[i + 1]);
    }
    EXPECT_EQ(walks.size(), static_cast<std::size_t>(Pairs));
}

// Sends are handed to the network thread as they are called: they leave in call order, awaited or not, and
// without the calling thread's loop turning meanwhile.
TEST_F(GameConnectionTest, SendsLeaveInCallOrderWithoutWaitingForTheCallersTurn) {
    Connect();
    connection_->SendDetached("walk 1 2 0 10");
    bool done = false;
    bool sent = false;
    boost::asio::co_spawn(loop_.Context(), connection_->Send("ncif 1 7"), [&](std::exception_ptr, bool result) {
        sent = result;
        done = true;
    });
    connection_->SendDetached("walk 2 2 0 10", "0");
    const std::vector<std::string> expected = {"walk 1 2 0 10", "ncif 1 7", "0", "walk 2 2 0 10"};
    // This wait does not turn loop_, so packets arriving here prove that sending does not depend
    // on it. The completion of the awaited send is collected by the poll further down.
    EXPECT_TRUE(side_.WaitFor([&] { return side_.packets.size() >= expected.size(); }));
    {
        std::lock_guard lock(side_.mutex);
        EXPECT_EQ(side_.packets, expected);
    }
    ASSERT_TRUE(PollUntil(loop_, [&] { return done; }));
    EXPECT_TRUE(sent);
    // Three sends count as four packets, because the preceding "0" counts on its own.
    EXPECT_EQ(connection_->SentPackets(), 4);
}

// Sends made while the network thread is busy are started there together, awaited or not, and each keeps its own
// deadline and result: those whose deadline passed before the network thread took them fail alone (the detached
// one is not sent either), and the rest still go.
TEST_F(GameConnectionTest, SendsHandedOverTogetherKeepTheirOwnDeadlinesAndResults) {
    Connect();
    // Locked by the test thread and waited for by a task on the network thread, so the sends below
    // pile up behind that task until the unlock.
    std::mutex gate;
    gate.lock();
    boost::asio::post(NetworkContext(network_), [&] { std::lock_guard wait(gate); });
    // -1 means not finished yet; a completion turns it into 0 or 1, and the poll waits until no -1
    // is left.
    std::vector<int> results(3, -1);
    const auto await = [&](std::size_t at, Task<bool> send) {
        boost::asio::co_spawn(loop_.Context(), std::move(send), [&results, at](std::exception_ptr failure, bool sent) {
            results[at] = sent && !failure;
        });
    };
    await(0, connection_->Send("late"));
    connection_->SendDetached("walk 1 2 0 10");
    // Moves the clock past the deadlines of the first two sends only. The three made after it
    // count from the new time and still have their full allowance when the gate opens.
    clock_.Advance(GameConnection::SendDeadlineSeconds + 0.1);
    loop_.Poll();
    await(1, connection_->Send("ncif 1 7"));
    connection_->SendDetached("walk 2 2 0 10", "0");
    await(2, connection_->Send("say hi"));
    gate.unlock();
    ASSERT_TRUE(PollUntil(loop_, [&] { return std::ranges::count(results, -1) == 0; }));
    EXPECT_EQ(results, (std::vector<int>{0, 1, 1}));
    const std::vector<std::string> expected = {"ncif 1 7", "0", "walk 2 2 0 10", "say hi"};
    ASSERT_TRUE(side_.WaitFor([&] { return side_.packets.size() >= expected.size(); }));
    {
        std::lock_guard lock(side_.mutex);
        EXPECT_EQ(side_.packets, expected);
    }
    // A deadline that passes before anything is written costs just that send. Once a write is
    // under way it ends the connection, as the cut-off test below shows.
    EXPECT_TRUE(connection_->Active());
}

// The caller decides how the frame goes on: appending 0xFF completes it, while leaving it open
// makes the client hold an unfinished frame. 4096 chunks come to 4096 * 128 = 524288 bytes.
Bytes RawFrameBytes(std::size_t chunks) {
    // Raw chunks of 127 'a' (128 bytes each), no frame end.
    Bytes bytes;
    for (std::size_t i = 0; i < chunks; ++i) {
        const auto chunk = testserver::EncodeServerFrame(std::string(127, 'a'), testserver::Chunking::Raw);
        bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    }
    return bytes;
}

// One server script and the state the client must end up in. send becomes script_, so it runs on
// the server's thread.
struct LimitCase {
    const char* name;
    std::function<void(WebSocketSession&)> send;
    int received;  // packets queued in the end
    bool active;
};

class GameConnectionLimits : public GameConnectionTest, public testing::WithParamInterface<LimitCase> {};

// Cases that stay active wait for their count, the others for the end. Nothing is read until the
// last line, so the queue limits are met by unread packets. ServerEnded stays false because here
// the client gives up, not the server.
TEST_P(GameConnectionLimits, EndOnlyPastTheLimit) {
    script_ = GetParam().send;
    Connect();
    if (GetParam().active) {
        ASSERT_TRUE(WaitUntilReceived(GetParam().received));
    } else {
        ASSERT_TRUE(WaitUntilEnded());
    }
    EXPECT_EQ(connection_->ReceivedPackets(), GetParam().received);
    EXPECT_EQ(connection_->Active(), GetParam().active);
    EXPECT_FALSE(connection_->ServerEnded());
    EXPECT_EQ(static_cast<int>(ReadAll().size()), GetParam().received);  // what was queued stays readable
}

// Puts the frames into a single binary message, so the client may have to split many packets out
// of one message.
void Frames(WebSocketSession& session, int count, const std::string& packet) {
    Bytes stream;
    for (int i = 0; i < count; ++i) testserver::AppendServerFrame(stream, packet);
    session.SendBinary(stream);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, GameConnectionLimits,
    testing::Values(LimitCase{"FrameOfExactlyTheLimit",
                              [](WebSocketSession& s) {
                                  auto bytes = RawFrameBytes(4096);  // 524288 bytes
                                  // The frame end does not count towards the limit: 524288 bytes
                                  // plus 0xFF still make one packet.
                                  bytes.push_back(0xFF);
                                  s.SendBinary(bytes);
                              },
                              1, true},
                    LimitCase{"FrameOneByteOver",
                              [](WebSocketSession& s) {
                                  auto bytes = RawFrameBytes(4096);
                                  // Byte 524289 of the same frame. The connection ends on size
                                  // alone, without a frame end having arrived.
                                  bytes.push_back(0x01);
                                  s.SendBinary(bytes);
                              },
                              0, false},
                    LimitCase{"FullPacketQueue", [](WebSocketSession& s) { Frames(s, 4096, "0"); }, 4096, true},
                    LimitCase{"PacketPastAFullQueue", [](WebSocketSession& s) { Frames(s, 4097, "0"); }, 4096, false},
                    LimitCase{"CharactersUpToTheLimit",
                              [](WebSocketSession& s) { Frames(s, 8, std::string(524288, '7')); }, 8, true},
                    LimitCase{"OneCharacterOver",
                              [](WebSocketSession& s) {
                                  // 8 * 524288 = 4194304 characters fill the queue exactly, and
                                  // the single "8" after them is one too many. Sent raw, each
                                  // packet would need 4129 chunk headers on top of its 524288
                                  // characters and break the frame limit, so this relies on the
                                  // default chunking packing digits tighter.
                                  Frames(s, 8, std::string(524288, '7'));
                                  Frames(s, 1, "8");
                              },
                              8, false},
                    LimitCase{"TextMessage",
                              [](WebSocketSession& s) {
                                  // Queued before the text message ends the connection, hence one
                                  // received packet.
                                  Frames(s, 1, "0");
                                  s.SendText("hello");
                              },
                              1, false},
                    LimitCase{"Garbage",
                              [](WebSocketSession& s) {
                                  s.SendBinary(Bytes{0x00, 0x10, 0xFF});
                              },
                              0, false},
                    LimitCase{"InvalidFrameAfterGoodOnes",
                              [](WebSocketSession& s) {
                                  Frames(s, 2, "1");
                                  s.SendBinary(Bytes{0x81, 0x00, 0xFF});
                              },
                              2, false},
                    // More behind the invalid frame than one receive takes.
                    LimitCase{"InvalidFrameWithMoreBehindIt",
                              [](WebSocketSession& s) {
                                  Bytes stream;
                                  for (int i = 0; i < 2; ++i) testserver::AppendServerFrame(stream, "1");
                                  stream.insert(stream.end(), {0x81, 0x00, 0xFF});
                                  // A valid frame behind the invalid one. It must not be queued,
                                  // so the count stays at 2.
                                  testserver::AppendServerFrame(stream, "2");
                                  // Chunks are 128 bytes each, so this adds twice
                                  // ReceiveReadBytes.
                                  const auto more = RawFrameBytes(2 * GameConnection::ReceiveReadBytes / 128);
                                  stream.insert(stream.end(), more.begin(), more.end());
                                  s.SendBinary(stream);
                              },
                              2, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Dispose while the server streams far more than is read: the bytes on their way are dropped, what was decoded
// stays readable, and the connection goes away with its receive loop mid-stream.
TEST_F(GameConnectionTest, DisposeWithBytesInFlightKeepsWhatWasDecoded) {
    script_ = [](WebSocketSession& s) {
        // Dispose cuts the stream while it is being sent. The failing send is caught here so that
        // Serve goes on to its own read and records how the session ended.
        try {
            for (int i = 0; i < 256; ++i) Frames(s, 100, std::string(400, '5'));
        } catch (const std::exception&) {
        }
    };
    Connect();
    std::string packet;
    int read = 0;
    // Reading on each turn keeps the queue, which takes 4096 unread packets, from filling up and
    // ending the connection before Dispose does.
    ASSERT_TRUE(PollUntil(loop_, [&] {
        while (connection_->TryRead(packet)) ++read;
        return read >= 1000 || !connection_->Active();
    }));
    ASSERT_TRUE(connection_->Active());
    connection_->Dispose();
    EXPECT_FALSE(connection_->Active());
    // A receive being decoded when Dispose came is still published; then nothing more arrives.
    const auto settled = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    PollUntil(loop_, [&] { return std::chrono::steady_clock::now() > settled; });
    read += static_cast<int>(ReadAll().size());
    // Packets read before and after Dispose together match the total, so none of the published
    // ones were dropped. Staying below 256 * 100 = 25600 shows the stream really was cut short.
    EXPECT_EQ(read, connection_->ReceivedPackets());
    EXPECT_LT(read, 25600);
    EXPECT_FALSE(connection_->ServerEnded());
    connection_.reset();
    EXPECT_TRUE(side_.WaitFor([&] { return side_.lost || side_.close.has_value(); }));
}

TEST_F(GameConnectionTest, ServerCloseIsEchoedAndOnly1000CountsAsEnded) {
    for (const std::uint16_t status : {std::uint16_t{1000}, std::uint16_t{4001}}) {
        // Clears what an earlier round left behind, so the second status starts without a recorded
        // close.
        side_.Record([&] { side_.close.reset(); });
        connection_ = std::make_unique<GameConnection>(*transport_, "localhost:" + std::to_string(server_.Port()));
        std::optional<WebSocketSession::Message> echo;
        script_ = [&](WebSocketSession& s) {
            const auto answer = s.Close(status, "bye");
            side_.Record([&] { echo = answer; });
        };
        Connect();
        ASSERT_TRUE(WaitUntilEnded());
        // Status 1000 gives true and 4001 gives false, though both end the connection.
        EXPECT_EQ(connection_->ServerEnded(), status == 1000);
        ASSERT_TRUE(side_.WaitFor([&] { return echo.has_value(); }));
        // The client's answer repeats the status but not the reason: "bye" comes back as an empty
        // string.
        EXPECT_EQ(echo->closeCode, std::optional<std::uint16_t>(status));
        EXPECT_EQ(echo->closeReason, "");
    }
}

TEST_F(GameConnectionTest, SendOnAnEndedConnectionIsFalseAndSendsNothing) {
    script_ = [](WebSocketSession& s) { s.SendText("bye"); };
    Connect();
    ASSERT_TRUE(WaitUntilEnded());
    EXPECT_FALSE(Send("walk 1 2"));
    EXPECT_FALSE(Send("walk 1 2", "0"));
    // A detached send has no result to check, so the empty packet list on the server is its only
    // evidence.
    connection_->SendDetached("walk 1 2", "0");
    // Either mark means Serve has finished reading, so the packet list can no longer grow.
    ASSERT_TRUE(side_.WaitFor([&] { return side_.lost || side_.close.has_value(); }));
    std::lock_guard lock(side_.mutex);
    EXPECT_TRUE(side_.packets.empty());
}

TEST_F(GameConnectionTest, LeaveSendsTheLeavingCloseAndDisposes) {
    Connect();
    EXPECT_TRUE(Send("0"));
    RunFlow(loop_, connection_->Leave());
    EXPECT_FALSE(connection_->Active());
    ASSERT_TRUE(side_.WaitFor([&] { return side_.close.has_value() || side_.lost; }));
    {
        std::lock_guard lock(side_.mutex);
        // Both outcomes end the wait, but leaving has to arrive as a real close message, after the
        // "0" that was sent before it.
        ASSERT_TRUE(side_.close.has_value());
        EXPECT_EQ(side_.close->closeCode, std::optional<std::uint16_t>(GameConnection::PlayerLeft));
        EXPECT_EQ(side_.close->closeReason, "leave_world");
        EXPECT_EQ(side_.packets, std::vector<std::string>{"0"});
    }
    // Once ended: leaving again sends nothing and a second Dispose does nothing.
    RunFlow(loop_, connection_->Leave());
    connection_->Dispose();
    EXPECT_FALSE(Send("0"));
}

TEST_F(GameConnectionTest, DisposeDuringConnectFailsItAsCancelled) {
    bool failedCancelled = false;
    bool done = false;
    boost::asio::co_spawn(
        loop_.Context(),
        connection_->Connect({.username = "u", .token = "t", .expiresAt = ""}, 1, GameProtocol::Channel(1, 1, "W")),
        [&](std::exception_ptr failure) {
            // Rethrowing is how the type behind the exception_ptr is found. Success or another
            // exception leaves failedCancelled false but still sets done, so the test fails on its
            // expectation and not on a timeout.
            try {
                if (failure) std::rethrow_exception(failure);
            } catch (const OperationCancelled&) {
                failedCancelled = true;
            } catch (...) {
            }
            done = true;
        });
    loop_.Poll();
    connection_->Dispose();
    ASSERT_TRUE(PollUntil(loop_, [&] { return done; }));
    EXPECT_TRUE(failedCancelled);
    EXPECT_FALSE(connection_->Active());
}

// The parameter picks the kind of send: true for detached, false for awaited.
class GameConnectionCutOff : public GameConnectionTest, public testing::WithParamInterface<bool> {};

// A send cut off by its deadline, awaited or detached, must not leave half a frame for a later frame to follow.
TEST_P(GameConnectionCutOff, SendCutOffByItsDeadlineAbortsTheSocket) {
    const bool detached = GetParam();
    std::mutex gate;
    gate.lock();  // the server reads nothing until the test lets it
    // Serve reads the opening frames before it runs the script, so Connect can complete; after
    // that the server holds here and takes nothing more.
    script_ = [&](WebSocketSession&) { std::lock_guard wait(gate); };
    Connect();
    bool done = false;
    // Starts as true, so a false can only have come from the send's own result.
    bool sent = true;
    // Far more than the socket buffers take, so the write is still going when the deadline passes.
    std::string huge(24 << 20, 'x');
    if (detached) {
        connection_->SendDetached(huge);
    } else {
        boost::asio::co_spawn(loop_.Context(), connection_->Send(std::move(huge)),
                              [&](std::exception_ptr, bool result) {
                                  sent = result;
                                  done = true;
                              });
    }
    // The frame is made and written on the network thread: a second of real time sees the write under way.
    const auto writing = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    // Real time passes while the manual clock stands still, so the deadline cannot strike during
    // this second.
    PollUntil(loop_, [&] { return std::chrono::steady_clock::now() > writing; });
    EXPECT_FALSE(done);
    EXPECT_TRUE(connection_->Active());
    clock_.Advance(GameConnection::SendDeadlineSeconds + 0.1);
    // A detached send reports nothing, so there the ended connection is the sign to wait for; the
    // awaited one waits for its completion.
    ASSERT_TRUE(PollUntil(loop_, [&] { return detached ? !connection_->Active() : done; }));
    EXPECT_TRUE(detached || !sent);
    EXPECT_FALSE(Send("after"));
    // The server now reads what did arrive and runs into the cut-off: no whole packet, and lost
    // set because the socket broke off without finishing the message.
    gate.unlock();
    ASSERT_TRUE(side_.WaitFor([&] { return side_.lost || side_.close.has_value(); }));
    std::lock_guard lock(side_.mutex);
    EXPECT_TRUE(side_.packets.empty());
    EXPECT_TRUE(side_.lost);
}

INSTANTIATE_TEST_SUITE_P(Sends, GameConnectionCutOff, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Detached" : "Awaited"; });

}  // namespace
}  // namespace quorvel
