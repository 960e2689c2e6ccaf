// Fuzz target: the login reply bytes through DecodeLoginReply and DecodeChannels. Only the three documented
// outcomes may happen, and an accepted list holds only channels with positive numbers.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "FuzzSupport.h"
#include "net/GameProtocolLogin.h"
#include "platform/core/Errors.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return quorvel::fuzz::Setup(argc, argv, quorvel::GameProtocol::LoginReplyBufferBytes);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel::GameProtocol;
    try {
        const auto list = DecodeChannels(DecodeLoginReply(std::span(data, size)));
        if (list.sessionKey < 1 || list.sessionKey > 65535) std::abort();
        for (const auto& channel : list.channels) {
            if (channel.WorldId <= 0 || channel.Id <= 0) std::abort();
            (void)channel.Name();
        }
    } catch (const LoginRejection& rejection) {
        (void)rejection.Display(false);
        (void)rejection.Display(true);
    } catch (const quorvel::InvalidDataError&) {
    }
    return 0;
}
