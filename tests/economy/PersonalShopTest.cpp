/*
 * Plays the life of a player's own shop against a headless app: asking to open one, filling its
 * listings, submitting them, following sales, and closing or being refused. Packets go in as text
 * through the game window handler, clicks go to the real buttons, and the results are read from
 * the shop's fields and from the packets recorded on the connection. Each fixture test starts with
 * the shop window open and an empty packet record, so exact comparisons of what was sent hold. The
 * first test needs no app and checks the reading of stock tokens, counts and prices alone.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileUi.h"
#include "content/MobileItems.h"
#include "economy/PersonalShop.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/IntegerField.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextField.h"
#include "support/HeadlessApp.h"
#include "support/RecordingConnection.h"

namespace quorvel {
namespace {

using Packets = std::vector<std::string>;
using Entry = PersonalShop::StockEntry;

// In the world as player 77 on a shown HUD page, with 150 of item 1001 in bag 1 slot 0 and 30 of 1002 in slot 1.
class PersonalShopTest : public testing::Test {
protected:
    // The page must hang under the panel and carry the game menu before packets arrive. The record
    // is emptied at the end so that SetUp can compare it with a single packet.
    PersonalShopTest() : connection(headless.EnterWorld(77)) {
        App().panel->Root().Add(page);
        App().AttachGameMenu(page);
        Receive("inv 1 0.1001.150 1.1002.30");
        connection.sent.clear();
    }

    MobileApp& App() { return headless.App(); }
    PersonalShop& Shop() { return *App().personalShop; }
    void Receive(const std::string& packet) { App().HandleGameWindowPacket(GamePacket(packet)); }
    std::vector<ui::Button*> Cells() { return Shop().personalShopBody->QueryAll<ui::Button>({}, "npc-shop-slot"); }
    std::vector<ui::Element*> Rows() { return Shop().personalShopDetails->QueryAll({}, "npc-commerce-row"); }
    static void Click(ui::Element& element) {
        ui::ClickEvent click;
        element.SendEvent(click);
    }
    // Clicks the first button in the shop body whose whole text matches and returns at once. FAIL
    // ends this helper alone, so the calling test runs on after a missing button.
    void TapText(const std::string& text) {
        for (ui::Button* button : Shop().personalShopBody->QueryAll<ui::Button>()) {
            if (button->Text() == text) return Click(*button);
        }
        FAIL() << "no " << text;
    }
    // Lists the chooser's row in that listing slot with a quantity and a price.
    void List(std::size_t slot, std::size_t row, const std::string& quantity, const std::string& price) {
        Click(*Cells().at(slot));
        Click(*Rows().at(row));
        // The quantity is typed only if the form has an integer field. The price goes into the
        // last text field, and both must be set before "Set price" reads them.
        if (auto* field = Shop().personalShopDetails->Query<ui::IntegerField>()) field->SetValue(quantity);
        std::vector<ui::TextField*> fields = Shop().personalShopDetails->QueryAll<ui::TextField>();
        fields.back()->SetValue(price);
        TapText("Set price");
    }
    // Opening is a round trip: the request sends "m_shop 2", and the window appears on the answer
    // "ishop". This stands here rather than in the constructor because the ASSERT macros return
    // from their function, which a constructor does not allow.
    void SetUp() override {
        App().personalShop->RequestPersonalShop();
        ASSERT_EQ(connection.sent, Packets{"m_shop 2"});
        Receive("ishop");
        ASSERT_EQ(App().gameWindows->Panel(), GameMenuPanel::PersonalShop);
        headless.Step();
        connection.sent.clear();
    }

    // Declared before the connection because members are initialised in this order and the
    // connection comes from headless.EnterWorld.
    HeadlessApp headless;
    RecordingConnection& connection;
    ElementRef page = MobileUi::Element("hud");
};

TEST(PersonalShopEntries, StockEntriesCountsAndPrices) {
    struct Case {
        const char* token;
        std::optional<std::pair<std::int32_t, Entry>> read;
    };
    // The first number of a token decides how the rest is read. "0.4.1012.9.7.5000" is slot 4 with
    // one piece, the 7 kept and a price of 5000, while "1.4.2070.12.300.0" is slot 4 with 12
    // pieces at 300. Refused are slot 20, a count of 100, a price or item of 0, five parts, a
    // leading 3, and a price of 2^63, one more than a signed 64-bit number holds.
    const Case cases[] = {
        {"0.4.1012.9.7.5000", std::pair(4, Entry{1012, 1, 7, 5000})},
        {"1.4.2070.12.300.0", std::pair(4, Entry{2070, 12, 0, 300})},
        {"1.4.2070.12.9000000000.0", std::pair(4, Entry{2070, 12, 0, 9000000000})},
        {"1.20.2070.12.300.0", std::nullopt},
        {"1.4.2070.100.300.0", std::nullopt},
        {"1.4.2070.12.0.0", std::nullopt},
        {"1.4.2070.12.300", std::nullopt},
        {"3.4.2070.12.300.0", std::nullopt},
        {"1.4.0.12.300.0", std::nullopt},
        {"1.4.2070.12.9223372036854775808.0", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(PersonalShop::TryReadPersonalShopEntry(c.token), c.read) << c.token;

    // A listing's count is the typed number cut to what is held and to 99, but at least 1: 500
    // typed with 150 held gives 99, and 40 typed with 30 held gives 30.
    EXPECT_EQ(PersonalShop::ListingCount(500, 150), 99);
    EXPECT_EQ(PersonalShop::ListingCount(40, 30), 30);
    EXPECT_EQ(PersonalShop::ListingCount(0, 30), 1);
    EXPECT_EQ(PersonalShop::ListingCount(-4, 30), 1);
    // A price typed by the seller runs from 1 to 2147483647, although a stock token may carry
    // 9000000000. Text with a stray letter is refused whole instead of being read up to it.
    for (const auto& [typed, price] :
         std::vector<std::pair<std::string, std::optional<std::int64_t>>>{{"2147483647", 2147483647},
                                                                          {"1", 1},
                                                                          {"2147483648", std::nullopt},
                                                                          {"0", std::nullopt},
                                                                          {"-5", std::nullopt},
                                                                          {"99999999999999999999", std::nullopt},
                                                                          {"12a", std::nullopt}}) {
        EXPECT_EQ(PersonalShop::ReadPrice(typed), price) << typed;
    }
}

TEST_F(PersonalShopTest, ListingsAreSetUpAndSubmittedWithTheName) {
    ASSERT_EQ(Cells().size(), PersonalShop::ShopListingCount);
    EXPECT_EQ(Cells()[3]->Tooltip(), "Add item");
    List(3, 0, "500", "2147483647");
    ASSERT_TRUE(Shop().shopListings[3]);
    EXPECT_EQ(Shop().shopListings[3]->Count, 99) << "at most 99 per listing";
    EXPECT_EQ(Cells()[3]->Tooltip(), MobileItems::NameOf(1001) + " · 2,147,483,647 G");

    // With item 1001 taken by slot 3, row 0 of this chooser is item 1002, of which 30 are held.
    // That is why the later request for 40 ends at 30.
    Click(*Cells()[5]);
    ASSERT_EQ(Rows().size(), 1u) << "the item listed in slot 3 is not offered again";
    Click(*Rows()[0]);
    Shop().personalShopDetails->QueryAll<ui::TextField>().back()->SetValue("2147483648");
    TapText("Set price");
    EXPECT_FALSE(Shop().shopListings[5]) << "a price beyond 2147483647 is refused, not wrapped";
    List(5, 0, "40", "300");
    EXPECT_EQ(Shop().shopListings[5]->Count, 30);

    // The name's limit counts bytes, not letters: 11 letters make 22 bytes and are refused, while
    // the 20 bytes further down just fit. Nothing is sent on a refusal.
    Shop().personalShopNameInput->SetValue("ééééééééééé");  // 11 letters of 2 bytes
    TapText("Open shop");
    EXPECT_TRUE(connection.sent.empty());
    EXPECT_EQ(Shop().personalShopDetails->Query<ui::Label>({}, "notice-dialog-copy")->Text(),
              "Enter a shop name of up to 20 bytes.");

    Shop().personalShopNameInput->SetValue("Aria sells potions!!");  // 20 bytes
    TapText("Open shop");
    // The packet lists all 20 slots in order with four numbers each, zeros for an empty one. Slot
    // 3 becomes "1 0 99 2147483647": bag 1, bag slot 0, count, price. The name comes last, so its
    // spaces need no escaping.
    std::string expected = "m_shop 0";
    for (int slot = 0; slot < 20; ++slot) {
        expected += slot == 3 ? " 1 0 99 2147483647" : slot == 5 ? " 1 1 30 300" : " 0 0 0 0";
    }
    EXPECT_EQ(connection.sent, Packets{expected + " Aria sells potions!!"});
    EXPECT_TRUE(Shop().personalShopSubmitting);
    headless.Step();  // the send goes out, and the wait begins
    // The wait for an answer is still running after 4 and has run out after 4.6, when the form
    // shows its notice again.
    headless.Advance(4);
    EXPECT_TRUE(Shop().personalShopSubmitting);
    headless.Advance(0.6);
    EXPECT_FALSE(Shop().personalShopSubmitting);
    EXPECT_EQ(Shop().personalShopDetails->Query<ui::Label>({}, "notice-dialog-copy")->Text(),
              "The channel did not confirm the shop. Try again.");
}

TEST_F(PersonalShopTest, TheOpenShopFollowsItsStockAndTakings) {
    List(0, 0, "3", "25");
    Shop().personalShopNameInput->SetValue("Potions");
    TapText("Open shop");
    Receive("pshopst 1");
    ASSERT_TRUE(Shop().personalShopOpen);
    // The server's list sets the stock, not the local listings: slot 4 was never listed here and
    // still appears, with 2 of item 1002 at 40.
    Receive("n_inv 1 77 0 0 1.0.1001.3.25.0 1.4.1002.2.40.0");
    EXPECT_EQ(Shop().shopStock, (std::map<std::int32_t, Entry>{{0, {1001, 3, 0, 25}}, {4, {1002, 2, 0, 40}}}));
    // The first number is the total taken so far, not an addition: after 50, 90 and 120 the sum
    // reads 120. The last part of the token is what remains in the slot, so slot 0 drops from 3 to
    // 1, and a 0 removes the slot.
    Receive("sell_list 50 0.0.1");
    EXPECT_EQ(Shop().shopStock.at(0).Count, 1);
    EXPECT_EQ(Shop().personalShopSold, 50);
    Receive("sell_list 90 4.0.0");
    EXPECT_FALSE(Shop().shopStock.contains(4));
    Receive("sell_list 120 7.0.3");
    EXPECT_EQ(Shop().personalShopSold, 120) << "a slot not in the stock only moves the takings";
    // A token of two parts drops the whole packet, so the 130 does not reach the takings either.
    Receive("sell_list 130 7.0");
    EXPECT_EQ(Shop().personalShopSold, 120);
    headless.Step();
    EXPECT_TRUE(Shop().personalShopBody->Query<ui::Label>({}, "npc-balance"));

    connection.sent.clear();
    App().gameWindows->Close();
    EXPECT_TRUE(connection.sent.empty()) << "closing the window keeps the shop open";
    // While the shop is open the request shows the window again without asking the server. The
    // comparison below would otherwise find an "m_shop 2" beside "shopclose".
    Shop().RequestPersonalShop();
    ASSERT_EQ(App().gameWindows->Panel(), GameMenuPanel::PersonalShop);
    TapText("Close shop");
    EXPECT_EQ(connection.sent, Packets{"shopclose"});
    EXPECT_EQ(App().gameWindows->Panel(), GameMenuPanel::PersonalShop) << "until the server confirms";
    Receive("shop 1 77 0 0");
    EXPECT_FALSE(Shop().personalShopOpen);
    EXPECT_EQ(App().gameWindows->Panel(), GameMenuPanel::None);
}

TEST_F(PersonalShopTest, RefusalsEndTheSubmission) {
    for (const char* refusal : {"infoi SHOP_NOT_ALLOWED_HERE", "shop_end 0", "infoi SHOP_TOO_CLOSE_TO_PORTAL"}) {
        // Each refusal closes the window and leaves no body, so the rounds after the first must
        // open it again before listing.
        if (!Shop().personalShopBody) {
            Receive("ishop");
            headless.Step();
        }
        List(0, 0, "1", "10");
        Shop().personalShopNameInput->SetValue("Potions");
        TapText("Open shop");
        ASSERT_TRUE(Shop().personalShopSubmitting) << refusal;
        Receive(refusal);
        EXPECT_FALSE(Shop().personalShopSubmitting) << refusal;
        EXPECT_EQ(App().gameWindows->Panel(), GameMenuPanel::None) << refusal;
    }
}

}  // namespace
}  // namespace quorvel
