#include "platform/engine/Transform.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include "platform/engine/HeadlessRunner.h"

namespace quorvel {
namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << i;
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
