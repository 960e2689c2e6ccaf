// The settings window on a headless app in the world, on a recording connection and the manual clock: each page's
// controls against the preference store, the account options against the server's answers, the character
// preferences against "stat" and "msgi", and what the running app does with them at once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileNotices.h"
#include "app/MobilePage.h"
#include "app/MobileUi.h"
#include "app/Settings.h"
#include "platform/core/Preferences.h"
#include "platform/core/Text.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Dropdown.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/controls/Toggle.h"
#include "support/HeadlessApp.h"
#include "world/MobileWorld.h"
#include "world/MobileWorldAudio.h"

namespace quorvel {
namespace {

using Texts = std::vector<std::string>;
using ::testing::ElementsAre;

// The key under which the preference store holds a setting; tests use the short name for the
// control and this one for the store.
std::string Option(std::string_view key) {
    return std::string(MobileApp::OptionPrefix) + std::string(key);
}

// Holds an app already in the world, with a connection that records what is sent. Tests reach the
// window through the helpers, which look controls up again on each call because changing the page
// replaces them.
class SettingsTest : public testing::Test {
protected:
    // The callback fills the preference store while the headless app is being set up, so the app
    // starts with those values. Without one, the app starts on its defaults.
    explicit SettingsTest(const std::function<void(Preferences&)>& stored = {})
        : headless_([&](HeadlessRunner&) {
              if (stored) stored(AppPreferences());
          }) {
        connection = &headless_.EnterWorld(77);
        App().AttachGameMenu(App().pages->Surface);
        // Drops whatever the entry sent, so that a test can compare the whole list with the
        // packets it caused itself.
        connection->sent.clear();
    }

    MobileApp& App() { return headless_.App(); }
    ui::Element& Window() { return *App().gameWindows->Overlay(); }
    // Steps once after choosing the page, so its controls are laid out before a test taps them.
    void Open(std::size_t page) {
        App().settings->OpenSettings();
        App().settings->SelectSettingsPage(page);
        headless_.Step();
    }
    template <class T>
    T& Control(std::string_view name) {
        // A missing control throws, which fails the one test with the control's name instead of
        // dereferencing a null pointer.
        T* control = Window().Query<T>(name);
        if (!control) throw std::logic_error("no control " + std::string(name));
        return *control;
    }
    ui::Toggle& Toggle(std::string_view key) { return Control<ui::Toggle>(key); }
    // Needs the Character page to be open: on another page the entries are null. An index beyond
    // the array throws.
    ui::Toggle& PreferenceToggle(std::size_t index) { return *App().settings->characterPreferenceToggles.at(index); }
    // The percentage is a label beside the slider in the same row, so the way to it goes through
    // the slider's parent.
    std::string PercentOf(std::string_view key) {
        ui::Element* row = Control<ui::Slider>(key).Parent();
        return row->Query<ui::Label>({}, "settings-percent")->Text();
    }
    // What the store holds on disk, as the next run reads it.
    Preferences Saved() { return Preferences(headless_.Prefs().file()); }
    // The step lets the app act on the packet before the test looks at the result.
    void Receive(const std::string& packet) {
        connection->Receive(packet);
        headless_.Step();
    }

    HeadlessApp headless_;
    RecordingConnection* connection = nullptr;
};

TEST_F(SettingsTest, OpensOnTheDisplayPageWithSixTabs) {
    App().settings->OpenSettings();
    headless_.Step();
    EXPECT_EQ(App().gameWindows->Panel(), GameMenuPanel::Settings);
    Texts tabs;
    Texts selected;
    for (ui::Button* tab : Window().QueryAll<ui::Button>({}, "settings-tab")) {
        tabs.push_back(tab->Text());
        if (tab->HasClass("settings-tab-selected")) selected.push_back(tab->Text());
    }
    EXPECT_EQ(tabs, (Texts{"Display", "Audio", "Interface", "Visual effects", "Controls", "Character"}));
    EXPECT_EQ(selected, Texts{"Display"});
    // Index 4 is "Controls" in the order checked above. The tabs are queried anew after the tap,
    // so the checks hold whether the buttons are kept or rebuilt.
    headless_.Tap(*Window().QueryAll<ui::Button>({}, "settings-tab")[4]);
    EXPECT_TRUE(Window().QueryAll<ui::Button>({}, "settings-tab")[4]->HasClass("settings-tab-selected"));
    EXPECT_FALSE(Window().QueryAll<ui::Button>({}, "settings-tab")[0]->HasClass("settings-tab-selected"));
    EXPECT_NE(Window().Query<ui::Toggle>("tap-to-walk"), nullptr);
    // The Display page's dropdown has to be gone: only the selected page's controls exist in the
    // window.
    EXPECT_EQ(Window().Query<ui::Dropdown>("frame-rate"), nullptr);
    App().gameWindows->Close();
    EXPECT_EQ(App().gameWindows->Panel(), GameMenuPanel::None);
}

// Every local toggle: its default, a tap storing the other value at once, the running app following, and the
// window opened again showing what was stored.
TEST_F(SettingsTest, LocalTogglesRoundTripThroughTheStoreAndApplyAtOnce) {
    // One toggle to walk through the round trip; fallback is the value it shows while nothing is
    // stored.
    struct Case {
        std::size_t page;
        const char* key;
        bool fallback;
        std::function<bool(MobileApp&)> applied;  // what the running app does with the option; empty: nothing
    };
    const Case cases[] = {
        {1, "music-enabled", true, [](MobileApp& app) { return app.worldAudio->musicVolume > 0; }},
        {1, "ambient-enabled", true, [](MobileApp& app) { return app.worldAudio->ambientVolume > 0; }},
        {1, "effects-enabled", true, [](MobileApp& app) { return app.worldAudio->effectsVolume > 0; }},
        {1, "mute-in-background", true, {}},
        {3, "show-effects", true, [](MobileApp& app) { return app.world->VisualEffectsEnabled; }},
        {3, "critical-shake", true, [](MobileApp& app) { return app.world->CriticalShakeEnabled; }},
        {4, "tap-to-walk", false, [](MobileApp&) { return Settings::TapSceneToWalk(); }},
        {4, "swap-basic-attacks", false, {}},
        {4, "auto-rest", true, [](MobileApp& app) { return app.world->AutoRestEnabled; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Open(c.page);
        EXPECT_EQ(Toggle(c.key).Value(), c.fallback);
        // Options without an applied check, such as "mute-in-background", are tested through the
        // toggle and the store alone.
        if (c.applied) {
            EXPECT_EQ(c.applied(App()), c.fallback);
        }
        headless_.Tap(Toggle(c.key));
        // Reads the file anew, so the tap must have saved and not just changed memory. An option
        // that is on by default becomes 0; a result of -1 would mean that nothing was written.
        EXPECT_EQ(Saved().GetInt(Option(c.key), -1), c.fallback ? 0 : 1);
        if (c.applied) {
            EXPECT_EQ(c.applied(App()), !c.fallback);
        }
        // Reopening builds the toggle again, so its value must come from the store and not from
        // the old control.
        App().gameWindows->Close();
        Open(c.page);
        EXPECT_EQ(Toggle(c.key).Value(), !c.fallback);
        App().gameWindows->Close();
    }
    // These options are local: none of the taps above may have told the server anything.
    EXPECT_TRUE(connection->sent.empty());
}

TEST_F(SettingsTest, SlidersStoreAsTheyMoveAndSaveWhenTheFingerLifts) {
    // The first two values are exact in binary, so they give true halves: 12.5 shows as 12 and
    // 37.5 as 38. The 7 is out of range and is limited to 1, shown as 100%.
    headless_.Prefs().SetFloat(Option("music"), 0.125f);
    headless_.Prefs().SetFloat(Option("ambient"), 0.375f);
    headless_.Prefs().SetFloat(Option("effects"), 7);
    headless_.Prefs().Save();
    // The store was changed after the app had started, so the volumes have to be applied again
    // before they can be checked.
    App().ApplyWorldAudioSettings();
    Open(1);
    EXPECT_EQ(PercentOf("music"), "12%");  // halves go to the even neighbour
    EXPECT_EQ(PercentOf("ambient"), "38%");
    EXPECT_EQ(PercentOf("effects"), "100%");
    EXPECT_FLOAT_EQ(App().worldAudio->effectsVolume, 1);

    ui::Slider& music = Control<ui::Slider>("music");
    // Stands for a finger still dragging: the label, the volume and the store in memory follow at
    // once, while the file keeps 0.125.
    music.SetValue(0.6f);
    EXPECT_EQ(PercentOf("music"), "60%");
    EXPECT_FLOAT_EQ(App().worldAudio->musicVolume, 0.6f);
    EXPECT_FLOAT_EQ(headless_.Prefs().GetFloat(Option("music")), 0.6f);
    EXPECT_FLOAT_EQ(Saved().GetFloat(Option("music"), 1), 0.125f) << "not saved while the finger is down";
    headless_.Tap(music);  // a press and release on the row
    // The press on the row may itself move the slider, so the file is compared with the store in
    // memory and not with 0.6.
    EXPECT_FLOAT_EQ(Saved().GetFloat(Option("music"), 1), headless_.Prefs().GetFloat(Option("music")));

    // The music switch silences music whatever the slider says; turned on again, the slider's volume returns.
    const float volume = App().worldAudio->musicVolume;
    headless_.Tap(Toggle("music-enabled"));
    EXPECT_FLOAT_EQ(App().worldAudio->musicVolume, 0);
    headless_.Tap(Toggle("music-enabled"));
    EXPECT_FLOAT_EQ(App().worldAudio->musicVolume, volume);
}

// Puts both display settings out of range before the app starts, so that the limits are tested at
// start-up as well as in the window.
class StoredDisplaySettings : public SettingsTest {
protected:
    StoredDisplaySettings()
        : SettingsTest([](Preferences& store) {
              store.SetInt(Option("frame-rate"), 7);
              store.SetFloat(Option("render-scale"), 0.2f);
          }) {}
};

TEST_F(StoredDisplaySettings, FrameRateAndRenderScaleStartLimitedAndApplyOnChange) {
    Engine& engine = App().GetEngine();
    // Checked before the window opens: the stored index 7 lies past the end of the table, and the
    // app has already taken the last rate, 120.
    EXPECT_EQ(engine.TargetFrameRate(), 120);
    Open(0);
    ui::Dropdown& frameRate = Control<ui::Dropdown>("frame-rate");
    EXPECT_EQ(frameRate.Value(), "120 FPS");
    // The stored 0.2 is raised to the lowest scale, 0.5, in both the label and the slider.
    EXPECT_EQ(PercentOf("render-scale"), "50%");
    EXPECT_FLOAT_EQ(Control<ui::Slider>("render-scale").Value(), 0.5f);
    const PixelSize screen = engine.GetDevice().ScreenSize();
    Texts sizes;
    // Several labels share this class, the server time among them, so all are collected and one
    // must match.
    for (ui::Label* label : Window().QueryAll<ui::Label>({}, "settings-display-size")) sizes.push_back(label->Text());
    EXPECT_THAT(sizes, testing::Contains(Text::Format("Display  {0} × {1}", screen.width, screen.height)));

    frameRate.SetIndex(0);
    EXPECT_EQ(engine.TargetFrameRate(), 30);
    // The store holds the index of the choice, not the rate: 30 FPS is saved as 0.
    EXPECT_EQ(Saved().GetInt(Option("frame-rate"), -1), 0);

    engine.SetRenderScaleOffered(true);
    Control<ui::Slider>("render-scale").SetValue(0.75f);
    EXPECT_FLOAT_EQ(engine.RenderScale(), 0.75f);
    EXPECT_EQ(PercentOf("render-scale"), "75%");
}

TEST_F(SettingsTest, AStoredFrameRateBelowTheTableSelectsTheFirst) {
    // An index below zero is limited as well: -2 selects entry 0, which is 30 FPS.
    headless_.Prefs().SetInt(Option("frame-rate"), -2);
    Open(0);
    EXPECT_EQ(Control<ui::Dropdown>("frame-rate").Value(), "30 FPS");
    EXPECT_EQ(Window().Query<ui::Label>({}, "settings-display-size")->IsDisplayed(), false) << "no server time yet";
}

// The account options: a change is sent as "aset" and applied once the send went out; a send that fails puts the
// toggle back and changes nothing.
TEST_F(SettingsTest, AccountOptionsAreSentAndRevertedWhenTheServerCannotBeTold) {
    // The toggle's name in the window and the name the server uses for the same option.
    struct Case {
        const char* key;
        const char* serverKey;
    };
    for (const Case c : {Case{"show-notices", "ui.notice_bar"}, Case{"new-world-map", "ui.new_world_map"},
                         Case{"show-shortcuts", "mobile.ui.quicklist"}}) {
        SCOPED_TRACE(c.key);
        // Cleared in each round, because the check below expects exactly one packet.
        connection->sent.clear();
        Open(2);
        ASSERT_TRUE(Toggle(c.key).Value());
        headless_.Tap(Toggle(c.key));
        EXPECT_THAT(connection->sent, ElementsAre(std::string("aset ") + c.serverKey + " 0"));
        EXPECT_FALSE(Toggle(c.key).Value());
        EXPECT_TRUE(Toggle(c.key).EnabledSelf());
        EXPECT_EQ(App().settings->accountOptions.at(c.serverKey), false);
        // The fallback passed is true, so a false can come only from the account option just
        // recorded.
        EXPECT_FALSE(App().settings->ReadOption(c.key, true));
        EXPECT_FALSE(headless_.Prefs().HasKey(Option(c.key))) << "account options are never stored locally";
        App().gameWindows->Close();
    }
    EXPECT_FALSE(App().notices->showAnnouncements);
}

// The connection is lost before the app has noticed: the toggle goes back to what the server knows.
TEST_F(SettingsTest, ALostConnectionLeavesTheAccountToggleAsItWas) {
    Open(2);
    // Shared ownership keeps the toggle alive through the tap, even if the page were rebuilt
    // meanwhile.
    const auto toggle = std::static_pointer_cast<ui::Toggle>(Toggle("show-shortcuts").Shared());
    ASSERT_TRUE(toggle->Value());
    connection->active = false;
    headless_.Tap(*toggle);
    EXPECT_TRUE(connection->sent.empty());
    EXPECT_TRUE(toggle->Value());
    EXPECT_TRUE(toggle->EnabledSelf());
    // A failed send must leave no entry behind, or the option would look as if the server had
    // confirmed it.
    EXPECT_TRUE(App().settings->accountOptions.empty());
}

TEST_F(SettingsTest, ServerAccountOptionsReachTheOpenWindowAndFallBackToTheLocalOnes) {
    Open(2);
    // Two of the five entries count: the notice bar as off and the quicklist as on. The value "x",
    // the word without "=" and the unknown name are dropped, so the map toggle keeps its default
    // of on.
    Receive("asetinit ui.notice_bar=0 ui.new_world_map=x bogus mobile.ui.quicklist=1 other=0");
    EXPECT_FALSE(Toggle("show-notices").Value());
    EXPECT_FALSE(App().notices->showAnnouncements);
    EXPECT_TRUE(Toggle("new-world-map").Value());
    EXPECT_EQ(App().settings->accountOptions.size(), 2u);
    // Each such packet replaces the whole set. The notice bar is not named this time, so it
    // returns to its default instead of staying off.
    Receive("asetinit mobile.ui.quicklist=0");
    EXPECT_TRUE(Toggle("show-notices").Value());
    EXPECT_TRUE(App().notices->showAnnouncements);
    EXPECT_FALSE(Toggle("show-shortcuts").Value());
}

TEST_F(SettingsTest, CharacterPreferencesFollowTheServerAndAskItForChanges) {
    Open(5);
    // Until the server has sent the bits, the toggles are off and locked, since there is no known
    // state to show or change.
    for (std::size_t i = 0; i < Settings::CharacterPreferenceCount; ++i) {
        EXPECT_FALSE(PreferenceToggle(i).EnabledSelf()) << i;
        EXPECT_FALSE(PreferenceToggle(i).Value()) << i;
    }
    EXPECT_EQ(PreferenceToggle(3).LabelText(), "Allow whispers");
    Receive("msgi 0 OPTION_WHISPERS_DISABLED");
    EXPECT_FALSE(App().settings->characterRejections) << "before any stat nothing changes";

    Receive("stat 100 100 50 50 0 72");  // whispers and companion revival refused
    std::vector<bool> allowed;
    for (std::size_t i = 0; i < Settings::CharacterPreferenceCount; ++i) {
        EXPECT_TRUE(PreferenceToggle(i).EnabledSelf());
        allowed.push_back(PreferenceToggle(i).Value());
    }
    // A set bit means refused, and 72 is 64 + 8. The 8 turns off toggle 3 and the 64 turns off
    // toggle 5, so a toggle's index is not always the number of its bit.
    EXPECT_EQ(allowed, (std::vector<bool>{true, true, true, false, true, false, true}));

    // A tap asks the server and shows the known state, disabled, until the confirmation or 2.5 s.
    headless_.Tap(PreferenceToggle(0));
    // The first number is the toggle's index plus one here, the second the wanted state: 0 to
    // refuse, 1 to allow.
    EXPECT_THAT(connection->sent, ElementsAre("gop 1 0"));
    EXPECT_TRUE(PreferenceToggle(0).Value());
    EXPECT_FALSE(PreferenceToggle(0).EnabledSelf());
    // 2.4 s is just short of the 2.5 s limit; the next 0.2 s passes it.
    headless_.Advance(2.4);
    EXPECT_FALSE(PreferenceToggle(0).EnabledSelf());
    headless_.Advance(0.2);
    EXPECT_TRUE(PreferenceToggle(0).EnabledSelf());
    EXPECT_TRUE(PreferenceToggle(0).Value()) << "never confirmed: the known state";

    headless_.Tap(PreferenceToggle(3));
    // The list was not cleared, so this also shows that the expired request was not sent again.
    EXPECT_THAT(connection->sent, ElementsAre("gop 1 0", "gop 4 1"));
    // The answer changes just the whisper bit: allowing takes 72 to 64, and refusing brings it
    // back to 72. The second answer is followed although no tap asked for it.
    Receive("msgi 0 OPTION_WHISPERS_ENABLED");
    EXPECT_TRUE(PreferenceToggle(3).Value());
    Receive("msgi 0 OPTION_WHISPERS_DISABLED");
    EXPECT_FALSE(PreferenceToggle(3).Value());
    EXPECT_EQ(*App().settings->characterRejections, 72u);
    Receive("msgi 0 OPTION_UNKNOWN_ENABLED");
    EXPECT_EQ(*App().settings->characterRejections, 72u);

    // Another page drops the toggles; the reset of the game windows forgets the bits.
    App().settings->SelectSettingsPage(0);
    // The pointers must be cleared when the page goes, so that a later packet cannot reach toggles
    // that are no longer shown.
    EXPECT_EQ(App().settings->characterPreferenceToggles[0], nullptr);
    App().ResetGameWindows();
    EXPECT_FALSE(App().settings->characterRejections);
}

TEST_F(SettingsTest, TheServerClockRunsOnFromWhenItWasReceived) {
    // 23:59:30 server time: Unix time plus the server's offset.
    Receive("cmclock 86000 370");
    // Each breaks one rule: an offset of more than a day (86400 s), a negative time, a time in the
    // year 10000, and one field too many. None may replace the good clock.
    for (const char* bad : {"cmclock 86000 86401", "cmclock -1 0", "cmclock 253402300800 0", "cmclock 1 2 3"}) {
        Receive(bad);
    }
    // 86000 + 370 is 86370, which is 30 s before midnight at 86400.
    EXPECT_EQ(App().settings->serverWallClock, 86370);
    App().settings->OpenSettings();
    headless_.Step();
    ui::Label& clock = *Window().Query<ui::Label>({}, "settings-display-size");
    EXPECT_EQ(clock.Text(), "Server time  23:59");
    // 86370 + 45 is 86415, so the clock has passed midnight by 15 s, and the extra second still
    // falls within 00:00. The same label is read again, so the open window must update it in
    // place.
    headless_.Advance(45);
    headless_.Advance(1);
    EXPECT_EQ(clock.Text(), "Server time  00:00");
}

}  // namespace
}  // namespace quorvel
