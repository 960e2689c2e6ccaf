#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/GamePacket.h"
#include "app/UiRefs.h"
#include "platform/async/Task.h"

namespace quorvel::ui {
class ScrollView;
class Toggle;
}  // namespace quorvel::ui

namespace quorvel {

class MobileApp;

// Local options, the account options kept on the server, the character preferences and the server clock, and
// the settings window that shows them on six pages.
class Settings {
public:
    static constexpr std::size_t CharacterPreferenceCount = 7;
    static constexpr std::string_view StyleSheetPath = "Quorvel/MobileSettings";
    static constexpr float WindowWidth = 635;
    // A preference change the server does not confirm shows the known state again after this long.
    static constexpr double PreferenceRetrySeconds = 2.5;
    static constexpr double ClockRefreshSeconds = 1;
    using ApplyAction = std::function<void()>;

    explicit Settings(MobileApp& app) : app_(app) {}

    // Server option key -> value, compared ordinally.
    std::map<std::string, bool, std::less<>> accountOptions;
    std::optional<std::uint32_t> characterRejections;
    // The toggles of the Character page while it is shown.
    std::array<std::shared_ptr<ui::Toggle>, CharacterPreferenceCount> characterPreferenceToggles;
    std::optional<std::int64_t> serverWallClock;
    double serverClockReceivedAt = 0;

    // The server key of a local option that is stored on the server, or none.
    static std::optional<std::string_view> AccountOptionKey(std::string_view key);
    bool ReadOption(std::string_view key, bool fallback) const;
    // 0 when the option's "-enabled" switch is off, else its stored float (default 1) within 0..1.
    static float AudioVolume(std::string_view key);
    // Whether tapping the ground walks there: option "tap-to-walk", off by default.
    static bool TapSceneToWalk();

    void ApplyAccountOptions();
    void HandleCharacterPreferences(const GamePacket& fields);
    void ReadAccountOptions(const GamePacket& fields);
    void ReadServerClock(const GamePacket& fields);
    void ResetCharacterPreferences();

    // --- the settings window ---
    // Opens the window as the game window Settings, on its first page.
    void OpenSettings();
    // Marks that page's tab and shows its controls in the page area, scrolled to the top.
    void SelectSettingsPage(std::size_t page);
    // The close hook: forgets the window's elements.
    void CloseSettings();
    // A toggle named after its option: a local option is stored at once, an account option is sent to the server
    // and reverted when the server cannot be told.
    std::shared_ptr<ui::Toggle> AddSettingsToggle(ui::Element& page, std::string label, std::string key, bool fallback,
                                                  ApplyAction apply = nullptr);
    // A slider over a float option from the minimum to 1 with its percentage; saved when the finger lifts.
    static void AddSettingsSlider(ui::Element& page, std::string label, std::string key, float minimum,
                                  ApplyAction apply);
    void AddAudioSetting(ui::Element& page, std::string label, std::string key);
    void BuildCharacterPreferences(ui::Element& page);
    void ShowCharacterPreference(std::size_t index);
    // The whole percent of a slider value, halves to the even neighbour: "12%".
    static std::string PercentText(float value);
    // The server clock as the window shows it at `now`; empty while the server's time is unknown.
    std::string ServerClockText(double now) const;

private:
    void BuildSettingsPage(std::size_t page, ui::Element& area);
    void ChangeCharacterPreference(std::size_t index, bool allow);
    Task<void> SaveAccountOption(std::shared_ptr<ui::Toggle> toggle, std::string key, bool fallback, bool value);
    void RefreshServerClock();

    MobileApp& app_;
    std::vector<ButtonRef> settingsTabs_;
    std::shared_ptr<ui::ScrollView> settingsArea_;
    LabelRef serverClock_;
};

}  // namespace quorvel
