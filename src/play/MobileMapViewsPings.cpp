// Party pings of the map views: arming a ping and the tap that sends it, the pings the server relays, and
// their pulsing rings over the minimap.
#include <cmath>
#include <limits>

#include "app/MobileLanguage.h"
#include "app/MobileUi.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScheduledItem.h"
#include "platform/ui/controls/Button.h"
#include "play/MobileMapViews.h"
#include "social/MobileChatText.h"

namespace quorvel {

namespace {

// The icon of each kind as polylines, in pixels around the ping, y downward.
using Polyline = std::vector<ui::Vec2>;
// A ping runs through two separate paths here. Arming puts temporary pointer handlers on the
// minimap image, and an accepted tap becomes a cell that is sent as a "party_ping" packet and
// changes nothing locally. Packets read by ReadPartyPing fill minimapPings, which the overlay
// layer draws, the hover tooltip searches and a repeating tick ages out. The layer, its hover
// handlers and its schedule are created together on the first ping that needs them and dropped
// together by ClearPartyPingState, so code that finds a layer can also count on its schedule.
const std::vector<Polyline>& PingIcon(std::int32_t kind) {
    static const std::vector<Polyline> Icons[4] = {
        {{{-3, 5}, {-3, -5}, {4, -3}, {-3, 0}}},
        {{{-5, 0}, {5, 0}}, {{0, -5}, {0, 5}}},
        {{{-4, 0}, {-2, 4}, {2, 4}, {2, -2}}, {{0, 3}, {0, -4}}, {{-2, 3}, {-2, -2}}},
        {{{0, -5}, {0, 1}}, {{0, 3}, {0, 5}}},
    };
    // Any kind outside 0 to 2 takes the last icon, so a bad value cannot index past the array; the
    // name and colour switches fall back the same way.
    return Icons[kind >= 0 && kind <= 2 ? kind : 3];
}

// Accepts 0 to 32767. With negatives ruled out here, ReadPartyPing only has to compare a cell with
// the upper edges of the map.
bool Is16BitCell(std::int32_t value) {
    return value >= 0 && value <= std::numeric_limits<std::int16_t>::max();
}

}  // namespace

std::string MobileMapViews::PartyPingName(std::int32_t kind) {
    switch (kind) {
        case 0:
            return MobileLanguage::Text("Regroup here", "Regroupez-vous ici");
        case 1:
            return MobileLanguage::Text("Attack here", "Attaquez ici");
        case 2:
            return MobileLanguage::Text("Interact here", "Interagissez ici");
        default:
            return MobileLanguage::Text("Danger", "Danger");
    }
}

ui::Color MobileMapViews::PingColor(std::int32_t kind) {
    switch (kind) {
        case 0:
            return {90 / 255.f, 180 / 255.f, 1, 1};
        case 1:
            return {1, 95 / 255.f, 95 / 255.f, 1};
        case 2:
            return {1, 220 / 255.f, 70 / 255.f, 1};
        default:
            return {1, 160 / 255.f, 55 / 255.f, 1};
    }
}

// Arms one tap on the minimap and returns false, leaving any earlier arming in place, when there
// is no attached image, no current map or the kind is not 0 to 3. The permission is stored now but
// asked only when the finger lifts.
bool MobileMapViews::ArmPartyPing(std::int32_t kind, std::function<bool()> permission) {
    if (!minimapImage || !minimapImage->IsAttached() || kind < 0 || kind > 3 || playerMap <= 0) return false;
    // Must come before the new state is stored: it removes the handlers of an earlier arming and
    // also clears allowPing.
    CancelPartyPing();
    allowPing = std::move(permission);
    pingKind = kind;
    pingInput = minimapImage;
    ui::Element* image = pingInput.get();
    // Handled while trickling down and then stopped, so that handlers later in the dispatch do not
    // also treat the press as their own gesture.
    pingHandlers_[0] = image->RegisterCallback<ui::PointerDownEvent>(
        [this, image](ui::PointerDownEvent& event) {
            // Only the first primary press is followed; while it is down, other pointers pass
            // through untouched.
            if (event.button != 0 || pingPointer >= 0) return;
            pingPointer = event.pointerId;
            pingPress = event.position;
            image->CapturePointer(event.pointerId);
            event.StopImmediatePropagation();
        },
        ui::Phase::TrickleDown);
    pingHandlers_[1] = image->RegisterCallback<ui::PointerUpEvent>(
        [this, image](ui::PointerUpEvent& event) {
            if (event.pointerId != pingPointer) return;
            event.StopImmediatePropagation();
            const ui::Rect bounds = image->WorldBound();
            // Evaluated before CancelPartyPing, which drops allowPing. An empty permission counts
            // as a refusal, and lifting outside the image sends nothing.
            const bool allowed = allowPing && allowPing() && playerMap > 0 && bounds.Contains(event.position);
            const ui::Vec2 moved = event.position - pingPress;
            const std::int32_t kind = pingKind;
            CancelPartyPing();
            // The arming is used up even when nothing is sent. A move of (6, 7) gives 85 and still
            // counts as a tap; (6, 8) gives 100 and is a drag.
            if (!allowed || moved.x * moved.x + moved.y * moved.y >= DragDistanceSquared) return;
            // The event and WorldBound share one coordinate space, so subtracting the corner gives
            // the position within the image that CellAt scales to the map's grid.
            const Cell cell = CellAt(event.position - ui::Vec2{bounds.x, bounds.y}, {bounds.width, bounds.height},
                                     MapSize(playerMap));
            Send(Text::Format("party_ping {0} {1} {2} {3}", playerMap, cell.x, cell.y, kind));
        },
        ui::Phase::TrickleDown);
    pingHandlers_[2] = image->RegisterCallback<ui::PointerCancelEvent>(
        [this](ui::PointerCancelEvent& event) {
            if (event.pointerId != pingPointer) return;
            event.StopImmediatePropagation();
            CancelPartyPing();
        },
        ui::Phase::TrickleDown);
    // Losing the capture means the matching pointer-up may never arrive here, so the arming ends
    // instead of waiting for it.
    pingHandlers_[3] = image->RegisterCallback<ui::PointerCaptureOutEvent>([this](ui::PointerCaptureOutEvent& event) {
        if (event.pointerId == pingPointer) CancelPartyPing();
    });
    cancelPing = MobileUi::Action(MobileLanguage::Text("Tap map · Cancel", "Touchez la carte · Annuler"),
                                  [this] { CancelPartyPing(); }, "mobile-map-button");
    cancelPing->SetTooltip(PartyPingName(kind));
    if (minimap) minimap->Add(cancelPing);
    return true;
}

// Ends an arming from any state and does nothing when none is active, which lets arming, clearing
// and the pointer handlers call it freely.
void MobileMapViews::CancelPartyPing() {
    if (!pingInput) return;
    // Forget the arming first: releasing the capture below reports a capture loss that would cancel again.
    const ElementRef input = std::exchange(pingInput, nullptr);
    const int pointer = std::exchange(pingPointer, -1);
    // Each handle is zeroed as it is removed, so no stale registration is left for the next arming
    // to confuse with its own.
    for (std::uint32_t& handle : pingHandlers_) input->UnregisterCallback(std::exchange(handle, 0));
    if (pointer >= 0 && input->HasPointerCapture(pointer)) input->ReleasePointer(pointer);
    if (cancelPing) cancelPing->RemoveFromHierarchy();
    cancelPing.reset();
    allowPing = nullptr;
}

// Expects the header, id, kind, map, x, y, active flag and sender. Any malformed field drops the
// whole packet before minimapPings is touched.
void MobileMapViews::ReadPartyPing(const GamePacket& fields) {
    if (fields.Count() != 8) return;
    const auto id = Text::TryParseUInt(fields[1]);
    const auto kind = fields.TryInt(2);
    const auto map = fields.TryInt(3);
    const auto x = fields.TryInt(4);
    const auto y = fields.TryInt(5);
    const std::string& active = fields[6];
    if (!id || *id == 0 || !kind || *kind < 0 || *kind > 3 || !map || *map <= 0 || !x || !Is16BitCell(*x) || !y ||
        !Is16BitCell(*y) || (active != "0" && active != "1")) {
        return;
    }
    // Without a current map the size stays 0 by 0 and MapSize is not asked about an invalid map.
    const GridSize size = playerMap > 0 ? MapSize(playerMap) : GridSize{};
    if (active == "1" && *map == playerMap && *x < size.width && *y < size.height) {
        // The sender's name is shown in the tooltip: cleaned like every name from the wire.
        minimapPings[*id] = {*kind, {*x, *y}, Now(), MobileChatText::ChatName(fields[7])};
        if (!minimapImage) return;
        // The minimap image can be replaced by a new page; a layer still parented to the old one
        // is rebuilt on the current image.
        if (!pingLayer || pingLayer->Parent() != minimapImage.get()) AttachPartyPingLayer();
        pingLayer->MarkDirtyRepaint();
        // The tick pauses itself once no pings remain, so each new ping has to wake it.
        animatePings->Resume();
        return;
    }
    // Reached for an inactive flag, but also for an active ping on another map or beyond the grid:
    // an id that moved away must not keep its old ring.
    minimapPings.erase(*id);
    if (pingLayer) pingLayer->MarkDirtyRepaint();
}

// Needs a non-null minimapImage. The old schedule, layer and hover handlers are taken down first,
// otherwise two ticks would run or the former image would keep calling HoverPartyPing.
void MobileMapViews::AttachPartyPingLayer() {
    if (animatePings) animatePings->Pause();
    if (pingLayer) pingLayer->RemoveFromHierarchy();
    if (pingHoverElement_) {
        for (std::uint32_t& handle : pingHoverHandlers_) pingHoverElement_->UnregisterCallback(std::exchange(handle, 0));
    }
    pingLayer = MobileUi::Element("mobile-minimap-pings");
    // The layer covers the image, so it must not catch the presses and moves meant for it.
    pingLayer->SetPickingMode(ui::PickingMode::Ignore);
    auto& style = pingLayer->Style();
    style.SetPosition(ui::Position::Absolute);
    style.SetLeft(ui::Length::Px(0));
    style.SetTop(ui::Length::Px(0));
    style.SetRight(ui::Length::Px(0));
    style.SetBottom(ui::Length::Px(0));
    pingLayer->SetCustomDraw([this](ui::Painter& painter, const ui::Rect& rect) { DrawPartyPings(painter, rect); });
    minimapImage->Add(pingLayer);
    pingHoverElement_ = minimapImage;
    pingHoverHandlers_[0] = minimapImage->RegisterCallback<ui::PointerMoveEvent>([this](ui::PointerMoveEvent& event) {
        // Tooltips follow the mouse only; touch moves are left alone.
        if (event.pointerId == ui::PointerInput::MousePointer) HoverPartyPing(event.localPosition);
    });
    pingHoverHandlers_[1] = minimapImage->RegisterCallback<ui::PointerLeaveEvent>(
        [this](ui::PointerLeaveEvent&) {
            if (pingHoverElement_) pingHoverElement_->SetTooltip("");
        });
    animatePings = pingLayer->Schedule([this] { TickPartyPings(); }, PingTickSeconds, PingTickSeconds);
}

void MobileMapViews::TickPartyPings() {
    const double now = Now();
    // A ping goes at the first tick where its age reaches 8 seconds. Without a clock Now stays 0
    // and nothing ages.
    std::erase_if(minimapPings, [now](const auto& entry) { return now - entry.second.received >= PingLifetime; });
    if (minimapPings.empty()) {
        animatePings->Pause();
        // The mouse may be resting over the expired ping, and no move event would come to clear
        // its text.
        if (pingHoverElement_) pingHoverElement_->SetTooltip("");
    }
    pingLayer->MarkDirtyRepaint();
}

// Maps the middle of a cell to layer pixels: x 10 on a map 128 wide and a layer 124 wide gives
// 10.5 * 124 / 128, about 10.17.
ui::Vec2 MobileMapViews::PingPosition(Cell cell, ui::Vec2 layerSize) {
    const GridSize size = MapSize(playerMap);
    return {static_cast<float>((cell.x + 0.5) * layerSize.x / size.width),
            static_cast<float>((cell.y + 0.5) * layerSize.y / size.height)};
}

void MobileMapViews::HoverPartyPing(ui::Vec2 local) {
    if (!pingLayer || !pingHoverElement_) return;
    const ui::Vec2 layerSize{pingLayer->LayoutRect().width, pingLayer->LayoutRect().height};
    const ui::Vec2 offset{pingLayer->LayoutRect().x, pingLayer->LayoutRect().y};
    const PartyPing* nearest = nullptr;
    float best = DragDistanceSquared;
    for (const auto& [id, ping] : minimapPings) {
        // The pointer is relative to the image while PingPosition is relative to the layer, so the
        // layer's offset is added before comparing.
        const ui::Vec2 d = offset + PingPosition(ping.cell, layerSize) - local;
        const float squared = d.x * d.x + d.y * d.y;
        // The strict comparison leaves out pings exactly 10 pixels away and, on a tie, keeps the
        // lower id because the map is ordered.
        if (squared < best) {
            best = squared;
            nearest = &ping;
        }
    }
    pingHoverElement_->SetTooltip(nearest ? nearest->sender + " · " + PartyPingName(nearest->kind) : "");
}

void MobileMapViews::DrawPartyPings(ui::Painter& painter, const ui::Rect& rect) {
    const double now = Now();
    const float s = expanded ? 1.5f : 1.0f;
    const ui::Vec2 layerSize{rect.width, rect.height};
    for (const auto& [id, ping] : minimapPings) {
        const ui::Vec2 at = PingPosition(ping.cell, layerSize);
        // The phase runs from 0 up to 1 every 1.1 seconds. At an age of 2.75 the remainder is 0.55
        // and the phase 0.5, so the coloured ring has radius 8.5 and alpha 0.65 at normal size.
        const float phase =
            static_cast<float>(std::fmod(std::max(0.0, now - ping.received), PingPulseSeconds) / PingPulseSeconds);
        ui::StrokeStyle ring;
        ring.width = 1.5f;
        painter.BeginPath();
        painter.Circle(at, 6 * s);
        painter.Stroke({0, 0, 0, 0.8f}, ring);
        ui::Color pulse = PingColor(ping.kind);
        pulse.a = 1 - 0.7f * phase;
        painter.BeginPath();
        painter.Circle(at, s * (6 + 5 * phase));
        painter.Stroke(pulse, ring);
        ui::StrokeStyle icon;
        icon.width = 1.6f;
        painter.BeginPath();
        for (const Polyline& line : PingIcon(ping.kind)) {
            painter.MoveTo(at + line.front() * s);
            for (std::size_t i = 1; i < line.size(); ++i) painter.LineTo(at + line[i] * s);
        }
        painter.Stroke(PingColor(ping.kind), icon);
    }
}

void MobileMapViews::ClearPartyPingState() {
    CancelPartyPing();
    minimapPings.clear();
    // Paused before the layer is released, because the tick uses both pingLayer and animatePings
    // without checking them.
    if (animatePings) animatePings->Pause();
    if (pingLayer) {
        if (pingHoverElement_) {
            for (std::uint32_t& handle : pingHoverHandlers_) {
                pingHoverElement_->UnregisterCallback(std::exchange(handle, 0));
            }
            pingHoverElement_->SetTooltip("");
        }
        pingLayer->RemoveFromHierarchy();
    }
    pingHoverElement_.reset();
    pingLayer.reset();
    animatePings.reset();
}

}  // namespace quorvel
