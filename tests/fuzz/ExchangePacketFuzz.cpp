// Fuzz target: lines of trade packets ("exc_list", "exc_preview", "exc_close", "dlgi", "infoi", "msgi", ...)
// through the started application's window stage, with bags of a few items and a trade open. The other side's
// offer must hold only cells of items above 0 with counts of 1 to 32767, gold 0 or more, and the stage must stay
// one of the six; whenever the window is open it shows 10 cells a side. Nothing may throw or crash.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzApp.h"
#include "FuzzSupport.h"
#include "app/MobileApp.h"
#include "economy/Exchange.h"
#include "net/GameConnection.h"
#include "platform/ui/Element.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return quorvel::fuzz::SetupApp(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    using fuzz::Require;
    fuzz::StartedApp& started = fuzz::StartApp("quorvel-exchange-fuzz");
    MobileApp* const app = started.app;
    const ElementRef page = fuzz::AttachHudPage(*app);
    app->inWorld = true;
    Exchange& trade = *app->exchange;
    for (const char* line : {"gold 5000", "inv 1 0.1001.12 1.1002.5", "exc_list 1 42 -1"}) {
        app->HandleGameWindowPacket(GamePacket(line));
    }
    fuzz::ForEachLine(std::string_view(reinterpret_cast<const char*>(data), size), [&](std::string_view line) {
        const GamePacket fields(line);
        if (fields.Is("exc_list") || fields.Is("exc_preview")) {
            if (const auto offer = Exchange::ReadPeerOffer(fields)) {
                for (const Exchange::PeerCell& cell : *offer) {
                    Require(cell.Vnum == 0 || (cell.Vnum > 0 && cell.Count >= 1 && cell.Count <= Exchange::MaxCount));
                }
            }
        }
        app->HandleGameWindowPacket(fields);
        Require(trade.exchangePeerAmount >= 0);
        const auto stage = static_cast<std::int32_t>(trade.exchangeStage);
        Require(stage >= 0 && stage <= 5);
        Require(trade.exchangePeer != 0 || (trade.exchangeStage == Exchange::ExchangeStage::Edit &&
                                            !trade.exchangeWindow && !trade.exchangePeerLocked));
        if (trade.exchangeWindow) Require(trade.exchangeOwnCells[9] && trade.exchangePeerCells[9]);
        // The own side's buttons, as a player would press them between packets.
        trade.PublishExchangePreview();
        trade.LockExchange();
    });
    started.runner.Step();
    trade.ResetExchange();
    app->inWorld = false;
    page->RemoveFromHierarchy();
    return 0;
}
