// Fuzz target: every reply record reader of the backend client on arbitrary text. A reader either returns a
// record or throws InvalidDataError; nothing else may escape.
#include <cstdint>
#include <string_view>

#include "net/LauncherApiJson.h"
#include "platform/core/Errors.h"

namespace {

template <class T>
void Read(std::string_view text) {
    try {
        (void)quorvel::LauncherApiJson::Read<T>(text);
    } catch (const quorvel::InvalidDataError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Read<quorvel::LauncherApi::Session>(text);
    Read<quorvel::LauncherApi::GameAccounts>(text);
    Read<quorvel::LauncherApi::GameTicket>(text);
    Read<quorvel::LauncherApi::Parameters>(text);
    return 0;
}
