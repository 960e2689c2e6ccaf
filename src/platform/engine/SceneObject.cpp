/*
 * Keeps the scene tree consistent as objects are switched, moved, copied and destroyed. A change
 * of activity or parent ends in `RefreshSubtree`, which hands the components of the subtree to the
 * engine to be brought up to date. Destruction has two stages: `Destroy` only marks the subtree
 * and queues its top object in the engine's pending list, while the searches skip marked objects
 * from then on.
 */
#include "platform/engine/SceneObject.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

namespace quorvel {

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* object = this; object; object = object->parent_) {
        if (!object->active_) return false;
    }
    return true;
}

// Only this object's own flag changes; the flags below stay as they are, so switching a parent off
// and on again brings back just the children that were on before.
void SceneObject::SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    RefreshSubtree();
}

void SceneObject::SetParent(SceneObject* parent) {
    if (parent == parent_) return;
    // The walk starts at `parent` itself, so an object cannot be made its own parent either.
    for (const SceneObject* ancestor = parent; ancestor; ancestor = ancestor->parent_) {
        if (ancestor == this) {
            Log::Warning("SceneObject " + name_ + " cannot become a child of its own descendant");
            return;
        }
    }
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    transform_.Invalidate();
    if (parent_ && parent_->destroying_) {
        Destroy();
    } else if (destroying_) {
        // Moved out from under an object being destroyed: it now heads its own pending subtree.
        engine_.pendingDestroy_.push_back(this);
    }
    RefreshSubtree();
}

void SceneObject::SetLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

void SceneObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (SceneObject* child : children_) child->SetLayerRecursively(layer);
}

// Each level takes the first child that matches and does not go back: with two children "a" of
// which only the second holds "b", "a/b" gives null. "a/" fails on its empty last name.
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* at = this;
    for (;;) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        if (name.empty()) return nullptr;
        auto child = std::find_if(at->children_.begin(), at->children_.end(), [name](const SceneObject* object) {
            return !object->destroying_ && object->name_ == name;
        });
        if (child == at->children_.end()) return nullptr;
        if (slash == std::string_view::npos) return *child;
        at = *child;
        path.remove_prefix(slash + 1);
    }
}

// A match deep under the first child wins over a second child that has the name itself.
SceneObject* SceneObject::FindDescendant(std::string_view name) const {
    for (SceneObject* child : children_) {
        if (child->destroying_) continue;
        if (child->name_ == name) return child;
        if (SceneObject* found = child->FindDescendant(name)) return found;
    }
    return nullptr;
}

bool SceneObject::IsDescendantOf(const SceneObject& ancestor) const {
    for (const SceneObject* object = this; object; object = object->parent_) {
        if (object == &ancestor) return true;
    }
    return false;
}

SceneObject& SceneObject::Clone(SceneObject* parent) const {
    // Built detached and inactive, so no copy comes alive before the whole subtree exists and a clone placed
    // under its own source does not copy itself; attached and given the source's activity last.
    SceneObject& root = CopyTree(nullptr);
    root.SetParent(parent);
    root.SetActive(active_);
    return root;
}

SceneObject& SceneObject::CopyTree(SceneObject* parent) const {
    SceneObject& copy = engine_.CreateObject(name_, parent);
    // Written straight to the field, as `SetActive` would refresh components. Copies below the top
    // keep their own flags and are held inactive by the top one.
    copy.active_ = parent ? active_ : false;
    copy.layer_ = layer_;
    copy.transform_.SetLocalPosition(transform_.LocalPosition());
    copy.transform_.SetLocalRotation(transform_.LocalRotation());
    copy.transform_.SetLocalScale(transform_.LocalScale());
    for (const auto& component : components_) {
        if (auto clone = component->Clone()) copy.Attach(std::move(clone));
    }
    for (const SceneObject* child : children_) {
        if (!child->destroying_) child->CopyTree(&copy);
    }
    return copy;
}

void SceneObject::Destroy() {
    if (destroying_) return;
    std::vector<SceneObject*> stack{this};
    while (!stack.empty()) {
        SceneObject* object = stack.back();
        stack.pop_back();
        object->destroying_ = true;
        stack.insert(stack.end(), object->children_.begin(), object->children_.end());
    }
    // Only the top is queued, but a child destroyed earlier has its own entry, so the list can
    // hold both an object and its ancestor.
    engine_.pendingDestroy_.push_back(this);
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    // The owner is set first because `Refresh` is handed nothing but the component.
    component->object_ = this;
    components_.push_back(std::move(component));
    engine_.Refresh(*components_.back());
}

void SceneObject::RefreshSubtree() {
    // Index loops: a hook may add components or children while we walk.
    for (std::size_t i = 0; i < components_.size(); ++i) engine_.Refresh(*components_[i]);
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshSubtree();
}

}  // namespace quorvel
