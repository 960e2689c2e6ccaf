// The account session flow of the application: the one signed-in backend session, the wrapper every account
// and lobby operation runs through, the refresh-once rule for lobby calls, signing out and the remembered
// sign-in at start-up.
#include <boost/asio/awaitable.hpp>

#include <exception>
#include <typeinfo>
#include <utility>

#include "app/MobileAccountScreen.h"
#include "app/MobileApp.h"
#include "app/MobileLanguage.h"
#include "app/MobilePage.h"
#include "net/RememberedSession.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Element.h"

namespace quorvel {

namespace {

constexpr std::string_view PleaseWait = "Please wait…";

struct NoticePair {
    const char* english;
    const char* french;
};

// The status line for a backend failure, by its HTTP status (0 when no usable reply came).
NoticePair BackendFailureNotice(std::int64_t status) {
    switch (status) {
        case 400:
            return {"Check the information you entered and try again.",
                    "Vérifiez les informations saisies et réessayez."};
        case 401:
            return {"Check your sign-in details or sign in again.", "Vérifiez vos identifiants ou reconnectez-vous."};
        case 409:
            return {"These details are already in use.", "Ces informations sont déjà utilisées."};
        case 429:
            return {"Too many attempts. Wait a moment and try again.",
                    "Trop de tentatives. Patientez un instant avant de réessayer."};
        default:
            return {"Could not reach Quorvel. Try again in a moment.",
                    "Impossible de joindre Quorvel. Réessayez dans un instant."};
    }
}

// A refused token, as the backend client reports it (not some other failure that carries a status).
bool IsUnauthorized(const LauncherApi::ApiException& failure) {
    return typeid(failure) == typeid(LauncherApi::ApiException) && failure.Status() == 401;
}

}  // namespace

void MobileApp::CreateAccountScreen() {
    accountScreen = std::make_unique<MobileAccountScreen>(
        *pages, api, [this](MobileAccountScreen::Operation operation) { return Run(std::move(operation)); },
        [this](LauncherApi::Session accepted, bool remember) { return EnterLobby(std::move(accepted), remember); },
        GetEngine());
    accountScreen->ShowSignIn("", std::nullopt);
}

void MobileApp::AcceptSession(const LauncherApi::Session& accepted, bool remember) {
    if (accepted.accessToken.empty() || accepted.refreshToken.empty()) throw LauncherApi::ApiException(0);
    session = accepted;
    Device& device = GetEngine().GetDevice();
    if (!RememberedSession::Supported(device)) return;
    const bool saved = RememberedSession::Write(
        device, remember ? std::optional<std::string>(accepted.refreshToken) : std::optional<std::string>());
    if (!saved && pages) {
        pages->SetNotice("This device could not save your sign-in.",
                         "Cet appareil n'a pas pu mémoriser votre connexion.");
    }
}

Task<void> MobileApp::EnterLobby(LauncherApi::Session accepted, bool remember) {
    AcceptSession(accepted, remember);
    co_await OpenServerList(true);
}

Task<void> MobileApp::Run(std::function<Task<void>()> operation) {
    if (busy || leaving) co_return;
    busy = true;
    const ElementRef surface = pages ? pages->Surface : nullptr;
    if (surface) surface->SetEnabled(false);
    if (pages) pages->SetNotice(std::string(PleaseWait), "Veuillez patienter…");

    try {
        co_await operation();
    } catch (const LauncherApi::ApiException& failure) {
        const NoticePair notice = BackendFailureNotice(failure.Status());
        if (pages) pages->SetNotice(notice.english, notice.french);
    } catch (const std::exception& failure) {
        Log::Warning("Quorvel request failed: " + Log::TypeName(failure));
        if (pages) {
            pages->SetNotice("Could not complete the request. Try again.",
                             "Impossible de terminer la demande. Réessayez.");
        }
    }

    // A notice the operation set stays, and a page that replaced this one keeps its own.
    if (pages && pages->Surface == surface && pages->LocalizedNotice && pages->LocalizedNotice->first == PleaseWait) {
        pages->SetNotice("");
    }
    if (surface) surface->SetEnabled(true);
    busy = false;
}

template <class T>
Task<std::optional<T>> MobileApp::WithLobbySession(std::function<Task<T>(std::string accessToken)> request) {
    if (!session) co_return std::nullopt;
    try {
        co_return co_await request(session->accessToken);
    } catch (const LauncherApi::ApiException& failure) {
        if (!IsUnauthorized(failure)) throw;
    }

    // The access token has expired: refresh it once, keeping the device's remembered sign-in as it was chosen.
    const bool remembered = RememberedSession::Read(GetEngine().GetDevice()).has_value();
    try {
        const LauncherApi::Session refreshed = co_await api.Refresh(session->refreshToken);
        AcceptSession(refreshed, remembered);
        co_return co_await request(session->accessToken);
    } catch (const LauncherApi::ApiException& failure) {
        if (!IsUnauthorized(failure)) throw;
    }
    co_await SignOut();
    if (pages) pages->SetNotice("Sign in again to continue.", "Reconnectez-vous pour continuer.");
    co_return std::nullopt;
}

template Task<std::optional<LauncherApi::GameAccounts>> MobileApp::WithLobbySession(
    std::function<Task<LauncherApi::GameAccounts>(std::string)>);
template Task<std::optional<LauncherApi::GameTicket>> MobileApp::WithLobbySession(
    std::function<Task<LauncherApi::GameTicket>(std::string)>);

Task<void> MobileApp::SignOut() {
    std::optional<std::string> token;
    if (session) token = session->accessToken;
    session.reset();
    RememberedSession::Write(GetEngine().GetDevice(), std::nullopt);
    co_await LeaveGame();
    if (accountScreen) accountScreen->ShowSignIn("", std::nullopt);
    if (!token) co_return;
    try {
        co_await api.SignOut(*token);
    } catch (const LauncherApi::ApiException&) {
        // The revocation is the backend's business; the device has forgotten the session either way.
    }
}

Task<void> MobileApp::RememberedSignIn(std::string token) {
    std::exception_ptr refused;
    try {
        const LauncherApi::Session refreshed = co_await api.Refresh(std::move(token));
        AcceptSession(refreshed, true);
    } catch (const LauncherApi::ApiException& failure) {
        if (!IsUnauthorized(failure)) throw;
        refused = std::current_exception();
    }
    if (refused) {
        RememberedSession::Write(GetEngine().GetDevice(), std::nullopt);
        std::rethrow_exception(refused);
    }
    co_await OpenServerList(true);
}

Task<void> MobileApp::ResumeRememberedSignIn() {
    std::optional<std::string> token = RememberedSession::Read(GetEngine().GetDevice());
    if (!token) co_return;
    // Named, not a temporary of the co_await: the compiler mishandles such temporaries' destruction.
    std::function<Task<void>()> operation = [this, token = std::move(*token)] { return RememberedSignIn(token); };
    co_await Run(std::move(operation));
}

}  // namespace quorvel
