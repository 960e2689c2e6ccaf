/*
 * Follows the deliveries window from the packets that announce packages to the end of a claim. The
 * fixture enters the world, feeds in packets and opens the window; tests then tap Claim, send the
 * channel's answers or let time pass, and read back the rows, the buttons, the message and what
 * was sent. At most one claim waits at a time, kept as the slot number in pendingDelivery, and an
 * answer, a failure or a reset ends it. Rows are addressed by place while packets name slots, so a
 * row's slot depends on which packages are waiting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileNotices.h"
#include "app/MobileUi.h"
#include "economy/Deliveries.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

using Texts = std::vector<std::string>;

// In the world with the deliveries window open on a shown HUD page, packages 7, 3 and 12 waiting.
class DeliveriesTest : public testing::Test {
protected:
    // headless must be declared before connection, as this reference comes from it and members are
    // set up in the order of their declaration.
    DeliveriesTest() : connection(headless.EnterWorld(77)) {
        App().panel->Root().Add(page);
        App().AttachGameMenu(page);
        // Only the first three announce a package. The others have a command for another slot,
        // slot 0 or extra text after the command, and must leave no row.
        for (const char* packet : {"deliver 7 #deliver^7", "deliver 3 #deliver^3", "deliver 12 #deliver^12",
                                   "deliver 5 #deliver^6", "deliver 0 #deliver^0", "deliver 8 #deliver^8 x"}) {
            Receive(packet);
        }
        Deliveries().OpenDeliveryWindow();
        // Forgets what entering and opening sent, so the tests see only the claims.
        connection.sent.clear();
    }

    MobileApp& App() { return headless.App(); }
    quorvel::Deliveries& Deliveries() { return *App().deliveries; }
    void Receive(const std::string& packet) { App().HandleGameWindowPacket(GamePacket(packet)); }
    Texts Rows() {
        Texts rows;
        // Picks labels by their style class, which keeps the window's other labels out of the
        // list.
        for (auto* label : Deliveries().deliveryRows->Content().QueryAll<ui::Label>({}, "body-copy")) {
            rows.push_back(label->Text());
        }
        return rows;
    }
    std::vector<ui::Button*> Claims() { return Deliveries().deliveryRows->Content().QueryAll<ui::Button>(); }
    // Reads each button's own state, in the same order as the rows.
    std::vector<bool> Enabled() {
        std::vector<bool> enabled;
        for (auto* claim : Claims()) enabled.push_back(claim->EnabledSelf());
        return enabled;
    }
    // Taps the row's Claim; the claim goes out in the next frame.
    void Claim(std::size_t row) {
        ui::ClickEvent click;
        Claims().at(row)->SendEvent(click);
        headless.Step();
    }

    HeadlessApp headless;
    RecordingConnection& connection;
    ElementRef page = MobileUi::Element("hud");
};

TEST_F(DeliveriesTest, PackagesAreListedInSlotOrderAndNumberedByPlace) {
    EXPECT_EQ(App().gameWindows->Panel(), GameMenuPanel::Deliveries);
    // They arrived as 7, 3 and 12 but are kept in slot order, so "Package 2" is slot 7.
    EXPECT_EQ(Deliveries().deliverySlots, (std::set<std::int32_t>{3, 7, 12}));
    EXPECT_EQ(Rows(), (Texts{"Package 1", "Package 2", "Package 3"}));
    EXPECT_EQ(Enabled(), (std::vector<bool>{true, true, true}));
}

TEST_F(DeliveriesTest, AClaimWaitsForItsConfirmationWithOnlyItsOwnButtonLeft) {
    Claim(1);  // slot 7
    EXPECT_EQ(connection.sent, Texts{"#deliver^7"});
    EXPECT_EQ(Deliveries().deliveryMessage, "Claiming delivery…");
    // Its own button is off too until the wait runs out; after that it alone can be tapped again.
    EXPECT_EQ(Enabled(), (std::vector<bool>{false, false, false}));
    Claim(0);
    EXPECT_EQ(connection.sent, Texts{"#deliver^7"}) << "one claim at a time";

    Receive("qop claim_reward completed 3");
    EXPECT_EQ(Deliveries().pendingDelivery, 7) << "a completion of another slot is not this claim's";
    // By 8.1 seconds the wait for a confirmation is over. The claim itself stays open, which is
    // why the completion below still counts.
    headless.Advance(8.1);
    EXPECT_EQ(Deliveries().deliveryMessage, "The channel has not confirmed the delivery yet. You can retry.");
    EXPECT_EQ(Enabled(), (std::vector<bool>{false, true, false}));

    Receive("qop claim_reward completed 7");  // late, but still ending the claim
    EXPECT_EQ(Deliveries().deliveryMessage, "Reward claimed.");
    // The rows are numbered anew: slot 12 was Package 3 and is now Package 2.
    EXPECT_EQ(Rows(), (Texts{"Package 1", "Package 2"}));
    EXPECT_EQ(Deliveries().deliverySlots, (std::set<std::int32_t>{3, 12}));
    EXPECT_EQ(Enabled(), (std::vector<bool>{true, true}));
}

TEST_F(DeliveriesTest, EveryEndOfAClaimHasItsText) {
    struct Case {
        // Announcing slot 3 again during the claim means that something is left in it, so the
        // completion then keeps the package and says so.
        const char* during;  // a packet while the claim of slot 3 waits, or "" for none
        const char* end;
        const char* message;
        bool removed;
    };
    const Case cases[] = {
        {"", "qop claim_reward completed 3", "Reward claimed.", true},
        {"deliver 3 #deliver^3", "qop claim_reward completed 3", "Part of the reward is still waiting.", false},
        {"", "qop claim_reward rejected gold_limit", "Your gold balance is too high to claim this reward.", false},
        {"", "qop claim_reward rejected inventory_full", "Make space in your inventory to claim this package.", false},
        {"", "qop claim_reward rejected other", "The channel could not complete this claim.", false},
        {"", "say 0 77 13 Your market purchase has been delivered.", "Market package claimed.", true},
    };
    for (const auto& c : cases) {
        // Brings slot 3 back after a case that removed it. It is the lowest slot, so it is in row
        // 0 for the tap below.
        Receive("deliver 3 #deliver^3");
        Claim(0);
        if (*c.during) Receive(c.during);
        Receive(c.end);
        EXPECT_EQ(Deliveries().deliveryMessage, c.message) << c.end;
        EXPECT_EQ(Deliveries().deliverySlots.contains(3), !c.removed) << c.end;
        EXPECT_EQ(Deliveries().pendingDelivery, 0) << c.end;
    }
}

TEST_F(DeliveriesTest, MarketFailuresEndTheClaimAndAreShownInTheOpenWindowOnly) {
    struct Case {
        const char* failure;
        bool windowOpen;
        const char* message;
        bool removed;
        std::size_t dialogs;
    };
    // A full inventory keeps the package for another try, while the two rejections remove it. The
    // last case closes the window first, and its message then appears in a dialog as well.
    const Case cases[] = {
        {"fail Market delivery queued: MARKET_INVENTORY_FULL", true,
         "Make space in your inventory to claim this package.", false, 0},
        {"fail Market delivery rejected: MARKET_ITEM_NOT_AVAILABLE", true,
         "This market package is no longer available.", true, 0},
        {"fail Market delivery rejected: MARKET_ITEM_CONFIGURATION_MISMATCH", false,
         "This market package is no longer available.", true, 1},
    };
    for (const auto& c : cases) {
        // A case may have closed the window, and Claim needs its rows to find a button.
        if (!Deliveries().deliveryRows) Deliveries().OpenDeliveryWindow();
        Receive("deliver 3 #deliver^3");
        Claim(0);
        if (!c.windowOpen) App().gameWindows->Close();
        // Clears earlier dialogs so that the count below belongs to this failure alone.
        App().notices->Reset();
        // Failures come in through the general packet handler, not through the one for game
        // windows that Receive uses.
        App().HandlePacket(c.failure);
        EXPECT_EQ(Deliveries().deliveryMessage, c.message) << c.failure;
        EXPECT_EQ(Deliveries().deliverySlots.contains(3), !c.removed) << c.failure;
        EXPECT_EQ(App().notices->noticeDialogs.size(), c.dialogs) << c.failure;
    }
}

TEST_F(DeliveriesTest, AResetDuringAClaimLeavesItsTimeOutNothingToDo) {
    Claim(0);
    App().ResetGameWindows();
    // Nine seconds is past the wait seen above, so a time-out still pending would have written its
    // retry message by now. The empty message shows that the reset ended the claim.
    headless.Advance(9);
    EXPECT_EQ(Deliveries().deliveryMessage, "");
    EXPECT_TRUE(Deliveries().deliverySlots.empty());
    // The reset also closes the window, so the rows are gone and a late time-out must not touch
    // them.
    EXPECT_FALSE(Deliveries().deliveryRows);
}

}  // namespace
}  // namespace quorvel
