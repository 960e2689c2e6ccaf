/*
 * Shows one bag at a time as a grid of cells and turns taps and long presses into item commands.
 * BuildWindow reuses or builds the fixed parts, and RefreshWindow then paints them from the stored
 * items, adding cells as needed. A tap goes through ClickCell to the details panel with its
 * actions, while a long press opens the inspection view. Buttons carry a copy of the ItemSlot they
 * were made for, and the commands sent here go out only if IsCurrent still accepts that copy. A
 * pending move is the pair of selection and moveQuantity, and an open confirmation blocks cell
 * input.
 */
#include <algorithm>
#include <cctype>
#include <utility>

#include "app/MobileLanguage.h"
#include "app/MobileUi.h"
#include "content/MobileContentAssets.h"
#include "content/MobileInventory.h"
#include "content/MobileItems.h"
#include "platform/core/DeviceCulture.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/ScheduledItem.h"
#include "platform/ui/StyleSheet.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/IntegerField.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"

namespace quorvel {

namespace {

constexpr std::int32_t MaxDropCount = 99;
constexpr std::size_t AmountFieldLength = 1000;

using T = MobileLanguage;

// Works byte by byte. The cast to unsigned char matters because std::tolower is undefined for
// negative char values, which bytes of accented UTF-8 letters can be.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Empty text counts as blank, since all_of is true for an empty range.
bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

// The picture ignores picking, so a press on it reaches the button it lies on. The texture may be
// null: cells start without one and RefreshCell fills it in.
ImageRef Picture(std::shared_ptr<const ui::Texture> texture, std::string_view classes) {
    auto image = std::make_shared<ui::Image>();
    image->SetTexture(std::move(texture));
    image->SetScaleMode(ui::ScaleMode::Fit);
    image->SetPickingMode(ui::PickingMode::Ignore);
    image->AddClass(classes);
    return image;
}

ButtonRef Tool(std::string_view classes, std::function<void()> clicked) {
    auto button = std::make_shared<ui::Button>("", std::move(clicked));
    button->AddClass(classes);
    return button;
}

std::shared_ptr<ui::IntegerField> AmountField(std::string label) {
    auto field = std::make_shared<ui::IntegerField>(std::move(label), 1);
    field->SetMaxLength(AmountFieldLength);
    return field;
}

}  // namespace

// --- shared controls ---

LabelRef MobileInventory::Label(std::string text, std::string_view style) {
    return MobileUi::PlainText(std::move(text), style);
}

// Coordinates are pixels relative to the parent. Styling comes first because the child pointer is
// moved away by the last statement.
void MobileInventory::Place(ui::Element& parent, ElementRef child, float left, float top, float width, float height) {
    ui::InlineStyle& style = child->Style();
    style.SetPosition(ui::Position::Absolute);
    style.SetLeft(ui::Length::Px(left));
    style.SetTop(ui::Length::Px(top));
    style.SetWidth(ui::Length::Px(width));
    style.SetHeight(ui::Length::Px(height));
    parent.Add(std::move(child));
}

void MobileInventory::Background(ui::Element& element, std::shared_ptr<const ui::Texture> texture) {
    element.Style().SetBackgroundImage(std::move(texture));
}

ElementRef MobileInventory::CreatePadlock(std::shared_ptr<const ui::Texture> texture) {
    ElementRef padlock = MobileUi::Element("mobile-inventory-padlock");
    padlock->SetPickingMode(ui::PickingMode::Ignore);
    Background(*padlock, std::move(texture));
    return padlock;
}

// Tells a tap from a long press on one button. Pointer down prepares the inspection and starts a
// timer; release, cancel, lost capture or moving too far stops it. If the timer fires first, the
// click that comes with the release is swallowed, so one press never does both.
ButtonRef MobileInventory::ItemInspectionButton(Action click, std::function<Action()> prepareInspection,
                                                std::string_view classes) {
    // What one button keeps of the press it tracks.
    struct Hold {
        // Set when the timer has fired, and read and cleared by the next click.
        bool consumed = false;
        // Id of the tracked pointer, or -1 when no press is being tracked.
        int pointer = -1;
        ui::Vec2 origin;
        std::shared_ptr<ui::ScheduledItem> scheduled;
        // Made at pointer down, so a long press acts on what the cell held when the finger landed,
        // not on what it holds when the timer fires.
        Action action;

        // Other pointers are ignored, so lifting a second finger does not end the first one's
        // press. The consumed flag is left alone because the click handler still needs it after
        // the release.
        void Cancel(int pointerId) {
            if (pointerId != pointer) return;
            if (scheduled) scheduled->Pause();
            scheduled.reset();
            pointer = -1;
        }
    };
    auto button = std::make_shared<ui::Button>();
    button->AddClass(classes);
    auto hold = std::make_shared<Hold>();
    // A raw pointer, because the button stores this callback and a shared pointer to itself would
    // keep it alive forever.
    ui::Button* self = button.get();
    // Listens in the trickle-down phase, so the press is recorded on the way to the target, ahead
    // of handlers in the bubble phase.
    button->RegisterCallback<ui::PointerDownEvent>(
        [hold, self, prepare = std::move(prepareInspection)](ui::PointerDownEvent& e) {
            if (e.button != 0 || hold->pointer >= 0) return;
            hold->consumed = false;
            hold->pointer = e.pointerId;
            hold->origin = e.position;
            hold->action = prepare ? prepare() : Action{};
            // The item holds its callback, so the callback only looks at the press through a weak reference.
            hold->scheduled = self->Schedule(
                [weak = std::weak_ptr<Hold>(hold)] {
                    const auto held = weak.lock();
                    if (!held) return;
                    // Set even when there is no action to run, so a long press on an empty cell
                    // also swallows its click.
                    held->consumed = true;
                    // Runs a copy, so the callable stays alive even if the stored action is
                    // replaced while it runs.
                    if (const Action action = held->action) action();
                },
                HoldSeconds);
        },
        ui::Phase::TrickleDown);
    button->RegisterCallback<ui::PointerMoveEvent>([hold](ui::PointerMoveEvent& e) {
        // Compares squared lengths to avoid a square root: a drift of 3 by 4 pixels gives 25,
        // which is checked against the square of the limit.
        const float dx = e.position.x - hold->origin.x, dy = e.position.y - hold->origin.y;
        if (dx * dx + dy * dy > HoldCancelDistance * HoldCancelDistance) hold->Cancel(e.pointerId);
    });
    button->RegisterCallback<ui::PointerUpEvent>([hold](ui::PointerUpEvent& e) { hold->Cancel(e.pointerId); });
    button->RegisterCallback<ui::PointerCancelEvent>([hold](ui::PointerCancelEvent& e) { hold->Cancel(e.pointerId); });
    button->RegisterCallback<ui::PointerCaptureOutEvent>(
        [hold](ui::PointerCaptureOutEvent& e) { hold->Cancel(e.pointerId); });
    // The exchange clears the flag whatever its value, so one long press swallows one click and
    // the next tap works again.
    button->SetClicked([hold, click = std::move(click)] {
        if (!std::exchange(hold->consumed, false) && click) click();
    });
    return button;
}

// Items outside bag 0 show their quantity. Items in bag 0 show rarity and upgrade instead, and no
// such line when both are zero.
void MobileInventory::AddItemInspection(ui::Element& body, const ItemSlot& item) {
    body.Add(Picture(MobileItems::IconOf(item.Vnum), "mobile-inventory-detail-icon"));
    if (item.Bag != 0) {
        body.Add(Label(Text::Format(T::Text("Quantity {0}", "Quantité {0}"), item.Quantity), "mobile-inventory-copy"));
    } else if (item.Rarity != 0 || item.Upgrade != 0) {
        body.Add(Label(Text::Format(T::Text("Rarity {0}  +{1}", "Rareté {0}  +{1}"), item.Rarity, item.Upgrade),
                       "mobile-inventory-copy"));
    }
    std::string description = MobileItems::DescriptionOf(item.Vnum);
    if (!IsBlank(description)) body.Add(Label(std::move(description), "mobile-inventory-copy"));
}

// --- the window ---

std::shared_ptr<const ui::Texture> MobileInventory::Art(const std::string& name) {
    // Textures are loaded once per name. Whatever the loader returned is stored, a null result
    // included, so a failed name is not tried again on each refresh.
    if (const auto found = art_.find(name); found != art_.end()) return found->second;
    auto texture = MobileContentAssets::LoadBuiltInTexture(std::string(ArtPath) + name);
    return art_.emplace(name, std::move(texture)).first->second;
}

// A style sheet reaches only the element it is added to and its descendants, so panels that may
// sit outside the window need it added to them separately.
void MobileInventory::AddSheet(ui::Element& element) const {
    if (stylesheet_) element.AddStyleSheet(stylesheet_);
}

// Close must run first: it moves a window still on show into kept_, where the next test can find
// it, and it clears close_, which would otherwise wipe the new action. Kept parts are reused only
// for the same language, because their texts were fixed when they were built.
ElementRef MobileInventory::BuildWindow(Action close, ElementRef shopPane) {
    Close();
    close_ = std::move(close);
    if (kept_.window && kept_.language == T::Code()) {
        shown_ = std::exchange(kept_, {});
    } else {
        kept_ = {};
        BuildParts();
    }
    // Set after shown_ is settled, since without a shop pane the window itself hosts the details.
    // The tooltip below and DetailPanel compare the two to tell whether the panel is docked.
    detailHost_ = shopPane ? std::move(shopPane) : shown_.window;
    if (shown_.close) {
        const bool docked = detailHost_ != shown_.window;
        shown_.close->SetTooltip(docked ? T::Text("Close shop and inventory", "Fermer la boutique et l'inventaire")
                                        : T::Text("Close inventory", "Fermer l'inventaire"));
    }
    // Each opening starts at the top of the bag, as a new window would.
    shown_.grid->SetScrollOffset({0, 0});
    RefreshWindow();
    return shown_.window;
}

// Builds what stays the same between refreshes. Cells are not made here; RefreshWindow adds them
// once it knows how many are needed.
void MobileInventory::BuildParts() {
    shown_.language = T::Code();
    shown_.window = MobileUi::Element("mobile-inventory");
    // Survives a rebuild for another language, so it is loaded again only if the earlier load gave
    // nothing.
    if (!stylesheet_) stylesheet_ = MobileUi::LoadStyleSheet(StyleSheetPath);
    AddSheet(*shown_.window);
    Background(*shown_.window, Art("frame"));

    // The action of the latest opening; a copy runs, since it may close the window and so drop `close_`.
    ElementRef titlebar = MobileUi::BuildTitlebar(
        T::Text("Inventory", "Inventaire"),
        [this] {
            if (const Action close = close_) close();
        },
        true);
    if (auto* closeButton = titlebar->Query<ui::Button>({}, "window-close")) {
        shown_.close = closeButton;
        const auto up = Art("close");
        // The button's text is removed only when the picture loaded, so a missing picture does not
        // leave the button empty.
        if (up) closeButton->SetText("");
        Background(*closeButton, up);
        const auto down = Art("close-pressed");
        closeButton->RegisterCallback<ui::PointerDownEvent>(
            [closeButton, down](ui::PointerDownEvent&) { Background(*closeButton, down); });
        closeButton->RegisterCallback<ui::PointerUpEvent>(
            [closeButton, up](ui::PointerUpEvent&) { Background(*closeButton, up); });
        // Losing the capture restores the normal picture too, otherwise a press that ends without
        // a pointer up would leave the button looking pressed.
        closeButton->RegisterCallback<ui::PointerCaptureOutEvent>(
            [closeButton, up](ui::PointerCaptureOutEvent&) { Background(*closeButton, up); });
    }
    Place(*shown_.window, titlebar, 4, 4, 297, 26);

    shown_.grid = MobileUi::VerticalScroll(ui::ScrollerVisibility::AlwaysVisible);
    shown_.grid->AddClass("mobile-inventory-scroll");
    shown_.grid->Content().AddClass("mobile-inventory-cells");
    Place(*shown_.window, shown_.grid, 20, 60, 239, 344);

    // The tab's index is the bag number it opens. Tabs are 109 pixels apart, so the first starts
    // at 57 and the second at 166.
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(shown_.tabs.size()); ++i) {
        ButtonRef tab = Tool("mobile-inventory-tool", [this, i] { ChangeBag(i); });
        tab->SetTooltip(T::Text(BagNames[static_cast<std::size_t>(i)], FrenchBagNames[static_cast<std::size_t>(i)]));
        ElementRef picture = MobileUi::Element("mobile-inventory-picture");
        picture->SetPickingMode(ui::PickingMode::Ignore);
        // The English bag name in lower case is also the name of its picture, so renaming a bag
        // means renaming its art.
        Background(*picture, Art(Lower(BagNames[static_cast<std::size_t>(i)])));
        Place(*tab, picture, 7, 32, 13, 43);
        shown_.tabs[static_cast<std::size_t>(i)] = tab;
        Place(*shown_.window, tab, 264, 57 + 109 * static_cast<float>(i), 29, 107);
    }

    shown_.knapsack = Tool("mobile-inventory-tool mobile-inventory-knapsack", [this] { ShowKnapsack(); });
    Place(*shown_.window, shown_.knapsack, 8, 412, 20, 19);

    ElementRef gold = MobileUi::Element("mobile-inventory-gold");
    Background(*gold, Art("gold"));
    shown_.gold = Label("", "mobile-inventory-gold-text");
    Place(*gold, shown_.gold, 6, 0, 136, 18);
    Place(*shown_.window, gold, 74, 412, 148, 18);
    ElementRef caption = MobileUi::Element("mobile-inventory-picture");
    caption->SetPickingMode(ui::PickingMode::Ignore);
    Background(*caption, Art("gold-caption"));
    Place(*shown_.window, caption, 267, 416, 27, 13);
}

// Takes everything off the screen and drops selection, pending move and pending use, but keeps the
// window's parts for the next BuildWindow.
void MobileInventory::Close() {
    for (ElementRef* shown : {&confirmation_, &details_}) {
        if (*shown) (*shown)->RemoveFromHierarchy();
        shown->reset();
    }
    // Without this test a second Close in a row would overwrite the kept parts with empty ones.
    if (shown_.window) {
        shown_.window->RemoveFromHierarchy();
        kept_ = std::exchange(shown_, {});
    }
    close_ = nullptr;
    detailHost_.reset();
    moveQuantity.reset();
    selection.reset();
    pendingUse.reset();
}

// The grid covers the largest of the capacity, VisibleCapacity and the last occupied slot plus
// one, so an item stored beyond the capacity still gets a cell.
void MobileInventory::RefreshWindow() {
    if (!shown_.window) return;
    std::int32_t shown = std::max(capacity, VisibleCapacity);
    for (const auto& [key, item] : items) {
        if (key.first == bag) shown = std::max(shown, key.second + 1);
    }
    // Rounds up to full rows. If a row had 5 cells, 48 would become (48 + 4) / 5 * 5 = 50.
    shown = (shown + CellsPerRow - 1) / CellsPerRow * CellsPerRow;

    // Cells are only added, never removed, so each one keeps the slot index its callbacks
    // captured. Going from a bag that needs 60 cells to one that needs 50 just hides the last 10
    // below.
    while (static_cast<std::int32_t>(shown_.cells.size()) < shown) {
        const auto index = static_cast<std::int32_t>(shown_.cells.size());
        CellView cell;
        cell.Button = ItemInspectionButton([this, index] { ClickCell(index); },
                                           [this, index] { return PrepareInspection(index); },
                                           "mobile-inventory-tool mobile-inventory-cell");
        Background(*cell.Button, Art("slot"));
        cell.Icon = Picture(nullptr, "");
        Place(*cell.Button, cell.Icon, 2, 2, 38, 38);
        cell.Count = Label("", "mobile-inventory-quantity");
        Place(*cell.Button, cell.Count, 2, 26, 38, 14);
        cell.Badge = CreatePadlock(Art("padlock"));
        Place(*cell.Button, cell.Badge, 1, 31, 8, 10);
        shown_.grid->Content().Add(cell.Button);
        shown_.cells.push_back(std::move(cell));
    }
    for (std::int32_t index = 0; index < static_cast<std::int32_t>(shown_.cells.size()); ++index) {
        shown_.cells[static_cast<std::size_t>(index)].Button->SetDisplayed(index < shown);
        if (index < shown) RefreshCell(index);
    }

    for (std::size_t i = 0; i < shown_.tabs.size(); ++i) {
        Background(*shown_.tabs[i], Art(static_cast<std::int32_t>(i) == bag ? "tab-selected" : "tab"));
    }
    Background(*shown_.knapsack, MobileItems::IconOf(KnapsackItem));
    shown_.knapsack->EnableClass("mobile-inventory-knapsack-inactive", knapsack == 0);
    shown_.knapsack->SetTooltip(knapsack <= 0 ? T::Text("Knapsack inactive", "Sac à dos inactif")
                                              : MobileItems::NameOf(knapsack));
    std::string amount = Text::Format("{0:N0}", gold_);
    // Turns comma group separators into spaces, so 1,234,567 is shown as 1 234 567.
    std::replace(amount.begin(), amount.end(), ',', ' ');
    shown_.gold->SetText(std::move(amount));
}

void MobileInventory::RefreshCell(std::int32_t index) {
    const CellView& cell = shown_.cells[static_cast<std::size_t>(index)];
    const ItemSlot* item = Stored(bag, index);
    // Only the slot is compared, not the bag. This works because ChangeBag clears the selection
    // before it repaints.
    cell.Button->EnableClass("mobile-inventory-cell-selected", selection && selection->Slot == index);
    // An occupied slot past the capacity keeps its normal look; only empty ones appear locked.
    cell.Button->EnableClass("mobile-inventory-cell-unavailable", !item && index >= capacity);
    cell.Button->SetTooltip(item               ? MobileItems::NameOf(item->Vnum)
                            : index < capacity ? T::Text("Empty slot", "Emplacement vide")
                                               : T::Text("Locked slot", "Emplacement verrouillé"));
    cell.Icon->SetTexture(item ? MobileItems::IconOf(item->Vnum) : nullptr);
    cell.Badge->SetDisplayed(item && IsLocked(*item));
    std::string count;
    // Bags 1 and 2 show the quantity even when it is 1. Bag 0 shows the upgrade, such as +7, and
    // nothing at zero; other bags leave the text empty.
    if (item && (bag == 1 || bag == 2)) count = Text::Format("{0}", item->Quantity);
    if (item && bag == 0 && item->Upgrade > 0) count = Text::Format("+{0}", item->Upgrade);
    cell.Count->SetText(std::move(count));
}

// Tapping the current tab keeps selection and scroll position. A real change also ends a pending
// move, so a move's source and destination share a bag.
void MobileInventory::ChangeBag(std::int32_t next) {
    if (next == bag) return;
    bag = next;
    ClearSelection();
    if (shown_.grid) shown_.grid->SetScrollOffset({0, 0});
    RefreshWindow();
}

// With a move pending, the tap names the destination; otherwise it selects the item or, on an
// empty cell, clears the selection.
void MobileInventory::ClickCell(std::int32_t slot) {
    if (confirmation_) return;
    if (moveQuantity && selection) {
        // A copy, because ClearSelection resets the selection before this branch ends.
        const ItemSlot moving = *selection;
        // Tapping the source slot calls the move off and brings its actions back.
        if (slot == moving.Slot) {
            ShowSelection(moving, false);
            return;
        }
        // A slot past the capacity cannot be a destination. The move stays pending, so another
        // cell can still be tapped.
        if (slot >= capacity) return;
        if (IsCurrent(moving)) {
            // The order is bag, source, quantity, destination: splitting 3 from slot 4 of bag 1
            // onto slot 9 sends "mvi 1 4 3 9". A plain Move sends quantity 0.
            send_(Text::Format("mvi {0} {1} {2} {3}", bag, moving.Slot, *moveQuantity, slot));
        }
        ClearSelection();
        RefreshWindow();
        return;
    }
    if (const ItemSlot* item = Stored(bag, slot)) {
        ShowSelection(*item, false);
    } else {
        ClearSelection();
    }
    RefreshWindow();
}

// Called at pointer down, while the returned action runs later. In between the window may close, a
// confirmation may open, or the bag or item may change, so all of these are checked again. An
// empty cell gives an empty action.
MobileInventory::Action MobileInventory::PrepareInspection(std::int32_t slot) {
    const ItemSlot* stored = Stored(bag, slot);
    if (confirmation_ || !stored) return {};
    return [this, item = *stored, pressedBag = bag] {
        if (!shown_.window || confirmation_ || bag != pressedBag || !IsCurrent(item)) return;
        ShowSelection(item, true);
    };
}

void MobileInventory::ClearSelection() {
    moveQuantity.reset();
    selection.reset();
    if (details_) details_->RemoveFromHierarchy();
    details_.reset();
}

// Replaces the current panel but leaves selection and moveQuantity alone, which BeginMove relies
// on. The returned element is the scrolled content for the caller to fill.
ElementRef MobileInventory::DetailPanel(const std::string& title) {
    if (details_) details_->RemoveFromHierarchy();
    ElementRef panel = MobileUi::Element("window mobile-inventory-details");
    if (detailHost_ != shown_.window) {
        panel->AddClass("mobile-inventory-docked-details");
        AddSheet(*panel);
    }
    panel->Add(MobileUi::BuildTitlebar(title, [this] {
        ClearSelection();
        RefreshWindow();
    }));
    auto body = MobileUi::VerticalScroll(ui::ScrollerVisibility::Auto);
    body->AddClass("mobile-inventory-detail-body");
    panel->Add(body);
    if (detailHost_) detailHost_->Add(panel);
    details_ = panel;
    return body->Content().Shared();
}

// The selection is set after ClearSelection, which would erase it. Only the inspection path
// repaints the grid: ClickCell does so itself after selecting a new cell, and the other callers
// return to the cell already selected.
void MobileInventory::ShowSelection(const ItemSlot& chosen, bool inspectOnly) {
    const ItemSlot item = chosen;  // the caller's copy may be the selection that is cleared here
    ClearSelection();
    selection = item;
    const ElementRef body = DetailPanel(MobileItems::NameOf(item.Vnum));
    if (inspectOnly) {
        ShowInspection(*body, item);
        RefreshWindow();
    } else {
        AddItemInspection(*body, item);
        AddLinkButton(*body, item);
        ShowActions(*body, item);
    }
}

void MobileInventory::ShowInspection(ui::Element& body, const ItemSlot& item) {
    const bool locked = IsLocked(item);
    ElementRef options = MobileUi::Element("mobile-inventory-actions mobile-inventory-item-options");
    auto remove = MobileUi::Action(
        T::Text("Delete", "Supprimer"), [this, item] { ConfirmDelete(item); }, "danger");
    remove->SetEnabled(!locked);
    options->Add(remove);
    options->Add(MobileUi::Action(locked ? T::Text("Unlock", "Déverrouiller") : T::Text("Lock", "Verrouiller"),
                                  [this, item] { ToggleItemLock(item); }));
    body.Add(options);
    AddItemInspection(body, item);
    if (InspectItem) {
        LabelRef pending =
            MobileUi::Text(T::Text("Loading details…", "Chargement des détails…"), "mobile-inventory-copy");
        // Rich text is off, so markup characters in the arriving text are shown as they are.
        pending->SetRichText(false);
        body.Add(pending);
        ElementRef pointControls = MobileUi::Element("");
        ElementRef rewardArea = MobileUi::Element("");
        body.Add(pointControls);
        body.Add(rewardArea);
        // The answer may arrive after the panel has gone or the item has changed. The weak
        // reference, the attachment test and IsCurrent make such a late text be dropped.
        InspectItem(
            item,
            [this, item, weak = std::weak_ptr<ui::Label>(pending)](const std::string& text) {
                const auto label = weak.lock();
                if (label && label->IsAttached() && IsCurrent(item)) label->SetText(text);
            },
            pointControls, rewardArea);
    }
    AddLinkButton(body, item);
}

void MobileInventory::AddLinkButton(ui::Element& body, const ItemSlot& item) {
    if (!LinkInChat) return;
    body.Add(MobileUi::Action(T::Text("Link in chat", "Lier dans le chat"), [this, item] {
        // LinkInChat is tested again because it may have been unset since the button was made.
        if (IsCurrent(item) && LinkInChat) LinkInChat(item);
    }));
}

// Equip and Use are two labels for the same UseItem call. Drop is left out for locked items and
// those that may not be dropped.
void MobileInventory::ShowActions(ui::Element& body, const ItemSlot& item) {
    ElementRef actions = MobileUi::Element("mobile-inventory-actions");
    const bool wear = item.Bag == 0 && MobileItems::CanWear(item.Vnum);
    actions->Add(MobileUi::Action(wear ? T::Text("Equip", "Équiper") : T::Text("Use", "Utiliser"),
                                  [this, item] { UseItem(item); }));
    actions->Add(MobileUi::Action(T::Text("Move", "Déplacer"), [this, item] { BeginMove(item, 0); }));
    if (MobileItems::CanDrop(item.Vnum) && !IsLocked(item)) {
        actions->Add(MobileUi::Action(T::Text("Drop", "Jeter"), [this, item] { ChooseDropAmount(item); }));
    }
    actions->Add(MobileUi::Action(T::Text("Shortcut", "Raccourci"), [this, item] {
        if (IsCurrent(item) && createShortcut_) createShortcut_(item);
    }));
    if ((item.Bag == 1 || item.Bag == 2) && item.Quantity >= 2) {
        auto split = AmountField(T::Text("Split quantity", "Quantité à séparer"));
        body.Add(split);
        actions->Add(
            MobileUi::Action(T::Text("Split", "Séparer"), [this, item, weak = std::weak_ptr<ui::IntegerField>(split)] {
                const auto field = weak.lock();
                const int value = field ? field->IntValue() : 0;
                // At least one piece must stay behind: a stack of 10 accepts 1 to 9, while 0 or 10
                // does nothing.
                if (value > 0 && value < item.Quantity) BeginMove(item, value);
            }));
    }
    body.Add(actions);
}

// A set moveQuantity marks the move as pending, even when it is 0. ClickCell finishes it and also
// needs the selection, which must therefore still be set.
void MobileInventory::BeginMove(const ItemSlot& item, std::int32_t quantity) {
    if (!IsCurrent(item)) return;
    moveQuantity = quantity;
    const ElementRef body = DetailPanel(MobileItems::NameOf(item.Vnum));
    body->Add(Label(T::Text("Choose a destination slot.", "Choisissez l'emplacement de destination."),
                    "mobile-inventory-copy"));
    // ShowSelection clears moveQuantity on its way, and that is what ends the move.
    body->Add(MobileUi::Action(T::Text("Cancel move", "Annuler le déplacement"),
                               [this, item] { ShowSelection(item, false); }));
}

void MobileInventory::ChooseDropAmount(const ItemSlot& item) {
    if (!IsCurrent(item) || IsLocked(item) || !MobileItems::CanDrop(item.Vnum)) return;
    // A single piece leaves nothing to choose, so the question comes at once.
    if (item.Quantity < 2) {
        AskDrop(item, 1);
        return;
    }
    const ElementRef body = DetailPanel(MobileItems::NameOf(item.Vnum));
    auto amount = AmountField(T::Text("Quantity", "Quantité"));
    body->Add(amount);
    ElementRef actions = MobileUi::Element("mobile-inventory-actions");
    actions->Add(MobileUi::Action(T::Text("Drop", "Jeter"), [this, item, weak = std::weak_ptr(amount)] {
        const auto field = weak.lock();
        const int value = field ? field->IntValue() : 0;
        // With 250 in the stack, typing 500 gives min(500, 250, 99) = 99. Zero or a negative
        // number becomes 1.
        AskDrop(item, value <= 0 ? 1 : std::min({value, item.Quantity, MaxDropCount}));
    }));
    actions->Add(MobileUi::Action(T::Text("Back", "Retour"), [this, item] { ShowSelection(item, false); }));
    body->Add(actions);
}

void MobileInventory::AskDrop(const ItemSlot& item, std::int32_t count) {
    const std::string question = Text::Format(T::Text("Drop {0} × {1} on the ground?", "Jeter {0} × {1} au sol ?"),
                                              count, MobileItems::NameOf(item.Vnum));
    Ask(question, item, [this, item, count] {
        // The lock is tested again on Yes, since it may have been set while the question was open.
        // Ask has already checked that the item is current.
        if (!IsLocked(item)) send_(Text::Format("put {0} {1} {2}", item.Bag, item.Slot, count));
    });
}

void MobileInventory::ConfirmDelete(const ItemSlot& item) {
    if (!IsCurrent(item) || IsLocked(item)) return;
    const std::string name = MobileItems::NameOf(item.Vnum);
    Ask(T::Text("Are you sure you want to delete " + name + "?", "Voulez-vous vraiment supprimer " + name + " ?"), item,
        [this, item] {
            if (!IsLocked(item)) send_(Text::Format("b_i {0} {1}", item.Bag, item.Slot));
        });
}

// Locking sends its command at once, but unlocking asks first and must name the lock's id, which
// IsLocked writes into runtimeId. Without a positive id the unlock stops there.
void MobileInventory::ToggleItemLock(const ItemSlot& item) {
    if (!IsCurrent(item)) return;
    std::int32_t runtimeId = 0;
    if (!IsLocked(item, runtimeId)) {
        send_(Text::Format("item_lock {0} {1} {2} 1 0", item.Bag, item.Slot, item.Vnum));
        ClearSelection();
        RefreshWindow();
        return;
    }
    if (runtimeId <= 0) return;
    const std::string name = MobileItems::NameOf(item.Vnum);
    Ask(T::Text("Unlock " + name + "?", "Déverrouiller " + name + " ?"), item, [this, item, runtimeId] {
        std::int32_t standing = 0;
        // The id must still match, so a lock that was replaced while the question was open is not
        // removed by an answer meant for the earlier one.
        if (IsLocked(item, standing) && standing == runtimeId) {
            send_(Text::Format("item_lock {0} {1} {2} 0 {3}", item.Bag, item.Slot, item.Vnum, runtimeId));
        }
        ClearSelection();
        RefreshWindow();
    });
}

// Borrows the details panel without selecting an item. The selection is cleared first and the grid
// repainted last, so no cell stays highlighted.
void MobileInventory::ShowKnapsack() {
    ClearSelection();
    const bool active = knapsack > 0;
    const ElementRef body = DetailPanel(active ? MobileItems::NameOf(knapsack) : T::Text("Knapsack", "Sac à dos"));
    if (active) {
        body->Add(Label(MobileItems::DescriptionOf(knapsack), "mobile-inventory-copy"));
        // An expiry of 0 means no end date. The word is spelled the same in English and French, so
        // it needs no translation.
        body->Add(Label(expiry == 0 ? "Permanent" : DeviceCulture::ShortDateTime(expiry), "mobile-inventory-copy"));
    } else {
        body->Add(Label(T::Text("Inactive", "Inactif"), "mobile-inventory-copy"));
    }
    RefreshWindow();
}

// Holds one question at a time: a new one replaces the old. While it is open, ClickCell and long
// presses do nothing.
void MobileInventory::Ask(const std::string& text, const ItemSlot& item, Action confirm) {
    DismissConfirmation();
    ElementRef backdrop = MobileUi::Element("mobile-inventory-confirm-backdrop");
    AddSheet(*backdrop);
    ElementRef box = MobileUi::Element("window mobile-inventory-confirm");
    box->Add(MobileUi::BuildTitlebar(T::Text("Confirm", "Confirmer"), [this] { DismissConfirmation(); }));
    box->Add(Picture(MobileItems::IconOf(item.Vnum), "mobile-inventory-confirm-icon"));
    box->Add(Label(text, "mobile-inventory-confirm-text"));
    ElementRef actions = MobileUi::Element("mobile-inventory-actions");
    actions->Add(MobileUi::Action(
        T::Text("Yes", "Oui"),
        [this, item, confirm = std::move(confirm)] {
            // Closing comes before the IsCurrent test, so the box goes away even when the item has
            // changed and nothing is confirmed.
            DismissConfirmation();
            if (IsCurrent(item) && confirm) confirm();
        },
        "primary"));
    actions->Add(MobileUi::Action(T::Text("No", "Non"), [this] { DismissConfirmation(); }));
    box->Add(actions);
    backdrop->Add(box);
    // Prefers the host's parent, so the backdrop is a sibling of the host rather than part of its
    // content. A host without a parent falls back to the window.
    ui::Element* parent = detailHost_ && detailHost_->Parent() ? detailHost_->Parent() : shown_.window.get();
    if (parent) parent->Add(backdrop);
    confirmation_ = backdrop;
}

void MobileInventory::DismissConfirmation() {
    if (confirmation_) confirmation_->RemoveFromHierarchy();
    confirmation_.reset();
}

}  // namespace quorvel
