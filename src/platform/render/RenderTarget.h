#pragma once

namespace quorvel {

// Where a frame is drawn: a GL framebuffer object (0 = the window's) and its size in pixels.
struct RenderTarget {
    unsigned framebuffer = 0;
    int width = 0;
    int height = 0;
};

}  // namespace quorvel
