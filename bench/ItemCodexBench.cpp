// The encyclopedia's item codex with a full item index on the headless app: 65,536 items with names of two or
// three words of a small vocabulary (so that a search has many matches), the window open on the codex, all
// categories. Timed: one keystroke in the search field, which filters and orders the rows and hands them to the
// list; the keystrokes type "steel blade" letter by letter and then take it back letter by letter, so typing that
// narrows a search and backspacing that widens it both count. Reported: the time per keystroke (aggregates of 10
// repetitions, the median among them).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/GamePacket.h"
#include "app/MobileApp.h"
#include "content/Encyclopedia.h"
#include "content/MobileEncyclopediaData.h"
#include "platform/ui/controls/TextField.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

constexpr std::int32_t Items = 65536;

struct Codex {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    RecordingConnection& connection = headless.EnterWorld(77);
    std::vector<std::string> keystrokes;
    std::size_t next = 0;

    Codex() {
        static const char* const Words[] = {"Steel", "Blade", "Oak",  "Staff", "Ember", "Ring",  "Frost",
                                            "Bow",   "Iron",  "Helm", "Silk",  "Robe",  "Stone", "Amulet"};
        constexpr std::size_t Count = std::size(Words);
        Encyclopedia& encyclopedia = *app.encyclopedia;
        encyclopedia.OpenEncyclopedia();
        encyclopedia.SetEncyclopediaTab(true);
        // Every item number the index can hold, then the end of its one page.
        auto& index = encyclopedia.encyclopediaData->Index;
        for (std::int32_t id = 0; id < Items; ++id) {
            const auto n = static_cast<std::size_t>(id);
            std::string name = std::string(Words[n % Count]) + " " + Words[(n / Count) % Count];
            if (id % 3 == 0) name += std::string(" ") + Words[(n / 7) % Count];
            index[id] = {1 + id % 500, id % 8, std::move(name)};
        }
        encyclopedia.HandleEncyclopediaPacket(GamePacket("itemary_list_end 0 -1"));
        if (encyclopedia.encyclopediaRows.size() != static_cast<std::size_t>(Items)) {
            throw std::runtime_error("the index holds " + std::to_string(encyclopedia.encyclopediaRows.size()));
        }
        const std::string typed = "steel blade";
        for (std::size_t i = 1; i <= typed.size(); ++i) keystrokes.push_back(typed.substr(0, i));
        for (std::size_t i = typed.size(); i-- > 0;) keystrokes.push_back(typed.substr(0, i));
    }
};

void BM_ItemCodexKeystroke(benchmark::State& state) {
    static Codex codex;
    ui::TextField& search = *codex.app.encyclopedia->encyclopediaSearch;
    for (auto _ : state) {
        search.SetValue(codex.keystrokes[codex.next]);
        codex.next = (codex.next + 1) % codex.keystrokes.size();
        benchmark::DoNotOptimize(codex.app.encyclopedia->encyclopediaRows.data());
    }
    state.counters["items"] = Items;
}
BENCHMARK(BM_ItemCodexKeystroke)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace quorvel
