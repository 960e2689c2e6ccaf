/*
 * Sets up an OpenGL ES 3.0 context through EGL without a window or any surface. The constructor
 * goes from extension check to display, config and context, then makes the context current on the
 * calling thread; a step that fails throws a runtime_error carrying the EGL error code. GL calls
 * and Description depend on that current context, and the destructor unbinds it before destroying
 * it.
 */
#include "platform/render/HeadlessGlContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cstdio>
#include <stdexcept>
#include <string_view>

namespace quorvel {
namespace {

// eglGetError reports on the thread's most recent EGL call, so this has to run before any other
// EGL call replaces the code.
[[noreturn]] void Fail(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
    throw std::runtime_error(std::string("Headless OpenGL ES unavailable: ") + what + " (EGL error " + code + ")");
}

// Compares whole space-separated names, since a plain substring search would also accept a longer
// name that merely contains this one. A null list counts as empty and gives false.
bool HasExtension(const char* list, std::string_view name) {
    std::string_view all = list != nullptr ? list : "";
    for (std::size_t start = 0; start < all.size();) {
        std::size_t end = all.find(' ', start);
        if (end == std::string_view::npos) end = all.size();
        if (all.substr(start, end - start) == name) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

HeadlessGlContext::HeadlessGlContext() {
    // Client extensions are queried without a display because they decide how one can be obtained.
    // EGL may return null here, which HasExtension accepts.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        Fail("EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)");
    }
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) Fail("eglGetPlatformDisplayEXT is missing");
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) Fail("no surfaceless EGL display");
    if (eglInitialize(display, nullptr, nullptr) != EGL_TRUE) Fail("eglInitialize failed");
    display_ = display;
    try {
        if (eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE) Fail("OpenGL ES API not supported");
        // EGL_SURFACE_TYPE defaults to window support when left out, which could rule out configs
        // on a platform without windows.
        const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, EGL_DONT_CARE,
                                           EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        // eglChooseConfig also succeeds when nothing matches, so the count is checked too.
        if (eglChooseConfig(display, configAttributes, &config, 1, &count) != EGL_TRUE || count < 1) {
            Fail("no OpenGL ES 3 config");
        }
        const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
        EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
        if (context == EGL_NO_CONTEXT) Fail("OpenGL ES 3.0 context creation failed");
        context_ = context;
        if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) != EGL_TRUE) {
            Fail("cannot make the context current without a surface");
        }
    } catch (...) {
        // The destructor does not run when the constructor throws, so a context that was created
        // but could not be made current is destroyed here.
        if (context_ != nullptr) eglDestroyContext(display, context_);
        throw;
    }
}

// The display is left initialised: EGL hands out one per platform for the whole process, and terminating it
// unloads the driver while the driver still holds memory of its own.
HeadlessGlContext::~HeadlessGlContext() {
    // A context that is still current is only marked for deletion, so it is unbound first.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
    eglReleaseThread();
}

std::string HeadlessGlContext::Description() const {
    // glGetString returns null on failure, and building a std::string from null is undefined,
    // hence the fallback.
    auto text = [](GLenum name) {
        const GLubyte* value = glGetString(name);
        return value != nullptr ? std::string(reinterpret_cast<const char*>(value)) : std::string("?");
    };
    return text(GL_VERSION) + " on " + text(GL_RENDERER);
}

}  // namespace quorvel
