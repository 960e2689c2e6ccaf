/*
 * Runs the app against a test server and checks what the player would see and hear once the server
 * issues a scene command. A test enters the world first, then hands a command to the lobby and
 * lets the clock run for one keep-alive interval, after which the overlay or the story can be read
 * directly. Sounds are not played but collected in arrival order through a sink, so channels and
 * pauses can be compared afterwards.
 */
#include <gtest/gtest.h>

#include <boost/asio/awaitable.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "LobbyLoopback.h"
#include "platform/ui/Element.h"
#include "play/SceneOverlay.h"
#include "play/StoryScenes.h"
#include "testserver/GameScenes.h"
#include "world/MobileWorldAudio.h"

namespace quorvel {
namespace {

using testserver::GameScenes;
using Channel = MobileWorldAudio::Channel;
using Action = MobileWorldAudio::Action;

// World sound, weather and story scenes against the stand-in over loopback TLS: the map's music starts with the
// entry, the server's weather reaches the overlay, and a story scene plays to its end, which the server hears.
class ScenesRoadTest : public LobbyLoopback {
protected:
    ScenesRoadTest() { login.entries = {"0:0:0:1.1.Aster"}; }

    void Enter() {
        player = MakeCharacter("Aria");
        Press("Enter world");
        Await([this] { return App().worldLoaded; }, "the world entry");
    }
    // A scene command of the stand-in, delivered with the reply to the keep-alive.
    void Command(const std::string& line) {
        lobby.Command(line);
        Tick(MobileApp::KeepaliveSeconds);
    }
    // Keeps the order of the events and leaves out pauses and resumes, so a track that is paused
    // and resumed counts once.
    std::vector<std::int32_t> Played(Channel channel) const {
        std::vector<std::int32_t> numbers;
        for (const auto& event : heard) {
            if (event.Source == channel && event.What == Action::Play) numbers.push_back(event.Number);
        }
        return numbers;
    }

    std::int32_t player = 0;
    std::vector<MobileWorldAudio::SoundEvent> heard;
};

TEST_F(ScenesRoadTest, TheWeatherOfTheServerReachesTheOverlay) {
    Enter();
    SceneOverlay& overlay = *App().sceneOverlay;
    EXPECT_FALSE(overlay.weatherOverlay->IsDisplayed());
    Command("weather 1");
    ASSERT_EQ(overlay.weatherKind, SceneOverlay::Weather::Rain);
    EXPECT_TRUE(overlay.weatherOverlay->IsDisplayed());
    Command("weather 6");
    ASSERT_EQ(overlay.weatherKind, SceneOverlay::Weather::Snow);
    Command("weather 0");
    ASSERT_EQ(overlay.weatherKind, SceneOverlay::Weather::None);
    EXPECT_FALSE(overlay.weatherOverlay->IsDisplayed());
    EXPECT_TRUE(App().game);
}

TEST_F(ScenesRoadTest, AStoryScenePlaysToItsEndAndTheServerHearsIt) {
    // The sink has to be in place before the entry, because the map's music starts during it and
    // would otherwise be missed.
    App().worldAudio->SetSink([this](const MobileWorldAudio::SoundEvent& event) { heard.push_back(event); });
    player = MakeCharacter("Aria");
    Press("Enter world");
    Await([this] { return App().worldLoaded; }, "the world entry");
    EXPECT_EQ(Played(Channel::Music), std::vector<std::int32_t>{1}) << "the field's music, key 1 of the entry";

    Command("story 1");
    StoryScenes& story = *App().storyScenes;
    ASSERT_TRUE(story.StoryOpen());
    EXPECT_EQ(story.storyId, 1);
    // The scene has three slides, each shown for SlideSeconds, so the third tick ends it.
    for (int slide = 0; slide < 3; ++slide) Tick(StoryScenes::SlideSeconds);
    EXPECT_FALSE(story.StoryOpen());
    // Comparing the whole list also proves that the end was reported just once.
    EXPECT_EQ(lobby.Scenes().SceneEnds(), (std::vector<GameScenes::SceneEnd>{{player, 1}}));
    EXPECT_EQ(Played(Channel::Story), (std::vector<std::int32_t>{56, 68}));
    const auto pause = std::ranges::find_if(heard, [](const auto& e) { return e.What == Action::Pause; });
    const auto resume = std::ranges::find_if(heard, [](const auto& e) { return e.What == Action::Resume; });
    // Both ends are ruled out first, since find_if gives end() when nothing matches; the iterators
    // then compare by position in the recording.
    EXPECT_TRUE(pause != heard.end() && resume != heard.end() && pause < resume)
        << "the map's music waited for the story";
    EXPECT_TRUE(App().game);
}

}  // namespace
}  // namespace quorvel
