// Fuzz target: detail reply lines read against the questions they may answer. The first byte picks the question
// (vnum, creature or item, equipment slot, card look); each later line is read by the reply layouts and for its
// Cellon state. Nothing may crash; a match yields only lines of text, a failed one none, and a Cellon state
// keeps positive numbers and distinct options.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "FuzzApp.h"
#include "FuzzSupport.h"
#include "combat/MobileInspectionData.h"
#include "net/GameConnection.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

struct Question {
    std::int32_t vnum;
    bool creature;
    std::int32_t slot;
    std::int32_t morph;
};

constexpr std::array<Question, 8> Questions{{{1, false, 0, -1},
                                             {21, false, 1, -1},
                                             {42, false, 7, -1},
                                             {44, false, 10, -1},
                                             {45, false, 11, -1},
                                             {9999, false, -1, -1},
                                             {61, false, 12, 0},
                                             {3, true, -1, -1}}};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Packet lines are at most a packet long; several make up one input.
    return quorvel::fuzz::SetupApp(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    // The lines' texts come from the language and the localized skill names of the started app.
    fuzz::StartApp("quorvel-inspection-fuzz");
    if (size == 0) return 0;
    const Question question = Questions[data[0] % Questions.size()];
    const std::string_view lines(reinterpret_cast<const char*>(data + 1), size - 1);
    fuzz::ForEachLine(lines, [&](std::string_view line) {
        const GamePacket fields(line);
        std::string stats = "stale";
        const bool matched = MobileInspectionData::TryRead(fields, question.vnum, question.creature, question.slot,
                                                           question.morph, stats);
        if (!matched) Check(stats.empty());
        if (matched)
            Check(fields.Count() >= MobileInspectionData::MinFields &&
                  fields.Count() <= MobileInspectionData::MaxFields);
        if (const auto jewelry = MobileInspectionData::ReadCellonJewelry(fields)) {
            Check(jewelry->MaximumLevel > 0 && jewelry->Slots > 0);
            const std::set<std::int32_t> distinct(jewelry->Options.begin(), jewelry->Options.end());
            Check(distinct.size() == jewelry->Options.size());
            Check(std::ranges::all_of(jewelry->Options, [](std::int32_t option) { return option >= 0; }));
        }
    });
    return 0;
}
