#include "platform/device/DesktopRuntime.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <vector>

#include "platform/core/Time.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/scene/Camera.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"

namespace quorvel {
namespace {

std::vector<int> TopLeftPixel(const std::filesystem::path& png) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load(png.c_str(), &width, &height, &channels, 4);
    if (pixels == nullptr) return {};
    std::vector<int> pixel{width, height, pixels[0], pixels[1], pixels[2], pixels[3]};
    stbi_image_free(pixels);
    return pixel;
}

// A frame is drawn only when something on it changed since the last one drawn, while a camera runs, and the last
// frame whenever a screenshot of it is wanted; every frame still runs.
TEST(DesktopRuntimeTest, HeadlessRunsEveryFrameAndDrawsOnlyThoseWithChanges) {
    struct Case {
        const char* what;
        int recolourInFrame;  // 0: nothing changes
        int cameraFrom;       // the frames a camera runs in, from and before; 0: none
        int cameraUntil;
        bool screenshot;
        int drawn;
        std::vector<int> topLeft;  // width, height, then RGBA of the screenshot's top-left pixel
    };
    const std::vector<Case> cases = {
        {"nothing changes", 0, 0, 0, false, 1, {}},
        {"a colour changes in frame 3", 3, 0, 0, false, 2, {}},
        {"a camera runs in frames 2 and 3, and frame 4 clears its scene away", 0, 2, 4, false, 4, {}},
        // The window's background colour with nothing on the page.
        {"nothing changes, screenshot", 0, 0, 0, true, 2, {320, 240, 16, 18, 24, 255}},
        {"a colour changes in frame 3, screenshot", 3, 0, 0, true, 3, {320, 240, 200, 40, 40, 255}},
    };
    for (const Case& c : cases) {
        auto screenshot = std::filesystem::path(testing::TempDir()) / "desktop-runtime-headless.png";
        std::filesystem::remove(screenshot);
        DesktopSettings settings;
        settings.headlessFrames = 6;
        settings.windowWidth = 320;
        settings.windowHeight = 240;
        if (c.screenshot) settings.screenshotFile = screenshot;

        DesktopRuntime runtime(settings);
        int started = 0;
        runtime.GetEngine().AddStartHook([&](Engine&) { ++started; });
        ui::Element& box = runtime.Panel().Root().Create<ui::Element>();
        box.Style().SetWidth(ui::Length::Percent(100));
        box.Style().SetHeight(ui::Length::Percent(100));
        Engine& engine = runtime.GetEngine();
        scene::Camera* camera = nullptr;
        engine.AddFrameHook(FramePhase::MainLoop, [&] {
            const std::int64_t frame = engine.GetTime().FrameCount();
            if (frame == c.recolourInFrame) box.Style().SetBackgroundColor(ui::Color::FromRgba8(200, 40, 40));
            if (frame == c.cameraFrom) camera = &engine.CreateObject("camera").AddComponent<scene::Camera>();
            if (frame == c.cameraUntil && camera) camera->Object().SetActive(false);
        });
        EXPECT_EQ(runtime.Run(), 0) << c.what;
        EXPECT_EQ(started, 1) << c.what;
        EXPECT_EQ(runtime.GetEngine().GetTime().FrameCount(), 6) << c.what;
        EXPECT_TRUE(runtime.GetEngine().IsShutDown()) << c.what;
        EXPECT_EQ(runtime.FramesDrawn(), c.drawn) << c.what;
        if (c.screenshot) {
            EXPECT_EQ(TopLeftPixel(screenshot), c.topLeft) << c.what;
        }
    }
}

}  // namespace
}  // namespace quorvel
