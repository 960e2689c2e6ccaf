#include <gtest/gtest.h>

#include <string>

#include "LobbyLoopback.h"
#include "app/MobileGameWindows.h"
#include "mapgen/MapGenerator.h"
#include "platform/core/Text.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "play/Journeys.h"
#include "play/Movement.h"
#include "play/QuestLog.h"
#include "play/SceneTaps.h"
#include "play/StatusHud.h"
#include "support/ActorViewport.h"
#include "testserver/GameQuests.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

using testserver::GameQuests;

// Quests and journeys against the stand-in over loopback TLS: the Warden of the field gives a quest chain whose
// steps the tracker follows, and a journey through the Warden's teleport reaches the village.
class QuestRoadTest : public LobbyLoopback {
protected:
    QuestRoadTest() { login.entries = {"0:0:0:1.1.Aster"}; }

    void EnterField() {
        player = MakeCharacter();
        Press("Enter world");
        ASSERT_TRUE(Settle([this] { return App().world->FindActor(2, GameQuests::QuestGiver) || !App().game; }))
            << Notice();
        Headless().Step();
    }
    QuestLog& Log() { return *App().questLog; }
    std::string Tracked() { return Log().questTrackerTitle ? Log().questTrackerTitle->Text() : ""; }
    void PressInJournal(const std::string& text) {
        for (ui::Button* button : Log().questBody->QueryAll<ui::Button>()) {
            if (button->Text() == text) return Headless().Tap(*button);
        }
        ADD_FAILURE() << "no " << text << " in the journal";
    }

    std::int32_t player = 0;
};

TEST_F(QuestRoadTest, TheWardenGivesAQuestWhoseStepsTheTrackerFollows) {
    EnterField();
    EXPECT_FALSE(Log().questTracker->IsDisplayed()) << "no quest yet";

    // A double tap on the Warden talks to it.
    for (int tap = 0; tap < 2; ++tap) App().sceneTaps->TapScene(ActorViewport(*App().world, 2, GameQuests::QuestGiver));
    ASSERT_TRUE(Settle([this] { return Tracked() == "A Warden's Welcome" || !App().game; })) << Notice();
    EXPECT_TRUE(Received(Text::Format("npc_req 2 {0}", GameQuests::QuestGiver)));
    EXPECT_TRUE(Log().questTracker->IsDisplayed());
    EXPECT_FALSE(Log().questTrackerProgress->IsDisplayed());
    EXPECT_EQ(Log().liveQuestRewards.at(1100), (QuestLog::LiveReward{100, 50, 0, 0}));

    Headless().Tap(*Log().questTracker);
    ASSERT_EQ(App().gameWindows->Panel(), GameMenuPanel::Quests);
    PressInJournal("Complete");
    ASSERT_TRUE(Settle([this] { return Tracked() == "Slime Trouble" || !App().game; }));
    EXPECT_EQ(Log().questTrackerProgress->Text(), "0/5");
    EXPECT_EQ(Log().questNotice, "Quest completed.");

    PressInJournal("Complete");
    ASSERT_TRUE(Settle([this] { return Log().questNotice == "The quest objectives are still incomplete." || !App().game; }));

    // The slimes are dealt with; the server says so with the next packet it sends.
    lobby.Push(player, lobby.Quests().SetProgress(player, 5));
    Headless().Advance(MobileApp::KeepaliveSeconds);
    ASSERT_TRUE(Settle([this] { return Log().questTrackerProgress->Text() == "5/5" || !App().game; }));
    PressInJournal("Complete");
    ASSERT_TRUE(Settle([this] { return Tracked() == "Tusks for the Smith" || !App().game; }));
    EXPECT_EQ(Log().questTrackerProgress->Text(), "0/3");

    PressInJournal("Abandon");
    PressInJournal("Abandon");
    ASSERT_TRUE(Settle([this] { return Log().liveQuests.empty() || !App().game; }));
    EXPECT_TRUE(Received("qt_abt 1"));
    EXPECT_TRUE(lobby.Quests().Of(player).empty());
    Headless().Step();
    EXPECT_FALSE(Log().questTracker->IsDisplayed());
}

TEST_F(QuestRoadTest, AJourneyThroughTheWardensTeleportArrivesInTheVillage) {
    EnterField();
    Cell warden;
    ASSERT_TRUE(App().world->TryGetInteractionCell(2, GameQuests::QuestGiver, warden));
    const mapgen::GeneratedMap village = mapgen::GenerateMap(2);
    const Cell spawn{village.spawnX, village.spawnY};
    const Cell target{spawn.x + 2, spawn.y};
    const MobileJourneyLink teleport(1, warden, 2, spawn, GameQuests::QuestGiver, 2, 0);

    ASSERT_TRUE(App().journeys->StartWorldJourney(2, target, {teleport}));
    ASSERT_TRUE(Settle([this] { return App().journeys->worldMapId == 2 || !App().game; })) << Notice();
    EXPECT_TRUE(Received(Text::Format("n_run 16 2 2 {0}", GameQuests::QuestGiver)));
    for (int frame = 0; frame < 600 && App().journeys->WorldJourneyActive(); ++frame) {
        Headless().Advance(HeadlessRunner::DefaultFrameSeconds);
        ASSERT_TRUE(Settle([] { return true; }));
    }
    EXPECT_FALSE(App().journeys->WorldJourneyActive());
    EXPECT_EQ(App().statusHud->statusNotice, "You arrived at your destination.");
    EXPECT_TRUE(App().worldLoaded);
    EXPECT_EQ(App().movement->predictedCell, target);
    const auto server = lobby.World().Find(1, player);
    ASSERT_TRUE(server);
    EXPECT_EQ(server->mapId, 2);
}

}  // namespace
}  // namespace quorvel
