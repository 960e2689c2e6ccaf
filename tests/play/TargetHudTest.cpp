/*
 * Feeds game server packet lines through a recording connection into a headless app and checks
 * what the target HUD makes of them: the selection, the records by actor key, the panel, the head
 * gauges and the status queries sent back. Spawn and PlayerSpawn build the lines, and the
 * fixture's Receive delivers one and runs a frame. A spawn has to come before SetTarget, because
 * selecting an actor without a record clears the selection. SetTarget called directly runs no
 * frame, so a test steps once more where it reads what a frame updates.
 */
#include "play/TargetHud.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "app/MobileApp.h"
#include "platform/core/Text.h"
#include "platform/engine/SceneObject.h"
#include "platform/scene/Camera.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "play/PlayerActions.h"
#include "play/SceneTaps.h"
#include "play/StatusHud.h"
#include "play/WorldFrame.h"
#include "support/ActorViewport.h"
#include "support/HeadlessApp.h"
#include "world/MobileSceneActor.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

constexpr std::int32_t Player = 77;
constexpr Cell Entry = HeadlessApp::EntryCell;

// A monster or NPC spawn as the game server writes it: number, id, cell, vitals and, from field 16 on, the name
// field, the elite flag at 19 and the owner relation at 11 and 12.
std::string Spawn(std::int32_t type, std::int32_t vnum, std::int32_t id, Cell cell, std::int32_t hp = 100,
                  std::int32_t mp = 100, std::string_view name = "-", std::string_view elite = "0",
                  std::string_view relation = "0 -1") {
    // Fields count from 0 at "in", so vitals land at 7 and 8. The relation has to be exactly two
    // words, because it fills fields 11 and 12; one word more or less would shift the name away
    // from 16 and the elite flag away from 19.
    return Text::Format("in {0} {1} {2} {3} {4} 2 {5} {6} 0 0 {7} 1 0 -1 {8} 0 -1 {9} 0 0 0 0 0", type, vnum, id,
                        cell.x, cell.y, hp, mp, relation, name, elite);
}

// A player spawn of `count` fields (24 at least): level at 29 when there are 30.
std::string PlayerSpawn(std::int32_t id, Cell cell, std::size_t count = 30, std::string_view element = "2") {
    // Name, id, cell, gender 1, class 3, 64% and 32%, element 2, morph 5.
    std::string line =
        Text::Format("in 1 Nyx^Vale - {0} {1} {2} 2 0 1 0 0 3 -1 64 32 0 0 0 {3} 0 0 0 5", id, cell.x, cell.y, element);
    // The line above already holds fields 0 to 23, with the morph last. A count of 27 appends
    // three zeros and no level, 30 ends with the level 41, and a count below 24 still gives 24
    // fields.
    for (std::size_t field = 24; field < count; ++field) line += field == 29 ? " 41" : " 0";
    return line;
}

// The status queries in the order they were sent. It reads everything recorded so far, so a test
// that counts queries clears the sent list first.
std::vector<std::string> Queries(const RecordingConnection& connection) {
    std::vector<std::string> queries;
    std::ranges::copy_if(connection.sent, std::back_inserter(queries),
                         [](const std::string& packet) { return packet.starts_with("ncif"); });
    return queries;
}

class TargetHudTest : public ::testing::Test {
protected:
    TargetHudTest() : connection(headless.EnterWorld(Player)) {}

    MobileApp& App() { return headless.App(); }
    TargetHud& Hud() { return *App().targetHud; }

    // Delivers a packet and runs one frame, so that checks after it see both what the packet
    // handler changed and what the HUD updates once a frame.
    void Receive(const std::string& packet) {
        connection.Receive(packet);
        headless.Step();
    }
    // The width the HUD gave an image, laid out or not.
    static float Width(const ImageRef& image) {
        // Reads the style property rather than the laid-out bounds. The value is a variant, and
        // std::get throws if the width was set as something other than a length.
        return std::get<ui::Length>(*image->Style().Get(ui::PropertyId::Width)).value;
    }

    // Must stay declared before the connection: members are initialised in declaration order, and
    // the constructor takes the connection from this app's EnterWorld. The reference stays bound
    // to that first connection.
    HeadlessApp headless;
    RecordingConnection& connection;
};

TEST_F(TargetHudTest, ATapOnAMonsterSelectsItAndQueriesItsStatusOncePerSecond) {
    Receive(Spawn(3, 2, 2003, {Entry.x + 3, Entry.y}, 45, 80));
    ASSERT_NE(App().world->FindActor(3, 2003), nullptr);
    // Drops what entering the world and the spawn sent, so that the counts below start at the tap.
    connection.sent.clear();
    App().sceneTaps->TapScene(ActorViewport(*App().world, 3, 2003));
    headless.Step();

    EXPECT_EQ(Hud().selectedTarget, (ActorKey{3, 2003}));
    EXPECT_EQ(App().world->selectedActor, App().world->FindActor(3, 2003));
    ASSERT_NE(App().world->selectionMarker, nullptr);
    EXPECT_TRUE(App().world->selectionMarker->ActiveSelf());
    EXPECT_TRUE(Hud().targetPanel->IsDisplayed());
    EXPECT_EQ(Hud().targetName->Text(), "Thorn Boar") << "the catalog's name";
    EXPECT_EQ(Hud().targetLevel->Text(), "5");
    EXPECT_EQ(Hud().targetHp->GetTexture(), Hud().targetYellow);
    // A full panel bar is 105 wide, so 45 percent gives 47.25 and 80 percent gives 84.
    EXPECT_FLOAT_EQ(Width(Hud().targetHp), 0.45f * 105);
    EXPECT_FLOAT_EQ(Width(Hud().targetMp), 0.8f * 105);
    EXPECT_EQ(Queries(connection), std::vector<std::string>{"ncif 3 2003"}) << "at once";

    // Half a second after the first query none is due; the second half completes the second and
    // brings the next one. The thirty short frames after that check that the interval holds across
    // many small steps, three more queries and not one a frame.
    headless.Advance(0.5);
    EXPECT_EQ(Queries(connection).size(), 1u);
    headless.Advance(0.5);
    EXPECT_EQ(Queries(connection).size(), 2u);
    for (int i = 0; i < 30; ++i) headless.Advance(0.1);
    EXPECT_EQ(Queries(connection).size(), 5u) << "one a second over three more seconds";

    // The answer updates the panel, its level included, and the buff row from the catalog's icons.
    Receive("st 3 2003 6 15 0 0 0 2 9 3");
    // In the answer, field 3 is the level, 4 and 5 are the vitals in percent, and the cards start
    // at field 8. Card 9 has no icon, yet it keeps its place in the row: card 3 stays in the third
    // image instead of moving up to the second.
    EXPECT_EQ(Hud().targetLevel->Text(), "6");
    EXPECT_EQ(Hud().targetHp->GetTexture(), Hud().targetRed);
    EXPECT_EQ(Hud().targetSceneHp->GetTexture(), Hud().targetRed);
    EXPECT_EQ(Width(Hud().targetMp), 0);
    EXPECT_EQ(Hud().targetBuffs[0]->GetTexture(), TargetHud::TargetIcon(19002));
    EXPECT_EQ(Hud().targetBuffs[1]->GetTexture(), nullptr) << "an unknown card";
    EXPECT_EQ(Hud().targetBuffs[2]->GetTexture(), TargetHud::TargetIcon(19003));
    EXPECT_EQ(Hud().targetBuffs[3]->GetTexture(), nullptr);
    Receive("st 3 2003 6 15 0 0 0");
    EXPECT_EQ(Hud().targetBuffs[0]->GetTexture(), nullptr) << "8 fields empty every buff image";
}

// Below 20 the bar is red, from 20 yellow and from 50 green. The panel bar keeps its fraction
// while the head bar, 50 wide when full, is rounded with halves going to the even number: 25
// percent is 12.5 and becomes 12, 75 percent is 37.5 and becomes 38. Values outside 0 to 100 are
// clamped, so 150 fills both bars and -5 empties them.
TEST_F(TargetHudTest, HitPointsPickTheColourAndRoundTheHeadBarToEven) {
    Receive(Spawn(3, 1, 2001, {Entry.x + 2, Entry.y}));
    Hud().SetTarget(3, 2001);
    struct Case {
        std::int32_t hp;
        const std::shared_ptr<const ui::Texture>& color;
        float panel;
        float head;
    };
    const Case cases[] = {
        {19, Hud().targetRed, 19.95f, 10},  {20, Hud().targetYellow, 21, 10},     {49, Hud().targetYellow, 51.45f, 24},
        {50, Hud().targetGreen, 52.5f, 25}, {25, Hud().targetYellow, 26.25f, 12}, {75, Hud().targetGreen, 78.75f, 38},
        {150, Hud().targetGreen, 105, 50},  {-5, Hud().targetRed, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hp);
        // The same number goes into both vitals, so one case also checks the mana bar over the
        // head.
        Receive(Text::Format("st 3 2001 2 {0} {0} 0 0", c.hp));
        EXPECT_EQ(Hud().targetHp->GetTexture(), c.color);
        EXPECT_NEAR(Width(Hud().targetHp), c.panel, 1e-4);
        EXPECT_EQ(Width(Hud().targetSceneHp), c.head);
        EXPECT_EQ(Width(Hud().targetSceneMp), c.head);
    }
}

TEST_F(TargetHudTest, TheHeadGaugesFollowTheSelectedActorAndHideWithoutHitPoints) {
    Receive(Spawn(3, 1, 2001, {Entry.x + 2, Entry.y}));
    Hud().SetTarget(3, 2001);
    MobileWorld& world = *App().world;
    // The actor walks while the loop runs, so marker and gauges have to be placed anew from its
    // current head in each frame and not once at selection.
    world.MoveActor(3, 2001, Entry.x + 5, Entry.y + 2, 10);
    for (int frame = 0; frame < 3; ++frame) {
        headless.Advance(0.05);
        const MobileSceneActor& actor = *world.FindActor(3, 2001);
        const glm::vec3 marker = world.selectionMarker->GetTransform().WorldPosition();
        EXPECT_LT(glm::length(marker - (actor.HeadPoint() + glm::vec3(0, 0.2f, 0))), 1e-4f)
            << "the marker over the head";
        glm::vec2 head;
        ASSERT_TRUE(world.TryGetSelectedScreenPoint(head));
        const ui::Vec2 expected = App().panel->ScreenToPanel({head.x, head.y});
        ASSERT_TRUE(Hud().targetSceneGauges->IsDisplayed());
        const ui::Rect gauges = Hud().targetSceneGauges->WorldBound();
        // The gauges are 50 wide, so their left edge is 25 left of the head point, and their top
        // is 8 above it.
        EXPECT_NEAR(gauges.x, expected.x - 25, 0.5f);
        EXPECT_NEAR(gauges.y, expected.y - 8, 0.5f);
    }
    // Without this the loop could pass on an actor that stood still, and would prove nothing about
    // following.
    EXPECT_FALSE(world.FindActor(3, 2001)->Cell == (Cell{Entry.x + 2, Entry.y})) << "it did move";

    // Mana is left at 50 to show that hit points alone decide whether the gauges are hidden.
    Receive("st 3 2001 2 0 50 0 0");
    headless.Step();
    EXPECT_FALSE(Hud().targetSceneGauges->IsDisplayed());
    EXPECT_TRUE(Hud().targetPanel->IsDisplayed()) << "the panel stays";
}

TEST_F(TargetHudTest, SelectionRefusesTheOwnPlayerAndStrangersAndKeepsARepeatQuiet) {
    Receive(Spawn(3, 1, 2001, {Entry.x + 2, Entry.y}));
    Hud().SetTarget(3, 2001);
    // The first selection has already sent its query, so the list is emptied before the repeat.
    connection.sent.clear();
    App().worldFrame->target->SetText("Select a target.");
    Hud().SetTarget(3, 2001);
    EXPECT_EQ(Queries(connection).size(), 0u) << "already selected: no query";
    EXPECT_EQ(App().worldFrame->target->Text(), "") << "but the hint line empties";

    // Choosing the own player is not ignored but drops the current target, as does an unknown id
    // further down. The marker goes at once, while the panel is checked after a frame.
    Hud().SetTarget(1, Player);
    EXPECT_EQ(Hud().selectedTarget, ActorKey{});
    EXPECT_FALSE(App().world->selectionMarker->ActiveSelf());
    headless.Step();
    EXPECT_FALSE(Hud().targetPanel->IsDisplayed());
    EXPECT_TRUE(Hud().targetEntities.contains({1, Player})) << "the local record exists for the others";
    // Selects the monster again first, so that the empty selection afterwards is the work of the
    // unknown id.
    Hud().SetTarget(3, 2001);
    Hud().SetTarget(3, 4242);
    EXPECT_EQ(Hud().selectedTarget, ActorKey{}) << "never announced";
}

// Losing the selection and losing the record are separate: a death clears the target but keeps its
// record, and "out" removes both. The two "su" lines differ in fields 11 and 12 alone, where 0 0
// ends the selection and 1 40 keeps it. An "out" without an id changes nothing.
TEST_F(TargetHudTest, PacketsClearTheSelectionAsTheyShould) {
    Receive(Spawn(3, 1, 2001, {Entry.x + 2, Entry.y}));
    Receive(Spawn(3, 1, 2002, {Entry.x + 3, Entry.y}, 90));
    struct Case {
        const char* packet;
        bool cleared;
        bool recordStays;
    };
    const Case cases[] = {
        {"die 3 2001", true, true},
        {"die 3 2002", false, true},
        {"cancel 2", true, true},
        {"cancel 1", false, true},
        {"su 1 77 3 2001 1 0 0 0 0 0 0 0 0 0 0 0", true, true},
        {"su 1 77 3 2001 1 0 0 0 0 0 1 40 0 0 0 0", false, true},
        {"out 3 2001", true, false},
        {"out 3", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.packet);
        // Spawns the monster again in each round, because an earlier case may have removed its
        // record, and selecting it would then fail.
        Receive(Spawn(3, 1, 2001, {Entry.x + 2, Entry.y}));
        Hud().SetTarget(3, 2001);
        ASSERT_EQ(Hud().selectedTarget, (ActorKey{3, 2001}));
        Receive(c.packet);
        EXPECT_EQ(Hud().selectedTarget == ActorKey{}, c.cleared);
        EXPECT_EQ(Hud().targetEntities.contains({3, 2001}), c.recordStays);
    }
    // A hit on another actor only updates its hit points; a status of another changes nothing.
    Receive(Spawn(3, 1, 2001, {Entry.x + 2, Entry.y}));
    Hud().SetTarget(3, 2001);
    Receive("su 1 77 3 2002 1 0 0 0 0 0 0 30 0 0 0 0");
    EXPECT_EQ(Hud().selectedTarget, (ActorKey{3, 2001}));
    // The hit lowers the record from outside the selection: field 12 carries the new hit points.
    EXPECT_EQ(Hud().targetEntities.at({3, 2002})->Hp, 30);
    Receive("st 3 2002 9 10 10 0 0");
    EXPECT_EQ(Hud().targetEntities.at({3, 2002})->Level, 2) << "not even its level";
    // Selecting a dead actor again is allowed until its removal.
    Receive("die 3 2001");
    // This works because the record outlives the death; after an "out" the same call would clear
    // the selection.
    Hud().SetTarget(3, 2001);
    EXPECT_EQ(Hud().selectedTarget, (ActorKey{3, 2001}));
}

TEST_F(TargetHudTest, SpawnsFillTheTable) {
    // The vitals of 5 are there to be ignored, and the relation "1 77" puts the owner at field 12.
    // A caret in a name stands for a space.
    Receive(Spawn(2, 301, 101, {Entry.x - 2, Entry.y}, 5, 5, "Old^Tom", "0", "1 77"));
    Receive(Spawn(3, 3, 2004, {Entry.x + 4, Entry.y}, 70, 60, "-", "elite"));
    Receive(Spawn(3, 99, 2005, {Entry.x + 5, Entry.y}, 70, 60, "-", "elite"));
    Receive(PlayerSpawn(5, {Entry.x + 1, Entry.y + 1}));
    Receive(PlayerSpawn(6, {Entry.x + 1, Entry.y + 2}, 27));
    Receive("in 1 Short - 7 1 1 2 0");

    const auto& npc = *Hud().targetEntities.at({2, 101});
    EXPECT_EQ(npc.Name, "Old Tom");
    EXPECT_EQ(npc.Owner, 77);
    EXPECT_EQ(npc.Hp, 100) << "an NPC keeps full vitals";
    EXPECT_EQ(npc.Level, 30);
    EXPECT_EQ(npc.Portrait, 2301);
    const auto& elite = *Hud().targetEntities.at({3, 2004});
    // The catalog's name with the elite prefix in front. Type 99 has no name to put it before, so
    // its name stays empty.
    EXPECT_EQ(elite.Name, "Elite Ember Wisp");
    EXPECT_EQ(elite.Hp, 70);
    EXPECT_EQ(elite.Mp, 60);
    EXPECT_EQ(elite.Race, 18103);
    EXPECT_EQ(Hud().targetEntities.at({3, 2005})->Name, "") << "no name anywhere: no prefix either";
    const auto& player = *Hud().targetEntities.at({1, 5});
    EXPECT_EQ(player.Name, "Nyx Vale");
    EXPECT_EQ(player.Class, 3);
    EXPECT_EQ(player.Gender, 1);
    EXPECT_EQ(player.Morph, 5);
    EXPECT_EQ(player.Level, 41);
    EXPECT_EQ(player.Hp, 64);
    // The icon is 17100 plus the element, so element 2 gives 17102.
    EXPECT_EQ(player.Element, 17102);
    EXPECT_EQ(Hud().targetEntities.at({1, 6})->Level, 0);
    EXPECT_FALSE(Hud().targetEntities.contains({1, 7})) << "a player spawn under 24 fields";
    // The element icon of the four elements; the neutral one for none and for what is no element.
    std::int32_t id = 10;
    // Elements outside 0 to 4 and text that is no number fall back to 17100. The largest 32-bit
    // value shows why the range has to be tested before the sum: adding 17100 to it would
    // overflow.
    for (const auto& [element, icon] :
         {std::pair{"4", 17104}, {"0", 17100}, {"5", 17100}, {"-1", 17100}, {"2147483647", 17100}, {"x", 17100}}) {
        Receive(PlayerSpawn(++id, {Entry.x + 2, Entry.y + 2}, 30, element));
        EXPECT_EQ(Hud().targetEntities.at({1, id})->Element, icon) << element;
    }

    // Player 6 came with 27 fields and so has level 0, which is shown as an empty label rather
    // than a zero.
    Hud().SetTarget(1, 6);
    headless.Step();
    EXPECT_EQ(Hud().targetLevel->Text(), "") << "level 0 shows nothing";
    EXPECT_TRUE(App().playerActionBar->playerActions->IsDisplayed()) << "another player: the action bar";
    EXPECT_EQ(Hud().targetPortrait->GetTexture(), StatusHud::CharacterPortrait(3, 1, 5));
    Receive("c_mode 1 6 9 0");
    EXPECT_EQ(Hud().targetEntities.at({1, 6})->Morph, 9);
    // A new spawn replaces the record whole; a holder of the old one keeps its values.
    const auto old = Hud().targetEntities.at({2, 101});
    // The same id with another type. The old pointer still reads the first name, so the handler
    // has to put a new record in the table and not write over the one there.
    Receive(Spawn(2, 302, 101, {Entry.x - 2, Entry.y}));
    EXPECT_EQ(old->Name, "Old Tom");
    EXPECT_EQ(Hud().targetEntities.at({2, 101})->Name, "Innkeeper");
}

// A worn fairy sets rate and element icon together, and a rate of 0 still has its tooltip; -1 is
// the rate without a fairy. Element 5 gives icon 0 here, unlike a spawn, which falls back to
// 17100.
TEST_F(TargetHudTest, AFairySetsTheKnownPlayersRateAndElementIcon) {
    struct Case {
        MobileFairyState fairy;
        std::int32_t rate, element;
        std::string tooltip;
    };
    const Case cases[] = {
        {{.Worn = true, .Element = 2, .Rate = 35}, 35, 17102, "35% element rate"},
        {{.Worn = true, .Element = 4, .Rate = 0}, 0, 17104, "0% element rate"},
        {{.Worn = true, .Element = 5, .Rate = 20}, 20, 0, "20% element rate"},  // no element icon past 4
        {{.Worn = false, .Element = 2, .Rate = 35}, -1, 0, ""},
    };
    Receive(PlayerSpawn(5, {Entry.x + 1, Entry.y + 1}));
    Hud().SetTarget(1, 5);
    headless.Step();
    for (const Case& c : cases) {
        // No frame runs between this call and the tooltip check, so the update itself has to
        // redraw the panel of the selected player.
        Hud().UpdateTargetFairy(5, c.fairy);
        const auto& player = *Hud().targetEntities.at({1, 5});
        EXPECT_EQ(player.FairyRate, c.rate) << c.tooltip;
        EXPECT_EQ(player.Element, c.element) << c.tooltip;
        EXPECT_EQ(Hud().targetElement->Tooltip(), c.tooltip) << "the selected player's panel is redrawn";
    }
    Hud().UpdateTargetFairy(404, {.Worn = true, .Element = 1, .Rate = 10});
    EXPECT_FALSE(Hud().targetEntities.contains({1, 404})) << "an unknown player changes nothing";
}

}  // namespace
}  // namespace quorvel
