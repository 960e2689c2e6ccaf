#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace quorvel {

class Engine;

// A node of the scene: name, active flag, transform, parent and children, layer and components.
// Created and owned by the Engine; its components are owned by it.
class SceneObject {
public:
    SceneObject(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)), transform_(*this) {}
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    Engine& GetEngine() const { return engine_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // 0..31; ray casts and cameras select layers by the mask bit 1 << layer. Values outside are clamped.
    int Layer() const { return layer_; }
    void SetLayer(int layer);
    // This object and every object below it.
    void SetLayerRecursively(int layer);

    bool ActiveSelf() const { return active_; }
    // Active itself and every ancestor active.
    bool ActiveInHierarchy() const;
    // Creates, enables or disables the components below as the hierarchy's activity changes.
    void SetActive(bool active);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    SceneObject* Parent() const { return parent_; }
    const std::vector<SceneObject*>& Children() const { return children_; }
    // Keeps the local transform (the world placement follows the new parent). Refuses a cycle.
    void SetParent(SceneObject* parent);
    // The first direct child of that name, or null. A path "a/b/c" descends one level per name; an empty name
    // anywhere in the path finds nothing. Objects being destroyed are not found.
    SceneObject* FindChild(std::string_view path) const;
    // The first object of that name in this subtree (itself excluded), depth first in child order, or null;
    // objects being destroyed are passed over.
    SceneObject* FindDescendant(std::string_view name) const;
    // True for this object itself and for every object below it.
    bool IsDescendantOf(const SceneObject& ancestor) const;
    // A copy of this subtree under `parent` (null: a root): names, layers, active flags, local transforms and
    // every component whose Clone gives a copy. The copies come alive as the new subtree's activity says.
    SceneObject& Clone(SceneObject* parent) const;

    // Constructs T in place; when this object is active in the hierarchy, T is created (and enabled) at once.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& component = *owned;
        Attach(std::move(owned));
        return component;
    }

    // The first component of type T (or derived from it), or null.
    template <class T>
    T* GetComponent() const {
        for (const auto& component : components_) {
            if (auto* found = dynamic_cast<T*>(component.get())) return found;
        }
        return nullptr;
    }

    // Destroyed at the end of the current frame's component steps, with its children.
    void Destroy();
    bool Destroying() const { return destroying_; }

private:
    friend class Engine;

    void Attach(std::unique_ptr<Component> component);
    // Copies this subtree under `parent`; the copy of the top object (no parent) starts inactive.
    SceneObject& CopyTree(SceneObject* parent) const;
    // Brings every component of this subtree in line with its current activity.
    void RefreshSubtree();

    Engine& engine_;
    std::string name_;
    Transform transform_;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    int layer_ = 0;
    bool active_ = true;
    bool destroying_ = false;
};

}  // namespace quorvel
