#include "world/PlayerAppearance.h"

#include <gtest/gtest.h>

#include <utility>

#include "app/MobileApp.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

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

TEST(PlayerAppearance, AMapIsEnteredWithTheKnownLookElseTheLobbyLookInTheLastGear) {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    PlayerAppearance& appearance = app.appearance;
    app.playerId = 77;
    const MobilePlayerAppearance lobby{.Class = 2, .Gender = 1, .Hair = 3, .HairColor = 4, .Gear = {.Hat = 9}};

    EXPECT_EQ(appearance.MapPlayerAppearance(lobby), lobby);
    ASSERT_TRUE(appearance.localPlayerAppearance);
    EXPECT_EQ(*appearance.localPlayerAppearance, std::pair(77, lobby));

    const MobilePlayerAppearance known{.Class = 3, .Morph = 5, .Gear = {}};
    appearance.localPlayerAppearance = std::pair(77, known);
    appearance.localWornGear = MobileWornGear{.Armor = 6};
    EXPECT_EQ(appearance.MapPlayerAppearance(lobby), known);

    appearance.localPlayerAppearance = std::pair(78, known);  // another character's
    MobilePlayerAppearance dressed = lobby;
    dressed.Gear = {.Armor = 6};
    EXPECT_EQ(appearance.MapPlayerAppearance(lobby), dressed);
    EXPECT_EQ(*appearance.localPlayerAppearance, std::pair(77, dressed));
}

}  // namespace
}  // namespace quorvel
