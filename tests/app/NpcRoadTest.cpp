/*
 * Plays a character's dealings with three village NPCs from the first tap to the result on both
 * sides. A test enters the village beside an NPC, opens its conversation and follows a choice in
 * it to the shop, the recipe list or the upgrade workshop. What the client shows is read through
 * App(), and what the server holds through lobby, so many results are checked twice. EnterVillage
 * has to run first, because it sets the player id that the bag lookups use. Answers come over a
 * real connection, so a step that depends on one waits for the client's state to change before it
 * goes on.
 */
#include <gtest/gtest.h>

#include <string>

#include "LobbyLoopback.h"
#include "app/MobileGameWindows.h"
#include "app/MobileNotices.h"
#include "combat/EquipmentWorkshop.h"
#include "content/MobileInventory.h"
#include "economy/Npc.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "play/SceneTaps.h"
#include "play/StatusHud.h"
#include "support/ActorViewport.h"
#include "testserver/GameInventory.h"
#include "testserver/PeerProcess.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

using testserver::GameInventory;

// Ids of the village's NPCs. An id alone does not name an actor: lookups pair it with kind 2, as
// in FindActor(2, Innkeeper) and the request "npc_req 2 201".
constexpr std::int32_t Innkeeper = 201;
constexpr std::int32_t Smith = 202;
constexpr std::int32_t Guard = 203;
// A map id, which happens to equal the actor kind 2 passed to Find and FindActor; the two are not
// interchangeable.
constexpr std::int32_t Village = 2;

// The village's Innkeeper and Smith against the stand-in over loopback TLS, with our content packs installed: the
// conversation, a purchase, a sale and a refused purchase at the Innkeeper, then crafting and an upgrade at the
// Smith, each checked on the client and in the stand-in's bags.
class NpcRoadTest : public LobbyLoopback {
protected:
    NpcRoadTest() { login.entries = {"0:0:0:1.1.Aster"}; }

    // Enters the village beside that NPC.
    void EnterVillage(std::int32_t beside = Innkeeper) {
        // The packs, the character and its starting cell are all prepared before Enter world is
        // pressed, so the first map the player enters is already the village.
        PublishContent(testserver::SourceDirectory() + "/packs");
        player = MakeCharacter();
        const auto npc = lobby.World().Find(2, beside);
        // An ASSERT in a helper leaves only the helper. The calling test would run on with the
        // failure recorded.
        ASSERT_TRUE(npc);
        // The cell beside the NPC may be blocked, so the nearest open one is taken. For an NPC at
        // (50, 50) the search starts from (51, 50).
        const auto [x, y] = lobby.World().NearestOpen(Village, npc->x + 1, npc->y);
        lobby.World().Place(player, Village, x, y);
        Press("Enter world");
        // The world pointer is tested first because this condition is already polled while the
        // client is still entering. Only the Innkeeper and the Smith are waited for, even when
        // another NPC was asked for.
        Await(
            [this] { return App().world && App().world->FindActor(2, Innkeeper) && App().world->FindActor(2, Smith); },
            "the village's NPCs");
    }
    // The method has the same name as its type, so the return type is written with its namespace.
    // In Npc::NpcOperation the name before the colons can only be a type, so that still means the
    // class.
    quorvel::Npc& Npc() { return *App().npc; }
    // Gives a readable word in place of a null dereference when no notice exists, so a failed
    // comparison shows "(closed)".
    std::string Notice() { return Npc().npcNotice ? Npc().npcNotice->Text() : "(closed)"; }
    // Taps the button of that text inside an element.
    void TapIn(ui::Element& within, const std::string& text) {
        // Taps the first match and returns at once, so the list of buttons is not used again after
        // a tap that may rebuild it.
        for (ui::Button* button : within.QueryAll<ui::Button>()) {
            if (button->Text() == text) return Headless().Tap(*button);
        }
        FAIL() << "no " << text;
    }
    // Counts the slots in the order the query finds them. An index past the last slot throws from
    // at() and fails the test.
    ui::Button& Cell(std::size_t index) { return *Npc().npcBody->QueryAll<ui::Button>({}, "npc-shop-slot").at(index); }
    // Finds a slot by its whole tooltip, price included, and gives null when there is none, so the
    // caller has to check before tapping.
    ui::Button* CellNamed(const std::string& tooltip) {
        for (ui::Button* cell : Npc().npcBody->QueryAll<ui::Button>({}, "npc-shop-slot")) {
            if (cell->Tooltip() == tooltip) return cell;
        }
        return nullptr;
    }
    // Confirms the quantity pane and waits for the shop's answer.
    void ConfirmAndAwait(const std::string& answer) {
        // The tap starts an operation that stays pending until the shop has answered. The notice
        // is read only after it is back to None; read earlier, it could still be the text of the
        // step before.
        Headless().Tap(*Npc().npcDetail->second);
        Await([this] { return Npc().npcOperation == Npc::NpcOperation::None; }, answer);
        EXPECT_EQ(Notice(), answer);
    }
    // Adds up quantities and not slots, since potions may be stacked: stacks of 12 and 3 count as
    // 15. The count comes from the server's bags, so it shows what was really traded and not what
    // the client displays.
    std::int32_t HeldPotions() {
        std::int32_t held = 0;
        const auto bags = lobby.Inventory().Of(player);
        for (const auto& [key, item] : bags->items) {
            if (item.vnum == GameInventory::HealingPotion) held += item.quantity;
        }
        return held;
    }
    // The client's own figure, to be compared with the gold in the server's bags.
    std::int32_t Gold() { return App().gameInventory->Gold(); }

    std::int32_t player = 0;
};

TEST_F(NpcRoadTest, TheInnkeeperSellsBuysAndRefusesWhatTheGoldCannotPay) {
    EnterVillage();
    // Talking takes two taps. The viewport point is worked out again for each one, from where the
    // actor stands at that moment.
    for (int tap = 0; tap < 2; ++tap) App().sceneTaps->TapScene(ActorViewport(*App().world, 2, Innkeeper));
    TickUntil([this] { return Npc().npcOverlay != nullptr; }, 10, "the Innkeeper's conversation");
    EXPECT_TRUE(Received("npc_req 2 201"));
    EXPECT_EQ(Npc().npcTitle->Text(), "Innkeeper");
    ASSERT_EQ(Npc().npcBody->QueryAll<ui::Label>({}, "npc-dialogue-copy").at(0)->Text(),
              "Welcome to the Sleepy Boar, Aria!");

    TapIn(*Npc().npcBody, "Potions and food");
    Await([this] { return !Npc().npcOffers.empty(); }, "the Innkeeper's stock");
    EXPECT_TRUE(Npc().npcInventoryPane) << "the bag stands beside the shop";
    // Both starting values are noted before the purchase, so the checks below do not depend on
    // what a new character is given.
    const std::int32_t gold = Gold();
    const std::int32_t potions = HeldPotions();
    Headless().Tap(Cell(0));
    ConfirmAndAwait("Item bought.");
    // One potion at 25 gold: with 1,000 at the start, 975 remain. The client, the server and the
    // balance line must agree on it.
    EXPECT_EQ(Gold(), gold - 25);
    EXPECT_EQ(HeldPotions(), potions + 1);
    EXPECT_EQ(lobby.Inventory().Of(player)->gold, gold - 25);
    EXPECT_EQ(Npc().npcBalance->Text(), Text::Format("Gold  {0:N0}", gold - 25));

    TapIn(*Npc().npcBody, "Sell");
    // The sale side shows as soon as it is tapped, so this is checked without waiting, while the
    // way back to Buy further down is awaited.
    ASSERT_TRUE(Npc().npcSelling);
    ui::Button* potion = CellNamed("Small Healing Potion · 5 G");
    ASSERT_TRUE(potion) << "the potions are on the sale side at the catalog's price";
    Headless().Tap(*potion);
    ConfirmAndAwait("Item sold.");
    // The sale brings in 5 gold after the 25 spent, so the balance is 20 below the start and the
    // potion count is back where it was.
    EXPECT_EQ(Gold(), gold - 20);
    EXPECT_EQ(HeldPotions(), potions);

    TapIn(*Npc().npcBody, "Buy");
    Await([this] { return !Npc().npcSelling; }, "the Buy side");
    Headless().Tap(Cell(5));  // the amulet, 50,000 gold
    ConfirmAndAwait("You do not have enough gold.");
    // A refusal must change nothing: both sides still hold the balance left by the sale.
    EXPECT_EQ(Gold(), gold - 20);
    EXPECT_EQ(lobby.Inventory().Of(player)->gold, gold - 20);
}

// The Guard wears the Warden's look but answers with a conversation of its own.
TEST_F(NpcRoadTest, TheGuardSpeaksItsOwnLines) {
    EnterVillage(Guard);
    // EnterVillage does not wait for the Guard, so its arrival is awaited here before its position
    // is used for the taps.
    Await([this] { return App().world->FindActor(2, Guard) != nullptr; }, "the Guard");
    for (int tap = 0; tap < 2; ++tap) App().sceneTaps->TapScene(ActorViewport(*App().world, 2, Guard));
    TickUntil([this] { return Npc().npcOverlay != nullptr; }, 10, "the Guard's conversation");
    EXPECT_TRUE(Received("npc_req 2 203"));
    EXPECT_EQ(Npc().npcTitle->Text(), "Guard");
    const std::vector<ui::Label*> lines = Npc().npcBody->QueryAll<ui::Label>({}, "npc-dialogue-copy");
    // Stops the test when there are no lines, since front() on an empty vector is undefined.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front()->Text(),
              "All quiet in the square, Aria. The Innkeeper and the Smith keep their doors open till dusk.");
}

TEST_F(NpcRoadTest, TheSmithCraftsAndUpgradesAWeapon) {
    EnterVillage();
    // Opens the conversation by id, with no tap in the scene, so it does not matter where the
    // Smith stands on the screen.
    Npc().OpenNpcInteraction(Smith);
    Await([this] { return Npc().npcOverlay != nullptr; }, "the Smith's conversation");
    TapIn(*Npc().npcBody, "Craft something");
    Await([this] { return Npc().craftOverlay != nullptr; }, "the recipe list");
    EXPECT_EQ(Npc().craftRecipes, (std::vector<std::int32_t>{1001, 22, 41}));
    const std::int32_t potions = HeldPotions();
    Npc().SelectCraftRecipe(1001);
    // The amount stays at zero until the server has sent the recipe, so the materials are compared
    // only after that. This recipe takes two of item 2001.
    Await([this] { return Npc().craftAmount > 0; }, "the potion's materials");
    EXPECT_EQ(Npc().craftMaterials, (std::vector<Npc::CraftMaterial>{{2001, 2}}));
    // A disabled button would bring up no question, and the lines below dereference that question.
    ASSERT_TRUE(Npc().craftButton->EnabledSelf());
    Headless().Tap(*Npc().craftButton);
    ASSERT_TRUE(Npc().craftQuestion);
    TapIn(*Npc().craftQuestion, "Yes");
    // The pending request is cleared by the server's answer. Only then are the notice and the bags
    // worth checking.
    Await([this] { return !Npc().craftRequest; }, "the crafted potion");
    EXPECT_EQ(App().statusHud->statusNotice, "Crafted successfully.");
    EXPECT_EQ(HeldPotions(), potions + 1);

    Npc().OpenNpcInteraction(Smith);
    Await([this] { return Npc().npcOverlay != nullptr; }, "the Smith again");
    TapIn(*Npc().npcBody, "Upgrade a weapon or armour");
    Await([this] { return App().gameWindows->Panel() == GameMenuPanel::EquipmentUpgrade; }, "the upgrade workshop");
    EquipmentWorkshop& workshop = *App().workshop;
    TapIn(*workshop.equipmentWorkshop, "Oak Sword +0 · R0");
    // The upgrade takes two taps: Upgrade brings up Confirm, and Confirm sends the request.
    TapIn(*workshop.equipmentWorkshop, "Upgrade");
    TapIn(*workshop.equipmentWorkshop, "Confirm");
    // The send leaves when tapped, but reaches the stand-in only by the time its answer came back.
    Await([&workshop] { return !workshop.workshopAttempt; }, "the upgrade's outcome");
    EXPECT_TRUE(Received("up_gr 1 0 0"));
    EXPECT_EQ(App().notices->transientNoticeState.Message, std::optional<std::string>("The upgrade succeeded."));
    EXPECT_EQ(App().gameWindows->Panel(), GameMenuPanel::None);
    // The sword stays in the same slot and goes from +0 to +1, first in the server's bags and then
    // in the client's copy.
    EXPECT_EQ(lobby.Inventory().Of(player)->items.at({0, 0}).upgrade, 1);
    MobileInventory::ItemSlot sword;
    ASSERT_TRUE(App().gameInventory->TryGetShortcutItem(0, 0, GameInventory::Sword, sword));
    EXPECT_EQ(sword.Upgrade, 1);
}

}  // namespace
}  // namespace quorvel
