/*
 * Checks how questions about items are queued when no reply arrives. One question is on the wire
 * and at most one waits behind it. After about three and a half seconds the display is told that
 * details are unavailable, and the next Step sends the waiting question. The tests compare the
 * commands sent with the texts the displays receive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "combat/Inspection.h"
#include "content/MobileInventory.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

using Texts = std::vector<std::string>;
constexpr const char* Unavailable = "Details are currently unavailable.";

class InspectionQueueTest : public testing::Test {
protected:
    InspectionQueueTest() : connection(headless.EnterWorld(77)) { connection.sent.clear(); }

    // The method has the same name as the type, so the return type is written with its namespace.
    quorvel::Inspection& Inspection() { return *headless.App().inspection; }
    // Asks for an item by its number; what the display receives is kept under `name`.
    void Ask(std::int32_t vnum, const std::string& name) {
        Inspection().RequestInspection(
            "eqinfo 2 " + std::to_string(vnum), vnum, false,
            [this, name](const std::string& text) { shown.push_back(name + ": " + text); }, -1, nullptr, nullptr);
    }

    HeadlessApp headless;
    RecordingConnection& connection;
    Texts shown;
};

TEST_F(InspectionQueueTest, OneRequestIsOnTheWireAndTheLatestWaits) {
    Ask(1012, "sword");
    Ask(2000, "shield");
    Ask(2001, "helmet");  // takes the shield's place in the queue
    headless.Step();
    EXPECT_EQ(connection.sent, Texts{"eqinfo 2 1012"});

    // 3.4 and then 0.2 seconds bracket the wait, which ends between them. The helmet's own wait
    // starts only after that, so it takes another 3.6 to run out.
    headless.Advance(3.4);
    EXPECT_TRUE(shown.empty());
    headless.Advance(0.2);
    EXPECT_EQ(shown, Texts{std::string("sword: ") + Unavailable});
    headless.Step();
    EXPECT_EQ(connection.sent, (Texts{"eqinfo 2 1012", "eqinfo 2 2001"}));

    headless.Advance(3.6);
    EXPECT_EQ(shown, (Texts{std::string("sword: ") + Unavailable, std::string("helmet: ") + Unavailable}));
    EXPECT_FALSE(Inspection().activeInspection);
}

TEST_F(InspectionQueueTest, AskingTheSameAgainOnlyTakesTheNewDisplay) {
    Ask(1012, "first");
    Ask(2000, "queued");
    // Asks for the active item again. No second command goes out, the answer goes to the new
    // display alone, and the shield's question is forgotten.
    Ask(1012, "second");
    headless.Advance(3.6);
    headless.Advance(3.6);
    EXPECT_EQ(connection.sent, Texts{"eqinfo 2 1012"}) << "the waiting one is dropped";
    EXPECT_EQ(shown, Texts{std::string("second: ") + Unavailable});
}

TEST_F(InspectionQueueTest, AResetForgetsTheRequestsWithoutAnswer) {
    Ask(1012, "sword");
    Ask(2000, "shield");
    headless.Step();
    Inspection().ResetInspection();
    // Longer than two full waits, so a question that had survived the reset would have shown its
    // text by now.
    headless.Advance(8);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(connection.sent, Texts{"eqinfo 2 1012"});
}

TEST_F(InspectionQueueTest, WithoutAConnectionTheAnswerIsAtOnceUnavailable) {
    // With the game closed, one Step is enough for the text and no time has to pass.
    headless.App().CloseGame();
    Ask(1012, "sword");
    headless.Step();
    EXPECT_EQ(shown, Texts{std::string("sword: ") + Unavailable});
}

TEST_F(InspectionQueueTest, InventoryItemsAreAskedForBySlotInTheEquipmentBagElseByNumber) {
    struct Case {
        MobileInventory::ItemSlot item;
        const char* command;
    };
    // Bag 0 is asked for by slot, as in eqinfo 1 4. For bags 1 and 2 the slot is left out and the
    // item number is sent.
    const Case cases[] = {{{.Bag = 0, .Slot = 4, .Vnum = 1012}, "eqinfo 1 4"},
                          {{.Bag = 1, .Slot = 4, .Vnum = 1012}, "eqinfo 2 1012"},
                          {{.Bag = 2, .Slot = 9, .Vnum = 32767}, "eqinfo 2 32767"}};
    for (const auto& c : cases) {
        // Without the reset, the question of the row before would still be active and this one
        // would wait behind it.
        Inspection().ResetInspection();
        connection.sent.clear();
        Inspection().InspectInventoryItem(
            c.item, [](const std::string&) {}, nullptr, nullptr);
        headless.Step();
        EXPECT_EQ(connection.sent, Texts{c.command});
    }
}

}  // namespace
}  // namespace quorvel
