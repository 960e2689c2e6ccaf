// Fuzz target: the decoding of HTTPS reply bodies into text (byte-order marks, UTF-8, UTF-16 and UTF-32 in both
// byte orders) on arbitrary bytes. The text is always well-formed UTF-8, and a UTF-8 body without a mark and
// with no ill-formed sequence comes back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "net/LauncherApi.h"
#include "platform/core/Text.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return quorvel::fuzz::Setup(argc, argv, quorvel::LauncherApi::MaxResponseBytes);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = quorvel::Text::DecodeUnicode(bytes);
    if (!quorvel::fuzz::WellFormedUtf8(text)) std::abort();
    const bool marked = bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") ||
                        bytes.starts_with("\xFE\xFF") || bytes.starts_with(std::string_view("\0\0\xFE\xFF", 4));
    if (!marked && quorvel::fuzz::WellFormedUtf8(bytes) && text != bytes) std::abort();
    return 0;
}
