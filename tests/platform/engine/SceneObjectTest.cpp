/*
 * Checks the object tree: lookup by path and by name, ancestry, layers, and copying a subtree with
 * its components. The fixture's engine owns the objects, and the tests never step a frame, so they
 * see the state right after each call, including objects whose destruction is still pending. In
 * the clone test, Tagged components report when they come alive and how much of the tree exists by
 * then.
 */
#include "platform/engine/SceneObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/HeadlessRunner.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SpriteRenderer.h"

namespace quorvel {
namespace {

using Events = std::vector<std::string>;

// Carries a value into its clones and notes, as it is created, how many children its object has then.
class Tagged : public Component {
public:
    Tagged(Events& events, int value) : value(value), events_(events) {}
    // The copy constructor takes over the value and binds the copy to the same list, so sources
    // and clones report into one sequence.
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Tagged>(*this); }

    int value;

protected:
    // The child count tells whether the copies of the children were already attached when this
    // component came alive.
    void OnCreate() override {
        events_.push_back(Object().Name() + " created with " + std::to_string(Object().Children().size()) +
                          " children");
    }

private:
    Events& events_;
};

// Left out of clones (the default Clone).
class Unclonable : public Component {};

class SceneObjectTest : public testing::Test {
protected:
    HeadlessRunner runner;
    Engine& engine = runner.GetEngine();
};

TEST_F(SceneObjectTest, FindChildFollowsPathsOneLevelAName) {
    SceneObject& root = engine.CreateObject("root");
    SceneObject& body = engine.CreateObject("Body", &root);
    SceneObject& layers = engine.CreateObject("Body layers", &body);
    SceneObject& layer0 = engine.CreateObject("Layer 0", &layers);
    engine.CreateObject("Layer 0", &layers);  // a later namesake is not found
    SceneObject& shadow = engine.CreateObject("Shadow", &root);
    SceneObject& doomed = engine.CreateObject("Doomed", &root);
    // No frame follows, so the object is only marked for destruction; the lookup must pass over it
    // already.
    doomed.Destroy();

    // Each name between slashes goes down one level: "Body/Body layers/Layer 0" leads from root to
    // body, layers and layer0, the first of the two namesakes. An empty name matches no child, so
    // a leading, trailing or doubled slash finds nothing.
    const std::pair<const char*, SceneObject*> cases[] = {
        {"Body", &body},
        {"Body/Body layers", &layers},
        {"Body/Body layers/Layer 0", &layer0},
        {"Shadow", &shadow},
        {"Body layers", nullptr},  // a grandchild, not a child
        {"Body/Shadow", nullptr},
        {"", nullptr},
        {"Body/", nullptr},
        {"/Body", nullptr},
        {"Body//Body layers", nullptr},
        {"Doomed", nullptr},
        {"body", nullptr},  // names are exact
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(root.FindChild(path), expected) << path;
}

TEST_F(SceneObjectTest, FindDescendantSearchesDepthFirstInChildOrder) {
    SceneObject& root = engine.CreateObject("target");
    SceneObject& a = engine.CreateObject("a", &root);
    // The inner call makes a1 under a first, so this target lies three levels below the root,
    // while the next one is a direct child. A search by levels would return the other one.
    SceneObject& deep = engine.CreateObject("target", &engine.CreateObject("a1", &a));
    engine.CreateObject("target", &root);  // shallower, but after a's subtree
    EXPECT_EQ(root.FindDescendant("target"), &deep);
    EXPECT_EQ(a.FindDescendant("a"), nullptr) << "the object itself is not searched";
    EXPECT_EQ(root.FindDescendant("missing"), nullptr);

    // Takes effect on searches at once, without a frame: the next match in order is the target
    // directly under the root.
    deep.Destroy();
    EXPECT_NE(root.FindDescendant("target"), &deep);
    EXPECT_EQ(root.FindDescendant("target")->Parent(), &root);
}

TEST_F(SceneObjectTest, IsDescendantOfCountsItselfAndEverythingBelow) {
    SceneObject& root = engine.CreateObject("root");
    SceneObject& child = engine.CreateObject("child", &root);
    SceneObject& grandchild = engine.CreateObject("grandchild", &child);
    SceneObject& sibling = engine.CreateObject("sibling", &root);
    // An object counts as its own descendant.
    EXPECT_TRUE(root.IsDescendantOf(root));
    EXPECT_TRUE(grandchild.IsDescendantOf(root));
    EXPECT_TRUE(grandchild.IsDescendantOf(child));
    EXPECT_FALSE(child.IsDescendantOf(grandchild));
    EXPECT_FALSE(grandchild.IsDescendantOf(sibling));
    // The new object is a separate root, so the walk up from root never meets it.
    EXPECT_FALSE(root.IsDescendantOf(engine.CreateObject("other")));
}

TEST_F(SceneObjectTest, LayersAreSetRecursivelyAndKeptInRange) {
    SceneObject& root = engine.CreateObject("root");
    SceneObject& child = engine.CreateObject("child", &root);
    SceneObject& grandchild = engine.CreateObject("grandchild", &child);
    // Works downward only: the parent keeps layer 0.
    child.SetLayerRecursively(8);
    EXPECT_EQ(root.Layer(), 0);
    EXPECT_EQ(child.Layer(), 8);
    EXPECT_EQ(grandchild.Layer(), 8);
    // Out-of-range layers are clamped to 0..31. The order matters: -1 must change the 31 kept
    // before it to 0, and 1000 must change that 0 to 31, so simply ignoring a bad value would
    // fail.
    for (auto [asked, kept] : {std::pair{31, 31}, std::pair{32, 31}, std::pair{-1, 0}, std::pair{1000, 31}}) {
        root.SetLayer(asked);
        EXPECT_EQ(root.Layer(), kept) << asked;
    }
}

TEST_F(SceneObjectTest, CloneCopiesTheSubtreeAndBringsItAliveWhole) {
    Events events;
    SceneObject& target = engine.CreateObject("target");
    SceneObject& actor = engine.CreateObject("actor");
    actor.SetLayer(3);
    // Position, rotation, scale and layer all differ from their defaults, so a value the clone
    // failed to copy would show. The mirrored x scale must survive as well.
    actor.GetTransform().SetLocalPosition({1, 2, 3});
    actor.GetTransform().SetLocalEulerAngles({0, 90, 0});
    actor.GetTransform().SetLocalScale({-1, 1, 1});
    actor.AddComponent<Tagged>(events, 7).SetLateUpdateOrder(4);
    actor.AddComponent<Unclonable>();
    SceneObject& body = engine.CreateObject("body", &actor);
    // Disabled only after it was added, which holds back running but not creation; its clone is
    // therefore still listed as created.
    body.AddComponent<Tagged>(events, 8).SetEnabled(false);
    SceneObject& hidden = engine.CreateObject("hidden", &actor);
    // Set inactive before the component is added, so the component is never created, neither here
    // nor in the copy.
    hidden.SetActive(false);
    hidden.AddComponent<Tagged>(events, 9);
    // Drops the notes of the source objects, leaving those of the clones.
    events.clear();

    // The actor's entry must report 2 children: bringing each copy alive as soon as it was made
    // would report 0.
    SceneObject& copy = actor.Clone(&target);
    // Every copy exists before the first comes alive; the inactive child's component waits.
    EXPECT_EQ(events, (Events{"actor created with 2 children", "body created with 0 children"}));
    EXPECT_EQ(copy.Parent(), &target);
    EXPECT_EQ(copy.Name(), "actor");
    EXPECT_EQ(copy.Layer(), 3);
    EXPECT_EQ(copy.GetTransform().LocalPosition(), actor.GetTransform().LocalPosition());
    EXPECT_EQ(copy.GetTransform().LocalRotation(), actor.GetTransform().LocalRotation());
    EXPECT_EQ(copy.GetTransform().LocalScale(), glm::vec3(-1, 1, 1));
    ASSERT_NE(copy.GetComponent<Tagged>(), nullptr);
    EXPECT_EQ(copy.GetComponent<Tagged>()->value, 7);
    EXPECT_EQ(copy.GetComponent<Tagged>()->LateUpdateOrder(), 4);
    // The copy runs without a frame having been stepped.
    EXPECT_TRUE(copy.GetComponent<Tagged>()->Running());
    EXPECT_EQ(copy.GetComponent<Unclonable>(), nullptr);
    SceneObject* copiedBody = copy.FindChild("body");
    ASSERT_NE(copiedBody, nullptr);
    EXPECT_NE(copiedBody, &body);
    // The component's enabled flag is copied, as is the object's own active flag below.
    EXPECT_FALSE(copiedBody->GetComponent<Tagged>()->Enabled());
    SceneObject* copiedHidden = copy.FindChild("hidden");
    ASSERT_NE(copiedHidden, nullptr);
    EXPECT_FALSE(copiedHidden->ActiveSelf());
    EXPECT_EQ(copiedHidden->GetComponent<Tagged>()->value, 9);

    // A copy under its own source holds one copy of the source, not a copy of itself.
    SceneObject& nested = body.Clone(&body);
    EXPECT_EQ(nested.Parent(), &body);
    // The body had no children when it was cloned. A copy that attached itself first and then went
    // through the source's children would find itself among them.
    EXPECT_TRUE(nested.Children().empty());
}

TEST_F(SceneObjectTest, ClonedRenderersJoinTheSceneWithTheirKeys) {
    SceneObject& actor = engine.CreateObject("actor");
    auto& sprite = actor.AddComponent<scene::SpriteRenderer>();
    sprite.SetSortingLayer(2);
    sprite.SetSortingOrder(6);
    sprite.SetColor({1, 0, 0, 0.5f});
    scene::MaterialPropertyBlock block;
    block.SetFloat("_ApplyEntityLighting", 1);
    sprite.SetPropertyBlock(block);

    // With no parent given, the copy stands beside its source.
    SceneObject& copy = actor.Clone(nullptr);
    auto* copied = copy.GetComponent<scene::SpriteRenderer>();
    ASSERT_NE(copied, nullptr);
    // Source and copy are both registered, so cloning must add the new renderer to the scene by
    // itself.
    EXPECT_EQ(engine.GetScene().Renderables().size(), 2u);
    EXPECT_EQ(copied->SortingLayer(), 2);
    EXPECT_EQ(copied->SortingOrder(), 6);
    EXPECT_EQ(copied->Color(), glm::vec4(1, 0, 0, 0.5f));
    // The block is the copy's own.
    ASSERT_NE(copied->PropertyBlock(), nullptr);
    // Separate blocks with equal content: the pointers differ, while the value set on the source
    // is found in the copy.
    EXPECT_NE(copied->PropertyBlock(), sprite.PropertyBlock());
    EXPECT_EQ(*copied->PropertyBlock()->Float(scene::ShaderPropertyId("_ApplyEntityLighting")), 1);
}

}  // namespace
}  // namespace quorvel
