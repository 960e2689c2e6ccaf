/*
 * Runs ReadChannels against a loopback WebSocket server and checks what comes back for good,
 * refused, broken and missing replies. The base fixture answers with the test login endpoint,
 * which works on the same backend as the API calls, so a ticket bought through the API can be
 * spent in the exchange. The derived fixture swaps that endpoint for a script that sends chosen
 * bytes, and has to do so before the exchange starts.
 */
#include <gtest/gtest.h>

#include <boost/asio/co_spawn.hpp>
#include <functional>
#include <future>

#include "LauncherApiLoopback.h"
#include "net/GameProtocolLogin.h"
#include "net/GameProtocolLoginConstants.h"
#include "platform/core/Errors.h"
#include "testserver/LoginEndpoint.h"

namespace quorvel::GameProtocol {
namespace {

using testserver::WebSocketSession;

class ReadChannelsTest : public nettest::LauncherApiLoopback {
protected:
    ReadChannelsTest() {
        // The handler reads the login member through this when a connection is served, so a test
        // may set login.refusal at any time before its exchange.
        server.OnWebSocket([this](WebSocketSession& session) {
            if (session.Path() != LoginPath) return session.Abort();
            testserver::ServeLogin(session, backend, login);
        });
    }

    // A fresh ticket for the account's first game account.
    LauncherApi::GameTicket Ticket() {
        // The account is registered once per test and its session reused; the ticket below is new
        // on each call.
        if (!session_) session_ = Registered(Email, "ann");
        const auto accounts = Run(api.GetGameAccounts(session_->accessToken));
        return Run(api.GetGameTicket(session_->accessToken, accounts.accounts.at(0).id));
    }

    Task<ChannelList> Exchange(LauncherApi::GameTicket ticket) {
        return ReadChannels(transport, Authority(), std::move(ticket));
    }

    // The login refusal's reason, or "" when the exchange did not end in one.
    std::string RefusalOf(LauncherApi::GameTicket ticket) {
        // Failures other than LoginRejection also end as an empty string, so "" does not prove
        // that the exchange succeeded.
        try {
            Run(Exchange(std::move(ticket)));
        } catch (const LoginRejection& rejection) {
            return rejection.reason;
        } catch (...) {
        }
        return "";
    }

    testserver::LoginSettings login;

private:
    std::optional<LauncherApi::Session> session_;
};

TEST_F(ReadChannelsTest, TicketBuysKeyAndChannelsOnce) {
    const auto ticket = Ticket();
    const auto list = Run(Exchange(ticket));
    EXPECT_GE(list.sessionKey, 1);
    EXPECT_LE(list.sessionKey, 65535);
    const std::vector<Channel> expected = {Channel(1, 1, "Aster"), Channel(1, 2, "Aster"), Channel(2, 1, "Borea")};
    EXPECT_EQ(list.channels, expected);
    EXPECT_EQ(RefusalOf(ticket), "invalid-ticket");  // used up
}

TEST_F(ReadChannelsTest, ExpiredTicketIsRefused) {
    const auto ticket = Ticket();
    clock.Advance(61);
    EXPECT_EQ(RefusalOf(ticket), "invalid-ticket");
}

TEST_F(ReadChannelsTest, ServerRefusalCarriesItsReason) {
    login.refusal = "The server is undergoing a maintenance";
    EXPECT_EQ(RefusalOf(Ticket()), "maintenance");
    login.refusal = "Your account is banned until the 5 of March 2026";
    try {
        Run(Exchange(Ticket()));
        ADD_FAILURE() << "accepted";
    } catch (const LoginRejection& rejection) {
        EXPECT_EQ(rejection.reason, "temporary-ban");
        // 5 March 2026 is a Thursday: the weekday is worked out from the date, as the server's
        // text carries none.
        EXPECT_EQ(rejection.Display(true), "Ce compte de jeu est banni jusqu'au jeudi 5 mars 2026.");
    }
}

TEST_F(ReadChannelsTest, IncompleteTicketUsesNoNetwork) {
    // One ticket lacks the first field and one the second. The third is empty in both but is no
    // cause for refusal: the scripted tests below get their replies without it.
    for (const auto& ticket : {LauncherApi::GameTicket{"", "t", ""}, LauncherApi::GameTicket{"ann", "", ""}}) {
        try {
            Run(Exchange(ticket));
            ADD_FAILURE() << "accepted";
        } catch (const InvalidDataError& error) {
            EXPECT_STREQ(error.what(), "LauncherBackend returned an incomplete game ticket.");
        }
    }
    EXPECT_EQ(server.AcceptedConnections(), 0);
}

// Login servers that answer in pieces or break off.
class ReadChannelsReplyTest : public ReadChannelsTest {
protected:
    using Script = std::function<void(WebSocketSession&)>;

    // Reads the request, then plays the script; the result is the list's channel count or the failure's message.
    std::string Play(Script script) {
        // The script is captured by value because the handler stays installed after Play returns.
        // It replaces the login endpoint, so the made-up ticket is not checked against the
        // backend.
        server.OnWebSocket([script](WebSocketSession& session) {
            session.Read();
            script(session);
            session.Read();  // holds the connection until the client drops it
        });
        try {
            return std::to_string(Run(Exchange({"ann", "tok", ""})).channels.size()) + " channels";
        } catch (const std::exception& failure) {
            return failure.what();
        }
    }
};

std::vector<std::uint8_t> Reply(std::string_view text) {
    return testserver::EncodeLoginReply(text);
}

TEST_F(ReadChannelsReplyTest, ReplyShapes) {
    const auto whole = Reply("QzTeST 9 a:b:c:1.1.Aster a:b:c:1.2.Aster");
    struct Case {
        const char* what;
        Script script;
        const char* result;
    };
    // A reply ends at its first end byte, which must lie within the first LoginReplyBufferBytes
    // bytes; message borders do not matter. A reply with no such byte fails as incomplete, while a
    // complete one that cannot be read as channels fails as invalid.
    const Case cases[] = {
        {"split over three messages",
         [&](WebSocketSession& s) {
             s.SendBinary(std::span(whole).first(5));
             s.SendBinary(std::span(whole).subspan(5, 20));
             s.SendBinary(std::span(whole).subspan(25));
         },
         "2 channels"},
        {"bytes after the end byte",
         [&](WebSocketSession& s) {
             auto bytes = whole;
             bytes.insert(bytes.end(), {0x01, 0x02, LoginReplyEnd});
             s.SendBinary(bytes);
         },
         "2 channels"},
        {"8192 bytes without the end byte",
         [](WebSocketSession& s) { s.SendBinary(std::vector<std::uint8_t>(LoginReplyBufferBytes, 0x40)); },
         "LoginServer did not return a complete channel list."},
        {"end byte just past the buffer",
         [](WebSocketSession& s) {
             std::vector<std::uint8_t> bytes(LoginReplyBufferBytes, 0x40);
             bytes.push_back(LoginReplyEnd);
             s.SendBinary(bytes);
         },
         "LoginServer did not return a complete channel list."},
        {"text message first",
         [&](WebSocketSession& s) {
             // The valid binary reply that follows does not help: a text message ends the exchange
             // instead of being skipped.
             s.SendText("QzTeST");
             s.SendBinary(whole);
         },
         "LoginServer did not return a complete channel list."},
        {"closed before the end byte",
         [&](WebSocketSession& s) {
             s.SendBinary(std::span(whole).first(10));
             s.Close(1000, "bye");
         },
         "LoginServer did not return a complete channel list."},
        {"not a channel list", [](WebSocketSession& s) { s.SendBinary(Reply("HELLO 5")); },
         "LoginServer returned an invalid channel list."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Play(c.script), c.result);
    }
}

TEST_F(ReadChannelsReplyTest, SilentServerMeetsTheDeadline) {
    server.OnWebSocket([](WebSocketSession& session) {
        session.Read();
        session.Read();
    });
    bool done = false;
    bool cancelled = false;
    // Spawned instead of passed to Run, because the test has to poll the loop and move the clock
    // while the exchange is still pending.
    boost::asio::co_spawn(loop.Context(), Exchange({"ann", "tok", ""}), [&](std::exception_ptr failure, auto) {
        try {
            if (failure) std::rethrow_exception(failure);
        } catch (const OperationCancelled&) {
            cancelled = true;
        } catch (...) {
        }
        // Set for every outcome, so that a wrong one ends the wait and shows up in the check of
        // cancelled.
        done = true;
    });
    ASSERT_TRUE(nettest::PollUntil(loop, [&] { return server.AcceptedConnections() == 1; }));
    // Ten more polls give the exchange room to go on; while the clock stands still it must keep
    // waiting.
    for (int i = 0; i < 10; ++i) loop.Poll();
    EXPECT_FALSE(done);
    clock.Advance(LoginDeadlineSeconds);
    ASSERT_TRUE(nettest::PollUntil(loop, [&] { return done; }));
    EXPECT_TRUE(cancelled);
}

}  // namespace
}  // namespace quorvel::GameProtocol
