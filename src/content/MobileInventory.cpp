/*
 * Keeps the client's bags in step with the server's packets and answers the server's questions
 * about using an item. HandlePacket parses a packet into items, locks, capacity or gold, then
 * Applied drops a stale selection and redraws the window. Each stored slot gets a new revision,
 * and IsCurrent compares it to tell whether a copy held by a selection, a pending use or a
 * question still matches the store. UseItem remembers the item and sends a request;
 * ReadUseQuestion later pairs the server's question with that pending item.
 */
#include "content/MobileInventory.h"

#include <algorithm>

#include "app/MobileLanguage.h"
#include "content/MobileItems.h"
#include "platform/core/Errors.h"
#include "platform/core/Text.h"

namespace quorvel {

namespace {

// Wider than SlotsPerBag on purpose of matching: a question about slot 200 is still claimed, then
// finds no pending item there.
constexpr std::int32_t LastQuestionSlot = 32767;

// Splits on every separator, keeping empty parts.
std::vector<std::string_view> Parts(std::string_view text, char separator) {
    // Empty text gives one empty part, and "4..2" gives three, so positions stay fixed when a
    // value is missing.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

}  // namespace

MobileInventory::~MobileInventory() = default;

// Bags 4, 5 and 9 are left out; packets and locks naming them are ignored.
bool MobileInventory::IsInventoryBag(std::int32_t bag) {
    return (bag >= 0 && bag <= 3) || (bag >= 6 && bag <= 8) || (bag >= 10 && bag <= 15);
}

// Decides how ParseSlot reads the third number of a slot: as rarity here, as quantity in the other
// bags.
bool MobileInventory::IsSingleItemBag(std::int32_t bag) {
    return bag == 0 || (bag >= 6 && bag <= 8) || (bag >= 13 && bag <= 15);
}

void MobileInventory::HandlePacket(const GamePacket& fields) {
    const std::string& header = fields.Header();
    // "inv" replaces the whole bag, while "ivn" touches just the slots it lists.
    if (header == "inv" || header == "ivn") {
        const auto target = fields.TryInt(1);
        if (fields.Count() < 2 || !target || !IsInventoryBag(*target)) return;
        if (header == "inv") {
            // The bag's full content: its slots go, its locks stay.
            std::erase_if(items, [&](const auto& entry) { return entry.first.first == *target; });
        }
        for (std::size_t i = 2; i < fields.Count(); ++i) ParseSlot(*target, fields[i]);
    } else if (header == "invcap") {
        if (fields.Count() < 4) return;
        const auto slots = fields.TryInt(1);
        const auto item = fields.TryInt(2);
        const auto end = Text::TryParseLong(fields[3]);
        // All three values are parsed before the first is stored, so a malformed packet changes
        // nothing.
        if (!slots || !item || !end) return;
        capacity = std::clamp(*slots, 0, MaxCapacity);
        knapsack = *item;
        expiry = *end;
    } else if (header == "gold") {
        if (fields.Count() != 2) return;
        gold_ = fields.Int(1);
    } else if (header == "item_locks") {
        // The packet carries the full list of locks, so one it does not name is gone.
        locks.clear();
        for (std::size_t i = 1; i < fields.Count(); ++i) ApplyLock(fields[i]);
    } else {
        return;
    }
    Applied();
}

void MobileInventory::ParseSlot(std::int32_t target, std::string_view token) {
    const auto parts = Parts(token, '.');
    if (parts.size() < 3) return;
    const auto slot = Text::TryParseInt(parts[0]);
    const auto vnum = Text::TryParseInt(parts[1]);
    const auto n = Text::TryParseInt(parts[2]);
    if (!slot || *slot < 0 || *slot >= SlotsPerBag || !vnum || !n) return;
    const SlotKey key{target, *slot};
    // A negative item number empties the slot. Its lock goes too, so it cannot apply to the same
    // kind of item placed there later.
    if (*vnum < 0) {
        items.erase(key);
        locks.erase(key);
        return;
    }
    ItemSlot stored{target, *slot, *vnum, 1, *n, 0, 0};
    if (IsSingleItemBag(target)) {
        if (parts.size() > 3) stored.Upgrade = Text::TryParseInt(parts[3]).value_or(0);
    } else {
        // A stack of none is not news: the slot stays exactly as it was.
        if (*n < 1) return;
        stored = ItemSlot{target, *slot, *vnum, *n, 0, 0, 0};
    }
    // The counter runs on for the whole session; past the top it wraps instead of overflowing.
    revision = static_cast<std::int32_t>(static_cast<std::uint32_t>(revision) + 1u);
    stored.Revision = revision;
    // Even unchanged content is stored under a new revision, so copies taken before the packet
    // become stale.
    items.insert_or_assign(key, stored);
}

// Reads "bag.slot.vnum.runtimeId". The lock is kept even when the slot is empty or holds another
// item; IsLocked compares the item number when asked.
void MobileInventory::ApplyLock(std::string_view token) {
    const auto parts = Parts(token, '.');
    if (parts.size() != 4) return;
    const auto lockedBag = Text::TryParseInt(parts[0]);
    const auto slot = Text::TryParseInt(parts[1]);
    const auto vnum = Text::TryParseInt(parts[2]);
    const auto runtimeId = Text::TryParseInt(parts[3]);
    if (!lockedBag || !slot || !vnum || !runtimeId || !IsInventoryBag(*lockedBag)) return;
    locks.insert_or_assign(SlotKey{*lockedBag, *slot}, ItemLock{*vnum, *runtimeId});
}

void MobileInventory::Applied() {
    // The pending use is not checked here; ReadUseQuestion tests it when the question arrives.
    if (selection && !IsCurrent(*selection)) ClearSelection();
    RefreshWindow();
}

// The command has the form "#u_i^1^player^bag^slot^number". For player 7, "#u_i^1^7^1^4^0" asks
// about bag 1, slot 4. False leaves the question to the caller; true means it was dealt with here,
// possibly by dropping it.
bool MobileInventory::ReadUseQuestion(const GamePacket& fields, const UseQuestion& showQuicklistQuestion) {
    if (fields.Count() < 3) return false;
    const std::string& command = fields[1];
    const auto parts = Parts(command, '^');
    if (parts.size() != 6 || parts[0] != "#u_i" || parts[1] != "1") return false;
    const auto player = Text::TryParseInt(parts[2]);
    const auto askedBag = Text::TryParseInt(parts[3]);
    const auto askedSlot = Text::TryParseInt(parts[4]);
    if (!player || *player != playerId_() || !askedBag || *askedBag < 0 || *askedBag > 2 || !askedSlot ||
        *askedSlot < 0 || *askedSlot > LastQuestionSlot || !Text::TryParseInt(parts[5])) {
        return false;
    }
    // Claimed from here on, even when it matches nothing of ours.
    if (!pendingUse || !IsCurrent(*pendingUse) || pendingUse->Bag != *askedBag || pendingUse->Slot != *askedSlot) {
        return true;
    }
    // Taking the item out lets one use answer one question; a repeat is claimed above and shows
    // nothing.
    const ItemSlot item = *std::exchange(pendingUse, std::nullopt);

    // The fallback text, kept when a "qnai" template is empty or malformed.
    std::string text = Text::Format(MobileLanguage::Text("Use {0}?", "Utiliser {0} ?"), MobileItems::NameOf(item.Vnum));
    if (fields.Is("qnai")) {
        const std::string pattern = MobileItems::MessageOf(Text::UrlUnescape(fields[2]));
        if (!pattern.empty()) {
            std::vector<std::string> arguments;
            for (std::size_t i = 3; i < fields.Count(); ++i) arguments.push_back(Text::UrlUnescape(fields[i]));
            try {
                text = Text::FormatStrings(pattern, arguments);
            } catch (const FormatError&) {
                // A malformed template keeps the plain question.
            }
        }
    } else {
        text = fields.Join(2);
    }

    if (shown_.window) {
        // The lambda holds its own copy of the command, since the reference points into the packet
        // and the answer comes later.
        Ask(text, item, [this, command] { send_(command); });
        return true;
    }
    const std::int32_t asker = *player;
    showQuicklistQuestion(std::move(text), command,
                          [this, asker, item] { return playerId_() == asker && IsCurrent(item); });
    return true;
}

// The values return to the defaults in the header: capacity goes back to BaseCapacity, 40, and not
// to 0.
void MobileInventory::Reset() {
    Close();
    items.clear();
    locks.clear();
    knapsack = 0;
    expiry = 0;
    gold_ = 0;
    revision = 0;
    bag = 0;
    capacity = BaseCapacity;
}

// The pointer leads into the map and is valid until that slot is erased. A later store to the slot
// changes what it shows, so copy the item to keep it.
const MobileInventory::ItemSlot* MobileInventory::Stored(std::int32_t inBag, std::int32_t slot) const {
    const auto found = items.find(SlotKey{inBag, slot});
    return found == items.end() ? nullptr : &found->second;
}

bool MobileInventory::IsCurrent(const ItemSlot& item) const {
    const ItemSlot* stored = Stored(item.Bag, item.Slot);
    // The revision alone is enough to compare. If a stack of 10 stored at revision 20 drops to 9,
    // the slot is stored at 21 and the older copy no longer matches.
    return stored && stored->Revision == item.Revision;
}

bool MobileInventory::IsLocked(const ItemSlot& item) const {
    std::int32_t runtimeId = 0;
    return IsLocked(item, runtimeId);
}

bool MobileInventory::IsLocked(const ItemSlot& item, std::int32_t& runtimeId) const {
    const auto found = locks.find(SlotKey{item.Bag, item.Slot});
    // A lock can outlast its item, because "inv" clears slots but not locks. Comparing the item
    // number keeps it from covering a different item in the same slot.
    const bool locked = found != locks.end() && found->second.Vnum == item.Vnum;
    runtimeId = locked ? found->second.RuntimeId : 0;
    return locked;
}

bool MobileInventory::TryGetShortcutItem(std::int32_t inBag, std::int32_t slot, std::int32_t vnum,
                                         ItemSlot& item) const {
    const ItemSlot* stored = Stored(inBag, slot);
    // On failure `item` is left untouched.
    if (!stored || stored->Quantity <= 0 || (vnum > 0 && vnum != stored->Vnum)) return false;
    item = *stored;
    return true;
}

MobileInventory::Sequence MobileInventory::CarriedItems() const {
    // The test is a plain function pointer, so the lambda captures nothing and gets the inventory
    // as an argument. Do not apply packets during a walk: erasing the slot it stands on
    // invalidates the iterator.
    return {*this,
            [](const MobileInventory&, const ItemSlot& s) { return s.Bag >= 0 && s.Bag <= 2 && s.Quantity > 0; }};
}

MobileInventory::Sequence MobileInventory::MinilandItems() const {
    return {*this, [](const MobileInventory&, const ItemSlot& s) { return s.Bag == 3 && s.Quantity > 0; }};
}

MobileInventory::Sequence MobileInventory::UnprotectedCarriedItems() const {
    return {*this, [](const MobileInventory& owner, const ItemSlot& s) {
                return s.Bag >= 0 && s.Bag <= 2 && s.Quantity > 0 && !owner.IsLocked(s);
            }};
}

void MobileInventory::UseItem(const ItemSlot& item) {
    const std::int32_t player = playerId_();
    if (!IsCurrent(item) || player == 0) return;
    // Set before sending, so the question that comes back finds it. There is one pending use at a
    // time, and a newer one replaces it.
    pendingUse = item;
    if (item.Bag == 0) {
        send_(Text::Format("wear {0} 0", item.Slot));
    } else {
        // Player 7 using bag 1, slot 4 sends "u_i 1 7 1 4". The stored quantity stays as it is
        // until the server reports a new one.
        send_(Text::Format("u_i 1 {0} {1} {2}", player, item.Bag, item.Slot));
    }
}

void MobileInventory::UseShortcutItem(std::int32_t inBag, std::int32_t slot, std::int32_t vnum) {
    ItemSlot item;
    // TryGetShortcutItem takes 0 as any item, so the number is checked first: a shortcut without
    // an item must not use whatever lies in the slot.
    if (vnum > 0 && TryGetShortcutItem(inBag, slot, vnum, item)) UseItem(item);
}

}  // namespace quorvel
