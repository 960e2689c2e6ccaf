/*
 * Checks which handlers a packet reaches in which state, and what the entry, level, cooldown,
 * condition, spawn and removal packets leave behind in the app. The router runs a list of steps in
 * order: a step's gate is tested against enteringWorld and inWorld as the step begins, and its
 * routes then run in turn until one returns true, which ends the packet. Two tests look at the
 * steps themselves, one by route names and one with probe functions; the others send text through
 * HandlePacket and read the state. A first "at" counts only while an entry is pending, so tests of
 * the entry call Select beforehand, and tests that just need a world use EnterWorld.
 */
#include "play/WorldRouter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileNotices.h"
#include "app/MobilePage.h"
#include "combat/Buffs.h"
#include "combat/Quicklist.h"
#include "combat/Skills.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Label.h"
#include "play/Journeys.h"
#include "play/Movement.h"
#include "play/StatusHud.h"
#include "play/WorldFrame.h"
#include "support/HeadlessApp.h"
#include "world/MobileWorld.h"
#include "world/PlayerAppearance.h"

namespace quorvel {
namespace {

using Gate = WorldRouter::Gate;
using Texts = std::vector<std::string>;

constexpr std::int32_t Player = 77;

// The app in the lobby with "select 0" sent and its "OK" answered: the world entry is due.
RecordingConnection& Select(HeadlessApp& headless) {
    RecordingConnection& connection = headless.EnterLobby();
    // The order matters: the lobby has to be open before the select goes out, and the "OK" answers
    // that select.
    headless.App().SendLobby("select 0", true);
    headless.App().HandlePacket("OK");
    // Drops what was sent on the way here, so that a caller reading the connection sees only later
    // traffic.
    connection.sent.clear();
    return connection;
}

// No notice and an empty notice both read as "".
std::string NoticeText(const MobileApp& app) {
    return app.pages->Notice() ? app.pages->Notice()->Text() : "";
}

TEST(WorldRouter, FansOutInItsFixedOrder) {
    struct Expected {
        Gate gate;
        Texts routes;
    };
    // Order is part of the behaviour. The window handlers come before the own headers, so they see
    // an "at" before it is carried out, and audio comes last, so it already hears the "at" that
    // enters the world. The map views stand in two steps, one for the entry and one for the world.
    const std::vector<Expected> expected{
        {Gate::Entering, {"entryLevelPacket"}},
        {Gate::EnteringNotInWorld, {"MobileMapViews::HandlePacket"}},
        {Gate::EnteringOrInWorld, {"HandleGameWindowPacket", "HandleAttackSkillPacket", "HandlePlayerAppearancePacket"}},
        {Gate::InWorld,
         {"HandleStatusPacket", "HandleTargetPacket", "HandleTimespacePacket", "HandleGuriActionPacket",
          "HandleGatheringPacket", "HandleSceneOverlayPacket", "MobileWorld::HandleActorPresentationPacket",
          "HandleActorIconPacket", "HandleCompanionControlPacket", "HandleGroundItemPacket", "HandleShopBannerPacket",
          "MobileWorld::HandlePortalPacket", "MobileWorld::HandleWorldEffectPacket", "MobileMapViews::HandlePacket"}},
        {Gate::EnteringOrInWorld, {"HandleWorldNameplatePacket"}},
        {Gate::Always, {"own headers"}},
        {Gate::InWorld, {"MobileWorldAudio::HandlePacket"}},
    };
    const auto& steps = WorldRouter::Steps();
    // Stops the test on a different length, since the loop indexes expected by the position in
    // steps.
    ASSERT_EQ(steps.size(), expected.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(steps[i].gate, expected[i].gate);
        Texts names;
        for (const auto& route : steps[i].routes) names.emplace_back(route.name);
        // Comparing the whole list makes a missing, an added and a swapped route fail alike.
        EXPECT_EQ(names, expected[i].routes);
    }
}

// Probes in the production steps' shape: each records its id, may change the flags, and may end the packet.
struct Probe {
    // Ids in the order of the calls.
    std::vector<int> reached;
    // May be empty. It runs after the id is recorded, so a probe that changes the flags still
    // appears in reached.
    std::function<void(int id, MobileApp&)> effect;
    // The id whose probe returns true and so ends the packet; -1 matches no probe.
    int stopAt = -1;
};
// The probes are plain functions and cannot carry state, so they find the running case through
// this pointer. It must be set before Route is called with them.
Probe* probe = nullptr;

// The id is a template argument so that each probe is a function of its own that knows its place
// in the steps.
template <int Id>
bool Probed(MobileApp& app, const GamePacket&) {
    probe->reached.push_back(Id);
    if (probe->effect) probe->effect(Id, app);
    return Id == probe->stopAt;
}

TEST(WorldRouter, EachStepReadsTheFlagsAsItBegins) {
    // The gates and their order are those of the production steps. An id is the step's index,
    // except that 30 and 31 are the two routes of step 3, which show what happens inside one step.
    const std::vector<WorldRouter::Step> steps{
        {Gate::Entering, {{"1.1", Probed<0>}}},
        {Gate::EnteringNotInWorld, {{"1.1", Probed<1>}}},
        {Gate::EnteringOrInWorld, {{"1.2", Probed<2>}}},
        {Gate::InWorld, {{"1.3", Probed<30>}, {"1.3", Probed<31>}}},
        {Gate::EnteringOrInWorld, {{"1.4", Probed<4>}}},
        {Gate::Always, {{"1.5", Probed<5>}}},
        {Gate::InWorld, {{"1.6", Probed<6>}}},
    };
    // Switches the flags the way a successful entry does.
    const auto enter = [](MobileApp& app) {
        app.enteringWorld = false;
        app.inWorld = true;
    };
    const auto leave = [](MobileApp& app) { app.inWorld = false; };
    struct Case {
        const char* name;
        bool entering;
        bool inWorld;
        // The id of the probe that runs change; with -1 none does, and change may then be null.
        int changesAt;
        std::function<void(MobileApp&)> change;
        int stopAt;
        std::vector<int> reached;
    };
    // When probe 2 enters the world, step 3 finds inWorld set as it begins, so 30 and 31 run in
    // the same packet. When probe 30 leaves it, 31 still runs because its gate was read before 30;
    // then 4 and 6 are skipped and only 5, which has no condition, follows.
    const std::vector<Case> cases{
        {"lobby: only the own headers", false, false, -1, nullptr, -1, {5}},
        {"a refusal in the lobby stops", false, false, -1, nullptr, 5, {5}},
        {"entering", true, false, -1, nullptr, -1, {0, 1, 2, 4, 5}},
        {"in the world", false, true, -1, nullptr, -1, {2, 30, 31, 4, 5, 6}},
        {"the entry makes audio hear it", true, false, 5, enter, -1, {0, 1, 2, 4, 5, 6}},
        {"entered by the window stage", true, false, 2, enter, -1, {0, 1, 2, 30, 31, 4, 5, 6}},
        {"left within a step: the step goes on", false, true, 30, leave, -1, {2, 30, 31, 5}},
        {"an own header ending the packet", false, true, -1, nullptr, 5, {2, 30, 31, 4, 5}},
        {"a handler ending the packet early", false, true, -1, nullptr, 2, {2}},
    };
    HeadlessApp headless;
    MobileApp& app = headless.App();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one app, and some change the flags, so both are set again for each.
        app.enteringWorld = c.entering;
        app.inWorld = c.inWorld;
        Probe recorded{{}, [&c](int id, MobileApp& a) {
                           if (id == c.changesAt) c.change(a);
                       },
                       c.stopAt};
        probe = &recorded;
        // The probes ignore the packet's content, so any text does.
        WorldRouter::Route(app, GamePacket("x"), steps);
        probe = nullptr;
        EXPECT_EQ(recorded.reached, c.reached);
    }
    // The cases set the flags by hand without entering a world, so they are put back before the
    // app goes away.
    app.inWorld = false;
    app.enteringWorld = false;
}

TEST(WorldRouter, EntersTheMapOnAt) {
    struct Case {
        const char* packet;
        Cell cell;
        std::int32_t direction;
    };
    // The direction is optional: left out it is 2, but one that does not parse reads as 0 and not
    // as that default. Numbers out of range go to the nearer end, 42 to 7 and -3 to 0.
    const Case cases[] = {
        {"at 5 1 10 12", {10, 12}, 2},
        {"at 5 1 10 12 6", {10, 12}, 6},
        // A facing from outside 0..7 never reaches the actor's tables.
        {"at 5 1 10 12 42", {10, 12}, 7},
        {"at 5 1 10 12 -3", {10, 12}, 0},
        {"at 5 1 10 12 south", {10, 12}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.packet);
        // A new app for each case, because the entry uses up the pending select and the revision
        // has to start from 0 to read 1.
        HeadlessApp headless;
        MobileApp& app = headless.App();
        Select(headless);
        app.HandlePacket(c.packet);
        EXPECT_TRUE(app.inWorld);
        EXPECT_FALSE(app.enteringWorld);
        EXPECT_FALSE(app.awaitingLobbyAction);
        EXPECT_EQ(app.playerId, 5);
        EXPECT_EQ(app.journeys->worldMapId, 1);
        EXPECT_EQ(app.journeys->worldMapEntryRevision, 1);
        EXPECT_TRUE(app.worldLoaded);
        // Stops here if no map is shown, before the avatar is dereferenced.
        ASSERT_TRUE(app.world->MapShown());
        EXPECT_EQ(app.world->avatarId, 5);
        EXPECT_EQ(app.world->avatar->Cell, c.cell);
        EXPECT_EQ(app.world->PlayerDirection(), c.direction);
        EXPECT_EQ(app.movement->playerCell, c.cell);
        // Both cells start equal, so no predicted step is open after the entry.
        EXPECT_EQ(app.movement->predictedCell, c.cell);
        ASSERT_TRUE(app.pages->Surface);
        EXPECT_TRUE(app.pages->Surface->HasClass("hud"));
    }
}

TEST(WorldRouter, AtIsIgnoredOutsideTheEntryAndWhenShort) {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    headless.EnterLobby();
    // The lobby is open but nothing was selected, so neither flag lets the packet in.
    app.HandlePacket("at 5 1 10 12");
    EXPECT_FALSE(app.inWorld) << "no select pending";
    Select(headless);
    app.HandlePacket("at 5 1 10");
    EXPECT_FALSE(app.inWorld) << "four fields";
    // A short packet does not use up the entry: it stays pending.
    EXPECT_TRUE(app.enteringWorld);
}

TEST(WorldRouter, TheFirstMapStartsTheCountsAndAMapChangeKeepsThem) {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    Select(headless);
    // Values planted before the entry, so that the zeros and the empty list below prove a reset
    // and not just a fresh app.
    app.skills->cooldowns[3] = 100;
    app.movement->moveSpeed = 9;
    app.quicklist->bank = 2;
    app.HandlePacket("at 77 1 10 12");
    const double entered = headless.Now();
    EXPECT_DOUBLE_EQ(app.worldFrame->enteredAt, entered);
    // The first pulse is due 60 seconds after the entry.
    EXPECT_DOUBLE_EQ(app.worldFrame->nextPulse, entered + 60);
    EXPECT_TRUE(app.skills->cooldowns.empty());
    EXPECT_EQ(app.movement->moveSpeed, 0);
    EXPECT_EQ(app.quicklist->bank, 0);
    EXPECT_FALSE(app.movement->canMove);

    // Gives the world a state worth keeping: speed 10, leave to move, and a cooldown on slot 4.
    app.HandlePacket("cond 1 77 0 0 10");
    app.HandlePacket("sr -10 4 50");
    // Moves the clock, so that a map change which set the entry time or the pulse again would
    // show. Five seconds are too few for the pulse to fall due.
    headless.Advance(5);
    app.HandlePacket("at 77 2 24 30");
    EXPECT_EQ(app.journeys->worldMapId, 2);
    // The revision counts map entries, so it goes up although the entry time stays.
    EXPECT_EQ(app.journeys->worldMapEntryRevision, 2);
    EXPECT_DOUBLE_EQ(app.worldFrame->enteredAt, entered);
    EXPECT_DOUBLE_EQ(app.worldFrame->nextPulse, entered + 60);
    EXPECT_EQ(app.skills->cooldowns.count(4), 1u);
    EXPECT_EQ(app.movement->moveSpeed, 10);
    EXPECT_TRUE(app.movement->canMove);
    EXPECT_EQ(app.world->avatar->Cell, (Cell{24, 30}));
}

TEST(WorldRouter, ALevWhileEnteringWaitsForTheHud) {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    Select(headless);
    // There is no status HUD yet, so the packet is kept in entryLevelPacket. There is one slot,
    // and the next "lev" overwrites it.
    app.HandlePacket("lev 3 0 1 0 300 300 0 0");
    ASSERT_TRUE(app.entryLevelPacket);
    app.HandlePacket("lev 4 0 1 0 300 300 0 0");
    EXPECT_EQ(app.entryLevelPacket->Text(1), "4") << "a later one replaces it";
    app.HandlePacket("at 77 1 10 12");
    EXPECT_FALSE(app.entryLevelPacket) << "handed to the status HUD after it was built";
    app.HandlePacket("lev 5 0 1 0 300 300 0 0");
    EXPECT_FALSE(app.entryLevelPacket) << "in the world it goes straight on";
}

TEST(WorldRouter, PacketsReachTheWorldFeaturesOnlyWhileEnteringOrInTheWorld) {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    RecordingConnection& connection = headless.EnterLobby();
    // Set by hand because no "at" has named the player yet, and the buff is addressed to 77.
    app.playerId = Player;
    const std::string buff = "bf 1 77 0.7.600";
    app.HandlePacket(buff);
    app.HandlePacket("qna #guri^1 Really?");
    EXPECT_TRUE(app.buffs->timedBuffs.empty()) << "the lobby hands no packet to the window stage";
    EXPECT_TRUE(app.notices->noticeDialogs.empty()) << "the server notices see no lobby packet";

    // Only the flag changes, so the buff that was ignored above now arrives for that reason alone.
    app.enteringWorld = true;
    app.HandlePacket(buff);
    EXPECT_EQ(app.buffs->timedBuffs.size(), 1u);
    // The window handlers see this "at" before the own headers act on it and clear the buffs, so
    // the buff taken during the entry does not last into the world.
    app.HandlePacket("at 77 1 10 12");
    EXPECT_TRUE(app.buffs->timedBuffs.empty()) << "the window stage saw the entry";
    app.HandlePacket(buff);
    EXPECT_EQ(app.buffs->timedBuffs.size(), 1u);
    EXPECT_TRUE(connection.active);
}

TEST(WorldRouter, CooldownsFromSr) {
    struct Case {
        const char* packet;
        std::optional<double> endsIn;  // of slot 7; none when absent
    };
    // The time is in tenths of a second, so 25 ends in 2.5 seconds. "sr 7" ends the cooldown of
    // slot 7, and "sr 8" leaves it alone because it names another slot. A negative slot or time, a
    // number too large, an extra field or a first value of -9 changes nothing.
    const Case cases[] = {
        {"sr -10 7 25", 2.5},     {"sr 7", std::nullopt},          {"sr -10 7 -1", 9.0},
        {"sr -10 -7 25", 9.0},    {"sr -9 7 25", 9.0},             {"sr -10 7 x", 9.0},
        {"sr -10 7 25 1", 9.0},   {"sr x", 9.0},                   {"sr -10 7 99999999999", 9.0},
        {"sr -10 7", 9.0},        {"sr", 9.0},                     {"sr 8", 9.0},
    };
    HeadlessApp headless;
    MobileApp& app = headless.App();
    headless.EnterWorld(Player);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.packet);
        // Slot 7 starts each case with 9 seconds left, so 9.0 in the table means the packet was
        // ignored.
        app.skills->cooldowns = {{7, headless.Now() + 9}};
        app.HandlePacket(c.packet);
        const auto found = app.skills->cooldowns.find(7);
        // Must hold before found is dereferenced below.
        ASSERT_EQ(found != app.skills->cooldowns.end(), c.endsIn.has_value());
        if (c.endsIn) {
            EXPECT_NEAR(found->second - headless.Now(), *c.endsIn, 1e-9);
        }
    }
    app.CloseGame();
    // Emptied first, so that the entry found afterwards can only come from the packet sent with
    // the game closed.
    app.skills->cooldowns.clear();
    app.HandlePacket("sr -10 7 25");
    EXPECT_EQ(app.skills->cooldowns.count(7), 1u) << "no world test";
}

TEST(WorldRouter, TheConditionOfThePlayer) {
    struct Case {
        const char* packet;
        bool blocked;
        bool canMove;
        std::int32_t speed;
        bool routeKept;
    };
    // The fields after the id are the attack block, the movement block and the speed. An attack
    // block of x counts as blocked, while a speed of x reads as 0. The route survives where the
    // speed stays 10 and is dropped where it changes, as with 12. Another id, another type or a
    // missing speed leaves everything as it was.
    const Case cases[] = {
        {"cond 1 77 1 1 0", true, false, 0, false},
        {"cond 1 77 0 0 10", false, true, 10, true},
        {"cond 1 77 0 0 12", false, true, 12, false},
        {"cond 1 77 x 0 10", true, true, 10, true},
        {"cond 1 77 0 0 x", false, true, 0, false},
        {"cond 1 78 1 1 0", false, true, 10, true},
        {"cond 2 77 1 1 0", false, true, 10, true},
        {"cond 1 77 1 1", false, true, 10, true},
        {"cond 1 x 1 1 0", false, true, 10, true},
    };
    HeadlessApp headless;
    MobileApp& app = headless.App();
    headless.EnterWorld(Player);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.packet);
        // The same starting state for each case, since they share one app. The speed of 10 is what
        // decides whether a packet changes it.
        app.movement->attackBlocked = false;
        app.movement->canMove = true;
        app.movement->moveSpeed = 10;
        app.movement->walkRoute = std::deque<Cell>{{1, 1}};
        app.skills->repeatingAttack = Skills::RepeatingAttack{0, {3, 5}};
        app.HandlePacket(c.packet);
        EXPECT_EQ(app.movement->attackBlocked, c.blocked);
        EXPECT_EQ(app.movement->canMove, c.canMove);
        EXPECT_EQ(app.movement->moveSpeed, c.speed);
        EXPECT_EQ(app.movement->walkRoute.has_value(), c.routeKept);
        // A repeating attack ends exactly when attacking is blocked; a change of speed alone does
        // not stop it.
        EXPECT_EQ(app.skills->repeatingAttack.has_value(), !c.blocked);
    }
}

TEST(WorldRouter, SpawnsAndRemovals) {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    headless.EnterWorld(Player);
    MobileWorld& world = *app.world;
    // For types 2 and 3 the id is field 3, the cell fields 4 and 5 and the direction field 6.
    // Players carry a name first, so their id is field 4.
    app.HandlePacket("in 3 1 2001 10 12 1 100 100 0 0 0 -1 1 0 4 - 0 -1 elite");
    const MobileSceneActor* monster = world.FindActor(3, 2001);
    ASSERT_NE(monster, nullptr);
    EXPECT_EQ(monster->Cell, (Cell{10, 12}));
    EXPECT_EQ(monster->Direction, 1);
    EXPECT_TRUE(monster->Elite());
    EXPECT_FALSE(monster->CompanionOwner);

    app.HandlePacket("in 2 5 301 11 12 99 100 100 0 0 3 77 0 -1 0 - 0");
    const MobileSceneActor* companion = world.FindActor(2, 301);
    ASSERT_NE(companion, nullptr);
    // The owner is stored even where the actor does not count as a companion, so the two must be
    // checked separately.
    EXPECT_EQ(companion->CompanionOwner, Player);
    EXPECT_FALSE(companion->IsCompanion) << "field 16 is -";
    // The 99 in the packet is brought down to 7, the same limit as for "at".
    EXPECT_EQ(companion->Direction, 7);
    app.HandlePacket("in 2 5 302 11 13 2 100 100 0 0 1 78 0 -1 x 0 0");
    EXPECT_TRUE(world.FindActor(2, 302)->IsCompanion);
    EXPECT_EQ(world.FindActor(2, 302)->CompanionOwner, 78);
    app.HandlePacket("in 2 1 101 12 12 2 100 100 0 0 0 0 77 1 -1 x 0");
    // The 77 here is in field 13, not in the owner's field 12, so it must not be taken for an
    // owner.
    EXPECT_FALSE(world.FindActor(2, 101)->CompanionOwner) << "an NPC: field 11 is 0";

    // Exactly 24 fields, the fewest that place a player. Class 2 is field 12 and morph 5 the last
    // field; the gear list 1.2.3 gives primary, armor and hat in that order.
    const std::string player = "in 1 Brin - 500 14 12 3 0 1 2 3 2 1.2.3 100 100 1 0 0 0 0 0 0 5";
    app.HandlePacket(player);
    const MobileSceneActor* brin = world.FindActor(1, 500);
    ASSERT_NE(brin, nullptr);
    EXPECT_EQ(brin->Cell, (Cell{14, 12}));
    EXPECT_EQ(brin->Direction, 3);
    EXPECT_EQ(brin->Look, (MobilePlayerAppearance{.Class = 2,
                                                  .Gender = 1,
                                                  .Hair = 2,
                                                  .HairColor = 3,
                                                  .Morph = 5,
                                                  .Gear = {.Armor = 2, .Hat = 3, .Primary = 1}}));
    app.HandlePacket("in 1 Cade - 501 14 12 3 0 1 2 3 2 1.2.3 100 100 1 0 0 0 0 0 0");
    EXPECT_EQ(world.FindActor(1, 501), nullptr) << "23 fields place nobody";
    app.HandlePacket("in 1 Cade - 0 14 12 3 0 1 2 3 2 1.2.3 100 100 1 0 0 0 0 0 0 0 5");
    // The five are 2001, 301, 302, 101 and 500. The own character is the world's avatar and is not
    // counted among the actors.
    EXPECT_EQ(world.actors.size(), 5u) << "nor does id 0";

    // The own character: its look and rest, not a second actor.
    app.HandlePacket("in 1 Aria - 77 48 52 2 0 1 2 3 4 9.8 100 100 1 0 0 0 0 0 0 0 0");
    EXPECT_EQ(world.actors.size(), 5u);
    // The list 9.8 has two parts, primary 9 and armor 8, and leaves the hat at its default.
    EXPECT_EQ(app.appearance->localWornGear, (MobileWornGear{.Armor = 8, .Primary = 9}));
    ASSERT_TRUE(app.appearance->localPlayerAppearance);
    EXPECT_EQ(app.appearance->localPlayerAppearance->second.Class, 4);
    EXPECT_EQ(app.statusHud->statusClass, 4);
    EXPECT_TRUE(app.movement->playerResting);

    app.HandlePacket("out 3 2001");
    EXPECT_EQ(world.FindActor(3, 2001), nullptr);
    // Without an id nobody is removed, not even the actors of type 2.
    app.HandlePacket("out 2");
    EXPECT_NE(world.FindActor(2, 301), nullptr);
    app.HandlePacket("rest 1 77 0");
    EXPECT_FALSE(app.movement->playerResting);
}

TEST(WorldRouter, InfoiRefusesAPendingLobbyCommand) {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    Select(headless);
    // The refusal ends the pending select and the entry with it, and the player stays on the lobby
    // page with a notice.
    app.HandlePacket("infoi 1 2 3");
    EXPECT_FALSE(app.awaitingLobbyAction);
    EXPECT_FALSE(app.enteringWorld);
    EXPECT_TRUE(app.pages->Surface->HasClass("lobby-page"));
    EXPECT_EQ(NoticeText(app), "Quorvel refused the character request. Check the name or choose another slot.");

    // Emptied so that a second notice would show; the same packet with no command pending must not
    // write one.
    app.pages->SetNotice("");
    app.HandlePacket("infoi 1 2 3");
    EXPECT_EQ(NoticeText(app), "") << "nothing pending";
}

// Whatever a packet of these headers holds, the world goes on: fields that do not parse read as 0 or drop the
// packet, never more.
TEST(WorldRouter, MalformedPacketsOfItsHeadersAreDroppedOrReadAsZero) {
    // The order has an effect, because the packets share one world. "at x y z w" makes the player
    // 0, and the later "at" rows make it 77 again, the last of them on map 1 with extreme 32-bit
    // values for cell and direction, so the rows after it that name 77 mean the own character.
    const char* packets[] = {
        "at",
        "at 77",
        "at x y z w",
        "at 77 99999999999 10 12",
        "at 77 1 2147483647 -2147483648 2147483647",
        "ct",
        "ct 1 77 3 2001 x y z",
        "ct 1 77 3 2001 1 2 3 4 5 6 7 8 9",
        "su 1 77 3 2001 1 1 1 1 1 1 1 1 1 x x",
        "su 1 77 3 99999999999 1 1 1 1 1 1 1 1 1 50 3",
        "su 2 77 3 2001 1 1 1 1 1 1 1 1 1 50 -2 4",
        "su 3 77 1 77 1 1 1 1 1 1 1 1 1 50 9",
        "dm",
        "dm 3 2001",
        "dm 3 2001 x",
        "rc 1 77 99999999999",
        "in",
        "in 3",
        "in 3 x x x x x",
        "in 9 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1",
        "in 3 1 2001 -2147483648 2147483647 -2147483648",
        "in 2 1 1 1 1 1 1 1 1 1 1 x x x x x x",
        "in 1 a b c d e f g h i j k l m n o p q r s t u v w x",
        "out",
        "out 3",
        "out x y",
        "sr -10",
        "cond",
        "cond 1",
        "rest",
        "rest 1 77",
        "rest 1 77 x",
        "qset",
        "qslot x y z",
        "infoi",
        "scene",
        "scene 99999999999",
        "lev",
        "target",
        "targetoff x",
        "unknown-header 1 2 3",
        "",
        " ",
        "in  3  1",
    };
    HeadlessApp headless;
    MobileApp& app = headless.App();
    RecordingConnection& connection = headless.EnterWorld(Player);
    for (const char* packet : packets) {
        SCOPED_TRACE(packet);
        app.HandlePacket(packet);
        // Runs a frame after each packet, so that a bad value which a handler merely stored is
        // also used before the checks.
        headless.Step();
        EXPECT_TRUE(app.inWorld);
        EXPECT_TRUE(connection.active);
    }
    // "at" reads what does not parse as 0: player 0 on map 0, which has no content.
    app.HandlePacket("at x y z w");
    // With the header the packet has five fields, enough to be taken, so the zeros replace player
    // 77 and map 1 and are not just ignored.
    EXPECT_EQ(app.playerId, 0);
    EXPECT_EQ(app.journeys->worldMapId, 0);
    EXPECT_FALSE(app.worldLoaded);
    EXPECT_FALSE(app.world->MapShown());
}

}  // namespace
}  // namespace quorvel
