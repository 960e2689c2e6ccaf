#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/Assets.h"
#include "platform/async/MainLoop.h"
#include "platform/core/Clock.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/engine/SceneObject.h"

namespace quorvel {

class Random;
namespace scene {
class Scene;
}

// The phases of a frame that belong to other layers; the engine runs them in this order around its own
// component steps:
//   PlatformEvents → UiInput → MainLoop → (per-frame steps) → (late per-frame steps) → UiLayout → Render → Present
enum class FramePhase { PlatformEvents, UiInput, MainLoop, UiLayout, Render, Present };
inline constexpr int FramePhaseCount = 6;

// Owns the clocks, the main loop, the device state, the resources and the scene, and runs frames. Main thread
// only: the constructing thread becomes the main loop's main thread.
class Engine {
public:
    using StartHook = std::function<void(Engine&)>;
    using FrameHook = std::function<void()>;
    using HookId = std::uint64_t;

    static constexpr int DefaultFrameRate = 60;

    explicit Engine(const Clock& clock);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    // Shuts down when that has not happened yet. Flows still waiting on the main loop are dropped after the
    // scene is gone, so their unwinding must not touch the components that started them.
    ~Engine();

    const Time& GetTime() const { return time_; }
    Time& GetTime() { return time_; }
    // Polled once per frame in the MainLoop phase (before that phase's hooks), on the engine's clock.
    MainLoop& GetMainLoop() { return mainLoop_; }
    Device& GetDevice() { return device_; }
    const Device& GetDevice() const { return device_; }
    // Nothing mounted at first: the runtime mounts the built-in folder, the overlay and later content packs.
    Assets& GetAssets() { return assets_; }
    // The 3D scene's shared state: cameras, renderers, global shader values and the collision world.
    scene::Scene& GetScene() { return *scene_; }
    // A seeded source at first; tests put in their own.
    Random& GetRandom() { return *random_; }
    void SetRandom(std::unique_ptr<Random> random);

    // A new active root object, or a child of `parent`.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // The first object of that name that is not being destroyed, or null.
    SceneObject* Find(std::string_view name) const;

    // Runs once, at the start of the next frame, before anything else in it (the "after load" moment).
    void AddStartHook(StartHook hook);
    // Adds work to a phase; hooks of one phase run in the order they were added.
    HookId AddFrameHook(FramePhase phase, FrameHook hook);
    void RemoveFrameHook(HookId id);

    // One frame in the fixed order; does nothing after Shutdown.
    void RunFrame();

    void DeliverPause(bool paused);
    void DeliverFocus(bool focused);
    // Disables and destroys every object; later frames do nothing. Called outside RunFrame.
    void Shutdown();
    bool IsShutDown() const { return shutDown_; }

    // What the platform paces frames to (vsync permitting). Values below 1 are ignored.
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int framesPerSecond);

    // The renderer says whether it can draw the scene at a reduced resolution; only then does a render
    // scale apply. Kept within 0.5..1.
    bool RenderScaleOffered() const { return renderScaleOffered_; }
    void SetRenderScaleOffered(bool offered) { renderScaleOffered_ = offered; }
    float RenderScale() const { return renderScale_; }
    // Ignored when no render scale is offered.
    void SetRenderScale(float scale);

private:
    friend class Component;
    friend class SceneObject;

    struct Hook {
        HookId id;
        FrameHook run;
        bool removed = false;
    };

    // Creates, enables or disables one component as its state and its object's activity require.
    void Refresh(Component& component);
    void RunStartHooks();
    void RunPhase(FramePhase phase);
    template <class Visit>
    void ForEachRunning(Visit visit);
    void RunLateSteps();
    void DestroyPending();
    void DestroyTree(SceneObject& root);

    Time time_;
    MainLoop mainLoop_;
    Device device_;
    Assets assets_;
    std::unique_ptr<scene::Scene> scene_;
    std::unique_ptr<Random> random_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    // Created, not yet destroyed components in creation order; slots of destroyed ones are cleared, then compacted.
    std::vector<Component*> live_;
    // The same components in late-step order (ascending LateUpdateOrder, then creation), cleared and compacted
    // alike. Re-sorted before a late step only when an order changed or a creation came out of order.
    std::vector<Component*> late_;
    int lateTailOrder_ = 0;
    bool lateOrderStale_ = false;
    std::vector<SceneObject*> pendingDestroy_;
    std::vector<StartHook> startHooks_;
    std::deque<Hook> hooks_[FramePhaseCount];
    HookId nextHookId_ = 1;
    int targetFrameRate_ = DefaultFrameRate;
    bool renderScaleOffered_ = false;
    float renderScale_ = 1;
    bool shutDown_ = false;
};

}  // namespace quorvel
