/*
 * Keeps process-wide services in function-local statics, which the getters read and the installers
 * replace. Preferences and network are owned here and built with defaults on first use if none is
 * installed; panel and audio are borrowed pointers, null until set. Installing after a first use
 * replaces a default that was already built.
 */
#include "app/AppServices.h"

#include <utility>

#include "net/MobileTransport.h"
#include "platform/async/NetworkThread.h"
#include "platform/core/Preferences.h"

namespace quorvel {

namespace {

std::shared_ptr<Preferences>& InstalledPreferences() {
    static std::shared_ptr<Preferences> preferences;
    return preferences;
}

ui::Panel*& InstalledPanel() {
    static ui::Panel* panel = nullptr;
    return panel;
}

AudioDevice*& InstalledAudio() {
    static AudioDevice* audio = nullptr;
    return audio;
}

struct Network {
    Network(const TransportSettings& settings, std::string authority)
        : transport(thread, settings), authority(std::move(authority)) {}
    // Must stay declared before transport, whose constructor takes it and which is destroyed
    // first.
    NetworkThread thread;
    MobileTransport transport;
    std::string authority;
};

std::unique_ptr<Network>& InstalledNetwork() {
    static std::unique_ptr<Network> network;
    return network;
}

Network& CurrentNetwork() {
    auto& network = InstalledNetwork();
    if (!network) {
        const TransportSettings defaults;
        network = std::make_unique<Network>(defaults, defaults.apiHost);
    }
    return *network;
}

}  // namespace

Preferences& AppPreferences() {
    auto& preferences = InstalledPreferences();
    // Installing a null store also leads here, so the next call makes a default one.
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

ui::Panel* AppPanel() {
    return InstalledPanel();
}

void InstallAppPanel(ui::Panel* panel) {
    InstalledPanel() = panel;
}

MobileTransport& AppTransport() {
    return CurrentNetwork().transport;
}

const std::string& AppBackendAuthority() {
    return CurrentNetwork().authority;
}

void InstallAppNetwork(const TransportSettings& settings, std::string authority) {
    // The new network is built before the old one is destroyed; references obtained earlier from
    // AppTransport and AppBackendAuthority then dangle.
    InstalledNetwork() = std::make_unique<Network>(settings, std::move(authority));
}

}  // namespace quorvel
