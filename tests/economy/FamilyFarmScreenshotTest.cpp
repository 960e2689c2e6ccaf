// The Family farm window as the desktop runtime draws it: the residents with their meters and a breeding
// countdown, the maintenance tab with a structure to repair, and the feed store, then the residents in the scene
// under their gauges, at a desktop and a wide phone screen. The frames are saved as build artifacts.
#include <gtest/gtest.h>

#include <string>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "economy/FamilyFarm.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "support/PageRender.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

constexpr std::int32_t Player = 77;

class FamilyFarmScreenshotTest : public testing::TestWithParam<Screen> {};

TEST_P(FamilyFarmScreenshotTest, ResidentsMaintenanceAndFeed) {
    const Screen screen = GetParam();
    const bool french = screen.language == std::string("fr");
    PageRender render(screen.language, screen.width, screen.height, true);
    MobileApp& app = render.App();
    RecordingConnection& connection = render.Headless().EnterWorld(Player);
    const std::string male(32, 'a'), female(32, 'b'), baby(32, 'c');
    for (const std::string& line : {
             Text::Format("at {0} {1} 14 16 2 0", Player, MobileWorld::FamilyMinilandMap),
             std::string("mlobjlst 5.1.5.20.2.1.100.0.0"),
             // Two residents standing beside the player, with their gauges.
             std::string("in 2 920 60001 12 15 2 100 100 0 0 0 -1 1 0 -1 - 0 -1 0 0 0 0 0 0 -"),
             std::string("in 2 921 60002 16 15 2 100 100 0 0 0 -1 1 0 -1 - 0 -1 0 0 0 0 0 0 -"),
             std::string("farm_vitals 60001 100 100 1000"),
             std::string("farm_vitals 60002 80 35 640"),
             std::string("farm_begin 4 5 true true 3 10 754"),
             Text::Format("farm_animal {0} 920 0 1000 100 100 false Jo%20Ann x y -1 - 0", male),
             Text::Format("farm_animal {0} 920 1 640 80 35 false - x y 5025 {1} 0", female, male),
             Text::Format("farm_animal {0} 921 1 120 100 100 true - x y -1 - 0", baby),
             std::string("farm_structure 3 3190 6400 true 2001:4,2002:2"),
             std::string("farm_structure 4 3192 10000 false -"),
             std::string("farm_food 0 2077 12 10"),
             std::string("farm_food 3 2078 99 30"),
             std::string("farm_enclosure 30"),
             std::string("farm_end 1500 42"),
         }) {
        connection.Receive(line);
        render.Settle();
    }
    FamilyFarm& farm = *app.familyFarm;
    ASSERT_EQ(app.gameWindows->Panel(), GameMenuPanel::FamilyFarm);
    farm.ChooseFarmPair(male);
    render.Settle();
    render.Settle();
    render.ExpectOnScreen({french ? "Annuler l'appariement" : "Cancel pairing",
                           french ? "Capturé par Jo Ann" : "Captured by Jo Ann",
                           french ? "Prochain entretien  12:34" : "Next upkeep  12:34",
                           french ? "Reproduction  1:23:45" : "Breeding  1:23:45"});
    render.Save("farm-residents");

    farm.SelectFarmTab(FamilyFarm::FarmTab::Maintenance);
    render.Settle();
    render.Settle();
    render.ExpectOnScreen({french ? "Réparer" : "Repair"});
    render.Save("farm-maintenance");

    farm.SelectFarmTab(FamilyFarm::FarmTab::Food);
    render.Settle();
    render.Settle();
    render.ExpectOnScreen({"99", french ? "Déposer de la nourriture" : "Deposit food"});
    render.Save("farm-feed");

    // The window closed: the residents in the yard under their loyalty, health and mana gauges.
    app.gameWindows->Close();
    render.Settle();
    render.Settle();
    ASSERT_EQ(farm.farmSceneGauges.size(), 2u);
    for (const auto& [entity, gauges] : farm.farmSceneGauges) EXPECT_TRUE(gauges[0]->IsVisible()) << entity;
    render.Save("farm-scene");
}

INSTANTIATE_TEST_SUITE_P(Screens, FamilyFarmScreenshotTest,
                         testing::Values(Screen{"en", 1280, 720}, Screen{"fr", 1280, 720}, Screen{"en", 2400, 1080}),
                         [](const auto& info) { return ScreenName(info.param); });

}  // namespace
}  // namespace quorvel
