#include "platform/scene/SceneMath.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace quorvel::scene {
namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-5f) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}

// The same rotation (q and −q rotate alike): the axes land within 1e-4 (0.006°) of each other.
void ExpectSameRotation(const glm::quat& actual, const glm::quat& expected) {
    for (const glm::vec3 axis : {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)}) {
        ExpectNear(actual * axis, expected * axis, 1e-4f);
    }
}

TEST(SceneMathTest, EulerAnglesTurnTheAxesZThenXThenY) {
    // Worked by hand with the rotations of a left-handed, Y-up frame:
    //   about Y by a: (x, y, z) → (x cos a + z sin a, y, −x sin a + z cos a)   (yaw 90: forward → right)
    //   about X by a: (x, y, z) → (x, y cos a − z sin a, y sin a + z cos a)    (pitch 90: forward → down)
    //   about Z by a: (x, y, z) → (x cos a − y sin a, x sin a + y cos a, z)    (roll 90: right → up)
    // (30, 45, 60): forward (0, 0, 1) is left alone by Z; X 30 gives (0, −0.5, 0.8660254); Y 45 gives
    // (0.8660254 × 0.7071068, −0.5, 0.8660254 × 0.7071068). Right (1, 0, 0): Z 60 gives (0.5, 0.8660254, 0);
    // X 30 gives (0.5, 0.75, 0.4330127); Y 45 gives ((0.5 + 0.4330127) × 0.7071068, 0.75,
    // (−0.5 + 0.4330127) × 0.7071068) = (0.6597396, 0.75, −0.0473672).
    // (90, 90, 0): X 90 sends forward down and up to forward; Y 90 then sends that forward to the right.
    // (90, 30, 20) at the pole: roll turns about the same axis as yaw, opposite, so it is (90, 10, 0).
    struct Case {
        glm::vec3 angles;
        glm::vec3 forward, right, up;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 180, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
        {{90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{-90, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
        {{90, 90, 0}, {0, -1, 0}, {0, 0, -1}, {1, 0, 0}},
        {{30, 45, 60}, {0.6123724f, -0.5f, 0.6123724f}, {0.6597396f, 0.75f, -0.0473672f},
         // up = forward × right, the third axis of the left-handed frame
         glm::cross(glm::vec3(0.6123724f, -0.5f, 0.6123724f), glm::vec3(0.6597396f, 0.75f, -0.0473672f))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angles " << c.angles.x << ", " << c.angles.y << ", " << c.angles.z);
        const glm::quat q = EulerRotation(c.angles);
        ExpectNear(q * glm::vec3(0, 0, 1), c.forward);
        ExpectNear(q * glm::vec3(1, 0, 0), c.right);
        ExpectNear(q * glm::vec3(0, 1, 0), c.up);
    }
}

TEST(SceneMathTest, EulerAnglesComeBackInTheirRange) {
    struct Case {
        glm::vec3 given, expected;
    };
    const Case cases[] = {
        {{30, 45, 60}, {30, 45, 60}},
        {{-30, -45, 370}, {330, 315, 10}},
        {{0, 720, 0}, {0, 0, 0}},
        {{90, 30, 0}, {90, 30, 0}},
        {{89.5f, 30, 20}, {89.5f, 30, 20}},  // near the pole the roll still counts
        {{90, 30, 20}, {90, 10, 0}},  // at the pole yaw takes the roll
        {{-90, 0, 45}, {270, 45, 0}},  // looking up, roll and yaw add
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angles " << c.given.x << ", " << c.given.y << ", " << c.given.z);
        const glm::vec3 angles = EulerAngles(EulerRotation(c.given));
        ExpectNear(angles, c.expected, 2e-3f);
        ExpectSameRotation(EulerRotation(angles), EulerRotation(c.given));
    }
}

TEST(SceneMathTest, LookRotationPointsForwardWithUpAsNearAsItCan) {
    struct Case {
        glm::vec3 forward, up;
        glm::vec3 angles;  // the same rotation as Euler angles
    };
    const Case cases[] = {
        {{0, 0, 5}, {0, 1, 0}, {0, 0, 0}},
        {{3, 0, 0}, {0, 1, 0}, {0, 90, 0}},
        {{0, -1, 1}, {0, 1, 0}, {45, 0, 0}},    // down at 45°: pitch 45
        {{1, 1, 0}, {0, 1, 0}, {-45, 90, 0}},   // up at 45° towards +X: (0, sin 45, cos 45) turned by yaw 90
        {{0, 0, 1}, {1, 0, 0}, {0, 0, -90}},    // up given as +X: rolled so +X is up and −Y right
        {{0, 0, -1}, {0, 1, 0}, {0, 180, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "forward " << c.forward.x << ", " << c.forward.y << ", " << c.forward.z);
        const glm::quat q = LookRotation(c.forward, c.up);
        ExpectNear(q * glm::vec3(0, 0, 1), glm::normalize(c.forward));
        ExpectSameRotation(q, EulerRotation(c.angles));
    }
    // Forward along up: any upright frame will do, but it must be a rotation with that forward.
    const glm::quat straightUp = LookRotation({0, 2, 0});
    EXPECT_NEAR(glm::length(straightUp), 1.0f, 1e-6f);
    ExpectNear(straightUp * glm::vec3(0, 0, 1), {0, 1, 0});
    ExpectSameRotation(LookRotation({0, 0, 0}), glm::quat(1, 0, 0, 0));
}

TEST(SceneMathTest, BoundsCarryThroughMatricesAsTheBoxAroundTheirCorners) {
    const Bounds box = Bounds::FromMinMax({0, -2, -3}, {2, 2, 3});
    EXPECT_EQ(box.center, glm::vec3(1, 0, 0));
    EXPECT_EQ(box.extents, glm::vec3(1, 2, 3));
    // Yaw 90 sends x to −z and z to x: extents (3, 2, 1); the centre (1, 0, 0) goes to (0, 0, −1), then by +10 x.
    const glm::mat4 m = glm::translate(glm::mat4(1), glm::vec3(10, 0, 0)) * glm::mat4_cast(EulerRotation({0, 90, 0}));
    const Bounds turned = box.Transformed(m);
    ExpectNear(turned.center, {10, 0, -1});
    ExpectNear(turned.extents, {3, 2, 1});
    // 45° about Y: the box's x and z half-sizes both reach (1 + 3) × 0.7071068 on each axis.
    const Bounds diagonal = box.Transformed(glm::mat4_cast(EulerRotation({0, 45, 0})));
    ExpectNear(diagonal.extents, {2.8284271f, 2, 2.8284271f});
    // A mirror keeps the size.
    ExpectNear(box.Transformed(glm::scale(glm::mat4(1), glm::vec3(-1, 1, 1))).center, {-1, 0, 0});
    ExpectNear(box.Transformed(glm::scale(glm::mat4(1), glm::vec3(-1, 1, 1))).extents, {1, 2, 3});

    Bounds grown = box;
    grown.Encapsulate(glm::vec3(5, 0, 0));
    EXPECT_EQ(grown.Max(), glm::vec3(5, 2, 3));
    EXPECT_EQ(grown.Min(), glm::vec3(0, -2, -3));
    EXPECT_TRUE(Bounds{}.Empty());
    EXPECT_FALSE(Bounds::FromMinMax({0, 0, 0}, {1, 1, 0}).Empty()) << "a flat sprite box is not empty";
}

}  // namespace
}  // namespace quorvel::scene
