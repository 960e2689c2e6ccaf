/*
 * Draws the party roster on the main screen: one strip per member, with portrait, health and mana
 * bars, and buff icons. RefreshPartyRoster rebuilds the strips from partyMembers, and each member
 * keeps its own elements so that vitals, portrait and buffs can later be updated in place. A tap
 * targets the member or selects the companion, a hold opens the matching window, and a sideways
 * swipe folds or unfolds the rows. BuildPartyHud has to run before anything is drawn.
 */
#include <cmath>
#include <limits>

#include "app/MobileApp.h"
#include "app/MobileLanguage.h"
#include "app/MobileUi.h"
#include "combat/Buffs.h"
#include "combat/Companions.h"
#include "content/MobileInventory.h"
#include "group/Party.h"
#include "group/Raids.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/Tooltip.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "play/StatusHud.h"
#include "play/TargetHud.h"

namespace quorvel {

namespace {

// Serves as state as well as style: PartyRowsFolded reads the fold back from this class.
constexpr std::string_view FoldedClass = "desktop-party-roster-hidden";

}  // namespace

// The image ignores picking, so taps on a portrait or bar reach the row button beneath.
ImageRef Party::PartyImage(ui::Element& panel, float x, float y, float width, float height) {
    auto image = std::make_shared<ui::Image>();
    image->SetPickingMode(ui::PickingMode::Ignore);
    image->SetScaleMode(ui::ScaleMode::Stretch);
    Buffs::PositionPartyPart(panel, image, x, y, width, height);
    return image;
}

ElementRef Party::BuildPartyHud() {
    partyHud = MobileUi::Element("desktop-party-roster");
    partyHud->SetName("party-status");
    if (auto sheet = MobileUi::LoadStyleSheet(StyleSheetPath)) partyHud->AddStyleSheet(std::move(sheet));
    ui::Tooltip::Watch(*partyHud);
    partyRows = MobileUi::Element("desktop-party-rows");
    partyRows->SetPickingMode(ui::PickingMode::Ignore);
    partyHud->Add(partyRows);
    // partyHud must be assigned before this call, since BindPartySwipe recognises the root by
    // comparing with it.
    BindPartySwipe(*partyHud);
    RefreshPartyRoster();
    return partyHud;
}

// Does nothing until BuildPartyHud has made the rows. Only the children are replaced, so a folded
// roster stays folded, and the whole HUD is hidden when no slot is filled.
void Party::RefreshPartyRoster() {
    if (!partyRows) return;
    partyRows->Clear();
    bool drawn = false;
    for (const MemberRef& member : partyMembers) {
        if (!member) continue;
        BuildPartyRow(member);
        drawn = true;
    }
    partyHud->SetDisplayed(drawn);
}

void Party::BuildPartyRow(const MemberRef& member) {
    auto strip = MobileUi::Element("desktop-party-strip");
    strip->SetPickingMode(ui::PickingMode::Ignore);
    partyRows->Add(strip);
    // The row's callbacks hold the row weakly: the row holds its elements, which hold the callbacks.
    const std::weak_ptr<PartyMember> weak = member;
    auto tap = [this, weak] {
        const MemberRef row = weak.lock();
        if (!row) return;
        if (row->Kind == 2) {
            // Negative infinity makes the time since the last portrait tap infinite, so no earlier
            // tap can count as recent.
            app_.statusHud->lastControlPortraitTap = -std::numeric_limits<double>::infinity();
            app_.companions->SelectControlledActors(row->Id, false);
        } else {
            app_.targetHud->SetTarget(row->Kind, row->Id);
        }
    };
    // Hold is a factory that returns the action. Party and raid state are read when the action
    // runs, not when the row is built.
    auto hold = [this, weak]() -> MobileInventory::Action {
        return [this, weak] {
            const MemberRef row = weak.lock();
            if (!row) return;
            if (row->Kind == 2) {
                OpenCompanionControls(row);
            } else if (ownPartyId != 0 || app_.raids->raidVisible) {
                OpenPartyControls();
            }
        };
    };
    member->Frame = MobileInventory::ItemInspectionButton(std::move(tap), std::move(hold), "");
    ui::Button& frame = *member->Frame;
    frame.SetName(Text::Format("party-{0}-{1}", member->Kind, member->Id));
    frame.AddClass("desktop-party-row");
    frame.Style().SetBackgroundImage(PartyTexture("row"));
    BindPartySwipe(frame);
    strip->Add(member->Frame);
    member->Portrait = PartyImage(frame, 19, 7, 40, 40);
    // Both bars start with width 0; RefreshPartyVitals below gives them their length.
    member->HpBar = PartyImage(frame, 68, 26, 0, 9);
    member->MpBar = PartyImage(frame, 68, 38, 0, 9);
    member->MpBar->SetTexture(PartyTexture("mp"));
    auto name = MobileUi::PlainText(member->Name, "desktop-party-name");
    Buffs::PositionPartyPart(frame, name, 66, 6, 70, 16);
    for (std::size_t i = 0; i < PartyBuffCount; ++i) {
        auto icon = std::make_shared<ui::Button>();
        icon->AddClass("desktop-buff-icon");
        icon->SetClicked([this, weak, i] {
            const MemberRef row = weak.lock();
            // The card is read at click time, so a slot whose buff has changed needs no new
            // callback. Negative means empty.
            if (row && row->Buffs[i] >= 0) app_.buffs->OpenBuffDetails(row->Buffs[i], nullptr);
        });
        // Each icon needs its own binding, as a swipe counts only on the surface where it began.
        BindPartySwipe(*icon);
        member->BuffIcons[i] = icon;
        // Icons sit four to a row, 20 pixels apart, beside the frame: i = 5 gives column 1 and row
        // 1, so x = 148 and y = 24.
        Buffs::PositionPartyPart(*strip, icon, 128 + 20 * static_cast<float>(i % 4), 4 + 20 * static_cast<float>(i / 4),
                                 18, 18);
    }
    // These three write to the elements made above, so they must come last.
    UpdatePartyPortrait(*member);
    RefreshPartyVitals(*member);
    RefreshPartyBuffs(*member);
}

void Party::UpdatePartyPortrait(PartyMember& member) {
    member.Portrait->SetTexture(member.Kind == 1
                                    ? StatusHud::CharacterPortrait(member.Class, member.Gender, member.Morph)
                                    : PartyIcon("M", member.Vnum));
}

// Updates an already built row, treating Hp and Mp as percentages of a 68 pixel bar. Hp 45 gives
// 30.6 pixels in yellow; 19 is red, 20 is yellow and 50 is green.
void Party::RefreshPartyVitals(PartyMember& member) {
    member.HpBar->SetTexture(PartyTexture(member.Hp < 20 ? "hp-red" : member.Hp < 50 ? "hp-yellow" : "hp-green"));
    member.HpBar->Style().SetWidth(ui::Length::Px(static_cast<float>(member.Hp * 68) / 100.0f));
    member.MpBar->Style().SetWidth(ui::Length::Px(static_cast<float>(member.Mp * 68) / 100.0f));
    const std::string level = MobileLanguage::Text("Lv.", "Niv.");
    // Until vitals are known, the tooltip leaves out the percentages rather than show stored
    // numbers.
    member.Frame->SetTooltip(member.VitalsKnown ? Text::Format("{0} · {1} {2} · {3} {4}% · {5} {6}%", member.Name,
                                                               level, member.Level, MobileLanguage::Text("HP", "PV"),
                                                               member.Hp, MobileLanguage::Text("MP", "PM"), member.Mp)
                                                : Text::Format("{0} · {1} {2}", member.Name, level, member.Level));
    // Counts the writes above: bar texture, two widths and the tooltip.
    vitalsWrites += 4;
}

// A slot is hidden when it is empty or its card has no picture. Hidden icons keep their old image
// and tooltip, which are replaced before they matter again.
void Party::RefreshPartyBuffs(PartyMember& member) {
    for (std::size_t i = 0; i < PartyBuffCount; ++i) {
        ui::Button& icon = *member.BuffIcons[i];
        const std::int32_t card = member.Buffs[i];
        auto picture = card >= 0 ? PartyIcon("B", card) : nullptr;
        icon.SetDisplayed(picture != nullptr);
        ++buffWrites;
        if (!picture) continue;
        icon.Style().SetBackgroundImage(std::move(picture));
        icon.SetTooltip(app_.buffs->BuffCard(card).Name);
    }
}

bool Party::PartyRowsFolded() const {
    return partyHud && partyHud->HasClass(FoldedClass);
}

// Adds swipe tracking to one surface. Its callbacks share a single gesture, where pointer -1 means
// idle, so a second finger is ignored until the first is done.
void Party::BindPartySwipe(ui::Element& surface) {
    struct Gesture {
        int pointer = -1;
        ui::Vec2 start;
    };
    auto gesture = std::make_shared<Gesture>();
    // The callbacks live on the surface, so the raw pointer never outlives it.
    ui::Element* self = &surface;
    const bool root = self == partyHud.get();
    const auto release = [self, root](int pointer) {
        if (root && self->HasPointerCapture(pointer)) self->ReleasePointer(pointer);
    };
    surface.RegisterCallback<ui::PointerDownEvent>(
        [gesture, self, root](ui::PointerDownEvent& event) {
            // Events aimed at a child are left to the child's own binding.
            if (event.Target() != self || event.button != 0 || gesture->pointer >= 0) return;
            *gesture = {event.pointerId, event.position};
            // Only the root captures the pointer here; rows and icons are buttons with press
            // handling of their own.
            if (root) self->CapturePointer(event.pointerId);
        },
        ui::Phase::TrickleDown);
    surface.RegisterCallback<ui::PointerUpEvent>(
        [this, gesture, self, release](ui::PointerUpEvent& event) {
            if (event.pointerId != gesture->pointer || event.Target() != self) return;
            // The gesture ends before it is judged, so a movement too short to count also leaves
            // the surface ready for the next press.
            gesture->pointer = -1;
            release(event.pointerId);
            const float dx = event.position.x - gesture->start.x;
            const float dy = event.position.y - gesture->start.y;
            // A swipe must be long enough and clearly more sideways than vertical; anything else
            // passes on as an ordinary release.
            if (std::abs(dx) <= SwipeSlope * std::abs(dy) || std::abs(dx) < SwipeMinimum) return;
            // Covers a button that holds the pointer itself: the event is stopped below, so its
            // later handlers can't be relied on to let go.
            if (self->HasPointerCapture(event.pointerId)) self->ReleasePointer(event.pointerId);
            if (partyRows) partyRows->SetVisible(dx > 0);
            // partyHud stays displayed while folded, which leaves a surface for the swipe back to
            // the right.
            if (partyHud) partyHud->EnableClass(FoldedClass, dx < 0);
            event.StopImmediatePropagation();
        },
        ui::Phase::TrickleDown);
    surface.RegisterCallback<ui::PointerCancelEvent>([gesture, self, release](ui::PointerCancelEvent& event) {
        if (event.pointerId != gesture->pointer || event.Target() != self) return;
        gesture->pointer = -1;
        release(event.pointerId);
    });
    surface.RegisterCallback<ui::PointerCaptureOutEvent>([gesture](ui::PointerCaptureOutEvent& event) {
        // Losing capture to something else ends the gesture, or the stale pointer would block new
        // presses.
        if (event.pointerId == gesture->pointer) gesture->pointer = -1;
    });
}

void Party::ResetPartyHud() {
    // Drops the roster's hold on its members first; the redraw then finds no rows and hides the
    // HUD.
    partyMembers = {};
    RefreshPartyRoster();
}

}  // namespace quorvel
