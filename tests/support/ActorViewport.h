#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "platform/engine/SceneObject.h"
#include "platform/scene/Camera.h"
#include "world/MobileSceneActor.h"
#include "world/MobileWorld.h"

namespace quorvel {

// The viewport point of the middle of a registered actor's body, between its feet and its head: where a finger
// taps to pick it.
inline glm::vec2 ActorViewport(const MobileWorld& world, std::int32_t type, std::int32_t id) {
    const MobileSceneActor* actor = world.FindActor(type, id);
    const glm::vec3 middle = (actor->Transform.GetTransform().WorldPosition() + actor->HeadPoint()) * 0.5f;
    return glm::vec2(world.view->WorldToViewportPoint(middle));
}

}  // namespace quorvel
