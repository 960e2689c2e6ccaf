#include "platform/scene/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/HeadlessRunner.h"

namespace quorvel::scene {
namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}

class CameraTest : public testing::Test {
protected:
    CameraTest() : camera(engine.CreateObject("camera").AddComponent<Camera>()) {}

    void Place(const glm::vec3& position, const glm::vec3& angles) {
        camera.Object().GetTransform().SetLocalPosition(position);
        camera.Object().GetTransform().SetLocalEulerAngles(angles);
    }

    HeadlessRunner runner{PixelSize{1280, 720}};
    Engine& engine = runner.GetEngine();
    Camera& camera;
};

TEST_F(CameraTest, AspectComesFromThePixelRectangle) {
    EXPECT_EQ(camera.GetPixelRect(), (PixelRect{0, 0, 1280, 720}));
    EXPECT_FLOAT_EQ(camera.Aspect(), 1280.0f / 720.0f);
    runner.GetDevice().SetScreenSize({600, 800});
    EXPECT_FLOAT_EQ(camera.Aspect(), 0.75f) << "the whole screen, followed as it changes";
    camera.SetPixelRect({100, 50, 400, 300});
    EXPECT_FLOAT_EQ(camera.Aspect(), 4.0f / 3.0f);
    camera.SetPixelRect({0, 0, 0, 300});
    EXPECT_FLOAT_EQ(camera.Aspect(), 1.0f) << "an empty rectangle";
    camera.ResetPixelRect();
    EXPECT_EQ(camera.GetPixelRect(), (PixelRect{0, 0, 600, 800}));
}

TEST_F(CameraTest, ViewportAndScreenPointsStartBottomLeftWithDepthAlongTheView) {
    // 90° vertical field (tan 45° = 1) over 800 × 400 at (100, 50): at depth 10 the view spans y −10..10 and,
    // with aspect 2, x −20..20.
    camera.SetFieldOfView(90);
    camera.SetPixelRect({100, 50, 800, 400});
    struct Case {
        glm::vec3 world, viewport, screen;
    };
    const Case cases[] = {
        {{0, 0, 10}, {0.5f, 0.5f, 10}, {500, 250, 10}},
        {{-20, -10, 10}, {0, 0, 10}, {100, 50, 10}},      // bottom-left corner
        {{20, 10, 10}, {1, 1, 10}, {900, 450, 10}},       // top-right corner
        {{0, 5, 10}, {0.5f, 0.75f, 10}, {500, 350, 10}},  // above the centre is higher up
        {{10, -5, 20}, {0.625f, 0.375f, 20}, {600, 200, 20}},
        // Behind: negative depth, mirrored through the centre (x: 3 / (−10 × 2) = −0.15, y: 4 / −10 = −0.4).
        {{3, 4, -10}, {0.425f, 0.3f, -10}, {440, 170, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "world " << c.world.x << ", " << c.world.y << ", " << c.world.z);
        ExpectNear(camera.WorldToViewportPoint(c.world), c.viewport);
        ExpectNear(camera.WorldToScreenPoint(c.world), c.screen, 1e-2f);
        if (c.viewport.z > 0) {
            ExpectNear(camera.ViewportToWorldPoint(c.viewport), c.world);
            ExpectNear(camera.ScreenToWorldPoint(c.screen), c.world, 1e-3f);
        }
    }
}

TEST_F(CameraTest, WorldToScreenToRayRoundTripsAtThreePoses) {
    // Three poses, each with a point worked out by hand:
    //  1. At (0, 10, −10) pitched 45° down: the origin lies dead ahead at 10√2 = 14.142136, so in the centre of
    //     the 1280 × 720 screen.
    //  2. At (5, 2, 5) turned to yaw −90 (looking along −X, its right being +Z), 60° field: (0, 3, 4) lies 5
    //     ahead, 1 up and 1 left. tan 30° = 0.5773503; y: 1 / (5 × 0.5773503) = 0.3464102 → viewport 0.6732051,
    //     screen 484.7077; x: −1 / (5 × 0.5773503 × 16/9) = −0.1948557 → viewport 0.4025722, screen 515.2924.
    //  3. The map camera: 12° field, pitch 40, yaw 30 + 180, 30 back from the focus (2, 0, 3) and raised 0.6
    //     along its own up. The focus lies 30 ahead and 0.6 below the view axis: y = −0.6 / (30 × tan 6°) =
    //     −0.6 / 3.1531270 = −0.1902876 → viewport 0.4048562, screen 291.4965.
    struct Case {
        glm::vec3 position, angles;
        float fieldOfView;
        glm::vec3 world, screen;
    };
    const glm::quat mapRotation = EulerRotation({40, 210, 0});
    const glm::vec3 focus(2, 0, 3);
    const Case cases[] = {
        {{0, 10, -10}, {45, 0, 0}, 60, {0, 0, 0}, {640, 360, 14.142136f}},
        {{5, 2, 5}, {0, -90, 0}, 60, {0, 3, 4}, {515.2924f, 484.7077f, 5}},
        {focus + mapRotation * glm::vec3(0, 0.6f, -30), {40, 210, 0}, 12, focus, {640, 291.4965f, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "camera at " << c.position.x << ", " << c.position.y << ", "
                                        << c.position.z);
        Place(c.position, c.angles);
        camera.SetFieldOfView(c.fieldOfView);
        const glm::vec3 screen = camera.WorldToScreenPoint(c.world);
        ExpectNear(screen, c.screen, 2e-3f);
        const Ray ray = camera.ScreenPointToRay({screen.x, screen.y});
        ExpectNear(ray.origin, c.position);
        EXPECT_NEAR(glm::length(ray.direction), 1, 1e-6f);
        ExpectNear(ray.direction, glm::normalize(c.world - c.position));
        ExpectNear(ray.Point(glm::distance(c.world, c.position)), c.world, 1e-3f);
        ExpectNear(camera.ScreenToWorldPoint(screen), c.world, 1e-3f);
    }
}

TEST_F(CameraTest, AxesFollowTheNodeAndScaleDoesNotDistortTheView) {
    Place({1, 2, 3}, {0, 90, 0});
    ExpectNear(camera.Forward(), {1, 0, 0});
    ExpectNear(camera.Right(), {0, 0, -1});
    ExpectNear(camera.Up(), {0, 1, 0});
    ExpectNear(camera.ViewportPointToRay({0.5f, 0.5f}).direction, {1, 0, 0});
    const glm::vec3 before = camera.WorldToScreenPoint({10, 3, 4});
    camera.Object().GetTransform().SetLocalScale({2, 3, 4});
    ExpectNear(camera.WorldToScreenPoint({10, 3, 4}), before);
}

}  // namespace
}  // namespace quorvel::scene
