#pragma once

// Shared by the fuzz targets. Setup is what every libFuzzer program does first, from its LLVMFuzzerInitialize:
// it lets libFuzzer make inputs as large as the target's real input can be (left to itself it stops at 4 KiB or at the
// largest seed, far below what a reply, a pack or a packet may hold; a -max_len on the command line still wins), passes
// the further flags a target asks for (again unless the command line sets them), and drops the log lines the code under
// test writes (they are formatted all the same), which would otherwise bury libFuzzer's own output.

#include <unicode/utf8.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"

namespace quorvel::fuzz {

inline int Setup(int* argc, char*** argv, std::size_t maxInputBytes,
                 std::initializer_list<std::string_view> flags = {}) {
    Log::SetSink([](LogLevel, std::string_view) {});
    // Each flag goes in unless the command line sets it already.
    static std::vector<std::string> added;
    added.assign({"-max_len=" + std::to_string(maxInputBytes)});
    added.insert(added.end(), flags.begin(), flags.end());
    static std::vector<char*> arguments;
    arguments.assign(*argv, *argv + *argc);
    for (std::string& flag : added) {
        const std::string_view name = std::string_view(flag).substr(0, flag.find('=') + 1);
        if (std::none_of(*argv + 1, *argv + *argc,
                         [&](const char* given) { return std::string_view(given).starts_with(name); })) {
            arguments.push_back(flag.data());
        }
    }
    *argc = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    *argv = arguments.data();
    return 0;
}

// A path of this process's own in the temporary folder, named after `name` and the process id, that is removed
// (with all it holds) when the process exits: a long fuzzing session, or many of them, leaves nothing behind.
inline std::filesystem::path ScratchPath(std::string_view name) {
    static std::vector<std::filesystem::path> made;
    static std::once_flag registered;
    std::call_once(registered, [] {
        std::atexit([] {
            std::error_code ignored;
            for (const std::filesystem::path& path : made) std::filesystem::remove_all(path, ignored);
        });
    });
    made.push_back(std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid())));
    return made.back();
}

// Whether the text is well-formed UTF-8 whose every code point passes `check`.
template <class Check>
bool EveryCodePoint(std::string_view utf8, Check&& check) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const auto count = static_cast<std::int32_t>(utf8.size());
    for (std::int32_t i = 0; i < count;) {
        UChar32 c;
        U8_NEXT(bytes, i, count, c);
        if (c < 0 || !check(c)) return false;
    }
    return true;
}

inline bool WellFormedUtf8(std::string_view text) {
    return EveryCodePoint(text, [](UChar32) { return true; });
}

// A broken property of the code under fuzzing: the fuzzer reports the abort with its input.
inline void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace quorvel::fuzz
