#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "testserver/StoredWorld.h"
#include "testserver/TestServer.h"

namespace quorvel::testserver {

// The account backend's routes under "/api/v1", with everything kept in memory: accounts, e-mail codes,
// password resets, sessions with rotating refresh tokens, game accounts and one-time game tickets. It keeps a
// salted Argon2id hash of every client key and a SHA-256 of every token, never the secret itself. Time comes from the
// given clock, so expiry and the attempt limits are driven by tests. Safe to call from the server's connection threads.
class AccountBackend {
public:
    struct Settings {
        // The key-derivation costs handed out for new salts and unknown accounts.
        std::int32_t memoryKiB = 19456;
        std::int32_t iterations = 2;
        std::int32_t parallelism = 1;
        std::int32_t kdfVersion = 1;
        double accessTokenSeconds = 900;
        double refreshTokenSeconds = 30 * 24 * 3600.0;
        double emailCodeSeconds = 600;
        double ticketSeconds = 60;
        // Failed sign-ins (or wrong codes) per account within the window before further attempts get 429.
        int maxFailedAttempts = 5;
        double attemptWindowSeconds = 300;
        double resendIntervalSeconds = 30;
        // Wall-clock time at clock time 0, for the ticket's expiresAt.
        std::chrono::system_clock::time_point epoch = std::chrono::sys_days{std::chrono::year(2026) / 3 / 1};
        // Called with each code "mailed" (under the backend's lock), for a person running the stand-in by hand.
        std::function<void(const std::string& email, const std::string& code)> mailed;
        // Called, outside the backend's lock, after a request changed what Accounts gives (an account made,
        // verified or given a new key), so that a store can keep it.
        std::function<void()> changed;
    };

    // A redeemed game ticket: whose game account it opens.
    struct TicketOwner {
        std::string email;
        std::int32_t gameAccountId = 0;
        std::string gameAccountName;
    };

    explicit AccountBackend(const Clock& clock) : AccountBackend(clock, Settings{}) {}
    AccountBackend(const Clock& clock, Settings settings);
    ~AccountBackend();

    HttpReply Handle(const HttpRequest& request);

    // For the login endpoint: the ticket, if it exists, is unexpired and names this game account's user name,
    // is used up and its owner returned.
    std::optional<TicketOwner> RedeemTicket(const std::string& username, const std::string& token);

    // The accounts as a store keeps them (the key only as its salted hash), and back: Restore adds them to those
    // in memory, replacing any of the same address.
    std::vector<StoredAccount> Accounts() const;
    void Restore(const std::vector<StoredAccount>& accounts);

    // What tests look at and arrange.
    std::vector<HttpRequest> Received() const;
    // The last code mailed to the address (verification or reset).
    std::optional<std::string> LastMailedCode(const std::string& email) const;
    // Adds a game account to a registered account; returns its id.
    std::int32_t AddGameAccount(const std::string& email, const std::string& name);
    // Replaces the parameters handed out for an address (to test what the client accepts).
    void OverrideParameters(const std::string& email, const std::string& json);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace quorvel::testserver
