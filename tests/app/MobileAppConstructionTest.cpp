/*
 * Checks what a MobileApp holds before anything has run, along with the fixed tables and the
 * settings lookup it offers to its features. The construction tests build an app directly, run no
 * frames, and read the starting values through its feature objects. The table tests need no
 * instance, as they read static members, comparing entries by position or checking a rule across
 * rows. Only the settings test sets up a HeadlessApp, because that lookup reads stored
 * preferences.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/AppServices.h"
#include "app/MobileApp.h"
#include "app/MobileNotices.h"
#include "app/Settings.h"
#include "combat/Buffs.h"
#include "combat/Companions.h"
#include "combat/Equipment.h"
#include "combat/Quicklist.h"
#include "combat/SkillWindow.h"
#include "combat/Skills.h"
#include "content/Encyclopedia.h"
#include "content/MobileInventory.h"
#include "economy/Exchange.h"
#include "economy/Miniland.h"
#include "economy/Npc.h"
#include "economy/PersonalShop.h"
#include "group/Party.h"
#include "group/Raids.h"
#include "group/Timespaces.h"
#include "platform/core/Preferences.h"
#include "play/MobileMapViews.h"
#include "play/Movement.h"
#include "play/QuestLog.h"
#include "play/SceneOverlay.h"
#include "play/StatusHud.h"
#include "play/TargetHud.h"
#include "social/Chat.h"
#include "social/Family.h"
#include "social/Friends.h"
#include "support/HeadlessApp.h"
#include "world/MobileDamageNumbers.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

TEST(MobileAppConstruction, GivesEveryFeatureItsCollectionsAndSentinels) {
    const MobileApp app;
    EXPECT_EQ(app.characters.size(), 3u);
    EXPECT_EQ(app.incomingCharacters.size(), 3u);
    // The three slots exist from the start but are empty, so a slot's index is valid before any
    // character is known.
    for (const auto& slot : app.characters) EXPECT_FALSE(slot.has_value());
    EXPECT_EQ(app.quicklist->shortcuts.size(), 45u);
    for (const auto& shortcut : app.quicklist->shortcuts) EXPECT_EQ(shortcut, MobileShortcut{});
    EXPECT_EQ(app.party->partyMembers.size(), 4u);
    for (const auto& member : app.party->partyMembers) EXPECT_FALSE(member);
    EXPECT_EQ(app.exchange->exchangeOffer.size(), 10u);
    EXPECT_EQ(app.exchange->exchangePeerOffer.size(), 10u);
    EXPECT_EQ(app.exchange->exchangeOwnCells.size(), 10u);
    EXPECT_EQ(app.exchange->exchangePeerCells.size(), 10u);
    EXPECT_EQ(app.personalShop->shopListings.size(), 20u);
    EXPECT_EQ(app.raids->raidBoss.size(), 2u);
    EXPECT_EQ(app.raids->raidBossBars.size(), 2u);
    EXPECT_EQ(app.targetHud->targetBuffs.size(), 8u);
    EXPECT_EQ(app.skillWindow->skillTabs.size(), 3u);
    EXPECT_EQ(app.equipment->equipmentTabs.size(), 4u);
    EXPECT_EQ(app.friends->friendsTabs.size(), 4u);
    EXPECT_EQ(app.encyclopedia->encyclopediaTabs.size(), 2u);
    // The extra parentheses keep the comma in the array type from splitting the macro's arguments.
    // The braces give all zeros to compare with.
    EXPECT_EQ(app.miniland->minilandBoxes, (std::array<std::int32_t, 5>{}));
    EXPECT_EQ(app.family->familyPermissions, (std::array<std::int32_t, 3>{}));
    // Tied to the table's size and not to a number, so a new preference needs a toggle as well.
    EXPECT_EQ(app.settings->characterPreferenceToggles.size(), MobileApp::CharacterPreferences.size());
    // Only room is checked, not contents. Reserving may give more than was asked for, hence "at
    // least".
    EXPECT_GE(app.buffs->timedBonuses.capacity(), 4u);
    EXPECT_GE(app.companions->companionMoves.capacity(), 2u);
    EXPECT_GE(app.companions->companionAttacks.capacity(), 2u);

    // Integer and floating fields share one list by converting to double, which holds -1 exactly.
    // The name tells which field failed.
    const std::pair<const char*, double> sentinels[] = {
        {"joystickPointer", app.movement->joystickPointer},
        {"minilandSelection", app.miniland->minilandSelection},
        {"minilandBuildingSlot", app.miniland->minilandBuildingSlot},
        {"selectedQuestSlot", app.questLog->selectedQuestSlot},
        {"skillDragPointer", app.skillWindow->skillDragPointer},
        {"skillDropSlot", app.skillWindow->skillDropSlot},
        {"awaitingAttackCast", app.skills->awaitingAttackCast},
        {"skillCatalogRevision", app.skills->skillCatalogRevision},
        {"npcScriptRevision", app.npc->npcScriptRevision},
        {"dowsingStartedAt", app.sceneOverlay->dowsingStartedAt},
        {"encyclopediaMonster", app.encyclopedia->encyclopediaMonster},
        {"encyclopediaItem", app.encyclopedia->encyclopediaItem},
        {"encyclopediaSkill", app.encyclopedia->encyclopediaSkill},
    };
    for (const auto& [name, value] : sentinels) EXPECT_EQ(value, -1) << name;
    // Minus infinity makes the time since this value infinite at any clock reading, where -1 at a
    // clock of 0.2 would give just 1.2. The sign is tested too, as isinf also accepts plus
    // infinity.
    EXPECT_TRUE(std::isinf(app.statusHud->lastControlPortraitTap) && app.statusHud->lastControlPortraitTap < 0);

    // Building the app starts no game and no session, and the objects below do not exist yet, so
    // code that may run this early has to test for them.
    EXPECT_FALSE(app.game);
    EXPECT_FALSE(app.session);
    EXPECT_FALSE(app.notices);
    EXPECT_FALSE(app.damageNumbers);
    EXPECT_FALSE(app.mapViews);
    EXPECT_FALSE(app.gameInventory);
    EXPECT_EQ(app.world, nullptr);
    EXPECT_EQ(app.characterSlot, 0);
    EXPECT_EQ(app.chat->chatDraft, "");
    EXPECT_EQ(app.timespaces->timespaceGoal, "");
    EXPECT_EQ(app.equipment->achievementQuery, "");
}

TEST(MobileAppConstruction, LobbyCharacterStartsWithoutCompanions) {
    const MobileApp::LobbyCharacter character;
    EXPECT_TRUE(character.Companions.empty());
    EXPECT_EQ(character.SummonedCompanions, 0);
    EXPECT_EQ(character.Gear, MobileWornGear{});
}

TEST(MobileAppConstruction, AccountOptionsCompareKeysOrdinally) {
    MobileApp app;
    app.settings->accountOptions["ui.notice_bar"] = false;
    EXPECT_FALSE(app.settings->accountOptions.contains("UI.NOTICE_BAR"));
    // The key is present although its value is false. Looking up by string_view compiles only
    // because the map's comparison accepts other string types.
    EXPECT_TRUE(app.settings->accountOptions.contains(std::string_view("ui.notice_bar")));
}

TEST(MobileAppTables, HoldTheSharedValues) {
    EXPECT_EQ(MobileApp::FrameRates, (std::array<std::int32_t, 4>{30, 60, 90, 120}));
    EXPECT_EQ(MobileApp::RaidBlock[0], "");
    // Entries are checked by index, so a row inserted ahead of one of these shows up as a failure.
    EXPECT_EQ(MobileApp::GroupBlock[7], "Leader has blocked requests.");
    EXPECT_EQ(MobileApp::EquipmentSlots[12], "Specialist card");
    EXPECT_EQ(MobileApp::CharacterPreferences[6].messageKey, "OPTION_PARTNER_AUTO_REVIVAL");
    // Row 6 has bit 128, which is 1 << 7, so a preference's bit has to be read from its row and
    // not worked out from the index.
    EXPECT_EQ(MobileApp::CharacterPreferences[6].bit, 128u);
    EXPECT_EQ(MobileApp::FamilyNameColours.size(), 30u);
    EXPECT_EQ(MobileApp::SpecialistBranchNames[3].french, "PV/PM");
}

TEST(MobileAppTables, SpecialistCurvesJoinWithoutGaps) {
    for (const auto& curve : MobileApp::SpecialistCurves) {
        // Stops here for an empty curve, on which back() would be undefined.
        ASSERT_FALSE(curve.empty());
        EXPECT_EQ(curve.back().mostPoints, 410);
        // Starts at 1 because each entry is compared with the one before it.
        for (std::size_t i = 1; i < curve.size(); ++i) {
            const auto& previous = curve[i - 1];
            // Each stretch starts at the level the previous one reaches at its most points.
            const std::int32_t reached =
                previous.baseLevel + (previous.mostPoints - previous.pointsOffset) / previous.pointsPerLevel;
            // With made-up numbers: base level 10, offset 50, most points 90 and 4 points per
            // level reach 10 + 40 / 4 = 20, so the next entry must have base level 20 and offset
            // 90. The division drops any remainder.
            EXPECT_EQ(curve[i].baseLevel, reached) << "entry " << i;
            EXPECT_EQ(curve[i].pointsOffset, previous.mostPoints) << "entry " << i;
        }
    }
}

TEST(MobileAppTables, ArenaNumbersGroupDigitsWithSpaces) {
    // Groups of three count from the right, so 999 has no space and 1234567 has two. The minus
    // sign is not counted as a digit.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1 000"}, {1234567, "1 234 567"}, {-45000, "-45 000"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(MobileApp::ArenaNumbers.Format(value), text) << value;
}

TEST(MobileAppSettings, IsSettingOnReadsTheOptionWithItsDefault) {
    HeadlessApp headless;
    // Nothing is stored yet, so the second argument decides: 1 is on and 0 is off.
    EXPECT_TRUE(MobileApp::IsSettingOn("show-notices", 1));
    EXPECT_FALSE(MobileApp::IsSettingOn("tap-to-walk", 0));
    // The stored key is the option's name after a fixed prefix. A stored 0 must win over the
    // default of 1, so being stored and being zero are told apart.
    headless.Prefs().SetInt("quorvel.options.show-notices", 0);
    EXPECT_FALSE(MobileApp::IsSettingOn("show-notices", 1));
    // A stored 5 counts as on, so the value is not compared with 1.
    headless.Prefs().SetInt("quorvel.options.tap-to-walk", 5);
    EXPECT_TRUE(MobileApp::IsSettingOn("tap-to-walk", 0));
}

}  // namespace
}  // namespace quorvel
