// The account session flow: the operation wrapper, accepting and remembering a session, the refresh-once rule,
// signing out and the remembered sign-in at start-up, against the stand-in backend.
#include <gtest/gtest.h>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>

#include <stdexcept>

#include "AccountLoopback.h"
#include "app/MobileAccountScreen.h"
#include "app/MobileLanguage.h"
#include "app/MobilePage.h"
#include "platform/async/MainLoop.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Element.h"

namespace quorvel {
namespace {

// Has no SetUp of its own: each test calls Start itself, after preparing the bridge if the
// start-up should find something there.
class SessionFlowTest : public AccountLoopback {
protected:
    // Starts a flow on the app's main loop and runs a frame, so that it is under way.
    void Begin(Task<void> flow) {
        // Detached drops the flow's result and any exception that leaves it, so the tests judge a
        // flow by the app's state, its notice and the requests made.
        boost::asio::co_spawn(App().GetEngine().GetMainLoop().Context(), std::move(flow), boost::asio::detached);
        Headless().Runner().Step(1, 0.0);
    }

    // Runs a lobby call through WithLobbySession to its end; the list, or none.
    std::optional<LauncherApi::GameAccounts> ListGameAccounts() {
        std::optional<LauncherApi::GameAccounts> result;
        // Kept apart from the result, because an empty result is also a proper outcome when the
        // call is refused.
        bool done = false;
        // The lambda captures nothing and takes references as parameters. The closure is a
        // temporary that is gone while the coroutine is still suspended, but parameters live in
        // the coroutine frame, and the locals they refer to last through the wait below.
        Begin([](SessionFlowTest& test, std::optional<LauncherApi::GameAccounts>& result, bool& done) -> Task<void> {
            result = co_await test.App().WithLobbySession<LauncherApi::GameAccounts>(
                [&test](std::string token) { return test.App().api.GetGameAccounts(std::move(token)); });
            done = true;
        }(*this, result, done));
        EXPECT_TRUE(Settle([&] { return done; }));
        return result;
    }
};

TEST_F(SessionFlowTest, RunDisablesThePageShowsTheWaitAndDropsASecondOperation) {
    Start();
    // Taken before the operation and checked again after it, so the same page must be disabled and
    // then enabled.
    ui::Element& surface = Surface();
    bool secondRan = false;
    bool release = false;
    // Keeps the operation going by repeating a request until release is set. Each co_await hands
    // control back to the main loop, so frames go on running meanwhile.
    Begin(App().Run([&]() -> Task<void> {
        return [](bool& release, SessionFlowTest& test) -> Task<void> {
            while (!release) co_await test.App().api.PasswordParameters(Email);
        }(release, *this);
    }));
    EXPECT_TRUE(App().busy);
    EXPECT_FALSE(surface.EnabledInHierarchy());
    EXPECT_EQ(Notice(), "Please wait…");

    // Started while the first is busy, so its body must never run; it is dropped and not queued.
    Begin(App().Run([&]() -> Task<void> {
        secondRan = true;
        co_return;
    }));
    release = true;
    ASSERT_TRUE(Idle());
    EXPECT_FALSE(secondRan);
    EXPECT_TRUE(surface.EnabledInHierarchy());
    // An operation that sets no notice of its own leaves the line empty, so the waiting text must
    // be cleared.
    EXPECT_EQ(Notice(), "");
}

TEST_F(SessionFlowTest, FailuresBecomeNoticesByStatusInTheCurrentLanguage) {
    Start();
    struct Case {
        std::int64_t status;
        const char* english;
        const char* french;
    };
    // Status 0 and 503 share one text, while each of the 4xx codes listed has its own.
    const Case cases[] = {
        {400, "Check the information you entered and try again.", "Vérifiez les informations saisies et réessayez."},
        {401, "Check your sign-in details or sign in again.", "Vérifiez vos identifiants ou reconnectez-vous."},
        {409, "These details are already in use.", "Ces informations sont déjà utilisées."},
        {429, "Too many attempts. Wait a moment and try again.",
         "Trop de tentatives. Patientez un instant avant de réessayer."},
        {0, "Could not reach Quorvel. Try again in a moment.",
         "Impossible de joindre Quorvel. Réessayez dans un instant."},
        {503, "Could not reach Quorvel. Try again in a moment.",
         "Impossible de joindre Quorvel. Réessayez dans un instant."},
    };
    for (const Case& c : cases) {
        // With no co_await or co_return this lambda is a plain function and throws when called,
        // before any task exists. Run must turn that into a notice as well.
        Begin(App().Run([status = c.status]() -> Task<void> { throw LauncherApi::ApiException(status); }));
        ASSERT_TRUE(Idle());
        EXPECT_EQ(Notice(), c.english) << c.status;
        ASSERT_TRUE(MobileLanguage::Select("fr"));
        // The operation is not run again: the notice on the page must switch to its other text by
        // itself.
        App().pages->RefreshLanguage();
        EXPECT_EQ(Notice(), c.french) << c.status;
        // Back to English, or the next row's first comparison would meet French.
        ASSERT_TRUE(MobileLanguage::Select("en"));
    }

    // An exception without a status gets a general text, and the page must still be enabled
    // afterwards.
    Begin(App().Run([]() -> Task<void> { throw std::runtime_error("broken"); }));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Notice(), "Could not complete the request. Try again.");
    EXPECT_TRUE(Surface().EnabledInHierarchy());
}

TEST_F(SessionFlowTest, AnOperationsOwnNoticeAndAReplacingPageKeepTheirTexts) {
    Start();
    Begin(App().Run([this]() -> Task<void> {
        // Run clears its own waiting text at the end but must leave a notice that the operation
        // has set.
        App().pages->SetNotice("Done.", "Fait.");
        co_return;
    }));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Notice(), "Done.");

    // Only the address is compared later; it is not dereferenced, as the old page may be gone by
    // then.
    ui::Element* before = &Surface();
    Begin(App().Run([this]() -> Task<void> {
        App().accountScreen->ShowSignIn("Welcome back.");
        co_return;
    }));
    ASSERT_TRUE(Idle());
    EXPECT_NE(&Surface(), before);
    EXPECT_EQ(Notice(), "Welcome back.");
    // Run disabled the page it began on, and the one that replaced it must not end up disabled.
    EXPECT_TRUE(Surface().EnabledInHierarchy());
}

TEST_F(SessionFlowTest, AcceptingASessionRemembersItOnlyWhereTheDeviceCanAndWhenAsked) {
    struct Case {
        bool android;
        bool remember;
        bool writeSucceeds;
        std::optional<std::string> stored;
        const char* notice;
    };
    // Each row begins with "earlier" stored. On Android a remembered session replaces it with
    // "refresh-1" and one not to be remembered removes it, while a desktop leaves it untouched. A
    // failed write shows a notice, and the session is accepted all the same.
    const Case cases[] = {
        {true, true, true, "refresh-1", ""},
        {true, false, true, std::nullopt, ""},
        {true, true, false, "earlier", "This device could not save your sign-in."},
        {false, true, true, "earlier", ""},
    };
    for (const Case& c : cases) {
        // Each row gets a new bridge before Start, so that the app it starts uses that one.
        bridge = std::make_shared<FakeAndroidBridge>();
        bridge->writeSucceeds = c.writeSucceeds;
        Start(c.android);
        // Stored only after Start, because a token found at start-up would set off a refresh.
        bridge->storedToken = "earlier";
        App().AcceptSession({"access-1", "refresh-1"}, c.remember);
        ASSERT_TRUE(App().session);
        EXPECT_EQ(App().session->refreshToken, "refresh-1");
        if (c.writeSucceeds) {
            EXPECT_EQ(bridge->storedToken, c.stored) << c.android << c.remember;
        }
        EXPECT_EQ(Notice(), c.notice);
    }
}

TEST_F(SessionFlowTest, AReplyWithoutARefreshTokenIsNotAcceptedAndReadsAsUnreachable) {
    Start();
    // The access token alone is not enough: the empty refresh token makes the whole reply
    // unusable, and the failure takes the general text.
    Begin(App().Run([this]() -> Task<void> { return App().EnterLobby({"access-only", ""}, true); }));
    ASSERT_TRUE(Idle());
    EXPECT_FALSE(App().session);
    EXPECT_EQ(Notice(), "Could not reach Quorvel. Try again in a moment.");
}

TEST_F(SessionFlowTest, AnExpiredAccessTokenIsRefreshedOnceAndTheListShownWithoutAMessage) {
    for (const bool rememberedBefore : {true, false}) {
        bridge = std::make_shared<FakeAndroidBridge>();
        Start();
        const LauncherApi::Session first = Registered("ann" + std::to_string(rememberedBefore) + "@example.org",
                                                      "ann_account_" + std::to_string(rememberedBefore));
        App().AcceptSession(first, rememberedBefore);
        backendClock.Advance(901);  // past the access token's life, well within the refresh token's

        const auto accounts = ListGameAccounts();
        ASSERT_TRUE(accounts);
        EXPECT_EQ(accounts->accounts.size(), 1u);
        // Counts add up over the rounds, so one refresh in each gives 1 and then 2.
        EXPECT_EQ(Requests("POST", "/sessions/refresh"), rememberedBefore ? 1 : 2);
        ASSERT_TRUE(App().session);
        EXPECT_NE(App().session->accessToken, first.accessToken);
        // The refresh keeps the earlier choice: a stored token is replaced by the new one, and
        // where none was stored none appears.
        EXPECT_EQ(bridge->storedToken.has_value(), rememberedBefore);
        if (rememberedBefore) {
            EXPECT_EQ(bridge->storedToken, App().session->refreshToken);
        }
        EXPECT_EQ(Notice(), "");
    }
}

TEST_F(SessionFlowTest, ASecondRefusalSignsOutAndAsksToSignInAgain) {
    bridge->storedToken = "stale";
    Start();
    // The backend knows neither token, so the call is refused and the refresh that follows is
    // refused too.
    App().session = LauncherApi::Session{"unknown-access", "unknown-refresh"};
    EXPECT_FALSE(ListGameAccounts());
    EXPECT_FALSE(App().session);
    EXPECT_FALSE(bridge->storedToken);
    EXPECT_EQ(WindowTitle(), "Sign in");
    EXPECT_EQ(Notice(), "Sign in again to continue.");
    MobileLanguage::Select("fr");
    App().pages->RefreshLanguage();
    EXPECT_EQ(Notice(), "Reconnectez-vous pour continuer.");
}

TEST_F(SessionFlowTest, WithoutASessionALobbyCallSendsNothing) {
    Start();
    EXPECT_FALSE(ListGameAccounts());
    // With no session there is no token to send, so the call must end before any request.
    EXPECT_EQ(Requests("GET", "/game-accounts"), 0);
}

TEST_F(SessionFlowTest, SigningOutRevokesTheSessionForgetsTheTokenAndShowsSignIn) {
    Start();
    const LauncherApi::Session session = Registered();
    App().AcceptSession(session, true);
    ASSERT_EQ(bridge->storedToken, session.refreshToken);
    // Leaves the sign-in page first, so that finding it at the end shows that signing out opened
    // it.
    App().accountScreen->ShowVerification(Username);

    Begin(App().Run([this] { return App().SignOut(); }));
    ASSERT_TRUE(Idle());
    EXPECT_FALSE(App().session);
    EXPECT_FALSE(bridge->storedToken);
    EXPECT_EQ(WindowTitle(), "Sign in");
    EXPECT_EQ(Notice(), "");
    EXPECT_EQ(Requests("DELETE", "/sessions/current"), 1);
    // Puts the old session back locally, so the empty list below shows that the backend ended it
    // and not only that the app forgot it.
    App().session = session;
    EXPECT_FALSE(ListGameAccounts()) << "the revoked session still opened the lobby";
}

TEST_F(SessionFlowTest, SigningOutWhenTheBackendRefusesTheRevocationStillReturnsToSignIn) {
    Start();
    // The backend has no such session and refuses to end it. The player is signed out regardless,
    // and the failure is not shown.
    App().session = LauncherApi::Session{"already-ended", "already-ended"};
    Begin(App().Run([this] { return App().SignOut(); }));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Requests("DELETE", "/sessions/current"), 1);
    EXPECT_EQ(WindowTitle(), "Sign in");
    EXPECT_EQ(Notice(), "");
}

TEST_F(SessionFlowTest, ARememberedSignInResumesAtStartAndOpensTheServerList) {
    Start();
    const LauncherApi::Session session = Registered();
    // A new bridge with the token and a second Start stand for launching the app again, with the
    // account still in the backend.
    bridge = std::make_shared<FakeAndroidBridge>();
    bridge->storedToken = session.refreshToken;
    Start();
    // Waits for the session first, since Idle could already hold before the resume has begun; Idle
    // then covers the rest of it.
    ASSERT_TRUE(Settle([this] { return App().session.has_value(); }));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Requests("POST", "/sessions/refresh"), 1);
    EXPECT_NE(App().session->refreshToken, session.refreshToken) << "the backend rotates refresh tokens";
    // The refresh changed the token, so the new one must be stored for the next start to use.
    EXPECT_EQ(bridge->storedToken, App().session->refreshToken);
    EXPECT_FALSE(FindButton("Sign in")) << "the account pages gave way to the server list";
}

TEST_F(SessionFlowTest, ARefusedRememberedSignInIsForgottenAndShowsTheRefusal) {
    bridge->storedToken = "no-longer-valid";
    Start();
    // There will be no session to wait for, so the wait ends on the refresh request having arrived
    // and its operation being over.
    ASSERT_TRUE(Settle([this] { return Requests("POST", "/sessions/refresh") == 1 && !App().busy; }));
    EXPECT_FALSE(App().session);
    EXPECT_FALSE(bridge->storedToken);
    EXPECT_EQ(WindowTitle(), "Sign in");
    EXPECT_EQ(Notice(), "Check your sign-in details or sign in again.");
}

TEST_F(SessionFlowTest, NothingIsRememberedOnADesktop) {
    Start(false);
    EXPECT_EQ(Requests("POST", "/sessions/refresh"), 0);
    App().AcceptSession({"access", "refresh"}, true);
    // Asking to be remembered has no effect here and gives no notice either.
    EXPECT_FALSE(bridge->storedToken);
    EXPECT_EQ(Notice(), "");
}

}  // namespace
}  // namespace quorvel
