#pragma once

#include <concepts>
#include <cstdint>
#include <exception>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/Task.h"
#include "platform/core/Crypto.h"

namespace quorvel {

class MobileTransport;

// The client of the account backend over the pinned transport. The password never leaves the device: it
// becomes a client key through Argon2id under parameters the backend hands out per account. Every operation
// resumes on the caller's executor (the main loop) and fails only with ApiException.
class LauncherApi {
public:
    static constexpr std::string_view BasePath = "/api/v1";
    static constexpr std::uint64_t MaxResponseBytes = 1048576;
    static constexpr double RequestDeadlineSeconds = 12;

    // Every backend failure: the HTTP status of a reply outside 200 to 299, or 0 when no usable reply came.
    class ApiException : public std::exception {
    public:
        explicit ApiException(std::int64_t status) : status_(status) {}
        std::int64_t Status() const { return status_; }
        const char* what() const noexcept override { return "LauncherApi::ApiException"; }

    private:
        std::int64_t status_;
    };

    // Request records, written as JSON objects whose keys are the field names.
    struct RequestBody {
        virtual ~RequestBody() = default;
        virtual std::string ToJson() const = 0;
    };
    struct Identifier : RequestBody {
        std::string username;
        std::string ToJson() const override;
    };
    struct SignInRequest : RequestBody {
        std::string username;
        std::string clientKey;
        std::string ToJson() const override;
    };
    struct EmailAddress : RequestBody {
        std::string email;
        std::string ToJson() const override;
    };
    struct EmailCode : RequestBody {
        std::string email;
        std::string code;
        std::string ToJson() const override;
    };
    struct RefreshRequest : RequestBody {
        std::string refreshToken;
        std::string ToJson() const override;
    };
    struct GameTicketRequest : RequestBody {
        std::int32_t gameAccountId = 0;
        std::string ToJson() const override;
    };
    struct CredentialRequest : RequestBody {
        std::string clientKey;
        std::string salt;
        std::int32_t memoryKiB = 0;
        std::int32_t iterations = 0;
        std::int32_t parallelism = 0;
        std::int32_t kdfVersion = 0;
        std::string ToJson() const override;
    };
    struct RegistrationRequest : CredentialRequest {
        std::string username;
        std::string email;
        std::string ToJson() const override;
    };
    struct ResetRequest : CredentialRequest {
        std::string email;
        std::string code;
        std::string ToJson() const override;
    };

    // Reply records, read from JSON by field name; an absent text reads as empty.
    struct Session {
        std::string accessToken;
        std::string refreshToken;
    };
    struct GameAccount {
        std::int32_t id = 0;
        std::string username;
    };
    struct GameAccounts {
        std::vector<GameAccount> accounts;
    };
    struct GameTicket {
        std::string username;
        std::string token;
        std::string expiresAt;  // a date-time with offset
    };

    // The account's key-derivation parameters, as "/password-parameters" returns them.
    struct Parameters {
        std::int32_t schemaVersion = 0;
        std::string algorithm;
        std::int32_t version = 0;
        std::string salt;
        std::int32_t memoryKiB = 0;
        std::int32_t iterations = 0;
        std::int32_t parallelism = 0;
        std::int32_t keyLength = 0;
        std::int32_t kdfVersion = 0;

        // Throws ApiException(0) at the first field outside the accepted values, checked in the order
        // schemaVersion, algorithm, version, keyLength, kdfVersion, parallelism, iterations, memoryKiB, salt.
        void Validate() const;
        // The salt's bytes; ApiException(0) unless the salt is 32 to 64 hexadecimal digits, an even number.
        std::vector<std::uint8_t> GetSalt() const;
    };

    static constexpr std::size_t FreshSaltBytes = 16;

    // `authority` is the backend host, with ":port" when it is not 443; BaseUrl is "https://" authority BasePath.
    LauncherApi(MobileTransport& transport, std::string_view authority);
    const std::string& BaseUrl() const { return baseUrl_; }

    Task<Parameters> PasswordParameters(std::string email);
    Task<Session> SignIn(std::string email, std::string password);
    Task<void> RequestRegistration(std::string username, std::string email, std::string password);
    Task<Session> VerifyEmail(std::string email, std::string code);
    Task<void> ResendEmail(std::string email);
    Task<void> RequestReset(std::string email);
    Task<void> ConfirmReset(std::string email, std::string code, std::string password);
    Task<Session> Refresh(std::string token);
    // The token of these three is the session's access token.
    Task<void> SignOut(std::string token);
    Task<GameAccounts> GetGameAccounts(std::string token);
    Task<GameTicket> GetGameTicket(std::string token, std::int32_t accountId);

    // Validates, then replaces the salt with 16 fresh random bytes in hexadecimal; returns the same record.
    static Parameters& FreshSalt(Parameters& parameters);
    // The client key: Argon2id of the password's UTF-8 bytes under the parameters, in lowercase hexadecimal.
    // Validates before any work; the derivation runs on the CPU pool, and the password and tag bytes are wiped.
    static Task<std::string> DeriveKey(std::string password, Parameters parameters);
    // Lowercase hexadecimal, two digits per byte.
    static std::string Hex(std::span<const std::uint8_t> bytes);
    // A credential record carrying the key and the parameters' salt and costs; the caller sets the rest.
    template <std::derived_from<CredentialRequest> T>
    static T Credential(const Parameters& parameters, std::string key) {
        T record;
        record.clientKey = std::move(key);
        record.salt = parameters.salt;
        record.memoryKiB = parameters.memoryKiB;
        record.iterations = parameters.iterations;
        record.parallelism = parameters.parallelism;
        record.kdfVersion = parameters.kdfVersion;
        return record;
    }

    // Wipes a secret (text or bytes) when the operation holding it ends, however it ends.
    template <class Secret>
    class WipeOnExit {
    public:
        explicit WipeOnExit(Secret& secret) : secret_(secret) {}
        WipeOnExit(const WipeOnExit&) = delete;
        WipeOnExit& operator=(const WipeOnExit&) = delete;
        ~WipeOnExit() { Crypto::SecureWipe(secret_); }

    private:
        Secret& secret_;
    };

private:
    MobileTransport& transport_;
    std::string baseUrl_;
};

}  // namespace quorvel
