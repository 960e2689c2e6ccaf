#pragma once

#include <string>

namespace quorvel {

// An OpenGL ES 3 context with no window and no display server: EGL on Mesa's surfaceless platform. It is made
// current on the calling thread at construction; draw into an OffscreenTarget. Construction throws
// std::runtime_error saying what is missing when the platform cannot give such a context.
class HeadlessGlContext {
public:
    HeadlessGlContext();
    ~HeadlessGlContext();
    HeadlessGlContext(const HeadlessGlContext&) = delete;
    HeadlessGlContext& operator=(const HeadlessGlContext&) = delete;

    // GL_VERSION and GL_RENDERER, for logs.
    std::string Description() const;

private:
    void* display_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace quorvel
