#include "economy/Exchange.h"

namespace quorvel {

void Exchange::ResetExchange() {
    exchangeOverlay.reset();
    exchangeOwnCells = {};
    exchangePeerCells = {};
    exchangeOffer = {};
    exchangePeerOffer = {};
    exchangeStage = TradeStage::Edit;
    exchangePeer = 0;
    exchangePeerGold = 0;
    exchangePeerLocked = false;
}

}  // namespace quorvel
