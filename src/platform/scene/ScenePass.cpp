#include "platform/scene/ScenePass.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_access.hpp>
#include <glm/matrix.hpp>

#include "platform/engine/SceneObject.h"
#include "platform/scene/Camera.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SortingGroup.h"
#include "platform/scene/SpriteRenderer.h"

namespace quorvel::scene {

namespace {

constexpr std::uint32_t NoUnit = std::numeric_limits<std::uint32_t>::max();

// The six planes of the view volume from the view-projection matrix (Gribb and Hartmann), inside positive.
class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection) {
        const glm::vec4 x = glm::row(viewProjection, 0);
        const glm::vec4 y = glm::row(viewProjection, 1);
        const glm::vec4 z = glm::row(viewProjection, 2);
        const glm::vec4 w = glm::row(viewProjection, 3);
        planes_[0] = w + x;
        planes_[1] = w - x;
        planes_[2] = w + y;
        planes_[3] = w - y;
        planes_[4] = w + z;
        planes_[5] = w - z;
    }

    // False only when the box lies wholly outside one plane (a box across a corner may pass: it is drawn).
    bool Overlaps(const Bounds& box) const {
        for (const glm::vec4& plane : planes_) {
            const glm::vec3 normal(plane);
            const float reach = glm::dot(glm::abs(normal), box.extents);
            if (glm::dot(normal, box.center) + plane.w + reach < 0) return false;
        }
        return true;
    }

private:
    glm::vec4 planes_[6];
};

const Material& DefaultMeshMaterial() {
    static const std::shared_ptr<Material> material = Material::Create("Quorvel/Map Surface");
    return *material;
}

const Material& DefaultSpriteMaterial() {
    static const std::shared_ptr<Material> material = Material::Create("Quorvel/ActorSprite");
    return *material;
}

// The place in scene.SortingGroups() of the nearest running group on the node or above it, or -1.
int EnclosingGroup(const Scene& scene, const SceneObject& node) {
    if (scene.SortingGroups().empty()) return -1;
    for (const SceneObject* at = &node; at; at = at->Parent()) {
        const int group = scene.FindSortingGroup(*at);
        if (group >= 0) return group;
    }
    return -1;
}

// Fills the item's kind-specific fields; false when the renderer has nothing to draw.
bool DescribeRenderer(const SceneRenderable& renderable, SceneDrawItem& item, bool& transparent) {
    const Material* material = renderable.GetMaterial().get();
    if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(&renderable)) {
        if (!sprite->GetSprite()) return false;
        item.sprite = sprite->GetSprite().get();
        item.color = sprite->Color();
        item.flipX = sprite->FlipX();
        item.flipY = sprite->FlipY();
        item.material = material ? material : &DefaultSpriteMaterial();
        transparent = true;
        return true;
    }
    if (const auto* mesh = dynamic_cast<const MeshRenderer*>(&renderable)) {
        if (!mesh->GetMesh() || mesh->GetMesh()->TriangleCount() == 0) return false;
        item.mesh = mesh->GetMesh().get();
        item.material = material ? material : &DefaultMeshMaterial();
        transparent = item.material->Transparent();
        return true;
    }
    return false;
}

// Moves each item to the place its key was sorted to: keys[k].index names the item that belongs at k. Follows each
// cycle of the permutation once, marking the places it fills by pointing their keys at themselves.
void Reorder(std::vector<SceneDrawItem>& items, std::vector<SceneSortKey>& keys) {
    for (std::uint32_t start = 0; start < keys.size(); ++start) {
        if (keys[start].index == start) continue;
        const SceneDrawItem held = items[start];
        std::uint32_t place = start;
        for (;;) {
            const std::uint32_t from = keys[place].index;
            keys[place].index = place;
            if (from == start) {
                items[place] = held;
                break;
            }
            items[place] = items[from];
            place = from;
        }
    }
}

}  // namespace

void BuildSceneDrawList(const Scene& scene, const Camera& camera, SceneDrawList& list) {
    list.Clear();
    list.view = camera.ViewMatrix();
    list.projection = camera.ProjectionMatrix();
    list.cameraPosition = camera.Object().GetTransform().WorldPosition();
    list.clearColor = camera.BackgroundColor();
    list.pixelRect = camera.GetPixelRect();
    list.globals = &scene.Globals();

    const Frustum frustum(list.projection * list.view);
    // The view depth of a world point is the third row of the view matrix applied to it.
    const glm::vec4 depthRow = glm::row(list.view, 2);
    auto viewDepth = [&depthRow](const glm::vec3& world) { return glm::dot(depthRow, glm::vec4(world, 1)); };
    const std::uint32_t cullingMask = camera.CullingMask();
    const std::vector<SortingGroup*>& groups = scene.SortingGroups();
    list.groupUnits.assign(groups.size(), NoUnit);

    for (const SceneRenderable* renderable : scene.Renderables()) {
        const SceneObject& node = renderable->Object();
        if (!((cullingMask >> node.Layer()) & 1u)) continue;
        SceneDrawItem item;
        bool transparent = false;
        if (!DescribeRenderer(*renderable, item, transparent)) continue;
        const glm::mat4& world = node.GetTransform().WorldMatrix();
        const Bounds bounds = renderable->LocalBounds().Transformed(world);
        const float depth = viewDepth(bounds.center);
        // A non-finite placement has no place in the order (and would break the sort's ordering).
        if (!std::isfinite(depth) || !frustum.Overlaps(bounds)) continue;
        item.node = &node;
        item.block = renderable->PropertyBlock();
        item.world = world;
        item.flipWinding = glm::determinant(glm::mat3(world)) < 0;
        item.depth = depth;

        SceneSortKey key;
        if (!transparent) {
            key.index = static_cast<std::uint32_t>(list.opaque.size());
            key.depth = depth;
            key.unit = key.index;
            list.opaque.push_back(item);
            list.opaqueKeys.push_back(key);
            continue;
        }
        key.index = static_cast<std::uint32_t>(list.transparent.size());
        const int groupIndex = EnclosingGroup(scene, node);
        if (groupIndex < 0) {
            key.layer = renderable->SortingLayer();
            key.order = renderable->SortingOrder();
            key.depth = -depth;
            key.unit = key.index;
        } else {
            const SortingGroup& group = *groups[static_cast<std::size_t>(groupIndex)];
            item.depth = viewDepth(group.Object().GetTransform().WorldPosition());
            if (!std::isfinite(item.depth)) continue;
            std::uint32_t& unit = list.groupUnits[static_cast<std::size_t>(groupIndex)];
            if (unit == NoUnit) unit = key.index;
            key.layer = group.SortingLayer();
            key.order = group.SortingOrder();
            key.depth = -item.depth;
            key.unit = unit;
            key.innerLayer = renderable->SortingLayer();
            key.innerOrder = renderable->SortingOrder();
            key.innerDepth = -depth;
        }
        list.transparent.push_back(item);
        list.transparentKeys.push_back(key);
    }

    std::sort(list.opaqueKeys.begin(), list.opaqueKeys.end());
    Reorder(list.opaque, list.opaqueKeys);
    std::sort(list.transparentKeys.begin(), list.transparentKeys.end());
    Reorder(list.transparent, list.transparentKeys);
}

}  // namespace quorvel::scene
