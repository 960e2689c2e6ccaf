#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/GamePacket.h"
#include "app/UiRefs.h"
#include "content/MobileInventory.h"
#include "platform/async/Task.h"

namespace quorvel::ui {
class ScheduledItem;
class Texture;
}  // namespace quorvel::ui

namespace quorvel {

class MobileApp;

// Player-to-player trade: invitation, the trade window with the two offers of 10 cells, and the own side's walk
// through lock and confirmation. Every request moves the stage to a pending one first; a send that does not go
// out puts it back. The window closes only on the server's word. Main thread only.
class Exchange {
public:
    enum class ExchangeStage : std::int32_t {
        Edit = 0,
        LockPending = 1,
        Locked = 2,
        ConfirmPending = 3,
        Confirmed = 4,
        ClosePending = 5
    };
    // A cell of the own offer: the held item as it was chosen (its revision included) and the count offered.
    struct OfferCell {
        MobileInventory::ItemSlot Item;
        std::int32_t Count = 0;
    };
    // A cell of the other side's offer as the server shows it; Vnum 0 for an empty cell.
    struct PeerCell {
        std::int32_t Vnum = 0;
        std::int32_t Count = 0;
        std::int32_t Upgrade = 0;
        friend bool operator==(const PeerCell&, const PeerCell&) = default;
    };
    static constexpr std::size_t ExchangeSlots = 10;
    using PeerOffer = std::array<PeerCell, ExchangeSlots>;
    static constexpr std::int32_t MaxCount = 32767;
    static constexpr double PreviewSeconds = 0.25;
    static constexpr std::size_t GoldLength = 10;

    static constexpr std::string_view ExchangeArt = "Quorvel/Exchange/";
    static constexpr std::string_view StyleSheetPath = "Quorvel/MobileExchange";
    // The built-in trade art of that name; none when it is missing.
    static std::shared_ptr<const ui::Texture> ExchangeTexture(std::string_view asset);
    // A trade window button drawn with its art (pressed art while held, when there is one); without the art the
    // label is its text. Its click stays with it.
    static ButtonRef ExchangeArtButton(std::string_view asset, std::string label, std::function<void()> click);
    // Empties a cell and shows that item in it with its count or upgrade; an empty slot for a vnum of 0 or less.
    static void SetExchangeCell(ui::Element& cell, std::int32_t vnum, std::int32_t count, std::int32_t upgrade);
    // The peer's cells of an "exc_list" or "exc_preview" packet (fields 4 on); none when any token is bad.
    static std::optional<PeerOffer> ReadPeerOffer(const GamePacket& fields);
    // The gold field's text as an amount: digits only, at most the 32-bit signed range; "" reads as 0.
    static std::optional<std::int32_t> ParseGold(std::string_view text);

    explicit Exchange(MobileApp& app);
    ~Exchange();

    // Id of the player being traded with; 0 when not trading.
    std::int32_t exchangePeer = 0;
    ExchangeStage exchangeStage = ExchangeStage::Edit;
    std::array<std::optional<OfferCell>, ExchangeSlots> exchangeOffer;
    PeerOffer exchangePeerOffer{};
    std::int32_t exchangePeerAmount = 0;
    bool exchangePeerLocked = false;
    std::optional<std::string> lastExchangePreview;
    ElementRef exchangeOverlay;
    ElementRef exchangeWindow;
    ElementRef exchangePicker;
    TextFieldRef exchangeGold;
    LabelRef exchangePeerName;
    LabelRef exchangePeerGold;
    LabelRef exchangeNotice;
    ButtonRef exchangeLock;
    ButtonRef exchangeTrade;
    ButtonRef exchangeClose;
    ImageRef exchangePeerLock;
    std::array<ButtonRef, ExchangeSlots> exchangeOwnCells;
    std::array<ElementRef, ExchangeSlots> exchangePeerCells;

    // Claims a valid trade invitation (shown as "Trade"), the server's trade refusals while trading and three
    // trade messages; follows the trade's opening, the other side's offers and its end.
    bool HandleExchangePacket(const GamePacket& fields);
    bool HandleExchangeNotice(const GamePacket& fields);
    // A trade with that player begins over the game page; one with another player ends here first. Nothing
    // changes for the player already traded with, or without the page.
    void OpenExchange(std::int32_t peer);
    void SetPeerOffer(const GamePacket& fields, std::int32_t amount, bool locked);
    void ResetExchange();
    // Redraws the window; without a notice the stage's own text shows.
    void RefreshExchange(const std::optional<std::string>& notice = std::nullopt);

    void EditExchangeSlot(std::size_t slot);
    void ShowExchangeQuantity(ui::Element& chooser, std::size_t slot, const MobileInventory::ItemSlot& item,
                              std::int32_t count);
    void CloseExchangePicker();
    // "{command} {gold}" and " {bag} {slot} {count}" per offered cell; none (with its notice shown) when the gold
    // or an offered item does not hold.
    std::optional<std::string> TryBuildExchangeOffer(std::string_view command);
    void PublishExchangePreview();
    void LockExchange();
    void ConfirmExchange();
    void CancelExchange();
    // Moves the stage to `pending` and sends; a send that does not go out puts the stage back while the same
    // window is open and the stage still waits.
    void SendExchangeAction(const std::string& packet, ExchangeStage pending);

private:
    LabelRef TradeText(std::string text, std::string_view style, float x, float y, float width, float height);
    void BuildExchangeWindow(ui::Element& page);
    // The target's player actions show again once the trade is over, and hide while it runs.
    void ShowPlayerActions();
    void SchedulePreview();
    Task<void> AwaitExchangeSend(Task<bool> sending, ElementRef window, ExchangeStage before, ExchangeStage pending);
    void FallBack(const ElementRef& window, ExchangeStage before, ExchangeStage pending);
    // What a cell shows, so that a refresh rewrites only the cells whose item changed (every packet and button of
    // a trade refreshes all twenty); a vnum of -1 for a cell not drawn yet.
    struct ShownCell {
        std::int32_t vnum = -1;
        std::int32_t count = 0;
        std::int32_t upgrade = 0;
        bool operator==(const ShownCell&) const = default;
    };
    static void ShowExchangeCell(ui::Element& cell, ShownCell& shown, std::int32_t vnum, std::int32_t count,
                                 std::int32_t upgrade);

    MobileApp& app_;
    std::array<ShownCell, ExchangeSlots> shownPeerCells_;
    std::array<ShownCell, ExchangeSlots> shownOwnCells_;
    std::shared_ptr<ui::ScheduledItem> preview_;
};

}  // namespace quorvel
