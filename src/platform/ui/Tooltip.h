#pragma once

#include "platform/ui/Element.h"

namespace quorvel::ui {

// Shows element tooltips on screen. A pointer that rests ShowDelaySeconds on an element of a watched area whose
// tooltip is not empty (the element or its nearest ancestor with one) shows that text in a label on top of the
// panel, just below the element. On a touch screen a pointer only rests while pressed, so this is press and hold;
// the mouse also shows it while hovering. The label follows the element's tooltip text while shown, and goes away
// when the pointer lifts, leaves the area or moves to another element, when the text empties or the element leaves
// the panel. Style class "tooltip".
class Tooltip {
public:
    static constexpr double ShowDelaySeconds = 0.5;
    static constexpr double RefreshSeconds = 0.2;
    static constexpr float Gap = 4;  // pixels between the element and the label

    // Watches `area` and its descendants for as long as the area lives.
    static void Watch(Element& area);
};

}  // namespace quorvel::ui
