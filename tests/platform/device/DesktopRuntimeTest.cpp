#include "platform/device/DesktopRuntime.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <vector>

#include "platform/core/Time.h"
#include "platform/engine/Engine.h"

namespace quorvel {
namespace {

TEST(DesktopRuntimeTest, HeadlessRunsTheFramesAskedForAndWritesTheLastOne) {
    auto screenshot = std::filesystem::path(testing::TempDir()) / "desktop-runtime-headless.png";
    std::filesystem::remove(screenshot);
    DesktopSettings settings;
    settings.headlessFrames = 3;
    settings.windowWidth = 320;
    settings.windowHeight = 240;
    settings.screenshotFile = screenshot;

    DesktopRuntime runtime(settings);
    int started = 0;
    runtime.GetEngine().AddStartHook([&](Engine&) { ++started; });
    EXPECT_EQ(runtime.Run(), 0);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(runtime.GetEngine().GetTime().FrameCount(), 3);
    EXPECT_TRUE(runtime.GetEngine().IsShutDown());

    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load(screenshot.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr) << "no screenshot at " << screenshot;
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
    // The empty root page over the window's background colour.
    EXPECT_EQ((std::vector<int>{pixels[0], pixels[1], pixels[2], pixels[3]}), (std::vector<int>{16, 18, 24, 255}));
    stbi_image_free(pixels);
}

}  // namespace
}  // namespace quorvel
