/*
 * Registers a sorting group with its engine's Scene when it is enabled and removes it when it is
 * disabled.
 */
#include "platform/scene/SortingGroup.h"

#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"

namespace quorvel::scene {

void SortingGroup::OnEnable() {
    GetEngine().GetScene().AddSortingGroup(*this);
}

void SortingGroup::OnDisable() {
    GetEngine().GetScene().RemoveSortingGroup(*this);
}

}  // namespace quorvel::scene
