// The inventory window on the app's page: the grid it draws from the model, every item action's packet, taps,
// held presses and moves, locks, stale copies and the window's own use question.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/GamePacket.h"
#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileLanguage.h"
#include "app/MobilePage.h"
#include "app/MobileUi.h"
#include "combat/Inspection.h"
#include "content/Encyclopedia.h"
#include "content/MobileInventory.h"
#include "platform/core/DeviceCulture.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/IntegerField.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

using ItemSlot = MobileInventory::ItemSlot;
using Packets = std::vector<std::string>;

// Sends the click straight to the element, without pointer or layout. No check of position or of
// the enabled state takes place here, so Press tests the latter itself.
void Click(ui::Element& element) {
    ui::ClickEvent click;
    element.SendEvent(click);
}

// The button showing that text under `root`, null when none does.
ui::Button* ButtonNamed(const ElementRef& root, const std::string& text) {
    // A closed panel is a null reference, so callers can pass Details() or Confirmation() without
    // checking whether it is open.
    if (!root) return nullptr;
    for (ui::Button* button : root->QueryAll<ui::Button>()) {
        if (button->Text() == text) return button;
    }
    return nullptr;
}

// Collects the displayed labels in tree order, which is why tests can address a text by its index.
// Buttons are labels too and have to be filtered out by the cast, or their captions would shift
// those positions.
std::vector<std::string> Texts(const ElementRef& root) {
    std::vector<std::string> texts;
    if (!root) return texts;
    for (ui::Label* label : root->QueryAll<ui::Label>()) {
        if (dynamic_cast<ui::Button*>(label) == nullptr && label->IsDisplayed()) texts.push_back(label->Text());
    }
    return texts;
}

// In the world as player 77 with the game windows over the app's page; packets reach the window stage as the
// world router hands them on.
class InventoryWindowTest : public testing::Test {
public:
    // The connection is the recorder returned on entering the world, and its sent list is what the
    // tests compare. Attaching the menu to the app's page gives the windows a surface to open on.
    InventoryWindowTest() : connection(headless.EnterWorld(77)) { app().AttachGameMenu(app().pages->Surface); }

    MobileApp& app() { return headless.App(); }
    MobileInventory& inventory() { return *app().gameInventory; }
    // Runs one frame after the whole batch, so that layout, styles and requests due with the next
    // frame have caught up when the test looks.
    void Receive(const Packets& packets) {
        for (const std::string& line : packets) app().HandleGameWindowPacket(GamePacket(line));
        headless.Step();
    }
    // Another case: the bags empty, and no inspection on the wire.
    void Restart() {
        // The inventory may not exist before it is first used, so the first case of a table can
        // arrive here without one.
        if (app().gameInventory) inventory().Reset();
        app().inspection->ResetInspection();
        // What the encyclopedia knows of boxes goes too, so that each inspection asks again.
        app().encyclopedia->ResetEncyclopedia();
    }
    // Drops what opening itself may have sent, so that each list of packets starts with the action
    // under test. Call it after Receive, and before the action.
    void Open() {
        app().OpenInventory();
        headless.Step();
        connection.sent.clear();
    }
    // The at() call throws for a slot without a cell. A negative slot turns into a huge index and
    // throws as well, so a wrong number cannot reach foreign memory.
    ui::Button& Cell(std::int32_t slot) { return *inventory().Cells().at(static_cast<std::size_t>(slot)).Button; }
    void Tap(std::int32_t slot) { Click(Cell(slot)); }
    // Taps the button of that text in the details, the confirmation or the window; fails when there is none.
    void Press(const std::string& text) {
        // Searches the confirmation first because it lies over the others, so a caption present in
        // several places presses the topmost button. A failed check leaves just this function; the
        // test that called it goes on.
        for (const ElementRef* root : {&inventory().Confirmation(), &inventory().Details(), &inventory().Window()}) {
            if (ui::Button* button = ButtonNamed(*root, text)) {
                ASSERT_TRUE(button->EnabledInHierarchy()) << text;
                Click(*button);
                return;
            }
        }
        FAIL() << "no button \"" << text << "\"";
    }
    void Type(const std::string& label, int value) {
        // Fields are found by their label in the details alone, which is also where the panel for
        // the drop amount puts its Quantity field.
        for (ui::IntegerField* field : inventory().Details()->QueryAll<ui::IntegerField>()) {
            if (field->LabelText() == label) return field->SetIntValue(value);
        }
        FAIL() << "no field \"" << label << "\"";
    }
    // Takes the panel's method as a parameter, so that one helper serves down, move and up.
    // Positions are given in panel coordinates and converted to the screen; the time comes from
    // the headless clock, the one Advance moves.
    void Pointer(void (ui::Panel::*event)(const ui::PointerInput&), ui::Vec2 at, int id = 0) {
        ui::Panel& panel = *app().panel;
        (panel.*event)(ui::PointerInput{id, 0, panel.PanelToScreen(at), Now()});
    }
    // Relies on the cell's laid out bounds, so a frame has to run after opening the window or
    // changing the bag before a test points at a cell.
    ui::Vec2 CenterOf(std::int32_t slot) {
        const ui::Rect bound = Cell(slot).WorldBound();
        return {bound.x + bound.width / 2, bound.y + bound.height / 2};
    }
    double Now() const { return headless.Now(); }

    // Must be declared before the connection, since members are built in this order and the
    // constructor obtains the connection from it.
    HeadlessApp headless;
    RecordingConnection& connection;
};

TEST_F(InventoryWindowTest, TheGridOffersEightyCellsOrTheCapacityAndEveryStoredSlot) {
    struct Case {
        Packets packets;
        std::int32_t bag;
        std::size_t shown;
        std::int32_t usable;
    };
    // The grid covers the largest of 80 cells, the capacity and the highest filled slot plus one,
    // rounded up to full rows of five. An item in slot 97 needs 98 cells and gives 100; a capacity
    // of 93 gives 95; slot 101 needs 102 and gives 105. Without an invcap packet the capacity is
    // 40.
    const Case cases[] = {
        {{"inv 1 0.1001.3 39.1002.1"}, 1, 80, 40},
        {{"inv 1 0.1001.3 97.1002.1"}, 1, 100, 40},
        {{"invcap 128 0 0"}, 1, 130, 128},
        {{"invcap 93 0 0"}, 1, 95, 93},
        {{"invcap 60 0 0", "inv 2 101.2001.1"}, 2, 105, 60},
        {{"inv 0 127.1.0"}, 0, 130, 40},
    };
    for (const Case& c : cases) {
        Restart();
        Receive(c.packets);
        Open();
        inventory().ChangeBag(c.bag);
        headless.Step();  // what is displayed is what the frame's style pass computed
        std::size_t displayed = 0;
        // Counts the cells on display rather than the size of the list, so cells that exist but
        // are hidden do not count.
        for (const auto& cell : inventory().Cells()) displayed += cell.Button->IsDisplayed() ? 1 : 0;
        EXPECT_EQ(displayed, c.shown) << c.packets.back();
        for (std::int32_t slot = 0; slot < static_cast<std::int32_t>(c.shown); ++slot) {
            const bool empty = !inventory().items.contains({c.bag, slot});
            // A filled slot beyond the capacity, such as 97, is not marked unavailable, so its
            // item can still be reached. Just the empty ones from the capacity upwards are.
            EXPECT_EQ(Cell(slot).HasClass("mobile-inventory-cell-unavailable"), empty && slot >= c.usable) << slot;
            if (empty) {
                EXPECT_EQ(Cell(slot).Tooltip(), slot < c.usable ? "Empty slot" : "Locked slot") << slot;
            }
        }
    }
}

TEST_F(InventoryWindowTest, CellsShowIconsCountsUpgradesPadlocksAndTheGold) {
    // Sets up both meanings of the small text on a cell: the upgrade in bag 0, where item 22 has
    // rarity but no upgrade, and the quantity in bag 1, where even a single knapsack shows 1.
    Receive({"inv 0 0.1.0 1.21.7.10 2.22.3", "inv 1 0.1001.120 1.5675.1", "gold 1234567", "invcap 40 5675 0",
             "item_locks 0.1.21.5"});
    Open();
    struct Case {
        std::int32_t bag, slot;
        const char* tooltip;
        const char* count;
        bool icon, padlock;
    };
    const Case cases[] = {
        {0, 0, "Oak Sword", "", true, false},
        {0, 1, "Padded Tunic", "+10", true, true},
        {0, 2, "Chain Vest", "", true, false},
        {0, 3, "Empty slot", "", false, false},
        {1, 0, "Small Healing Potion", "120", true, false},
        {1, 1, "Adventurer's Knapsack", "1", true, false},
    };
    for (const Case& c : cases) {
        inventory().ChangeBag(c.bag);
        const auto& cell = inventory().Cells().at(static_cast<std::size_t>(c.slot));
        EXPECT_EQ(cell.Button->Tooltip(), c.tooltip);
        EXPECT_EQ(cell.Count->Text(), c.count) << c.tooltip;
        EXPECT_EQ(cell.Icon->GetTexture() != nullptr, c.icon) << c.tooltip;
        // Whether the padlock is displayed is settled by the frame's style pass, so the badge can
        // be read only after a step. Text and icon are set directly by ChangeBag.
        headless.Step();
        EXPECT_EQ(cell.Badge->IsDisplayed(), c.padlock) << c.tooltip;
    }
    const auto& window = inventory().Window();
    EXPECT_EQ(window->Query<ui::Label>({}, "mobile-inventory-gold-text")->Text(), "1 234 567");
    auto* knapsack = window->Query<ui::Button>({}, "mobile-inventory-knapsack");
    EXPECT_EQ(knapsack->Tooltip(), "Adventurer's Knapsack");
    EXPECT_FALSE(knapsack->HasClass("mobile-inventory-knapsack-inactive"));
    // The labels fetched above are read again after these packets, which proves that the open
    // window is updated in place.
    Receive({"gold 0", "invcap 40 0 0"});
    EXPECT_EQ(window->Query<ui::Label>({}, "mobile-inventory-gold-text")->Text(), "0");
    EXPECT_EQ(knapsack->Tooltip(), "Knapsack inactive");
    EXPECT_TRUE(knapsack->HasClass("mobile-inventory-knapsack-inactive"));
}

TEST_F(InventoryWindowTest, EveryItemActionSendsItsPacket) {
    // The whole list of packets is compared, so a case also proves that nothing else was sent and
    // that the order is right.
    struct Case {
        const char* name;
        Packets packets;  // the bags before the action
        std::int32_t bag, slot;
        std::function<void(InventoryWindowTest&)> act;
        Packets sent;
    };
    // Presses for 0.6 seconds, past the 550 ms a hold takes, and then lets go. The inner function
    // copies the slot, because it runs after the outer one has returned.
    const auto hold = [](std::int32_t slot) {
        return [slot](InventoryWindowTest& t) {
            t.Pointer(&ui::Panel::PointerDown, t.CenterOf(slot));
            t.headless.Advance(0.6);
            t.Pointer(&ui::Panel::PointerUp, t.CenterOf(slot));
            t.headless.Step();
        };
    };
    // The mvi packet carries bag, slot, quantity and target; a plain move sends 0 as its quantity,
    // a split the chosen number. Splitting 5 of 5 or 0 sends nothing. A drop is kept between 1 and
    // 99, so 500 becomes 99 and 0 becomes 1, and a single piece skips the amount. An item_lock
    // ends with 1 and 0 to lock, or with 0 and the runtime id to unlock; an id of 0 leaves nothing
    // to send.
    const Case cases[] = {
        {"use", {"inv 1 0.1001.5"}, 1, 0, [](auto& t) { t.Tap(0), t.Press("Use"); }, {"u_i 1 77 1 0"}},
        {"equip", {"inv 0 4.1.0"}, 0, 4, [](auto& t) { t.Tap(4), t.Press("Equip"); }, {"wear 4 0"}},
        {"use equipment", {"inv 0 4.2101.0"}, 0, 4, [](auto& t) { t.Tap(4), t.Press("Use"); }, {"wear 4 0"}},
        {"move", {"inv 1 0.1001.5"}, 1, 0, [](auto& t) { t.Tap(0), t.Press("Move"), t.Tap(7); }, {"mvi 1 0 0 7"}},
        {"split",
         {"inv 2 3.2001.5"},
         2,
         3,
         [](auto& t) { t.Tap(3), t.Type("Split quantity", 4), t.Press("Split"), t.Tap(9); },
         {"mvi 2 3 4 9"}},
        {"split all",
         {"inv 2 3.2001.5"},
         2,
         3,
         [](auto& t) { t.Tap(3), t.Type("Split quantity", 5), t.Press("Split"), t.Tap(9); },
         {}},
        {"split none",
         {"inv 2 3.2001.5"},
         2,
         3,
         [](auto& t) { t.Tap(3), t.Type("Split quantity", 0), t.Press("Split"), t.Tap(9); },
         {}},
        {"drop many",
         {"inv 1 0.1001.120"},
         1,
         0,
         [](auto& t) { t.Tap(0), t.Press("Drop"), t.Type("Quantity", 500), t.Press("Drop"), t.Press("Yes"); },
         {"put 1 0 99"}},
        {"drop some",
         {"inv 1 0.1001.120"},
         1,
         0,
         [](auto& t) { t.Tap(0), t.Press("Drop"), t.Type("Quantity", 12), t.Press("Drop"), t.Press("Yes"); },
         {"put 1 0 12"}},
        {"drop zero",
         {"inv 1 0.1001.120"},
         1,
         0,
         [](auto& t) { t.Tap(0), t.Press("Drop"), t.Type("Quantity", 0), t.Press("Drop"), t.Press("Yes"); },
         {"put 1 0 1"}},
        {"drop one", {"inv 0 2.1.0"}, 0, 2, [](auto& t) { t.Tap(2), t.Press("Drop"), t.Press("Yes"); }, {"put 0 2 1"}},
        {"drop declined", {"inv 0 2.1.0"}, 0, 2, [](auto& t) { t.Tap(2), t.Press("Drop"), t.Press("No"); }, {}},
        // A held press opens the inspection, which asks the server what the item holds and about the item first.
        {"delete",
         {"inv 1 6.1001.2"},
         1,
         6,
         [=](auto& t) { hold(6)(t), t.Press("Delete"), t.Press("Yes"); },
         {"itemary box 1001", "eqinfo 2 1001", "b_i 1 6"}},
        {"lock",
         {"inv 1 6.1001.2"},
         1,
         6,
         [=](auto& t) { hold(6)(t), t.Press("Lock"); },
         {"itemary box 1001", "eqinfo 2 1001", "item_lock 1 6 1001 1 0"}},
        {"unlock",
         {"inv 1 6.1001.2", "item_locks 1.6.1001.31"},
         1,
         6,
         [=](auto& t) { hold(6)(t), t.Press("Unlock"), t.Press("Yes"); },
         {"itemary box 1001", "eqinfo 2 1001", "item_lock 1 6 1001 0 31"}},
        {"unlock a lock without a runtime id",
         {"inv 1 6.1001.2", "item_locks 1.6.1001.0"},
         1,
         6,
         [=](auto& t) { hold(6)(t), t.Press("Unlock"); },
         {"itemary box 1001", "eqinfo 2 1001"}},
        {"use question",
         {"inv 1 0.1001.5"},
         1,
         0,
         [](auto& t) {
             // The use has to come first: it leaves the item pending, and without that the
             // question would be claimed but not shown.
             t.Tap(0), t.Press("Use");
             t.Receive({"qna #u_i^1^77^1^0^0 Drink^it?"});
             // Accepting sends the command back exactly as it came, carets included.
             t.Press("Yes");
         },
         {"u_i 1 77 1 0", "#u_i^1^77^1^0^0"}},
    };
    for (const Case& c : cases) {
        Restart();
        Receive(c.packets);
        Open();
        inventory().ChangeBag(c.bag);
        headless.Step();
        c.act(*this);
        EXPECT_EQ(connection.sent, c.sent) << c.name;
        // Yes and No must both close the question. For the lock without a runtime id this also
        // shows that no question was opened at all.
        EXPECT_FALSE(inventory().Confirmation()) << c.name;
    }
}

TEST_F(InventoryWindowTest, QuestionsShowTheirTextAndTheItem) {
    struct Case {
        Packets packets;
        std::int32_t bag, slot;
        std::function<void(InventoryWindowTest&)> act;
        const char* question;
    };
    const Case cases[] = {
        {{"inv 1 0.1001.120"},
         1,
         0,
         [](auto& t) { t.Tap(0), t.Press("Drop"), t.Type("Quantity", 500), t.Press("Drop"); },
         "Drop 99 × Small Healing Potion on the ground?"},
        {{"inv 1 0.1001.5"},
         1,
         0,
         [](auto& t) {
             // Opens the inspection view directly, without a held press. The tap in the loop below
             // has made the selection that is dereferenced here.
             t.inventory().ShowSelection(*t.inventory().selection, true);
             t.Press("Delete");
         },
         "Are you sure you want to delete Small Healing Potion?"},
        {{"inv 1 0.1001.5", "item_locks 1.0.1001.4"},
         1,
         0,
         [](auto& t) {
             t.inventory().ShowSelection(*t.inventory().selection, true);
             t.Press("Unlock");
         },
         "Unlock Small Healing Potion?"},
        {{"inv 1 0.1001.5"},
         1,
         0,
         [](auto& t) {
             // The item is already selected by the loop, so the details offer Use at once. The
             // question that follows then concerns this pending item.
             t.Press("Use");
             t.Receive({"qnai #u_i^1^77^1^0^1 ITEM_USE_CONFIRMATION"});
         },
         "Use this item?"},
    };
    for (const Case& c : cases) {
        Restart();
        Receive(c.packets);
        Open();
        inventory().ChangeBag(c.bag);
        Tap(c.slot);
        c.act(*this);
        ASSERT_TRUE(inventory().Confirmation()) << c.question;
        // The question belongs to the overlay and not to the window, so that it covers the details
        // as well.
        EXPECT_EQ(inventory().Confirmation()->Parent(), app().gameWindows->Overlay().get()) << "over the window";
        EXPECT_EQ(inventory().Confirmation()->Query<ui::Label>({}, "mobile-inventory-confirm-text")->Text(),
                  c.question);
        EXPECT_TRUE(inventory().Confirmation()->Query<ui::Image>()->GetTexture()) << c.question;
        Press("No");
        // Declining sends nothing; the one packet allowed is the use that provoked the question.
        // Requests from the inspection do not appear, because they go out with a frame and none
        // runs after ShowSelection here.
        EXPECT_TRUE(connection.sent.empty() || connection.sent == Packets{"u_i 1 77 1 0"}) << c.question;
    }
}

TEST_F(InventoryWindowTest, AStaleCopyActsOnNothing) {
    struct Case {
        const char* name;
        std::function<void(InventoryWindowTest&)> ask;  // shows a question about the item in slot 0 of bag 1
        Packets change;                                 // what the server says meanwhile
        Packets sent;
    };
    // Each question is answered after the server has changed something. The answer must be checked
    // against the present slot and lock: a new revision, an emptied slot, a fresh lock or another
    // runtime id makes Yes do nothing. In the drop cases the first press opens the amount and the
    // second asks.
    const Case cases[] = {
        {"drop, the slot changed", [](auto& t) { t.Tap(0), t.Press("Drop"), t.Press("Drop"); }, {"ivn 1 0.1001.4"}, {}},
        {"drop, now locked",
         [](auto& t) { t.Tap(0), t.Press("Drop"), t.Press("Drop"); },
         {"item_locks 1.0.1001.3"},
         {}},
        {"delete, the slot emptied",
         [](auto& t) {
             t.inventory().ShowSelection(*t.inventory().selection, true);
             t.Press("Delete");
         },
         {"ivn 1 0.-1.0"},
         {"itemary box 1001", "eqinfo 2 1001"}},
        {"delete, now locked",
         [](auto& t) {
             t.inventory().ShowSelection(*t.inventory().selection, true);
             t.Press("Delete");
         },
         {"item_locks 1.0.1001.3"},
         {"itemary box 1001", "eqinfo 2 1001"}},
        {"unlock, another lock",
         [](auto& t) {
             t.Receive({"item_locks 1.0.1001.3"});
             t.inventory().ShowSelection(*t.inventory().selection, true);
             t.Press("Unlock");
         },
         {"item_locks 1.0.1001.4"},
         {"itemary box 1001", "eqinfo 2 1001"}},
        {"unlock, the same lock",
         [](auto& t) {
             // The second list repeats lock 3 and adds one for another bag. Since this item's
             // runtime id is still 3, the unlock must go through although the set of locks was
             // replaced.
             t.Receive({"item_locks 1.0.1001.3"});
             t.inventory().ShowSelection(*t.inventory().selection, true);
             t.Press("Unlock");
         },
         {"item_locks 1.0.1001.3 2.0.2001.8"},
         {"itemary box 1001", "eqinfo 2 1001", "item_lock 1 0 1001 0 3"}},
        {"a use question, the slot changed",
         [](auto& t) {
             t.Press("Use");
             t.Receive({"qna #u_i^1^77^1^0^0 Sure?"});
         },
         {"ivn 1 0.1001.4"},
         {"u_i 1 77 1 0"}},
    };
    for (const Case& c : cases) {
        Restart();
        Receive({"inv 1 0.1001.5"});
        Open();
        inventory().ChangeBag(1);
        Tap(0);
        c.ask(*this);
        ASSERT_TRUE(inventory().Confirmation()) << c.name;
        // The frame that Receive runs also sends the inspection's two requests, which is why they
        // come first in the expected lists.
        Receive(c.change);
        // The question stays open through the change, and the check falls at the moment Yes is
        // pressed.
        Press("Yes");
        EXPECT_EQ(connection.sent, c.sent) << c.name;
    }

    // A held copy taken before a change is no longer the selection: its panel goes with it.
    inventory().Reset();
    Receive({"inv 1 0.1001.5 1.1002.5"});
    Open();
    inventory().ChangeBag(1);
    Tap(0);
    ASSERT_TRUE(inventory().Details());
    Receive({"ivn 1 1.1002.4"});
    EXPECT_TRUE(inventory().Details()) << "another slot changed";
    // Keeps the panel alive after the inventory lets go of it, so that its missing parent can
    // still be checked.
    const ElementRef panel = inventory().Details();
    // The token repeats the very same item and quantity. Storing it still gives the slot a new
    // revision, so the selected copy is outdated and the details close.
    Receive({"ivn 1 0.1001.5"});
    EXPECT_FALSE(inventory().selection);
    EXPECT_FALSE(inventory().Details());
    EXPECT_EQ(panel->Parent(), nullptr);
}

TEST_F(InventoryWindowTest, MovesEndOnAUsableSlotOrTheirOwnAndTabsCancelThem) {
    Receive({"inv 1 0.1001.5 3.1002.2", "inv 2 0.2001.1"});
    Open();
    inventory().ChangeBag(1);
    Tap(0);
    Press("Move");
    // An optional holding 0 means that a move of the whole stack is under way; an empty one means
    // no move. The checks below therefore distinguish 0 from no value.
    ASSERT_EQ(inventory().moveQuantity, 0);
    // While a target is being chosen the details show just the name and this prompt, without the
    // description.
    EXPECT_EQ(Texts(inventory().Details()),
              (std::vector<std::string>{"Small Healing Potion", "Choose a destination slot."}));

    Tap(45);  // beyond the capacity of 40: nothing, the move stays
    EXPECT_EQ(inventory().moveQuantity, 0);
    EXPECT_TRUE(connection.sent.empty());
    Tap(0);  // its own slot: back to the item
    EXPECT_FALSE(inventory().moveQuantity);
    EXPECT_EQ(inventory().selection->Slot, 0);
    EXPECT_TRUE(ButtonNamed(inventory().Details(), "Move"));

    Press("Move");
    Press("Cancel move");
    EXPECT_FALSE(inventory().moveQuantity);
    EXPECT_TRUE(ButtonNamed(inventory().Details(), "Move"));

    Press("Move");
    // Changing the bag ends the move and also drops the selection, so a tap in the new bag cannot
    // finish a move begun in the old one.
    inventory().ChangeBag(2);
    EXPECT_FALSE(inventory().moveQuantity);
    EXPECT_FALSE(inventory().selection);
    EXPECT_FALSE(inventory().Details());
    Tap(0);
    EXPECT_TRUE(Cell(0).HasClass("mobile-inventory-cell-selected"));
    Tap(5);  // an empty slot outside a move
    EXPECT_FALSE(inventory().selection);
    EXPECT_FALSE(Cell(0).HasClass("mobile-inventory-cell-selected"));

    inventory().ChangeBag(1);
    Tap(3);
    Press("Move");
    // Slot 39 is the last one within the capacity of 40, whereas slot 45 above was refused.
    Tap(39);
    EXPECT_EQ(connection.sent, Packets{"mvi 1 3 0 39"});
    EXPECT_FALSE(inventory().selection) << "the server answers the move";
    // Sending the move does not touch the model: the item stays in slot 3 until the server reports
    // its new place.
    EXPECT_EQ(inventory().items.at({1, 3}).Vnum, 1002);
}

TEST_F(InventoryWindowTest, AHeldPressInspectsAndSwallowsItsClick) {
    Receive({"inv 1 0.1001.5 1.1002.5"});
    Open();
    inventory().ChangeBag(1);
    headless.Step();

    // Held 550 ms: the inspection view, and the click that ends the press does nothing.
    Pointer(&ui::Panel::PointerDown, CenterOf(0));
    // Stops at 0.3 seconds to show that nothing opens early; the next 0.3 pass the limit of 0.55
    // while the finger is still down.
    headless.Advance(0.3);
    EXPECT_FALSE(inventory().Details());
    headless.Advance(0.3);
    ASSERT_TRUE(inventory().Details());
    EXPECT_TRUE(ButtonNamed(inventory().Details(), "Delete"));
    Pointer(&ui::Panel::PointerUp, CenterOf(0));
    headless.Step();
    // Delete belongs to the inspection and Move to the ordinary details, so these two captions
    // tell which view is showing.
    EXPECT_TRUE(ButtonNamed(inventory().Details(), "Delete")) << "the click did not select";

    // Moved 11 px before the time: nothing opens, and the release on the button still taps.
    Tap(5);
    const ui::Vec2 start = CenterOf(1);
    Pointer(&ui::Panel::PointerDown, start);
    // Moving 11 px gives up the hold but not the press itself, because the pointer is still over
    // the same cell when it is released.
    Pointer(&ui::Panel::PointerMove, {start.x + 11, start.y});
    headless.Advance(0.6);
    EXPECT_FALSE(inventory().Details());
    Pointer(&ui::Panel::PointerUp, {start.x + 11, start.y});
    headless.Step();
    ASSERT_TRUE(inventory().Details());
    EXPECT_TRUE(ButtonNamed(inventory().Details(), "Move")) << "a tap selects";

    // A second finger while one press is tracked is ignored; the first finger's hold still fires.
    Tap(5);
    Pointer(&ui::Panel::PointerDown, CenterOf(0), 1);
    headless.Advance(0.3);
    // When the clock reaches 0.6, the first finger has been down long enough but the second for
    // just 0.3. The view can thus only have been opened by the first, whose press the second must
    // not replace or restart.
    Pointer(&ui::Panel::PointerDown, CenterOf(0), 2);
    headless.Advance(0.3);
    ASSERT_TRUE(inventory().selection);
    EXPECT_TRUE(ButtonNamed(inventory().Details(), "Delete"));
    Pointer(&ui::Panel::PointerUp, CenterOf(0), 2);
    Pointer(&ui::Panel::PointerUp, CenterOf(0), 1);

    // A hold on an empty cell, or one whose item changed before the time, opens nothing.
    Tap(5);
    Pointer(&ui::Panel::PointerDown, CenterOf(7));
    headless.Advance(0.6);
    Pointer(&ui::Panel::PointerUp, CenterOf(7));
    EXPECT_FALSE(inventory().Details());
    Pointer(&ui::Panel::PointerDown, CenterOf(1));
    // The press began on the item with 5 pieces, and the slot has a new revision before the time
    // is up. The hold must not inspect an item other than the one pressed.
    Receive({"ivn 1 1.1002.4"});
    headless.Advance(0.6);
    Pointer(&ui::Panel::PointerUp, CenterOf(1));
    // Letting go may still count as a tap and open the ordinary details, so the check looks for
    // the inspection's Delete button instead of expecting no details.
    EXPECT_FALSE(ButtonNamed(inventory().Details(), "Delete"));
}

TEST_F(InventoryWindowTest, LockedItemsCannotBeDroppedOrDeleted) {
    // Three reasons for different buttons: a locked sword, a free one, and item 2101, which bears
    // no lock but still cannot be dropped.
    Receive({"inv 0 0.1.0 1.1.0 2.2101.0", "item_locks 0.0.1.12"});
    Open();
    Tap(0);
    EXPECT_FALSE(ButtonNamed(inventory().Details(), "Drop")) << "locked";
    Tap(1);
    EXPECT_TRUE(ButtonNamed(inventory().Details(), "Drop"));
    EXPECT_TRUE(ButtonNamed(inventory().Details(), "Equip"));
    Tap(2);
    EXPECT_FALSE(ButtonNamed(inventory().Details(), "Drop")) << "the catalog keeps it";
    EXPECT_TRUE(ButtonNamed(inventory().Details(), "Use")) << "not wearable";
    inventory().ShowSelection(inventory().items.at({0, 0}), true);
    // The two views treat a lock differently: the ordinary details leave out Drop, while the
    // inspection keeps Delete visible but disabled.
    EXPECT_FALSE(ButtonNamed(inventory().Details(), "Delete")->EnabledSelf());
    EXPECT_TRUE(ButtonNamed(inventory().Details(), "Unlock"));
    // Calls the method directly, past the disabled button, for a locked item. The drop question
    // checked at the end must be the one showing, so no question about deleting may stand in its
    // place.
    inventory().ConfirmDelete(inventory().items.at({0, 0}));
    // A single piece needs no amount, so this goes straight to the question with a quantity of 1.
    inventory().ChooseDropAmount(inventory().items.at({0, 1}));
    EXPECT_EQ(Texts(inventory().Confirmation())[1], "Drop 1 × Oak Sword on the ground?");
}

TEST_F(InventoryWindowTest, TheDetailsDescribeTheItem) {
    Receive({"inv 0 0.1.0 1.21.7.10", "inv 2 0.2001.9"});
    Open();
    Tap(0);
    // With rarity and upgrade both 0 their line is left out, and the description follows the name
    // directly. For the tunic below, index 1 is the line with rarity and upgrade.
    EXPECT_EQ(Texts(inventory().Details()),
              (std::vector<std::string>{"Oak Sword", "A sturdy practice blade cut from seasoned oak."}));
    Tap(1);
    EXPECT_EQ(Texts(inventory().Details())[1], "Rarity 7  +10");
    inventory().ChangeBag(2);
    Tap(0);
    EXPECT_EQ(Texts(inventory().Details())[1], "Quantity 9");
    EXPECT_TRUE(ButtonNamed(inventory().Details(), "Link in chat"));
    EXPECT_TRUE(ButtonNamed(inventory().Details(), "Split"));
    EXPECT_EQ(inventory().Details()->Query<ui::Label>({}, "window-title")->Text(), "Slime Jelly");

    // The inspection asks the server about the item and shows its answer while the item stays.
    inventory().ShowSelection(inventory().items.at({2, 0}), true);
    // The placeholder is there at once, before the next frame has sent the requests it waits for.
    EXPECT_EQ(Texts(inventory().Details())[3], "Loading details…");
    headless.Step();
    EXPECT_EQ(connection.sent, (Packets{"itemary box 2001", "eqinfo 2 2001"}));
}

TEST_F(InventoryWindowTest, TheKnapsackPanelTellsWhetherItIsActive) {
    struct Case {
        const char* packet;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"invcap 40 0 0", {"Knapsack", "Inactive"}},
        {"invcap 60 5675 0", {"Adventurer's Knapsack", "Opens more room in your bags while it lasts.", "Permanent"}},
    };
    for (const Case& c : cases) {
        Receive({c.packet});
        Open();
        // The knapsack uses the same details panel as the items do, so opening it replaces what
        // was shown there.
        Click(*inventory().Window()->Query<ui::Button>({}, "mobile-inventory-knapsack"));
        EXPECT_EQ(Texts(inventory().Details()), c.texts) << c.packet;
    }
    Receive({"invcap 60 5675 1900000000"});
    Open();
    Click(*inventory().Window()->Query<ui::Button>({}, "mobile-inventory-knapsack"));
    const auto texts = Texts(inventory().Details());
    ASSERT_EQ(texts.size(), 3u);
    // The date is written in the device's format, so the expected text comes from the same
    // formatter instead of being spelled out.
    EXPECT_EQ(texts[2], DeviceCulture::ShortDateTime(1900000000));
    // An independent check of the value itself: 1900000000 seconds fall on 17 March 2030, so the
    // year supplies the "30" whether it is written with two digits or four.
    EXPECT_NE(texts[2].find("30"), std::string::npos) << texts[2] << ": a day in March 2030";
}

TEST_F(InventoryWindowTest, ClosingTheWindowForgetsTheSelectionAndThePendingUse) {
    Receive({"inv 1 0.1001.5"});
    Open();
    EXPECT_EQ(app().gameWindows->Panel(), GameMenuPanel::Inventory);
    inventory().ChangeBag(1);
    Tap(0);
    Press("Use");
    ASSERT_TRUE(inventory().pendingUse);
    // Holds the window itself, because Window() is null after closing and the parent could not be
    // checked otherwise.
    const ElementRef window = inventory().Window();
    Click(*window->Query<ui::Button>({}, "window-close"));
    EXPECT_EQ(app().gameWindows->Panel(), GameMenuPanel::None);
    EXPECT_FALSE(inventory().Window());
    EXPECT_FALSE(inventory().pendingUse);
    EXPECT_FALSE(inventory().selection);
    EXPECT_TRUE(inventory().Cells().empty());
    EXPECT_EQ(window->Parent(), nullptr);
    EXPECT_EQ(inventory().items.size(), 1u) << "the model stays";

    // Closed, a use question goes to the quicklist's dialog instead.
    inventory().UseItem(inventory().items.at({1, 0}));
    Receive({"qna #u_i^1^77^1^0^0 Drink^it?"});
    EXPECT_FALSE(inventory().Confirmation());
    EXPECT_FALSE(inventory().pendingUse);
}

TEST_F(InventoryWindowTest, OpeningAgainShowsTheSameWindowWithTheLatestItemsAndCloseAction) {
    Receive({"inv 1 0.1001.5"});
    // The bag can be chosen before the window exists, and opening then shows that bag.
    inventory().ChangeBag(1);
    Open();
    const ElementRef window = inventory().Window();
    // Remembers the address of a cell, to tell later whether the cells were reused or built again.
    const ui::Button* const cell = &Cell(0);
    EXPECT_EQ(inventory().Cells().at(0).Count->Text(), "5");
    Click(*window->Query<ui::Button>({}, "window-close"));
    ASSERT_FALSE(inventory().Window());
    // Arrives while no window is shown. The model takes it at once, and the cells have to catch up
    // when the window opens again.
    Receive({"inv 1 0.1001.9"});

    // Docked beside a shop this time, with a close action of its own.
    int closes = 0;
    const ElementRef overlay = app().gameWindows->OpenOverlay(GameMenuPanel::PersonalShop);
    const ElementRef pane = MobileUi::Element("shop-pane");
    overlay->Add(pane);
    // The inventory is handed a new close action and the shop's pane. Both must replace those of
    // the first opening although the window itself is reused.
    overlay->Add(app().BuildInventoryWindow([&closes] { ++closes; }, pane));
    EXPECT_EQ(inventory().Window(), window) << "built anew";
    EXPECT_EQ(&Cell(0), cell);
    EXPECT_EQ(window->Parent(), overlay.get());
    EXPECT_EQ(inventory().Cells().at(0).Count->Text(), "9") << "drawn from the items that came while closed";
    auto& close = *window->Query<ui::Button>({}, "window-close");
    EXPECT_EQ(close.Tooltip(), "Close shop and inventory");
    Click(close);
    EXPECT_EQ(closes, 1);
    // The action given here just counts, so the shop's panel stays open. Had the action of the
    // first opening run, the panel would have been closed.
    EXPECT_EQ(app().gameWindows->Panel(), GameMenuPanel::PersonalShop) << "the first opening's action ran";

    // Texts in another language need a window of their own.
    inventory().Close();
    ASSERT_TRUE(MobileLanguage::Select("fr"));
    Open();
    // The old window is still held by the variable, so a new one cannot have taken its address and
    // the comparison is reliable.
    EXPECT_NE(inventory().Window(), window);
    EXPECT_EQ(inventory().Window()->Query<ui::Label>({}, "window-title")->Text(), "Inventaire");
    EXPECT_EQ(inventory().Window()->Query<ui::Button>({}, "window-close")->Tooltip(), "Fermer l'inventaire");
    // Puts English back, the language in which the other tests of this window expect their texts.
    MobileLanguage::Select("en");
}

TEST_F(InventoryWindowTest, ADockedWindowPutsItsDetailsInTheShopsPane) {
    Receive({"inv 1 0.1001.5"});
    const ElementRef overlay = app().gameWindows->OpenOverlay(GameMenuPanel::PersonalShop);
    const ElementRef pane = MobileUi::Element("shop-pane");
    overlay->Add(pane);
    // Passing a pane is what makes the window docked: its details go there instead of over the
    // window, and the close button speaks of the shop as well.
    overlay->Add(app().BuildInventoryWindow([this] { app().gameWindows->Close(); }, pane));
    EXPECT_EQ(inventory().Window()->Query<ui::Button>({}, "window-close")->Tooltip(), "Close shop and inventory");
    inventory().ChangeBag(1);
    Tap(0);
    ASSERT_TRUE(inventory().Details());
    EXPECT_EQ(inventory().Details()->Parent(), pane.get());
    EXPECT_TRUE(inventory().Details()->HasClass("mobile-inventory-docked-details"));
    inventory().ConfirmDelete(inventory().items.at({1, 0}));
    // Unlike the details, the question goes to the overlay, so it covers the pane and the
    // inventory together.
    EXPECT_EQ(inventory().Confirmation()->Parent(), overlay.get()) << "over the shop's pane";
}

}  // namespace
}  // namespace quorvel
