/*
 * Exercises the NPC window from conversation to shop, sale and crafting, comparing what is shown
 * and sent with the server packets fed in. Talk opens the keeper's conversation, Choose presses
 * one of its buttons, and Stock answers a shop request with a list of offers. Requests leave an
 * operation pending until an answer or a time-out ends it, so the order of press, packet and clock
 * advance matters in these tests. Parsers for offers and recipes are also called directly with
 * malformed input. The tests share the bags and gold given by the fixture's constructor, and many
 * expected counts depend on them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileUi.h"
#include "content/MobileContentAssets.h"
#include "content/MobileInventory.h"
#include "economy/Npc.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/IntegerField.h"
#include "platform/ui/controls/Label.h"
#include "play/StatusHud.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

using Packets = std::vector<std::string>;
using Offer = Npc::ShopOffer;

// The packets in this file spell out 201 and 7 as text, so a change to either constant must be
// carried into those strings too.
constexpr std::int32_t Keeper = 201;
constexpr std::int32_t Dialog = 7;

// A shopkeeper's conversation: two tabs, a page of news, the crafting list and a server action.
constexpr const char* Script = R"(t Keeper
s 0
c <img=2302>Welcome, <pname>!
b Potions.shopping 0 0
b Gems.shopping 1 5
b Potions again.shopping 0 9
b News.n_talk 1 0
b Craft.n_run 14 0
b Teleport.n_run 16 2
b Lost page.n_talk 4 0
b Goodbye.n_talk 100 0
s 1
c Nothing new.
b Back.n_talk 0 0
)";

// In the world on a shown HUD page, with the keeper's script known and the bags of a few items and 2500 gold.
class NpcWindowTest : public testing::Test {
protected:
    NpcWindowTest() : connection(headless.EnterWorld(77)) {
        App().panel->Root().Add(page);
        App().AttachGameMenu(page);
        // The script cache is marked with the current content revision, so that the script put in
        // by hand counts as up to date.
        Npc().npcScriptRevision = MobileContentAssets::Revision();
        Npc().npcScripts[Dialog] = std::make_shared<const NpcConversation>(NpcConversation::Parse(Script));
        for (const char* packet : {"gold 2500", "inv 1 0.1001.12 1.1002.5", "inv 2 0.2001.7 1.2002.3"}) Receive(packet);
        // Drops what entering the world has sent, so tests compare their own packets alone.
        connection.sent.clear();
    }

    MobileApp& App() { return headless.App(); }
    quorvel::Npc& Npc() { return *App().npc; }
    void Receive(const std::string& packet) { App().HandleGameWindowPacket(GamePacket(packet)); }
    void Talk() {
        // The request comes first because it sets the id that the answer must name; an answer for
        // another NPC opens nothing.
        Npc().OpenNpcInteraction(Keeper);
        Receive("npc_req 2 201 7");
    }
    std::vector<std::string> Choices() {
        std::vector<std::string> labels;
        if (!Npc().npcBody) return labels;
        for (auto* button : Npc().npcBody->QueryAll<ui::Button>({}, "npc-dialogue-choice"))
            labels.push_back(button->Text());
        return labels;
    }
    // A tap; what it starts waits from the next frame on.
    void Press(ui::Element& element) {
        ui::ClickEvent click;
        element.SendEvent(click);
        headless.Step();
    }
    void Choose(const std::string& label) {
        for (auto* button : Npc().npcBody->QueryAll<ui::Button>()) {
            // Returns at once, because the press may redraw or close the window and the remaining
            // pointers of the query could then be stale. The label must match in full, which keeps
            // Potions apart from Potions again.
            if (button->Text() == label) return Press(*button);
        }
        ADD_FAILURE() << "no choice " << label;
    }
    // The shop list of the keeper with these entries.
    void Stock(const std::string& entries) { Receive("n_inv 2 201 0 100 " + entries); }
    // The detail holds the element with quantity and total first and the confirm button second.
    // The result is null while nothing is selected.
    ui::Button* Confirm() { return Npc().npcDetail ? Npc().npcDetail->second.get() : nullptr; }
    std::string Notice() { return Npc().npcNotice ? Npc().npcNotice->Text() : "(closed)"; }

    HeadlessApp headless;
    RecordingConnection& connection;
    ElementRef page = MobileUi::Element("hud");
};

TEST_F(NpcWindowTest, AConversationShowsItsPageAndItsChoicesAct) {
    // Set before talking, since the page puts this name in place of <pname> when it is shown.
    App().statusHud->statusName = "Aria";
    Talk();
    ASSERT_TRUE(Npc().npcOverlay);
    EXPECT_EQ(connection.sent, Packets{"npc_req 2 201"});
    EXPECT_EQ(Npc().npcTitle->Text(), "Keeper") << "the script's title while the world has no name for the NPC";
    const auto copy = Npc().npcBody->QueryAll<ui::Label>({}, "npc-dialogue-copy");
    ASSERT_EQ(copy.size(), 1u);
    EXPECT_EQ(copy[0]->Text(), "Welcome, Aria!");
    EXPECT_EQ(Npc().npcBody->QueryAll({}, "npc-dialogue-portrait").size(), 1u);
    EXPECT_EQ(Choices(), (std::vector<std::string>{"Potions", "Gems", "Potions again", "News", "Craft", "Teleport",
                                                   "Lost page", "Goodbye"}));

    Choose("News");
    EXPECT_EQ(Npc().npcDialoguePage, 1);
    EXPECT_EQ(Choices(), std::vector<std::string>{"Back"});
    Choose("Back");
    Choose("Lost page");
    EXPECT_FALSE(Npc().npcOverlay) << "a page the script lacks closes the window";
    EXPECT_EQ(page->ChildCount(), 0u);

    Talk();
    // The script has no page 100 either, so this choice ends the conversation in the same way as
    // Lost page.
    Choose("Goodbye");
    EXPECT_FALSE(Npc().npcOverlay);
    EXPECT_EQ(Npc().npcInteractionId, 0);

    Talk();
    connection.sent.clear();
    Choose("Craft");
    EXPECT_TRUE(Npc().npcOverlay) << "the window stays while the list is asked for";
    // The command's two numbers are followed by 2 and the keeper's id, the same pair that npc_req
    // carries.
    EXPECT_EQ(connection.sent, Packets{"n_run 14 0 2 201"});
    EXPECT_EQ(Npc().npcOperation, Npc::NpcOperation::Shop);

    // The shop operation is still pending here; closing the window lets the Teleport part begin
    // with a new conversation.
    Npc().CloseNpcPanel();
    Talk();
    connection.sent.clear();
    Choose("Teleport");
    EXPECT_FALSE(Npc().npcOverlay);
    EXPECT_EQ(Npc().npcInteractionId, Keeper) << "the NPC stays named for its answer";
    EXPECT_EQ(connection.sent, Packets{"n_run 16 2 2 201"});
}

TEST_F(NpcWindowTest, AConversationOfThePlayerAloneSendsOnlyItsOwnRunners) {
    Npc().npcScripts[8] = std::make_shared<const NpcConversation>(NpcConversation::Parse(
        "s 0\nb Shop.shopping 0 0\nb Six.n_run 6 0\nb Odd.n_run 6 1\nb Craft.n_run 14 0\nb Other.n_run 144 0"));
    struct Case {
        const char* choice;
        bool closes;
        Packets sent;
    };
    // Shopping, 14 0 and 6 1 send nothing and leave the window open. The runners 6 0 and 144 0 go
    // out with 1 and the player's id 77 where an NPC's runner has 2 and the NPC's id.
    const Case cases[] = {
        {"Shop", false, {}},
        {"Odd", false, {}},
        {"Craft", false, {}},
        {"Six", true, {"n_run 6 0 1 77"}},
        {"Other", true, {"n_run 144 0 1 77"}},
    };
    for (const Case& c : cases) {
        // Starts from a real NPC id, so that the 0 expected below shows the packet has reset it.
        Npc().npcInteractionId = Keeper;
        Receive("npc_req 1 77 8");
        ASSERT_TRUE(Npc().npcOverlay);
        EXPECT_EQ(Npc().npcInteractionId, 0) << "a conversation of the player alone has no NPC";
        connection.sent.clear();
        Choose(c.choice);
        EXPECT_EQ(Npc().npcOverlay == nullptr, c.closes) << c.choice;
        EXPECT_EQ(connection.sent, c.sent) << c.choice;
        Npc().CloseNpcPanel();
    }
    Receive("npc_req 1 78 8");
    EXPECT_FALSE(Npc().npcOverlay) << "another player's id";
    Npc().npcInteractionId = 300;
    Receive("npc_req 2 201 7");
    EXPECT_FALSE(Npc().npcOverlay) << "an NPC other than the one asked";
    Npc().npcInteractionId = Keeper;
    Receive("npc_req 2 201 404");
    EXPECT_FALSE(Npc().npcOverlay) << "a script this build lacks";
}

TEST_F(NpcWindowTest, TheWindowClosesWhenItsNpcOrShopOwnerLeaves) {
    struct Case {
        const char* packet;
        std::int32_t shopType;
        bool closes;
    };
    // With shop type 1 the id belongs to a player, so out 1 closes the window; with type 0 it
    // belongs to an NPC and out 2 does. The same id under the other kind, or a kind that does not
    // parse, changes nothing.
    const Case cases[] = {
        {"out 2 201", 0, true}, {"out 2 202", 0, false}, {"out 3 201", 0, false},
        {"out 1 201", 1, true}, {"out 1 201", 2, false}, {"out x 201", 2, false},
    };
    for (const Case& c : cases) {
        Npc().npcInteractionId = Keeper;
        ASSERT_TRUE(Npc().ShowNpcPanel("Keeper", false));
        Npc().npcShopType = c.shopType;
        Receive(c.packet);
        EXPECT_EQ(Npc().npcOverlay == nullptr, c.closes) << c.packet << " " << c.shopType;
        Npc().CloseNpcPanel();
    }
}

TEST_F(NpcWindowTest, ShopEntriesAreReadByTheirShopsRules) {
    struct Case {
        std::int32_t shopType;
        bool skill;
        const char* entry;
        std::vector<Offer> offers;
    };
    // An offer holds slot, vnum, largest amount, price and the skill mark. Entries starting with 0
    // have six parts and the price last, so 0.2.1001.7.8.40 costs 40; the others have five. Shop
    // type 2 allows 99 of an item. Type 1 takes the amount from the entry within 1 to 255, so 300
    // becomes 255 and 0 or x becomes 1. A negative or overflowing price, vnum 0, a negative first
    // part or a missing part drops the entry. A skill entry is a bare vnum that also serves as the
    // slot.
    const Case cases[] = {
        {2, false, "1.3.1001.5.2147483647", {{3, 1001, 99, 2147483647, false}}},
        {2, false, "1.3.1001.5.2147483648", {}},
        {2, false, "1.3.1001.5.-1", {}},
        {2, false, "0.0.1001.7.8.40", {{0, 1001, 99, 40, false}}},
        {1, false, "0.2.1001.7.8.40", {{2, 1001, 1, 40, false}}},
        {1, false, "2.4.1002.300.15", {{4, 1002, 255, 15, false}}},
        {1, false, "2.4.1002.0.15", {{4, 1002, 1, 15, false}}},
        {1, false, "2.4.1002.x.15", {{4, 1002, 1, 15, false}}},
        {2, false, "1.3.0.5.10", {}},
        {2, false, "-1.3.1001.5.10", {}},
        {2, false, "1.3.1001.5", {}},
        {2, false, "77", {}},
        {2, true, "77", {{77, 77, 1, 0, true}}},
        {2, true, "0", {}},
    };
    for (const Case& c : cases) {
        const GamePacket fields(std::string("n_inv 2 201 0 0 ") + c.entry);
        EXPECT_EQ(Npc::ReadShopOffers(fields, c.shopType, c.skill), c.offers) << c.entry;
    }
}

TEST_F(NpcWindowTest, TheBuySideHasACellPerSlotFrom20To160) {
    struct Case {
        std::vector<Offer> offers;
        bool skill;
        std::int32_t cells;
    };
    std::vector<Offer> slots0to24;
    for (std::int32_t slot = 0; slot < 25; ++slot) slots0to24.push_back({slot, 1001, 99, 5, false});
    std::vector<Offer> skills(30, Offer{1, 1, 1, 0, true});
    // For items the count is the highest slot plus one, held between 20 and 160: slot 24 gives 25
    // and slot 2 gives 20. Slot 2147483647 must reach 160 without the addition overflowing. Skills
    // count by number, so thirty offers that share slot 1 still get 30 cells.
    const Case cases[] = {
        {slots0to24, false, 25},
        {{{300, 1001, 99, 5, false}}, false, 160},
        {{{0, 1, 99, 5, false}, {1, 2, 99, 5, false}, {2, 3, 99, 5, false}}, false, 20},
        {{{2147483647, 1, 99, 5, false}}, false, 160},
        {{}, false, 20},
        {skills, true, 30},
    };
    for (const Case& c : cases) EXPECT_EQ(Npc::ShopCellCount(c.offers, c.skill), c.cells);

    Talk();
    Choose("Potions");
    // Slot 0 is offered twice and slot 1 not at all. Slot 300 raises the grid to its limit of 160
    // cells but lies beyond the last of them.
    Stock("1.0.1001.99.25 1.0.1002.99.30 1.300.1003.99.8 1.2.1003.99.8");
    const auto stock = Npc().npcBody->QueryAll<ui::Button>({}, "npc-shop-slot");
    ASSERT_EQ(stock.size(), 160u);
    EXPECT_EQ(stock[0]->Tooltip(), "Small Healing Potion · 25 G") << "the first offer of a slot wins";
    EXPECT_EQ(stock[2]->Tooltip(), "Fresh Bread · 8 G");
    EXPECT_EQ(stock[1]->Tooltip(), "");

    // A skill shop of three skills: one cell each, the rest of the 20 empty, and no Buy/Sell tabs.
    Receive("n_inv 2 201 0 1 1 2 3");
    ASSERT_TRUE(Npc().npcSkillShop);
    const auto skillCells = Npc().npcBody->QueryAll<ui::Button>({}, "npc-shop-slot");
    ASSERT_EQ(skillCells.size(), 20u);
    EXPECT_EQ(skillCells[0]->Tooltip(), "Blade Strike");
    EXPECT_EQ(skillCells[3]->Tooltip(), "");
    EXPECT_EQ(Npc().npcBody->QueryAll<ui::Button>({}, "npc-commerce-tab").size(), 3u) << "conversation and two tabs";
}

TEST_F(NpcWindowTest, APurchaseIsOneOperationWithItsTimeOut) {
    Talk();
    Choose("Potions");
    // The button's shopping 0 0 is sent with a further 0 and the keeper's id.
    EXPECT_EQ(connection.sent.back(), "shopping 0 0 0 201");
    EXPECT_EQ(Notice(), "Opening shop…");
    Stock("1.0.1001.99.25");
    EXPECT_EQ(Npc().npcOperation, Npc::NpcOperation::None);
    EXPECT_EQ(Npc().npcBody->Query<ui::Label>({}, "npc-balance")->Text(), "Gold  2,500");
    const auto tabs = Npc().npcBody->QueryAll<ui::Button>({}, "npc-commerce-tab");
    std::vector<std::string> labels;
    for (auto* tab : tabs) labels.push_back(tab->Text());
    EXPECT_EQ(labels, (std::vector<std::string>{"Conversation", "Buy", "Sell", "Potions", "Gems"}))
        << "the conversation's two tab numbers, the first button of each";

    struct Typed {
        int value;
        std::string sent;
    };
    // The amount is held between 1 and the offer's 99: 0 and -4 buy 1 for 25 G, 7 costs 175 G, and
    // 500 becomes 99 for 2,475 G, which the 2500 gold still covers.
    for (const Typed& typed : {Typed{0, "buy 2 201 0 1"}, Typed{-4, "buy 2 201 0 1"}, Typed{7, "buy 2 201 0 7"},
                               Typed{500, "buy 2 201 0 99"}}) {
        // The slot is pressed again in each round, so the quantity field is looked up afresh
        // instead of being kept from the round before.
        Press(*Npc().npcBody->QueryAll<ui::Button>({}, "npc-shop-slot")[0]);
        auto* quantity = Npc().npcDetail->first->Query<ui::IntegerField>({}, "npc-quantity");
        ASSERT_TRUE(quantity);
        quantity->SetIntValue(typed.value);
        EXPECT_EQ(Npc().npcDetail->first->Query<ui::Label>({}, "npc-total")->Text(),
                  Text::Format("{0:N0} G", 25 * Npc::ClampQuantity(typed.value, 99)));
        connection.sent.clear();
        Press(*Confirm());
        EXPECT_EQ(connection.sent, Packets{typed.sent});
        EXPECT_EQ(Notice(), "Waiting for the shop…");
        EXPECT_FALSE(Confirm()->EnabledSelf());
        // The click goes straight to the element, so this also checks that a disabled button
        // starts nothing.
        Press(*Confirm());
        EXPECT_EQ(connection.sent.size(), 1u) << "one operation at a time";
        Receive("s_memoi 1 BUY_ITEM_VALIDE");
        EXPECT_EQ(Npc().npcOperation, Npc::NpcOperation::None);
        EXPECT_TRUE(Confirm()->EnabledSelf());
    }

    // The item from the last round is still selected. The time-out lies at four seconds: 3.9 is
    // too early, and 0.2 more makes 4.1.
    Press(*Confirm());
    headless.Advance(3.9);
    EXPECT_EQ(Notice(), "Waiting for the shop…");
    headless.Advance(0.2);
    EXPECT_EQ(Notice(), "The server did not confirm this action.");

    // A time-out of an operation that has ended and been followed by another does not end the newer one.
    Press(*Confirm());
    headless.Advance(2);
    Receive("s_memoi 1 NOT_ENOUGH_MONEY");
    EXPECT_EQ(Notice(), "You do not have enough gold.");
    Press(*Confirm());
    // It is now 4.1 seconds since the first purchase but 2.1 since the second, so the first one's
    // time-out has come due and must be ignored. Two more seconds bring the second to 4.1 and end
    // it.
    headless.Advance(2.1);
    EXPECT_EQ(Notice(), "Waiting for the shop…");
    headless.Advance(2);
    EXPECT_EQ(Notice(), "The server did not confirm this action.");
}

TEST_F(NpcWindowTest, ASaleNamesTheHeldItemWhileItIsCurrent) {
    Talk();
    Choose("Potions");
    Stock("1.0.1001.99.25");
    // Index 2 is Sell, after Conversation and Buy.
    Press(*Npc().npcBody->QueryAll<ui::Button>({}, "npc-commerce-tab")[2]);
    ASSERT_TRUE(Npc().npcSelling);
    const auto cells = Npc().npcBody->QueryAll<ui::Button>({}, "npc-shop-slot");
    ASSERT_GE(cells.size(), 20u);
    EXPECT_EQ(cells[0]->Tooltip(), "Small Healing Potion · 5 G");
    Press(*cells[0]);
    connection.sent.clear();
    Press(*Confirm());
    // The sale names bag 1, slot 0 and an amount of 1, which is where the fixture's inv packet put
    // the potions.
    EXPECT_EQ(connection.sent, Packets{"sell 2 201 1 0 1"});
    Receive("ivn 1 0.1001.11");
    Receive("s_memoi 1 SELL_ITEM_VALIDE");
    EXPECT_EQ(Notice(), "Item sold.");
    EXPECT_EQ(Npc().npcBody->QueryAll<ui::Button>({}, "npc-shop-slot")[0]->Tooltip(), "Small Healing Potion · 5 G");

    // Selecting takes the stack as it is now, at 11 potions. The next packet makes it 10, so the
    // confirmation no longer matches the bag and must send nothing.
    Press(*Npc().npcBody->QueryAll<ui::Button>({}, "npc-shop-slot")[0]);
    Receive("ivn 1 0.1001.10");  // the held copy goes stale
    connection.sent.clear();
    Press(*Confirm());
    EXPECT_EQ(connection.sent, Packets{});
    EXPECT_EQ(Notice(), "This item changed. Select it again.");
}

TEST_F(NpcWindowTest, CraftingPacketsAreStrict) {
    // Recipe vnums are kept in their order if they lie within 1 to 65535; 0, -5, 70000 and x are
    // skipped without spoiling the rest.
    EXPECT_EQ(Npc::ReadCraftRecipes(GamePacket("m_list 2 22 0 -5 70000 1001 65535 x")),
              (std::vector<std::int32_t>{22, 1001, 65535}));
    struct Case {
        const char* packet;
        std::optional<std::pair<std::int32_t, std::vector<Npc::CraftMaterial>>> answer;
    };
    // An answer is a first number, then pairs of vnum and amount, then a closing -1. Amounts of
    // one vnum are added where it first stood, so 2002 with 3 and 1 gives 4 ahead of 2001. Unlike
    // the recipe list, one bad part rejects the whole packet: no closing -1, half a pair, a first
    // number or vnum of 0, or an amount outside 1 to 32767.
    const Case cases[] = {
        {"m_list 3 1 2099 5 2099 3 -1", std::pair(1, std::vector<Npc::CraftMaterial>{{2099, 8}})},
        {"m_list 3 2 2002 3 2001 4 2002 1 -1", std::pair(2, std::vector<Npc::CraftMaterial>{{2002, 4}, {2001, 4}})},
        {"m_list 3 1 2099 5 2099 3", std::nullopt},
        {"m_list 3 1 2099 5 2099 -1", std::nullopt},
        {"m_list 3 1 2099 5 2099 3 7 -1", std::nullopt},
        {"m_list 3 0 2099 5 -1", std::nullopt},
        {"m_list 3 1 2099 0 -1", std::nullopt},
        {"m_list 3 1 2099 32768 -1", std::nullopt},
        {"m_list 3 1 0 5 -1", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Npc::ReadCraftAnswer(GamePacket(c.packet)), c.answer) << c.packet;

    // Many pairs of one item sum without wrapping.
    std::string many = "m_list 3 1";
    // The sum is 70000 * 32767 = 2293690000, above the 32-bit limit, so the total must stop at
    // 2147483647.
    for (int i = 0; i < 70000; ++i) many += " 2099 32767";
    const auto summed = Npc::ReadCraftAnswer(GamePacket(many + " -1"));
    ASSERT_TRUE(summed);
    EXPECT_EQ(summed->second, (std::vector<Npc::CraftMaterial>{{2099, 2147483647}}));
}

TEST_F(NpcWindowTest, CraftingWaitsForItsPreviewAndItsConfirmation) {
    Talk();
    Choose("Craft");
    Receive("m_list 2 22 1001");
    ASSERT_TRUE(Npc().craftOverlay);
    EXPECT_FALSE(Npc().npcOverlay) << "the crafting window replaces the NPC window";
    // Both grids have a fixed number of cells, however few recipes or materials there are.
    EXPECT_EQ(Npc().craftRecipeGrid->ChildCount(), 20u);
    EXPECT_EQ(Npc().craftMaterialGrid->ChildCount(), 10u);

    connection.sent.clear();
    Npc().SelectCraftRecipe(22);
    headless.Step();
    EXPECT_EQ(connection.sent, Packets{"pdt 1 22"});
    Npc().SelectCraftRecipe(1001);
    EXPECT_EQ(connection.sent.size(), 1u) << "another recipe waits for the preview";
    // The preview has a time-out of its own, and once it has passed a recipe can be selected
    // again.
    headless.Advance(4.1);
    EXPECT_EQ(Npc().craftNotice->Text(), "Recipe unavailable.");

    Npc().SelectCraftRecipe(22);
    Receive("m_list 3 1 2002 3 2001 8 -1");
    const auto cells = Npc().craftMaterialGrid->QueryAll<ui::Label>({}, "craft-amount");
    ASSERT_EQ(cells.size(), 2u);
    // Held amounts stand before needed ones. The fixture's bag 2 has three of 2002 and seven of
    // 2001, so one material is short and the button stays off.
    EXPECT_EQ(cells[0]->Text(), "3/3");
    EXPECT_EQ(cells[1]->Text(), "7/8");
    EXPECT_EQ(Npc().craftMaterialGrid->QueryAll({}, "craft-material-missing").size(), 1u);
    EXPECT_FALSE(Npc().craftButton->EnabledSelf());
    // One more 2001 arrives in another slot; amounts are summed over slots, so 7 + 1 meets the 8
    // needed.
    Receive("ivn 2 2.2001.1");
    EXPECT_TRUE(Npc().craftButton->EnabledSelf()) << "an inventory packet redraws the counts";

    // This is the keep-open mark: with it the window remains after the confirmation and shows the
    // progress itself.
    Receive("wopen 27 0");
    Npc().ConfirmCraft();
    ASSERT_TRUE(Npc().craftQuestion);
    connection.sent.clear();
    Press(*Npc().craftQuestion->QueryAll<ui::Button>()[0]);
    // The preview was asked for with pdt 1, while the crafting itself goes out as pdt 0 for the
    // same recipe.
    EXPECT_EQ(connection.sent, Packets{"pdt 0 22"});
    EXPECT_EQ(Npc().craftNotice->Text(), "Crafting…");
    EXPECT_FALSE(Npc().craftButton->EnabledSelf());
    // Crafting waits five seconds, longer than the four of a purchase: nothing has changed at 4.9,
    // and at 5.1 it has run out.
    headless.Advance(4.9);
    EXPECT_EQ(Npc().craftNotice->Text(), "Crafting…");
    headless.Advance(0.2);
    EXPECT_EQ(Npc().craftNotice->Text(), "Crafting was not confirmed.");

    // Without the keep-open mark the window closes and the answer comes on the status line.
    Receive("m_list 2 22");
    Npc().SelectCraftRecipe(22);
    // The bag's three of 2002 cover this recipe, so it can be confirmed at once.
    Receive("m_list 3 1 2002 3 -1");
    Npc().ConfirmCraft();
    Press(*Npc().craftQuestion->QueryAll<ui::Button>()[0]);
    EXPECT_FALSE(Npc().craftOverlay);
    // The packet names the player's id 77. The request outlives the closed window, and this answer
    // is what clears it.
    Receive("guri 19 1 77 1324");
    EXPECT_FALSE(Npc().craftRequest);
    EXPECT_EQ(App().statusHud->statusNotice, "Crafted successfully.");
}

}  // namespace
}  // namespace quorvel
