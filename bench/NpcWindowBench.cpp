// The NPC window on the headless app in the world: our largest conversation script (the Smith's, from the NPC
// tables the packs are written from) read and its first page drawn, and a shop of 160 cells opened from its
// "n_inv" list. Timed: reading the script text (Parse alone), then reading and drawing the page with its portrait
// and choices into the window (RenderNpcDialogue after the cache is emptied, as a new content revision would),
// and the whole shop reply (the list read into offers, the window switched to its shop layout beside the bag and
// the 160 stock cells built), each followed by one UI layout pass, as the frame after it lays them out.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/MobileApp.h"
#include "app/MobileUi.h"
#include "catalogs/NpcData.h"
#include "content/MobileContentAssets.h"
#include "economy/Npc.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

constexpr std::int32_t Smith = 202;
constexpr std::int32_t Dialog = 503;

const catalogs::NpcScriptData& LargestScript() {
    const auto scripts = catalogs::NpcScripts();
    return *std::max_element(scripts.begin(), scripts.end(), [](const auto& a, const auto& b) {
        return std::string_view(a.english).size() < std::string_view(b.english).size();
    });
}

// 160 item offers, slots 0 to 159, of our consumables and materials.
std::string ShopList() {
    std::string line = Text::Format("n_inv 2 {0} 0 100", Smith);
    const std::int32_t items[] = {1001, 1002, 1003, 1031, 2001, 2002, 2003, 22};
    for (int slot = 0; slot < 160; ++slot) line += Text::Format(" 1.{0}.{1}.99.{2}", slot, items[slot % 8], 10 + slot);
    return line;
}

struct NpcWindow {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    RecordingConnection& connection = headless.EnterWorld(77);
    ElementRef page = MobileUi::Element("hud");
    Npc& npc = *app.npc;

    NpcWindow() {
        app.panel->Root().Add(page);
        app.AttachGameMenu(page);
        npc.npcInteractionId = Smith;
    }
    void LayOut() { app.panel->Update(headless.Now()); }
};

void BM_ReadLargestScript(benchmark::State& state) {
    const std::string_view text = LargestScript().english;
    for (auto _ : state) benchmark::DoNotOptimize(NpcConversation::Parse(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadLargestScript);

void BM_LoadAndRenderLargestScript(benchmark::State& state) {
    NpcWindow window;
    const std::string text = LargestScript().english;
    for (auto _ : state) {
        window.npc.npcScripts.clear();
        window.npc.npcScriptRevision = MobileContentAssets::Revision();
        window.npc.npcScripts[Dialog] = std::make_shared<const NpcConversation>(NpcConversation::Parse(text));
        window.npc.npcDialogue = window.npc.LoadNpcConversation(Dialog);
        window.npc.npcDialoguePage = 0;
        window.npc.RenderNpcDialogue();
        window.LayOut();
    }
    if (!window.npc.npcBody || window.npc.npcBody->ChildCount() != 1) throw std::runtime_error("no page drawn");
}
BENCHMARK(BM_LoadAndRenderLargestScript)->Unit(benchmark::kMicrosecond);

void BM_OpenShopOf160Cells(benchmark::State& state) {
    NpcWindow window;
    const GamePacket list(ShopList());
    for (auto _ : state) {
        window.npc.CloseNpcPanel();
        window.npc.npcInteractionId = Smith;
        window.app.HandleGameWindowPacket(list);
        window.LayOut();
    }
    if (window.npc.npcOffers.size() != 160 ||
        window.npc.npcBody->QueryAll({}, "npc-shop-slot").size() != 160) {
        throw std::runtime_error("the shop is not 160 cells");
    }
}
BENCHMARK(BM_OpenShopOf160Cells)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorvel
