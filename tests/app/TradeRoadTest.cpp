#include <gtest/gtest.h>

#include <boost/asio/awaitable.hpp>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <string_view>

#include "TwoPlayerLoopback.h"
#include "app/MobileGameWindows.h"
#include "combat/SkillWindow.h"
#include "content/MobileInventory.h"
#include "economy/Exchange.h"
#include "economy/Npc.h"
#include "economy/PersonalShop.h"
#include "economy/ShopSigns.h"
#include "economy/Warehouse.h"
#include "mapgen/MapGenerator.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/IntegerField.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextField.h"
#include "play/PlayerActions.h"
#include "play/TargetHud.h"
#include "social/PlayerInvitation.h"
#include "testserver/GameInventory.h"
#include "testserver/GameTrades.h"
#include "testserver/GameWarehouses.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

using testserver::GameInventory;
using testserver::GameTrades;

constexpr std::int32_t Field = 1;
constexpr std::int32_t TuskPrice = 25;

void Click(ui::Element& element) {
    ui::ClickEvent click;
    element.SendEvent(click);
}
// Clicks the first button whose whole text matches. FAIL leaves just this helper, so the calling
// test goes on after a missing button and may fail again later.
void ClickText(ui::Element& within, const std::string& text) {
    for (ui::Button* button : within.QueryAll<ui::Button>()) {
        if (button->Text() == text) return Click(*button);
    }
    FAIL() << "no " << text;
}
// How many of the item the stand-in keeps in that character's bags.
std::int32_t Held(testserver::GameLobby& lobby, std::int32_t who, std::int32_t vnum) {
    // Sums over the stacks, since one item can lie in several slots; a character without bags
    // counts as 0.
    std::int32_t held = 0;
    if (const auto bags = lobby.Inventory().Of(who)) {
        for (const auto& [key, item] : bags->items) {
            if (item.vnum == vnum) held += item.quantity;
        }
    }
    return held;
}
std::int32_t StandInGold(testserver::GameLobby& lobby, std::int32_t who) {
    return lobby.Inventory().Of(who)->gold;
}
// How many of the item the app's bags hold.
std::int32_t Carried(MobileApp& app, std::int32_t vnum) {
    std::int32_t held = 0;
    for (const auto& [key, item] : app.gameInventory->items) {
        if (item.Vnum == vnum) held += item.Quantity;
    }
    return held;
}
// In a shop's stock: `count` of its first listing bought.
void BuyFirstListing(Npc& shop, std::int32_t count) {
    // The slot is picked first because the count field and the button used next belong to the
    // detail pane of the chosen listing. at(0) throws when the window shows no slot.
    Click(*shop.npcBody->QueryAll<ui::Button>({}, "npc-shop-slot").at(0));
    shop.npcDetail->first->Query<ui::IntegerField>()->SetValue(std::to_string(count));
    Click(*shop.npcDetail->second);
}
// In the open trade window: 2 potions from the bags and 100 gold into the offer, then the lock.
void OfferPotions(Exchange& trade) {
    Click(*trade.exchangeOwnCells[0]);
    ui::Button* potion = nullptr;
    // There is no break: with several matching stacks the last row wins, so the bag slot offered
    // depends on the order of the rows.
    for (ui::Button* row : trade.exchangePicker->QueryAll<ui::Button>({}, "exchange-picker-row")) {
        if (row->Text().starts_with("Small Healing Potion")) potion = row;
    }
    ASSERT_TRUE(potion);
    Click(*potion);
    trade.exchangePicker->Query<ui::IntegerField>()->SetValue("2");
    ClickText(*trade.exchangePicker, "Add to offer");
    // Set without a change event, so the lock has to read the amount from the field itself.
    trade.exchangeGold->SetValueWithoutNotify("100");
    Click(*trade.exchangeLock);
}

// Trades, personal shops and the warehouse against the stand-in over loopback TLS, with Brin, the stand-in's own
// trader, on the other side: every change is checked in the client's bags and in both sides' bags the stand-in
// keeps.
class TradeRoadTest : public TwoPlayerLoopback {
protected:
    void SetUp() override {
        LobbyLoopback::SetUp();
        EnterAria();
    }
    // Aria made and taken into the world on the field.
    void EnterAria() {
        player = MakeCharacter("Aria");
        const mapgen::GeneratedMap field = mapgen::GenerateMap(Field);
        // A new character would start in the village, so Aria is put on the field's spawn before
        // entering.
        lobby.World().Place(player, Field, field.spawnX, field.spawnY);
        EnterWorld();
    }
    void EnterWorld() {
        Press("Enter world");
        // Positive gold stands for bags that have arrived, as the inventory object may exist
        // before them; a character with no gold would wait here in vain.
        Await([this] { return App().worldLoaded && App().gameInventory && App().gameInventory->Gold() > 0; },
              "the world entry with the bags");
    }
    // A stand-in command, delivered with the reply to the keep-alive.
    void Command(const std::string& line) {
        lobby.Command(line);
        // One keep-alive period is enough for the app to send the packet whose answer brings along
        // what the command queued.
        Tick(MobileApp::KeepaliveSeconds);
    }
    Exchange& Trade() { return *App().exchange; }
    // Into the open warehouse's cell, `count` healing potions, as a player picks them.
    void DepositPotions(std::int32_t cell, std::int32_t count) {
        // The steps build on one another: the bag row sets the item to deposit, then the target
        // cell and the count are given, and Deposit sends them. The cell must be empty beforehand,
        // because the wait at the end asks just whether something lies in it.
        Warehouse& store = *App().warehouse;
        ClickText(*store.warehouseDetails, "Deposit an item");
        for (ui::Element* row : store.warehouseDetails->QueryAll({}, "npc-commerce-row")) {
            if (row->Query<ui::Label>({}, "npc-commerce-item")->Text().starts_with("Small Healing Potion")) {
                Click(*row);
                break;
            }
        }
        // Fails here when the bags list no healing potion, as the loop above passes without a
        // click in that case.
        ASSERT_TRUE(store.warehouseDepositItem);
        Click(*store.warehouseStockView->QueryAll<ui::Button>({}, "exchange-cell").at(static_cast<std::size_t>(cell)));
        store.warehouseDetails->Query<ui::IntegerField>()->SetValue(std::to_string(count));
        ClickText(*store.warehouseDetails, "Deposit");
        Await([&] { return store.warehouseStock.contains(cell); }, "the deposit");
    }
    // Brin asks to trade, the invitation is accepted, and 2 potions and 100 gold go into the offer.
    void OfferToBrin() {
        Command("trade");
        ASSERT_TRUE(App().playerInvitation->playerInvitation) << "Brin's invitation";
        ClickText(*App().playerInvitation->playerInvitation, "Accept");
        // Brin puts up his offer unprompted after the invitation is accepted; a vnum of 0 marks an
        // offer slot still empty.
        Await([this] { return Trade().exchangeWindow && Trade().exchangePeerOffer[0].Vnum != 0; }, "Brin's offer");
        EXPECT_EQ(Trade().exchangePeerName->Text(), "Brin");
        EXPECT_EQ(Trade().exchangePeerAmount, GameTrades::PartnerGold);
        OfferPotions(Trade());
        Await([this] { return Trade().exchangeStage == Exchange::ExchangeStage::Locked && Trade().exchangePeerLocked; },
              "both offers locked");
    }

    std::int32_t player = 0;
};

TEST_F(TradeRoadTest, ItemsAndGoldChangeHandsOnceBothSidesConfirm) {
    const std::int32_t gold = App().gameInventory->Gold();
    const std::int32_t potions = Carried(App(), GameInventory::HealingPotion);
    const std::int32_t jellies = Carried(App(), GameInventory::Jelly);
    OfferToBrin();
    // Brin's bags can be read after the offers, because a locked offer has not moved anything yet.
    const std::int32_t brinGold = StandInGold(lobby, GameTrades::Partner);
    const std::int32_t brinPotions = Held(lobby, GameTrades::Partner, GameInventory::HealingPotion);
    // The number before the amount is the bag slot, left open here because OfferPotions takes the
    // last matching row.
    EXPECT_TRUE(Received("exc_list 100 1 0 2") || Received("exc_list 100 1 1 2") || Received("exc_list 100 1 2 2"));
    ASSERT_TRUE(Trade().exchangeTrade->EnabledSelf());
    Click(*Trade().exchangeTrade);
    Await([this] { return Trade().exchangePeer == 0; }, "the completed trade");
    EXPECT_TRUE(Received("req_exc 3"));
    EXPECT_EQ(App().gameInventory->Gold(), gold - 100 + GameTrades::PartnerGold);
    EXPECT_EQ(Carried(App(), GameInventory::HealingPotion), potions - 2);
    EXPECT_EQ(Carried(App(), GameInventory::Jelly), jellies + GameTrades::PartnerJellies);
    EXPECT_EQ(StandInGold(lobby, player), gold - 100 + GameTrades::PartnerGold);
    EXPECT_EQ(Held(lobby, player, GameInventory::Jelly), jellies + GameTrades::PartnerJellies);
    EXPECT_EQ(Held(lobby, GameTrades::Partner, GameInventory::HealingPotion), brinPotions + 2);
    EXPECT_EQ(StandInGold(lobby, GameTrades::Partner), brinGold + 100 - GameTrades::PartnerGold);
}

TEST_F(TradeRoadTest, ACancelledTradeLeavesBothBagsAsTheyWere) {
    const std::int32_t gold = App().gameInventory->Gold();
    const std::int32_t potions = Carried(App(), GameInventory::HealingPotion);
    OfferToBrin();
    const std::int32_t brinGold = StandInGold(lobby, GameTrades::Partner);
    const std::int32_t brinJellies = Held(lobby, GameTrades::Partner, GameInventory::Jelly);
    Click(*Trade().exchangeClose);
    EXPECT_EQ(Trade().exchangeStage, Exchange::ExchangeStage::ClosePending);
    Await([this] { return Trade().exchangePeer == 0; }, "the closed trade");
    EXPECT_TRUE(Received("exc_close 0"));
    EXPECT_EQ(App().gameInventory->Gold(), gold);
    EXPECT_EQ(Carried(App(), GameInventory::HealingPotion), potions);
    EXPECT_EQ(StandInGold(lobby, player), gold);
    EXPECT_EQ(StandInGold(lobby, GameTrades::Partner), brinGold);
    EXPECT_EQ(Held(lobby, GameTrades::Partner, GameInventory::Jelly), brinJellies);
}

TEST_F(TradeRoadTest, AShopIsOpenedSoldFromAndBoughtFromThroughItsSign) {
    PersonalShop& shop = *App().personalShop;
    // A new character sets up its shop with the action of its skill window, tapped twice.
    SkillWindow& skills = *App().skillWindow;
    skills.OpenSkillWindow();
    skills.SelectSkillTab(SkillWindow::EmotesTab);
    // Gives the newly chosen tab a tick to build its grid before the action is looked up and
    // tapped at its place.
    Tick();
    ui::Element* shopAction = skills.skillGrid->Query("skill-5");
    ASSERT_NE(shopAction, nullptr) << "the shop action";
    Headless().Tap(*shopAction);
    Headless().Tap(*shopAction);
    Await([&] { return shop.personalShopBody != nullptr; }, "the shop's setup");
    Click(*shop.personalShopBody->QueryAll<ui::Button>({}, "npc-shop-slot").at(0));
    Click(*shop.personalShopDetails->QueryAll({}, "npc-commerce-row").at(0));
    // The quantity field is filled just when the picked item offers one, so the test also holds
    // for an item sold singly.
    if (auto* quantity = shop.personalShopDetails->Query<ui::IntegerField>()) quantity->SetValue("3");
    // The price is the last text field of the details, whether or not a quantity stands before it.
    shop.personalShopDetails->QueryAll<ui::TextField>().back()->SetValue("40");
    ClickText(*shop.personalShopDetails, "Set price");
    shop.personalShopNameInput->SetValue("Aria's corner");
    ClickText(*shop.personalShopBody, "Open shop");
    Await([&] { return shop.personalShopOpen && !shop.shopStock.empty(); }, "the open shop");
    // Signs are keyed by kind and id: 1 stands for a player here, and 2 for the innkeeper further
    // down.
    const auto ownSign = App().shopSigns->worldShopBanners.find({1, player});
    ASSERT_NE(ownSign, App().shopSigns->worldShopBanners.end()) << "the sign over the owner";
    // The window and the sign name the shop alike, every word of it.
    EXPECT_EQ(ownSign->second->Query<ui::Label>("title")->Text(), "Aria's corner");
    EXPECT_EQ(shop.personalShopName, "Aria's corner");

    const std::int32_t gold = App().gameInventory->Gold();
    const std::int32_t listed = shop.shopStock.begin()->second.Vnum;
    const std::int32_t before = Carried(App(), listed);
    Command("brinbuys");
    Await([&] { return shop.personalShopSold > 0; }, "Brin's purchase");
    // Brin takes one piece at the price of 40 set above, so takings and gold grow by 40 and the
    // bags lose one.
    EXPECT_EQ(shop.personalShopSold, 40);
    EXPECT_EQ(App().gameInventory->Gold(), gold + 40);
    EXPECT_EQ(Carried(App(), listed), before - 1);
    EXPECT_EQ(lobby.Trades().Takings(player), 40);

    App().gameWindows->Close();
    Command("brinshop");
    Await(
        [this] {
            return App().world->FindActor(1, GameTrades::Partner) &&
                   App().shopSigns->worldShopBanners.contains({1, GameTrades::Partner});
        },
        "Brin and his sign");
    const std::int32_t jellies = Carried(App(), GameInventory::Jelly);
    const std::int32_t purse = App().gameInventory->Gold();
    ui::Element& sign = *App().shopSigns->worldShopBanners.at({1, GameTrades::Partner});
    Click(sign);
    Click(sign);
    Await([this] { return !App().npc->npcOffers.empty(); }, "Brin's stock");
    BuyFirstListing(*App().npc, 2);
    Await([this] { return App().npc->npcOperation == Npc::NpcOperation::None; }, "the purchase");
    EXPECT_EQ(Carried(App(), GameInventory::Jelly), jellies + 2);
    EXPECT_EQ(App().gameInventory->Gold(), purse - 2 * GameTrades::PartnerPrice);
    EXPECT_EQ(Held(lobby, player, GameInventory::Jelly), jellies + 2);

    // The window follows the shop's answer: the listing counts what is left, and a sold-out listing is gone.
    Npc& npc = *App().npc;
    // Looks the label up anew at each call, since the window may rebuild its slots. A hidden or
    // missing count reads as an empty text; the slot button itself stays even after the listing is
    // sold out, so at(0) still finds one.
    const auto firstCount = [&npc] {
        const auto* count =
            npc.npcBody->QueryAll<ui::Button>({}, "npc-shop-slot").at(0)->Query<ui::Label>({}, "npc-shop-slot-count");
        return count && count->IsDisplayed() ? count->Text() : std::string();
    };
    // Brin's listing started at 5: 2 are bought, 3 are left, and the next purchase takes those.
    Await([&] { return firstCount() == "3"; }, "the listing with 3 jellies left");
    BuyFirstListing(npc, 3);
    Await([&npc] { return npc.npcOffers.empty(); }, "the sold-out listing gone");
    EXPECT_EQ(firstCount(), "");
    EXPECT_EQ(Carried(App(), GameInventory::Jelly), jellies + 5);
}

TEST_F(TradeRoadTest, ADepositStaysInTheAccountsWarehouseForItsOtherCharacters) {
    Warehouse& store = *App().warehouse;
    const std::int32_t account = App().activeChannel->first.id;
    std::atomic<int> kept = 0;
    lobby.OnCharactersChanged([&kept] { ++kept; });
    Command("warehouse");
    ASSERT_EQ(App().gameWindows->Panel(), GameMenuPanel::Warehouse);
    const std::int32_t potions = Carried(App(), GameInventory::HealingPotion);
    DepositPotions(4, 3);
    EXPECT_GT(kept, 0) << "the store is written again";
    EXPECT_EQ(store.warehouseStock.at(4).Vnum, GameInventory::HealingPotion);
    EXPECT_EQ(store.warehouseStock.at(4).Count, 3);
    EXPECT_EQ(Carried(App(), GameInventory::HealingPotion), potions - 3);

    App().gameWindows->Close();
    ReturnToLobby();
    EnterWorld();
    EXPECT_TRUE(store.warehouseStock.empty()) << "a map entry forgets the warehouse";
    Command("warehouse");
    ASSERT_TRUE(store.warehouseStock.contains(4));
    EXPECT_EQ(store.warehouseStock.at(4).Count, 3);
    EXPECT_EQ(lobby.Warehouses().Of(account).at(4).item.quantity, 3);

    // Another character of the same account opens the same warehouse and takes one out.
    App().gameWindows->Close();
    ReturnToLobby();
    App().ShowLobby(1, 1);
    Press("Create character");
    Fill("Name", "Bram");
    Press("Create");
    Await([this] { return !App().awaitingLobbyAction; }, "the list with Bram");
    ASSERT_EQ(App().characterSlot, 1);
    EnterWorld();
    const std::int32_t bram = lobby.PlayerId(account, 1);
    ASSERT_NE(bram, player);
    // Bram starts in the village, where the innkeeper's sign takes its title from the shop-title table.
    const auto inn = App().shopSigns->worldShopBanners.find({2, 201});
    ASSERT_NE(inn, App().shopSigns->worldShopBanners.end());
    EXPECT_EQ(inn->second->Query<ui::Label>("title")->Text(), "Inn Provisions");
    const std::int32_t bramPotions = Carried(App(), GameInventory::HealingPotion);
    Command("warehouse");
    ASSERT_TRUE(store.warehouseStock.contains(4)) << "Aria's deposit";
    Click(*store.warehouseStockView->QueryAll<ui::Button>({}, "exchange-cell").at(4));
    ClickText(*store.warehouseDetails, "Withdraw");
    // contains is asked first, because at throws for a cell without an entry. One of the 3 is
    // taken, which leaves 2.
    Await([&] { return store.warehouseStock.contains(4) && store.warehouseStock.at(4).Count == 2; }, "the withdrawal");
    EXPECT_EQ(Carried(App(), GameInventory::HealingPotion), bramPotions + 1);
    EXPECT_EQ(Held(lobby, bram, GameInventory::HealingPotion), bramPotions + 1);
    EXPECT_EQ(lobby.Warehouses().Of(account).at(4).item.quantity, 2);
}

TEST_F(TradeRoadTest, TheFamilyWarehouseRecordsWhoDepositedAndWithdrewWhat) {
    Warehouse& store = *App().warehouse;
    // Run before the family exists to show that the command then reaches nobody; the text counts
    // the characters it opened for.
    EXPECT_EQ(lobby.Command("familywarehouse"), "familywarehouse: opened for 0 character(s)") << "in no family yet";
    App().SendGame("#glmk^Tidewater");
    Await([this] { return Received("#glmk^Tidewater"); }, "the new family");
    Command("familywarehouse");
    ASSERT_EQ(App().gameWindows->Panel(), GameMenuPanel::Warehouse);
    EXPECT_EQ(store.warehouseCapacity, testserver::GameWarehouses::FamilyCapacity);
    DepositPotions(0, 2);
    Click(*store.warehouseStockView->QueryAll<ui::Button>({}, "exchange-cell").at(0));
    ClickText(*store.warehouseDetails, "Withdraw");
    Await([&] { return store.warehouseStock.at(0).Count == 1; }, "the withdrawal");
    // The same account has deposited, yet its own store is empty: family and account warehouses
    // are kept apart.
    EXPECT_TRUE(lobby.Warehouses().Of(App().activeChannel->first.id).empty()) << "the account's is another";

    // The family's first page, as the keeper shows it, newest first.
    const std::vector<std::string> page = Text::SplitFields(lobby.Warehouses().HistoryPageOf(1, 0));
    // Four leading fields and one token per movement: a deposit of 2 and a withdrawal of 1 make 4
    // + 2 = 6.
    ASSERT_EQ(page.size(), 6u);
    EXPECT_EQ(page[3], "0") << "no older page";
    EXPECT_TRUE(page[4].ends_with("|Aria|withdraw|1001|1|0|0")) << page[4];
    EXPECT_TRUE(page[5].ends_with("|Aria|deposit|1001|2|0|0")) << page[5];
    for (const std::string& token : {page[4], page[5]}) {
        const auto movement = Warehouse::TryParseWarehouseMovement(token);
        ASSERT_TRUE(movement) << token << " is a movement the history window reads";
        EXPECT_EQ(movement->Character, "Aria");
    }
}

// Two characters trade and buy from each other on one map of the stand-in: Aria in the app, and Cato on a second
// game connection. Each side's part is checked in the app's bags and in both bags the stand-in keeps.
class TwoPlayerTradeRoadTest : public TradeRoadTest {
protected:
    void SetUp() override {
        LobbyLoopback::SetUp();
        // TradeRoadTest::SetUp is not called, because it would bring Aria in straight away; Cato
        // is to be connected before her.
        cato = EnterPeer("Cato");
        EnterAria();
    }
    // What the stand-in queued for the app because of Cato comes with the reply to the app's keep-alive.
    void AwaitFromPeer(const std::function<bool()>& done, std::string_view what) {
        Tick(MobileApp::KeepaliveSeconds);
        Await(done, what);
    }
    // Aria selects Cato and asks to trade through the player bar; Cato accepts the invitation, and the trade
    // window opens in the app.
    void OpenTrade() {
        App().targetHud->SetTarget(1, cato);
        Tick();
        Click(*App().playerActionBar->playerActions->Query<ui::Button>("player-trade"));
        AwaitNetwork();
        ASSERT_TRUE(Received(Text::Format("req_exc 1 {0}", cato)));
        AwaitPeer([&](const std::string& p) { return p == GameTrades::Invitation(player, "Aria"); }, "the invitation");
        PeerSend(Text::Format("#req_exc^2^{0}", player));
        AwaitPeer([&](const std::string& p) { return p == Text::Format("exc_list 1 {0} -1", player); }, "the trade");
        // Cato learns of the trade over his own connection, while the app gets its window with the
        // next keep-alive, so the two sides are awaited separately.
        AwaitFromPeer([this] { return Trade().exchangeWindow && Trade().exchangePeer == cato; }, "the trade window");
        EXPECT_EQ(Trade().exchangePeerName->Text(), "Cato");
    }
    // Aria offers 2 potions and 100 gold and locks; Cato sees the offer, offers 5 jellies and 50 gold and locks.
    void LockBothOffers() {
        OfferPotions(Trade());
        Await([this] { return Trade().exchangeStage == Exchange::ExchangeStage::Locked; }, "Aria's lock");
        AwaitPeer(
            [&](const std::string& p) {
                // The list names Aria as the peer, her 100 gold, and the potion's vnum with its
                // amount of 2.
                return p == Text::Format("exc_list 1 {0} 100 0.1.{1}.2", player, GameInventory::HealingPotion);
            },
            "Aria's offer");
        PeerSend("exc_list 50 2 0 5");
        AwaitPeer([](const std::string& p) { return p == "msgi 0 EXCHANGE_OFFER_UPDATED"; }, "Cato's lock");
        AwaitFromPeer([this] { return Trade().exchangePeerLocked; }, "Cato's offer");
        EXPECT_EQ(Trade().exchangePeerAmount, 50);
        EXPECT_EQ(Trade().exchangePeerOffer[0].Vnum, GameInventory::Jelly);
        EXPECT_EQ(Trade().exchangePeerOffer[0].Count, 5);
    }
    // Both characters' bags, in the app and at the stand-in.
    struct Purses {
        std::int32_t gold, potions, jellies, peerGold, peerPotions, peerJellies;
        bool operator==(const Purses&) const = default;
    };
    Purses Count() {
        return {App().gameInventory->Gold(),
                Carried(App(), GameInventory::HealingPotion),
                Carried(App(), GameInventory::Jelly),
                StandInGold(lobby, cato),
                Held(lobby, cato, GameInventory::HealingPotion),
                Held(lobby, cato, GameInventory::Jelly)};
    }
    void ExpectStandInAgrees(const Purses& purses) {
        EXPECT_EQ(StandInGold(lobby, player), purses.gold);
        EXPECT_EQ(Held(lobby, player, GameInventory::HealingPotion), purses.potions);
        EXPECT_EQ(Held(lobby, player, GameInventory::Jelly), purses.jellies);
    }

    std::int32_t cato = 0;
};

TEST_F(TwoPlayerTradeRoadTest, ItemsAndGoldChangeHandsOnceBothPlayersConfirm) {
    const Purses before = Count();
    OpenTrade();
    LockBothOffers();
    Click(*Trade().exchangeTrade);
    AwaitNetwork();
    EXPECT_TRUE(Received("req_exc 3"));
    EXPECT_NE(Trade().exchangePeer, 0) << "the trade waits for Cato's confirmation";
    EXPECT_EQ(Count(), before) << "nothing changes hands before both confirm";
    PeerSend("req_exc 3");
    // exc_close carries 1 for a completed trade and 0 for a cancelled one.
    AwaitPeer([](const std::string& p) { return p == "exc_close 1"; }, "the completed trade");
    AwaitFromPeer([this] { return Trade().exchangePeer == 0 && !Trade().exchangeWindow; }, "the closed window");
    const Purses after = Count();
    // Aria gives 100 and gets 50, a net loss of 50 that Cato gains, so the gold of both together
    // is unchanged.
    EXPECT_EQ(after.gold, before.gold - 100 + 50);
    EXPECT_EQ(after.potions, before.potions - 2);
    EXPECT_EQ(after.jellies, before.jellies + 5);
    EXPECT_EQ(after.peerGold, before.peerGold + 100 - 50);
    EXPECT_EQ(after.peerPotions, before.peerPotions + 2);
    EXPECT_EQ(after.peerJellies, before.peerJellies - 5);
    ExpectStandInAgrees(after);
    // The match stops at the prefix, so it does not matter which slot took the potions.
    EXPECT_TRUE(std::any_of(peerPackets.begin(), peerPackets.end(), [](const std::string& p) {
        return p.starts_with("ivn 1 ");
    })) << "Cato's client is told of the potions";
    EXPECT_TRUE(PeerReceived(Text::Format("gold {0}", after.peerGold)));
}

TEST_F(TwoPlayerTradeRoadTest, ATradeCancelledByTheOtherPlayerLeavesBothBagsAsTheyWere) {
    const Purses before = Count();
    OpenTrade();
    LockBothOffers();
    PeerSend("exc_close 0");
    AwaitPeer([](const std::string& p) { return p == "exc_close 0"; }, "the cancelled trade");
    AwaitFromPeer([this] { return Trade().exchangePeer == 0 && !Trade().exchangeWindow; }, "the closed window");
    EXPECT_EQ(Count(), before);
    ExpectStandInAgrees(before);
    // Both characters are released, so neither is left bound to a trade that is over.
    EXPECT_FALSE(lobby.Trades().Trading(player));
    EXPECT_FALSE(lobby.Trades().Trading(cato));
}

TEST_F(TwoPlayerTradeRoadTest, AShopSignOverTheOtherPlayerOpensItsStockToBuyFrom) {
    // The first listing puts up 3 tusks at 25 apiece. A listing is four numbers, and the loop
    // fills the other places with zeros up to ShopListings, so that the name, which contains a
    // space here, comes last.
    std::string listings = Text::Format("m_shop 0 2 1 3 {0}", TuskPrice);
    for (std::int32_t i = 1; i < GameTrades::ShopListings; ++i) listings += " 0 0 0 0";
    PeerSend(listings + " Cato's tusks");
    AwaitPeer([](const std::string& p) { return p == "pshopst 1"; }, "Cato's open shop");
    AwaitFromPeer([this] { return App().shopSigns->worldShopBanners.contains({1, cato}); }, "the sign over Cato");

    const std::int32_t gold = App().gameInventory->Gold();
    const std::int32_t tusks = Carried(App(), GameInventory::Tusk);
    const std::int32_t peerGold = StandInGold(lobby, cato);
    ui::Element& sign = *App().shopSigns->worldShopBanners.at({1, cato});
    Click(sign);
    Click(sign);
    Await([this] { return !App().npc->npcOffers.empty(); }, "Cato's stock");
    EXPECT_TRUE(Received(Text::Format("npc_req 1 {0}", cato)));
    BuyFirstListing(*App().npc, 2);
    Await([this] { return App().npc->npcOperation == Npc::NpcOperation::None; }, "the purchase");
    EXPECT_EQ(Carried(App(), GameInventory::Tusk), tusks + 2);
    EXPECT_EQ(App().gameInventory->Gold(), gold - 2 * TuskPrice);
    EXPECT_EQ(Held(lobby, player, GameInventory::Tusk), tusks + 2);
    // Two tusks at 25 make the 50 reported to Cato, and the sale leaves 1 of the 3 in the listing.
    AwaitPeer([](const std::string& p) { return p == Text::Format("sell_list {0} 0.0.1", 2 * TuskPrice); },
              "Cato's sale");
    // Cato began with 7 tusks and listed 3 of them; the sale takes 2 from his bags and the unsold
    // ones stay there.
    EXPECT_EQ(Held(lobby, cato, GameInventory::Tusk), 7 - 2);
    EXPECT_EQ(StandInGold(lobby, cato), peerGold + 2 * TuskPrice);
    EXPECT_EQ(lobby.Trades().Takings(cato), 2 * TuskPrice);
}

}  // namespace
}  // namespace quorvel
