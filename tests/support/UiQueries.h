#pragma once

#include <string_view>

namespace quorvel::ui {
class Button;
class Element;
}  // namespace quorvel::ui

namespace quorvel {

// The first button under `root` (itself included) whose text is `text`; null when there is none.
ui::Button* ButtonReading(ui::Element& root, std::string_view text);
// A click as a finished tap delivers it, straight to the element: for controls that are not laid out yet.
void SendClick(ui::Element& element);

}  // namespace quorvel
