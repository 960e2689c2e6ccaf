#include "platform/scene/ScenePass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/HeadlessRunner.h"
#include "platform/scene/Camera.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/RecordingSceneRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SortingGroup.h"
#include "platform/scene/SpriteRenderer.h"

namespace quorvel::scene {
namespace {

using Names = std::vector<std::string>;

// A camera at the origin looking along +Z over a 1280 × 720 screen (60° vertical field of view, clips 0.3..1000).
class ScenePassTest : public testing::Test {
protected:
    ScenePassTest() : camera(engine.CreateObject("camera").AddComponent<Camera>()) {}

    static std::shared_ptr<const Sprite> UnitSprite() {
        auto sprite = std::make_shared<Sprite>();
        sprite->rect = {0, 0, 64, 64};
        sprite->pixelsPerUnit = 64;
        return sprite;
    }

    SceneObject& Place(const std::string& name, const glm::vec3& position, SceneObject* parent = nullptr) {
        SceneObject& node = engine.CreateObject(name, parent);
        node.GetTransform().SetLocalPosition(position);
        return node;
    }

    SpriteRenderer& AddSprite(const std::string& name, const glm::vec3& position, int layer = 0, int order = 0,
                              SceneObject* parent = nullptr) {
        auto& renderer = Place(name, position, parent).AddComponent<SpriteRenderer>();
        renderer.SetSprite(UnitSprite());
        renderer.SetSortingLayer(layer);
        renderer.SetSortingOrder(order);
        return renderer;
    }

    MeshRenderer& AddMesh(const std::string& name, const glm::vec3& position,
                          std::shared_ptr<Material> material = nullptr, SceneObject* parent = nullptr) {
        return Place(name, position, parent).AddComponent<MeshRenderer>(Mesh::Capsule(), std::move(material));
    }

    SortingGroup& AddGroup(const std::string& name, const glm::vec3& position, int layer = 0, int order = 0) {
        auto& group = Place(name, position).AddComponent<SortingGroup>();
        group.SetSortingLayer(layer);
        group.SetSortingOrder(order);
        return group;
    }

    const SceneDrawList& Build() {
        BuildSceneDrawList(engine.GetScene(), camera, list);
        return list;
    }

    static Names NamesOf(const std::vector<SceneDrawItem>& items) {
        Names names;
        for (const SceneDrawItem& item : items) names.push_back(item.node->Name());
        return names;
    }

    HeadlessRunner runner;
    Engine& engine = runner.GetEngine();
    Camera& camera;
    SceneDrawList list;
};

TEST_F(ScenePassTest, DrawsOnlyRunningRenderersInTheMaskAndTheViewVolume) {
    // At z = 10 the view reaches tan(30°) × 10 = 5.77 up and down, and 16/9 × 5.77 = 10.26 to either side.
    camera.SetCullingMask(~(1u << 5));
    AddMesh("ahead", {0, 0, 10});
    AddMesh("masked layer", {0, 0, 10}).Object().SetLayer(5);
    AddMesh("behind", {0, 0, -10});
    AddMesh("beyond far clip", {0, 0, 1002});
    AddMesh("nearer than near clip", {0, 0, -0.6f});  // the capsule reaches to z = -0.1, short of 0.3
    AddMesh("right of the view", {12, 0, 10});        // 11.5 to 12.5, past 10.78 even at z = 10.5
    AddMesh("edge of the view", {10.6f, 0, 10});      // centre outside, box back to 10.1: seen at z = 10.5
    AddMesh("above the view", {0, 7.5f, 10});         // 6.5 to 8.5, past 6.06 even at z = 10.5
    AddMesh("disabled", {0, 0, 10}).SetEnabled(false);
    AddMesh("inactive", {0, 0, 10}).Object().SetActive(false);
    Place("no mesh", {0, 0, 10}).AddComponent<MeshRenderer>();
    auto empty = std::make_shared<Mesh>();
    Place("empty mesh", {0, 0, 10}).AddComponent<MeshRenderer>(empty);
    AddSprite("sprite", {0, 0, 10});
    AddSprite("no sprite", {0, 0, 10}).SetSprite(nullptr);

    const SceneDrawList& drawn = Build();
    EXPECT_EQ(NamesOf(drawn.opaque), (Names{"ahead", "edge of the view"}));
    EXPECT_EQ(NamesOf(drawn.transparent), (Names{"sprite"}));

    // The mask is read per frame, and a layer change moves an object in or out.
    camera.SetCullingMask(1u << 5);
    EXPECT_EQ(NamesOf(Build().opaque), (Names{"masked layer"}));
}

TEST_F(ScenePassTest, ItemsCarryTheirMaterialsPlacementAndWinding) {
    auto additive = Material::Create("Quorvel/Unlit Additive");
    MeshRenderer& plain = AddMesh("plain", {0, 0, 10});
    AddMesh("effect", {0, 0, 12}, additive);
    SpriteRenderer& sprite = AddSprite("sprite", {1, 2, 8});
    sprite.SetColor({1, 0.5f, 0.25f, 0.5f});
    sprite.SetFlipX(true);
    MaterialPropertyBlock block;
    block.SetColor("_BaseColor", {0, 1, 0, 1});
    plain.SetPropertyBlock(block);
    SceneObject& mirror = Place("mirror", {0, 0, 20});
    mirror.GetTransform().SetLocalScale({-1, 1, 1});
    AddMesh("mirrored", {0, 0, 0}, nullptr, &mirror);
    SceneObject& turned = Place("turned", {0, 0, 30});
    turned.GetTransform().SetLocalScale({-1, -1, 1});  // a half turn about Z, not a mirror
    AddMesh("double mirrored", {0, 0, 0}, nullptr, &turned);

    const SceneDrawList& drawn = Build();
    ASSERT_EQ(NamesOf(drawn.opaque), (Names{"plain", "mirrored", "double mirrored"}));
    ASSERT_EQ(NamesOf(drawn.transparent), (Names{"effect", "sprite"}));
    const SceneDrawItem& plainItem = drawn.opaque[0];
    const SceneDrawItem& mirrored = drawn.opaque[1];
    const SceneDrawItem& doubled = drawn.opaque[2];
    const SceneDrawItem& effect = drawn.transparent[0];
    const SceneDrawItem& spriteItem = drawn.transparent[1];

    // Renderers without a material share one default of their kind, made once.
    EXPECT_EQ(plainItem.material->GetShader().name, "Quorvel/Map Surface");
    EXPECT_EQ(plainItem.material, mirrored.material);
    EXPECT_EQ(spriteItem.material->GetShader().name, "Quorvel/ActorSprite");
    EXPECT_EQ(effect.material, additive.get());
    EXPECT_EQ(plainItem.block, plain.PropertyBlock());
    EXPECT_EQ(mirrored.block, nullptr);
    EXPECT_EQ(plainItem.mesh, Mesh::Capsule().get());
    EXPECT_EQ(spriteItem.sprite, sprite.GetSprite().get());
    EXPECT_EQ(spriteItem.color, glm::vec4(1, 0.5f, 0.25f, 0.5f));
    EXPECT_TRUE(spriteItem.flipX);
    EXPECT_FALSE(spriteItem.flipY);
    EXPECT_EQ(plainItem.color, glm::vec4(1));

    EXPECT_EQ(spriteItem.world, sprite.Object().GetTransform().WorldMatrix());
    EXPECT_FALSE(plainItem.flipWinding);
    EXPECT_TRUE(mirrored.flipWinding);
    EXPECT_FALSE(doubled.flipWinding);
    // The camera sits at the origin looking along +Z: view depth is world z of the bounds' centre.
    EXPECT_FLOAT_EQ(plainItem.depth, 10);
    EXPECT_FLOAT_EQ(spriteItem.depth, 8);

    EXPECT_EQ(drawn.globals, &engine.GetScene().Globals());
    EXPECT_EQ(drawn.pixelRect, (PixelRect{0, 0, 1280, 720}));
    EXPECT_EQ(drawn.view, camera.ViewMatrix());
    EXPECT_EQ(drawn.projection, camera.ProjectionMatrix());
}

TEST_F(ScenePassTest, OpaqueItemsGoFrontToBackWithTiesInStartOrder) {
    AddMesh("far", {0, 0, 30});
    AddMesh("near", {0, 0, 5});
    AddMesh("middle a", {-1, 0, 15});
    AddMesh("middle b", {1, 0, 15});
    AddMesh("middle c", {0, 0, 15});
    EXPECT_EQ(NamesOf(Build().opaque), (Names{"near", "middle a", "middle b", "middle c", "far"}));

    // Turning the camera round to look along −Z from z = 40 reverses the depths; the tie keeps its order.
    camera.Object().GetTransform().SetLocalPosition({0, 0, 40});
    camera.Object().GetTransform().SetLocalEulerAngles({0, 180, 0});
    EXPECT_EQ(NamesOf(Build().opaque), (Names{"far", "middle a", "middle b", "middle c", "near"}));
}

TEST_F(ScenePassTest, TransparentItemsSortByLayerThenOrderThenFarFirst) {
    struct Case {
        const char* name;
        int layer;
        int order;
        float z;
    };
    const Case cases[] = {
        {"layer 1", 1, -5, 5},   {"layer 0 order 2", 0, 2, 5}, {"layer 0 far", 0, 0, 20}, {"layer 0 near", 0, 0, 6},
        {"layer -1", -1, 9, 50}, {"tie a", 0, 0, 10},          {"tie b", 0, 0, 10},       {"layer 0 order 1", 0, 1, 30},
    };
    for (const Case& c : cases) AddSprite(c.name, {0, 0, c.z}, c.layer, c.order);
    // Transparent meshes join the sprites; opaque ones do not.
    AddMesh("glass", {0, 0, 8}, Material::Create("Quorvel/Unlit Transparent"));

    EXPECT_EQ(NamesOf(Build().transparent), (Names{"layer -1", "layer 0 far", "tie a", "tie b", "glass", "layer 0 near",
                                                   "layer 0 order 1", "layer 0 order 2", "layer 1"}));
}

TEST_F(ScenePassTest, SortingGroupSortsAnActorsLayersAsOneUnit) {
    // Two actors of three body layers (orders 0, 3, 6), the far one at z = 12, the near one at z = 10. Each layer
    // sits a little nearer the camera than the one below it, as billboarded layers do. Sorted one by one, the
    // order 0 layers of both would come first, then the order 3 layers: the actors' layers would interleave.
    for (const auto& [actor, z] : {std::pair{"near", 10.0f}, std::pair{"far", 12.0f}}) {
        SceneObject& node = AddGroup(actor, {0, 0, z}).Object();
        for (int layer = 0; layer < 3; ++layer) {
            AddSprite(std::string(actor) + " layer " + std::to_string(layer),
                      {0, 0, -0.01f * static_cast<float>(layer)}, 0, 3 * layer, &node);
        }
    }
    // An ungrouped sprite between the two actors falls between them.
    AddSprite("between", {0, 0, 11});
    EXPECT_EQ(NamesOf(Build().transparent), (Names{"far layer 0", "far layer 1", "far layer 2", "between",
                                                   "near layer 0", "near layer 1", "near layer 2"}));

    // Disabled groups leave their members to sort one by one, and the layers interleave.
    engine.Find("far")->GetComponent<SortingGroup>()->SetEnabled(false);
    engine.Find("near")->GetComponent<SortingGroup>()->SetEnabled(false);
    EXPECT_EQ(NamesOf(Build().transparent), (Names{"far layer 0", "between", "near layer 0", "far layer 1",
                                                   "near layer 1", "far layer 2", "near layer 2"}));
}

TEST_F(ScenePassTest, GroupKeysDecideOutsideAndMemberKeysInside) {
    // The group's own order outranks depth against the outside; inside, the member's order outranks its depth.
    SortingGroup& front = AddGroup("front", {0, 0, 50}, 0, 1);
    AddSprite("front high", {0, 0, 40}, 0, 2, &front.Object());
    AddSprite("front low", {0, 0, -40}, 0, -2, &front.Object());
    AddSprite("plain order 0", {0, 0, 60});
    // The nearest group wins: "inner" sorts as a unit of its own, at the inner node's depth (z = 10 + 5).
    SortingGroup& outer = AddGroup("outer", {0, 0, 10});
    SceneObject& inner = Place("inner", {0, 0, 5}, &outer.Object());
    inner.AddComponent<SortingGroup>();
    AddSprite("outer member", {0, 0, 0}, 0, 0, &outer.Object());
    AddSprite("inner member", {0, 0, 0}, 0, 0, &inner);

    const SceneDrawList& drawn = Build();
    EXPECT_EQ(NamesOf(drawn.transparent),
              (Names{"plain order 0", "inner member", "outer member", "front low", "front high"}));
    // A member's depth is its group node's.
    EXPECT_FLOAT_EQ(drawn.transparent[1].depth, 15);
    EXPECT_FLOAT_EQ(drawn.transparent[3].depth, 50);

    // Two units on the same keys stay whole, the first started first.
    SortingGroup& twin = AddGroup("twin", {3, 0, 50}, 0, 1);
    AddSprite("twin a", {0, 0, 0}, 0, 0, &twin.Object());
    AddSprite("twin b", {0, 0, 0}, 0, 0, &twin.Object());
    EXPECT_EQ(NamesOf(Build().transparent),
              (Names{"plain order 0", "inner member", "outer member", "front low", "front high", "twin a", "twin b"}));
}

TEST_F(ScenePassTest, RebuildingReusesTheListsStorage) {
    for (int i = 0; i < 40; ++i) {
        AddSprite("sprite " + std::to_string(i), {0, 0, 5.0f + static_cast<float>(i % 7)}, i % 3, i % 5);
        AddMesh("mesh " + std::to_string(i), {0, 0, 5.0f + static_cast<float>(i % 11)});
    }
    Build();
    const SceneDrawItem* opaque = list.opaque.data();
    const SceneDrawItem* transparent = list.transparent.data();
    const SceneSortKey* keys = list.transparentKeys.data();
    const Names first = NamesOf(list.transparent);
    for (int frame = 0; frame < 3; ++frame) Build();
    EXPECT_EQ(list.opaque.data(), opaque);
    EXPECT_EQ(list.transparent.data(), transparent);
    EXPECT_EQ(list.transparentKeys.data(), keys);
    EXPECT_EQ(NamesOf(list.transparent), first);
}

TEST_F(ScenePassTest, RecordingRendererKeepsOneListPerCameraInDepthOrder) {
    AddMesh("ground", {0, 0, 10});
    Camera& overlay = Place("overlay camera", {0, 0, 0}).AddComponent<Camera>();
    overlay.SetDepth(-1);
    overlay.SetBackgroundColor({0.2f, 0.3f, 0.4f, 1});
    overlay.SetPixelRect({10, 20, 300, 200});
    RecordingSceneRenderer recorder(engine.GetScene());

    recorder.RenderScene(1280, 720);
    ASSERT_EQ(recorder.Frames().size(), 2u);
    EXPECT_EQ(recorder.Frames()[0].clearColor, glm::vec4(0.2f, 0.3f, 0.4f, 1));
    EXPECT_EQ(recorder.Frames()[0].pixelRect, (PixelRect{10, 20, 300, 200}));
    EXPECT_EQ(NamesOf(recorder.Frames()[1].opaque), (Names{"ground"}));

    // A running camera's new depth takes effect at once; a stopped camera records nothing.
    overlay.SetDepth(5);
    recorder.RenderScene(1280, 720);
    ASSERT_EQ(recorder.Frames().size(), 2u);
    EXPECT_EQ(recorder.Frames()[1].pixelRect, (PixelRect{10, 20, 300, 200}));
    camera.SetEnabled(false);
    recorder.RenderScene(1280, 720);
    ASSERT_EQ(recorder.Frames().size(), 1u);
    EXPECT_EQ(recorder.Frames()[0].pixelRect, (PixelRect{10, 20, 300, 200}));
}

}  // namespace
}  // namespace quorvel::scene
