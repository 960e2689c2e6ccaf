#pragma once

#include "platform/ui/Element.h"

namespace quorvel::ui::testing {

// A plain element appended to `parent` and placed absolutely at (x, y) with the given size in pixels.
inline Element& PlacedBox(Element& parent, float x, float y, float w, float h) {
    auto& e = parent.Create<Element>();
    e.Style().SetPosition(Position::Absolute);
    e.Style().SetLeft(x);
    e.Style().SetTop(y);
    e.Style().SetWidth(w);
    e.Style().SetHeight(h);
    return e;
}

}  // namespace quorvel::ui::testing
