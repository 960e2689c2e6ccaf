/*
 * Turns account operations into JSON requests over HTTPS and hands back typed records or an
 * ApiException. A public method fills a request record, CreateRequest renders it and SendRequest
 * checks the status; SendFor then reads and parses the reply, while Send ignores its body. Methods
 * that take a password first fetch the account's derivation parameters and send a derived key in
 * its place. No session is kept here, so callers pass their tokens in.
 */
#include "net/LauncherApi.h"

#include <boost/asio/awaitable.hpp>
#include <optional>

#include "net/LauncherApiJson.h"
#include "net/MobileTransport.h"
#include "platform/async/CancellationSource.h"
#include "platform/core/Errors.h"

namespace quorvel {
namespace {

using ApiException = LauncherApi::ApiException;

// A null body, as GET and DELETE pass, adds neither Content-Type nor content. An empty accessToken
// leaves out the Authorization header, as sign-in, registration and refresh do.
HttpRequest CreateRequest(const std::string& baseUrl, std::string_view route, std::string_view method,
                          const LauncherApi::RequestBody* body, const std::string& accessToken) {
    HttpRequest request;
    request.method = std::string(method);
    request.url = baseUrl + std::string(route);
    request.headers.emplace_back("Accept", "application/json");
    if (body) {
        request.headers.emplace_back("Content-Type", "application/json; charset=utf-8");
        request.body = body->ToJson();
    }
    if (!accessToken.empty()) request.headers.emplace_back("Authorization", "Bearer " + accessToken);
    return request;
}

// The reply when its status is from 200 to 299; any other reply is dropped (closing its connection) and fails
// with its status, and a transport failure of any kind fails with 0.
Task<HttpResponse> SendRequest(MobileTransport& transport, HttpRequest request, CancellationToken cancellation) {
    std::optional<HttpResponse> response;
    try {
        response.emplace(co_await transport.Send(std::move(request), cancellation));
    } catch (const std::exception&) {
        throw ApiException(0);
    }
    const int status = response->Status();
    // Thrown outside the try because ApiException is itself a std::exception: inside it, a 404
    // would be caught and turned into 0.
    if (status < 200 || status > 299) throw ApiException(status);
    co_return std::move(*response);
}

// Reference, view and pointer arguments are not copied into the coroutine, so the task must be
// awaited in the expression that creates it, as the methods below do. The empty braces they pass
// as a token become a temporary string that lives just that long.
Task<void> Send(MobileTransport& transport, const std::string& baseUrl, std::string_view route, std::string_view method,
                const LauncherApi::RequestBody* body, const std::string& accessToken) {
    CancellationSource deadline;
    deadline.CancelAfter(LauncherApi::RequestDeadlineSeconds);
    co_await SendRequest(transport, CreateRequest(baseUrl, route, method, body, accessToken), deadline.Token());
}

template <class T>
Task<T> SendFor(MobileTransport& transport, const std::string& baseUrl, std::string_view route, std::string_view method,
                const LauncherApi::RequestBody* body, const std::string& accessToken) {
    // One deadline spans the request and the reading of the body: if the status arrives after 9 of
    // the 12 seconds, 3 remain for the text.
    CancellationSource deadline;
    deadline.CancelAfter(LauncherApi::RequestDeadlineSeconds);
    HttpResponse response =
        co_await SendRequest(transport, CreateRequest(baseUrl, route, method, body, accessToken), deadline.Token());
    std::string text;
    try {
        text = co_await transport.ReadText(response, LauncherApi::MaxResponseBytes, deadline.Token());
    } catch (const std::exception&) {
        throw ApiException(0);
    }
    try {
        co_return LauncherApiJson::Read<T>(text);
    } catch (const InvalidDataError&) {
        throw ApiException(0);
    }
}

}  // namespace

// The transport is held by reference and must outlive this object and its running tasks. Routes
// are appended without a separator, so they must start with a slash.
LauncherApi::LauncherApi(MobileTransport& transport, std::string_view authority)
    : transport_(transport), baseUrl_("https://" + std::string(authority) + std::string(BasePath)) {}

Task<LauncherApi::Parameters> LauncherApi::PasswordParameters(std::string email) {
    Identifier body;
    body.username = std::move(email);
    co_return co_await SendFor<Parameters>(transport_, baseUrl_, "/password-parameters", "POST", &body, {});
}

// Makes two requests with the derivation between them. Each request has its own deadline, and the
// derivation runs under neither.
Task<LauncherApi::Session> LauncherApi::SignIn(std::string email, std::string password) {
    const WipeOnExit passwordWipe(password);
    const Parameters parameters = co_await PasswordParameters(email);
    SignInRequest body;
    // Set up before the key exists, so a failure at a later step still wipes it; declared after
    // body, so it runs while body is alive.
    const WipeOnExit keyWipe(body.clientKey);
    body.username = std::move(email);
    body.clientKey = co_await DeriveKey(password, parameters);
    co_return co_await SendFor<Session>(transport_, baseUrl_, "/sessions", "POST", &body, {});
}

Task<void> LauncherApi::RequestRegistration(std::string username, std::string email, std::string password) {
    const WipeOnExit passwordWipe(password);
    Parameters parameters = co_await PasswordParameters(email);
    // Must come before DeriveKey: the key has to be computed under the same salt that Credential
    // copies into the record. The fetched costs stay as they are.
    FreshSalt(parameters);
    auto body = Credential<RegistrationRequest>(parameters, co_await DeriveKey(password, parameters));
    const WipeOnExit keyWipe(body.clientKey);
    body.username = std::move(username);
    body.email = std::move(email);
    co_await Send(transport_, baseUrl_, "/accounts", "POST", &body, {});
}

Task<LauncherApi::Session> LauncherApi::VerifyEmail(std::string email, std::string code) {
    EmailCode body;
    body.email = std::move(email);
    body.code = std::move(code);
    co_return co_await SendFor<Session>(transport_, baseUrl_, "/accounts/verify", "POST", &body, {});
}

Task<void> LauncherApi::ResendEmail(std::string email) {
    EmailAddress body;
    body.email = std::move(email);
    co_await Send(transport_, baseUrl_, "/accounts/resend", "POST", &body, {});
}

Task<void> LauncherApi::RequestReset(std::string email) {
    EmailAddress body;
    body.email = std::move(email);
    co_await Send(transport_, baseUrl_, "/password-resets", "POST", &body, {});
}

// Takes the same path as registration, with the code in place of a username. No session comes
// back.
Task<void> LauncherApi::ConfirmReset(std::string email, std::string code, std::string password) {
    const WipeOnExit passwordWipe(password);
    Parameters parameters = co_await PasswordParameters(email);
    FreshSalt(parameters);
    auto body = Credential<ResetRequest>(parameters, co_await DeriveKey(password, parameters));
    const WipeOnExit keyWipe(body.clientKey);
    body.email = std::move(email);
    body.code = std::move(code);
    co_await Send(transport_, baseUrl_, "/password-resets/confirm", "POST", &body, {});
}

// The refresh token travels in the JSON body, unlike the access token of the three calls below,
// which goes into the Authorization header.
Task<LauncherApi::Session> LauncherApi::Refresh(std::string token) {
    RefreshRequest body;
    body.refreshToken = std::move(token);
    co_return co_await SendFor<Session>(transport_, baseUrl_, "/sessions/refresh", "POST", &body, {});
}

Task<void> LauncherApi::SignOut(std::string token) {
    co_await Send(transport_, baseUrl_, "/sessions/current", "DELETE", nullptr, token);
}

Task<LauncherApi::GameAccounts> LauncherApi::GetGameAccounts(std::string token) {
    co_return co_await SendFor<GameAccounts>(transport_, baseUrl_, "/game-accounts", "GET", nullptr, token);
}

Task<LauncherApi::GameTicket> LauncherApi::GetGameTicket(std::string token, std::int32_t accountId) {
    GameTicketRequest body;
    body.gameAccountId = accountId;
    co_return co_await SendFor<GameTicket>(transport_, baseUrl_, "/game-login-tickets", "POST", &body, token);
}

}  // namespace quorvel
