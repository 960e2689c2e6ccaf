#include "app/Settings.h"

#include <algorithm>
#include <string>

#include "app/AppServices.h"
#include "app/MobileApp.h"
#include "platform/core/Preferences.h"
#include "platform/core/Text.h"

namespace quorvel {

namespace {

constexpr std::int64_t LastUnixSecond = 253402300799;  // the last second of the year 9999
constexpr std::int32_t MaxClockOffset = 86400;
constexpr std::size_t RevivalPreferences[] = {5, 6};

}  // namespace

std::optional<std::string_view> Settings::AccountOptionKey(std::string_view key) {
    if (key == "show-notices") return "ui.notice_bar";
    if (key == "new-world-map") return "ui.new_world_map";
    if (key == "show-shortcuts") return "mobile.ui.quicklist";
    return std::nullopt;
}

bool Settings::ReadOption(std::string_view key, bool fallback) const {
    if (auto serverKey = AccountOptionKey(key)) {
        if (auto found = accountOptions.find(*serverKey); found != accountOptions.end()) return found->second;
    }
    return MobileApp::IsSettingOn(key, fallback ? 1 : 0);
}

float Settings::AudioVolume(std::string_view key) {
    if (!MobileApp::IsSettingOn(std::string(key) + "-enabled", 1)) return 0;
    return std::clamp(AppPreferences().GetFloat(std::string(MobileApp::OptionPrefix) + std::string(key), 1.0f), 0.0f,
                      1.0f);
}

void Settings::ApplyAccountOptions() {
    if (app_.notices) app_.notices->SetAnnouncementsEnabled(ReadOption("show-notices", true));
    app_.hotbar.ApplyShortcutVisibility();
}

void Settings::HandleCharacterPreferences(const GamePacket& fields) {
    if (fields.Is("stat")) {
        if (fields.Count() < 7) return;
        auto bits = Text::TryParseUInt(fields[6]);
        if (!bits) return;
        characterRejections = *bits;
        app_.party.RefreshCompanionSidebarButtons();
    } else if (fields.Is("msgi")) {
        if (fields.Count() < 3 || !characterRejections) return;
        for (std::size_t i = 0; i < MobileApp::CharacterPreferences.size(); ++i) {
            const auto& preference = MobileApp::CharacterPreferences[i];
            const std::string name(preference.messageKey);
            if (fields[2] == name + "_ENABLED") {
                *characterRejections &= ~preference.bit;
            } else if (fields[2] == name + "_DISABLED") {
                *characterRejections |= preference.bit;
            } else {
                continue;
            }
            if (std::ranges::find(RevivalPreferences, i) != std::end(RevivalPreferences)) {
                app_.party.RefreshCompanionSidebarButtons();
            }
            return;
        }
    }
}

void Settings::ReadAccountOptions(const GamePacket& fields) {
    accountOptions.clear();
    for (std::size_t i = 1; i < fields.Count(); ++i) {
        const std::string& entry = fields[i];
        const auto equals = entry.find('=');
        if (equals == std::string::npos) continue;
        const std::string_view key = std::string_view(entry).substr(0, equals);
        const std::string_view value = std::string_view(entry).substr(equals + 1);
        if (value != "0" && value != "1") continue;
        if (key != "ui.notice_bar" && key != "ui.new_world_map" && key != "mobile.ui.quicklist") continue;
        accountOptions[std::string(key)] = value == "1";
    }
    ApplyAccountOptions();
}

void Settings::ReadServerClock(const GamePacket& fields) {
    if (fields.Count() != 3) return;
    auto seconds = Text::TryParseLong(fields[1]);
    auto offset = fields.TryInt(2);
    if (!seconds || *seconds < 0 || *seconds > LastUnixSecond) return;
    if (!offset || *offset < -MaxClockOffset || *offset > MaxClockOffset) return;
    serverWallClock = *seconds + *offset;
    serverClockReceivedAt = app_.Now();
}

void Settings::ResetCharacterPreferences() {
    characterRejections.reset();
    characterPreferenceToggles = {};
}

}  // namespace quorvel
