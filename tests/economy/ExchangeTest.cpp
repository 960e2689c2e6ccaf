/*
 * Drives the exchange window through the headless app and checks its stage, notice, cells and sent
 * packets. Handle asks the exchange directly and returns whether it claimed the packet, while
 * Receive goes through the app's handling of window packets. A trade opens with an exc_list whose
 * gold is -1; the other side's offer then follows exc_preview lines until an exc_list with gold of
 * 0 or more locks it. The own side moves from Edit through lock and confirmation to the close, and
 * mostly waits for a server line before it settles in the next stage. The recording connection
 * keeps what was sent, so tests clear it before a step whose packets they compare in full.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileUi.h"
#include "content/MobileItems.h"
#include "economy/Exchange.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/IntegerField.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextField.h"
#include "support/HeadlessApp.h"
#include "support/RecordingConnection.h"

namespace quorvel {
namespace {

using PeerCell = Exchange::PeerCell;
using Stage = Exchange::ExchangeStage;
using Packets = std::vector<std::string>;

class ExchangeTest : public testing::Test {
protected:
    // The page goes under the panel root and is attached as the game page, because a trade does
    // not open without one.
    ExchangeTest() : connection(headless.EnterWorld()) {
        auto page = MobileUi::Element("hud");
        headless.App().panel->Root().Add(page);
        headless.App().AttachGameMenu(page);
    }

    quorvel::Exchange& Trade() { return *headless.App().exchange; }
    bool Handle(const std::string& packet) { return Trade().HandleExchangePacket(GamePacket(packet)); }
    void Receive(const std::string& packet) { headless.App().HandleGameWindowPacket(GamePacket(packet)); }
    // A trade with 42 open, the bags holding 250 gold, 12 of item 1001 in bag 1 slot 0 and 5 of 1002 in slot 1.
    void OpenTrade() {
        // Gold and bag come before the opening, so the picker has rows and the gold check has an
        // amount to compare with.
        for (const char* packet : {"gold 250", "inv 1 0.1001.12 1.1002.5", "exc_list 1 42 -1"}) Receive(packet);
        ASSERT_TRUE(Trade().exchangeWindow);
        headless.Step();
    }
    // Chooses the bag item of that row in the cell's picker and adds it with that quantity.
    void Offer(std::size_t cell, std::size_t row, const std::string& quantity) {
        headless.Tap(*Trade().exchangeOwnCells.at(cell));
        // A failed ASSERT ends only this helper, not the test that called it.
        ASSERT_TRUE(Trade().exchangePicker);
        headless.Tap(*Trade().exchangePicker->QueryAll<ui::Button>({}, "exchange-picker-row").at(row));
        auto* field = Trade().exchangePicker->Query<ui::IntegerField>({}, "exchange-quantity");
        ASSERT_TRUE(field);
        field->SetValue(quantity);
        TapText("Add to offer");
    }
    // Taps the first button in the overlay whose text matches exactly. Running out of buttons
    // fails the test, so a changed label cannot pass unnoticed.
    void TapText(const std::string& text) {
        for (ui::Button* button : Trade().exchangeOverlay->QueryAll<ui::Button>()) {
            if (button->Text() == text) return headless.Tap(*button);
        }
        FAIL() << "no " << text;
    }
    // Gives a readable text when the notice label is gone, so a comparison after the window closed
    // fails with a message instead of dereferencing null.
    std::string Notice() { return Trade().exchangeNotice ? Trade().exchangeNotice->Text() : "(closed)"; }
    Stage StageNow() { return Trade().exchangeStage; }

    // Declared before connection, whose reference comes from headless.EnterWorld in the
    // constructor.
    HeadlessApp headless;
    RecordingConnection& connection;
};

TEST_F(ExchangeTest, TheOtherSidesOfferFollowsItsPreviewsUntilItLocks) {
    EXPECT_FALSE(Handle("exc_list 1 42 -1 0"));
    EXPECT_EQ(Trade().exchangePeer, 0) << "an opening has exactly four fields";
    // An opening that takes effect also returns false, as the peer on the next line shows, so
    // false does not mean that the packet was refused.
    EXPECT_FALSE(Handle("exc_list 1 42 -1"));
    ASSERT_EQ(Trade().exchangePeer, 42);

    // A token starts with cell, kind and item. Kind 0 has five parts, and 0.0.1012.1.7 becomes
    // {1012, 1, 7}. Kinds 1 and 2 have four parts that end in the count, so 3.2.2071.2 becomes
    // {2071, 2, 0}.
    EXPECT_FALSE(Handle("exc_preview 1 42 100 0.0.1012.1.7 3.1.2070.25 3.2.2071.2"));
    Exchange::PeerOffer expected{};
    expected[0] = PeerCell{1012, 1, 7};
    expected[3] = PeerCell{2071, 2, 0};  // a later token for a cell replaces the earlier one
    EXPECT_EQ(Trade().exchangePeerOffer, expected);
    EXPECT_EQ(Trade().exchangePeerAmount, 100);
    EXPECT_FALSE(Trade().exchangePeerLocked);

    // One bad token, another player's offer or a negative amount of gold changes nothing.
    for (const char* ignored :
         {"exc_preview 1 42 90 1.1.1012.1.7", "exc_preview 1 42 90 1.0.1012.1", "exc_preview 1 42 90 10.1.5.1",
          "exc_preview 1 42 90 1.1.5.0", "exc_preview 1 42 90 1.1.0.3", "exc_preview 1 43 90 1.1.5.1",
          "exc_preview 1 42 -2 1.1.5.1", "exc_preview 1 42 -1 1.1.5.1"}) {
        // The lines break one rule at a time: kind 1 with five parts, kind 0 with four, cell 10,
        // count 0, item 0, player 43, then gold of -2 and -1. The gold of 90 in most of them would
        // show if only the token were dropped and the rest applied.
        Handle(ignored);
        EXPECT_EQ(Trade().exchangePeerOffer, expected) << ignored;
        EXPECT_EQ(Trade().exchangePeerAmount, 100) << ignored;
    }

    // Locking carries the final offer and replaces the previewed one as a whole: cells 0 and 3 are
    // gone and only cell 4 is filled.
    EXPECT_FALSE(Handle("exc_list 1 42 50 4.2.3000.5"));
    Exchange::PeerOffer locked{};
    locked[4] = PeerCell{3000, 5, 0};
    EXPECT_EQ(Trade().exchangePeerOffer, locked);
    EXPECT_TRUE(Trade().exchangePeerLocked);
    // A well-formed preview without tokens, which would empty the offer if the lock did not hold
    // it.
    Handle("exc_preview 1 42 70");
    EXPECT_EQ(Trade().exchangePeerOffer, locked) << "a locked offer stays until the trade ends";

    EXPECT_FALSE(Handle("exc_list 1 77 -1"));
    EXPECT_EQ(Trade().exchangePeer, 77);
    EXPECT_EQ(Trade().exchangePeerOffer, Exchange::PeerOffer{}) << "a trade with another player starts afresh";
    EXPECT_FALSE(Trade().exchangePeerLocked);
}

// A refresh redraws only the cells whose item changed: the others keep the elements they show.
TEST_F(ExchangeTest, ACellIsRedrawnOnlyWhenItsItemChanges) {
    OpenTrade();
    Receive("exc_preview 1 42 100 0.0.1012.1.7 1.1.2070.25");
    // Compares the child elements themselves and not their looks, so a cell redrawn with the same
    // picture would still count as changed.
    const auto shown = [this](std::size_t cell) { return Trade().exchangePeerCells.at(cell)->Children(); };
    const std::vector<ElementRef> first = shown(0);
    const std::vector<ElementRef> second = shown(1);
    ASSERT_EQ(first.size(), 2u) << "icon and upgrade";
    ASSERT_EQ(second.size(), 2u) << "icon and count";

    // Gold drops from 100 to 90 and cell 1 from 25 to 24, while cell 0 stays the same. Only cell 1
    // may get new elements.
    Receive("exc_preview 1 42 90 0.0.1012.1.7 1.1.2070.24");
    EXPECT_EQ(shown(0), first) << "the same item, not drawn again";
    EXPECT_NE(shown(1), second);
    ASSERT_EQ(shown(1).size(), 2u);
    // The cast is unchecked and relies on the count label being the cell's last child.
    EXPECT_EQ(static_cast<ui::Label&>(*shown(1).back()).Text(), "24");

    // A preview lists the whole offer, so leaving out cell 0 empties it.
    Receive("exc_preview 1 42 90 1.1.2070.24");
    EXPECT_TRUE(shown(0).empty()) << "an emptied cell shows no item";
    EXPECT_EQ(Trade().exchangePeerCells.at(0)->Tooltip(), "Empty slot");

    // A new trade's window draws its cells afresh.
    Receive("exc_list 1 77 -1");
    // Cell 1 held item 2070 when the last trade was replaced, so finding it empty shows that
    // nothing was carried over.
    ASSERT_TRUE(Trade().exchangeWindow);
    EXPECT_EQ(Trade().exchangePeerCells.at(1)->Tooltip(), "Empty slot");
    EXPECT_TRUE(shown(1).empty());
}

TEST_F(ExchangeTest, AnOpeningStartsOnlyANewTradeAndOnlyOverTheGamePage) {
    struct Case {
        const char* what;
        const char* opening;
        std::int32_t peer;  // traded with afterwards
        bool progressKept;  // the stage and the other side's lock of the trade with 4021
    };
    // Only an exc_list of exactly four fields, with gold -1 and a nonzero peer other than the
    // current one, starts over. A restart is visible because it puts the stage back to Edit and
    // clears the peer's lock and offer.
    const Case cases[] = {
        {"the same peer again", "exc_list 1 4021 -1", 4021, true},
        {"a fifth field", "exc_list 1 4021 -1 0", 4021, true},
        {"another peer", "exc_list 1 5000 -1", 5000, false},
        {"no peer", "exc_list 1 0 -1", 4021, true},
        {"a preview with gold -1", "exc_preview 1 5000 -1", 4021, true},
    };
    for (const auto& c : cases) {
        // The case with peer 5000 leaves another trade open, so every case starts from none.
        Trade().ResetExchange();
        EXPECT_FALSE(Handle("exc_list 1 4021 -1"));
        ASSERT_EQ(Trade().exchangePeer, 4021) << c.what;
        // Gold of 0 is a valid locked amount, and this line locks the peer's side. The message
        // after it locks the own side.
        Handle("exc_list 1 4021 0 2.1.2070.3");
        Handle("msgi 0 EXCHANGE_OFFER_UPDATED");
        ASSERT_EQ(Trade().exchangeStage, Exchange::ExchangeStage::Locked) << c.what;

        EXPECT_FALSE(Handle(c.opening)) << c.what;
        EXPECT_EQ(Trade().exchangePeer, c.peer) << c.what;
        EXPECT_EQ(Trade().exchangeStage,
                  c.progressKept ? Exchange::ExchangeStage::Locked : Exchange::ExchangeStage::Edit)
            << c.what;
        EXPECT_EQ(Trade().exchangePeerLocked, c.progressKept) << c.what;
        EXPECT_EQ(Trade().exchangePeerOffer[2].Vnum, c.progressKept ? 2070 : 0) << c.what;
    }

    // The last case leaves the trade with 4021 open, which would hide whether the opening below
    // was refused.
    Trade().ResetExchange();
    headless.App().gameWindows->Detach();
    Handle("exc_list 1 4021 -1");
    EXPECT_EQ(Trade().exchangePeer, 0) << "no trade opens without the game page";
}

TEST_F(ExchangeTest, RefusalsAndTradeMessagesAreClaimedOnlyWhileTrading) {
    struct Case {
        const char* packet;
        bool claimedWhileTrading;
        bool endsTheTrade;
    };
    // Keys match whole and in upper case: ITEM_PROTECTED with an argument is claimed,
    // ITEM_PROTECTED_X and the lower-case key are not. EXCHANGE_NOT_OPEN and exc_close with 0 or 1
    // end the trade and still return false, so ending a trade and claiming the packet are separate
    // results.
    const Case cases[] = {
        {"infoi EXCHANGE_NOT_ENOUGH_GOLD", true, false},
        {"infoi ITEM_PROTECTED 3", true, false},
        {"infoi EXCHANGE_NOT_OPEN", false, true},
        {"infoi ITEM_PROTECTED_X", false, false},
        {"infoi exchange_invalid_offer", false, false},
        {"msgi 0 EXCHANGE_WAITING_CONFIRMATION", true, false},
        {"modali 0 EXCHANGE_STARTED Brin", true, false},
        {"msgi 0 YOU_ASK_FOR_EXCHANGE", false, false},
        {"msgi 0 HAS_SHOP_OPENED", false, false},
        {"exc_close 1", false, true},
        {"exc_close 0", false, true},
        {"exc_close 2", false, false},
    };
    for (const auto& c : cases) {
        Trade().ResetExchange();
        // Outside a trade only the trade messages are claimed.
        const bool message = std::string(c.packet).starts_with("m");
        EXPECT_EQ(Handle(c.packet), message && c.claimedWhileTrading) << c.packet;
        Handle("exc_list 1 42 -1");
        EXPECT_EQ(Handle(c.packet), c.claimedWhileTrading) << c.packet;
        EXPECT_EQ(Trade().exchangePeer, c.endsTheTrade ? 0 : 42) << c.packet;
    }
}

// The message is claimed with or without a trade, so the stage and not the result shows whether it
// had an effect.
TEST_F(ExchangeTest, AnOfferUpdateLocksTheOwnSideOnlyWhileItIsEdited) {
    EXPECT_TRUE(Handle("msgi 0 EXCHANGE_OFFER_UPDATED"));
    EXPECT_EQ(Trade().exchangeStage, Exchange::ExchangeStage::Edit) << "no trade is open";
    Handle("exc_list 1 42 -1");
    EXPECT_TRUE(Handle("msgi 0 EXCHANGE_OFFER_UPDATED"));
    EXPECT_EQ(Trade().exchangeStage, Exchange::ExchangeStage::Locked);
}

TEST_F(ExchangeTest, GoldIsDigitsOnlyAndNoMoreThanHeld) {
    struct Case {
        const char* typed;
        std::optional<std::string> preview;  // none: refused with the gold notice
    };
    // Empty text counts as 0. The bags hold 250, so 250 passes and 251 does not. Signs and blanks
    // are refused, and 2147483648 is one more than a signed 32-bit number holds.
    const Case cases[] = {
        {"", "exc_preview 0"},         {"0", "exc_preview 0"},  {"250", "exc_preview 250"},
        {"251", std::nullopt},         {"-5", std::nullopt},    {"+5", std::nullopt},
        {" 5", std::nullopt},          {"5 000", std::nullopt}, {"2147483648", std::nullopt},
        {"99999999999", std::nullopt},
    };
    OpenTrade();
    for (const auto& c : cases) {
        // An offer equal to the last preview is not sent again. Without this reset the case "0"
        // would send nothing, because the empty text before it already gave exc_preview 0.
        Trade().lastExchangePreview.reset();
        connection.sent.clear();
        // Set without notifying, so that the direct call below is the only thing that publishes.
        Trade().exchangeGold->SetValueWithoutNotify(c.typed);
        Trade().PublishExchangePreview();
        EXPECT_EQ(connection.sent, c.preview ? Packets{*c.preview} : Packets{}) << c.typed;
        if (!c.preview) {
            EXPECT_EQ(Notice(), "Enter an amount no higher than your available gold.") << c.typed;
        }
    }
    // ParseGold gets nothing but the text, so the limit set by the held gold is applied elsewhere.
    EXPECT_EQ(Exchange::ParseGold("2147483647"), 2147483647);
}

TEST_F(ExchangeTest, TheOfferIsPreviewedOnceAQuarterSecondAfterTheLastChange) {
    OpenTrade();
    Offer(0, 1, "9");  // more than the 5 held: all 5
    // After the gold come bag, slot and quantity for each offered item: 1 1 5 is five from slot 1
    // of bag 1. The numbers of the own cells, here 0 and later 3, are not sent. No Advance is
    // needed, as adding an item does not wait for the typing delay.
    EXPECT_EQ(connection.SentStartingWith({"exc_preview"}), Packets{"exc_preview 0 1 1 5"});
    Offer(3, 0, "0");  // 0 offers one
    EXPECT_EQ(connection.SentStartingWith({"exc_preview"}).back(), "exc_preview 0 1 1 5 1 0 1");
    headless.Tap(*Trade().exchangeOwnCells[0]);
    EXPECT_FALSE(Trade().exchangePicker->QueryAll<ui::Button>({}, "exchange-picker-row").size())
        << "an offered cell opens its quantity form";
    TapText("Remove");
    EXPECT_EQ(connection.SentStartingWith({"exc_preview"}).back(), "exc_preview 0 1 0 1");
    headless.Tap(*Trade().exchangeOwnCells[3]);
    TapText("Back");
    EXPECT_FALSE(Trade().exchangePicker);

    connection.sent.clear();
    // Every change restarts the delay. After the loop 0.3 seconds have passed since the first
    // change but only 0.1 since the last, so nothing may have gone out. The further 0.2 takes the
    // last change past the quarter second.
    for (const char* typed : {"1", "12", "120"}) {
        Trade().exchangeGold->SetValue(typed);
        headless.Advance(0.1);
    }
    EXPECT_TRUE(connection.sent.empty()) << "typing goes on";
    headless.Advance(0.2);
    EXPECT_EQ(connection.sent, Packets{"exc_preview 120 1 0 1"});
    // The text changes and returns to 120 before the delay ends, so the preview that falls due
    // equals the one already sent.
    Trade().exchangeGold->SetValue("12");
    Trade().exchangeGold->SetValue("120");
    headless.Advance(0.3);
    EXPECT_EQ(connection.sent.size(), 1u) << "the same offer is not previewed again";

    // One of item 1001 is offered and 11 are left, which would still cover it. The change from 12
    // to 11 is enough to refuse the lock.
    Receive("inv 1 0.1001.11");
    Trade().LockExchange();
    EXPECT_EQ(Notice(), "An offered item changed. Remove it from the offer and choose it again.");
    EXPECT_EQ(StageNow(), Stage::Edit);
}

// A tap leads to LockPending, ConfirmPending or ClosePending. A server line then settles the stage
// as Locked or Confirmed, or ends the trade.
TEST_F(ExchangeTest, BothSidesLockAndConfirmThroughTheSixStages) {
    OpenTrade();
    Offer(0, 0, "3");
    // Set without notifying, so no delayed preview mixes with the lock packet, which reads the
    // field itself.
    Trade().exchangeGold->SetValueWithoutNotify("200");
    connection.sent.clear();
    headless.Tap(*Trade().exchangeLock);
    EXPECT_EQ(connection.sent, Packets{"exc_list 200 1 0 3"});
    EXPECT_EQ(StageNow(), Stage::LockPending);
    EXPECT_EQ(Notice(), "Locking your offer…");
    // The inputs are disabled as soon as the offer is sent, so what the player sees stays what was
    // locked.
    EXPECT_FALSE(Trade().exchangeGold->EnabledSelf());
    EXPECT_FALSE(Trade().exchangeOwnCells[0]->EnabledSelf());
    Receive("msgi 0 EXCHANGE_OFFER_UPDATED");
    EXPECT_EQ(StageNow(), Stage::Locked);
    EXPECT_EQ(Notice(), "Waiting for the other player to lock their offer.");
    EXPECT_FALSE(Trade().exchangeTrade->EnabledSelf()) << "the other side has not locked";
    // Called directly to get past the disabled button: the method itself must refuse while the
    // other side is unlocked.
    Trade().ConfirmExchange();
    EXPECT_EQ(StageNow(), Stage::Locked);

    Receive("exc_list 1 42 1500 2.1.2070.15");
    EXPECT_EQ(Trade().exchangePeerGold->Text(), "Gold  1,500");
    ASSERT_TRUE(Trade().exchangeTrade->EnabledSelf());
    EXPECT_EQ(Notice(), "Both offers are locked. Review them before trading.");
    EXPECT_EQ(Trade().exchangePeerCells[2]->Tooltip(), MobileItems::NameOf(2070));
    headless.Tap(*Trade().exchangeTrade);
    EXPECT_EQ(connection.sent.back(), "req_exc 3");
    EXPECT_EQ(StageNow(), Stage::ConfirmPending);
    Receive("msgi 0 EXCHANGE_WAITING_CONFIRMATION");
    EXPECT_EQ(StageNow(), Stage::Confirmed);
    EXPECT_EQ(Notice(), "Waiting for the exchange to complete…");
    headless.Tap(*Trade().exchangeClose);
    // Closing is a request that can be made even after confirming. The window, overlay and peer
    // stay until the server's own exc_close arrives.
    EXPECT_EQ(connection.sent.back(), "exc_close 0");
    EXPECT_EQ(StageNow(), Stage::ClosePending);
    EXPECT_FALSE(Trade().exchangeClose->EnabledSelf());
    EXPECT_TRUE(Trade().exchangeWindow) << "the window waits for the server";
    Receive("exc_close 1");
    EXPECT_FALSE(Trade().exchangeWindow);
    EXPECT_FALSE(Trade().exchangeOverlay);
    EXPECT_EQ(Trade().exchangePeer, 0);
}

TEST_F(ExchangeTest, RefusalsMoveTheStageBack) {
    struct Case {
        Stage stage;
        const char* key;
        Stage after;
    };
    // The effect of a refusal depends on the stage. EXCHANGE_NOT_ENOUGH_GOLD leaves LockPending
    // alone, takes ConfirmPending back to Locked and leaves Confirmed alone.
    // EXCHANGE_OFFER_ALREADY_LOCKED moves forward, since the offer is locked after all.
    const Case cases[] = {
        {Stage::LockPending, "EXCHANGE_OFFER_ALREADY_LOCKED", Stage::Locked},
        {Stage::LockPending, "EXCHANGE_INVALID_OFFER", Stage::Edit},
        {Stage::LockPending, "ITEM_PROTECTED", Stage::Edit},
        {Stage::LockPending, "EXCHANGE_PARTNER_NOT_FOUND", Stage::Edit},
        {Stage::LockPending, "EXCHANGE_NOT_ENOUGH_GOLD", Stage::LockPending},
        {Stage::ConfirmPending, "EXCHANGE_NOT_ENOUGH_GOLD", Stage::Locked},
        {Stage::ConfirmPending, "EXCHANGE_PERSISTENCE_FAILED", Stage::Locked},
        {Stage::ConfirmPending, "EXCHANGE_INVALID_OFFER", Stage::ConfirmPending},
        {Stage::Confirmed, "EXCHANGE_NOT_ENOUGH_GOLD", Stage::Confirmed},
    };
    OpenTrade();
    for (const auto& c : cases) {
        Trade().exchangeStage = c.stage;
        // The refusal is claimed even in the rows where the stage stays put.
        EXPECT_TRUE(Handle(std::string("infoi ") + c.key)) << c.key;
        EXPECT_EQ(StageNow(), c.after) << c.key;
    }
    Trade().exchangeStage = Stage::ConfirmPending;
    Handle("msgi 0 EXCHANGE_OFFER_UPDATED");
    EXPECT_EQ(StageNow(), Stage::ConfirmPending) << "an offer update locks only an offer being edited";
}

TEST_F(ExchangeTest, ASendThatDoesNotGoOutPutsTheStageBack) {
    OpenTrade();
    connection.failSends = true;
    Trade().LockExchange();
    EXPECT_EQ(StageNow(), Stage::LockPending) << "the wait shows until the send reports";
    // The failed send is reported on a later step and not inside LockExchange, so the pending
    // stage can be seen in between.
    headless.Step();
    EXPECT_EQ(StageNow(), Stage::Edit);
    EXPECT_EQ(Notice(), "Could not reach the channel.");
    // Cancelling moves on to a pending stage too. After the failure it must return to the stage it
    // came from, here Confirmed, and not simply to Edit.
    Trade().exchangeStage = Stage::Confirmed;
    Trade().CancelExchange();
    headless.Step();
    EXPECT_EQ(StageNow(), Stage::Confirmed);

    connection.failSends = false;
    Trade().exchangeStage = Stage::Edit;
    // Drops the game connection altogether, so no send is left to report and no step is run before
    // the checks.
    headless.App().game.reset();
    Trade().LockExchange();
    EXPECT_EQ(StageNow(), Stage::Edit) << "without a connection the lock falls back at once";
    EXPECT_EQ(Notice(), "Could not reach the channel.");
}

}  // namespace
}  // namespace quorvel
