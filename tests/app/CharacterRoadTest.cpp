#include <gtest/gtest.h>

#include <boost/asio/awaitable.hpp>

#include <string>
#include <vector>

#include "LobbyLoopback.h"
#include "app/MobileGameWindows.h"
#include "combat/Equipment.h"
#include "combat/Inspection.h"
#include "combat/PlayerSheet.h"
#include "combat/Specialists.h"
#include "content/MobileInventory.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"
#include "play/TargetHud.h"
#include "testserver/GameInspection.h"
#include "testserver/GameInventory.h"
#include "testserver/GameWorld.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

using testserver::GameInspection;
using testserver::GameInventory;

// Details, the character window and the specialist card against the stand-in over loopback TLS: an item held in
// the inventory and a monster held in the target panel show the lines the stand-in answers from its catalogs;
// the worn card's points are spent in the character window and come back from the server; a worn item taken off
// lands in the bag.
class CharacterRoadTest : public LobbyLoopback {
protected:
    CharacterRoadTest() { login.entries = {"0:0:0:1.1.Aster"}; }

    std::int32_t EnterWorld() {
        const std::int32_t player = MakeCharacter();
        Press("Enter world");
        Await([this] { return App().gameInventory && App().equipment->wornEquipment.contains(12); },
              "the bags and the worn card");
        return player;
    }
    // A label under the element whose text holds `part`.
    static bool Shows(const ElementRef& under, const std::string& part) {
        if (!under) return false;
        for (ui::Label* label : under->QueryAll<ui::Label>()) {
            if (label->Text().find(part) != std::string::npos) return true;
        }
        return false;
    }
    // The pane's button of that text, scrolled into the panel's view first, as a player would. The button is
    // looked up again after each frame: a reply in the meantime may have drawn the pane anew.
    void PressInPanel(std::string_view text) {
        Tick();
        for (ui::ScrollView* scroll : App().equipment->equipmentInspection->QueryAll<ui::ScrollView>()) {
            scroll->ScrollTo(ButtonLabelled(text));
        }
        Tick();
        Tap(ButtonLabelled(text));
    }
    ui::Button& Slot(const std::string& tooltip) {
        for (ui::Button* button : App().equipment->equipmentContent->QueryAll<ui::Button>()) {
            if (button->HasClass("mobile-equipment-slot") && button->Tooltip() == tooltip) return *button;
        }
        throw std::logic_error("no slot " + tooltip);
    }
};

TEST_F(CharacterRoadTest, DetailsOfItemsAndMonstersComeFromTheServer) {
    EnterWorld();
    // Holding the sword in the equipment bag.
    App().OpenInventory();
    Tick();
    App().gameInventory->PrepareInspection(0)();
    const ElementRef details = App().gameInventory->Details();
    Await([&] { return Shows(details, "Damage  "); }, "the sword's lines");
    EXPECT_TRUE(Received("eqinfo 1 0"));
    EXPECT_EQ(GameInspection::ItemReply(GameInventory::Sword, 0, 0).value().substr(0, 10), "e_info 0 1");
    EXPECT_TRUE(Shows(details, "Catalog value  40"));
    EXPECT_FALSE(Shows(details, "Details are currently unavailable."));

    // Holding the portrait of a monster of the field.
    const auto monster =
        std::ranges::find_if(App().targetHud->targetEntities, [](const auto& entry) { return entry.first.type == 3; });
    ASSERT_NE(monster, App().targetHud->targetEntities.end());
    const ActorKey key = monster->first;
    App().targetHud->SetTarget(key.type, key.id);
    App().playerSheet->OpenSelectedCreatureInspection(key);
    EXPECT_TRUE(Shows(App().gameWindows->Overlay(), "Loading details…"));
    Await([&] { return Shows(App().gameWindows->Overlay(), "Maximum HP  "); }, "the monster's lines");
    EXPECT_TRUE(Received(Text::Format("req_info 5 {0}", monster->second->Vnum)));
    EXPECT_TRUE(Shows(App().gameWindows->Overlay(), Text::Format("Level  {0}", monster->second->Level)));
}

TEST_F(CharacterRoadTest, TheCardsPointsAreSpentAndAWornItemTakenOff) {
    const std::int32_t player = EnterWorld();
    App().equipment->OpenEquipment();
    Tick();
    ASSERT_TRUE(App().equipment->equipmentContent);
    Tap(Slot("Pathfinder Card"));
    AwaitNetwork();
    EXPECT_TRUE(Received("eqinfo 0 12"));
    Await([this] { return App().specialists->specialistPointsPane != nullptr; }, "the card's points");
    const auto& pane = App().specialists->specialistPointsPane;
    // The pane may be rebuilt when the card's new details come; the card it asked for is this one.
    const std::int32_t card = pane->Id;
    EXPECT_EQ(card, GameInspection::CardId(player));
    EXPECT_EQ(pane->Available, GameInspection::StartingPoints);
    PressInPanel("SP Up");
    PressInPanel("+ (1)");  // Attack 0 -> 1
    PressInPanel("Apply");
    // The answer may come within the very frame that sent the points: then the wait is over already.
    const std::string allocation = Text::Format("sl 10 {0} 1 0 0 0", card);
    EXPECT_TRUE(pane->Waiting || Received(allocation)) << testing::PrintToString(ChannelPackets());
    Await([&] { return !App().specialists->specialistPointsPane->Waiting; }, "the card's new points");
    EXPECT_TRUE(Received(allocation)) << testing::PrintToString(ChannelPackets());
    EXPECT_EQ(App().specialists->specialistPointsPane->Points, (std::array<std::int32_t, 4>{1, 0, 0, 0}));
    EXPECT_EQ(App().specialists->specialistPointsPane->Available, GameInspection::StartingPoints - 1);

    // Taking the card off: it goes to the equipment bag, and the panel closes with the new worn set.
    Press("Unequip");
    Await([this] { return !App().equipment->wornEquipment.contains(12); }, "the card taken off");
    EXPECT_TRUE(Received("remove 12 0"));
    const auto bag = App().gameInventory->items.find({0, 5});
    ASSERT_NE(bag, App().gameInventory->items.end());
    EXPECT_EQ(bag->second.Vnum, GameInventory::Card);
    EXPECT_FALSE(App().equipment->equipmentInspection) << "what it showed is no longer worn";
}

TEST_F(CharacterRoadTest, AchievementsAreListedByTheServerAndTheirRewardsClaimed) {
    EnterWorld();
    Await([this] { return App().equipment->achievementSummaryReceived; }, "the summary on entry");
    App().equipment->OpenEquipment(Equipment::EquipmentTab::Achievements, 0);
    Tick();
    EXPECT_TRUE(Received("achvlist 0 summary"));
    Press("Adventure\n0/2  • 1");
    Await([this] { return App().equipment->achievementMissions.size() == 2; }, "the section's achievements");
    EXPECT_TRUE(Received("achvlist 1 section 1"));
    Press("First steps   ·   10 pts   ·   Ready to claim");
    Tick();
    Press("Claim");
    Await([this] { return App().equipment->achievementPoints == 10; }, "the claimed points");
    EXPECT_TRUE(Received("achvclaim 101"));
    EXPECT_EQ(App().equipment->achievementClaimable, 1);
}

}  // namespace
}  // namespace quorvel
