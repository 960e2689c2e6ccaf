#include "play/SceneOverlay.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/AppServices.h"
#include "app/MobileApp.h"
#include "app/MobileLanguage.h"
#include "platform/core/Preferences.h"
#include "platform/ui/controls/Dropdown.h"

namespace quorvel {

namespace {

std::string OptionKey() {
    return std::string(MobileApp::OptionPrefix) + std::string(SceneOverlay::WeatherOption);
}

std::int32_t StoredMode() {
    return std::clamp(AppPreferences().GetInt(OptionKey(), 1), 0, 2);
}

}  // namespace

void SceneOverlay::ApplyWeather() {
    weatherViewMode = StoredMode();
}

void SceneOverlay::AddWeatherSetting(ui::Element& page) {
    std::vector<std::string> choices{MobileLanguage::Text("Off", "Arrêt"), MobileLanguage::Text("Reduced", "Réduit"),
                                     MobileLanguage::Text("Full", "Complet")};
    auto weather = std::make_shared<ui::Dropdown>(
        MobileLanguage::Text("Weather and daylight", "Météo et lumière du jour"), std::move(choices), StoredMode());
    weather->SetName(std::string(WeatherOption));
    weather->SetValueChanged([this](int index, const std::string&) {
        AppPreferences().SetInt(OptionKey(), index);
        AppPreferences().Save();
        ApplyWeather();
    });
    page.Add(std::move(weather));
}

}  // namespace quorvel
