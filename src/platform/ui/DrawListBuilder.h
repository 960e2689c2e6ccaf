#pragma once

#include "platform/ui/Geometry.h"

namespace quorvel::ui {

class DrawList;
class Element;
class Painter;
class TextEngine;

// Turns a laid-out, styled tree into a DrawList, back to front: for each displayed element its background
// colour (rounded by border-radius), background image (stretched, fitted or cropped, or 9-sliced, tinted),
// borders, content (controls), custom drawing, then its children. Opacity multiplies down the tree,
// overflow: hidden clips children to the element's bounds, visibility: hidden skips the element's own
// drawing but not visible children, transforms map everything the element and its children draw.
class DrawListBuilder {
public:
    explicit DrawListBuilder(TextEngine* text = nullptr) : text_(text) {}
    void Build(Element& root, DrawList& list);

private:
    void Draw(Element& e, DrawList& list, Painter& painter, float opacity, const Rect& clip);
    TextEngine* text_;
};

}  // namespace quorvel::ui
