#include "platform/engine/Engine.h"

#include <algorithm>
#include <boost/core/demangle.hpp>
#include <exception>
#include <string>
#include <typeinfo>
#include <unordered_set>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/PhysicsScene.h"
#include "platform/scene/Scene.h"

namespace quorvel {
namespace {

std::string_view PhaseName(FramePhase phase) {
    switch (phase) {
        case FramePhase::PlatformEvents:
            return "platform events";
        case FramePhase::UiInput:
            return "UI input";
        case FramePhase::MainLoop:
            return "main loop";
        case FramePhase::UiLayout:
            return "UI layout";
        case FramePhase::Render:
            return "render";
        case FramePhase::Present:
            return "present";
    }
    return "?";
}

// Runs one step; a failure escaping it is logged and the caller carries on with the next. The context is
// only put into words when something failed: steps run for every component in every frame.
template <class Step, class Context>
void Guarded(Step&& step, Context&& context) {
    try {
        step();
    } catch (const std::exception& failure) {
        Log::Warning(context(), failure);
    } catch (...) {
        Log::WarningCurrent(context());
    }
}

template <class Hook>
void GuardedHook(Component& component, std::string_view step, Hook&& hook) {
    Guarded([&] { hook(component); },
            [&] { return boost::core::demangle(typeid(component).name()) + "." + std::string(step); });
}

}  // namespace

// Hooks are protected members of Component; these give the engine's loops a uniform way to call them.
struct ComponentHooks {
    static void Create(Component& c) { c.OnCreate(); }
    static void Enable(Component& c) { c.OnEnable(); }
    static void Disable(Component& c) { c.OnDisable(); }
    static void Start(Component& c) { c.Start(); }
    static void Update(Component& c) { c.Update(); }
    static void LateUpdate(Component& c) { c.LateUpdate(); }
    static void Destroy(Component& c) { c.OnDestroy(); }
    static void Pause(Component& c, bool paused) { c.OnPause(paused); }
    static void Focus(Component& c, bool focused) { c.OnFocus(focused); }
};

Engine::Engine(const Clock& clock)
    : time_(clock),
      mainLoop_(clock),
      scene_(std::make_unique<scene::Scene>()),
      random_(std::make_unique<SeededRandom>()) {}

void Engine::SetRandom(std::unique_ptr<Random> random) {
    if (random) random_ = std::move(random);
}

Engine::~Engine() {
    Shutdown();
}

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& object = *objects_.back();
    if (parent) object.SetParent(parent);
    return object;
}

SceneObject* Engine::Find(std::string_view name) const {
    for (const auto& object : objects_) {
        if (!object->destroying_ && object->name_ == name) return object.get();
    }
    return nullptr;
}

void Engine::AddStartHook(StartHook hook) {
    startHooks_.push_back(std::move(hook));
}

Engine::HookId Engine::AddFrameHook(FramePhase phase, FrameHook hook) {
    HookId id = nextHookId_++;
    hooks_[static_cast<int>(phase)].push_back({id, std::move(hook)});
    return id;
}

void Engine::RemoveFrameHook(HookId id) {
    // Only marked here: the hook may be the one running right now.
    for (auto& phase : hooks_) {
        for (auto& hook : phase) {
            if (hook.id == id) hook.removed = true;
        }
    }
}

void Engine::SetTargetFrameRate(int framesPerSecond) {
    if (framesPerSecond >= 1) targetFrameRate_ = framesPerSecond;
}

void Engine::SetRenderScale(float scale) {
    if (renderScaleOffered_) renderScale_ = std::clamp(scale, 0.5f, 1.0f);
}

void Engine::Refresh(Component& component) {
    SceneObject& object = *component.object_;
    auto alive = [&] { return !component.destroyed_ && !object.destroying_; };
    if (!component.created_ && alive() && object.ActiveInHierarchy()) {
        component.created_ = true;
        live_.push_back(&component);
        // Appending keeps the late order as long as no lower order follows a higher one.
        if (late_.empty()) lateTailOrder_ = component.lateUpdateOrder_;
        late_.push_back(&component);
        if (component.lateUpdateOrder_ < lateTailOrder_) {
            lateOrderStale_ = true;
        } else {
            lateTailOrder_ = component.lateUpdateOrder_;
        }
        GuardedHook(component, "OnCreate", ComponentHooks::Create);
    }
    // Re-read after OnCreate: it may have switched things off.
    bool run = component.created_ && alive() && component.enabled_ && object.ActiveInHierarchy();
    if (run && !component.running_) {
        component.running_ = true;
        component.activatedAt_ = time_.RealtimeSinceStartup();
        GuardedHook(component, "OnEnable", ComponentHooks::Enable);
    } else if (!run && component.running_) {
        component.running_ = false;
        GuardedHook(component, "OnDisable", ComponentHooks::Disable);
    }
}

void Engine::RunStartHooks() {
    // Taken out first: a hook may register another, which then runs at the next frame.
    auto hooks = std::move(startHooks_);
    startHooks_.clear();
    for (auto& hook : hooks) Guarded([&] { hook(*this); }, [] { return std::string("Start hook"); });
}

void Engine::RunPhase(FramePhase phase) {
    auto& hooks = hooks_[static_cast<int>(phase)];
    auto context = [phase] { return "Frame phase " + std::string(PhaseName(phase)); };
    for (std::size_t i = 0; i < hooks.size(); ++i) {
        if (hooks[i].removed) continue;
        // A deque keeps this hook in place while it adds hooks; removal only marks it.
        Guarded(hooks[i].run, context);
    }
    std::erase_if(hooks, [](const Hook& hook) { return hook.removed; });
}

template <class Visit>
void Engine::ForEachRunning(Visit visit) {
    // Components created during the loop join it; destroyed ones only leave after the frame's steps.
    for (std::size_t i = 0; i < live_.size(); ++i) {
        Component* component = live_[i];
        if (component && component->running_) visit(*component);
    }
}

void Engine::RunFrame() {
    if (shutDown_) return;
    RunStartHooks();
    time_.BeginFrame();
    RunPhase(FramePhase::PlatformEvents);
    RunPhase(FramePhase::UiInput);
    mainLoop_.Poll();
    RunPhase(FramePhase::MainLoop);
    // Casts made during the steps see the colliders where the previous frame left them.
    scene_->Physics().SyncTransforms();
    ForEachRunning([](Component& c) {
        if (c.started_) return;
        c.started_ = true;
        GuardedHook(c, "Start", ComponentHooks::Start);
    });
    ForEachRunning([](Component& c) {
        if (c.started_) GuardedHook(c, "Update", ComponentHooks::Update);
    });
    RunLateSteps();
    DestroyPending();
    RunPhase(FramePhase::UiLayout);
    RunPhase(FramePhase::Render);
    RunPhase(FramePhase::Present);
}

void Engine::RunLateSteps() {
    if (lateOrderStale_) {
        // live_ is in creation order, so a stable sort by order gives creation order within one value.
        late_.assign(live_.begin(), live_.end());
        std::erase(late_, nullptr);
        std::stable_sort(late_.begin(), late_.end(), [](const Component* a, const Component* b) {
            return a->lateUpdateOrder_ < b->lateUpdateOrder_;
        });
        lateTailOrder_ = late_.empty() ? 0 : late_.back()->lateUpdateOrder_;
        lateOrderStale_ = false;
    }
    // Components created during the late steps join late_ but have not started, so they wait for the next frame.
    for (std::size_t i = 0; i < late_.size(); ++i) {
        Component* component = late_[i];
        if (component && component->running_ && component->started_) {
            GuardedHook(*component, "LateUpdate", ComponentHooks::LateUpdate);
        }
    }
}

void Engine::DeliverPause(bool paused) {
    ForEachRunning([paused](Component& c) {
        GuardedHook(c, "OnPause", [paused](Component& target) { ComponentHooks::Pause(target, paused); });
    });
    DestroyPending();
}

void Engine::DeliverFocus(bool focused) {
    ForEachRunning([focused](Component& c) {
        GuardedHook(c, "OnFocus", [focused](Component& target) { ComponentHooks::Focus(target, focused); });
    });
    DestroyPending();
}

void Engine::Shutdown() {
    if (shutDown_) return;
    for (auto& object : objects_) {
        if (!object->parent_) object->Destroy();
    }
    DestroyPending();
    shutDown_ = true;
}

void Engine::DestroyPending() {
    while (!pendingDestroy_.empty()) {
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (SceneObject* root : batch) {
            // An entry may already be gone with an ancestor destroyed earlier in this batch.
            bool exists = std::any_of(objects_.begin(), objects_.end(),
                                      [root](const auto& object) { return object.get() == root; });
            if (exists && root->destroying_) DestroyTree(*root);
        }
    }
    std::erase(live_, nullptr);
    std::erase(late_, nullptr);
}

void Engine::DestroyTree(SceneObject& root) {
    auto collect = [&root] {
        std::vector<SceneObject*> tree{&root};
        for (std::size_t i = 0; i < tree.size(); ++i) {
            tree.insert(tree.end(), tree[i]->children_.begin(), tree[i]->children_.end());
        }
        return tree;
    };
    std::vector<SceneObject*> tree = collect();
    // First every component stops running (OnDisable), then each created one hears OnDestroy.
    for (SceneObject* object : tree) {
        for (std::size_t i = 0; i < object->components_.size(); ++i) Refresh(*object->components_[i]);
    }
    for (SceneObject* object : tree) {
        for (std::size_t i = 0; i < object->components_.size(); ++i) {
            Component& component = *object->components_[i];
            if (component.destroyed_) continue;
            component.destroyed_ = true;
            if (!component.created_) continue;
            std::replace(live_.begin(), live_.end(), &component, static_cast<Component*>(nullptr));
            std::replace(late_.begin(), late_.end(), &component, static_cast<Component*>(nullptr));
            GuardedHook(component, "OnDestroy", ComponentHooks::Destroy);
        }
    }
    // Collected again: a hook may have added children to the dying objects (never created, as they are dying).
    std::unordered_set<SceneObject*> dying;
    for (SceneObject* object : collect()) dying.insert(object);
    if (root.parent_) std::erase(root.parent_->children_, &root);
    root.parent_ = nullptr;
    std::erase_if(objects_, [&dying](const auto& object) { return dying.contains(object.get()); });
}

}  // namespace quorvel
