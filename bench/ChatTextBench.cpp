// A chat line of 4096 characters as a chat line with server links arrives: mostly ASCII, French accents, a few
// emoji and a "~", so escapes throughout the wire form, and five item links near its start (bare, weapon,
// specialist, partner, and one that is refused). Decoding the wire form, cleaning the decoded text, finding and parsing
// its links, the three together as a received line goes through them, and encoding the cleaned text back.
// Appending: a received line of chat with a sender and a weapon link joins the headless app's open chat panel
// whose history is at its cap of 100 lines, so the oldest entry and its row go and the new row is built
// (AppendAtCap); with AppendAtCapWithFrame one engine frame follows, which lays the panel out again.
#include <benchmark/benchmark.h>

#include <unicode/utf8.h>

#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/MobileApp.h"
#include "social/Chat.h"
#include "social/MobileChatItem.h"
#include "social/MobileChatText.h"
#include "support/HeadlessApp.h"

namespace {

using quorvel::MobileChatItem;
using quorvel::MobileChatText;

constexpr std::size_t LineCharacters = 4096;

const char* const Pieces[] = {
    "Selling [i:1234|e_info,0,1234,5,7,0,30,100,140,60,5,20,0,0,1000,0,0,0,0] for 30k, whisper me. ",
    "Qui vient \u00e0 la for\u00eat apr\u00e8s le d\u00eener ? On a d\u00e9j\u00e0 un pr\u00eatre et deux archers. ",
    "lol \U0001F602\U0001F602 that boss ~ so much damage ",
    "anyone has [i:2001] ? paying well, also looking for [i:4100|slinfo,0,0,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,"
    "18,19,20,12.40.7,0,9] ",
    "LF group for the raid at 9pm, need healer and tank, we go through the north gate and wait by the well. ",
    "trade [i:777|pslinfo,777,1,2,3,4,5,6,7,8,0.0,0.0,0.0] or [i:1234|e_info,0,999,5] ",
    "gg wp everyone, see you tomorrow. ",
};
constexpr std::size_t WithoutLinks[] = {1, 2, 4, 6};

// The decoded line: every piece once, then the pieces without links in turn until 4096 characters, cut there.
std::string DecodedLine() {
    std::string line;
    std::size_t characters = 0;
    for (std::size_t piece = 0; characters < LineCharacters; ++piece) {
        const std::string_view text = Pieces[piece < std::size(Pieces) ? piece : WithoutLinks[piece % 4]];
        for (std::size_t i = 0; i < text.size() && characters < LineCharacters; ++characters) {
            const std::size_t start = i;
            U8_FWD_1(text.data(), i, text.size());
            line.append(text.substr(start, i - start));
        }
    }
    if (line.back() == ' ') line.back() = '.';  // cleaning would trim it
    if (MobileChatText::CleanChatText(line, LineCharacters) != line) throw std::logic_error("the line is not clean");
    return line;
}

const std::string Decoded = DecodedLine();
const std::string Wire = MobileChatText::EncodeChatText(Decoded);

std::size_t ParseLinks(const std::string& text) {
    std::size_t links = 0;
    for (const auto& match : MobileChatItem::Matches(text)) {
        std::optional<MobileChatItem> link;
        links += MobileChatItem::TryParse(std::string_view(text).substr(match.Position, match.Length), link);
    }
    return links;
}

void Count(benchmark::State& state, std::size_t bytes) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * LineCharacters));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void DecodeLine(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(MobileChatText::DecodeChatText(Wire));
    Count(state, Wire.size());
}
BENCHMARK(DecodeLine);

void CleanLine(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(MobileChatText::CleanChatText(Decoded, LineCharacters));
    Count(state, Decoded.size());
}
BENCHMARK(CleanLine);

void ParseLineLinks(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ParseLinks(Decoded));
    Count(state, Decoded.size());
    state.counters["links"] = static_cast<double>(MobileChatItem::Matches(Decoded).size());
    state.counters["parsed"] = static_cast<double>(ParseLinks(Decoded));
}
BENCHMARK(ParseLineLinks);

void ReceiveLine(benchmark::State& state) {
    for (auto _ : state) {
        const std::string cleaned = MobileChatText::CleanChatText(MobileChatText::DecodeChatText(Wire), LineCharacters);
        benchmark::DoNotOptimize(ParseLinks(cleaned));
    }
    Count(state, Wire.size());
}
BENCHMARK(ReceiveLine);

void EncodeLine(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(MobileChatText::EncodeChatText(Decoded));
    Count(state, Decoded.size());
    state.counters["wireBytes"] = static_cast<double>(Wire.size());
}
BENCHMARK(EncodeLine);

constexpr const char* ChatLine =
    "Selling [i:1|e_info,0,1,5,7,0,30,100,140,60,5,20,0,0,1000,0,0,0,0] for 30k, whisper me.";

// The app in the world with its chat open and the history full.
struct FullChat {
    quorvel::HeadlessApp headless;
    quorvel::Chat& chat = *headless.App().chat;
    FullChat() {
        headless.EnterWorld();
        chat.SetChatOpen(true);
        for (std::size_t i = 0; i < quorvel::Chat::ChatHistoryLimit; ++i) Append();
        headless.Step();
    }
    void Append() { chat.AddChatLine(ChatLine, 4, true, std::string("Brin")); }
};

void AppendAtCap(benchmark::State& state) {
    FullChat full;
    for (auto _ : state) full.Append();
    if (full.chat.chatHistory.size() != quorvel::Chat::ChatHistoryLimit) throw std::logic_error("not at the cap");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(AppendAtCap);

void AppendAtCapWithFrame(benchmark::State& state) {
    FullChat full;
    for (auto _ : state) {
        full.Append();
        full.headless.Step();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(AppendAtCapWithFrame);

}  // namespace
