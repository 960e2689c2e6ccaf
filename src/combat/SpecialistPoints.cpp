// The specialist card's point pane: the level curves of the four branches, allocation and the potion reset.
#include <numeric>

#include "app/MobileApp.h"
#include "app/MobileLanguage.h"
#include "app/MobileNotices.h"
#include "app/MobileUi.h"
#include "combat/Specialists.h"
#include "content/MobileContentAssets.h"
#include "content/MobileInventory.h"
#include "content/MobileItems.h"
#include "platform/core/Text.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"

namespace quorvel {
namespace {

using Curve = std::span<const Specialists::CurveSegment>;

// Draws the point pane of a specialist card and carries its two requests to the server. Buttons
// change only the pane's Queued counts and redraw the whole view, with levels and costs worked out
// from the curves for allocated plus queued points. Apply sends the queue as "sl 10"; the reset
// sends "sl 11", and HandleSpecialistResetQuestion turns the server's question into a dialog.
// Callbacks hold the pane weakly, and those that change the queue, send or redraw first check that
// it is still the one in specialistPointsPane.
constexpr Specialists::CurveSegment AttackCurve[] = {
    {10, 0, 0, 1},     {28, 10, 10, 2},   {88, 19, 28, 3},   {168, 39, 88, 4},  {268, 59, 168, 5},
    {334, 79, 268, 6}, {383, 90, 334, 7}, {391, 97, 383, 8}, {400, 98, 391, 9}, {410, 99, 400, 10}};
// Each row reads: highest point total covered, level at its start, points already spent there,
// points per further level. Rows must rise by total and join up: the second ends at 10 + (48 - 10)
// / 2 = 29, the third's starting level.
constexpr Specialists::CurveSegment DefenseCurve[] = {{10, 0, 0, 1},     {48, 10, 10, 2},   {81, 29, 48, 3},
                                                      {161, 40, 81, 4},  {236, 60, 161, 5}, {290, 75, 236, 6},
                                                      {360, 84, 290, 7}, {400, 94, 360, 8}, {410, 99, 400, 10}};
constexpr Specialists::CurveSegment ElementCurve[] = {{20, 0, 0, 1},    {40, 20, 20, 2},   {70, 30, 40, 3},
                                                      {110, 40, 70, 4}, {210, 50, 110, 5}, {270, 70, 210, 6},
                                                      {410, 80, 270, 7}};
constexpr Specialists::CurveSegment VitalityCurve[] = {{10, 0, 0, 1},     {50, 10, 10, 2},   {110, 30, 50, 3},
                                                       {150, 50, 110, 4}, {200, 60, 150, 5}, {260, 70, 200, 6},
                                                       {330, 80, 260, 7}, {410, 90, 330, 8}};
// The position is the branch index, shared by the names, the art numbers, Points, Queued and the
// order of counts in "sl 10". Reordering one of them alone would mix up branches.
constexpr std::array<Curve, Specialists::Branches> SpecialistCurves{Curve(AttackCurve), Curve(DefenseCurve),
                                                                    Curve(ElementCurve), Curve(VitalityCurve)};
constexpr std::array<std::pair<std::string_view, std::string_view>, Specialists::Branches> SpecialistBranchNames{
    {{"Attack", "Attaque"}, {"Defense", "Défense"}, {"Element", "Élément"}, {"HP/MP", "PV/PM"}}};

std::int32_t Sum(const std::array<std::int32_t, Specialists::Branches>& counts) {
    return std::accumulate(counts.begin(), counts.end(), 0);
}

ButtonRef PaneButton(std::string text, bool enabled, std::function<void()> clicked) {
    ButtonRef button = MobileUi::Action(std::move(text), std::move(clicked), "sp-points-button");
    button->SetRichText(false);
    button->SetEnabled(enabled);
    return button;
}

}  // namespace

// Takes the first row that covers the total and rounds down within it. 50 attack points fall in
// the row ending at 88: 19 + (50 - 28) / 3 = 26. Totals beyond the last row give TopLevel.
std::int32_t Specialists::SpecialistBranchLevel(std::size_t branch, std::int32_t points) {
    for (const CurveSegment& segment : SpecialistCurves.at(branch)) {
        if (segment.MaxPoints >= points) {
            return segment.BaseLevel + (points - segment.OffsetPoints) / segment.PointsPerLevel;
        }
    }
    return TopLevel;
}

// Tries one point more at a time until the level rises. At 50 attack points the level is 26 and 52
// points are the first to reach 27, so the cost is 2. Returns 0 when no total up to the cap raises
// the level.
std::int32_t Specialists::SpecialistNextCost(std::size_t branch, std::int32_t current) {
    const std::int32_t level = SpecialistBranchLevel(branch, current);
    for (std::int32_t n = current + 1; n <= SpecialistPointCap; ++n) {
        if (SpecialistBranchLevel(branch, n) > level) return n - current;
    }
    return 0;
}

// Accepts null, so callers can pass the result of a weak lock directly. A pane that was replaced,
// or whose view has left the screen, fails the test.
bool Specialists::IsCurrent(const std::shared_ptr<SpecialistPointsPane>& pane) const {
    return pane && pane == specialistPointsPane && pane->View && pane->View->IsAttached();
}

void Specialists::DrawSpecialistPoints(SpecialistPointsPane& pane) {
    if (!pane.View) return;
    ui::Element& view = *pane.View;
    view.Clear();
    // The pane must already be stored in specialistPointsPane when it is drawn. Otherwise the weak
    // pointer below stays empty and the buttons do nothing.
    const std::shared_ptr<SpecialistPointsPane> held =
        specialistPointsPane.get() == &pane ? specialistPointsPane : nullptr;
    // Weak, so that the buttons inside the view do not keep their own pane alive.
    const std::weak_ptr<SpecialistPointsPane> weak = held;
    // Every control acts on the pane it was drawn for, and only while that pane is the current one.
    const auto act = [this, weak](std::function<void(SpecialistPointsPane&)> change) {
        return [this, weak, change = std::move(change)] {
            const std::shared_ptr<SpecialistPointsPane> pane = weak.lock();
            if (!IsCurrent(pane)) return;
            change(*pane);
            DrawSpecialistPoints(*pane);
        };
    };
    view.Add(PaneButton(MobileLanguage::Text("SP Up", "Attribuer les points SP"), true,
                        act([](SpecialistPointsPane& p) { p.Expanded = !p.Expanded; })));
    // Folding the pane hides the rows but keeps the queued points, which live in the pane and not
    // in the controls.
    if (!pane.Expanded) return;

    const std::int32_t queued = Sum(pane.Queued);
    // With 20 available and 6 queued the label shows 14/20; the allocated points are not part of
    // either number.
    const std::int32_t remaining = pane.Available - queued;
    LabelRef points =
        MobileUi::PlainText(Text::Format(MobileLanguage::Text("Available points {0}/{1}", "Points disponibles {0}/{1}"),
                                         remaining, pane.Available),
                            "body-copy sp-points-total");
    view.Add(points);
    for (std::size_t b = 0; b < Branches; ++b) {
        // Counting queued points as if already allocated makes the row preview its new level and
        // the cost of the one after it.
        const std::int32_t p = pane.Points[b] + pane.Queued[b];
        const std::int32_t level = SpecialistBranchLevel(b, p);
        const std::int32_t cost = SpecialistNextCost(b, p);
        ElementRef row = MobileUi::Element("sp-points-row");
        auto image = std::make_shared<ui::Image>();
        image->SetTexture(MobileContentAssets::LoadBuiltInTexture(Text::Format("{0}{1}", BranchArt, b)));
        image->SetScaleMode(ui::ScaleMode::Fit);
        image->Style().SetWidth(ui::Length::Px(BranchImageSize));
        image->Style().SetHeight(ui::Length::Px(BranchImageSize));
        image->SetPickingMode(ui::PickingMode::Ignore);
        row->Add(image);
        const auto& [english, french] = SpecialistBranchNames[b];
        row->Add(MobileUi::PlainText(Text::Format("{0} · {1}", MobileLanguage::Text(english, french), level),
                                     "body-copy sp-points-branch"));
        // Only queued points can be taken back here; allocated ones need the potion reset.
        row->Add(PaneButton("\u2212", !pane.Waiting && pane.Queued[b] > 0, act([b, level](SpecialistPointsPane& p) {
                                // The queued points drop by one level, or to none when the allocated ones reach it.
                                std::int32_t least = 0;
                                while (SpecialistBranchLevel(b, p.Points[b] + least) < level - 1) ++least;
                                // With 10 allocated and 4 queued attack points the level is 12.
                                // The search for level 11 stops at 2, since 10 + (12 - 10) / 2 =
                                // 11, and 2 stay queued. It must end, because the present queue
                                // already exceeds that level.
                                p.Queued[b] = least;
                            })));
        // Buys one whole level at a time. The button is disabled when the remaining points fall
        // short of the cost, or when the cost is 0 because no higher level can be reached.
        row->Add(PaneButton(cost > 0 ? Text::Format("+ ({0})", cost) : "+",
                            !pane.Waiting && cost > 0 && remaining >= cost,
                            act([b, cost](SpecialistPointsPane& p) { p.Queued[b] += cost; })));
        view.Add(row);
    }
    // Not wrapped in act, because ApplySpecialistPoints checks the pane and redraws it itself.
    view.Add(PaneButton(MobileLanguage::Text("Apply", "Appliquer"), !pane.Waiting && queued > 0,
                        [this, weak] { ApplySpecialistPoints(weak.lock()); }));
    view.Add(PaneButton(MobileLanguage::Text("Clear pending points", "Annuler les points en attente"),
                        queued > 0 && !pane.Waiting, act([](SpecialistPointsPane& p) { p.Queued = {}; })));
    // Depends on allocated points only; a queue that was not applied is emptied with the button
    // above.
    view.Add(PaneButton(MobileLanguage::Text("Reset with potion", "Réinitialiser avec une potion"),
                        !pane.Waiting && Sum(pane.Points) > 0, [this, weak] { ResetSpecialistPoints(weak.lock()); }));
}

void Specialists::ApplySpecialistPoints(const std::shared_ptr<SpecialistPointsPane>& pane) {
    if (!IsCurrent(pane) || pane->Waiting || Sum(pane->Queued) <= 0) return;
    // Set and drawn before sending, so the disabled buttons and the check above keep the same
    // queue from being sent twice.
    pane->Waiting = true;
    DrawSpecialistPoints(*pane);
    app_.SendWindowPacket(Text::Format("sl 10 {0} {1} {2} {3} {4}", pane->Id, pane->Queued[0], pane->Queued[1],
                                       pane->Queued[2], pane->Queued[3]));
    // Without the card's new details, read them again.
    const std::weak_ptr<SpecialistPointsPane> weak = pane;
    // Does nothing if another pane has taken this one's place by then, or if Waiting was cleared
    // in the meantime.
    pane->View->Schedule(
        [this, weak] {
            const std::shared_ptr<SpecialistPointsPane> waiting = weak.lock();
            if (!IsCurrent(waiting) || !waiting->Waiting) return;
            // The queue is dropped because its outcome is unknown. Waiting stays set, so this
            // pane's point buttons remain disabled while the card is read again.
            waiting->Queued = {};
            DrawSpecialistPoints(*waiting);
            // A reference into the pane, which the local shared pointer keeps alive through the
            // call even if specialistPointsPane changes.
            const quorvel::Inspection::InspectionRequest& request = waiting->Inspection;
            app_.inspection->RequestInspection(request.Command, request.Vnum, false, request.Show,
                                               request.EquipmentSlot, request.PointControls, nullptr);
        },
        AnswerSeconds);
}

void Specialists::ResetSpecialistPoints(const std::shared_ptr<SpecialistPointsPane>& pane) {
    if (!IsCurrent(pane) || pane->Waiting) return;
    // Marks that a question is expected. HandleSpecialistResetQuestion ignores questions without
    // it, and the points themselves are not touched here.
    pane->ResetRequested = true;
    app_.SendWindowPacket(Text::Format("sl 11 {0}", pane->Id));
    const std::weak_ptr<SpecialistPointsPane> weak = pane;
    // The expectation lapses after AnswerSeconds, so a potion question that comes much later is
    // not taken as the answer to this request.
    pane->View->Schedule(
        [weak] {
            if (const std::shared_ptr<SpecialistPointsPane> asked = weak.lock()) asked->ResetRequested = false;
        },
        AnswerSeconds);
}

// Returns true only when the dialog was queued. With false nothing has changed, and the question
// is left to the caller.
bool Specialists::HandleSpecialistResetQuestion(const GamePacket& fields) {
    const std::shared_ptr<SpecialistPointsPane> pane = specialistPointsPane;
    if (!fields.Is("qnai") || !IsCurrent(pane) || !pane->ResetRequested || fields.Count() != 4 ||
        fields[2] != "ITEM_USE_CONFIRMATION") {
        return false;
    }
    // "#u_i^1^{player}^1^{slot}^{number}": the potion in the main bag, used by the player.
    const std::vector<std::string> parts = Text::Split(fields[1], '^');
    // For player 42, "#u_i^1^42^1^7^1500" splits into six parts, with slot 7 and number 1500.
    // Another player's id or another bag is refused.
    if (parts.size() != 6 || parts[0] != "#u_i" || parts[1] != "1" || parts[2] != std::to_string(app_.playerId) ||
        parts[3] != "1") {
        return false;
    }
    const auto slot = Text::TryParseInt(parts[4]);
    const auto number = Text::TryParseInt(parts[5]);
    MobileInventory::ItemSlot potion;
    // The slot named by the server must really hold the reset potion in the player's own
    // inventory, so the dialog text matches the item that would be used.
    if (!slot || !number || *number < 1000 || !app_.gameInventory ||
        !app_.gameInventory->TryGetShortcutItem(1, *slot, SpecialistResetPotion, potion) || potion.Quantity <= 0) {
        return false;
    }
    // One request accepts one question; a repeated one no longer matches.
    pane->ResetRequested = false;
    const std::weak_ptr<SpecialistPointsPane> weak = pane;
    // The check handed over at the end holds only while this pane is current and the potion found
    // above is still available and unprotected, since both can change while the dialog waits.
    app_.notices->QueueDialog(MobileLanguage::Text("Use ", "Utiliser ") + MobileItems::NameOf(SpecialistResetPotion) +
                                  MobileLanguage::Text(" to reset this card?", " pour réinitialiser cette carte ?"),
                              fields[1], std::nullopt, false, [this, weak, potion] {
                                  return IsCurrent(weak.lock()) && app_.gameInventory &&
                                         app_.gameInventory->IsAvailableUnprotected(potion);
                              });
    return true;
}

}  // namespace quorvel
