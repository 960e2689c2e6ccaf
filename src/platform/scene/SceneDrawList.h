#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/device/Device.h"
#include "platform/scene/Material.h"
#include "platform/scene/Mesh.h"
#include "platform/scene/ShaderProperties.h"
#include "platform/scene/Sprite.h"

namespace quorvel {
class SceneObject;
}

namespace quorvel::scene {

// One thing to draw, with everything a backend needs and nothing it must look up in the scene.
struct SceneDrawItem {
    const SceneObject* node = nullptr;
    const Material* material = nullptr;          // never null: the renderer's own or the kind's default
    const ShaderProperties* block = nullptr;      // the renderer's property block, or null
    const Mesh* mesh = nullptr;                   // set for meshes
    const Sprite* sprite = nullptr;               // set for sprites
    glm::mat4 world{1};                           // node to world
    glm::vec4 color{1, 1, 1, 1};                  // sprite tint; white for meshes
    bool flipX = false;
    bool flipY = false;
    bool flipWinding = false;                     // the world matrix mirrors (negative determinant)
    float depth = 0;                              // view depth of the bounds' centre (of the group's node in a group)
};

// What one camera draws in one frame: opaque items in submission order (front to back by depth), then transparent
// items back to front as the sorting rules give (sorting layer, order, sorting groups, depth).
struct SceneDrawList {
    glm::mat4 view{1};
    glm::mat4 projection{1};
    glm::vec3 cameraPosition{0};
    glm::vec4 clearColor{0, 0, 0, 1};
    PixelRect pixelRect;                          // in screen pixels; scale to the framebuffer when rendering
    const ShaderProperties* globals = nullptr;
    std::vector<SceneDrawItem> opaque;
    std::vector<SceneDrawItem> transparent;

    void Clear();
};

}  // namespace quorvel::scene
