// Fuzz target: every reply record reader of the backend client on arbitrary text, with what the client does
// next with two of them: the key-derivation parameters are validated and the ticket's expiry date is read. A
// reader either returns a record or throws InvalidDataError, validation passes or throws ApiException, and a
// ticket still valid at some time is valid at any earlier one. The whole text is read as an expiry date too.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzSupport.h"
#include "app/MobileApp.h"
#include "net/LauncherApi.h"
#include "net/LauncherApiJson.h"
#include "platform/core/Errors.h"

namespace {

template <class T>
void Read(std::string_view text, void (*next)(const T&) = nullptr) {
    try {
        const T record = quorvel::LauncherApiJson::Read<T>(text);
        if (next) next(record);
    } catch (const quorvel::InvalidDataError&) {
    }
}

void CheckExpiry(std::string_view expiresAt) {
    using namespace std::chrono;
    const auto now = sys_days(year(2026) / 6 / 15) + hours(12);
    if (quorvel::MobileApp::TicketStillValid(expiresAt, now) &&
        !quorvel::MobileApp::TicketStillValid(expiresAt, now - hours(24 * 365)))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return quorvel::fuzz::Setup(argc, argv, quorvel::LauncherApi::MaxResponseBytes);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quorvel::LauncherApi;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Read<LauncherApi::Session>(text);
    Read<LauncherApi::GameAccounts>(text);
    Read<LauncherApi::GameTicket>(text, [](const LauncherApi::GameTicket& ticket) { CheckExpiry(ticket.expiresAt); });
    Read<LauncherApi::Parameters>(text, [](const LauncherApi::Parameters& parameters) {
        try {
            parameters.Validate();
            if (parameters.GetSalt().size() < 16) std::abort();
        } catch (const LauncherApi::ApiException&) {
        }
    });
    CheckExpiry(text);
    return 0;
}
