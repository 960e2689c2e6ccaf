#include "world/MobileMapCamera.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

struct ClampCase {
    glm::vec3 limits;  // centre, minus, plus
    float degrees;
    float clamped;
};

TEST(MobileMapCamera, ClampAngleLimitsOrWrapsAroundTheCentre) {
    const ClampCase cases[] = {
        // No limits: the angle turns freely and stays within (−180, 180] of the centre.
        {{30, 0, 0}, 400, 40},
        {{30, 0, 0}, -170, 190},
        {{30, 0, 0}, 210, 210},
        {{30, 0, 0}, -150, 210},
        {{30, 0, 0}, 30, 30},
        {{30, 0, 0}, -1050, 30},
        // Limits: [centre − minus, centre + plus].
        {{40, 10, 15}, 20, 30},
        {{40, 10, 15}, 30, 30},
        {{40, 10, 15}, 47, 47},
        {{40, 10, 15}, 55, 55},
        {{40, 10, 15}, 60, 55},
        {{0, 0, 5}, -10, 0},  // one non-zero limit is enough to end the free turning
        {{0, 0, 5}, 400, 5},
        {{10, 20, -30}, -15, -10},  // crossed limits: the lower one is tested first
    };
    for (const ClampCase& c : cases) {
        EXPECT_FLOAT_EQ(MobileMapCamera::ClampAngle(c.degrees, c.limits), c.clamped)
            << c.degrees << " within (" << c.limits.x << ", " << c.limits.y << ", " << c.limits.z << ")";
    }
}

TEST(MobileMapCamera, HeadingAndPitchUseTheirOwnLimits) {
    MobileMapCamera camera;
    camera.horizontal = {30, 0, 0};
    camera.vertical = {40, 10, 15};
    EXPECT_EQ(camera.Heading(), 30);
    EXPECT_EQ(camera.Pitch(), 40);
    EXPECT_FLOAT_EQ(camera.ClampHeading(400), 40);
    EXPECT_FLOAT_EQ(camera.ClampPitch(70), 55);
}

}  // namespace
}  // namespace quorvel
