// Fuzz target: conversation scripts through the script reader, every text line shown and every button command
// parsed. The conversation must hold only what the format lets through: no page number twice, labels and
// commands trimmed, commands without a dot, shown texts without tags; a parsed command has one of the three
// names. Nothing may throw or crash.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "economy/NpcConversation.h"
#include "platform/core/Text.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

bool Trimmed(std::string_view text) {
    return quorvel::Text::TrimAscii(text) == text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Our largest script is below 1 KiB; a script of a few hundred lines is the most a conversation holds.
    return quorvel::fuzz::Setup(argc, argv, 64 * 1024);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quorvel::NpcConversation;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const NpcConversation conversation = NpcConversation::Parse(text);
    if (conversation.Title) Require(Trimmed(*conversation.Title));
    std::set<std::int32_t> numbers;
    for (const auto& [number, page] : conversation.Pages) {
        Require(numbers.insert(number).second);
        Require(conversation.FindPage(number) == &page);
        for (const NpcConversation::Line& line : page) {
            Require(Trimmed(line.Text));
            if (line.Command) {
                Require(Trimmed(*line.Command));
                Require(line.Command->find('.') == std::string::npos);
                Require(!line.Text.empty() || line.Command->size() < text.size());
                std::string command;
                std::int32_t first = 0;
                std::int32_t second = 0;
                if (NpcConversation::TryNpcCommand(*line.Command, command, first, second)) {
                    Require(command == "n_talk" || command == "shopping" || command == "n_run");
                } else {
                    Require(command.empty() && first == 0 && second == 0);
                }
                continue;
            }
            const NpcConversation::Shown shown = NpcConversation::ShowLine(line.Text, "Aria");
            Require(Trimmed(shown.Text));
            const std::size_t open = shown.Text.find('<');
            Require(open == std::string::npos || shown.Text.find('>', open) == std::string::npos);
        }
    }
    return 0;
}
