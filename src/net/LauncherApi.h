#pragma once

#include <concepts>
#include <cstdint>
#include <exception>
#include <span>
#include <string>
#include <vector>

#include "platform/async/Task.h"

namespace quorvel {

// The client of the account backend. The password never leaves the device: it becomes a client key through
// Argon2id under parameters the backend hands out per account.
class LauncherApi {
public:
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
};

}  // namespace quorvel
