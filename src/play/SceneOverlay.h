#pragma once

#include <cstdint>
#include <string_view>

namespace quorvel::ui {
class Element;
}

namespace quorvel {

class MobileApp;

// Weather and daylight over the scene. The option that chooses how much of it shows is here; the overlay, its
// packets and its colours come with the weather feature.
class SceneOverlay {
public:
    static constexpr std::string_view WeatherOption = "weather-effects";

    explicit SceneOverlay(MobileApp& app) : app_(app) {}

    // The option: 0 off, 1 reduced, 2 full.
    std::int32_t weatherViewMode = 1;

    // Reads the option again and applies it.
    void ApplyWeather();
    // The option's drop-down on a settings page.
    void AddWeatherSetting(ui::Element& page);

private:
    [[maybe_unused]] MobileApp& app_;
};

}  // namespace quorvel
