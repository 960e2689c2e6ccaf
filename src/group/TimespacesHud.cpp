// The time-space HUD: radar, clocks, objectives, score and lives, and the event clock outside time-spaces.
#include <algorithm>
#include <any>
#include <cmath>

#include "app/MobileApp.h"
#include "app/MobileAppTables.h"
#include "app/MobileLanguage.h"
#include "app/MobileUi.h"
#include "group/Timespaces.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/Painter.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "play/MobileMapViews.h"
#include "social/Mentorship.h"

namespace quorvel {
namespace {

constexpr float DoorWidth = 3;
constexpr float RoomInset = 2;
constexpr float CurrentOutline = 2.5f;
constexpr float RoomOutline = 1;

// Labels ignore picking, so touches on them reach what lies beneath the HUD.
LabelRef HudText(std::string_view classes) {
    LabelRef label = MobileUi::PlainText("", classes);
    label->SetPickingMode(ui::PickingMode::Ignore);
    return label;
}

}  // namespace

void Timespaces::BuildTimespaceHud(const ElementRef& page) {
    // The HUD is built even when the style sheet cannot be loaded; it then lacks only those
    // styles.
    if (auto sheet = MobileUi::LoadStyleSheet(TimespaceStyleSheet)) page->AddStyleSheet(std::move(sheet));
    timespaceHud = MobileUi::Element("window timespace-hud");
    timespaceHud->SetPickingMode(ui::PickingMode::Ignore);
    timespaceHud->Add(HudText("timespace-hud-title")).SetText("Time-Space");
    timespaceRadar = MobileUi::Element("timespace-radar");
    timespaceRadar->SetPickingMode(ui::PickingMode::Ignore);
    // The callback captures `this`, so this object must outlive the radar element. It runs on a
    // repaint, which RepaintRadar requests.
    timespaceRadar->SetCustomDraw(
        [this](ui::Painter& painter, const ui::Rect& rect) { DrawTimespaceRadar(painter, rect); });
    timespaceHud->Add(timespaceRadar);
    timespaceClock = HudText("timespace-clock");
    timespaceRoomClock = HudText("timespace-clock timespace-room-clock");
    timespaceObjective = HudText("timespace-objective");
    timespaceScore = HudText("timespace-score");
    timespaceLives = HudText("timespace-score");
    for (const LabelRef& label :
         {timespaceClock, timespaceRoomClock, timespaceObjective, timespaceScore, timespaceLives})
        timespaceHud->Add(label);
    timespaceMentorHelp = MobileUi::Action(
        MobileLanguage::Text("Ask my mentor", "Demander mon mentor"), [this] { app_.SendWindowPacket("mentor help"); },
        "timespace-exit");
    timespaceHud->Add(timespaceMentorHelp);
    timespaceHud->Add(MobileUi::Action(
        "Leave", [this] { ConfirmTimespaceExit(); }, "timespace-exit"));
    page->Add(timespaceHud);

    eventClockHud = MobileUi::Element("window event-clock-hud");
    eventClockHud->SetPickingMode(ui::PickingMode::Ignore);
    eventTitle = HudText("timespace-hud-title");
    eventClock = HudText("timespace-clock");
    eventClockHud->Add(eventTitle);
    eventClockHud->Add(eventClock);
    page->Add(eventClockHud);
    // Must follow the creation of all labels: the refresh tests only timespaceHud before it writes
    // to the score and lives labels.
    RestartTimespaceHud();
}

void Timespaces::RestartTimespaceHud() {
    // Only the room's deadline is dropped. The deadline of the whole time-space carries on across
    // maps.
    timespaceRoomEndsAt = 0;
    timespaceGoal.clear();
    RefreshTimespaceHud();
    // Updates at once, so that the old room clock does not linger until the next clock update.
    UpdateTimespaceClocks(app_.Now());
}

void Timespaces::RefreshTimespaceHud() {
    // Done before the HUD check, so the minimap switches even when no HUD has been built.
    if (app_.mapViews) app_.mapViews->ShowPublicMinimap(timespaceId == 0);
    if (!timespaceHud) return;
    timespaceHud->SetDisplayed(timespaceId > 0);
    timespaceRadar->SetDisplayed(timespaceRadarOpen);
    app_.mentorship->RefreshTimespaceMentorEntry();
    RefreshTimespaceObjective();
    timespaceScore->SetText(Text::Format("Score {0}", timespacePoints));
    // Stays empty until an objective packet brings a count, which keeps "not known yet" apart from
    // zero lives.
    timespaceLives->SetText(timespaceLifeCount ? Text::Format("Lives {0}", *timespaceLifeCount) : std::string());
    RepaintRadar();
}

void Timespaces::RepaintRadar() const {
    if (timespaceRadar) timespaceRadar->MarkDirtyRepaint();
}

void Timespaces::DrawTimespaceRadar(ui::Painter& painter, const ui::Rect& rect) const {
    // Without rooms the bounds below would never be narrowed, and a 1 by 1 grid would give 0
    // columns and a division by zero.
    if (timespaceRooms.empty()) return;
    // Starts with the bounds reversed, low at the grid size and high at 0, so that the first room
    // pulls both onto itself. This relies on stored rooms lying inside the grid.
    RoomKey low{timespaceSize.x, timespaceSize.y}, high{0, 0};
    for (const auto& [room, state] : timespaceRooms) {
        low = {std::min(low.first, room.first), std::min(low.second, room.second)};
        high = {std::max(high.first, room.first), std::max(high.second, room.second)};
    }
    const float columns = static_cast<float>(high.first + 1 - low.first);
    const float rows = static_cast<float>(high.second + 1 - low.second);
    // Fits the known rooms rather than the whole grid. Rooms spanning x 2 to 5 and y 1 to 2 make 4
    // columns and 2 rows; on an 80 by 80 canvas the side is min(24, 20, 40) = 20, and the origin
    // moves down by 20 to centre them.
    const float s = std::min({RadarCellPixels, rect.width / columns, rect.height / rows});
    const ui::Vec2 origin{rect.x + (rect.width - columns * s) / 2, rect.y + (rect.height - rows * s) / 2};
    const auto corner = [&](const RoomKey& room) {
        return ui::Vec2{origin.x + static_cast<float>(room.first - low.first) * s,
                        origin.y + static_cast<float>(room.second - low.second) * s};
    };

    const ui::Color marked = ui::Color::FromRgba8(145, 86, 66), door = ui::Color::FromRgba8(210, 215, 222);
    // Doors are drawn before rooms, so that the filled squares cover the line ends and only the
    // part between rooms shows. Towards a room not yet known, the line sticks out as a stub.
    for (const auto& [key, isMarked] : timespaceEdges) {
        // A door may be stored before its room is. Such a room is not part of the bounds, so its
        // line could fall outside the canvas.
        if (!timespaceRooms.contains(key.first)) continue;
        const ui::Vec2 c = corner(key.first);
        const ui::Vec2 centre{c.x + s / 2, c.y + s / 2};
        const Cell step = MobileAppTables::RadarDirections[static_cast<std::size_t>(key.second)];
        painter.BeginPath();
        painter.MoveTo(centre);
        painter.LineTo({centre.x + s * static_cast<float>(step.x), centre.y + s * static_cast<float>(step.y)});
        painter.Stroke(isMarked ? marked : door, {.width = DoorWidth});
    }

    const ui::Color current = ui::Color::FromRgba8(255, 214, 68), outline = ui::Color::FromRgba8(123, 144, 158);
    // Cells under 12 px (a large grid in a small canvas) keep a sixth of their side as the gap, so that rooms stay
    // squares instead of turning inside out.
    const float inset = std::min(RoomInset, s / 6);
    for (const auto& [room, state] : timespaceRooms) {
        const ui::Vec2 c = corner(room);
        const ui::Rect square{c.x + inset, c.y + inset, s - 2 * inset, s - 2 * inset};
        const ui::Color fill = state == 1   ? ui::Color{0, 0, 0, 1}
                               : state == 3 ? ui::Color::FromRgba8(248, 147, 55)
                                            : ui::Color{1, 1, 1, 1};
        // Only rooms in the list are drawn, so the current room gets its highlight once its own
        // room packet has arrived.
        const bool here = room == RoomKey{timespaceRoom.x, timespaceRoom.y};
        painter.BeginPath();
        painter.Rectangle(square);
        painter.Fill(fill);
        painter.Stroke(here ? current : outline, {.width = here ? CurrentOutline : RoomOutline});
    }
}

void Timespaces::UpdateTimespaceClock(ui::Label& label, double deadline, double now) {
    label.SetDisplayed(deadline > 0);
    if (deadline <= 0) return;
    // Rounded up, so 0.2 seconds left still reads 00:01 and 00:00 appears only at the deadline.
    // After that it holds at 00:00 until the deadline is set to 0.
    const auto seconds = static_cast<std::int64_t>(std::max(0.0, std::ceil(deadline - now)));
    // The cast gives null while nothing is stored, so the first call always writes. It must name
    // the exact type stored below, or the text would be rewritten on each call.
    if (const auto* written = std::any_cast<std::int64_t>(&label.UserData()); written && *written == seconds) return;
    label.SetUserData(seconds);
    // 125 seconds read 02:05. Hours are not split off, so 3600 seconds read 60:00.
    label.SetText(Text::Format("{0:00}:{1:00}", seconds / 60, seconds % 60));
}

void Timespaces::UpdateTimespaceClocks(double now) {
    // Outside a time-space the HUD is hidden, so its two clocks need no update.
    if (timespaceId > 0 && timespaceHud) {
        UpdateTimespaceClock(*timespaceClock, timespaceEndsAt, now);
        UpdateTimespaceClock(*timespaceRoomClock, timespaceRoomEndsAt, now);
    }
    if (!eventClockHud) return;
    // EnterTimespace zeroes this deadline and ApplyEventClock sets the other one while inside, so
    // the event clock stays hidden during a time-space.
    eventClockHud->SetDisplayed(eventEndsAt > 0);
    if (eventEndsAt <= 0) return;
    eventTitle->SetText(MobileLanguage::Text("Event", "Évènement"));
    UpdateTimespaceClock(*eventClock, eventEndsAt, now);
}

}  // namespace quorvel
