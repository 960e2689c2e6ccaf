#pragma once

#include "platform/render/RenderTarget.h"

namespace quorvel {

// A framebuffer object with RGBA8 colour and depth/stencil, for headless frames and screenshots.
// Needs a current GL context for its whole life.
class OffscreenTarget {
public:
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    RenderTarget Target() const { return {framebuffer_, width_, height_}; }

private:
    int width_;
    int height_;
    unsigned framebuffer_ = 0;
    unsigned color_ = 0;
    unsigned depth_ = 0;
};

}  // namespace quorvel
