// The world entry as the desktop runtime draws it: the stand-in's entry packets for a character on each of our
// maps, the scene drawn by the GL scene renderer under the HUD page. The player and the map's NPCs and monsters
// stand as sprites where the camera shows them; rain, snow and a story slide cover them. The frames are saved as
// build artifacts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobilePage.h"
#include "economy/GroundItems.h"
#include "mapgen/MapGenerator.h"
#include "platform/core/Preferences.h"
#include "platform/core/Text.h"
#include "platform/engine/Engine.h"
#include "platform/render/GlSceneRenderer.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/Snapshot.h"
#include "platform/scene/Camera.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/TextEngine.h"
#include "play/Journeys.h"
#include "play/TargetHud.h"
#include "support/HeadlessApp.h"
#include "support/RenderSupport.h"
#include "support/TextFaults.h"
#include "testserver/GameGroundItems.h"
#include "testserver/GameMiniland.h"
#include "testserver/GameWorld.h"
#include "world/MobileSceneActor.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

constexpr int Width = 1280;
constexpr int Height = 720;
constexpr std::int32_t Player = 77;

class WorldScreenshotTest : public testing::TestWithParam<std::int32_t> {
protected:
    WorldScreenshotTest() {
        renderer_.SetSceneRenderer(&scene_);
        App().panel->SetTextEngine(&text_);
    }

    MobileApp& App() { return headless_.App(); }


    // The frame as the runtime draws it: the engine's frame, the scene, then the UI over it.
    Snapshot Save(const std::string& name) {
        headless_.Step();
        ui::Panel& panel = *App().panel;
        panel.Update(headless_.Runner().GetTime());
        ui::DrawList list;
        panel.BuildDrawList(list);
        renderer_.RenderFrame(target_.Target(), list, panel.Scale(), {0, 0, 0, 1});
        Snapshot snapshot = Snapshot::Capture(target_.Target());
        SaveArtifact(snapshot, name);
        for (const std::string& fault : TextFaults(panel)) ADD_FAILURE() << name << ": " << fault;
        return snapshot;
    }

    // Aria enters the stand-in's world from the lobby, its entry packets received as they are.
    RecordingConnection& EnterWorld(testserver::GameWorld& stand) {
        testserver::LobbyCharacterRecord aria;
        aria.name = "Aria";
        RecordingConnection& connection = headless_.EnterLobby("Aria");
        App().SendLobby("select 0", true);
        connection.Receive(stand.Enter(aria, Player));
        headless_.Step();
        return connection;
    }

    // A point low on an actor's sprite (a quarter up from the feet to the top of its frame), on every kind's body.
    static glm::vec3 BodyPoint(const MobileWorld& world, const MobileSceneActor& actor) {
        const glm::vec3 feet = actor.Transform.GetTransform().WorldPosition();
        return world.view->WorldToScreenPoint(feet + (actor.HeadPoint() - feet) * 0.25f);
    }
    static bool Differs(Rgba8 a, Rgba8 b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30;
    }
    static Rgba8 At(const Snapshot& shot, glm::vec3 screen) {
        return shot.At(static_cast<int>(screen.x), Height - 1 - static_cast<int>(screen.y));
    }
    // On screen and not under the joystick or the quicklist bar.
    bool InView(glm::vec3 screen) {
        if (screen.z <= 0 || screen.x < 0 || screen.y < 0 || screen.x >= Width || screen.y >= Height) return false;
        const ui::Vec2 point = App().panel->ScreenToPanel({screen.x, screen.y});
        const ui::Element* controls = App().pages->Surface->Query({}, "hud-controls");
        return std::ranges::none_of(controls->Children(), [&](const auto& control) {
            return control->WorldBound().Contains(point);
        });
    }

    HeadlessGlContext& context_ = SharedGlContext();
    HeadlessApp headless_{[](HeadlessRunner& runner) {
        runner.GetDevice().SetScreenSize({Width, Height});
        runner.GetDevice().SetSafeArea({0, 0, float(Width), float(Height)});
    }};
    OffscreenTarget target_{Width, Height};
    ui::TextEngine text_;
    Renderer renderer_;
    GlSceneRenderer scene_{headless_.Runner().GetEngine().GetScene(), headless_.Runner().GetDevice(),
                           renderer_.Textures()};
};

TEST_P(WorldScreenshotTest, ThePlayerStandsOnTheMapAmongItsActors) {
    const std::int32_t map = GetParam();
    const mapgen::GeneratedMap generated = mapgen::GenerateMap(map);
    testserver::GameWorld stand;
    stand.Place(Player, map, generated.spawnX, generated.spawnY);
    EnterWorld(stand);
    ASSERT_TRUE(App().worldLoaded);

    const Snapshot shot = Save("world-entry-map-" + std::to_string(map));
    MobileWorld& world = *App().world;
    // The same frame without the actors: where each one stands, its sprite changed the picture.
    std::vector<SceneObject*> nodes{&world.avatar->Transform};
    for (const auto& [key, actor] : world.actors) nodes.push_back(&actor->Transform);
    for (SceneObject* node : nodes) node->SetActive(false);
    const Snapshot bare = Save("world-entry-map-" + std::to_string(map) + "-bare");
    EXPECT_TRUE(Differs(At(shot, BodyPoint(world, *world.avatar)), At(bare, BodyPoint(world, *world.avatar))))
        << "the player";
    int seen = 0;
    for (const auto& [key, actor] : world.actors) {
        const glm::vec3 screen = BodyPoint(world, *actor);
        if (!InView(screen)) continue;
        SCOPED_TRACE(std::to_string(key.type) + " " + std::to_string(key.id));
        EXPECT_TRUE(Differs(At(shot, screen), At(bare, screen)));
        ++seen;
    }
    EXPECT_GT(seen, 0) << "some of the map's actors are in view";
}

// Rain and snow in full over the map, then a story slide over everything; each frame against the bare scene.
TEST_P(WorldScreenshotTest, RainSnowAndAStorySlideCoverTheScene) {
    const std::int32_t map = GetParam();
    const mapgen::GeneratedMap generated = mapgen::GenerateMap(map);
    testserver::GameWorld stand;
    stand.Place(Player, map, generated.spawnX, generated.spawnY);
    headless_.Prefs().SetInt("quorvel.options.weather-effects", 2);
    RecordingConnection& connection = EnterWorld(stand);
    const std::string name = "map-" + std::to_string(map);
    const Snapshot bare = Save("weather-none-" + name);
    // Pixels that changed from the bare frame, and how many of them turned lighter.
    const auto compare = [&](const Snapshot& shot) {
        std::pair<int, int> changed{0, 0};
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                const Rgba8 a = shot.At(x, y), b = bare.At(x, y);
                if (!Differs(a, b)) continue;
                ++changed.first;
                if (a.r + a.g + a.b > b.r + b.g + b.b) ++changed.second;
            }
        }
        return changed;
    };

    connection.Receive(Text::Format("weather {0} 1 0 600 2 0", map));
    headless_.Advance(1.25);
    const auto [rainChanged, rainLighter] = compare(Save("weather-rain-" + name));
    EXPECT_GT(rainChanged, Width * Height / 4) << "the rain's tint over the scene";
    EXPECT_GT(rainLighter, 400) << "80 pale streaks";

    connection.Receive(Text::Format("weather {0} 6 0 0 6 0", map));
    headless_.Advance(1.25);
    const auto [snowChanged, snowLighter] = compare(Save("weather-snow-" + name));
    EXPECT_GT(snowChanged, 1000) << "140 flakes";
    EXPECT_GT(snowLighter, snowChanged * 9 / 10) << "white flakes";

    connection.Receive("scene 1");
    headless_.Step();
    headless_.Advance(1);
    const Snapshot slide = Save("story-slide-1-" + name);
    EXPECT_EQ(slide.At(Width / 2, 4), (Rgba8{0, 0, 0, 255})) << "black above the picture";
    const Rgba8 middle = slide.At(Width / 2, Height / 2);
    EXPECT_GT(middle.b, middle.r) << "the night field of the first slide";
}

INSTANTIATE_TEST_SUITE_P(BothMaps, WorldScreenshotTest, testing::Values(1, 2));

// A map entered again, after another, looks as it did when the session began on it: the HUD kept from the first
// map shows nothing of the one between.
TEST_F(WorldScreenshotTest, AMapEnteredAgainLooksAsOnTheSessionsFirstEntry) {
    const mapgen::GeneratedMap village = mapgen::GenerateMap(2);
    const mapgen::GeneratedMap other = mapgen::GenerateMap(1);
    testserver::GameWorld stand;
    stand.Place(Player, 2, village.spawnX, village.spawnY);
    RecordingConnection& connection = EnterWorld(stand);
    const Snapshot first = Save("world-entry-again-first");
    const ui::Element* page = App().pages->Surface.get();

    connection.Receive(stand.ChangeMap(Player, 1, other.spawnX, other.spawnY));
    headless_.Step();
    connection.Receive(stand.ChangeMap(Player, 2, village.spawnX, village.spawnY));
    headless_.Step();
    const Snapshot again = Save("world-entry-again");
    EXPECT_EQ(App().pages->Surface.get(), page);
    EXPECT_TRUE(first.Pixels() == again.Pixels());
}

// A session after another, on the HUD page kept from it, looks as the first did on entry: nothing of the first
// (another player's plate and speech, chat, a party, a buff, a tracked quest, the target) shows.
TEST_F(WorldScreenshotTest, ASessionAfterAnotherLooksAsTheFirstOnTheKeptPage) {
    const mapgen::GeneratedMap village = mapgen::GenerateMap(2);
    const auto enter = [&] {
        testserver::GameWorld stand;
        stand.Place(Player, 2, village.spawnX, village.spawnY);
        return &EnterWorld(stand);
    };
    RecordingConnection& connection = *enter();
    const Snapshot first = Save("world-session-first");
    const ui::Element* page = App().pages->Surface.get();

    connection.Receive({Text::Format("in 1 Brin - 5 {0} {1} 2 0 1 0 0 3 -1 64 32 0 0 0 2 0 0 0 5 -1 - 0 0",
                                     village.spawnX + 1, village.spawnY),
                        "say 1 5 4 hello there", "pinit 1 1|5|1|50|Brin|0|1|2",
                        Text::Format("bf 1 {0} 0.4.150", Player), "qstlist 1.1101.0.0.1.5"});
    headless_.Step();
    App().targetHud->SetTarget(1, 5);
    EXPECT_FALSE(Save("world-session-busy").Pixels() == first.Pixels());

    App().CloseGame();
    enter();
    const Snapshot second = Save("world-session-second");
    EXPECT_EQ(App().pages->Surface.get(), page);
    EXPECT_TRUE(second.Pixels() == first.Pixels());
}

// An item already lying beside the arrival cell, as the stand-in shows it on entering the map: its marker alone.
// Where a body would stand above the cell, the frame with the marker hidden matches the one without the item.
TEST_F(WorldScreenshotTest, AnItemMetOnEntryIsItsMarkerAlone) {
    const mapgen::GeneratedMap generated = mapgen::GenerateMap(1);
    testserver::GameWorld stand;
    stand.Place(Player, 1, generated.spawnX, generated.spawnY);
    RecordingConnection& connection = EnterWorld(stand);
    testserver::GameGroundItems ground;
    const Cell cell{generated.spawnX + 2, generated.spawnY};
    const auto item = ground.Drop(1, cell.x, cell.y, 2001, 3);
    connection.Receive(ground.Enter(1));
    Save("world-ground-item-on-entry");
    const auto& markers = App().groundItems->groundItems;
    ASSERT_EQ(markers.count(item.id), 1u);
    ASSERT_TRUE(markers.at(item.id).Visible);

    MobileWorld& world = *App().world;
    glm::vec3 floor;
    ASSERT_TRUE(world.TryGetGroundItemPosition(cell, floor));
    std::vector<glm::vec3> above;
    for (const float up : {0.2f, 0.45f, 0.7f})
        above.push_back(world.view->WorldToScreenPoint(floor + glm::vec3(0, up, 0)));
    markers.at(item.id).Marker->SetDisplayed(false);
    const Snapshot hidden = Save("world-ground-item-on-entry-hidden");
    connection.Receive(Text::Format("out 9 {0}", item.id));
    const Snapshot gone = Save("world-ground-item-on-entry-gone");
    for (const glm::vec3& point : above) {
        ASSERT_TRUE(InView(point));
        EXPECT_FALSE(Differs(At(hidden, point), At(gone, point))) << point.x << "," << point.y;
    }
}

TEST_F(WorldScreenshotTest, TheMinilandsFurnitureAndAnItemOnTheFloor) {
    testserver::GameWorld stand;
    RecordingConnection& connection = EnterWorld(stand);
    connection.Receive(stand.ChangeMap(Player, mapgen::MinilandMapId, testserver::GameMiniland::ArrivalX,
                                       testserver::GameMiniland::ArrivalY));
    connection.Receive(testserver::GameMiniland::FurniturePackets());
    connection.Receive(std::string("drop 2001 5001 16 15 3 0 0 0"));
    headless_.Step();
    ASSERT_EQ(App().journeys->worldMapId, mapgen::MinilandMapId);
    const Snapshot shot = Save("world-miniland");

    MobileWorld& world = *App().world;
    const auto& markers = App().groundItems->groundItems;
    ASSERT_EQ(markers.count(5001), 1u);
    ASSERT_TRUE(markers.at(5001).Visible);
    std::vector<SceneObject*> furniture;
    for (const auto& [slot, object] : world.minilandObjects) {
        ASSERT_NE(object.View, nullptr) << slot;
        furniture.push_back(object.View);
    }
    // Each piece changed the picture at the middle of its footprint, a little above the floor.
    std::vector<glm::vec3> middles;
    for (const auto& [slot, object] : world.minilandObjects) {
        middles.push_back(world.view->WorldToScreenPoint(
            MobileWorld::MinilandModelOrigin(object.Cell, object.Width, object.Height) + glm::vec3(0, 0.25f, 0)));
    }
    const ui::Vec2 icon = markers.at(5001).PanelPoint;
    const ui::Vec2 iconPixel = App().panel->PanelToScreen(icon);
    const glm::vec3 iconScreen(iconPixel.x, iconPixel.y, 1);
    for (SceneObject* node : furniture) node->SetActive(false);
    markers.at(5001).Marker->SetDisplayed(false);
    const Snapshot bare = Save("world-miniland-bare");
    for (const glm::vec3& middle : middles) {
        ASSERT_TRUE(InView(middle));
        EXPECT_TRUE(Differs(At(shot, middle), At(bare, middle))) << middle.x << "," << middle.y;
    }
    EXPECT_TRUE(Differs(At(shot, iconScreen), At(bare, iconScreen))) << "the item's icon";
}

}  // namespace
}  // namespace quorvel
