#include <gtest/gtest.h>

#include <boost/asio/awaitable.hpp>

#include <string>

#include "LobbyLoopback.h"
#include "app/MobileGameWindows.h"
#include "content/MobileInventory.h"
#include "economy/Exchange.h"
#include "economy/Npc.h"
#include "economy/PersonalShop.h"
#include "economy/ShopSigns.h"
#include "economy/Warehouse.h"
#include "mapgen/MapGenerator.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/IntegerField.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextField.h"
#include "social/PlayerInvitation.h"
#include "testserver/GameInventory.h"
#include "testserver/GameTrades.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

using testserver::GameInventory;
using testserver::GameTrades;

constexpr std::int32_t Field = 1;

// Trades, personal shops and the warehouse against the stand-in over loopback TLS, with Brin, the stand-in's own
// trader, on the other side: every change is checked in the client's bags and in both sides' bags the stand-in
// keeps.
class TradeRoadTest : public LobbyLoopback {
protected:
    TradeRoadTest() { login.entries = {"0:0:0:1.1.Aster"}; }

    void SetUp() override {
        LobbyLoopback::SetUp();
        player = MakeCharacter("Aria");
        const mapgen::GeneratedMap field = mapgen::GenerateMap(Field);
        lobby.World().Place(player, Field, field.spawnX, field.spawnY);
        EnterWorld();
    }
    void EnterWorld() {
        Press("Enter world");
        Await([this] { return App().worldLoaded && App().gameInventory && App().gameInventory->Gold() > 0; },
              "the world entry with the bags");
    }
    // A stand-in command, delivered with the reply to the keep-alive.
    void Command(const std::string& line) {
        lobby.Command(line);
        Tick(MobileApp::KeepaliveSeconds);
    }
    static void Click(ui::Element& element) {
        ui::ClickEvent click;
        element.SendEvent(click);
    }
    static void ClickText(ui::Element& within, const std::string& text) {
        for (ui::Button* button : within.QueryAll<ui::Button>()) {
            if (button->Text() == text) return Click(*button);
        }
        FAIL() << "no " << text;
    }
    Exchange& Trade() { return *App().exchange; }
    std::int32_t Held(std::int32_t who, std::int32_t vnum) {
        std::int32_t held = 0;
        if (const auto bags = lobby.Inventory().Of(who)) {
            for (const auto& [key, item] : bags->items) {
                if (item.vnum == vnum) held += item.quantity;
            }
        }
        return held;
    }
    std::int32_t Carried(std::int32_t vnum) {
        std::int32_t held = 0;
        for (const auto& [key, item] : App().gameInventory->items) {
            if (item.Vnum == vnum) held += item.Quantity;
        }
        return held;
    }
    std::int32_t StandInGold(std::int32_t who) { return lobby.Inventory().Of(who)->gold; }
    // Brin asks to trade, the invitation is accepted, and 2 potions and 100 gold go into the offer.
    void OfferToBrin() {
        Command("trade");
        ASSERT_TRUE(App().playerInvitation->playerInvitation) << "Brin's invitation";
        ClickText(*App().playerInvitation->playerInvitation, "Accept");
        Await([this] { return Trade().exchangeWindow && Trade().exchangePeerOffer[0].Vnum != 0; }, "Brin's offer");
        EXPECT_EQ(Trade().exchangePeerName->Text(), "Brin");
        EXPECT_EQ(Trade().exchangePeerAmount, GameTrades::PartnerGold);
        Click(*Trade().exchangeOwnCells[0]);
        ui::Button* potion = nullptr;
        for (ui::Button* row : Trade().exchangePicker->QueryAll<ui::Button>({}, "exchange-picker-row")) {
            if (row->Text().starts_with("Small Healing Potion")) potion = row;
        }
        ASSERT_TRUE(potion);
        Click(*potion);
        Trade().exchangePicker->Query<ui::IntegerField>()->SetValue("2");
        ClickText(*Trade().exchangePicker, "Add to offer");
        Trade().exchangeGold->SetValueWithoutNotify("100");
        Click(*Trade().exchangeLock);
        Await([this] { return Trade().exchangeStage == Exchange::ExchangeStage::Locked && Trade().exchangePeerLocked; },
              "both offers locked");
    }

    std::int32_t player = 0;
};

TEST_F(TradeRoadTest, ItemsAndGoldChangeHandsOnceBothSidesConfirm) {
    const std::int32_t gold = App().gameInventory->Gold();
    const std::int32_t potions = Carried(GameInventory::HealingPotion);
    const std::int32_t jellies = Carried(GameInventory::Jelly);
    OfferToBrin();
    const std::int32_t brinGold = StandInGold(GameTrades::Partner);
    const std::int32_t brinPotions = Held(GameTrades::Partner, GameInventory::HealingPotion);
    EXPECT_TRUE(Received("exc_list 100 1 0 2") || Received("exc_list 100 1 1 2") || Received("exc_list 100 1 2 2"));
    ASSERT_TRUE(Trade().exchangeTrade->EnabledSelf());
    Click(*Trade().exchangeTrade);
    Await([this] { return Trade().exchangePeer == 0; }, "the completed trade");
    EXPECT_TRUE(Received("req_exc 3"));
    EXPECT_EQ(App().gameInventory->Gold(), gold - 100 + GameTrades::PartnerGold);
    EXPECT_EQ(Carried(GameInventory::HealingPotion), potions - 2);
    EXPECT_EQ(Carried(GameInventory::Jelly), jellies + GameTrades::PartnerJellies);
    EXPECT_EQ(StandInGold(player), gold - 100 + GameTrades::PartnerGold);
    EXPECT_EQ(Held(player, GameInventory::Jelly), jellies + GameTrades::PartnerJellies);
    EXPECT_EQ(Held(GameTrades::Partner, GameInventory::HealingPotion), brinPotions + 2);
    EXPECT_EQ(StandInGold(GameTrades::Partner), brinGold + 100 - GameTrades::PartnerGold);
}

TEST_F(TradeRoadTest, ACancelledTradeLeavesBothBagsAsTheyWere) {
    const std::int32_t gold = App().gameInventory->Gold();
    const std::int32_t potions = Carried(GameInventory::HealingPotion);
    OfferToBrin();
    const std::int32_t brinGold = StandInGold(GameTrades::Partner);
    const std::int32_t brinJellies = Held(GameTrades::Partner, GameInventory::Jelly);
    Click(*Trade().exchangeClose);
    EXPECT_EQ(Trade().exchangeStage, Exchange::ExchangeStage::ClosePending);
    Await([this] { return Trade().exchangePeer == 0; }, "the closed trade");
    EXPECT_TRUE(Received("exc_close 0"));
    EXPECT_EQ(App().gameInventory->Gold(), gold);
    EXPECT_EQ(Carried(GameInventory::HealingPotion), potions);
    EXPECT_EQ(StandInGold(player), gold);
    EXPECT_EQ(StandInGold(GameTrades::Partner), brinGold);
    EXPECT_EQ(Held(GameTrades::Partner, GameInventory::Jelly), brinJellies);
}

TEST_F(TradeRoadTest, AShopIsOpenedSoldFromAndBoughtFromThroughItsSign) {
    PersonalShop& shop = *App().personalShop;
    shop.RequestPersonalShop();
    Await([&] { return shop.personalShopBody != nullptr; }, "the shop's setup");
    Click(*shop.personalShopBody->QueryAll<ui::Button>({}, "npc-shop-slot").at(0));
    Click(*shop.personalShopDetails->QueryAll({}, "npc-commerce-row").at(0));
    if (auto* quantity = shop.personalShopDetails->Query<ui::IntegerField>()) quantity->SetValue("3");
    shop.personalShopDetails->QueryAll<ui::TextField>().back()->SetValue("40");
    ClickText(*shop.personalShopDetails, "Set price");
    shop.personalShopNameInput->SetValue("Aria's corner");
    ClickText(*shop.personalShopBody, "Open shop");
    Await([&] { return shop.personalShopOpen && !shop.shopStock.empty(); }, "the open shop");
    EXPECT_TRUE(App().shopSigns->worldShopBanners.contains({1, player})) << "the sign over the owner";

    const std::int32_t gold = App().gameInventory->Gold();
    const std::int32_t listed = shop.shopStock.begin()->second.Vnum;
    const std::int32_t before = Carried(listed);
    Command("brinbuys");
    Await([&] { return shop.personalShopSold > 0; }, "Brin's purchase");
    EXPECT_EQ(shop.personalShopSold, 40);
    EXPECT_EQ(App().gameInventory->Gold(), gold + 40);
    EXPECT_EQ(Carried(listed), before - 1);
    EXPECT_EQ(lobby.Trades().Takings(player), 40);

    App().gameWindows->Close();
    Command("brinshop");
    Await(
        [this] {
            return App().world->FindActor(1, GameTrades::Partner) &&
                   App().shopSigns->worldShopBanners.contains({1, GameTrades::Partner});
        },
        "Brin and his sign");
    const std::int32_t jellies = Carried(GameInventory::Jelly);
    const std::int32_t purse = App().gameInventory->Gold();
    ui::Element& sign = *App().shopSigns->worldShopBanners.at({1, GameTrades::Partner});
    Click(sign);
    Click(sign);
    Await([this] { return !App().npc->npcOffers.empty(); }, "Brin's stock");
    Click(*App().npc->npcBody->QueryAll<ui::Button>({}, "npc-shop-slot").at(0));
    App().npc->npcDetail->first->Query<ui::IntegerField>()->SetValue("2");
    Click(*App().npc->npcDetail->second);
    Await([this] { return App().npc->npcOperation == Npc::NpcOperation::None; }, "the purchase");
    EXPECT_EQ(Carried(GameInventory::Jelly), jellies + 2);
    EXPECT_EQ(App().gameInventory->Gold(), purse - 2 * GameTrades::PartnerPrice);
    EXPECT_EQ(Held(player, GameInventory::Jelly), jellies + 2);
}

TEST_F(TradeRoadTest, ADepositStaysInTheWarehouseAcrossVisits) {
    Warehouse& store = *App().warehouse;
    Command("warehouse");
    ASSERT_EQ(App().gameWindows->Panel(), GameMenuPanel::Warehouse);
    const std::int32_t potions = Carried(GameInventory::HealingPotion);
    ClickText(*store.warehouseDetails, "Deposit an item");
    for (ui::Element* row : store.warehouseDetails->QueryAll({}, "npc-commerce-row")) {
        if (row->Query<ui::Label>({}, "npc-commerce-item")->Text().starts_with("Small Healing Potion")) {
            Click(*row);
            break;
        }
    }
    ASSERT_TRUE(store.warehouseDepositItem);
    Click(*store.warehouseStockView->QueryAll<ui::Button>({}, "exchange-cell").at(4));
    store.warehouseDetails->Query<ui::IntegerField>()->SetValue("3");
    ClickText(*store.warehouseDetails, "Deposit");
    Await([&] { return store.warehouseStock.contains(4); }, "the deposit");
    EXPECT_EQ(store.warehouseStock.at(4).Vnum, GameInventory::HealingPotion);
    EXPECT_EQ(store.warehouseStock.at(4).Count, 3);
    EXPECT_EQ(Carried(GameInventory::HealingPotion), potions - 3);

    App().gameWindows->Close();
    ReturnToLobby();
    EnterWorld();
    EXPECT_TRUE(store.warehouseStock.empty()) << "a map entry forgets the warehouse";
    Command("warehouse");
    ASSERT_TRUE(store.warehouseStock.contains(4));
    EXPECT_EQ(store.warehouseStock.at(4).Count, 3);
    EXPECT_EQ(lobby.Warehouses().Of(player).at(4).item.quantity, 3);
}

}  // namespace
}  // namespace quorvel
