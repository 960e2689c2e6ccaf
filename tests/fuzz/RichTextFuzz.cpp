// Fuzz target: rich text markup (<color>, <b>, <size>) on arbitrary text, with and without rich text on. The
// spans cover the displayed text in order without gaps, adjacent spans differ, and plain text shows verbatim.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzSupport.h"
#include "net/GameConnection.h"
#include "platform/ui/RichText.h"

namespace {

void Check(const quorvel::ui::RichText& parsed) {
    std::uint32_t at = 0;
    for (std::size_t i = 0; i < parsed.spans.size(); ++i) {
        const auto& span = parsed.spans[i];
        if (span.begin != at || span.end <= span.begin || !(span.fontSize > 0)) std::abort();
        if (i > 0) {
            auto previous = parsed.spans[i - 1];
            previous.begin = span.begin;
            previous.end = span.end;
            if (previous == span) std::abort();
        }
        at = span.end;
    }
    if (at != parsed.text.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Labels show texts from packets and content.
    return quorvel::fuzz::Setup(argc, argv, quorvel::GameConnection::MaxPacketBytes);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel::ui;
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    TextStyle style;
    style.rich = true;
    Check(RichText::Parse(source, style));
    style.rich = false;
    const RichText plain = RichText::Parse(source, style);
    if (plain.text != source) std::abort();
    Check(plain);
    return 0;
}
