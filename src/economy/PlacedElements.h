#pragma once

#include <memory>
#include <string_view>

#include "app/UiRefs.h"

namespace quorvel::ui {
class Element;
class Texture;
}  // namespace quorvel::ui

namespace quorvel {

// Icons and captions at fixed pixel positions inside their parent, for the cells and captions of the commerce
// and storage windows, the ground-item markers and the target panel. Neither catches a tap: it reaches the cell
// below.
class PlacedElements {
public:
    // An image stretching its texture (which may be absent: an empty image still takes its box).
    static ImageRef TargetImage(ui::Element& parent, std::shared_ptr<const ui::Texture> texture, float x, float y,
                                float width, float height);
    // A plain-text label, no text yet, with the classes "target-label" and `style`.
    static LabelRef TargetLabel(ui::Element& parent, float x, float y, float width, float height,
                                std::string_view style);
};

}  // namespace quorvel
