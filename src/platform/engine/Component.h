#pragma once

#include <cstdint>
#include <memory>

namespace quorvel {

class Engine;
class SceneObject;
struct ComponentHooks;

// Behaviour attached to a scene object. The engine calls the hooks on the main thread:
//   OnCreate   once, when the component first sits on an object that is active in the hierarchy
//              (synchronously inside AddComponent or SetActive(true)), even if the component is disabled;
//   OnEnable   each time it starts running (created, enabled, object active in the hierarchy);
//   OnDisable  each time it stops running;
//   Start      once, in the per-frame phase of the first frame in which it runs, before its first Update
//              (asynchronous work is spawned from here on the main loop);
//   Update / LateUpdate  every frame while running;
//   OnPause / OnFocus    application pause and focus changes, while running;
//   OnDestroy  once, when its object is destroyed or the engine shuts down, if it was created.
// A failure escaping a hook is logged as a warning and the frame goes on.
class Component {
public:
    Component() = default;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    SceneObject& Object() const { return *object_; }
    Engine& GetEngine() const;

    // A copy for SceneObject::Clone, not yet attached; null (the default) leaves the component out of clones.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }
    // Late steps run in ascending order of this value and, within one value, in creation order. The
    // application fixes the order of passes that read each other's results (the world before the HUD).
    int LateUpdateOrder() const { return lateUpdateOrder_; }
    void SetLateUpdateOrder(int order);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Created, enabled and on an object active in the hierarchy: the hooks above are being delivered.
    bool Running() const { return running_; }
    // Real time since the component last started running, in whole milliseconds; 0 while not running.
    std::int64_t MillisecondsSinceActivation() const;

protected:
    // Copies (for Clone) start unattached and not created; only the enabled flag and the late order carry over.
    Component(const Component& other) : enabled_(other.enabled_), lateUpdateOrder_(other.lateUpdateOrder_) {}

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnPause(bool paused) {}
    virtual void OnFocus(bool focused) {}
    virtual void OnDestroy() {}

private:
    friend class Engine;
    friend class SceneObject;
    friend struct ComponentHooks;

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool running_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    double activatedAt_ = 0;
    int lateUpdateOrder_ = 0;
};

}  // namespace quorvel
