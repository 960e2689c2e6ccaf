/*
 * Builds map components from JSON values through the component registry, the way an authored model
 * would, and checks what they leave behind. Lighting is read back from the scene's shader globals,
 * the map effect from a renderer's property block and the model animation from a pivot's
 * transform. Values take effect when a node becomes active, so most tests build the node inactive
 * and wake it afterwards. The last test expects the registry call itself to refuse malformed
 * values.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/MobileContentAssets.h"
#include "platform/core/Errors.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/SceneObject.h"
#include "platform/scene/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "world/MobileMapCamera.h"
#include "world/MobileMapEffect.h"
#include "world/MobileMapLighting.h"
#include "world/MobileMapModelAnimation.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

class MapComponentsTest : public ::testing::Test {
protected:
    MapComponentsTest() {
        MobileContentAssets::Attach({&engine.GetAssets(), nullptr, {}, {}});
        world = &engine.CreateObject("Quorvel Mobile").AddComponent<MobileWorld>();
    }
    ~MapComponentsTest() override { MobileContentAssets::Attach({}); }

    // Adds the authored component `type` with `values` to a new node, as a model would: built inactive, then
    // brought to life.
    SceneObject& Authored(const char* type, const nlohmann::json& values) {
        SceneObject& node = engine.CreateObject(type);
        node.SetActive(false);
        (*scene::ComponentRegistry::Shared().Find(type))(node, values);
        node.SetActive(true);
        return node;
    }

    HeadlessRunner runner;
    Engine& engine = runner.GetEngine();
    MobileWorld* world = nullptr;
};

TEST_F(MapComponentsTest, LightingPublishesTheMapsFogWhileShown) {
    ASSERT_TRUE(world->ShowMap(1, 7, {}, {48, 52}, 2));
    const scene::ShaderProperties& globals = engine.GetScene().Globals();
    const auto* fog = globals.Vector(scene::ShaderPropertyId("_QuorvelMapFogColor"));
    ASSERT_NE(fog, nullptr);
    // The fog has the colour of the camera's background, so that distant ground fades into it
    // without a visible edge.
    EXPECT_FLOAT_EQ(fog->r, world->view->BackgroundColor().r);
    EXPECT_EQ(*globals.Vector(scene::ShaderPropertyId("_QuorvelMapFogRange")), glm::vec4(34, 60, 0, 0));
    // No lighting component is active yet, so entity lighting is off.
    EXPECT_EQ(*globals.Float(scene::ShaderPropertyId("_QuorvelEntityLightingEnabled")), 0);

    SceneObject& lit = Authored("MobileMapLighting", {{"entityLightU", {1, 2, 3, 4}}});
    // Only x changes its sign, from (1, 2, 3, 4) to (-1, 2, 3, 4), because the map is mirrored
    // along that axis.
    EXPECT_EQ(*globals.Vector(scene::ShaderPropertyId("_QuorvelEntityLightU")), glm::vec4(-1, 2, 3, 4))
        << "the projection follows the map's mirror";
    lit.SetActive(false);
    EXPECT_EQ(*globals.Float(scene::ShaderPropertyId("_QuorvelEntityLightingEnabled")), 0);
}

TEST_F(MapComponentsTest, MapEffectTouchesRenderersOnlyWhenItsValuesChange) {
    SceneObject& node = Authored("MobileMapEffect",
                                 {{"color", {{"first", 0}, {"last", 1}, {"ticks", 1}, {"step", 1000},
                                             {"keys", {{{"time", 0}, {"color", {255, 0, 0, 255}}},
                                                       {{"time", 1000}, {"color", {0, 0, 255, 255}}}}}}}});
    auto& renderer = engine.CreateObject("Water", &node).AddComponent<scene::MeshRenderer>(scene::Mesh::Quad());
    auto& effect = *node.GetComponent<MobileMapEffect>();
    // Renderers are collected when the effect becomes active.
    node.SetActive(false);
    node.SetActive(true);
    ASSERT_EQ(effect.RendererCount(), 1u);
    // Time 500 is halfway between red at 0 and blue at 1000, so both channels are 0.5 and green
    // stays 0.
    effect.Apply(500);
    // The revision changes when the block is written, so comparing it shows whether the effect
    // touched the renderer, even where the colour would look the same.
    const auto revision = renderer.PropertyBlock()->Revision();
    EXPECT_EQ(*renderer.PropertyBlock()->Vector(scene::ShaderPropertyId("_BaseColor")), glm::vec4(0.5f, 0, 0.5f, 1));
    effect.Apply(500);
    EXPECT_EQ(renderer.PropertyBlock()->Revision(), revision) << "unchanged values leave the renderers alone";
    effect.Apply(1000);
    EXPECT_NE(renderer.PropertyBlock()->Revision(), revision);
}

TEST_F(MapComponentsTest, ModelAnimationMovesPivotsAlongTheirTracks) {
    SceneObject& root = engine.CreateObject("Mill");
    root.SetActive(false);
    // The track finds its pivot by this name below the root, so the child has to exist with its
    // position set before the root is activated.
    SceneObject& blades = engine.CreateObject("Blades", &root);
    blades.GetTransform().SetLocalPosition({1, 2, 3});
    (*scene::ComponentRegistry::Shared().Find("MobileMapModelAnimation"))(
        root, {{"duration", 200}, {"rate", 100},
               {"nodes", {{{"pivot", "Blades"},
                           {"rotation", {{"times", {0, 100}}, {"values", {{0, 0, 0, 1}, {0, 0, 1, 0}}}}}}}}});
    root.SetActive(true);
    auto& animation = *root.GetComponent<MobileMapModelAnimation>();
    // Time 100 falls exactly on the second key, so no blending is involved. Its rotation is
    // written as x, y, z, w, and (0, 0, 1, 0) is half a turn about z, which sends up to down.
    animation.ApplyTime(100);
    // No translation keys: the pivot stays where the model put it. glTF's half turn about +Z stays one here.
    EXPECT_EQ(blades.GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    const glm::vec3 up = blades.GetTransform().LocalRotation() * glm::vec3(0, 1, 0);
    EXPECT_NEAR(up.y, -1, 1e-5);
}

// The first camera case has no vertical values, the second has two horizontal numbers where three
// are needed, and the third hides a string among them. The two scale tracks fail on two times with
// a single value and on times that run backwards, 5 and then 1.
TEST_F(MapComponentsTest, UnusableValuesRefuseTheComponent) {
    const struct {
        const char* type;
        nlohmann::json values;
    } cases[] = {
        {"MobileMapCamera", {{"horizontal", {0, 0, 0}}}},
        {"MobileMapCamera", {{"horizontal", {0, 0}}, {"vertical", {40, 8, 14}}}},
        {"MobileMapCamera", {{"horizontal", {0, "0", 0}}, {"vertical", {40, 8, 14}}}},
        {"MobileMapLighting", {{"fogRange", {1, 2}}}},
        {"MobileMapEffect", {{"color", 5}}},
        {"MobileMapModelAnimation", {{"nodes", {{{"pivot", "x"}, {"scale", {{"times", {0, 1}}, {"values", {{1, 1, 1}}}}}}}}}},
        {"MobileMapModelAnimation", {{"nodes", {{{"pivot", "x"}, {"scale", {{"times", {5, 1}}, {"values", {{1, 1, 1}, {1, 1, 1}}}}}}}}}},
    };
    for (const auto& c : cases) {
        // Each case gets its own node, so nothing left by one refused component can affect the
        // next.
        SceneObject& node = engine.CreateObject("Bad");
        EXPECT_THROW((*scene::ComponentRegistry::Shared().Find(c.type))(node, c.values), FormatError) << c.values.dump();
    }
}

}  // namespace
}  // namespace quorvel
