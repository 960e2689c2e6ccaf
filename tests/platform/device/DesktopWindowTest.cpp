#include "platform/device/DesktopWindow.h"

#include <gtest/gtest.h>

#include <string>

#include "support/EnvironmentVariable.h"

namespace quorvel {
namespace {

// With no display named there is nothing to look for: the window says so in words a person can act on, and no
// display library is asked (Wayland's would complain about the runtime directory).
TEST(DesktopWindowTest, WithoutADisplayNamedItSaysSoAndAsksNoDisplayLibrary) {
    EnvironmentVariable display("DISPLAY"), wayland("WAYLAND_DISPLAY"), driver("SDL_VIDEODRIVER"),
        runtime("XDG_RUNTIME_DIR");
    display.Set(nullptr);
    wayland.Set(nullptr);
    driver.Set(nullptr);
    runtime.Set(nullptr);
    testing::internal::CaptureStderr();
    std::string message;
    try {
        DesktopWindow window(DesktopWindow::Options{});
    } catch (const DisplayUnavailable& failure) {
        message = failure.what();
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(message,
              "Quorvel Mobile needs a display to open its window, and none was found. Set DISPLAY or WAYLAND_DISPLAY, "
              "or run without one using --headless N.");
}

}  // namespace
}  // namespace quorvel
