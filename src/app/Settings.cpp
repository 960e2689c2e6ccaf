/*
 * Keeps options from three sources in step with the settings window: local ones in the preference
 * store, account options held by the server, and the character's rejection bits as the server
 * reports them. Packets come in through the Read and Handle methods, which update the public state
 * and then refresh the features and toggles that depend on it, whether or not the window is open.
 * In the other direction a toggle's handler either stores the value at once or sends it to the
 * server, and a sent account value enters accountOptions only after the send has succeeded. The
 * window's elements are held only while they are in use, so code reached from packets or timers
 * tests for them first.
 */
#include "app/Settings.h"

#include <boost/asio/awaitable.hpp>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/AppServices.h"
#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileLanguage.h"
#include "app/MobileNotices.h"
#include "app/MobileUi.h"
#include "combat/Hotbar.h"
#include "group/Party.h"
#include "net/GameConnection.h"
#include "platform/async/Spawn.h"
#include "platform/core/Preferences.h"
#include "platform/core/Text.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/StyleSheet.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Dropdown.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/controls/Toggle.h"
#include "play/JoystickActions.h"
#include "play/MobileMapViews.h"
#include "play/SceneOverlay.h"

namespace quorvel {

namespace {

constexpr std::int64_t LastUnixSecond = 253402300799;  // the last second of the year 9999
// The bound applies in both directions and is inclusive: offsets of -86400 and 86400 still pass.
constexpr std::int32_t MaxClockOffset = 86400;
constexpr std::int64_t SecondsPerDay = 86400;
// Zero-based positions in MobileApp::CharacterPreferences. A confirmed change to either one also
// refreshes the companion buttons of the party sidebar, so reordering that table means changing
// these numbers.
constexpr std::size_t RevivalPreferences[] = {5, 6};
// Must name the same keys as Settings::AccountOptionKey. A key missing here would still be saved
// to the account, but its toggle in an open window would not follow the server's value.
constexpr std::string_view AccountOptionKeys[] = {"show-notices", "new-world-map", "show-shortcuts"};

// The short key doubles as the control's element name and only the stored form has the prefix, so
// reads and writes must both pass through here to meet at the same entry.
std::string OptionKey(std::string_view key) {
    return std::string(MobileApp::OptionPrefix) + std::string(key);
}

// A stored float option, limited to minimum..1.
float StoredFloat(std::string_view key, float minimum) {
    // A missing entry counts as 1. The clamp keeps a stored value inside the slider's range: with
    // a minimum of 0.5, a stored 0.2 reads as 0.5.
    return std::clamp(AppPreferences().GetFloat(OptionKey(key), 1.0f), minimum, 1.0f);
}

bool IsRevivalPreference(std::size_t index) {
    return std::ranges::find(RevivalPreferences, index) != std::end(RevivalPreferences);
}

}  // namespace

// Doubles as the test for where an option lives, since no server key means the local store. A new
// account option also has to go into AccountOptionKeys and the key filter of ReadAccountOptions,
// or the server's value for it is dropped.
std::optional<std::string_view> Settings::AccountOptionKey(std::string_view key) {
    if (key == "show-notices") return "ui.notice_bar";
    if (key == "new-world-map") return "ui.new_world_map";
    if (key == "show-shortcuts") return "mobile.ui.quicklist";
    return std::nullopt;
}

// The server's value wins once it is known. Until then an account option is answered like a local
// one, from the preferences with the given fallback.
bool Settings::ReadOption(std::string_view key, bool fallback) const {
    if (auto serverKey = AccountOptionKey(key)) {
        if (auto found = accountOptions.find(*serverKey); found != accountOptions.end()) return found->second;
    }
    return MobileApp::IsSettingOn(key, fallback ? 1 : 0);
}

// Switch and level are stored apart, for example as "music-enabled" and "music", so turning a
// sound off keeps its level for when it is turned on again.
float Settings::AudioVolume(std::string_view key) {
    if (!MobileApp::IsSettingOn(std::string(key) + "-enabled", 1)) return 0;
    return StoredFloat(key, 0);
}

bool Settings::TapSceneToWalk() {
    return MobileApp::IsSettingOn("tap-to-walk", 0);
}

// Has to follow a change to accountOptions, as nothing else here passes the new values on. The
// notices and map views may be absent, but the hotbar must exist by the time this runs.
void Settings::ApplyAccountOptions() {
    const bool show = ReadOption("show-notices", true);
    const bool newMap = ReadOption("new-world-map", true);
    if (app_.notices) app_.notices->SetAnnouncementsEnabled(show);
    if (app_.mapViews) app_.mapViews->UseNewWorldMap = newMap;
    app_.hotbar->ApplyShortcutVisibility();

    if (!app_.gameWindows || app_.gameWindows->Panel() != GameMenuPanel::Settings) return;
    const ElementRef& window = app_.gameWindows->Overlay();
    for (const std::string_view key : AccountOptionKeys) {
        // Only the page on show has its toggles in the window, so the other keys find nothing. The
        // value is set without a change event, which would send it straight back to the server.
        if (auto* toggle = window->Query<ui::Toggle>(key)) toggle->SetValueWithoutNotify(ReadOption(key, true));
    }
}

// Two packets feed the same bits: "stat" replaces them all from field 6, while "msgi" names one
// preference in field 2 and flips its bit. A set bit means rejected, so "_ENABLED" clears it and
// "_DISABLED" sets it.
void Settings::HandleCharacterPreferences(const GamePacket& fields) {
    if (fields.Is("stat")) {
        if (fields.Count() < 7) return;
        auto bits = Text::TryParseUInt(fields[6]);
        // An unreadable number leaves the last known bits in force.
        if (!bits) return;
        characterRejections = *bits;
        for (std::size_t i = 0; i < CharacterPreferenceCount; ++i) ShowCharacterPreference(i);
        app_.party->RefreshCompanionSidebarButtons();
    } else if (fields.Is("msgi")) {
        // Without a first "stat" there is nothing to flip: changing one bit of an unknown value
        // would make the other preferences look known too.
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
            // Besides showing the new state, this enables the toggle that
            // ChangeCharacterPreference locked when it sent the request.
            ShowCharacterPreference(i);
            if (IsRevivalPreference(i)) app_.party->RefreshCompanionSidebarButtons();
            return;
        }
    }
}

// The packet is a full list, not a set of changes. The map is emptied first, so an option the
// packet leaves out goes back to ReadOption's local answer.
void Settings::ReadAccountOptions(const GamePacket& fields) {
    accountOptions.clear();
    for (std::size_t i = 1; i < fields.Count(); ++i) {
        const std::string& entry = fields[i];
        const auto equals = entry.find('=');
        if (equals == std::string::npos) continue;
        const std::string_view key = std::string_view(entry).substr(0, equals);
        const std::string_view value = std::string_view(entry).substr(equals + 1);
        // Only "0" and "1" count, so "ui.notice_bar=true" is passed over. When a key occurs twice,
        // the later valid entry wins.
        if (value != "0" && value != "1") continue;
        if (key != "ui.notice_bar" && key != "ui.new_world_map" && key != "mobile.ui.quicklist") continue;
        accountOptions[std::string(key)] = value == "1";
    }
    ApplyAccountOptions();
}

// Both numbers must pass their checks before anything is written; otherwise the earlier clock runs
// on.
void Settings::ReadServerClock(const GamePacket& fields) {
    if (fields.Count() != 3) return;
    auto seconds = Text::TryParseLong(fields[1]);
    auto offset = fields.TryInt(2);
    if (!seconds || *seconds < 0 || *seconds > LastUnixSecond) return;
    if (!offset || *offset < -MaxClockOffset || *offset > MaxClockOffset) return;
    // The offset is added in here, so 1000 with an offset of 3600 is kept as 4600. The local time
    // of receipt is stored with it because ServerClockText counts on from that moment.
    serverWallClock = *seconds + *offset;
    serverClockReceivedAt = app_.Now();
}

// Back to the unknown state, in which notices and changes by the player are ignored until the next
// "stat" packet.
void Settings::ResetCharacterPreferences() {
    characterRejections.reset();
    characterPreferenceToggles = {};
}

// --- the settings window ---

void Settings::OpenSettings() {
    ElementRef body = app_.gameWindows->OpenWindow(GameMenuPanel::Settings, "Settings", WindowWidth);
    if (!body) return;
    if (auto sheet = MobileUi::LoadStyleSheet(StyleSheetPath)) app_.gameWindows->Overlay()->AddStyleSheet(sheet);
    serverClock_ = MobileUi::Text("", "settings-display-size");
    serverClock_->SetRichText(false);
    body->Add(serverClock_);
    RefreshServerClock();
    // Runs on the label's own schedule, and RefreshServerClock returns early once CloseSettings
    // has dropped the reference.
    serverClock_->Schedule([this] { RefreshServerClock(); }, ClockRefreshSeconds, ClockRefreshSeconds);

    auto layout = MobileUi::Element("settings-layout");
    auto tabs = MobileUi::Element("settings-tabs");
    // Starts empty so that a tab's position equals its page number, which SelectSettingsPage
    // relies on for the highlight and the range check.
    settingsTabs_.clear();
    for (std::size_t i = 0; i < MobileApp::SettingsPages.size(); ++i) {
        auto tab = MobileUi::Action(
            std::string(MobileApp::SettingsPages[i]), [this, i] { SelectSettingsPage(i); }, "settings-tab");
        settingsTabs_.push_back(tab);
        tabs->Add(std::move(tab));
    }
    layout->Add(std::move(tabs));
    settingsArea_ = MobileUi::VerticalScroll(ui::ScrollerVisibility::Auto);
    MobileUi::AddClasses(*settingsArea_, "game-pane settings-content");
    layout->Add(settingsArea_);
    body->Add(std::move(layout));
    // Comes last because it does nothing until the page area and the tabs are there.
    SelectSettingsPage(0);
}

// The rejection bits and account options stay, so packets that arrive while the window is closed
// still count at the next opening.
void Settings::CloseSettings() {
    settingsTabs_.clear();
    settingsArea_.reset();
    serverClock_.reset();
    characterPreferenceToggles = {};
}

void Settings::RefreshServerClock() {
    if (!serverClock_) return;
    const std::string text = ServerClockText(app_.Now());
    serverClock_->SetDisplayed(!text.empty());
    serverClock_->SetText(text);
}

std::string Settings::ServerClockText(double now) const {
    if (!serverWallClock) return "";
    // Only whole seconds count, so 10.7 seconds after receipt adds 10. A clock received at
    // 23:59:55 (86395) then gives 86405, which wraps to 5 and shows 00:00.
    const auto elapsed = static_cast<std::int64_t>(std::floor(now - serverClockReceivedAt));
    std::int64_t seconds = (*serverWallClock + elapsed) % SecondsPerDay;
    // The remainder keeps the sign of a negative sum: -3600 becomes 82800, shown as 23:00.
    if (seconds < 0) seconds += SecondsPerDay;
    return Text::Format("{0}  {1:00}:{2:00}", MobileLanguage::Text("Server time", "Heure du serveur"), seconds / 3600,
                        (seconds / 60) % 60);
}

void Settings::SelectSettingsPage(std::size_t page) {
    if (!settingsArea_ || page >= settingsTabs_.size()) return;
    for (std::size_t i = 0; i < settingsTabs_.size(); ++i) {
        settingsTabs_[i]->EnableClass("settings-tab-selected", i == page);
    }
    // The Character page's toggles go with the page they stood on.
    characterPreferenceToggles = {};
    ui::Element& area = settingsArea_->Content();
    // BuildSettingsPage only appends, so the previous page's controls have to go first.
    area.Clear();
    settingsArea_->SetScrollOffset({0, 0});
    BuildSettingsPage(page, area);
}

// The cases are positions in MobileApp::SettingsPages and must keep its order; whatever lies
// beyond 4 shows the character preferences. Handlers capture the engine by reference, so it has to
// outlive the controls.
void Settings::BuildSettingsPage(std::size_t page, ui::Element& area) {
    Engine& engine = app_.GetEngine();
    switch (page) {
        case 0: {
            const PixelSize screen = engine.GetDevice().ScreenSize();
            auto size = MobileUi::Text(Text::Format("Display  {0} × {1}", screen.width, screen.height),
                                       "settings-display-size");
            area.Add(std::move(size));
            std::vector<std::string> limits(MobileApp::FrameLimits.begin(), MobileApp::FrameLimits.end());
            // The stored number is a position in the list of limits. A missing one means 1, and a
            // stray 7 is brought back to 3.
            const int stored = std::clamp(AppPreferences().GetInt(OptionKey("frame-rate"), 1), 0, 3);
            auto frameRate = std::make_shared<ui::Dropdown>("Frame rate limit", std::move(limits), stored);
            frameRate->SetName("frame-rate");
            frameRate->SetValueChanged([&engine](int index, const std::string&) {
                AppPreferences().SetInt(OptionKey("frame-rate"), index);
                AppPreferences().Save();
                MobileApp::ApplyDisplaySettings(engine);
            });
            area.Add(std::move(frameRate));
            AddSettingsSlider(area, "3D render scale", "render-scale", 0.5f,
                              [&engine] { MobileApp::ApplyDisplaySettings(engine); });
            break;
        }
        case 1:
            AddAudioSetting(area, "Music", "music");
            AddAudioSetting(area, "Ambient sounds", "ambient");
            AddAudioSetting(area, "Sound effects", "effects");
            AddSettingsToggle(area, "Mute the game in the background", "mute-in-background", true);
            break;
        case 2:
            // All three options on this page live on the server, so no apply action is given: the
            // toggle's handler returns before it would run one, and ApplyAccountOptions does that
            // work after the save.
            AddSettingsToggle(area, "Show the announcement bar (top)", "show-notices", true);
            AddSettingsToggle(area, MobileLanguage::Text("Display new map", "Afficher la nouvelle carte"),
                              "new-world-map", true);
            AddSettingsToggle(area, "Show the skill shortcuts", "show-shortcuts", true);
            break;
        case 3: {
            app_.sceneOverlay->AddWeatherSetting(area);
            const auto visuals = [this] { app_.ApplyWorldVisualSettings(); };
            AddSettingsToggle(area, "Show skill and world effects", "show-effects", true, visuals);
            AddSettingsToggle(area, "Shake the camera on critical hits", "critical-shake", true, visuals);
            break;
        }
        case 4:
            AddSettingsToggle(area, "Tap the scene to walk", "tap-to-walk", false);
            AddSettingsToggle(area,
                              MobileLanguage::Text("Swap primary and secondary attack buttons",
                                                   "Inverser les boutons d'attaque principale et secondaire"),
                              "swap-basic-attacks", false, [this] { app_.joystickActions->LayoutJoystickAttacks(); });
            AddSettingsToggle(
                area,
                MobileLanguage::Text("Automatically sit after 2 seconds", "S'asseoir automatiquement après 2 secondes"),
                "auto-rest", true, [this] { app_.ApplyAutoRestSetting(); });
            break;
        default:
            BuildCharacterPreferences(area);
            break;
    }
}

std::shared_ptr<ui::Toggle> Settings::AddSettingsToggle(ui::Element& page, std::string label, std::string key,
                                                        bool fallback, ApplyAction apply) {
    auto toggle = std::make_shared<ui::Toggle>(std::move(label), ReadOption(key, fallback));
    toggle->SetName(key);
    // The handler is kept by the toggle itself, so an owning pointer in it would form a cycle that
    // is never freed. Ownership is taken only when a save starts, to keep the toggle alive through
    // the wait.
    ui::Toggle* self = toggle.get();
    toggle->SetValueChanged([this, self, key, fallback, apply = std::move(apply)](bool value) {
        if (AccountOptionKey(key)) {
            Spawn(app_.GetEngine().GetMainLoop(),
                  SaveAccountOption(std::static_pointer_cast<ui::Toggle>(self->Shared()), key, fallback, value),
                  "Settings::SaveAccountOption");
            return;
        }
        // Stored before the apply action runs, so an action that reads the option back sees the
        // new value.
        AppPreferences().SetInt(OptionKey(key), value ? 1 : 0);
        AppPreferences().Save();
        if (apply) apply();
    });
    page.Add(toggle);
    return toggle;
}

Task<void> Settings::SaveAccountOption(std::shared_ptr<ui::Toggle> toggle, std::string key, bool fallback, bool value) {
    // Read before any wait: once it is set the app may be gone, and nothing of it is touched.
    const CancellationToken destruction = app_.lifetime.Token();
    // The key must be an account option, because the result is used unchecked; AddSettingsToggle
    // tests this before it starts the save.
    const std::string serverKey(*AccountOptionKey(key));
    // Held across the wait and compared afterwards. If the app has moved to another connection
    // meanwhile, the result belongs to the old one and is dropped.
    const std::shared_ptr<GameConnection> connection = app_.game;
    // Locked for the length of the wait, so a second tap cannot start a competing save.
    toggle->SetEnabled(false);
    bool saved = false;
    if (connection) saved = co_await connection->Send(Text::Format("aset {0} {1}", serverKey, value ? 1 : 0));
    // The cancellation test has to come first, since reading app_.game would already touch the
    // app.
    if (destruction.IsCancellationRequested() || app_.game != connection) co_return;
    if (saved) {
        accountOptions[serverKey] = value;
        ApplyAccountOptions();
    } else {
        // accountOptions was not changed, so this brings back the last known value. It is set
        // without an event, which would start another save.
        toggle->SetValueWithoutNotify(ReadOption(key, fallback));
        app_.ShowPlayerNotice(
            MobileLanguage::Text("Could not save the setting.", "Impossible d'enregistrer le réglage."));
    }
    toggle->SetEnabled(true);
}

void Settings::AddSettingsSlider(ui::Element& page, std::string label, std::string key, float minimum,
                                 ApplyAction apply) {
    auto row = MobileUi::Element("settings-slider-row");
    const float start = StoredFloat(key, minimum);
    auto slider = std::make_shared<ui::Slider>(std::move(label), minimum, 1.0f, start);
    slider->SetName(key);
    auto percent = MobileUi::Text(PercentText(start), "settings-percent");
    // Label and slider end up in the same row, which is why the slider's handler can do with a
    // plain pointer.
    ui::Label* shown = percent.get();
    slider->SetValueChanged([key, shown, apply = std::move(apply)](float value) {
        AppPreferences().SetFloat(OptionKey(key), value);
        shown->SetText(PercentText(value));
        if (apply) apply();
    });
    // Dragging writes the value on every move; the store is written once, when the finger lifts.
    row->RegisterCallback<ui::PointerUpEvent>([](ui::PointerUpEvent&) { AppPreferences().Save(); },
                                              ui::Phase::TrickleDown);
    row->Add(std::move(slider));
    row->Add(std::move(percent));
    page.Add(std::move(row));
}

// The two keys must match what AudioVolume reads: the key plus "-enabled" for the switch, the bare
// key for the level. The slider has no label because the switch already names the row.
void Settings::AddAudioSetting(ui::Element& page, std::string label, std::string key) {
    auto row = MobileUi::Element("settings-audio-row");
    const auto audio = [this] { app_.ApplyWorldAudioSettings(); };
    AddSettingsToggle(*row, std::move(label), key + "-enabled", true, audio);
    AddSettingsSlider(*row, "", key, 0, audio);
    page.Add(std::move(row));
}

// For example 0.456 is scaled to 45.6 and shown as "46%".
std::string Settings::PercentText(float value) {
    return Text::Format("{0:0}%", static_cast<double>(value) * 100);
}

// --- character preferences ---

void Settings::BuildCharacterPreferences(ui::Element& page) {
    auto scroll = MobileUi::VerticalScroll(ui::ScrollerVisibility::Auto);
    for (std::size_t i = 0; i < CharacterPreferenceCount; ++i) {
        auto toggle = std::make_shared<ui::Toggle>(std::string(MobileApp::CharacterPreferences[i].label));
        toggle->SetValueChanged([this, i](bool allow) { ChangeCharacterPreference(i, allow); });
        // Filed before ShowCharacterPreference runs, which looks the toggle up here and would
        // otherwise leave it without a state.
        characterPreferenceToggles[i] = toggle;
        scroll->Content().Add(std::move(toggle));
        ShowCharacterPreference(i);
    }
    page.Add(std::move(scroll));
}

// Draws one toggle from characterRejections alone; while the bits are unknown it is off and
// disabled. For a preference whose bit is 4, rejections of 5 show it off and 3 show it on.
void Settings::ShowCharacterPreference(std::size_t index) {
    const auto& toggle = characterPreferenceToggles.at(index);
    // Empty while the Character page is not on show, so packet handlers can call this at any time.
    if (!toggle) return;
    toggle->SetEnabled(characterRejections.has_value());
    const bool allowed =
        characterRejections && (*characterRejections & MobileApp::CharacterPreferences[index].bit) == 0;
    toggle->SetValueWithoutNotify(allowed);
}

void Settings::ChangeCharacterPreference(std::size_t index, bool allow) {
    if (!app_.inWorld || !characterRejections) return;
    // The toggle shows what the server knows until it confirms the change with a notice.
    ShowCharacterPreference(index);
    const auto& toggle = characterPreferenceToggles[index];
    // Must follow ShowCharacterPreference, which enables the toggle and would undo the lock.
    toggle->SetEnabled(false);
    // Unlocks the toggle for another try if no notice arrives in time. After a notice it merely
    // shows the known state again.
    toggle->Schedule([this, index] { ShowCharacterPreference(index); }, PreferenceRetrySeconds);
    // Preferences count from 1 on the wire: allowing the one at index 0 sends "gop 1 1".
    app_.SendWindowPacket(Text::Format("gop {0} {1}", index + 1, allow ? 1 : 0));
}

}  // namespace quorvel
