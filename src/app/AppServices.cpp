#include "app/AppServices.h"

#include <utility>

#include "platform/core/Preferences.h"

namespace quorvel {

namespace {

std::shared_ptr<Preferences>& InstalledPreferences() {
    static std::shared_ptr<Preferences> preferences;
    return preferences;
}

AudioDevice*& InstalledAudio() {
    static AudioDevice* audio = nullptr;
    return audio;
}

}  // namespace

Preferences& AppPreferences() {
    auto& preferences = InstalledPreferences();
    if (!preferences) preferences = std::make_shared<Preferences>();
    return *preferences;
}

void InstallAppPreferences(std::shared_ptr<Preferences> preferences) {
    InstalledPreferences() = std::move(preferences);
}

AudioDevice* AppAudio() {
    return InstalledAudio();
}

void InstallAppAudio(AudioDevice* audio) {
    InstalledAudio() = audio;
}

}  // namespace quorvel
