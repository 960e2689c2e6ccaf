#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "app/GamePacket.h"
#include "app/UiRefs.h"
#include "platform/ui/Geometry.h"

namespace quorvel::ui {
class Element;
class Painter;
}  // namespace quorvel::ui

namespace quorvel {

class MobileApp;

// Weather and daylight over the scene: the world's tints, a translucent colour with rain or snow drawn over it,
// and the dowsing arrow at the player's feet. The option "Weather and daylight" chooses off, reduced or full.
class SceneOverlay {
public:
    static constexpr std::string_view WeatherOption = "weather-effects";
    static constexpr std::string_view ArrowTexture = "Quorvel/Notices/dowsing-arrow";
    static constexpr double DowsingSeconds = 4;
    static constexpr double BlinkSeconds = 0.4;
    static constexpr float ArrowWidth = 54, ArrowHeight = 47;
    static constexpr float QuestArrowReach = 63.5f;  // pixels from the feet toward a quest destination

    enum class Weather { None = 0, Rain = 1, Sunshine = 2, Overcast = 3, Fog = 4, Clear = 5, Snow = 6 };

    // The snowflake outline, in flake radii.
    static constexpr std::array<ui::Vec2, 8> FlakeOutline{{{1, 0},
                                                           {0.48f, 0.48f},
                                                           {0, 1},
                                                           {-0.6f, 0.6f},
                                                           {-1, 0},
                                                           {-0.48f, -0.48f},
                                                           {0, -1},
                                                           {0.6f, -0.6f}}};

    explicit SceneOverlay(MobileApp& app) : app_(app) {}

    ElementRef weatherOverlay;
    ElementRef directionArrow;
    Weather weatherKind = Weather::None;
    bool weatherNight = false;
    // The option: 0 off, 1 reduced, 2 full.
    std::int32_t weatherViewMode = 1;
    float dowsingAngle = 0;
    // Real time the last dowsing started; -1 when none.
    double dowsingStartedAt = -1;

    // With the HUD page: no weather, day, no dowsing.
    void BuildSceneOverlay(const ElementRef& page);
    // A new map starts clear, without dowsing.
    void ClearSceneOverlay();
    void HandleSceneOverlayPacket(const GamePacket& fields);
    void UpdateSceneOverlay(double now);
    // Reads the option again and applies it with the weather.
    void ApplyWeather();
    // The option's drop-down on a settings page.
    void AddWeatherSetting(ui::Element& page);

    static bool ValidWeather(Weather kind, bool night, std::int32_t seconds, Weather next, bool nextNight);
    // Rain or snow over the overlay's content, `time` the real time since start-up.
    void DrawWeather(ui::Painter& painter, const ui::Rect& rect, double time) const;
    static void DrawSnow(ui::Painter& painter, ui::Vec2 size, double time, int count);
    // A hash of `value` as a number in [0, 1).
    static float FlakeSample(std::uint32_t value);

private:
    MobileApp& app_;
};

}  // namespace quorvel
