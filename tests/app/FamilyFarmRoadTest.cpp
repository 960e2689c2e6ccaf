#include <gtest/gtest.h>

#include <string>

#include "LobbyLoopback.h"
#include "app/MobileGameWindows.h"
#include "content/MobileInventory.h"
#include "economy/FamilyFarm.h"
#include "economy/Miniland.h"
#include "mapgen/MapGenerator.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/IntegerField.h"
#include "platform/ui/controls/ScrollView.h"
#include "play/Journeys.h"
#include "social/Family.h"
#include "testserver/GameFarm.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

using testserver::GameFarm;

constexpr std::int32_t Hay = 2077;

// A character who founds a family goes to the family miniland, opens the farm at its barn and plays it through
// the window against the stand-in's farm: every change shows once the server's snapshot says so.
class FamilyFarmRoadTest : public LobbyLoopback {
protected:
    FamilyFarmRoadTest() { login.entries = {"0:0:0:1.1.Aster"}; }
    ~FamilyFarmRoadTest() override { lobby.World().SetClock(nullptr); }

    void SetUp() override {
        LobbyLoopback::SetUp();
        player = EnterWorldOnAppClock();
        App().SendGame("#glmk^FarmHall");
        Await([this] { return App().family->familyId > 0; }, "the new family");
        // Feed for the store and a ribbon to let a resident go, as if bought.
        std::vector<std::string> kit = lobby.Inventory().Give(player, Hay, 30);
        for (std::string& line : lobby.Inventory().Give(player, GameFarm::ReleaseItem, 1)) kit.push_back(line);
        lobby.Push(player, kit);
        ASSERT_TRUE(lobby.EnterFamilyMiniland(player));
        App().SendGame("0");
        Await(
            [this] {
                return App().journeys->worldMapId == mapgen::FamilyMinilandMapId && Farm().farmState &&
                       App().miniland->minilandInfoKnown;
            },
            "the family miniland and its farm");
    }

    FamilyFarm& Farm() { return *App().familyFarm; }
    const FamilyFarm::FarmSnapshot& Shown() { return *Farm().farmState; }
    GameFarm::Farm Served() { return *lobby.Farm().Of(App().family->familyId); }
    std::int32_t Held(std::int32_t vnum) {
        std::int32_t held = 0;
        for (const auto& [key, item] : App().gameInventory->items) held += item.Vnum == vnum ? item.Quantity : 0;
        return held;
    }
    // Waits for the server's answer to the command just sent.
    void AwaitAnswer(std::string_view what) {
        TickUntil([this] { return !Farm().farmBusy; }, 5, what);
    }

    std::int32_t player = 0;
};

TEST_F(FamilyFarmRoadTest, TheFamilyBreedsFeedsRepairsAndReleases) {
    // Closed on the way in; the barn opens it.
    EXPECT_FALSE(Farm().farmWindowOpen);
    const MobileWorld::MinilandObject* barn = App().world->FindMinilandObject(GameFarm::BarnSlot);
    ASSERT_TRUE(barn && barn->Placed);
    App().miniland->OpenMinilandObject(GameFarm::BarnSlot);
    TickUntil([this] { return Farm().farmWindowOpen; }, 10, "the farm window, after the walk to the barn");
    EXPECT_TRUE(Received(Text::Format("useobj {0}", GameFarm::BarnSlot)));
    EXPECT_EQ(App().gameWindows->Panel(), GameMenuPanel::FamilyFarm);

    // Three residents, each pictured and standing in the yard with its gauges known.
    ASSERT_EQ(Shown().Animals.size(), 3u);
    EXPECT_TRUE(Shown().Manage) << "the head manages the farm";
    const auto portraits = App().gameWindows->Overlay()->QueryAll<ui::Image>({}, "farm-animal-portrait");
    ASSERT_EQ(portraits.size(), 3u);
    for (const ui::Image* portrait : portraits) EXPECT_NE(portrait->GetTexture(), nullptr);
    for (const FamilyFarm::FarmAnimal& animal : Shown().Animals) {
        EXPECT_TRUE(Farm().farmResidentVitals.contains(animal.Entity)) << animal.Id;
    }

    // Breeding: the ram, then the ewe.
    const std::string ram = Shown().Animals[0].Id, ewe = Shown().Animals[1].Id;
    Press("Select for breeding");
    EXPECT_EQ(Farm().farmBreedParent, ram);
    Press("Pair");
    AwaitAnswer("the pairing");
    EXPECT_TRUE(Received("farm breed " + ram + " " + ewe));
    EXPECT_EQ(Shown().FindAnimal(ram)->Partner, ewe);
    EXPECT_EQ(Shown().FindAnimal(ewe)->Partner, ram);
    ASSERT_EQ(Farm().farmBreedingClocks.size(), 2u);
    Tick();
    EXPECT_EQ(Farm().farmBreedingClocks.front().first->Text(), "Breeding  0:10:00");

    // Feeding: 20 of the 30 hay into cell 1.
    Press("Feed storage");
    Press("Deposit food");
    Tap(*App().gameWindows->Overlay()->QueryAll({}, "npc-commerce-row").at(0));
    Tap(*App().gameWindows->Overlay()->QueryAll<ui::Button>({}, "exchange-cell").at(1));
    Type(*Farm().farmFeedDetails->Query<ui::IntegerField>(), "20");
    Press("Deposit");
    AwaitAnswer("the deposit");
    ASSERT_TRUE(Shown().Food.contains(1));
    EXPECT_EQ(Shown().Food.at(1).Quantity, 20);
    EXPECT_EQ(Shown().FeedHours, (12 + 20) * GameFarm::FeedValue(Hay));
    TickUntil([this] { return Held(Hay) == 10; }, 2, "the bags' change");

    // Repair of the worn fence: its materials and a gold coin a tenth of a point.
    const std::int32_t gold = App().gameInventory->Gold();
    const std::int32_t worn = Shown().Structures.at(GameFarm::FenceSlot).Durability;
    EXPECT_GT(Shown().Enclosure, 0);
    Press("Maintenance");
    Press("Repair");
    AwaitAnswer("the repair");
    EXPECT_EQ(Shown().Structures.at(GameFarm::FenceSlot).Durability, GameFarm::FullDurability);
    EXPECT_EQ(Shown().Enclosure, 0) << "the residents are sheltered again";
    EXPECT_EQ(Held(testserver::GameInventory::Jelly), 35);
    EXPECT_EQ(Held(testserver::GameInventory::Tusk), 5);
    EXPECT_EQ(App().gameInventory->Gold(), gold - (GameFarm::FullDurability - worn) / 10);

    // Release of the hen, the one resident not pairing.
    Press("QelMates");
    const FamilyFarm::FarmAnimal hen = Shown().Animals[2];
    ASSERT_EQ(Held(GameFarm::ReleaseItem), 1);
    ui::Element* henRow = App().gameWindows->Overlay()->QueryAll({}, "farm-animal-row").at(2);
    ui::Button* release = nullptr;
    for (ui::Button* button : henRow->QueryAll<ui::Button>()) release = button->Text() == "Release" ? button : release;
    ASSERT_TRUE(release && release->EnabledInHierarchy());
    // The third row lies below the fold of the window's scroll view.
    App().gameWindows->Overlay()->Query<ui::ScrollView>({}, "farm-content-scroll")->ScrollTo(*release);
    std::int32_t ribbonSlot = -1;
    for (const auto& [key, item] : App().gameInventory->items)
        ribbonSlot = item.Vnum == GameFarm::ReleaseItem ? key.second : ribbonSlot;
    Tap(*release);
    TickUntil([this] { return Shown().Animals.size() == 2; }, 5, "the farm without the hen");
    EXPECT_TRUE(Received(Text::Format("u_i 2 {0} 2 {1}", hen.Entity, ribbonSlot)));
    EXPECT_FALSE(Shown().FindAnimal(hen.Id));
    EXPECT_EQ(Held(GameFarm::ReleaseItem), 0) << "the ribbon was used up";
    EXPECT_FALSE(Farm().farmResidentVitals.contains(hen.Entity)) << "it left the yard";
    EXPECT_EQ(Served().residents.size(), 2u);

    App().gameWindows->Close();
    TickUntil([this] { return Received("farm close"); }, 2, "the closing");
    EXPECT_FALSE(Farm().farmWindowOpen);
}

}  // namespace
}  // namespace quorvel
