// Fuzz target: loading the preferences file from arbitrary bytes. Whatever the file holds, the store loads (a
// corrupt file as an empty store), saves, and what it saved loads back into a store that saves the same text.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzSupport.h"
#include "platform/core/Preferences.h"

namespace {

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return quorvel::fuzz::Setup(argc, argv, quorvel::Preferences::MaxFileBytes);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quorvel::Preferences;
    // In memory where there is such a folder: every save flushes the file to its disk.
    static const std::filesystem::path file =
        (std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                   : std::filesystem::temp_directory_path()) /
        ("quorvel-preferences-fuzz-" + std::to_string(getpid()) + ".json");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    if (!Preferences(file).Save()) std::abort();
    const std::string saved = ReadFile(file);
    if (!Preferences(file).Save() || ReadFile(file) != saved) std::abort();
    return 0;
}
