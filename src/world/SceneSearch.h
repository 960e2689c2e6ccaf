#pragma once

#include "platform/engine/SceneObject.h"

namespace quorvel {

// Calls `visit` for `node` and every object below it, depth first.
template <class Visit>
void ForEachInSubtree(SceneObject& node, Visit&& visit) {
    visit(node);
    for (std::size_t i = 0; i < node.Children().size(); ++i) ForEachInSubtree(*node.Children()[i], visit);
}

// The first component of type T in the subtree, depth first; null when none.
template <class T>
T* FindInSubtree(SceneObject& node) {
    if (T* found = node.GetComponent<T>()) return found;
    for (SceneObject* child : node.Children()) {
        if (T* found = FindInSubtree<T>(*child)) return found;
    }
    return nullptr;
}

}  // namespace quorvel
