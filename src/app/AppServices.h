#pragma once

#include <memory>

namespace quorvel {

class AudioDevice;
class Preferences;

// The process-wide services the application reaches without an owner of its own to ask: the preference store
// (opened in the data directory on first use unless one was installed; tests install their own) and the audio
// output the runtime opened (none until installed).
Preferences& AppPreferences();
void InstallAppPreferences(std::shared_ptr<Preferences> preferences);
AudioDevice* AppAudio();
void InstallAppAudio(AudioDevice* audio);

}  // namespace quorvel
