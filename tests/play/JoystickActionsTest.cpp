/*
 * Checks the attack and pick-up buttons beside the joystick in the headless app. Monsters arrive
 * as packets, while attacks, ground items and cooldowns are written straight into their owners,
 * and a frame is then stepped so that the buttons take up the new state. A press on an attack
 * button first selects and arms a monster, and the armed id is dropped when the selected target
 * changes.
 */
#include "play/JoystickActions.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "app/MobileApp.h"
#include "combat/Skills.h"
#include "economy/GroundItems.h"
#include "platform/core/Preferences.h"
#include "platform/core/Text.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "play/TargetHud.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

constexpr std::int32_t Player = 77;
constexpr Cell Entry = HeadlessApp::EntryCell;

// The leading 3 is the kind of actor. It comes back as the first part of the selected target's key
// and in the packet that removes the monster.
std::string MonsterSpawn(std::int32_t id, Cell cell) {
    return Text::Format("in 3 2 {0} {1} {2} 2 100 100 0 0 0 -1 1 0 -1 - 0 -1 0 0 0 0 0 0", id, cell.x, cell.y);
}

class JoystickActionsTest : public ::testing::Test {
protected:
    JoystickActionsTest() : connection(headless.EnterWorld(Player)) {}

    MobileApp& App() { return headless.App(); }
    JoystickActions& Actions() { return *App().joystickActions; }
    void Receive(const std::string& packet) {
        connection.Receive(packet);
        headless.Step();
    }
    // Reads the position from the style rather than from the layout, so the property must have
    // been set as a length.
    static float Left(const ui::Element& element) {
        return std::get<ui::Length>(*element.Style().Get(ui::PropertyId::Left)).value;
    }
    // A zero stands for no attack in that slot. The icons are refreshed by hand because the pair
    // is written directly and not received from the server.
    void Attacks(std::int32_t primary, std::int32_t secondary) {
        App().skills->basicAttacks = {primary, secondary};
        App().skills->RefreshJoystickAttackIcons();
        headless.Step();
    }

    // Must stay above the connection: members are built in declaration order, and the connection's
    // initializer calls EnterWorld on this one.
    HeadlessApp headless;
    RecordingConnection& connection;
};

TEST_F(JoystickActionsTest, AttackButtonsFollowTheBasicAttacksAndTheSwapOption) {
    Attacks(200, 201);
    EXPECT_EQ(Left(*Actions().joystickAttack), 110);
    EXPECT_EQ(Left(*Actions().joystickSecondaryAttack), 4);
    EXPECT_TRUE(Actions().joystickSecondaryAttack->IsDisplayed());
    headless.Prefs().SetInt("quorvel.options.swap-basic-attacks", 1);
    // The option is written straight into the preferences, so the layout has to be asked for
    // before the buttons trade places.
    Actions().LayoutJoystickAttacks();
    EXPECT_EQ(Left(*Actions().joystickAttack), 4);
    EXPECT_EQ(Left(*Actions().joystickSecondaryAttack), 110);
    Attacks(200, 0);
    // A lone attack button sits at 64, between the two places used for a pair, even though the
    // swap is still on.
    EXPECT_EQ(Left(*Actions().joystickAttack), 64);
    EXPECT_FALSE(Actions().joystickSecondaryAttack->IsDisplayed());
    EXPECT_EQ(Left(*Actions().joystickLoot), 156);
}

TEST_F(JoystickActionsTest, AFirstPressSelectsAndArmsTheNearestMonster) {
    Attacks(200, 0);
    Receive(MonsterSpawn(2003, {Entry.x + 2, Entry.y}));
    EXPECT_TRUE(Actions().joystickAttack->EnabledSelf());
    EXPECT_EQ(Actions().joystickAttackIcon->Tint(), (ui::Color{1, 1, 1, 1}));
    headless.Tap(*Actions().joystickAttack);
    EXPECT_EQ(App().targetHud->selectedTarget, (ActorKey{3, 2003}));
    EXPECT_EQ(Actions().armedJoystickTarget, 2003);
    EXPECT_TRUE(Actions().joystickAttack->HasClass("joystick-action-armed"));

    Receive(MonsterSpawn(2004, {Entry.x - 1, Entry.y}));
    App().targetHud->SetTarget(3, 2004);
    headless.Step();
    // The armed id belonged to 2003, so selecting 2004 clears it on the next frame. A further
    // press is needed to arm the new target.
    EXPECT_EQ(Actions().armedJoystickTarget, 0);
    EXPECT_FALSE(Actions().joystickAttack->HasClass("joystick-action-armed"));
    Actions().AttackFromJoystick(0);
    EXPECT_EQ(Actions().armedJoystickTarget, 2004);
}

TEST_F(JoystickActionsTest, WithoutAMonsterOrABasicAttackTheButtonsStayDisabled) {
    Attacks(0, 0);
    Receive(MonsterSpawn(2003, {Entry.x + 2, Entry.y}));
    EXPECT_FALSE(Actions().joystickAttack->EnabledSelf());
    Actions().AttackFromJoystick(0);
    EXPECT_EQ(App().targetHud->selectedTarget, ActorKey{});
    Attacks(200, 0);
    // At 11 cells the monster is too far to enable the button. The nearer one is removed so that
    // it cannot keep the button on.
    Receive(MonsterSpawn(2005, {Entry.x + 11, Entry.y}));
    Receive("out 3 2003");
    EXPECT_FALSE(Actions().joystickAttack->EnabledSelf());
}

TEST_F(JoystickActionsTest, LootThreeCellsAwayEnablesPickUp) {
    EXPECT_FALSE(Actions().joystickLoot->EnabledSelf());
    App().groundItems->groundItems[5].Cell = {Entry.x + 3, Entry.y};
    headless.Step();
    EXPECT_TRUE(Actions().joystickLoot->EnabledSelf());
    // Three cells along x and one along y are too far, although the longer axis is still 3. The
    // reach is therefore not measured by the longer axis alone.
    App().groundItems->groundItems[5].Cell.y += 1;
    headless.Step();
    EXPECT_FALSE(Actions().joystickLoot->EnabledSelf());
}

TEST_F(JoystickActionsTest, TheCooldownShowsWholeSecondsLeft) {
    Attacks(200, 0);
    Receive(MonsterSpawn(2003, {Entry.x + 2, Entry.y}));
    // A cooldown is stored as the moment it ends. With 2.2 s left the label rounds up to 3, and
    // after 2.3 s it is empty.
    App().skills->cooldowns[0] = headless.Now() + 2.2;
    headless.Step();
    EXPECT_EQ(Actions().joystickAttackCooldown->Text(), "3");
    headless.Advance(2.3);
    EXPECT_EQ(Actions().joystickAttackCooldown->Text(), "");
}

}  // namespace
}  // namespace quorvel
