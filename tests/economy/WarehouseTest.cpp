/*
 * Drives the warehouse window with packets and clicks and compares its stock, its cells and the
 * packets it sends. A "stash_all" packet opens the grid and sets its capacity, "stash" changes one
 * slot, and the forms send "deposit", "withdraw" and "repos" only if the item is still what it was
 * when chosen. The last tests cover the history window, whose pages are joined by a cursor.
 * Packets pile up in the connection's record, so tests clear it or look at its last entry before
 * judging a click.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileUi.h"
#include "content/MobileItems.h"
#include "economy/Warehouse.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/InlineStyle.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/IntegerField.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"
#include "play/Journeys.h"
#include "support/HeadlessApp.h"
#include "support/RecordingConnection.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

using Packets = std::vector<std::string>;
using Item = Warehouse::StoredItem;
using Token = Warehouse::SlotToken;

// In the world on a shown HUD page, with 12 of item 1001 in bag 1 slot 0.
class WarehouseTest : public testing::Test {
protected:
    WarehouseTest() : connection(headless.EnterWorld(77)) {
        App().panel->Root().Add(page);
        App().AttachGameMenu(page);
        Receive("inv 1 0.1001.12");
        connection.sent.clear();
    }

    MobileApp& App() { return headless.App(); }
    Warehouse& Store() { return *App().warehouse; }
    void Receive(const std::string& packet) { App().HandleGameWindowPacket(GamePacket(packet)); }
    // Queried anew on each call, so that a check after a packet sees the grid as it then stands
    // and not buttons kept from before.
    std::vector<ui::Button*> Cells() { return Store().warehouseStockView->QueryAll<ui::Button>({}, "exchange-cell"); }
    // Compares the whole text, which keeps "Deposit" apart from "Deposit an item". It searches the
    // details alone, not the cells.
    void TapText(const std::string& text) {
        for (ui::Button* button : Store().warehouseDetails->QueryAll<ui::Button>()) {
            if (button->Text() == text) return Click(*button);
        }
        FAIL() << "no " << text;
    }
    // The window's controls answer clicks; where they sit on the page is the snapshots' business.
    static void Click(ui::Element& element) {
        ui::ClickEvent click;
        element.SendEvent(click);
    }
    // The ASSERT leaves this helper but not the test, so a missing field is reported and the test
    // goes on.
    void Quantity(const std::string& typed) {
        auto* field = Store().warehouseDetails->Query<ui::IntegerField>();
        ASSERT_TRUE(field);
        field->SetValue(typed);
    }

    HeadlessApp headless;
    RecordingConnection& connection;
    ElementRef page = MobileUi::Element("hud");
};

TEST_F(WarehouseTest, SlotTokensFollowTheirItemType) {
    struct Case {
        const char* token;
        std::optional<Token> read;
    };
    // The third part decides where the amount stands. With 1, the fourth part is the count, 15 in
    // the first row. With 0, seven parts are needed and the sixth is kept beside a count of 1,
    // here 7; with 6 it is the fourth, here 5. Item -1 marks an empty slot and is a valid reading,
    // unlike 0 or -2.
    const Case cases[] = {
        {"0.2070.1.15.0", Token{0, {2070, 15, 0}}},
        {"1.-1.0.0.0", Token{1, {-1, 0, 0}}},
        {"1.-1", std::nullopt},          // fewer than 5 parts
        {"3.2070.1.1.0", std::nullopt},  // slot at the capacity
        {"2.1200.0.1.0.7.0", Token{2, {1200, 1, 7}}},
        {"2.1200.0.1.0.7", std::nullopt},  // equipment needs 7 parts
        {"2.1200.6.5.0", Token{2, {1200, 1, 5}}},
        {"2.1200.1.0.0", std::nullopt},  // count 0
        {"2.0.1.3.0", std::nullopt},
        {"2.-2.1.3.0", std::nullopt},
        {"-1.1200.1.3.0", std::nullopt},
        {"2.1200.x.3.0", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Warehouse::TryReadWarehouseSlot(c.token, 3), c.read) << c.token;
}

TEST_F(WarehouseTest, TheWholeStockOpensTheGridOfItsCapacity) {
    // The 3 is the capacity, so slots run from 0 to 2. The token for slot 3 is dropped without
    // harming the one after it, and the -1 in slot 1 leaves no entry in the stock.
    Receive("stash_all 3 0.2070.1.15.0 1.-1.0.0.0 3.2070.1.1.0 2.1200.0.1.0.7.0");
    ASSERT_EQ(App().gameWindows->Panel(), GameMenuPanel::Warehouse);
    EXPECT_EQ(Store().warehouseStock, (std::map<std::int32_t, Item>{{0, {2070, 15, 0}}, {2, {1200, 1, 7}}}));
    ASSERT_EQ(Cells().size(), 3u);
    EXPECT_EQ(Cells()[0]->Tooltip(), MobileItems::NameOf(2070));
    EXPECT_EQ(Cells()[0]->Query<ui::Label>({}, "target-label")->Text(), "15");
    EXPECT_EQ(Cells()[2]->Query<ui::Label>({}, "target-label")->Text(), "+7");
    EXPECT_EQ(Cells()[1]->Tooltip(), "Empty slot");
    EXPECT_FALSE(Cells()[1]->EnabledSelf()) << "nothing waits for an empty cell";

    Receive("stash 1.2070.1.4.0");
    EXPECT_EQ(Cells()[1]->Query<ui::Label>({}, "target-label")->Text(), "4");
    Receive("stash 5.2070.1.4.0");
    EXPECT_EQ(Store().warehouseStock.size(), 3u) << "a slot beyond the capacity is ignored";
    Receive("stash_all 129");
    EXPECT_EQ(Store().warehouseCapacity, 3) << "a capacity above 128 is dropped";
    // A capacity of 0 is not an error like 129: it closes the window and empties the stock.
    Receive("stash_all 0");
    EXPECT_EQ(App().gameWindows->Panel(), GameMenuPanel::None);
    EXPECT_TRUE(Store().warehouseStock.empty());
}

TEST_F(WarehouseTest, ADepositTakesItsCellAndACountOfOneTo99) {
    struct Case {
        const char* typed;
        const char* sent;
    };
    // The packet names bag, bag slot, count and target cell. A typed 0 is raised to 1, 7 stays,
    // and 500 is cut to 12, which is all that is held by the third round.
    const Case cases[] = {{"0", "deposit 1 0 1 1"}, {"7", "deposit 1 0 7 1"}, {"500", "deposit 1 0 12 1"}};
    Receive("inv 1 0.1001.120");
    for (const auto& c : cases) {
        // Sent again each round so that cell 1 is empty whatever the round before did.
        Receive("stash_all 3 0.2070.1.15.0");
        TapText("Deposit an item");
        Click(*Store().warehouseDetails->QueryAll({}, "npc-commerce-row").at(0));
        ASSERT_TRUE(Store().warehouseDepositItem);
        EXPECT_TRUE(Cells()[1]->EnabledSelf()) << "the empty cells take the deposit";
        // An empty cell takes a tap only once an item is chosen, so the order is item, cell,
        // quantity, confirm.
        Click(*Cells()[1]);
        Quantity(c.typed);
        connection.sent.clear();
        TapText("Deposit");
        EXPECT_EQ(connection.sent, Packets{c.sent}) << c.typed;
        EXPECT_FALSE(Store().warehouseDepositItem);
        Receive("inv 1 0.1001.12");  // a new revision: 12 held from the second case on
    }
    Receive("stash_all 3");
    TapText("Deposit an item");
    Click(*Store().warehouseDetails->QueryAll({}, "npc-commerce-row").at(0));
    Click(*Cells()[0]);
    // One piece fewer is enough to void the choice. TapText would fail on a missing button, so the
    // form must still be there and the refusal must come from the click itself.
    Receive("inv 1 0.1001.11");
    connection.sent.clear();
    TapText("Deposit");
    EXPECT_TRUE(connection.sent.empty()) << "the item changed since it was chosen";
}

TEST_F(WarehouseTest, AStackIsWithdrawnOrMovedOnlyWhileItIsAsRemembered) {
    Receive("stash_all 4 0.2070.1.15.0");
    Click(*Cells()[0]);
    Quantity("5");
    TapText("Withdraw");
    EXPECT_EQ(connection.sent, Packets{"withdraw 0 5"});

    Click(*Cells()[0]);
    Quantity("6");
    TapText("Move");
    ASSERT_TRUE(Store().warehouseMove);
    Click(*Cells()[0]);
    EXPECT_FALSE(Store().warehouseMove) << "a tap on the source ends the move";
    // The move is begun afresh with nothing typed, and the packet then says 1: the 6 from the move
    // that was called off is not carried over.
    Click(*Cells()[0]);
    TapText("Move");
    Click(*Cells()[3]);
    EXPECT_EQ(connection.sent.back(), "repos 0 1 3");

    Click(*Cells()[0]);
    // Holds a share of the button so that it outlives any rebuilding of the form by the next
    // packet. The click below then tests a form filled in for 15 pieces when 14 remain.
    ElementRef withdraw;
    for (ui::Button* button : Store().warehouseDetails->QueryAll<ui::Button>()) {
        if (button->Text() == "Withdraw") withdraw = button->Shared();
    }
    ASSERT_TRUE(withdraw);
    Receive("stash 0.2070.1.14.0");
    connection.sent.clear();
    Click(*withdraw);
    EXPECT_TRUE(connection.sent.empty()) << "the stack changed under the form";
}

TEST_F(WarehouseTest, MovementsKeepTheServersClock) {
    struct Case {
        const char* token;
        std::optional<Warehouse::WarehouseMovement> read;
    };
    // The time is kept as written: 18:30 with Z and 18:30 with +02:00 both read 18:30, without
    // conversion. An offset is still required, as are the T, a real date and an hour below 24. An
    // empty name, a verb other than the two, item 65536, a count of 0 or a missing part refuse the
    // row.
    const Case cases[] = {
        {"2024-05-01T18:30:00Z|Brin%20Oak|deposit|2070|3|0|0",
         Warehouse::WarehouseMovement{"2024-05-01 18:30:00", "Brin Oak", 2070, 3, 0, 0, true}},
        {"2024-05-01T18:30:00+02:00|Ada|withdraw|1012|1|2|7",
         Warehouse::WarehouseMovement{"2024-05-01 18:30:00", "Ada", 1012, 1, 2, 7, false}},
        {"2024-05-01 18:30:00|Ada|deposit|1012|1|0|0", std::nullopt},
        {"2024-05-01T18:30:00|Ada|deposit|1012|1|0|0", std::nullopt},
        {"2024-02-30T18:30:00Z|Ada|deposit|1012|1|0|0", std::nullopt},
        {"2024-05-01T24:00:00Z|Ada|deposit|1012|1|0|0", std::nullopt},
        {"2024-05-01T18:30:00Z||deposit|1012|1|0|0", std::nullopt},
        {"2024-05-01T18:30:00Z|Ada|take|1012|1|0|0", std::nullopt},
        {"2024-05-01T18:30:00Z|Ada|deposit|65536|1|0|0", std::nullopt},
        {"2024-05-01T18:30:00Z|Ada|deposit|1012|0|0|0", std::nullopt},
        {"2024-05-01T18:30:00Z|Ada|deposit|1012|1|0", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Warehouse::TryParseWarehouseMovement(c.token), c.read) << c.token;
}

TEST_F(WarehouseTest, TheFamilyHistoryPagesOnAtTheEndOfItsList) {
    const std::string row = " 2024-05-01T18:30:00Z|Ada|deposit|2070|3|0|0";
    Receive("fwhist 9 0 0");
    EXPECT_EQ(App().gameWindows->Panel(), GameMenuPanel::None) << "only on the family miniland";
    // Set directly, as the map is what the history packet is checked against.
    App().journeys->worldMapId = MobileWorld::FamilyMinilandMap;
    Receive("fwhist 9 0 0");
    ASSERT_EQ(App().gameWindows->Panel(), GameMenuPanel::WarehouseHistory);
    EXPECT_EQ(Store().warehouseHistoryStatus->Text(), "No movements.");

    // After the 9 come the cursor this page answers and the cursor of the next older page, where 0
    // means there is none.
    std::string page = "fwhist 9 0 55";
    for (int i = 0; i < 12; ++i) page += row;
    // Dropped are a page that promises more but has no rows, one for cursor 55 before it was asked
    // for, one of 13 rows, and one whose next cursor is 2^63. The same header with 12 rows is then
    // accepted.
    for (const std::string& dropped : {std::string("fwhist 9 0 55"), std::string("fwhist 9 55 55") + row, page + row,
                                       std::string("fwhist 9 0 9223372036854775808") + row}) {
        Receive(dropped);
        EXPECT_EQ(Store().warehouseHistoryRows->Content().ChildCount(), 0u) << dropped;
    }
    Receive(page);
    ASSERT_EQ(Store().warehouseHistoryRows->Content().ChildCount(), 12u);
    EXPECT_EQ(Store().warehouseHistoryNext, 55u);

    auto& rows = *Store().warehouseHistoryRows;
    // A list shorter than its rows, whatever the style sheet makes of it.
    rows.Style().SetHeight(ui::Length::Px(120));
    // The new height must be laid out before the furthest scroll offset can be read.
    headless.Step();
    const float highest = rows.MaxScrollOffset().y;
    ASSERT_GT(highest, 24);
    // Stopping 30 short of the end asks for nothing, while 20 short does. Going on to the very end
    // must not send a second request while the first is unanswered.
    rows.SetScrollOffset({0, highest - 30});
    EXPECT_TRUE(connection.sent.empty());
    rows.SetScrollOffset({0, highest - 20});
    rows.SetScrollOffset({0, highest});
    EXPECT_EQ(connection.sent, Packets{"fwhist 9 55"}) << "one request for the older page";
    EXPECT_EQ(Store().warehouseHistoryStatus->Text(), "Loading…");
    EXPECT_FALSE(Store().warehouseHistoryRefresh->EnabledSelf());

    Receive("fwhist 9 56 0" + row);
    EXPECT_EQ(rows.Content().ChildCount(), 12u) << "a page of another cursor is dropped";
    // The awaited page is added below the 12 rows already shown. Its next cursor of 0 ends the
    // paging, so scrolling to the end again stays silent.
    Receive("fwhist 9 55 0" + row);
    EXPECT_EQ(rows.Content().ChildCount(), 13u);
    EXPECT_EQ(Store().warehouseHistoryNext, 0u);
    rows.SetScrollOffset({0, 0});
    rows.SetScrollOffset({0, rows.MaxScrollOffset().y});
    EXPECT_EQ(connection.sent.size(), 1u) << "no older page to ask for";

    // Refreshing starts over at cursor 0. An error also ends the loading state, so the button can
    // be pressed again.
    Click(*Store().warehouseHistoryRefresh);
    EXPECT_EQ(connection.sent.back(), "fwhist 9 0");
    Receive("fwhist_error");
    EXPECT_EQ(Store().warehouseHistoryStatus->Text(), "History is unavailable.");
    EXPECT_TRUE(Store().warehouseHistoryRefresh->EnabledSelf());
}

}  // namespace
}  // namespace quorvel
