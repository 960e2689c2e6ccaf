/*
 * Drives the launcher's API client through whole account flows against the account backend over
 * loopback TLS. Outcomes are checked mostly as numbers: StatusOf gives the failure's HTTP status,
 * 0 when no usable reply came, or -1 on success. Run finishes a call on the main loop, while time
 * moves only through clock.Advance, so mail intervals, lockouts and deadlines take no real
 * waiting. The backend's log of requests shows what really went over the wire. For replies the
 * backend cannot produce, a derived fixture puts its own handler in the backend's place.
 */
#include "net/LauncherApi.h"

#include <gtest/gtest.h>

#include <boost/asio/co_spawn.hpp>
#include <chrono>
#include <future>

#include "LauncherApiLoopback.h"

namespace quorvel {
namespace {

class LauncherApiTest : public nettest::LauncherApiLoopback {
protected:
    // Compares the whole target, so a longer path or a query string does not count:
    // "/password-resets" leaves out "/password-resets/confirm".
    int RequestsTo(std::string_view route) const {
        int count = 0;
        for (const auto& request : backend.Received()) count += request.target == "/api/v1" + std::string(route);
        return count;
    }
};

TEST_F(LauncherApiTest, RegistrationVerificationSignInRefreshAndSignOut) {
    Run(api.RequestRegistration("ann", Email, Password));
    EXPECT_EQ(StatusOf(api.SignIn(Email, Password)), 403);  // not verified yet

    // Both codes are kept because the second mail must make the first one worthless: the old code
    // gets 400 below, the new one opens a session.
    const auto firstCode = backend.LastMailedCode(Email);
    EXPECT_EQ(StatusOf(api.ResendEmail(Email)), 429);  // too soon after the first mail
    clock.Advance(30);
    Run(api.ResendEmail(Email));
    const auto code = backend.LastMailedCode(Email);
    ASSERT_TRUE(code && firstCode);
    EXPECT_NE(code, firstCode);
    EXPECT_EQ(StatusOf(api.VerifyEmail(Email, *firstCode)), 400);
    const auto verified = Run(api.VerifyEmail(Email, *code));
    EXPECT_FALSE(verified.accessToken.empty());

    EXPECT_EQ(StatusOf(api.SignIn(Email, "wrong horse battery")), 401);
    const auto session = Run(api.SignIn(Email, Password));
    EXPECT_FALSE(session.accessToken.empty());
    EXPECT_FALSE(session.refreshToken.empty());

    const auto refreshed = Run(api.Refresh(session.refreshToken));
    EXPECT_NE(refreshed.accessToken, session.accessToken);
    EXPECT_EQ(StatusOf(api.Refresh(session.refreshToken)), 401);  // refresh tokens are used once

    // Signing out ends the session as a whole: the refresh token is refused afterwards although it
    // was never used.
    Run(api.SignOut(refreshed.accessToken));
    EXPECT_EQ(StatusOf(api.GetGameAccounts(refreshed.accessToken)), 401);
    EXPECT_EQ(StatusOf(api.Refresh(refreshed.refreshToken)), 401);

    // The password went nowhere; only keys derived from it did.
    for (const auto& request : backend.Received()) {
        // The two fragments come from the right and the mistyped password, so accepted and refused
        // sign-ins are both covered.
        EXPECT_EQ(request.body.find("correct horse"), std::string::npos) << request.target;
        EXPECT_EQ(request.body.find("wrong horse"), std::string::npos) << request.target;
    }
}

TEST_F(LauncherApiTest, GameAccountsAndTicket) {
    const auto session = Registered(Email, "ann");
    const auto second = backend.AddGameAccount(Email, "ann-alt");
    // Registration already gave the user the game account "ann", so the added one comes second.
    const auto accounts = Run(api.GetGameAccounts(session.accessToken));
    ASSERT_EQ(accounts.accounts.size(), 2u);
    EXPECT_EQ(accounts.accounts[0].username, "ann");
    EXPECT_EQ(accounts.accounts[1].id, second);

    const auto ticket = Run(api.GetGameTicket(session.accessToken, second));
    EXPECT_EQ(ticket.username, "ann-alt");
    EXPECT_FALSE(ticket.token.empty());
    // The clock has not moved yet in this test, which is why the expiry can be compared as fixed
    // text.
    EXPECT_EQ(ticket.expiresAt, "2026-03-01T00:01:00+00:00");
    // A game account that is not the user's gives 403; a missing access token gives 401.
    EXPECT_EQ(StatusOf(api.GetGameTicket(session.accessToken, second + 100)), 403);
    EXPECT_EQ(StatusOf(api.GetGameTicket("", second)), 401);

    // A ticket opens its game account once, and only before it expires.
    EXPECT_TRUE(backend.RedeemTicket("ann-alt", ticket.token));
    EXPECT_FALSE(backend.RedeemTicket("ann-alt", ticket.token));
    const auto late = Run(api.GetGameTicket(session.accessToken, second));
    clock.Advance(61);
    EXPECT_FALSE(backend.RedeemTicket("ann-alt", late.token));
}

TEST_F(LauncherApiTest, PasswordResetWithConfirmation) {
    const auto before = Registered(Email, "ann");
    clock.Advance(30);  // one mail per 30 s
    Run(api.RequestReset(Email));
    const auto code = backend.LastMailedCode(Email);
    ASSERT_TRUE(code);
    // The wrong guess must differ from the mailed code, so it changes to "111111" if that code
    // happens to be "000000". The failed try does not use up the real code, which the next call
    // still needs.
    EXPECT_EQ(StatusOf(api.ConfirmReset(Email, "000000" == *code ? "111111" : "000000", "new secret words")), 400);
    Run(api.ConfirmReset(Email, *code, "new secret words"));

    EXPECT_EQ(StatusOf(api.GetGameAccounts(before.accessToken)), 401);  // a reset ends every session
    EXPECT_EQ(StatusOf(api.SignIn(Email, Password)), 401);
    EXPECT_NO_THROW(Run(api.SignIn(Email, "new secret words")));
    // One refused and one accepted confirmation.
    EXPECT_EQ(RequestsTo("/password-resets/confirm"), 2);
    for (const auto& request : backend.Received()) {
        EXPECT_EQ(request.body.find("new secret"), std::string::npos) << request.target;
    }
    // Unknown addresses are not told apart from known ones.
    EXPECT_NO_THROW(Run(api.RequestReset("nobody@example.org")));
}

TEST_F(LauncherApiTest, FailedSignInsAreLimited) {
    Registered(Email, "ann");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(StatusOf(api.SignIn(Email, "guess " + std::to_string(i))), 401);
    // The sixth attempt has the right password and is still refused: the limit is checked
    // regardless of whether the credentials would match.
    EXPECT_EQ(StatusOf(api.SignIn(Email, Password)), 429);
    clock.Advance(301);
    EXPECT_NO_THROW(Run(api.SignIn(Email, Password)));
}

TEST_F(LauncherApiTest, UnacceptableParametersSendNoCredential) {
    Registered(Email, "ann");
    // Argon2 needs at least one pass, so a client that accepted zero iterations would derive its
    // key from broken parameters.
    backend.OverrideParameters(Email, R"({"schemaVersion":1,"algorithm":"argon2id","version":19,)"
                                      R"("salt":"00112233445566778899aabbccddeeff","memoryKiB":19456,)"
                                      R"("iterations":0,"parallelism":1,"keyLength":32,"kdfVersion":1})");
    EXPECT_EQ(StatusOf(api.SignIn(Email, Password)), 0);
    EXPECT_EQ(StatusOf(api.RequestRegistration("bob", Email, Password)), 0);
    // Registered gets its session by verifying the mail, so a single request to this route would
    // mean that a sign-in went ahead.
    EXPECT_EQ(RequestsTo("/sessions"), 0);
    EXPECT_EQ(RequestsTo("/accounts"), 1);  // the one of the first registration
}

TEST_F(LauncherApiTest, RequestShape) {
    const auto session = Registered(Email, "ann");
    Run(api.SignOut(session.accessToken));
    EXPECT_EQ(StatusOf(api.SignOut("")), 401);
    const auto received = backend.Received();
    // Without this check, size() - 2 would wrap around on a shorter log. The last entry is the
    // sign-out with an empty token, the one before it the real sign-out.
    ASSERT_GE(received.size(), 2u);
    const auto& signOut = received[received.size() - 2];
    EXPECT_EQ(signOut.method, "DELETE");
    EXPECT_EQ(signOut.target, "/api/v1/sessions/current");
    EXPECT_EQ(signOut.headers.at("authorization"), "Bearer " + session.accessToken);
    EXPECT_EQ(signOut.headers.at("accept"), "application/json");
    EXPECT_EQ(signOut.body, "");
    EXPECT_FALSE(received.back().headers.contains("authorization"));
    const auto& registration = received.front();
    EXPECT_EQ(registration.target, "/api/v1/password-parameters");
    EXPECT_EQ(registration.headers.at("content-type"), "application/json; charset=utf-8");
}

// Replies the backend would never give, from a handler of the test's own.
class LauncherApiReplyTest : public LauncherApiTest {
protected:
    // The handler owns a copy of the reply and gives it to every request until it is replaced. The
    // backend sees nothing meanwhile.
    void Reply(testserver::HttpReply reply) {
        server.OnHttp([reply](const testserver::HttpRequest&) { return reply; });
    }
};

TEST_F(LauncherApiReplyTest, FailuresCarryTheirStatus) {
    struct Case {
        const char* what;
        testserver::HttpReply reply;
        std::int64_t status;
    };
    // Pads the refresh token until the body is exactly MaxResponseBytes long; the 2 taken off are
    // the closing quote and brace. One more space then makes a body that is still valid JSON but
    // over the limit.
    const std::string exact = [] {
        std::string body = R"({"accessToken":"a","refreshToken":")";
        body += std::string(LauncherApi::MaxResponseBytes - body.size() - 2, 'r') + "\"}";
        return body;
    }();
    const Case cases[] = {
        {"401", {401, {}, "{}"}, 401},
        {"503", {503, {}, "busy"}, 503},
        {"302", {302, {{"Location", "https://elsewhere.example/"}}, ""}, 302},
        {"not JSON", {200, {}, "<html>"}, 0},
        {"JSON null", {200, {}, "null"}, 0},
        {"wrong type", {200, {}, R"({"accessToken":1})"}, 0},
        {"empty 204", {204, {}, ""}, 0},
        {"one byte over", {200, {}, exact + " "}, 0},
        {"one byte over, no length", {200, {}, exact + " ", true}, 0},
        {"exactly the limit", {200, {}, exact}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reply(c.reply);
        EXPECT_EQ(StatusOf(api.Refresh("r")), c.status);
    }
    // The same empty 204 that fails a refresh, which needs a JSON body, is a success for a
    // sign-out.
    Reply({204, {}, ""});
    EXPECT_EQ(StatusOf(api.SignOut("a")), -1);  // no body is read
}

TEST_F(LauncherApiReplyTest, DeadlineGivesStatusZero) {
    // Lets the handler go at the end, whatever the test's outcome, before the server joins its threads.
    struct Release {
        std::promise<void> promise;
        ~Release() { promise.set_value(); }
    } release;
    // A shared future can be copied into the handler and waited on by more than one connection
    // thread.
    auto released = release.promise.get_future().share();
    server.OnHttp([this, released](const testserver::HttpRequest& request) {
        // Called only so that the request enters the backend's log, which the test polls below;
        // the reply is dropped.
        backend.Handle(request);
        released.wait();
        return testserver::HttpReply{200, {}, "{}"};
    });
    std::int64_t status = -1;
    bool done = false;
    boost::asio::co_spawn(loop.Context(), api.GetGameAccounts("a"), [&](std::exception_ptr failure, auto) {
        try {
            if (failure) std::rethrow_exception(failure);
        } catch (const LauncherApi::ApiException& error) {
            status = error.Status();
        }
        done = true;
    });
    // The request reaches the server and waits there; at 12 s on the main loop's clock it is abandoned.
    ASSERT_TRUE(nettest::PollUntil(loop, [&] { return !backend.Received().empty(); }));
    // Turning the loop without moving the clock must not end the call.
    for (int i = 0; i < 10; ++i) loop.Poll();
    EXPECT_FALSE(done);
    clock.Advance(LauncherApi::RequestDeadlineSeconds);
    EXPECT_TRUE(nettest::PollUntil(loop, [&] { return done; }));
    // 0 and not the initial -1: the call ended with an ApiException and not with a result.
    EXPECT_EQ(status, 0);
}

TEST_F(LauncherApiTest, UnpinnedServerGivesStatusZero) {
    // The leaf's own key never counts as a pin.
    const std::string& leaf = certificates.leafPem;
    // The root is still a trust anchor, so the chain itself verifies and the pin check alone can
    // refuse the server.
    transport.LoadPins(std::vector<std::uint8_t>(leaf.begin(), leaf.end()));
    EXPECT_EQ(StatusOf(api.PasswordParameters(Email)), 0);
    EXPECT_TRUE(backend.Received().empty());
}

}  // namespace
}  // namespace quorvel
