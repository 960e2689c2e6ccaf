#include <gtest/gtest.h>

#include <boost/asio/awaitable.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "LobbyLoopback.h"
#include "app/MobileGameWindows.h"
#include "app/MobileNotices.h"
#include "content/MobileInventory.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "testserver/GameInventory.h"
#include "world/MobileWorld.h"
#include "world/PlayerAppearance.h"

namespace quorvel {
namespace {

using testserver::GameInventory;

// The inventory against the stand-in over loopback TLS: the bags the server keeps arrive on world entry, and
// the window's actions go out as packets the server answers with the changes the model then shows.
class InventoryRoadTest : public LobbyLoopback {
protected:
    InventoryRoadTest() { login.entries = {"0:0:0:1.1.Aster"}; }

    // A character made and taken into the world until its bags and locks arrived; its id.
    std::int32_t EnterWorld() {
        const std::int32_t player = MakeCharacter();
        Press("Enter world");
        Await([this] { return App().gameInventory && !Inventory().locks.empty(); }, "the bags and their locks");
        return player;
    }

    MobileInventory& Inventory() { return *App().gameInventory; }
    ui::Button& Cell(std::int32_t slot) { return *Inventory().Cells().at(static_cast<std::size_t>(slot)).Button; }
    ui::Button& Tab(const std::string& bag) {
        for (ui::Button* button : Inventory().Window()->QueryAll<ui::Button>()) {
            if (button->Tooltip() == bag) return *button;
        }
        throw std::logic_error("no tab " + bag);
    }
};

TEST_F(InventoryRoadTest, TheBagsArriveOnEntryAndFollowWhatTheServerAnswers) {
    const std::int32_t player = EnterWorld();
    ASSERT_TRUE(App().gameInventory);
    const auto kept = lobby.Inventory().Of(player);
    ASSERT_TRUE(kept);
    EXPECT_EQ(Inventory().items.size(), kept->items.size());
    for (const auto& [key, item] : kept->items) {
        SCOPED_TRACE(std::to_string(key.first) + "." + std::to_string(key.second));
        ASSERT_TRUE(Inventory().items.contains(key));
        const MobileInventory::ItemSlot& stored = Inventory().items.at(key);
        EXPECT_EQ(stored.Vnum, item.vnum);
        EXPECT_EQ(stored.Quantity, item.quantity);
        EXPECT_EQ(stored.Rarity, item.rarity);
        EXPECT_EQ(stored.Upgrade, item.upgrade);
    }
    EXPECT_EQ(Inventory().Gold(), kept->gold);
    EXPECT_EQ(Inventory().capacity, kept->capacity);
    EXPECT_EQ(Inventory().knapsack, GameInventory::Knapsack);
    ASSERT_EQ(Inventory().locks.size(), 1u);
    EXPECT_EQ(Inventory().locks.begin()->second.RuntimeId, kept->locks.at({0, 1}));

    App().OpenInventory();
    Tick();
    ASSERT_EQ(App().gameWindows->Panel(), GameMenuPanel::Inventory);

    // Wearing the sword: the server takes it out of the bag.
    Tap(Cell(0));
    Press("Equip");
    Await([this] { return !Inventory().items.contains({0, 0}); }, "the sword out of the bag");
    EXPECT_TRUE(Received("wear 0 0"));
    EXPECT_EQ(lobby.Inventory().Of(player)->worn.at(1).vnum, GameInventory::Sword);
    EXPECT_EQ(Cell(0).Tooltip(), "Empty slot");
    // The worn set comes back, and the player is shown with the sword in hand.
    Await(
        [this] {
            const MobileSceneActor* avatar = App().world->PlayerActor(App().playerId);
            return avatar && avatar->Look.Gear.Primary == GameInventory::Sword;
        },
        "the player with the sword in hand");
    EXPECT_EQ(App().appearance->localWornGear->Primary, GameInventory::Sword);

    // Dropping five of the twenty loaves.
    Tap(Tab("Main"));
    Tap(Cell(2));
    Press("Drop");
    Fill("Quantity", "5");
    Press("Drop");
    Press("Yes");
    Await([this] { return Inventory().items.at({1, 2}).Quantity == 15; }, "fifteen loaves left");
    EXPECT_TRUE(Received("put 1 2 5"));
    EXPECT_EQ(Inventory().Cells().at(2).Count->Text(), "15");

    // Using the box: the server asks first, and the window's own question answers it.
    Tap(Cell(3));
    Press("Use");
    Await([this] { return Inventory().Confirmation() != nullptr; }, "the server's question");
    EXPECT_TRUE(Received(Text::Format("u_i 1 {0} 1 3", player)));
    EXPECT_TRUE(App().notices->noticeDialogs.empty()) << "claimed by the inventory";
    Press("Yes");
    Await([this] { return !Inventory().items.contains({1, 3}); }, "the box used up");
    EXPECT_TRUE(Received(Text::Format("#u_i^1^{0}^1^3^1", player)));
    Await([this] { return Inventory().items.at({1, 0}).Quantity == 14; }, "the box's contents");
    EXPECT_TRUE(App().game);
}

}  // namespace
}  // namespace quorvel
