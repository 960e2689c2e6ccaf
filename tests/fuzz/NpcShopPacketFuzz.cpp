// Fuzz target: lines of NPC shop and crafting packets ("n_inv", "s_memoi", "m_list", "wopen", "guri", ...) through
// the started application's window stage, with the window of NPC 201 shown and a shop of it asked for. Each
// "n_inv" must read only offers the shop rules allow (a slot of 0 or more, an item of 1 or more, a price of 0 to
// 2^31 - 1, one to 255 units, skills of one unit at no price) and the buy side 20 to 160 cells; recipe lists and
// material answers only unsigned 16-bit items with needs above 0. Nothing may throw or crash.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzApp.h"
#include "FuzzSupport.h"
#include "app/MobileApp.h"
#include "app/MobileUi.h"
#include "economy/Npc.h"
#include "net/GameConnection.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"

namespace {

constexpr std::int32_t Keeper = 201;

void Require(bool condition) {
    if (!condition) std::abort();
}

void CheckOffers(const quorvel::GamePacket& fields) {
    using quorvel::Npc;
    for (const std::int32_t type : {Npc::PlayerShop, Npc::NpcShop}) {
        for (const bool skills : {false, true}) {
            const auto offers = Npc::ReadShopOffers(fields, type, skills);
            for (const Npc::ShopOffer& offer : offers) {
                Require(offer.Slot >= 0 && offer.Vnum >= 1);
                Require(offer.Price >= 0 && offer.Price <= Npc::MaxPrice);
                Require(offer.MaxQuantity >= 1 && offer.MaxQuantity <= Npc::PlayerShopLimit);
                Require(!offer.Skill || (skills && offer.Price == 0 && offer.MaxQuantity == 1));
            }
            const std::int32_t cells = Npc::ShopCellCount(offers, skills);
            Require(cells >= Npc::MinShopCells && cells <= Npc::MaxShopCells);
        }
    }
}

void CheckCrafting(const quorvel::GamePacket& fields) {
    using quorvel::Npc;
    for (const std::int32_t recipe : Npc::ReadCraftRecipes(fields)) Require(recipe >= 1 && recipe <= 0xFFFF);
    if (const auto answer = Npc::ReadCraftAnswer(fields)) {
        Require(answer->first >= 1 && answer->first <= 0xFFFF);
        for (const Npc::CraftMaterial& material : answer->second) {
            Require(material.Vnum >= 1 && material.Vnum <= 0xFFFF && material.Needed > 0);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return quorvel::fuzz::SetupApp(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    // Named, not bound, so that the line callback can capture them.
    fuzz::StartedApp& started = fuzz::StartApp("quorvel-npc-shop-fuzz");
    HeadlessRunner& runner = started.runner;
    MobileApp* const app = started.app;
    const ElementRef page = fuzz::AttachHudPage(*app);
    app->inWorld = true;
    Npc& npc = *app->npc;
    npc.npcScripts[502] = std::make_shared<const NpcConversation>(
        NpcConversation::Parse("s 0\nb Potions.shopping 0 0\nb Gems.shopping 1 0\nb Craft.n_run 14 0"));
    npc.npcScriptRevision = -2;
    npc.npcInteractionId = Keeper;
    // The conversation's window; a shop list read into it switches it to the shop layout beside the bag.
    npc.ShowNpcPanel("Keeper", false);
    npc.npcShopType = Npc::NpcShop;
    fuzz::ForEachLine(std::string_view(reinterpret_cast<const char*>(data), size), [&](std::string_view line) {
        const GamePacket fields(line);
        if (fields.Is("n_inv")) CheckOffers(fields);
        if (fields.Is("m_list")) CheckCrafting(fields);
        app->HandleGameWindowPacket(fields);
        for (const Npc::ShopOffer& offer : npc.npcOffers) Require(offer.MaxQuantity >= 1 && offer.Price >= 0);
        Require(npc.craftRecipeGrid == nullptr || npc.craftRecipeGrid->ChildCount() >= Npc::CraftRecipeSlots);
    });
    runner.Step();
    npc.ResetNpcInteractions();
    app->inWorld = false;
    page->RemoveFromHierarchy();
    return 0;
}
