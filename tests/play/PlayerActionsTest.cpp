/*
 * Drives the actions offered for a selected player, and the player's own rest requests, through a
 * headless app whose connection records sent packets as text. The tests write the selection into
 * the target HUD or call the bar directly, then compare the record with the expected packets. The
 * record grows within a test, so later checks build on earlier ones, while Select empties it.
 */
#include "play/PlayerActions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "economy/Exchange.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"
#include "play/Movement.h"
#include "play/TargetHud.h"
#include "social/Chat.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

using Texts = std::vector<std::string>;

constexpr std::int32_t Player = 77;
constexpr ActorKey Other{1, 88};

class PlayerActionsTest : public ::testing::Test {
protected:
    PlayerActionsTest() : connection(headless.EnterWorld(Player)) {
        // The whisper draft gets its name "Bryn" from this entry; the packets of the other buttons
        // carry only numbers.
        App().targetHud->targetEntities[Other] =
            std::make_shared<TargetHud::TargetEntity>(TargetHud::TargetEntity{.Name = "Bryn"});
        connection.sent.clear();
    }

    MobileApp& App() { return headless.App(); }
    PlayerActions& Actions() { return *App().playerActionBar; }
    // The query result is dereferenced unchecked, so the name must exist in the bar.
    ui::Button& Action(std::string_view name) { return *Actions().playerActions->Query<ui::Button>(name); }
    // Writes the selection by hand, so it must also refresh the bar itself, and only after
    // selectedTarget is set.
    void Select(ActorKey key) {
        App().targetHud->selectedTarget = key;
        Actions().RefreshPlayerActions(key.id > 0);
        headless.Step();
        connection.sent.clear();  // the target's status query is not what these tests look at
    }

    // Must stay declared above connection: members are initialised in declaration order, and
    // connection is bound to what headless.EnterWorld returns.
    HeadlessApp headless;
    RecordingConnection& connection;
};

TEST_F(PlayerActionsTest, TheBarShowsOnlyForAnotherSelectedPlayer) {
    struct Case {
        ActorKey selected;
        bool shown;
    };
    // {1, Player} has the same type as Other but is the player itself. The empty key comes again
    // after Other, so that hiding is also checked from the shown state.
    const Case cases[] = {{{0, 0}, false},   {{1, Player}, false}, {{3, 2001}, false},
                          {{2, 101}, false}, {Other, true},        {{0, 0}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.selected.type) + " " + std::to_string(c.selected.id));
        Select(c.selected);
        EXPECT_EQ(Actions().playerActions->IsDisplayed(), c.shown);
    }
    EXPECT_EQ(Actions().playerActions->Name(), "player-target-actions");
    EXPECT_EQ(Actions().playerActions->Children().size(), 4u);
}

TEST_F(PlayerActionsTest, TheButtonsAskTheServerAboutTheSelectedPlayer) {
    Select(Other);
    headless.Tap(Action("player-party"));
    headless.Tap(Action("player-trade"));
    headless.Tap(Action("player-friend"));
    EXPECT_EQ(connection.sent, (Texts{"pjoin 0 88", "req_exc 1 88", "fins 1 88"}));
    EXPECT_EQ(Action("player-party").Tooltip(), "Party");

    App().chat->chatInput = std::make_shared<ui::TextField>("Message");  // the chat HUD's field
    headless.Tap(Action("player-whisper"));
    EXPECT_EQ(App().chat->chatDraft, "/Bryn ");
    App().chat->chatDraft.clear();
    // Only the known entity goes; selectedTarget still holds Other.
    App().targetHud->targetEntities.erase(Other);
    headless.Tap(Action("player-whisper"));
    EXPECT_EQ(App().chat->chatDraft, "") << "no longer known: no whisper";
    EXPECT_EQ(connection.sent.size(), 3u);
}

TEST_F(PlayerActionsTest, ARestRequestGoesOnceUntilAnsweredOrItsWindowEnds) {
    Movement& movement = *App().movement;
    const double now = headless.Now();
    Actions().RequestPlayerRest(false, now);
    EXPECT_EQ(connection.sent, Texts{}) << "standing already";

    Actions().RequestPlayerRest(true, now);
    EXPECT_EQ(connection.sent, Texts{"rest 1 1 77"});
    EXPECT_EQ(movement.pendingPlayerRest, true);
    EXPECT_DOUBLE_EQ(movement.playerRestReplyBy, now + 3);
    // One second in is still before the reply deadline of now + 3, so the repeat is dropped.
    Actions().RequestPlayerRest(true, now + 1);
    EXPECT_EQ(connection.sent.size(), 1u) << "pending";

    connection.Receive("rest 1 77 1");
    headless.Step();
    EXPECT_TRUE(movement.playerResting);
    Actions().RequestPlayerRest(true, now + 2);
    EXPECT_EQ(connection.sent.size(), 1u) << "seated already";

    App().exchange->exchangePeer = 88;
    Actions().RequestPlayerRest(false, now + 2);
    EXPECT_EQ(connection.sent.size(), 1u) << "trading";
    // The peer is reset before the connection goes inactive, so that each refusal has a single
    // cause.
    App().exchange->exchangePeer = 0;
    connection.active = false;
    Actions().RequestPlayerRest(false, now + 2);
    EXPECT_EQ(connection.sent.size(), 1u) << "no active connection";
    connection.active = true;
    // Still before the first deadline of now + 3: this request can go out because the server's
    // answer settled the earlier one.
    Actions().RequestPlayerRest(false, now + 2);
    // Sitting and standing send the same text, so the packet does not tell the direction; the
    // pending value does.
    EXPECT_EQ(connection.sent, (Texts{"rest 1 1 77", "rest 1 1 77"}));
    EXPECT_EQ(movement.pendingPlayerRest, false);
}

}  // namespace
}  // namespace quorvel
