#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/GamePacket.h"
#include "app/UiRefs.h"

namespace quorvel::ui {
class ScrollView;
class StyleSheet;
class Texture;
}  // namespace quorvel::ui

namespace quorvel {

// The client's copy of the player's bags, kept only from the server's inventory packets: item actions send a
// request and wait for the server's next inventory packet, never changing the copy themselves. Also the
// inventory window over the carried bags, and the server's item-use questions, answered from here. Main thread
// only.
class MobileInventory {
public:
    // One held item. A copy is current only while the inventory still stores, at its bag and slot, a slot with
    // its revision: every store gives a fresh revision, so any change of the slot makes older copies stale.
    struct ItemSlot {
        std::int32_t Bag = 0;
        std::int32_t Slot = 0;
        std::int32_t Vnum = 0;
        std::int32_t Quantity = 0;
        std::int32_t Rarity = 0;
        std::int32_t Upgrade = 0;
        std::int32_t Revision = 0;
    };
    // A lock as the server reported it.
    struct ItemLock {
        std::int32_t Vnum = 0;
        std::int32_t RuntimeId = 0;
    };
    using SlotKey = std::pair<std::int32_t, std::int32_t>;  // (bag, slot)

    // One cell of the window's grid; its index is its slot number in the shown bag.
    struct CellView {
        ButtonRef Button;
        ImageRef Icon;
        LabelRef Count;
        ElementRef Badge;
    };

    using Send = std::function<void(const std::string&)>;
    using PlayerId = std::function<std::int32_t()>;
    using CreateShortcut = std::function<void(const ItemSlot&)>;
    using UseQuestion = std::function<void(std::string message, std::string packet, std::function<bool()> canAccept)>;
    using Action = std::function<void()>;
    using LinkInChatHook = std::function<void(const ItemSlot&)>;
    using InspectItemHook = std::function<void(const ItemSlot&, std::function<void(const std::string&)> display,
                                               ElementRef pointControls, ElementRef rewardArea)>;

    static constexpr std::int32_t BaseCapacity = 40;
    static constexpr std::int32_t VisibleCapacity = 80;
    static constexpr std::int32_t MaxCapacity = 128;
    static constexpr std::int32_t SlotsPerBag = 128;
    static constexpr std::int32_t CellsPerRow = 5;
    static constexpr std::int32_t KnapsackItem = 5675;
    static constexpr double HoldSeconds = 0.55;
    static constexpr float HoldCancelDistance = 10;
    static constexpr std::string_view StyleSheetPath = "Quorvel/MobileInventory";
    static constexpr std::string_view ArtPath = "Quorvel/Items/Inventory/";
    // The tab names of the carried bags 0 to 2.
    static constexpr std::array<std::string_view, 3> BagNames{"Equipment", "Main", "Etc"};
    static constexpr std::array<std::string_view, 3> FrenchBagNames{"Équipement", "Principal", "Divers"};

    MobileInventory(Send send, PlayerId playerId, CreateShortcut createShortcut)
        : send_(std::move(send)), playerId_(std::move(playerId)), createShortcut_(std::move(createShortcut)) {}
    MobileInventory(const MobileInventory&) = delete;
    MobileInventory& operator=(const MobileInventory&) = delete;
    ~MobileInventory();

    static bool IsInventoryBag(std::int32_t bag);
    // Bags 0, 6, 7, 8 and 13 to 15 hold one item per slot; the other inventory bags hold stacks.
    static bool IsSingleItemBag(std::int32_t bag);

    // --- the model ---
    std::map<SlotKey, ItemSlot> items;
    std::map<SlotKey, ItemLock> locks;
    std::int32_t bag = 0;  // the bag shown in the window
    std::int32_t capacity = BaseCapacity;
    std::int32_t knapsack = 0;  // item number of the active knapsack, 0 or less for none
    std::int64_t expiry = 0;    // end of the knapsack in Unix seconds, 0 for permanent
    std::int32_t revision = 0;
    std::optional<ItemSlot> selection;
    std::optional<ItemSlot> pendingUse;
    std::optional<std::int32_t> moveQuantity;
    LinkInChatHook LinkInChat;
    InspectItemHook InspectItem;

    std::int32_t Gold() const { return gold_; }

    // "inv", "ivn", "invcap", "gold" and "item_locks"; any other header is ignored.
    void HandlePacket(const GamePacket& fields);
    // A "qna"/"qnai" question about using the pending item; true when claimed.
    bool ReadUseQuestion(const GamePacket& fields, const UseQuestion& showQuicklistQuestion);
    // Leaving the game: the window closes and the bags empty.
    void Reset();

    // --- queries ---
    bool IsCurrent(const ItemSlot& item) const;
    bool IsLocked(const ItemSlot& item) const;
    bool IsLocked(const ItemSlot& item, std::int32_t& runtimeId) const;
    // Current and not locked: what may be dropped, deleted, traded, sold or crafted with.
    bool IsAvailableUnprotected(const ItemSlot& item) const { return IsCurrent(item) && !IsLocked(item); }
    // A stored slot at (bag, slot) with a quantity above 0 whose item is `vnum`, any item for a vnum of 0 or less.
    bool TryGetShortcutItem(std::int32_t bag, std::int32_t slot, std::int32_t vnum, ItemSlot& item) const;
    // A lazy walk over the stored slots that pass a test, in the store's order; it reads the live store.
    class Sequence {
    public:
        using Test = bool (*)(const MobileInventory&, const ItemSlot&);
        class Iterator {
        public:
            using Store = std::map<SlotKey, ItemSlot>::const_iterator;
            Iterator(const MobileInventory& owner, Store at, Test test) : owner_(&owner), at_(at), test_(test) {
                Skip();
            }
            const ItemSlot& operator*() const { return at_->second; }
            const ItemSlot* operator->() const { return &at_->second; }
            Iterator& operator++() {
                ++at_;
                Skip();
                return *this;
            }
            bool operator==(const Iterator& other) const { return at_ == other.at_; }

        private:
            void Skip() {
                while (at_ != owner_->items.end() && !test_(*owner_, at_->second)) ++at_;
            }
            const MobileInventory* owner_;
            Store at_;
            Test test_;
        };
        Sequence(const MobileInventory& owner, Test test) : owner_(owner), test_(test) {}
        Iterator begin() const { return {owner_, owner_.items.begin(), test_}; }
        Iterator end() const { return {owner_, owner_.items.end(), test_}; }

    private:
        const MobileInventory& owner_;
        Test test_;
    };
    // Bags 0 to 2, quantity above 0.
    Sequence CarriedItems() const;
    // Bag 3, quantity above 0.
    Sequence MinilandItems() const;
    // The carried items without the locked ones.
    Sequence UnprotectedCarriedItems() const;

    // --- actions ---
    void UseItem(const ItemSlot& item);
    void UseShortcutItem(std::int32_t bag, std::int32_t slot, std::int32_t vnum);

    // --- the window ---
    // Shows the window (closing any earlier one), the one built before when its language is still the app's;
    // with a shop pane the item details go there. `close` is what its close button runs.
    ElementRef BuildWindow(Action close, ElementRef shopPane);
    void Close();
    void RefreshWindow();
    void ChangeBag(std::int32_t next);
    void ClickCell(std::int32_t slot);
    // At press time: what a held press on the cell opens, nothing for an empty cell or while a question shows.
    Action PrepareInspection(std::int32_t slot);
    void ShowSelection(const ItemSlot& item, bool inspectOnly);
    void ClearSelection();
    void BeginMove(const ItemSlot& item, std::int32_t quantity);
    void ChooseDropAmount(const ItemSlot& item);
    void ConfirmDelete(const ItemSlot& item);
    void ToggleItemLock(const ItemSlot& item);
    void ShowKnapsack();
    // A detail panel with that title on the detail host; returns its body.
    ElementRef DetailPanel(const std::string& title);
    // The inventory's own yes/no question about an item; Yes runs `confirm` only while the item is current.
    void Ask(const std::string& text, const ItemSlot& item, Action confirm);

    const ElementRef& Window() const { return shown_.window; }
    const ElementRef& Details() const { return details_; }
    const ElementRef& Confirmation() const { return confirmation_; }
    const std::vector<CellView>& Cells() const { return shown_.cells; }

    // --- controls other features share ---
    // A button of the given classes whose tap runs `click` and whose press held HoldSeconds runs the action
    // `prepareInspection` returned at press time; the click ending a held press is swallowed.
    static ButtonRef ItemInspectionButton(Action click, std::function<Action()> prepareInspection,
                                          std::string_view classes);
    // The item's description block: icon, quantity or rarity and upgrade, description.
    static void AddItemInspection(ui::Element& body, const ItemSlot& item);
    // A plain-text label that ignores pointer input.
    static LabelRef Label(std::string text, std::string_view style);
    // Absolutely placed at (left, top) with that size, in pixels inside the parent, then added to it.
    static void Place(ui::Element& parent, ElementRef child, float left, float top, float width, float height);
    // A missing texture clears the background.
    static void Background(ui::Element& element, std::shared_ptr<const ui::Texture> texture);
    static ElementRef CreatePadlock(std::shared_ptr<const ui::Texture> texture);

private:
    void ParseSlot(std::int32_t bag, std::string_view token);
    void ApplyLock(std::string_view token);
    // After an applied packet: a stale selection goes, and an open window is redrawn.
    void Applied();
    std::shared_ptr<const ui::Texture> Art(const std::string& name);
    const ItemSlot* Stored(std::int32_t bag, std::int32_t slot) const;
    void AddLinkButton(ui::Element& body, const ItemSlot& item);
    void ShowInspection(ui::Element& body, const ItemSlot& item);
    void ShowActions(ui::Element& body, const ItemSlot& item);
    void AskDrop(const ItemSlot& item, std::int32_t count);
    void DismissConfirmation();
    void RefreshCell(std::int32_t index);
    void AddSheet(ui::Element& element) const;
    // Builds the window's parts into `shown_`.
    void BuildParts();

    Send send_;
    PlayerId playerId_;
    CreateShortcut createShortcut_;
    std::int32_t gold_ = 0;

    // The built window and the parts it redraws. Closing keeps them aside (`kept_`), so that the next opening,
    // a shop's say, shows the same window again instead of building its every cell anew.
    struct WindowParts {
        ElementRef window;
        std::shared_ptr<ui::ScrollView> grid;
        std::vector<CellView> cells;
        std::array<ButtonRef, 3> tabs;
        LabelRef gold;
        ButtonRef knapsack;
        ui::Button* close = nullptr;  // the titlebar's, owned by the window
        std::string language;         // of its texts
    };
    WindowParts shown_;
    WindowParts kept_;
    Action close_;
    ElementRef detailHost_;
    std::shared_ptr<const ui::StyleSheet> stylesheet_;
    std::map<std::string, std::shared_ptr<const ui::Texture>, std::less<>> art_;
    ElementRef details_;
    ElementRef confirmation_;
};

}  // namespace quorvel
