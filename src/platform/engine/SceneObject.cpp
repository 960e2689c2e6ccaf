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

void SceneObject::SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    RefreshSubtree();
}

void SceneObject::SetParent(SceneObject* parent) {
    if (parent == parent_) return;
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

void SceneObject::Destroy() {
    if (destroying_) return;
    std::vector<SceneObject*> stack{this};
    while (!stack.empty()) {
        SceneObject* object = stack.back();
        stack.pop_back();
        object->destroying_ = true;
        stack.insert(stack.end(), object->children_.begin(), object->children_.end());
    }
    engine_.pendingDestroy_.push_back(this);
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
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
