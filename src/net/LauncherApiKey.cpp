/*
 * Checks the derivation parameters the backend sends and turns a password into the client key
 * under them. Validate guards both FreshSalt and DeriveKey, so out-of-range costs are refused
 * before random bytes are drawn or the worker starts. Refusals carry status 0, like a reply that
 * could not be read.
 */
#include <boost/asio/awaitable.hpp>

#include "net/LauncherApi.h"
#include "platform/async/OnWorker.h"
#include "platform/core/Crypto.h"
#include "platform/core/Text.h"

namespace quorvel {
namespace {

[[noreturn]] void Refuse() {
    throw LauncherApi::ApiException(0);
}

}  // namespace

void LauncherApi::Parameters::Validate() const {
    if (schemaVersion != 1) Refuse();
    if (algorithm != "argon2id") Refuse();
    if (version != 19) Refuse();
    if (keyLength != 32) Refuse();
    if (kdfVersion <= 0) Refuse();
    if (parallelism < 1 || parallelism > 16) Refuse();
    if (iterations < 1 || iterations > 16) Refuse();
    // Parallelism is already known to be 1 to 16, so the product cannot overflow. With 4 lanes the
    // least memory is 32 KiB; the most is 262144 KiB, or 256 MiB.
    if (memoryKiB < 8 * parallelism || memoryKiB > 262144) Refuse();
    // Called only for its check; the bytes are dropped.
    GetSalt();
}

std::vector<std::uint8_t> LauncherApi::Parameters::GetSalt() const {
    // Counts digits, not bytes: 32 to 64 digits make 16 to 32 bytes, so a fresh 16-byte salt just
    // meets the minimum.
    if (salt.size() < 32 || salt.size() > 64) Refuse();
    auto bytes = Text::ParseHex(salt);
    if (!bytes) Refuse();
    return std::move(*bytes);
}

LauncherApi::Parameters& LauncherApi::FreshSalt(Parameters& parameters) {
    parameters.Validate();
    parameters.salt = Hex(Crypto::RandomBytes(FreshSaltBytes));
    return parameters;
}

std::string LauncherApi::Hex(std::span<const std::uint8_t> bytes) {
    return Text::Hex(bytes);
}

Task<std::string> LauncherApi::DeriveKey(std::string password, Parameters parameters) {
    // The worker reads the password and parameters in place in this frame, which outlives the wait, so no
    // copy of the password is left behind anywhere.
    const WipeOnExit passwordWipe(password);
    std::vector<std::uint8_t> tag;
    const WipeOnExit tagWipe(tag);  // destroyed first: the tag is wiped before the password
    parameters.Validate();
    co_return co_await OnWorker([&] {
        const auto salt = parameters.GetSalt();
        Crypto::Argon2idInput input;
        input.password = Crypto::AsBytes(password);
        input.salt = salt;
        input.iterations = static_cast<std::uint32_t>(parameters.iterations);
        input.memoryKiB = static_cast<std::uint32_t>(parameters.memoryKiB);
        input.parallelism = static_cast<std::uint32_t>(parameters.parallelism);
        input.tagLength = static_cast<std::uint32_t>(parameters.keyLength);
        // Stored in the coroutine's vector, not a local one, so tagWipe covers it. 32 bytes give a
        // 64-digit key.
        tag = Crypto::Argon2id(input);
        return Hex(tag);
    });
}

}  // namespace quorvel
