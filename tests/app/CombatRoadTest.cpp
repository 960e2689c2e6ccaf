#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "LobbyLoopback.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "testserver/GameWorld.h"
#include "world/MobileDamageNumbers.h"
#include "world/MobileSceneActor.h"
#include "world/MobileWorldAudio.h"

namespace quorvel {
namespace {

constexpr ActorKey Boar{3, 2003};

// Fighting a monster of the field against the stand-in over loopback TLS: each attack brings the character's
// hit and the monster's strike back as floating numbers, and the monster falls on the third hit (34, 43, 52 of
// its 100 hit points) and stands again a few seconds later.
class CombatRoadTest : public LobbyLoopback {
protected:
    CombatRoadTest() { login.entries = {"0:0:0:1.1.Aster"}; }

    void EnterField() {
        App().worldAudio->SetSink([this](const MobileWorldAudio::SoundEvent& event) { heard.push_back(event); });
        MakeCharacter();
        Press("Enter world");
        ASSERT_TRUE(Settle([this] { return App().world->FindActor(Boar.type, Boar.id) || !App().game; })) << Notice();
        Headless().Step();
    }
    MobileDamageNumbers& Numbers() { return *App().damageNumbers; }
    bool HasNumber(std::int32_t type, std::int32_t width) {
        return std::ranges::any_of(Numbers().numbers, [&](const MobileDamageNumbers::NumberView& number) {
            return number.Type == type && number.Width == width;
        });
    }
    // The cast the combat code sends for a basic attack on the boar.
    void Attack() { App().SendGame(Text::Format("u_s 0 {0} {1}", Boar.type, Boar.id)); }
    bool Heard(std::int32_t sample) const {
        return std::ranges::any_of(heard, [&](const MobileWorldAudio::SoundEvent& event) {
            return event.Source == MobileWorldAudio::Channel::Effects && event.Number == sample;
        });
    }

    std::vector<MobileWorldAudio::SoundEvent> heard;
};

TEST_F(CombatRoadTest, AMonsterStruckShowsTheNumbersFallsAndStandsAgain) {
    EnterField();

    Attack();
    ASSERT_TRUE(Settle([this] { return Numbers().numbers.size() >= 2 || !App().game; })) << Notice();
    // 34 on the boar in blue (two cells), 11 on the character in red from the boar.
    EXPECT_TRUE(HasNumber(3, 2 * 31));
    EXPECT_TRUE(HasNumber(1, 2 * 31));
    EXPECT_TRUE(Heard(211) && Heard(212)) << "the blade's cast and hit";
    const ElementRef first = Numbers().numbers.front().Element;
    EXPECT_FALSE(first->IsVisible()) << "a strike's number waits 0.32 s";
    Headless().Advance(0.4);
    EXPECT_TRUE(first->IsVisible());
    EXPECT_GT(first->LayoutRect().width, 0);
    Headless().Advance(1);
    EXPECT_TRUE(Numbers().numbers.empty());
    EXPECT_TRUE(Heard(213)) << "the impact follows the hit";

    Attack();
    ASSERT_TRUE(Settle([this] { return Numbers().numbers.size() >= 2 || !App().game; }));
    Headless().Advance(1.4);
    Attack();
    ASSERT_TRUE(Settle([this] {
        const MobileSceneActor* boar = App().world->FindActor(Boar.type, Boar.id);
        return (boar && boar->Defeated) || !App().game;
    })) << "the third hit fells the boar";
    EXPECT_TRUE(HasNumber(3, 2 * 31));
    for (int second = 0; second < 3; ++second) Headless().Advance(1);
    EXPECT_EQ(App().world->FindActor(Boar.type, Boar.id), nullptr) << "gone once it has fallen";

    // The boar stands again once its time is up; the keep-alive or any packet brings its spawn.
    std::this_thread::sleep_for(std::chrono::duration<double>(testserver::GameWorld::RespawnSeconds));
    App().SendGame("pulse 0 0");
    ASSERT_TRUE(Settle([this] { return App().world->FindActor(Boar.type, Boar.id) != nullptr || !App().game; }));
    Attack();
    ASSERT_TRUE(Settle([this] { return !Numbers().numbers.empty() || !App().game; })) << "it fights again";
}

}  // namespace
}  // namespace quorvel
