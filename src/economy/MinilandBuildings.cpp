// The miniland's production buildings: points, durability and its repair, coupons and reward boxes.
#include <algorithm>
#include <limits>

#include "app/MobileApp.h"
#include "app/MobileAppTables.h"
#include "app/MobileGameWindows.h"
#include "app/MobileLanguage.h"
#include "app/MobileUi.h"
#include "content/MobileContentAssets.h"
#include "content/MobileInventory.h"
#include "content/MobileItems.h"
#include "economy/Miniland.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "world/MinilandObject.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

constexpr float BuildingWidth = 430;
// Five leading fields, the header among them, then 14 pairs of two: 5 + 28 = 33.
constexpr std::size_t PmgFields = 33;
constexpr std::size_t PmgPairs = 14;

// Accepts exactly "0" or "1", so a flag that passes and is not equal to "1" is known to be "0".
bool IsFlag(const std::string& field) {
    return field == "0" || field == "1";
}

}  // namespace

// The table is read on the first call. The set is created before the load, so a failed load leaves
// it empty: no vnum then counts as a building, and later calls do not try again while the set
// exists.
bool Miniland::IsMinilandBuilding(std::int32_t vnum) {
    if (!minilandBuildingVnums) {
        minilandBuildingVnums.emplace();
        if (const auto text = MobileContentAssets::Load(ProductionTable, AssetType::Text)) {
            const std::vector<std::string> lines = Text::Split(*text, '\n');
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const auto value = Text::TryParseInt(Text::TrimAscii(lines[i]));
                // The first line is the gold price per missing durability point, and each later
                // line is one building vnum. An unreadable price becomes 0, which keeps the repair
                // button disabled; unreadable vnum lines are skipped.
                if (i == 0) {
                    minilandRepairGold = value.value_or(0);
                } else if (value) {
                    minilandBuildingVnums->insert(*value);
                }
            }
        }
    }
    return minilandBuildingVnums->contains(vnum);
}

// Decides whether a packet or a button press still concerns the open building. An unparsable token
// gives an empty optional, which equals no vnum. The world is asked again because the object in
// that slot may have been removed or replaced since the window opened.
bool Miniland::MatchMinilandBuilding(const std::string& token) const {
    if (Text::TryParseInt(token) != minilandBuildingVnum || !minilandOwner || minilandBuildingSlot < 0 ||
        app_.gameWindows->Panel() != GameMenuPanel::MinilandBuilding) {
        return false;
    }
    const MinilandObject* object = app_.world->FindMinilandObject(minilandBuildingSlot);
    return object && object->Placed && object->Vnum == minilandBuildingVnum;
}

// Only unprotected carried items count, so a coupon found solely in a protected slot leaves its
// button disabled. Without an inventory the answer is false.
bool Miniland::HasMinilandCoupon(std::int32_t vnum) const {
    if (!app_.gameInventory) return false;
    for (const MobileInventory::ItemSlot& item : app_.gameInventory->UnprotectedCarriedItems()) {
        if (item.Vnum == vnum) return true;
    }
    return false;
}

// With a price of 3, a maximum of 1000 and a durability of 400, the cost is 3 * 600 = 1800. It is
// 0 at full durability and also before the first mlo_mg, when both values are 0.
std::int64_t Miniland::MinilandRepairCost() const {
    return static_cast<std::int64_t>(minilandRepairGold) *
           (static_cast<std::int64_t>(minilandMaxDurability) - minilandDurability);
}

void Miniland::UseMinilandBuilding(std::int32_t action, std::int64_t argument) {
    // Passing the stored vnum makes the token test trivial; what matters here are the other
    // checks: ownership, the open window and the object still standing in its slot at the moment
    // of the press.
    if (!MatchMinilandBuilding(std::to_string(minilandBuildingVnum))) return;
    app_.SendGame(Text::Format("mg {0} {1} {2} {3}", action, minilandBuildingSlot, minilandBuildingVnum, argument));
}

// mlo_info opens the window, while mlo_mg and mlo_pmg only update one that is already open for the
// same building. Each branch tests its fields before storing anything, so a rejected packet leaves
// the shown state untouched.
void Miniland::HandleMinilandBuildingPacket(const GamePacket& fields) {
    const std::size_t n = fields.Count();
    if (fields.Is("mlo_info")) {
        const auto vnum = fields.TryInt(2), slot = fields.TryInt(3), points = fields.TryInt(4);
        // The field count is tested first, so the indexed reads after it stay in range.
        // IsMinilandBuilding also loads the repair price as a side effect, before the window needs
        // it.
        if (n != 19 || fields[1] != "1" || !minilandOwner || !PersonalMiniland() || !vnum ||
            !IsMinilandBuilding(*vnum) || !slot || !points || *points < 0) {
            return;
        }
        const MinilandObject* object = app_.world->FindMinilandObject(*slot);
        if (!object || !object->Placed || object->Vnum != *vnum) return;
        // Clears durability, boxes and received items of the building shown before, so they cannot
        // appear under the new name. It must run before the slot and vnum are stored, since it
        // resets both.
        ResetMinilandBuilding();
        minilandBuildingSlot = *slot;
        minilandBuildingVnum = *vnum;
        minilandPoints = *points;
        minilandBuildingWarning = fields[5] == "1";
        minilandBuildingPanel =
            app_.gameWindows->OpenWindow(GameMenuPanel::MinilandBuilding, MobileItems::NameOf(*vnum), BuildingWidth);
        // This first drawing has no durability yet: the maximum is 0, so the bar is left out and
        // repair is disabled. The mlo_mg and mlo_pmg packets fill in the rest.
        RefreshMinilandBuilding();
        app_.SendGame(Text::Format("mg 5 {0} {1}", *slot, *vnum));
        app_.SendGame(Text::Format("mg 7 {0} {1}", *slot, *vnum));
    } else if (fields.Is("mlo_mg")) {
        const auto points = fields.TryInt(2), durability = fields.TryInt(5), maximum = fields.TryInt(6);
        // Together these tests guarantee 0 <= durability <= maximum, which keeps the repair cost
        // from going negative and the bar between 0 and 100 percent.
        if (n != 7 || !MatchMinilandBuilding(fields[1]) || !points || *points < 0 || !IsFlag(fields[3]) ||
            !IsFlag(fields[4]) || !durability || *durability < 0 || !maximum || *maximum < *durability) {
            return;
        }
        minilandPoints = *points;
        minilandBuildingWarning = fields[3] == "1";
        minilandBuildingFull = fields[4] == "1";
        minilandDurability = *durability;
        minilandMaxDurability = *maximum;
        RefreshMinilandBuilding();
    } else if (fields.Is("mlo_pmg")) {
        const auto points = fields.TryInt(2);
        if (n != PmgFields || !MatchMinilandBuilding(fields[1]) || !points || *points < 0 || !IsFlag(fields[3]) ||
            !IsFlag(fields[4])) {
            return;
        }
        minilandPoints = *points;
        minilandBuildingWarning = fields[3] == "1";
        minilandBuildingFull = fields[4] == "1";
        // The packet replaces the previous contents instead of adding to them, so a tier it does
        // not mention shows 0.
        minilandBoxes.fill(0);
        minilandReceived.clear();
        for (std::size_t pair = 0; pair < PmgPairs; ++pair) {
            // Pair 0 reads fields 5 and 6, and pair 13 reads 31 and 32, the last two of the 33.
            const auto vnum = fields.TryInt(5 + 2 * pair), quantity = fields.TryInt(6 + 2 * pair);
            // An unused or unreadable pair is skipped on its own; the pairs after it are still
            // read.
            if (!vnum || !quantity || *vnum <= 0 || *quantity <= 0) continue;
            // Item numbers 392 to 396 become tiers 0 to 4, so 394 lands in index 2. A tier that
            // occurs twice keeps the later quantity, while other repeated items each get their own
            // entry.
            if (*vnum >= FirstBoxVnum && *vnum < FirstBoxVnum + 5) {
                minilandBoxes[static_cast<std::size_t>(*vnum - FirstBoxVnum)] = *quantity;
            } else {
                minilandReceived.push_back({*vnum, *quantity});
            }
        }
        RefreshMinilandBuilding();
    }
}

// Rebuilds the whole body from the stored fields, so handlers change the fields first and then
// call this. It does nothing when another window is showing.
void Miniland::RefreshMinilandBuilding() {
    if (app_.gameWindows->Panel() != GameMenuPanel::MinilandBuilding || !minilandBuildingPanel) return;
    ui::Element& body = *minilandBuildingPanel;
    body.Clear();
    body.Add(MinilandLabel(Text::Format("{0}  {1}", MobileLanguage::Text("Production points", "Points de production"),
                                        MobileLanguage::Number(minilandPoints))));
    // The maximum is 0 until an mlo_mg arrives, and the share below divides by it.
    if (minilandMaxDurability > 0) {
        LabelRef durability = MinilandLabel(
            Text::Format("{0}  {1} / {2}", MobileLanguage::Text("Durability", "Durabilité"),
                         MobileLanguage::Number(minilandDurability), MobileLanguage::Number(minilandMaxDurability)));
        durability->EnableClass("miniland-warning", minilandBuildingWarning);
        body.Add(durability);
        ElementRef bar = MobileUi::Element("miniland-durability");
        ElementRef fill = MobileUi::Element("miniland-durability-fill");
        // In 64 bits: a durability near the int32 limit times 100 must not wrap.
        const std::int64_t share = static_cast<std::int64_t>(minilandDurability) * 100 / minilandMaxDurability;
        // The share is a whole percentage rounded down: 333 of 1000 gives 33, and 1 of 250 gives
        // an empty bar.
        fill->Style().SetWidth(ui::Length::Percent(static_cast<float>(share)));
        bar->Add(fill);
        body.Add(bar);
    }
    AddBuildingActions(body);
    ElementRef boxes = MobileUi::Element("miniland-boxes");
    for (std::size_t tier = 0; tier < minilandBoxes.size(); ++tier) {
        ElementRef box = MobileUi::Element("miniland-box");
        auto icon = std::make_shared<ui::Image>();
        icon->AddClass("miniland-icon");
        icon->SetTexture(MobileItems::IconOf(MobileAppTables::MinilandBoxIcons[tier]));
        icon->SetScaleMode(ui::ScaleMode::Fit);
        icon->SetPickingMode(ui::PickingMode::Ignore);
        box->Add(std::move(icon));
        box->Add(MinilandLabel(Text::Format("\u00d7{0}", minilandBoxes[tier])));
        // The claim sends the tier index, 0 to 4, not the box's item number.
        auto claim = MobileUi::Action(MobileLanguage::Text("Claim", "Recevoir"),
                                      [this, tier] { UseMinilandBuilding(8, static_cast<std::int64_t>(tier)); });
        claim->SetEnabled(minilandBoxes[tier] > 0);
        box->Add(std::move(claim));
        boxes->Add(std::move(box));
    }
    body.Add(std::move(boxes));
    for (const ReceivedObject& received : minilandReceived) {
        body.Add(MinilandLabel(Text::Format("{0} \u00d7{1}", MobileItems::NameOf(received.Vnum), received.Quantity)));
    }
}

void Miniland::AddBuildingActions(ui::Element& body) {
    ElementRef actions = MobileUi::Element("miniland-actions");
    // The same value is shown on the button, tested against the player's gold and sent to the
    // server. A new durability redraws the button with a new cost.
    const std::int64_t cost = MinilandRepairCost();
    auto repair = MobileUi::Action(
        Text::Format("{0}  {1}", MobileLanguage::Text("Repair", "Réparer"), MobileLanguage::Number(cost)),
        [this, cost] { UseMinilandBuilding(6, cost); });
    // A cost of 0 means nothing to repair or no known price. The upper bound disables costs beyond
    // 32 bits: 50000 gold for each of 50000 missing points is 2,500,000,000, above the limit of
    // 2,147,483,647.
    repair->SetEnabled(cost >= 1 && cost <= std::numeric_limits<std::int32_t>::max() && app_.gameInventory &&
                       app_.gameInventory->Gold() >= cost);
    actions->Add(std::move(repair));
    auto durability = MobileUi::Action(MobileLanguage::Text("Durability coupon", "Coupon de durabilité"),
                                       [this] { UseMinilandBuilding(9, DurabilityCoupon); });
    durability->SetEnabled(minilandDurability < minilandMaxDurability && HasMinilandCoupon(DurabilityCoupon));
    actions->Add(std::move(durability));
    auto reward = MobileUi::Action(MobileLanguage::Text("Reward coupon", "Coupon de récompense"),
                                   [this] { UseMinilandBuilding(9, ProductionRewardCoupon); });
    reward->SetEnabled(!minilandBuildingFull && minilandPoints > 0 && HasMinilandCoupon(ProductionRewardCoupon));
    actions->Add(std::move(reward));
    body.Add(std::move(actions));
}

// Leaves the production points, the building set and the repair price alone. With the slot at -1,
// MatchMinilandBuilding refuses every packet and button press until another mlo_info is accepted.
void Miniland::ResetMinilandBuilding() {
    minilandBuildingPanel.reset();
    minilandBuildingSlot = -1;
    minilandBuildingVnum = 0;
    minilandDurability = 0;
    minilandMaxDurability = 0;
    minilandBuildingWarning = false;
    minilandBuildingFull = false;
    minilandBoxes.fill(0);
    minilandReceived.clear();
}

}  // namespace quorvel
