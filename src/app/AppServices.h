#pragma once

#include <memory>
#include <string>

namespace quorvel {

class AudioDevice;
class MobileTransport;
class Preferences;
struct TransportSettings;
namespace ui {
class Panel;
}

// The process-wide services the application reaches without an owner of its own to ask: the preference store
// (opened in the data directory on first use unless one was installed; tests install their own) and the audio
// output the runtime opened (none until installed), and the network with the HTTPS transport every backend
// request goes through (the runtime installs it with its settings; the built-in backend host otherwise).
Preferences& AppPreferences();
void InstallAppPreferences(std::shared_ptr<Preferences> preferences);
AudioDevice* AppAudio();
void InstallAppAudio(AudioDevice* audio);
// The UI document's panel the runtime draws; none when headless (the application then keeps its own).
ui::Panel* AppPanel();
void InstallAppPanel(ui::Panel* panel);
MobileTransport& AppTransport();
// The backend host, with ":port" when it is not 443.
const std::string& AppBackendAuthority();
void InstallAppNetwork(const TransportSettings& settings, std::string authority);

}  // namespace quorvel
