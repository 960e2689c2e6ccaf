#pragma once

#include <cstdint>
#include <tuple>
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

// Where the pass put one item: compared field by field, the index last so that ties keep submission order.
struct SceneSortKey {
    std::int32_t layer = 0;       // the item's sorting layer, or its group's
    std::int32_t order = 0;       // the item's sorting order, or its group's
    float depth = 0;              // signed so that ascending is the drawing order
    std::uint32_t unit = 0;       // the first index of the item's group (its own index outside one)
    std::int32_t innerLayer = 0;  // inside a group: the member's own keys
    std::int32_t innerOrder = 0;
    float innerDepth = 0;
    std::uint32_t index = 0;      // the item's place in submission order

    friend bool operator<(const SceneSortKey& a, const SceneSortKey& b) {
        return std::tie(a.layer, a.order, a.depth, a.unit, a.innerLayer, a.innerOrder, a.innerDepth, a.index) <
               std::tie(b.layer, b.order, b.depth, b.unit, b.innerLayer, b.innerOrder, b.innerDepth, b.index);
    }
};

// What one camera draws in one frame: opaque items front to back by depth, then transparent items back to front as
// the sorting rules give (sorting layer, order, sorting groups, depth); ties keep the order renderers started in.
struct SceneDrawList {
    glm::mat4 view{1};
    glm::mat4 projection{1};
    glm::vec3 cameraPosition{0};
    glm::vec4 clearColor{0, 0, 0, 1};
    PixelRect pixelRect;                          // in screen pixels; scale to the framebuffer when rendering
    const ShaderProperties* globals = nullptr;
    std::vector<SceneDrawItem> opaque;
    std::vector<SceneDrawItem> transparent;

    // Working storage of BuildSceneDrawList, kept with the list so that the next frame reuses its capacity.
    std::vector<SceneSortKey> opaqueKeys;
    std::vector<SceneSortKey> transparentKeys;
    std::vector<std::uint32_t> groupUnits;

    void Clear();
};

}  // namespace quorvel::scene
