#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/Geometry.h"

namespace quorvel::ui {

class Texture;

// One vertex of UI geometry: position in panel pixels, texture coordinates, premultiplied RGBA8 colour
// (Color::PackPremultiplied). Untextured geometry uses texture == nullptr and the renderer samples white.
struct DrawVertex {
    float x;
    float y;
    float u;
    float v;
    std::uint32_t color;
};

// A run of indexed triangles sharing one texture and one clip rectangle.
struct DrawCommand {
    const Texture* texture = nullptr;
    Rect clip;  // panel pixels; everything outside is discarded (scissor)
    std::uint32_t indexOffset = 0;
    std::uint32_t indexCount = 0;
};

// What a frame of UI would draw, back to front, independent of any graphics API. The renderer consumes it;
// tests inspect it. Consecutive triangles with the same texture and clip are merged into one command.
class DrawList {
public:
    std::vector<DrawVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<DrawCommand> commands;

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }

    // Appends triangles whose indices are relative to `firstVertex` (the size of `vertices` before the caller
    // added this shape's vertices), merging with the previous command when texture and clip match.
    void AddTriangles(const Texture* texture, const Rect& clip, std::uint32_t firstVertex,
                      const std::uint32_t* localIndices, std::size_t count) {
        if (count == 0) return;
        if (commands.empty() || commands.back().texture != texture || !(commands.back().clip == clip)) {
            commands.push_back({texture, clip, static_cast<std::uint32_t>(indices.size()), 0});
        }
        for (std::size_t i = 0; i < count; ++i) indices.push_back(firstVertex + localIndices[i]);
        commands.back().indexCount += static_cast<std::uint32_t>(count);
    }
};

}  // namespace quorvel::ui
