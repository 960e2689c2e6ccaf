/*
 * Follows a quest chain from the first talk to its abandonment, and a journey that crosses maps by
 * teleport. Both tests start on the field with the Warden in sight. In the first, presses in the
 * journal send requests and the tracker shows what the server made of them, so each step waits for
 * the tracker or the notice to change. In the second, the journey code is given a link between two
 * maps and has to use it by itself, then walk the rest.
 */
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
        Await([this] { return App().world->FindActor(2, GameQuests::QuestGiver) != nullptr; }, "the Warden");
    }
    QuestLog& Log() { return *App().questLog; }
    // Gives an empty text while there is no title, so it can be polled before the first quest
    // arrives.
    std::string Tracked() { return Log().questTrackerTitle ? Log().questTrackerTitle->Text() : ""; }
    // Taps the first button with this text, searching the journal as it stands at the call.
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
    Await([this] { return Tracked() == "A Warden's Welcome"; }, "the Warden's quest");
    EXPECT_TRUE(Received(Text::Format("npc_req 2 {0}", GameQuests::QuestGiver)));
    EXPECT_TRUE(Log().questTracker->IsDisplayed());
    // The first step has nothing to count, so its progress line stays hidden. The second step is
    // the first to show one.
    EXPECT_FALSE(Log().questTrackerProgress->IsDisplayed());
    EXPECT_EQ(Log().liveQuestRewards.at(1100), (QuestLog::LiveReward{100, 50, 0, 0}));

    Headless().Tap(*Log().questTracker);
    ASSERT_EQ(App().gameWindows->Panel(), GameMenuPanel::Quests);
    PressInJournal("Complete");
    Await([this] { return Tracked() == "Slime Trouble"; }, "the second step");
    EXPECT_EQ(Log().questTrackerProgress->Text(), "0/5");
    EXPECT_EQ(Log().questNotice, "Quest completed.");

    // Pressed at 0 of 5 on purpose: the server must refuse, and the quest must stay.
    PressInJournal("Complete");
    Await([this] { return Log().questNotice == "The quest objectives are still incomplete."; }, "the refusal");

    // The slimes are dealt with; the server says so with the next packet it sends.
    lobby.Push(player, lobby.Quests().SetProgress(player, 5));
    // Advances the app by a full keep-alive interval, so that it sends one and the waiting
    // progress comes back with the answer.
    Tick(MobileApp::KeepaliveSeconds);
    ASSERT_EQ(Log().questTrackerProgress->Text(), "5/5") << "with the answer to the keep-alive";
    PressInJournal("Complete");
    Await([this] { return Tracked() == "Tusks for the Smith"; }, "the third step");
    EXPECT_EQ(Log().questTrackerProgress->Text(), "0/3");

    // Abandoning takes two presses. The button is looked up afresh for the second, as the journal
    // may have been redrawn in between.
    PressInJournal("Abandon");
    PressInJournal("Abandon");
    Await([this] { return Log().liveQuests.empty(); }, "the abandoned quest gone");
    EXPECT_TRUE(Received("qt_abt 1"));
    EXPECT_TRUE(lobby.Quests().Of(player).empty());
    // The tracker is checked one tick after the list of quests has become empty.
    Tick();
    EXPECT_FALSE(Log().questTracker->IsDisplayed());
}

TEST_F(QuestRoadTest, AJourneyThroughTheWardensTeleportArrivesInTheVillage) {
    EnterField();
    Cell warden;
    ASSERT_TRUE(App().world->TryGetInteractionCell(2, GameQuests::QuestGiver, warden));
    const mapgen::GeneratedMap village = mapgen::GenerateMap(2);
    const Cell spawn{village.spawnX, village.spawnY};
    // Two cells from where the teleport ends, so a walk is still left: from a spawn at (10, 10)
    // the target is (12, 10). Landing alone cannot pass for arriving.
    const Cell target{spawn.x + 2, spawn.y};
    const MobileJourneyLink teleport(1, warden, 2, spawn, GameQuests::QuestGiver, 2, 0);

    ASSERT_TRUE(App().journeys->StartWorldJourney(2, target, {teleport}));
    // The map changes first and the journey ends later, so the two are awaited one after the
    // other.
    Await([this] { return App().journeys->worldMapId == 2; }, "the teleport to the village");
    EXPECT_TRUE(Received(Text::Format("n_run 16 2 2 {0}", GameQuests::QuestGiver)));
    TickUntil([this] { return !App().journeys->WorldJourneyActive(); }, 10, "the journey's end");
    EXPECT_EQ(App().statusHud->statusNotice, "You arrived at your destination.");
    EXPECT_TRUE(App().worldLoaded);
    EXPECT_EQ(App().movement->predictedCell, target);
    // The client predicts its own position, so the server is asked as well whether the player
    // really changed maps.
    const auto server = lobby.World().Find(1, player);
    ASSERT_TRUE(server);
    EXPECT_EQ(server->mapId, 2);
}

}  // namespace
}  // namespace quorvel
