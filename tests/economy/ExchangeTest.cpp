#include <gtest/gtest.h>

#include <string>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileUi.h"
#include "economy/Exchange.h"
#include "platform/ui/Element.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

using PeerCell = Exchange::PeerCell;

class ExchangeTest : public testing::Test {
protected:
    ExchangeTest() {
        headless.EnterWorld();
        headless.App().AttachGameMenu(MobileUi::Element("hud"));
    }

    quorvel::Exchange& Trade() { return *headless.App().exchange; }
    bool Handle(const std::string& packet) { return Trade().HandleExchangePacket(GamePacket(packet)); }

    HeadlessApp headless;
};

TEST_F(ExchangeTest, TheOtherSidesOfferFollowsItsPreviewsUntilItLocks) {
    EXPECT_FALSE(Handle("exc_list 1 42 -1 0"));
    EXPECT_EQ(Trade().exchangePeer, 0) << "an opening has exactly four fields";
    EXPECT_FALSE(Handle("exc_list 1 42 -1"));
    ASSERT_EQ(Trade().exchangePeer, 42);

    EXPECT_FALSE(Handle("exc_preview 1 42 100 0.0.1012.1.7 3.1.2070.25 3.2.2071.2"));
    Exchange::PeerOffer expected{};
    expected[0] = PeerCell{1012, 1, 7};
    expected[3] = PeerCell{2071, 2, 0};  // a later token for a cell replaces the earlier one
    EXPECT_EQ(Trade().exchangePeerOffer, expected);
    EXPECT_EQ(Trade().exchangePeerGold, 100);
    EXPECT_FALSE(Trade().exchangePeerLocked);

    // One bad token, another player's offer or a negative amount of gold changes nothing.
    for (const char* ignored :
         {"exc_preview 1 42 90 1.1.1012.1.7", "exc_preview 1 42 90 1.0.1012.1", "exc_preview 1 42 90 10.1.5.1",
          "exc_preview 1 42 90 1.1.5.0", "exc_preview 1 42 90 1.1.0.3", "exc_preview 1 43 90 1.1.5.1",
          "exc_preview 1 42 -2 1.1.5.1", "exc_preview 1 42 -1 1.1.5.1"}) {
        Handle(ignored);
        EXPECT_EQ(Trade().exchangePeerOffer, expected) << ignored;
        EXPECT_EQ(Trade().exchangePeerGold, 100) << ignored;
    }

    EXPECT_FALSE(Handle("exc_list 1 42 50 4.2.3000.5"));
    Exchange::PeerOffer locked{};
    locked[4] = PeerCell{3000, 5, 0};
    EXPECT_EQ(Trade().exchangePeerOffer, locked);
    EXPECT_TRUE(Trade().exchangePeerLocked);
    Handle("exc_preview 1 42 70");
    EXPECT_EQ(Trade().exchangePeerOffer, locked) << "a locked offer stays until the trade ends";

    EXPECT_FALSE(Handle("exc_list 1 77 -1"));
    EXPECT_EQ(Trade().exchangePeer, 77);
    EXPECT_EQ(Trade().exchangePeerOffer, Exchange::PeerOffer{}) << "a trade with another player starts afresh";
    EXPECT_FALSE(Trade().exchangePeerLocked);
}

TEST_F(ExchangeTest, AnOpeningStartsOnlyANewTradeAndOnlyOverTheGamePage) {
    struct Case {
        const char* what;
        const char* opening;
        std::int32_t peer;  // traded with afterwards
        bool progressKept;  // the stage and the other side's lock of the trade with 4021
    };
    const Case cases[] = {
        {"the same peer again", "exc_list 1 4021 -1", 4021, true},
        {"a fifth field", "exc_list 1 4021 -1 0", 4021, true},
        {"another peer", "exc_list 1 5000 -1", 5000, false},
        {"no peer", "exc_list 1 0 -1", 4021, true},
        {"a preview with gold -1", "exc_preview 1 5000 -1", 4021, true},
    };
    for (const auto& c : cases) {
        Trade().ResetExchange();
        EXPECT_FALSE(Handle("exc_list 1 4021 -1"));
        ASSERT_EQ(Trade().exchangePeer, 4021) << c.what;
        Handle("exc_list 1 4021 0 2.1.2070.3");
        Handle("msgi 0 EXCHANGE_OFFER_UPDATED");
        ASSERT_EQ(Trade().exchangeStage, Exchange::TradeStage::Locked) << c.what;

        EXPECT_FALSE(Handle(c.opening)) << c.what;
        EXPECT_EQ(Trade().exchangePeer, c.peer) << c.what;
        EXPECT_EQ(Trade().exchangeStage, c.progressKept ? Exchange::TradeStage::Locked : Exchange::TradeStage::Edit)
            << c.what;
        EXPECT_EQ(Trade().exchangePeerLocked, c.progressKept) << c.what;
        EXPECT_EQ(Trade().exchangePeerOffer[2].Vnum, c.progressKept ? 2070 : 0) << c.what;
    }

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

TEST_F(ExchangeTest, AnOfferUpdateLocksTheOwnSideOnlyWhileItIsEdited) {
    EXPECT_TRUE(Handle("msgi 0 EXCHANGE_OFFER_UPDATED"));
    EXPECT_EQ(Trade().exchangeStage, Exchange::TradeStage::Edit) << "no trade is open";
    Handle("exc_list 1 42 -1");
    EXPECT_TRUE(Handle("msgi 0 EXCHANGE_OFFER_UPDATED"));
    EXPECT_EQ(Trade().exchangeStage, Exchange::TradeStage::Locked);
}

}  // namespace
}  // namespace quorvel
