#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/Transform2D.h"

namespace quorvel::ui {

class DrawList;
class Painter;
class TextEngine;
struct TextLayout;

// What an element's DrawContent gets: the painter set up in the element's local coordinates (origin at the
// border box's top-left) with the element's clip and opacity, and the text engine of its panel.
struct DrawContext {
    DrawList& list;
    Painter& painter;
    TextEngine* text = nullptr;  // null when the panel has none: text is not drawn
    Transform2D transform;       // element-local to panel coordinates
    Rect clip;                   // panel pixels
    float opacity = 1;           // accumulated down the tree

    // Draws laid-out text with the layout box's top-left at a local point, clipped to clip ∩ localClip.
    void DrawText(const TextLayout& layout, Vec2 localOrigin, Color color, const Rect& localClip);
};

}  // namespace quorvel::ui
