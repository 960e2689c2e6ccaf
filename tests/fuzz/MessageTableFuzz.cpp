// Fuzz target: the table reader of the localized texts and the French message table. A key is never empty and
// holds no TAB or line break; a value holds no line break and ends in no carriage return.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/MobileLocalizedContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const auto& [key, value] : quorvel::MobileLocalizedContent::ReadTable(&text)) {
        if (key.empty() || key.find_first_of("\t\n") != std::string::npos) std::abort();
        if (value.find('\n') != std::string::npos || (!value.empty() && value.back() == '\r')) std::abort();
    }
    return 0;
}
