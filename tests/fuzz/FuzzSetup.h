#pragma once

// What every libFuzzer program does first, from its LLVMFuzzerInitialize: lets libFuzzer make inputs as large as
// the target's real input can be (left to itself it stops at 4 KiB or at the largest seed, far below what a
// reply, a pack or a packet may hold; a -max_len on the command line still wins), and drops the log lines the
// code under test writes (they are formatted all the same), which would otherwise bury libFuzzer's own output.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"

namespace quorvel::fuzz {

inline int Setup(int* argc, char*** argv, std::size_t maxInputBytes) {
    Log::SetSink([](LogLevel, std::string_view) {});
    for (int i = 1; i < *argc; ++i) {
        if (std::string_view((*argv)[i]).starts_with("-max_len=")) return 0;
    }
    static std::string flag;
    static std::vector<char*> arguments;
    flag = "-max_len=" + std::to_string(maxInputBytes);
    arguments.assign(*argv, *argv + *argc);
    arguments.push_back(flag.data());
    arguments.push_back(nullptr);
    *argc += 1;
    *argv = arguments.data();
    return 0;
}

}  // namespace quorvel::fuzz
