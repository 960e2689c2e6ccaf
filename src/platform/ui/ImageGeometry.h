#pragma once

#include <array>

#include "platform/ui/Geometry.h"
#include "platform/ui/StyleTypes.h"

namespace quorvel::ui {

// One textured rectangle: where it goes and which part of the texture (0..1, v down) it shows.
struct ImageQuad {
    Rect destination;
    Rect uv;
};

// The quads that draw a texture region into a box: stretched, fitted inside keeping its aspect, or cropped
// to cover the box. With a 9-slice (insets in texels of the region), the corners keep their size (shrunk
// evenly when the box is too small for two of them), edges stretch along one axis and the centre along both;
// a sliced image always fills the box.
struct ImageQuads {
    std::array<ImageQuad, 9> quads{};
    int count = 0;
};
ImageQuads ComputeImageQuads(const Rect& box, Vec2 textureSize, const Rect& uv, ScaleMode mode, const Edges& slice);

}  // namespace quorvel::ui
