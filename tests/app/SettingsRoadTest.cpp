// The settings window against the stand-in over loopback TLS: the account options and the clock arrive on world
// entry, an account option changed in the window is kept by the server, a character preference the server
// confirms follows its answer, and one it refuses goes back to what the server knows.
#include <gtest/gtest.h>

#include <string>

#include "LobbyLoopback.h"
#include "app/MobileGameWindows.h"
#include "app/MobileNotices.h"
#include "app/Settings.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/Toggle.h"
#include "testserver/GameOptions.h"

namespace quorvel {
namespace {

class SettingsRoadTest : public LobbyLoopback {
protected:
    SettingsRoadTest() { login.entries = {"0:0:0:1.1.Aster"}; }

    // A character made and taken into the world until its options and the server clock arrived; its id.
    std::int32_t EnterWorld() {
        const std::int32_t player = MakeCharacter();
        Press("Enter world");
        Await([this] { return App().settings->serverWallClock.has_value(); }, "the options and the server clock");
        return player;
    }
    void Open(std::size_t page) {
        App().settings->OpenSettings();
        App().settings->SelectSettingsPage(page);
        Tick();
    }
    ui::Toggle& Toggle(std::string_view key) { return *App().gameWindows->Overlay()->Query<ui::Toggle>(key); }
    ui::Toggle& Preference(std::size_t index) { return *App().settings->characterPreferenceToggles.at(index); }
    std::uint32_t ServerRejections(std::int32_t player) { return lobby.Options().Of(player)->rejections; }
};

TEST_F(SettingsRoadTest, AnAccountOptionChangedInTheWindowIsKeptByTheServer) {
    const std::int32_t player = EnterWorld();
    ASSERT_TRUE(App().game);
    EXPECT_EQ(App().settings->accountOptions.size(), 3u);
    EXPECT_TRUE(App().notices->showAnnouncements);

    Open(2);
    const std::string clock = App().gameWindows->Overlay()->Query<ui::Label>({}, "settings-display-size")->Text();
    EXPECT_TRUE(clock.starts_with("Server time  ")) << clock;
    Tap(Toggle("show-notices"));
    Await([&] { return !lobby.Options().Of(player)->account.at("ui.notice_bar"); }, "the option kept by the server");
    EXPECT_TRUE(Received("aset ui.notice_bar 0"));
    EXPECT_FALSE(Toggle("show-notices").Value());
    EXPECT_TRUE(Toggle("show-notices").EnabledSelf());
    EXPECT_FALSE(App().settings->accountOptions.at("ui.notice_bar"));
    EXPECT_FALSE(App().notices->showAnnouncements);
}

TEST_F(SettingsRoadTest, APreferenceFollowsTheServersAnswerAndARefusedOneGoesBack) {
    const std::int32_t player = EnterWorld();
    ASSERT_TRUE(App().game);
    // The status packet of the world entry carries the preference bits.
    Await([this] { return App().settings->characterRejections.has_value(); }, "the preference bits");
    EXPECT_EQ(App().settings->characterRejections, ServerRejections(player));

    Open(5);
    ASSERT_TRUE(Preference(3).EnabledSelf());
    ASSERT_TRUE(Preference(3).Value());
    Tap(Preference(3));  // refuse whispers
    Await([this] { return App().settings->characterRejections == 8u; }, "the confirmed preference");
    EXPECT_TRUE(Received("gop 4 0"));
    EXPECT_EQ(ServerRejections(player), 8u);
    EXPECT_FALSE(Preference(3).Value());

    lobby.Options().SetRefusing(true);
    Tap(Preference(0));  // refuse trade requests: the server never confirms
    AwaitNetwork();
    ASSERT_TRUE(Received("gop 1 0"));
    EXPECT_TRUE(Preference(0).Value());
    EXPECT_FALSE(Preference(0).EnabledSelf());
    Tick(Settings::PreferenceRetrySeconds + 0.1);
    EXPECT_TRUE(Preference(0).Value());
    EXPECT_TRUE(Preference(0).EnabledSelf());
    EXPECT_EQ(ServerRejections(player), 8u);
    EXPECT_EQ(App().settings->characterRejections, 8u);
}

}  // namespace
}  // namespace quorvel
