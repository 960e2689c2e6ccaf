/*
 * Checks how a player's look is put together from separate sources: character info, form changes,
 * visible equipment, worn equipment and fairies. The first tests cover the parsing of gear lists
 * and the wing rule by themselves. The packet tests then feed lines through a fake connection into
 * a running app and compare the actor in the world with the records kept for the local player.
 * Each packet replaces just the parts it carries, so the order of the lines within a test matters.
 * The last two tests call the appearance object directly, without entering the world.
 */
#include "world/PlayerAppearance.h"

#include <gtest/gtest.h>

#include <utility>

#include "app/MobileApp.h"
#include "play/StatusHud.h"
#include "support/HeadlessApp.h"
#include "support/RecordingConnection.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

// The position in the list picks the slot, and in the long case each value is its position plus
// one: Primary is at 0, Armor at 1, Hat at 2, Secondary at 5, Mask at 9. Positions without a slot,
// and a seventeenth entry, are ignored. A negative, unreadable or too large number leaves its slot
// empty but still takes up its place, so the 3 in the last case lands in Hat.
TEST(MobileWornGear, FromSpawnReadsTheListBySlot) {
    struct Case {
        const char* text;
        MobileWornGear gear;
    };
    const Case cases[] = {
        {"1.2", {.Armor = 2, .Primary = 1}},
        {"-5.2", {.Armor = 2}},
        {"", {}},
        {"-1", {}},
        {"1.2.3.4.5.6.7.8.9.10.11.12.13.14.15.16.17",
         {.Armor = 2, .Hat = 3, .Mask = 10, .Secondary = 6, .Primary = 1, .Fairy = 11, .CostumeSuit = 14,
          .CostumeHat = 15, .WeaponSkin = 16}},
        {"x.99999999999.3", {.Hat = 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MobileWornGear::FromSpawn(c.text), c.gear);
    }
}

TEST(MobileWornGear, TheVisualListAndTheWornEquipmentFillTheirSlots) {
    EXPECT_EQ(MobileWornGear::FromVisualList(""), MobileWornGear{});
    // This list has an order of its own, starting with Hat, Armor and Primary, so it cannot be
    // read with FromSpawn. Entries 5 to 8 hold Fairy, CostumeSuit, CostumeHat and WeaponSkin; the
    // tenth entry has no slot.
    EXPECT_EQ(MobileWornGear::FromVisualList("31.21.1.-1.x.8.9.10.11.12"),
              (MobileWornGear{.Armor = 21, .Hat = 31, .Primary = 1, .Fairy = 8, .CostumeSuit = 9, .CostumeHat = 10,
                              .WeaponSkin = 11}));
    EXPECT_EQ(MobileWornGear::FromEquipment({}), MobileWornGear{});
    // Keys are slot numbers that match the positions in the spawn list. Slot 3 has no counterpart
    // in the gear, so item 42 leaves no trace.
    EXPECT_EQ(MobileWornGear::FromEquipment({{0, 1}, {1, 21}, {2, 31}, {3, 42}, {5, 6}, {9, 7}, {10, 8}, {13, 9},
                                             {14, 10}, {15, 11}}),
              (MobileWornGear{.Armor = 21, .Hat = 31, .Mask = 7, .Secondary = 6, .Primary = 1, .Fairy = 8,
                              .CostumeSuit = 9, .CostumeHat = 10, .WeaponSkin = 11}));
}

// Upgrades from 1 to 20 give an effect, in steps that are not even: 1 and 2 share 1200, 3 gives
// 1201, 9 and 10 share 1204, and 15 to 20 stop at 1209. An upgrade outside that range, or a morph
// without wings such as 0, 20 or 107, gives 0.
TEST(MobileWorld, WingEffectsFollowTheUpgradeForWingedMorphsOnly) {
    const struct {
        std::int32_t morph, upgrade, effect;
    } cases[] = {{2, 0, 0},     {2, -3, 0},    {2, 1, 1200},  {2, 2, 1200},  {2, 3, 1201},   {2, 8, 1203},
                 {2, 10, 1204}, {2, 11, 1205}, {2, 12, 1206}, {2, 14, 1208}, {1, 15, 1209},  {19, 20, 1209},
                 {2, 21, 0},    {20, 12, 0},   {0, 12, 0},    {104, 5, 1202}, {106, 9, 1204}, {107, 9, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(MobileWorld::WingEffectId(c.morph, c.upgrade), c.effect) << c.morph << " " << c.upgrade;
    }
}

// In the world as player 77 on map 1, with another player 5 standing near.
class AppearancePacketsTest : public ::testing::Test {
protected:
    static constexpr std::int32_t Other = 5;

    AppearancePacketsTest() : game(headless.EnterWorld(77)) {
        World().PlacePlayerActor(Other, 50, 52, 2, OtherLook, false);
    }

    // Delivers one line and runs a step, so that its effects are in place before the caller checks
    // them.
    void Feed(const std::string& line) {
        game.Receive(line);
        headless.Step();
    }
    MobileApp& App() { return headless.App(); }
    MobileWorld& World() { return *App().world; }
    // Both lookups dereference the result at once, so they can be used only while the player is in
    // the world. They search again on each call and keep no pointer between packets.
    MobileSceneActor& Avatar() { return *World().PlayerActor(77); }
    MobileSceneActor& OtherActor() { return *World().PlayerActor(Other); }

    static constexpr MobilePlayerAppearance OtherLook{.Class = 1, .Gender = 0, .Hair = 1, .HairColor = 2, .Morph = 0,
                                                     .Gear = {}};
    // The connection reference comes from EnterWorld on this object, so the app has to be
    // declared, and therefore built, first.
    HeadlessApp headless;
    RecordingConnection& game;
};

TEST_F(AppearancePacketsTest, TheLocalLookComesFromCharacterInfoAndRedressesTheAvatar) {
    // Character info carries no gear. The look built from it takes its gear from this record,
    // which is why it is set beforehand.
    App().appearance->localWornGear = MobileWornGear{.Primary = 1};
    // After the id 77 come an unused 0, then gender 1, hair 3, hair colour 4, class 2, another 0
    // and finally morph 6. The same morph also reaches the status display.
    Feed("c_info Aria - -1 -1 - 77 0 1 3 4 2 0 6");
    const MobilePlayerAppearance look{.Class = 2, .Gender = 1, .Hair = 3, .HairColor = 4, .Morph = 6,
                                      .Gear = {.Primary = 1}};
    EXPECT_EQ(App().appearance->localPlayerAppearance, std::pair(77, look));
    EXPECT_EQ(Avatar().Look, look);
    EXPECT_EQ(App().statusHud->statusMorph, 6);

    Feed("c_info Bryn - -1 -1 - 5 0 0 0 0 3 0 0");
    Feed("c_info Aria - -1 -1 - 77 0 1 3 4 2 0");
    Feed("c_info Aria - -1 -1 - x 0 1 3 4 2 0 6");
    EXPECT_EQ(App().appearance->localPlayerAppearance, std::pair(77, look)) << "another id, too short, no id";
}

TEST_F(AppearancePacketsTest, MorphsAndWingsReachTheirPlayer) {
    const struct {
        const char* packet;
        std::int32_t player, morph, wings;
    } cases[] = {
        {"c_mode 1 5 2 12", Other, 2, 1206},
        {"c_mode 1 5 20 12", Other, 20, 0},
        {"c_mode 1 5 3 x", Other, 3, 0},
        {"c_mode 1 5 x 12", Other, 3, 0},  // dropped: no morph
        {"c_mode 3 5 9 12", Other, 3, 0},  // a monster's form
        {"c_mode 1 77 5", 77, 5, 0},
        {"c_mode 1 77 4 7", 77, 4, 1203},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.packet);
        Feed(c.packet);
        const MobileSceneActor& actor = *World().PlayerActor(c.player);
        EXPECT_EQ(actor.Look.Morph, c.morph);
        EXPECT_EQ(actor.WingEffectId, c.wings);
    }
    EXPECT_EQ(App().appearance->localPlayerAppearance->second.Morph, 4) << "the local look holds the morph";
}

TEST_F(AppearancePacketsTest, VisibleEquipmentDressesOthersAndTheLocalLookWithGrades) {
    Feed("c_mode 1 5 2 0");
    // The last two numbers are grades, read with the final digit first: 13 becomes {3, 1} for the
    // weapon and 52 becomes {2, 5} for the armour. The packet has no morph, so the 2 from the line
    // before has to survive.
    Feed("eq 5 0 1 2 3 1 31.21.1.-1.-1.-1.-1.-1.-1 13 52");
    MobilePlayerAppearance dressed{.Class = 1, .Gender = 1, .Hair = 2, .HairColor = 3, .Morph = 2,
                                   .Gear = {.Armor = 21, .Hat = 31, .Primary = 1}};
    EXPECT_EQ(OtherActor().Look, dressed) << "the morph is kept";
    EXPECT_EQ(OtherActor().WeaponGrade(), (MobileEquipmentGrade{3, 1}));
    EXPECT_EQ(OtherActor().ArmorEffect(), MobileEquipmentVisuals::ArmorEffect({2, 5}));

    // Gear is replaced as a whole, so the armour and hat from the previous packet disappear, while
    // grades that are not sent stay as they were.
    Feed("eq 5 0 1 2 3 1 -1.-1.7");
    dressed.Gear = {.Primary = 7};
    EXPECT_EQ(OtherActor().Look, dressed);
    EXPECT_EQ(OtherActor().WeaponGrade(), (MobileEquipmentGrade{3, 1})) << "no grades: kept";
    Feed("eq x 0 1 2 3 1 -1.-1.8");
    Feed("eq 5 0 1 2 3 1");
    EXPECT_EQ(OtherActor().Look, dressed) << "no id, too short";

    Feed("c_mode 1 77 6 0");
    // For the local player the same packet also updates the stored gear, which later looks are
    // built from.
    Feed("eq 77 0 1 0 0 0 -1.21.1 0 0");
    EXPECT_EQ(App().appearance->localWornGear, (MobileWornGear{.Armor = 21, .Primary = 1}));
    EXPECT_EQ(Avatar().Look, (MobilePlayerAppearance{.Class = 0, .Gender = 1, .Morph = 6,
                                                      .Gear = {.Armor = 21, .Primary = 1}}));
}

TEST_F(AppearancePacketsTest, TheWornEquipmentDressesTheLocalPlayer) {
    Feed("equip 0.1.2.3 1.21.3.5 2.31.0.0 7.42.0.0");
    const MobileWornGear gear{.Armor = 21, .Hat = 31, .Primary = 1};
    EXPECT_EQ(App().appearance->localWornGear, gear);
    EXPECT_EQ(Avatar().Look.Gear, gear) << "the weapon is shown";
    EXPECT_EQ(App().appearance->localPlayerAppearance->second.Gear, gear);
    EXPECT_EQ(Avatar().WeaponGrade(), (MobileEquipmentGrade{2, 3}));
    EXPECT_EQ(Avatar().ArmorEffect(), MobileEquipmentVisuals::ArmorEffect({3, 5}));

    // An empty list is a valid message and not a short one: it clears the gear and resets the
    // weapon grade.
    Feed("equip");
    EXPECT_EQ(Avatar().Look.Gear, MobileWornGear{}) << "all taken off";
    EXPECT_EQ(Avatar().WeaponGrade(), MobileEquipmentGrade{});
}

TEST_F(AppearancePacketsTest, FairiesOfKindFourAreWorn) {
    const struct {
        const char* packet;
        std::int32_t player;
        MobileFairyState fairy;
    } cases[] = {
        {"pairy 1 5 4 2 30 3", Other, {true, 2, 30, 3}},
        {"pairy 1 5 3 2 30 3", Other, {}},
        {"pairy 1 5 4 x y 66", Other, {true, 0, 0, 66}},
        {"pairy 1 5 x 2 30 3", Other, {true, 0, 0, 66}},  // dropped
        {"pairy 2 5 4 2 30 3", Other, {true, 0, 0, 66}},
        {"pairy 1 5 4 2 30", Other, {true, 0, 0, 66}},
        {"pairy 1 77 4 1 10 0", 77, {true, 1, 10, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.packet);
        Feed(c.packet);
        EXPECT_EQ(World().PlayerActor(c.player)->Fairy, c.fairy);
    }
    EXPECT_EQ(World().PlayerFairy(), (MobileFairyState{true, 1, 10, 0}));
}

TEST(PlayerAppearance, OutsideTheWorldOnlyTheLocalRecordsChange) {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    app.playerId = 77;
    PlayerAppearance& appearance = *app.appearance;
    // A morph alone cannot create a look; it can only change one that is already stored.
    appearance.HandlePlayerAppearancePacket(GamePacket("c_mode 1 77 5"));
    EXPECT_FALSE(appearance.localPlayerAppearance) << "no stored look, not in the world";

    appearance.HandlePlayerAppearancePacket(GamePacket("c_info Aria - -1 -1 - 78 0 1 3 4 2 0 6"));
    EXPECT_FALSE(appearance.localPlayerAppearance) << "another id while not entering";
    // The flag lets an id other than the current player's through: the same packet that was
    // ignored above now sets the local look under 78.
    app.enteringWorld = true;
    appearance.HandlePlayerAppearancePacket(GamePacket("c_info Aria - -1 -1 - 78 0 1 3 4 2 0 6"));
    ASSERT_TRUE(appearance.localPlayerAppearance);
    EXPECT_EQ(appearance.localPlayerAppearance->first, 78) << "while entering it is the local look";

    // Equipment for 78 is now taken as the local player's. It sets the worn gear and leaves the
    // morph 6 from the character info in place.
    appearance.HandlePlayerAppearancePacket(GamePacket("eq 78 0 1 3 4 2 -1.21"));
    EXPECT_EQ(appearance.localWornGear, MobileWornGear{.Armor = 21});
    EXPECT_EQ(appearance.localPlayerAppearance->second.Morph, 6);
}

TEST(PlayerAppearance, AMapIsEnteredWithTheKnownLookElseTheLobbyLookInTheLastGear) {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    PlayerAppearance& appearance = *app.appearance;
    app.playerId = 77;
    const MobilePlayerAppearance lobby{.Class = 2, .Gender = 1, .Hair = 3, .HairColor = 4, .Gear = {.Hat = 9}};

    // With nothing known yet, the lobby look is used with its own gear, hat 9 included, and is
    // stored under the current player id.
    EXPECT_EQ(appearance.MapPlayerAppearance(lobby), lobby);
    ASSERT_TRUE(appearance.localPlayerAppearance);
    EXPECT_EQ(*appearance.localPlayerAppearance, std::pair(77, lobby));

    const MobilePlayerAppearance known{.Class = 3, .Morph = 5, .Gear = {}};
    appearance.localPlayerAppearance = std::pair(77, known);
    appearance.localWornGear = MobileWornGear{.Armor = 6};
    // A look stored for this player wins unchanged, even over the separately recorded armour 6.
    EXPECT_EQ(appearance.MapPlayerAppearance(lobby), known);

    appearance.localPlayerAppearance = std::pair(78, known);  // another character's
    // A look stored under 78 does not count for player 77. The lobby look is used again, but the
    // recorded gear replaces its gear entirely, so armour 6 goes in and hat 9 is lost, and the
    // result is stored under 77.
    MobilePlayerAppearance dressed = lobby;
    dressed.Gear = {.Armor = 6};
    EXPECT_EQ(appearance.MapPlayerAppearance(lobby), dressed);
    EXPECT_EQ(*appearance.localPlayerAppearance, std::pair(77, dressed));
}

}  // namespace
}  // namespace quorvel
