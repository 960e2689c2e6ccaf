/*
 * Casts skills in a headless world and checks what goes to the server and how its replies change
 * the state of Skills. Cast picks a target by the skill's target mode, then sends "u_s" at once,
 * or keeps the attack pending while the joystick is in use or a walk into range is needed. Sending
 * opens a cast window that "su", "ct" and "cancel" packets end or reset. Actors are named by type
 * and id: type 1 is a player, 2 a companion or NPC, 3 a monster. The tests set and read fields
 * directly and call Settle between casts, because CanCast refuses while a window, an interval or a
 * cooldown runs.
 */
#include "combat/Skills.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "economy/Guri.h"
#include "economy/Miniland.h"
#include "group/Arena.h"
#include "platform/assets/Assets.h"
#include "platform/core/Text.h"
#include "platform/ui/controls/Label.h"
#include "play/Movement.h"
#include "play/TargetHud.h"
#include "play/WorldFrame.h"
#include "support/HeadlessApp.h"
#include "support/PeerFolder.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

constexpr std::int32_t Player = 77;
constexpr Cell Entry = HeadlessApp::EntryCell;

// Slot 0 a jab (interval 0.5 s, so the 0.8 s floor holds), slot 1 a shot (1.5 s), slot 2 a burst with a cast time
// of 2 s and an area, slot 3 a guard on oneself, slot 4 a heal for allies, slot 5 a plain thrust.
constexpr const char* TestCatalog =
    "1\t0\t1\t0\t5\t0\t1\tJab\tDirect\t0\t0\t\n"
    "2\t1\t6\t0\t15\t0\t1\tShot\tTir\t0\t0\t\n"
    "3\t2\t5\t20\t0\t0\t1\tBurst\tGerbe\t0\t0\t0,-1 0,-2\n"
    "4\t3\t0\t0\t0\t0\t1\tGuard\tGarde\t1\t0\t\n"
    "5\t4\t4\t0\t0\t0\t1\tHeal\tSoin\t2\t2\t\n"
    "6\t5\t2\t0\t0\t0\t1\tThrust\tEstoc\t0\t0\t\n";

std::string MonsterSpawn(std::int32_t id, Cell cell) {
    return Text::Format("in 3 2 {0} {1} {2} 2 100 100 0 0 0 -1 1 0 -1 - 0 -1 0 0 0 0 0 0", id, cell.x, cell.y);
}
std::string PlayerSpawn(std::int32_t id, Cell cell) {
    return Text::Format("in 1 Brin - {0} {1} {2} 2 0 0 1 1 1 -1 100 100 0 0 0 0 0 0 0 0 0 0 0", id, cell.x, cell.y);
}
std::string CompanionSpawn(std::int32_t id, Cell cell) {
    return Text::Format("in 2 5 {0} {1} {2} 2 100 100 0 0 1 {3} 0 -1 x 0 0", id, cell.x, cell.y, Player);
}
// Same type as a companion, but the field that holds the owner there is 0 here; the literal 77
// stands one field later and makes nobody the owner.
std::string NpcSpawn(std::int32_t id, Cell cell) {
    return Text::Format("in 2 1 {0} {1} {2} 2 100 100 0 0 0 0 77 1 -1 x 0", id, cell.x, cell.y);
}
// "su" of the player's own skill on monster 2003 (17 fields, no attack pose).
std::string Used(std::int32_t skill, const std::string& cooldown, std::int32_t caster = Player) {
    // The cooldown is in tenths of a second, "40" for 4 s, and is passed as text so that a case
    // can send "x".
    return Text::Format("su 1 {0} 3 2003 {1} {2} -1 0 1 1 1 90 10 0 0 0", caster, skill, cooldown);
}

class SkillsTest : public ::testing::Test {
protected:
    SkillsTest()
        : headless([this](HeadlessRunner& runner) {
              std::filesystem::create_directories(folder.Path() / "Quorvel/Combat");
              folder.Write("Quorvel/Combat/skills.txt", TestCatalog);
              runner.GetEngine().GetAssets().Mount(folder.Path(), Assets::MountPosition::Front);
          }),
          connection(headless.EnterWorld(Player)) {
        Receive(Text::Format("cond 1 {0} 0 0 10", Player));
        // Skills 1 to 6 land on cast slots 0 to 5 by their rows, so a slot is the vnum minus one
        // in these tests; 1 and 2 also become the two basic attacks.
        Receive("ski 1 2 3 4 5 6");
        connection.sent.clear();
    }

    MobileApp& App() { return headless.App(); }
    Skills& Casting() { return *App().skills; }
    void Receive(const std::string& packet) {
        connection.Receive(packet);
        headless.Step();
    }
    // Leaves "walk" and other packets out and keeps the sending order, which matters for "mtlist"
    // before "u_s".
    std::vector<std::string> Casts() const { return connection.SentStartingWith({"u_s", "mtlist"}); }
    std::string Hint() { return App().worldFrame->target ? App().worldFrame->target->Text() : ""; }
    // Lets the cast window, the interval and every cooldown run out.
    void Settle() {
        // Zero means no wait here. Window, interval and cooldowns all gate CanCast, so leaving one
        // set could make the next Cast send nothing. CancelAttackApproach then drops a pending
        // attack, and the repetition with it.
        Casting().castExpiresAt = 0;
        Casting().nextAttack = 0;
        Casting().cooldowns.clear();
        Casting().CancelAttackApproach();
    }

    PeerFolder folder{"casting"};
    HeadlessApp headless;
    RecordingConnection& connection;
};

TEST_F(SkillsTest, TheTargetIsChosenByTheSkill) {
    // The four actors stand one cell from the player, on four sides, so distance does not decide
    // between them and even the jab's range of 1 is enough.
    Receive(MonsterSpawn(2003, {Entry.x + 1, Entry.y}));
    Receive(PlayerSpawn(88, {Entry.x, Entry.y + 1}));
    Receive(CompanionSpawn(302, {Entry.x - 1, Entry.y}));
    Receive(NpcSpawn(101, {Entry.x, Entry.y - 1}));
    struct Case {
        std::int32_t slot;
        ActorKey selected;
        std::optional<std::string> sent;  // none: the hint shows instead
        std::string hint;
    };
    // Slot 0 with {2, 101} sends nothing although a monster is in reach: the nearest one is taken
    // when nothing is selected, not in place of an unfit selection. The heal differs: a selected
    // monster is passed over for the player, while the ownerless NPC is refused with a hint.
    const std::vector<Case> cases = {
        {0, {}, "u_s 0 3 2003", ""},                  // nothing selected: the nearest monster
        {0, {1, 88}, "u_s 0 1 88", ""},
        {0, {2, 101}, {}, "Select a target."},       // an NPC without owner is no combat target
        {4, {3, 2003}, "u_s 4 1 77", ""},             // the heal goes to the player
        {4, {1, 88}, "u_s 4 1 88", ""},
        {4, {2, 302}, "u_s 4 2 302", ""},
        {4, {}, "u_s 4 1 77", ""},
        {4, {2, 101}, {}, "Select an ally."},
        {3, {1, 88}, "u_s 3 1 77", ""},               // the guard is always on the caster
        {5, {}, "u_s 5 3 2003", ""},
    };
    for (const Case& c : cases) {
        Settle();
        App().targetHud->SetTarget(c.selected.type, c.selected.id);
        connection.sent.clear();
        Casting().Cast(c.slot);
        EXPECT_EQ(Casts(), c.sent ? std::vector{*c.sent} : std::vector<std::string>{}) << c.slot << " " << c.selected.id;
        EXPECT_EQ(Hint(), c.hint) << c.slot << " " << c.selected.id;
    }

    // With no monster within 6 cells there is nothing to attack.
    Settle();
    // The player, the companion and the NPC are still there, and none of them takes the monster's
    // place.
    Receive("out 3 2003");
    App().targetHud->SetTarget(0, 0);
    connection.sent.clear();
    Casting().Cast(0);
    EXPECT_TRUE(Casts().empty());
    EXPECT_EQ(Hint(), "Select a target.");
}

TEST_F(SkillsTest, ASelfCastLeavesTheRepetitionAloneAndASkillKeepsTheBasicAttackGoing) {
    Receive(MonsterSpawn(2003, {Entry.x + 1, Entry.y}));
    Casting().Cast(3);
    EXPECT_EQ(Casts(), std::vector<std::string>{"u_s 3 1 77"});
    EXPECT_FALSE(Casting().repeatingAttack);
    EXPECT_EQ(App().targetHud->selectedTarget, ActorKey{}) << "a self-cast selects nothing";

    Settle();
    App().targetHud->SetTarget(3, 2003);
    Casting().Cast(1);
    ASSERT_TRUE(Casting().repeatingAttack);
    EXPECT_EQ(Casting().repeatingAttack->Slot, 1);
    Settle();
    // Settle has ended the repetition, so it is put back by hand: slot 1 on monster 2003. After
    // the thrust on slot 5 it is this basic attack that goes on, not the thrust.
    Casting().repeatingAttack = Skills::RepeatingAttack{1, {3, 2003}};
    Casting().Cast(5);
    ASSERT_TRUE(Casting().repeatingAttack);
    EXPECT_EQ(Casting().repeatingAttack->Slot, 1) << "the skill keeps the basic attack that was repeating";
    Settle();
    Casting().Cast(5);
    ASSERT_TRUE(Casting().repeatingAttack) << "none was repeating: the primary one takes over";
    EXPECT_EQ(Casting().repeatingAttack->Slot, 0);
}

TEST_F(SkillsTest, BasicAttacksRepeatAtTheirIntervalUntilTheTargetIsDropped) {
    Receive(MonsterSpawn(2003, {Entry.x + 1, Entry.y}));
    struct Case {
        std::int32_t slot;
        double interval;
    };
    // Intervals are tenths of a second: 5 gives 0.5 s, raised to 0.8, and 15 gives 1.5 s, which
    // stays.
    for (const Case c : {Case{0, 0.8}, Case{1, 1.5}}) {
        Settle();
        const double start = headless.Now();
        Casting().Cast(c.slot);
        EXPECT_DOUBLE_EQ(Casting().nextAttack, start + c.interval) << c.slot;
        // The reply ends the wait for the server; without it the cast window would still be open
        // when the interval runs out.
        Receive(Used(c.slot + 1, "0"));
        connection.sent.clear();
        headless.Advance(c.interval - 0.05);
        EXPECT_TRUE(Casts().empty()) << c.slot;
        headless.Advance(0.1);
        EXPECT_EQ(Casts(), std::vector{Text::Format("u_s {0} 3 2003", c.slot)}) << "repeated: " << c.slot;
    }
    // Answers the last repeat, so that the lost target is what stops the next one; the 2 s below
    // are longer than the 1.5 s interval.
    Receive(Used(2, "0"));
    App().targetHud->SetTarget(0, 0);
    connection.sent.clear();
    headless.Advance(2);
    EXPECT_TRUE(Casts().empty());
    EXPECT_FALSE(Casting().repeatingAttack);
}

TEST_F(SkillsTest, TheCastWindowFollowsTheServer) {
    Receive(MonsterSpawn(2003, {Entry.x + 1, Entry.y}));
    App().targetHud->SetTarget(3, 2003);
    const double sent = headless.Now();
    Casting().Cast(2);
    ASSERT_EQ(Casts().size(), 2u);
    EXPECT_DOUBLE_EQ(Casting().castExpiresAt, sent + 3.0) << "2 s of cast time still give 3 s";
    EXPECT_DOUBLE_EQ(Casting().nextAttack, sent + 0.8);
    EXPECT_EQ(Casting().guriCastSkill, 3);
    EXPECT_TRUE(Casting().CastingAttack(sent + 2.9));

    struct Case {
        const char* packet;
        double window;  // from now; 0 for none
    };
    // The last field cuts 10 or 20 percent off the cast time of 20 tenths: 20 × 90 × 0.001 + 0.5 =
    // 2.3 s. With 15 the full 100 counts, 2.0 + 0.5 = 2.5 s. Skill 9 has no row and so no cast
    // time, which would leave 0.5 s and is raised to 1 s.
    const Case cases[] = {
        {"ct 1 77 3 2003 0 0 3 20", 2.1},  // 20 × 80 × 0.001 + 0.5
        {"ct 1 77 3 2003 0 0 3 10", 2.3},
        {"ct 1 77 3 2003 0 0 3 15", 2.5},  // only 10 and 20 shorten it
        {"ct 1 77 3 2003 0 0 9", 1.0},     // an unknown skill: at least 1 s
    };
    for (const Case& c : cases) {
        Receive(c.packet);
        EXPECT_NEAR(Casting().castExpiresAt, headless.Now() + c.window, 1e-9) << c.packet;
    }
    const double before = Casting().castExpiresAt;
    // Another player's id, type 3 in place of 1, and a packet that ends before the skill.
    for (const char* ignored : {"ct 1 78 3 2003 0 0 3 20", "ct 3 77 3 2003 0 0 3 20", "ct 1 77 3 2003 0 0"}) {
        Receive(ignored);
        EXPECT_EQ(Casting().castExpiresAt, before) << ignored;
    }
}

TEST_F(SkillsTest, UseRepliesEndTheWaitAndSetTheSlotsCooldown) {
    Receive(MonsterSpawn(2003, {Entry.x + 1, Entry.y}));
    struct Case {
        std::string reply;
        std::optional<double> cooldown;  // seconds on slot 5
        bool waitEnds;
    };
    // Slot 5 holds skill 6. A reply for skill 2 ends the wait as well, but its cooldown is not put
    // on slot 5; a reply for caster 78 or one too short changes neither. "0" and "x" leave no
    // entry at all, rather than one that has already run out.
    const std::vector<Case> cases = {
        {Used(6, "40"), 4.0, true},
        {Used(6, "0"), std::nullopt, true},       // no cooldown
        {Used(2, "40"), std::nullopt, true},      // another slot's skill
        {Used(6, "x"), std::nullopt, true},
        {Used(6, "40", 78), std::nullopt, false},  // another caster
        {"su 1 77 3 2003 6 40 -1 0 1 1 1 90 10 0", std::nullopt, false},  // 15 fields
    };
    for (const Case& c : cases) {
        Settle();
        App().targetHud->SetTarget(3, 2003);
        Casting().Cast(5);
        ASSERT_EQ(Casting().awaitingAttackCast, 5);
        Receive(c.reply);
        const auto cooldown = Casting().cooldowns.find(5);
        ASSERT_EQ(cooldown != Casting().cooldowns.end(), c.cooldown.has_value()) << c.reply;
        if (c.cooldown) {
            EXPECT_NEAR(cooldown->second - headless.Now(), *c.cooldown, 1e-9);
        }
        EXPECT_EQ(Casting().awaitingAttackCast == -1, c.waitEnds) << c.reply;
        EXPECT_EQ(Casting().castExpiresAt == 0, c.waitEnds) << c.reply;
    }
    Casting().cooldowns[5] = headless.Now() + 2.2;
    // Whole seconds, rounded up: 2.2 s left gives 3.
    EXPECT_EQ(Casting().SkillCooldownSeconds(5, headless.Now()), 3);
    EXPECT_FALSE(Casting().CanCast(5, headless.Now()));
}

TEST_F(SkillsTest, CancelDropsTheAwaitedAttackOnlyWhenItNamesIt) {
    Receive(MonsterSpawn(2003, {Entry.x + 1, Entry.y}));
    struct Case {
        const char* packet;
        bool dropped;
    };
    // The awaited attack is on monster 2003. Naming that monster or the player himself drops it,
    // as does "cancel 2" with no actor; id 2004, a missing id or a first field of 1 leaves it
    // alone.
    const Case cases[] = {
        {"cancel 0 3 2003", true}, {"cancel 0 3 2004", false}, {"cancel 0 1 77", true},
        {"cancel 2", true},        {"cancel 0 3", false},      {"cancel 1 3 2003", false},
    };
    for (const Case& c : cases) {
        Settle();
        App().targetHud->SetTarget(3, 2003);
        Casting().Cast(0);
        ASSERT_TRUE(Casting().repeatingAttack);
        Receive(c.packet);
        EXPECT_EQ(!Casting().repeatingAttack, c.dropped) << c.packet;
        EXPECT_EQ(Casting().awaitingAttackCast == -1, c.dropped) << c.packet;
    }
}

TEST_F(SkillsTest, ALostReplyExpiresTheCastAndItsRepetition) {
    Receive(MonsterSpawn(2003, {Entry.x + 1, Entry.y}));
    Casting().Cast(0);
    ASSERT_TRUE(Casting().repeatingAttack);
    // The cast window is 3 s: 2.9 s is still inside it, and the 3.1 s reached below are past it.
    // With no "su" coming, the repetition ends together with the wait.
    headless.Advance(2.9);
    EXPECT_TRUE(Casting().repeatingAttack);
    headless.Advance(0.2);
    EXPECT_FALSE(Casting().repeatingAttack);
    EXPECT_EQ(Casting().awaitingAttackCast, -1);
    EXPECT_EQ(Casting().awaitingAttackTarget, ActorKey{});
}

TEST_F(SkillsTest, ThePushedJoystickHoldsThePendingAttackBack) {
    Receive(MonsterSpawn(2003, {Entry.x + 1, Entry.y}));
    App().targetHud->SetTarget(3, 2003);
    // Cast does not give the attack up while the stick is pushed: it keeps it as pending, and the
    // next frame with the stick at rest sends it.
    App().movement->movement = {0.3f, 0};
    Casting().Cast(0);
    EXPECT_TRUE(Casts().empty());
    EXPECT_TRUE(Casting().pendingAttack);
    App().movement->movement = {0, 0};
    headless.Step();
    EXPECT_EQ(Casts(), std::vector<std::string>{"u_s 0 3 2003"}) << "released: the attack goes out";
}

TEST_F(SkillsTest, ATargetOneCellOutOfRangeIsWalkedToFirst) {
    const Cell target{Entry.x + 2, Entry.y};
    Receive(MonsterSpawn(2003, target));
    App().targetHud->SetTarget(3, 2003);
    Casting().Cast(0);
    EXPECT_TRUE(Casts().empty());
    ASSERT_TRUE(App().movement->walkRoute) << "a path into range";
    EXPECT_EQ(Casting().attackRouteTarget, target);
    // Walks for up to 2 s in steps of 0.1 s; the loop stops at the first cast, so that no repeat
    // gets into the comparison.
    for (int frame = 0; frame < 20 && Casts().empty(); ++frame) headless.Advance(0.1);
    EXPECT_EQ(Casts(), std::vector<std::string>{"u_s 0 3 2003"});
    EXPECT_TRUE(MobileNavigation::WithinWalkRange(App().movement->predictedCell, target, 1));
    EXPECT_EQ(connection.SentStartingWith({"walk"}).size(), 1u) << "the position confirmed before the cast";
}

TEST_F(SkillsTest, AHeldJoystickKeepsThePendingAttackWaiting) {
    Receive(MonsterSpawn(2003, {Entry.x + 4, Entry.y}));
    App().targetHud->SetTarget(3, 2003);
    App().movement->joystickPointer = 1;
    Casting().Cast(0);
    headless.Step();
    EXPECT_TRUE(Casting().pendingAttack);
    EXPECT_FALSE(App().movement->walkRoute) << "no route while the joystick is held";
    App().movement->joystickPointer = -1;
    headless.Step();
    EXPECT_TRUE(App().movement->walkRoute);
}

TEST_F(SkillsTest, AnUnreachableTargetSaysSo) {
    // A cell walled in on every side: no open cell within a step of it.
    MobileNavigation& grid = App().world->Navigation();
    // True for a cell whose 3 × 3 block lies inside the grid and has no walkable cell, itself
    // included. The jab reaches 1 cell, so there is no place to attack from.
    const auto walledIn = [&grid](Cell cell) {
        for (std::int32_t dy = -1; dy <= 1; ++dy) {
            for (std::int32_t dx = -1; dx <= 1; ++dx) {
                if (!grid.Contains(cell.x + dx, cell.y + dy) || grid.IsWalkable(cell.x + dx, cell.y + dy)) return false;
            }
        }
        return true;
    };
    std::optional<Cell> far;
    for (std::int32_t y = 1; y + 1 < grid.Height() && !far; ++y) {
        for (std::int32_t x = 1; x + 1 < grid.Width() && !far; ++x) {
            if (walledIn({x, y})) far = Cell{x, y};
        }
    }
    ASSERT_TRUE(far);
    Receive(MonsterSpawn(2009, *far));
    App().targetHud->SetTarget(3, 2009);
    Casting().Cast(0);
    EXPECT_EQ(Hint(), "No path to the target.");
    EXPECT_FALSE(Casting().pendingAttack);
    EXPECT_FALSE(Casting().repeatingAttack);
    EXPECT_TRUE(Casts().empty());
}

TEST_F(SkillsTest, AMaskedSkillOnAMonsterGoesWithItsAreaUnderOneSend) {
    Receive(MonsterSpawn(2003, {Entry.x + 1, Entry.y}));
    Receive(MonsterSpawn(2004, {Entry.x + 2, Entry.y}));
    Receive(PlayerSpawn(88, {Entry.x, Entry.y + 1}));
    App().targetHud->SetTarget(3, 2003);
    Casting().Cast(2);
    const std::vector<std::string> sent = Casts();
    ASSERT_EQ(sent.size(), 2u);
    // The expected packet comes from the same SkillCellTargets, given the player's cell, the
    // target's cell and the mask of vnum 3; what is checked is that Cast passes these on and sends
    // the area first.
    EXPECT_EQ(sent[0],
              App().world->SkillCellTargets(Entry, {Entry.x + 1, Entry.y}, 2003, Casting().skillCellMasks.at(3)));
    EXPECT_TRUE(sent[0].starts_with("mtlist "));
    EXPECT_EQ(sent[1], "u_s 2 3 2003");

    Settle();
    App().targetHud->SetTarget(1, 88);
    connection.sent.clear();
    Casting().Cast(2);
    EXPECT_EQ(Casts(), std::vector<std::string>{"u_s 2 1 88"}) << "on a player it goes alone";
}

TEST_F(SkillsTest, TheCastGate) {
    const double now = headless.Now();
    EXPECT_TRUE(Casting().CanCast(0, now));
    EXPECT_FALSE(Casting().CanCast(-1, now));
    struct Case {
        const char* what;
        std::function<void(MobileApp&)> set;
    };
    // Of these conditions the cooldown alone belongs to one slot, so slot 1 stays castable just in
    // that case; the others close the gate for both slots.
    const std::vector<Case> cases = {
        {"spectating a duel", [](MobileApp& app) { app.arena->duelMode = 3; }},
        {"the miniland editor", [](MobileApp& app) { app.miniland->minilandEdit = Miniland::MinilandEdit::Place; }},
        {"a guri teleport", [](MobileApp& app) { app.guri->guriTeleportExpires = 5; }},
        {"barred from attacking", [](MobileApp& app) { app.movement->attackBlocked = true; }},
        {"casting", [now](MobileApp& app) { app.skills->castExpiresAt = now + 1; }},
        {"too soon", [now](MobileApp& app) { app.skills->nextAttack = now + 1; }},
        {"cooling down", [now](MobileApp& app) { app.skills->cooldowns[0] = now + 1; }},
        {"no world", [](MobileApp& app) { app.worldLoaded = false; }},
    };
    for (const Case& c : cases) {
        MobileApp& app = App();
        // The three saved values, the two flags and Settle together undo a case; a condition left
        // over would make the next case pass for the wrong reason.
        const auto duel = app.arena->duelMode;
        const auto edit = app.miniland->minilandEdit;
        const auto guri = app.guri->guriTeleportExpires;
        c.set(app);
        EXPECT_FALSE(Casting().CanCast(0, now)) << c.what;
        EXPECT_TRUE(Casting().CanCast(1, now) == (std::string(c.what) == "cooling down")) << c.what;
        app.arena->duelMode = duel;
        app.miniland->minilandEdit = edit;
        app.guri->guriTeleportExpires = guri;
        app.movement->attackBlocked = false;
        app.worldLoaded = true;
        Settle();
    }
}

}  // namespace
}  // namespace quorvel
