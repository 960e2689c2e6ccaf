#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "app/UiRefs.h"
#include "world/ActorKey.h"

namespace quorvel::ui {
class Texture;
}

namespace quorvel {

class MobileApp;

// Actors as the HUD and the features see them, the selected target and its panel.
class TargetHud {
public:
    struct TargetEntity {
        std::int32_t Vnum = 0;
        std::string Name;
        std::int32_t Owner = 0;
        std::int32_t Level = 0;
        std::int32_t Portrait = 0;
    };

    // Pieces of the target panel, placed in pixels inside their parent and never catching a tap. The image
    // stretches its texture (which may be absent) over its box; the label is plain text with the classes
    // "target-label" and `style`.
    static ImageRef TargetImage(ui::Element& parent, std::shared_ptr<const ui::Texture> texture, float x, float y,
                                float width, float height);
    static LabelRef TargetLabel(ui::Element& parent, float x, float y, float width, float height,
                                std::string_view style);

    explicit TargetHud(MobileApp& app) : app_(app) {}

    std::map<ActorKey, TargetEntity> targetEntities;
    std::array<ImageRef, 8> targetBuffs;
    ActorKey selectedTarget;

    void ResetTargetHud() {
        targetBuffs = {};
        selectedTarget = {};
    }

private:
    MobileApp& app_;
};

}  // namespace quorvel
