/*
 * Runs the desktop client by hanging its work on the engine's frame phases. The constructor mounts
 * the resources, opens a window or an offscreen GL context and registers the hooks; Run then calls
 * RunFrame until something sets quit. Within a frame, PumpEvents queues SDL input, DispatchInput
 * hands it to the panel, the layout hook updates the panel, Render draws if the picture may have
 * changed, and the present hook shows what was drawn. All of them share one State, which the hooks
 * hold by reference, so it must outlive every frame.
 */
#include "platform/device/DesktopRuntime.h"

#include <SDL.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Clock.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/device/DesktopAndroidBridge.h"
#include "platform/device/DesktopInput.h"
#include "platform/device/DesktopWindow.h"
#include "platform/device/FramePacer.h"
#include "platform/engine/Engine.h"
#include "platform/render/GlSceneRenderer.h"
#include "platform/render/HeadlessGlContext.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/Snapshot.h"
#include "platform/scene/Scene.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Panel.h"
#include "platform/ui/TextEngine.h"

namespace quorvel {
namespace {

const ui::Color Background = ui::Color::FromRgba8(16, 18, 24);

}  // namespace

// Members are built from top to bottom and destroyed in reverse, so their order matters: the
// engine is constructed with the clock, and the input translator keeps a reference to the panel.
struct DesktopRuntime::State {
    explicit State(const DesktopSettings& options) : settings(options), engine(clock), input(panel) {}

    DesktopSettings settings;
    SteadyClock clock;
    Engine engine;
    ui::TextEngine text;
    ui::Panel panel;
    DesktopInput input;
    std::unique_ptr<AudioDevice> audio;
    // Exactly one of these gives the GL context; the renderers are declared after them so they go first, the
    // scene's (which uses the other's textures) before the other.
    std::unique_ptr<DesktopWindow> window;
    std::unique_ptr<HeadlessGlContext> headless;
    std::unique_ptr<OffscreenTarget> offscreen;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<GlSceneRenderer> sceneRenderer;
    ui::DrawList drawList;
    FramePacer pacer;
    // Filled by PumpEvents and emptied by DispatchInput.
    std::vector<SDL_Event> pendingInput;
    // What the last drawn frame was drawn for; a frame with nothing changed since is not drawn again.
    PixelSize drawnSize;
    float drawnScale = 0;
    // Starts true so that the first frame is drawn even with an empty panel.
    bool redraw = true;       // the window system asked for the picture again
    bool sceneShown = false;  // the last frame drawn had a running camera
    bool drewFrame = false;
    int framesDrawn = 0;
    bool quit = false;
    // Set by a quit event or by the final headless frame; Render takes the screenshot only while
    // it is set.
    bool lastFrame = false;
    bool paused = false;
    int framesLeft = 0;

    void PumpEvents();
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void SetPaused(bool value);
    void UpdateScreenSize();
    void DispatchInput();
    void ShowKeyboard(const ui::KeyboardRequest* request);
    void Render();
};

// The order of steps counts here. The data directory is chosen before the steps that might use it,
// the resources are mounted before prepare starts loading from them, and a GL context exists
// before the renderers are made.
DesktopRuntime::DesktopRuntime(const DesktopSettings& settings, const std::function<void(Assets&)>& prepare)
    : state_(std::make_unique<State>(settings)) {
    State& s = *state_;
    if (!settings.dataDirectory.empty()) Files::SetDataDirectory(settings.dataDirectory);
    s.engine.GetDevice().SetAndroidBridge(std::make_shared<DesktopAndroidBridge>(
        DesktopAndroidBridge::InstalledBuild{settings.androidVersionCode, settings.androidSigner}));
    Assets& assets = s.engine.GetAssets();
    if (auto builtIn = Assets::FindBuiltInFolder(); !builtIn.empty()) {
        assets.Mount(builtIn, Assets::MountPosition::Back);
    } else {
        Log::Warning("No built-in resources folder was found.");
    }
    // Goes in front of the built-in folder, so a file in the overlay hides the built-in one of the
    // same name.
    if (!settings.resourceOverlay.empty()) assets.Mount(settings.resourceOverlay, Assets::MountPosition::Front);
    if (prepare) prepare(assets);

    // Tests whether a count was given, not its value: a count of 0 is still headless and simply
    // runs no frames.
    if (settings.headlessFrames) {
        s.framesLeft = *settings.headlessFrames;
        s.engine.GetDevice().SetScreenSize({settings.windowWidth, settings.windowHeight});
        try {
            s.headless = std::make_unique<HeadlessGlContext>();
            s.offscreen = std::make_unique<OffscreenTarget>(settings.windowWidth, settings.windowHeight);
            Log::Info("Headless rendering with OpenGL ES " + s.headless->Description());
        } catch (const std::exception& failure) {
            Log::Warning("Running headless without rendering", failure);
            // If only the offscreen target failed, the context already exists. Both are dropped,
            // so the test below makes no renderer and the frames run without drawing. The target
            // goes first, while its context is still there.
            s.offscreen.reset();
            s.headless.reset();
        }
    } else {
        s.window = std::make_unique<DesktopWindow>(
            DesktopWindow::Options{"Quorvel Mobile", settings.windowWidth, settings.windowHeight, settings.vsync});
        // The framebuffer may have more pixels than the window has points, so the real size is
        // asked for instead of taken from the settings.
        s.UpdateScreenSize();
        Log::Info("Display DPI " + std::to_string(static_cast<int>(s.window->Dpi())));
    }
    s.audio = std::make_unique<AudioDevice>();
    if (s.window || s.headless) {
        s.renderer = std::make_unique<Renderer>();
        s.sceneRenderer =
            std::make_unique<GlSceneRenderer>(s.engine.GetScene(), s.engine.GetDevice(), s.renderer->Textures());
        s.renderer->SetSceneRenderer(s.sceneRenderer.get());
        s.engine.SetRenderScaleOffered(true);
    }

    // The hooks capture the State and not the runtime object; it lives on the heap and stays at
    // one address until the destructor frees it.
    s.engine.AddFrameHook(FramePhase::PlatformEvents, [&s] { s.PumpEvents(); });
    s.panel.SetTextEngine(&s.text);
    PixelSize screen = s.engine.GetDevice().ScreenSize();
    s.panel.SetScreenSize({float(screen.width), float(screen.height)});
    s.panel.SetKeyboardHandler([&s](const ui::KeyboardRequest* request) { s.ShowKeyboard(request); });

    s.engine.AddFrameHook(FramePhase::UiInput, [&s] { s.DispatchInput(); });
    s.engine.AddFrameHook(FramePhase::UiLayout, [&s] {
        PixelSize size = s.engine.GetDevice().ScreenSize();
        ui::Vec2 pixels{float(size.width), float(size.height)};
        // Follows a resize made earlier in the frame, and leaves the panel alone while the size
        // stays the same.
        if (!(pixels == s.panel.ScreenSize())) s.panel.SetScreenSize(pixels);
        s.panel.Update(s.engine.GetTime().RealtimeSinceStartup());
    });
    s.engine.AddFrameHook(FramePhase::Render, [&s] { s.Render(); });
    s.engine.AddFrameHook(FramePhase::Present, [&s] {
        // Swapping without having drawn could show a stale or undefined back buffer, so a skipped
        // frame isn't presented.
        if (s.window && s.drewFrame) s.window->Present();
    });
}

// The engine shuts down while the panel, audio and renderers still exist; the State then goes
// before SDL_Quit, since its window depends on SDL. After Run this is the second call of Shutdown,
// so Shutdown has to allow being repeated.
DesktopRuntime::~DesktopRuntime() {
    state_->engine.Shutdown();
    state_.reset();
    // Also ends what SDL started on its own (its D-Bus connection for input methods).
    SDL_Quit();
}

Engine& DesktopRuntime::GetEngine() {
    return state_->engine;
}
ui::Panel& DesktopRuntime::Panel() {
    return state_->panel;
}
AudioDevice& DesktopRuntime::Audio() {
    return *state_->audio;
}
const DesktopSettings& DesktopRuntime::Settings() const {
    return state_->settings;
}
// Run tests the flag between frames, so the current frame is completed, and the pacing wait after
// it is skipped.
void DesktopRuntime::RequestQuit() {
    state_->quit = true;
}

int DesktopRuntime::FramesDrawn() const {
    return state_->framesDrawn;
}

int DesktopRuntime::Run() {
    State& s = *state_;
    while (!s.quit) {
        if (s.settings.headlessFrames) {
            // With a count of 2 the test sees 2, then 1, then 0: two frames run, and the second,
            // which leaves 0, is marked as the last.
            if (s.framesLeft-- <= 0) break;
            s.lastFrame = s.framesLeft == 0;
        }
        s.engine.RunFrame();
        if (s.window && !s.quit) {
            // Vsync caps the rate at the display's; the pacer holds it to the target, also when frames are not
            // drawn (and so do not wait for the display).
            double now = s.clock.Now();
            // Next gives the time the coming frame is due, so a late frame yields no positive wait
            // and doesn't sleep. A target of 60 asks for about 16.7 ms per frame; the lower bound
            // of 1 keeps a zero or negative rate out of the division.
            double wait = s.pacer.Next(now, 1.0 / std::max(1, s.engine.TargetFrameRate())) - now;
            if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
    }
    s.engine.Shutdown();
    return 0;
}

void DesktopRuntime::State::PumpEvents() {
    // A headless run polls no SDL events and ends by its frame count or RequestQuit.
    if (!window) return;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                // The frame in progress still runs to its end, which lets Render write the
                // screenshot after the user closes the window.
                quit = true;
                lastFrame = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                SetPaused(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                SetPaused(false);
                break;
            case SDL_WINDOWEVENT:
                HandleWindowEvent(event.window);
                break;
            case SDL_MOUSEMOTION:
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEWHEEL:
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
            case SDL_KEYDOWN:
            case SDL_KEYUP:
            case SDL_TEXTINPUT:
                // Copied whole for the UI input phase. SDL2 keeps typed text inside the event, so
                // the copy stays valid after the next poll.
                pendingInput.push_back(event);
                break;
            default:
                break;
        }
    }
}

void DesktopRuntime::State::HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            engine.DeliverFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            engine.DeliverFocus(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            SetPaused(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            SetPaused(false);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            UpdateScreenSize();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            redraw = true;
            break;
        default:
            break;
    }
}

// Minimising the window stands in for the app going to the background.
void DesktopRuntime::State::SetPaused(bool value) {
    // Being minimised and entering the background can both report the same change; dropping
    // repeats means the engine sees pause and resume strictly in turn.
    if (value == paused) return;
    paused = value;
    engine.DeliverPause(value);
}

void DesktopRuntime::State::UpdateScreenSize() {
    PixelSize size = window->DrawableSize();
    // A size with a zero side is ignored and the last usable one kept, so nothing is laid out or
    // drawn for an empty screen.
    if (size.width > 0 && size.height > 0 && !(size == engine.GetDevice().ScreenSize())) {
        engine.GetDevice().SetScreenSize(size);
    }
}

void DesktopRuntime::State::DispatchInput() {
    // Done before the events are translated, so positions after a resize already use the new
    // height and pixel ratio.
    if (window) input.SetScreen(engine.GetDevice().ScreenSize(), window->PixelsPerPoint());
    double now = engine.GetTime().RealtimeSinceStartup();
    for (const SDL_Event& event : pendingInput) input.Handle(event, now);
    pendingInput.clear();
}

// The focused field's rectangle in window points tells the input method where to show its candidates.
void DesktopRuntime::State::ShowKeyboard(const ui::KeyboardRequest* request) {
    // A null request ends text input; any other starts it, with a default rectangle if no element
    // has the focus.
    if (!window) return;
    if (request == nullptr) {
        window->StopTextInput();
        return;
    }
    ui::Rect area;
    if (const ui::Element* focused = panel.FocusedElement()) {
        ui::Rect bound = focused->WorldBound();
        ui::Vec2 perPoint = window->PixelsPerPoint();
        float scale = panel.Scale();
        // Panel units times the panel's scale are pixels, and pixels divided by pixels per point
        // are window points: x 100 at scale 3 with 2 pixels per point gives 150.
        area = {bound.x * scale / perPoint.x, bound.y * scale / perPoint.y, bound.width * scale / perPoint.x,
                bound.height * scale / perPoint.y};
    }
    window->StartTextInput(area);
}

void DesktopRuntime::State::Render() {
    // Cleared before the early returns, so a frame that draws nothing isn't presented on the
    // strength of the one before.
    drewFrame = false;
    if (!renderer) return;
    PixelSize screen = engine.GetDevice().ScreenSize();
    float scale = engine.RenderScale();
    bool screenshot = lastFrame && !settings.screenshotFile.empty();
    // The window keeps showing the last frame drawn. A running camera's scene is drawn every frame, as it may move
    // on its own, and once more after the last camera stops, to clear it away.
    bool scene = !engine.GetScene().Cameras().empty();
    bool changed = redraw || panel.NeedsRepaint() || scene || sceneShown || !(screen == drawnSize) ||
                   scale != drawnScale;
    // A due screenshot forces a draw even if nothing changed, because the capture below reads the
    // target just rendered.
    if (!changed && !screenshot) return;
    redraw = false;
    sceneShown = scene;
    drawnSize = screen;
    drawnScale = scale;
    drewFrame = true;
    ++framesDrawn;
    // Without an offscreen target, framebuffer 0 is used, which is the window's own.
    RenderTarget target = offscreen ? offscreen->Target() : RenderTarget{0, screen.width, screen.height};
    renderer->SetRenderScale(scale);
    drawList.Clear();
    panel.BuildDrawList(drawList);
    renderer->RenderFrame(target, drawList, panel.Scale(), Background);
    if (screenshot) {
        try {
            // Taken before the present hook, since a buffer swap may leave the back buffer
            // undefined. A failure is only logged and doesn't stop the shutdown.
            Snapshot::Capture(target).SavePng(settings.screenshotFile.string());
            Log::Info("Screenshot written to " + settings.screenshotFile.string());
        } catch (const std::exception& failure) {
            Log::Warning("Screenshot", failure);
        }
    }
}

}  // namespace quorvel
