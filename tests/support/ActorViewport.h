#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "app/MobileApp.h"
#include "app/MobilePage.h"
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

// The panel point of a viewport point of the scene (x from the left, y from the bottom) on the app's page.
inline ui::Vec2 ViewportPanelPoint(const MobileApp& app, glm::vec2 viewport) {
    const ui::Rect page = app.pages->Bounds();
    return {page.x + viewport.x * page.width, page.y + (1 - viewport.y) * page.height};
}

}  // namespace quorvel
