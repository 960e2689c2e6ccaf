/*
 * Shows the map's weather over the world, and an arrow near the player that gives the direction of
 * a dowsing or of a quest destination. A weather packet, a changed setting and a clear all go
 * through ApplyWeather, which tints the world and the overlay element. Rain and snow are computed
 * from the time alone at each repaint, so no particles are stored. The arrow is placed anew by
 * UpdateSceneOverlay, with a dowsing taking precedence over a quest. BuildSceneOverlay has to run
 * before ClearSceneOverlay, which uses the arrow directly.
 */
#include "play/SceneOverlay.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "app/AppServices.h"
#include "app/MobileApp.h"
#include "app/MobileLanguage.h"
#include "app/MobileUi.h"
#include "content/MobileContentAssets.h"
#include "platform/core/Preferences.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Dropdown.h"
#include "platform/ui/controls/Image.h"
#include "play/Journeys.h"
#include "play/MobileMapViews.h"
#include "world/MobileWorld.h"

namespace quorvel {

namespace {

using Weather = SceneOverlay::Weather;

std::string OptionKey() {
    return std::string(MobileApp::OptionPrefix) + std::string(SceneOverlay::WeatherOption);
}

std::int32_t StoredMode() {
    // The modes are 0 off, 1 reduced and 2 full, with reduced as the default. The clamp keeps a
    // stored value usable as an index into the setting's three choices: 7 reads as 2.
    return std::clamp(AppPreferences().GetInt(OptionKey(), 1), 0, 2);
}

glm::vec4 Rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1};
}

// A field that reads as an integer within [min, max]; none otherwise.
std::optional<std::int32_t> Within(const GamePacket& fields, std::size_t index, std::int32_t min, std::int32_t max) {
    const auto value = fields.TryInt(index);
    if (!value || *value < min || *value > max) return std::nullopt;
    return value;
}

// Accepts exactly "0" and "1"; anything else gives none, which makes the whole packet fail.
std::optional<bool> Flag(const std::string& field) {
    if (field == "0") return false;
    if (field == "1") return true;
    return std::nullopt;
}

}  // namespace

// Snow and None stand alone: the next weather must be the same, with no night and no time left.
// Any other weather needs a positive time and a next weather, and sunshine cannot be paired with
// night. Rain at night for 600 seconds followed by sunshine by day passes; followed by sunshine at
// night it does not.
bool SceneOverlay::ValidWeather(Weather kind, bool night, std::int32_t seconds, Weather next, bool nextNight) {
    if (kind == Weather::Snow || next == Weather::Snow) return kind == next && !night && !nextNight && seconds == 0;
    if (kind == Weather::None) return next == Weather::None && seconds == 0 && !night && !nextNight;
    if ((kind == Weather::Sunshine && night) || seconds <= 0 || next == Weather::None) return false;
    return !(next == Weather::Sunshine && nextNight);
}

void SceneOverlay::BuildSceneOverlay(const ElementRef& page) {
    weatherOverlay = MobileUi::Element("world-tap");
    weatherOverlay->SetName("weather-overlay");
    // The overlay covers the world, so it must let taps through.
    weatherOverlay->SetPickingMode(ui::PickingMode::Ignore);
    weatherOverlay->Style().SetOverflow(ui::Overflow::Hidden);
    weatherOverlay->SetCustomDraw(
        [this](ui::Painter& painter, const ui::Rect& rect) { DrawWeather(painter, rect, app_.Now()); });
    page->Add(weatherOverlay);

    auto arrow = std::make_shared<ui::Image>();
    arrow->SetName("dowsing-arrow");
    arrow->SetTexture(MobileContentAssets::LoadBuiltInTexture(ArrowTexture));
    arrow->SetScaleMode(ui::ScaleMode::Fit);
    arrow->SetPickingMode(ui::PickingMode::Ignore);
    arrow->Style().SetPosition(ui::Position::Absolute);
    // Anchored at the parent's origin, so that the translation set in each update is the arrow's
    // whole position.
    arrow->Style().SetLeft(ui::Length::Px(0));
    arrow->Style().SetTop(ui::Length::Px(0));
    arrow->Style().SetWidth(ui::Length::Px(ArrowWidth));
    arrow->Style().SetHeight(ui::Length::Px(ArrowHeight));
    directionArrow = arrow;
    page->Add(directionArrow);
    // A new page starts with no weather and no dowsing, and this also applies the stored mode to
    // the new overlay.
    ClearSceneOverlay();
}

void SceneOverlay::ClearSceneOverlay() {
    weatherKind = Weather::None;
    weatherNight = false;
    // A negative start time means that no dowsing runs.
    dowsingStartedAt = -1;
    directionArrow->SetDisplayed(false);
    ApplyWeather();
}

void SceneOverlay::HandleSceneOverlayPacket(const GamePacket& fields) {
    if (fields.Is("hidn")) {
        if (fields.Count() != 5 || fields[1] != "0") return;
        const auto angle = Text::TryParseDouble(fields[2]);
        // NaN needs its own test, as it compares false with the limit and would pass. The limit is
        // π plus 0.001, which leaves room for rounding in the sent text.
        if (!angle || std::isnan(*angle) || std::abs(*angle) > 3.1425927) return;
        // The two numbers decide just whether the packet is accepted; the arrow uses the angle
        // alone.
        if (!Within(fields, 3, -32768, 32767) || !Within(fields, 4, -32768, 32767)) return;
        // Radians become degrees: 1.5708 gives about 90.
        dowsingAngle = static_cast<float>(*angle * 57.29578);
        dowsingStartedAt = app_.Now();
    } else if (fields.Is("weather")) {
        if (fields.Count() != 7) return;
        const auto map = Within(fields, 1, 1, 65535);
        const auto kind = Within(fields, 2, 0, 6);
        const auto night = Flag(fields[3]);
        const auto seconds = Within(fields, 4, 0, 86400);
        const auto next = Within(fields, 5, 0, 6);
        const auto nextNight = Flag(fields[6]);
        // Everything is checked before anything is stored, so a malformed packet, or one for
        // another map, leaves the present weather as it is.
        if (!map || *map != app_.journeys->worldMapId || !kind || !night || !seconds || !next || !nextNight) return;
        // The remaining time and the next weather serve this check and are not kept; the change
        // itself has to come in another packet.
        if (!ValidWeather(Weather(*kind), *night, *seconds, Weather(*next), *nextNight)) return;
        weatherNight = *night;
        weatherKind = Weather(*kind);
        ApplyWeather();
    }
}

// Works out the tints from the weather, the night flag and the stored mode, then hands them to the
// world and the overlay. With the weather off, absent or snowy, the tints and fog are passed as
// empty optionals.
void SceneOverlay::ApplyWeather() {
    // Read back from the preferences on each call, which is how a changed setting takes effect.
    weatherViewMode = StoredMode();
    const bool reduced = weatherViewMode == 1;
    std::optional<glm::vec4> ambient, objects, fog;
    glm::vec4 overlay{0, 0, 0, 0};
    if (weatherViewMode > 0 && weatherKind != Weather::None && weatherKind != Weather::Snow) {
        // Night is tested first, so a rainy night gets the night tint and not the rain one.
        if (weatherNight) {
            ambient = reduced ? Rgb(212, 220, 235) : Rgb(165, 180, 210);
            objects = reduced ? Rgb(224, 230, 242) : Rgb(184, 198, 224);
            overlay = {0.05f, 0.1f, 0.25f, 0.24f};
        } else if (weatherKind == Weather::Rain || weatherKind == Weather::Overcast) {
            ambient = reduced ? Rgb(232, 235, 242) : Rgb(207, 217, 232);
            objects = reduced ? Rgb(238, 240, 246) : Rgb(220, 229, 240);
            overlay = {0.18f, 0.24f, 0.32f, 0.08f};
        } else if (weatherKind == Weather::Sunshine) {
            ambient = reduced ? Rgb(255, 250, 235) : Rgb(255, 244, 213);
            objects = reduced ? Rgb(255, 253, 242) : Rgb(255, 250, 226);
            overlay = {1, 0.8f, 0.3f, 0.04f};
        }
        // Kept apart from the chain above so that fog can join the night tint: a foggy night has
        // both, with the fog's overlay colour replacing the night's.
        if (weatherKind == Weather::Fog) {
            fog = weatherNight ? (reduced ? Rgb(80, 94, 114) : Rgb(44, 54, 74))
                               : (reduced ? Rgb(118, 128, 138) : Rgb(72, 83, 94));
            overlay = {0.12f, 0.16f, 0.2f, weatherNight ? 0.32f : 0.24f};
        }
    }
    // In reduced mode a night overlay of 0.24 becomes 0.084.
    if (reduced) overlay.a *= 0.35f;
    if (app_.world) {
        app_.world->SetWeatherEnvironment(ambient, objects, fog, reduced ? glm::vec2(25, 85) : glm::vec2(8, 48));
    }
    if (!weatherOverlay) return;
    // Snow has no tint but still needs the element shown, as the flakes are drawn on it.
    weatherOverlay->SetDisplayed(weatherViewMode > 0 && weatherKind != Weather::None);
    weatherOverlay->Style().SetBackgroundColor(weatherKind == Weather::Snow ? ui::Color{0, 0, 0, 0}
                                                                             : ui::Color{overlay.r, overlay.g, overlay.b, overlay.a});
    // Still weather is not repainted by the frame update, so a change must ask for it here.
    weatherOverlay->MarkDirtyRepaint();
}

void SceneOverlay::DrawWeather(ui::Painter& painter, const ui::Rect& rect, double time) const {
    if (rect.width <= 0 || rect.height <= 0 || weatherViewMode == 0) return;
    const bool reduced = weatherViewMode == 1;
    if (weatherKind == Weather::Rain) {
        const int count = reduced ? 24 : 80;
        // The drops wrap over an area 24 wider and higher than the element and start 12 before it,
        // so they appear and vanish outside the edges.
        const double w = rect.width + 24, h = rect.height + 24;
        painter.BeginPath();
        for (int i = 0; i < count; ++i) {
            // The index spreads the drops and the time moves them. With a width of 376 the range
            // is 400: drop 3 at time 10 has 600 + 519 = 1119, which wraps to 319 and gives x =
            // 307.
            const float x = static_cast<float>(std::fmod(time * 60 + i * 173, w) - 12);
            const float y = static_cast<float>(std::fmod(time * 380 + i * 83, h) - 12);
            painter.MoveTo({rect.x + x, rect.y + y});
            painter.LineTo({rect.x + x + 3, rect.y + y + 12});
        }
        painter.Stroke(ui::Color{0.68f, 0.8f, 0.95f, reduced ? 0.18f : 0.32f}, ui::StrokeStyle{.width = 1});
    } else if (weatherKind == Weather::Snow) {
        painter.Save();
        // DrawSnow works from an origin of zero, so the element's corner is moved there and
        // restored afterwards.
        painter.Translate({rect.x, rect.y});
        DrawSnow(painter, {rect.width, rect.height}, time, reduced ? 58 : 140);
        painter.Restore();
    }
}

void SceneOverlay::DrawSnow(ui::Painter& painter, ui::Vec2 size, double time, int count) {
    // Flakes grow with the view's height within limits: 384 gives 0.5, raised to 0.65, and 1080
    // gives about 1.41, cut to 1.4.
    const double scale = std::clamp(size.y / 768.0, 0.65, 1.4);
    const double w = size.x + 24, h = size.y + 24;
    std::vector<ui::MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    // Each flake is a fan of a centre and eight rim points: 9 vertices, and 8 triangles with 24
    // indices. FlakeOutline must hold eight points to match.
    vertices.reserve(static_cast<std::size_t>(count) * 9);
    indices.reserve(static_cast<std::size_t>(count) * 24);
    const auto wrap = [](double value, double range) {
        // fmod keeps the sign of its first argument, so a negative rest is moved up into the
        // range.
        const double m = std::fmod(value, range);
        return m < 0 ? m + range : m;
    };
    for (int i = 0; i < count; ++i) {
        // Each flake owns five sample numbers, 1 to 5 for flake 0 and 6 to 10 for flake 1. They
        // are the same in each frame, which keeps a flake's size, speed and path steady without
        // storing it.
        const std::uint32_t base = 5 * static_cast<std::uint32_t>(i);
        const double r1 = FlakeSample(base + 1), r2 = FlakeSample(base + 2), r3 = FlakeSample(base + 3),
                     r4 = FlakeSample(base + 4), r5 = FlakeSample(base + 5);
        const double sway = std::sin(2 * std::numbers::pi * r2 + (0.9 * r1 + 0.6) * time);
        const double x = wrap((20 * r1 + 8) * time * scale + w * r3 + (sway + 1) * (12 * r1 + 4), w) - 12;
        // r1 sets both speed and radius, so larger flakes fall faster and seem nearer: r1 = 0.5
        // falls 50 a second with a radius of 3.15 times the scale.
        const double y = wrap((60 * r1 + 20) * time + h * r4, h) - 12;
        const double alpha = std::nearbyint((0.32 * r5 + 0.64) * 255);  // rounds halves to even
        const float radius = static_cast<float>(scale * (2.7 * r1 + 1.8));
        const auto first = static_cast<std::uint32_t>(vertices.size());
        const ui::Vec2 centre{static_cast<float>(x), static_cast<float>(y)};
        vertices.push_back({centre, {0, 0}, ui::Color{1, 1, 1, static_cast<float>(alpha / 255)}});
        // The rim is fully transparent and the centre nearly opaque, so the flake fades outwards
        // without a texture.
        for (const ui::Vec2& rim : FlakeOutline) {
            vertices.push_back({{centre.x + radius * rim.x, centre.y + radius * rim.y},
                                {0, 0},
                                ui::Color{227 / 255.0f, 240 / 255.0f, 1, 0}});
        }
        for (std::uint32_t k = 0; k < 8; ++k) {
            // The remainder closes the fan: for k = 7 the last rim point is joined to the first.
            indices.insert(indices.end(), {first, first + 1 + k, first + 1 + (k + 1) % 8});
        }
    }
    painter.DrawMesh(nullptr, vertices, indices);
}

// Mixes the bits of `value` into a repeatable sample. The arithmetic is unsigned, so the products
// wrap in a defined way; the two 16-bit halves are then combined and divided by 65536, giving at
// least 0 and less than 1.
float SceneOverlay::FlakeSample(std::uint32_t value) {
    std::uint32_t x = value ^ (value >> 16);
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    return static_cast<float>((x & 65535u) ^ (x >> 16)) / 65536.0f;
}

void SceneOverlay::UpdateSceneOverlay(double now) {
    // Rain and snow are the moving kinds; other weather is a flat colour and needs no repaint each
    // frame.
    if (weatherViewMode != 0 && (weatherKind == Weather::Snow || weatherKind == Weather::Rain) && weatherOverlay) {
        weatherOverlay->MarkDirtyRepaint();
    }
    if (!directionArrow || !directionArrow->IsAttached()) return;
    const bool dowsing = dowsingStartedAt >= 0 && now - dowsingStartedAt < DowsingSeconds;
    glm::vec2 feet;
    // Time is cut into intervals of BlinkSeconds, and the dowsing arrow shows in the odd ones.
    const bool blinkOn = static_cast<std::int64_t>(std::floor(now / BlinkSeconds)) % 2 != 0;
    Cell quest;
    const bool tracking = !dowsing && app_.MapViews().TryGetQuestDestination(quest);
    ui::Element* parent = directionArrow->Parent();
    ui::Panel* panel = directionArrow->GetPanel();
    // The tests run from left to right, so the feet are projected just when an arrow is due and
    // there is a panel to place it in.
    bool shown = ((dowsing && blinkOn) || tracking) && parent && panel &&
                 app_.world->TryGetActorFeetScreenPoint(1, app_.playerId, feet);
    float rotation = 0;
    // The dowsing arrow stands 64 above the feet; a quest arrow replaces this offset below.
    ui::Vec2 offset{0, -64};
    if (shown && dowsing) {
        rotation = app_.world->DowsingScreenAngle(dowsingAngle);
    } else if (shown) {
        glm::vec2 d;
        shown = app_.world->TryGetQuestScreenDirection(
            {static_cast<float>(quest.x), static_cast<float>(quest.y)}, feet, d);
        // Screen y runs downwards, so it is negated to make 0 degrees point up and angles grow
        // clockwise: (0, -1) gives 0 and (1, 0) gives 90.
        rotation = static_cast<float>(std::atan2(d.x, -d.y) * 57.29578);
        offset = {QuestArrowReach * d.x, QuestArrowReach * d.y};
    }
    directionArrow->SetDisplayed(shown);
    if (!shown) return;
    const ui::Vec2 p = parent->WorldToLocal(panel->ScreenToPanel({feet.x, feet.y}));
    // Half the arrow's size is taken off so that its centre, not its corner, lands on the point.
    directionArrow->Style().SetTranslate(ui::Length::Px(p.x + offset.x - ArrowWidth / 2),
                                         ui::Length::Px(p.y + offset.y - ArrowHeight / 2));
    directionArrow->Style().SetRotate(rotation);
    // The dowsing arrow fades during its last second: with 0.4 seconds left its opacity is 0.4.
    // The quest arrow stays opaque.
    directionArrow->Style().SetOpacity(
        dowsing ? static_cast<float>(std::min(1.0, DowsingSeconds - (now - dowsingStartedAt))) : 1.0f);
}

void SceneOverlay::AddWeatherSetting(ui::Element& page) {
    std::vector<std::string> choices{MobileLanguage::Text("Off", "Arrêt"), MobileLanguage::Text("Reduced", "Réduit"),
                                     MobileLanguage::Text("Full", "Complet")};
    auto weather = std::make_shared<ui::Dropdown>(
        MobileLanguage::Text("Weather and daylight", "Météo et lumière du jour"), std::move(choices), StoredMode());
    weather->SetName(std::string(WeatherOption));
    weather->SetValueChanged([this](int index, const std::string&) {
        // The choice's index is the stored mode, so the order of the choices must stay as it is.
        // It is written before ApplyWeather, which reads the mode back from the preferences.
        AppPreferences().SetInt(OptionKey(), index);
        AppPreferences().Save();
        ApplyWeather();
    });
    page.Add(std::move(weather));
}

}  // namespace quorvel
