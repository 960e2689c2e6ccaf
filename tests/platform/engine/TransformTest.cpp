#include "platform/engine/Transform.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>
#include <glm/matrix.hpp>

#include "platform/engine/HeadlessRunner.h"
#include "platform/scene/SceneMath.h"

namespace quorvel {
namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << i;
}

TEST(TransformTest, WorldMatrixComposesParentsAndFollowsChanges) {
    HeadlessRunner runner;
    Engine& engine = runner.GetEngine();
    SceneObject& parent = engine.CreateObject("parent");
    SceneObject& child = engine.CreateObject("child", &parent);
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    parent.GetTransform().SetLocalRotation(glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0)));
    parent.GetTransform().SetLocalScale({2, 2, 2});
    child.GetTransform().SetLocalPosition({0, 0, 1});
    // Rotating +Z by 90° about Y gives +X; scaled by 2, offset by 10.
    ExpectNear(child.GetTransform().WorldPosition(), {12, 0, 0});

    // A change above reaches a child whose matrix was already cached.
    parent.GetTransform().SetLocalPosition({0, 5, 0});
    ExpectNear(child.GetTransform().WorldPosition(), {2, 5, 0});

    // Re-parenting keeps the local placement.
    child.SetParent(nullptr);
    ExpectNear(child.GetTransform().WorldPosition(), {0, 0, 1});
}

TEST(TransformTest, PointsAndVectorsPassThroughAMirroredParentBothWays) {
    HeadlessRunner runner;
    Engine& engine = runner.GetEngine();
    // The map's placement: mirrored in x, here also turned by yaw 90 and moved to (10, 0, 0).
    SceneObject& map = engine.CreateObject("map");
    map.GetTransform().SetLocalPosition({10, 0, 0});
    map.GetTransform().SetLocalEulerAngles({0, 90, 0});
    map.GetTransform().SetLocalScale({-1, 1, 1});
    SceneObject& rock = engine.CreateObject("rock", &map);
    rock.GetTransform().SetLocalPosition({3, 1, 4});
    Transform& transform = rock.GetTransform();

    // By hand: the mirror gives (−3, 1, 4); yaw 90 takes (x, y, z) to (z, y, −x), giving (4, 1, 3); then + (10, 0, 0).
    ExpectNear(transform.WorldPosition(), {14, 1, 3});
    ExpectNear(transform.InverseTransformPoint({14, 1, 3}), {0, 0, 0});
    ExpectNear(map.GetTransform().InverseTransformPoint({14, 1, 3}), {3, 1, 4});
    EXPECT_LT(glm::determinant(glm::mat3(transform.WorldMatrix())), 0);
    // Vectors take the mirror ((1, 0, 0) → (−1, 0, 0) → (0, 0, 1)); directions take the rotation alone.
    ExpectNear(transform.TransformVector({1, 0, 0}), {0, 0, 1});
    ExpectNear(transform.InverseTransformVector({0, 0, 1}), {1, 0, 0});
    ExpectNear(transform.TransformDirection({1, 0, 0}), {0, 0, -1});
    ExpectNear(transform.InverseTransformDirection({0, 0, -1}), {1, 0, 0});
    ExpectNear(transform.Right(), {0, 0, -1});
    SceneObject& pebble = engine.CreateObject("pebble", &rock);
    pebble.GetTransform().SetLocalScale({2, 2, 2});
    ExpectNear(pebble.GetTransform().LossyScale(), {-2, 2, 2});

    // World placement set through the parent: (10, 0, 5) − (10, 0, 0) = (0, 0, 5); yaw −90 takes it to
    // (−5, 0, 0); unmirrored, (5, 0, 0).
    transform.SetWorldPosition({10, 0, 5});
    ExpectNear(transform.LocalPosition(), {5, 0, 0});
    ExpectNear(transform.WorldPosition(), {10, 0, 5});
    transform.SetWorldRotation(glm::quat(1, 0, 0, 0));
    ExpectNear(transform.LocalEulerAngles(), {0, 270, 0});
    ExpectNear(transform.Forward(), {0, 0, 1});

    // The cached inverse follows a change above.
    map.GetTransform().SetLocalPosition({0, 0, 0});
    ExpectNear(transform.InverseTransformPoint(transform.WorldPosition()), {0, 0, 0});
    ExpectNear(transform.WorldPosition(), {0, 0, 5});
}

TEST(TransformTest, LocalEulerAnglesRoundTrip) {
    HeadlessRunner runner;
    Transform& transform = runner.GetEngine().CreateObject("node").GetTransform();
    transform.SetLocalEulerAngles({10, 20, 30});
    ExpectNear(transform.LocalEulerAngles(), {10, 20, 30});
    ExpectNear(transform.Forward(), scene::EulerRotation({10, 20, 30}) * glm::vec3(0, 0, 1));
}

TEST(TransformTest, ReparentingUnderOwnDescendantIsRefused) {
    HeadlessRunner runner;
    Engine& engine = runner.GetEngine();
    SceneObject& a = engine.CreateObject("a");
    SceneObject& b = engine.CreateObject("b", &a);
    a.SetParent(&b);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(b.Parent(), &a);
}

}  // namespace
}  // namespace quorvel
