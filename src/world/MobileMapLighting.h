#pragma once

#include <memory>

#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/ui/Texture.h"

namespace quorvel {

// Publishes a map's entity lightmap and fog as global shader values while the map is shown. Authored on map models
// (component type "MobileMapLighting").
class MobileMapLighting final : public Component {
public:
    // Makes models able to carry the component; safe to call more than once.
    static void Register();

    std::shared_ptr<const ui::Texture> entityLightmap;
    // Projections of world points onto lightmap coordinates, as authored (glTF space).
    glm::vec4 entityLightU{0};
    glm::vec4 entityLightV{0};
    // 0..255 per channel.
    glm::vec4 fogColor{0};
    // (start, end, 0, 0): fog begins `start` and is full `end` world units from the camera.
    glm::vec4 fogRange{0};

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace quorvel
