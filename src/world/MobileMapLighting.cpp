/*
 * Loads a map's fog and entity lightmap settings and writes them into the scene's global shader
 * values when the component is enabled. Disabling switches the entity lighting off again and drops
 * the lightmap. The globals belong to the scene, not to this component, so with several enabled at
 * once the last one enabled decides the values.
 */
#include "world/MobileMapLighting.h"

#include <nlohmann/json.hpp>

#include "content/MobileContentAssets.h"
#include "platform/core/Errors.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "world/AuthoredValues.h"

namespace quorvel {
namespace {

constexpr std::string_view Name = "MobileMapLighting";

glm::vec4 Vector(const nlohmann::json& values, const char* key) {
    // An absent vector reads as four zeros.
    const auto v = AuthoredValues::NumbersOr(values, Name, key, {0, 0, 0, 0});
    return {v[0], v[1], v[2], v[3]};
}

}  // namespace

void MobileMapLighting::Register() {
    scene::ComponentRegistry::Shared().Register(std::string(Name), [](SceneObject& node, const nlohmann::json& values) {
        auto& lighting = node.AddComponent<MobileMapLighting>();
        lighting.fogColor = Vector(values, "fogColor");
        lighting.fogRange = Vector(values, "fogRange");
        lighting.entityLightU = Vector(values, "entityLightU");
        lighting.entityLightV = Vector(values, "entityLightV");
        // The lightmap is optional, but an entry that is not a string is refused. Without one the
        // pointer stays null, which OnEnable reads as no entity lighting.
        if (auto path = values.find("entityLightmap"); path != values.end()) {
            if (!path->is_string()) throw FormatError(std::string(Name) + " needs a resource path in entityLightmap");
            lighting.entityLightmap = MobileContentAssets::LoadTexture(path->get<std::string>());
        }
    });
}

void MobileMapLighting::OnEnable() {
    scene::ShaderProperties& globals = GetEngine().GetScene().Globals();
    if (entityLightmap) globals.SetTexture("_QuorvelEntityLightmap", entityLightmap);
    // The map is mirrored in x, so are the projections of its points.
    globals.SetVector("_QuorvelEntityLightU", {-entityLightU.x, entityLightU.y, entityLightU.z, entityLightU.w});
    globals.SetVector("_QuorvelEntityLightV", {-entityLightV.x, entityLightV.y, entityLightV.z, entityLightV.w});
    // Authored channels of 0 … 255 become 0 … 1, so 51 gives 0.2.
    globals.SetColor("_QuorvelMapFogColor", fogColor / 255.0f);
    globals.SetVector("_QuorvelMapFogRange", fogRange);
    // Written in both cases, so a map without a lightmap also clears a flag that another one has
    // set.
    globals.SetFloat("_QuorvelEntityLightingEnabled", entityLightmap ? 1.0f : 0.0f);
}

// Takes back only the entity lighting globals. Removing the texture also ends the hold the globals
// have on it.
void MobileMapLighting::OnDisable() {
    scene::ShaderProperties& globals = GetEngine().GetScene().Globals();
    globals.SetFloat("_QuorvelEntityLightingEnabled", 0);
    globals.Remove(scene::ShaderPropertyId("_QuorvelEntityLightmap"));
}

}  // namespace quorvel
