#pragma once

#include <string>
#include <vector>

namespace quorvel::ui {
class Panel;
}

namespace quorvel {

// What a person would miss in the panel's scroll views, one line per fault naming the view: a scroller that is
// shown (its content overflows, or it is always shown) but has no width or no colour, or whose thumb cannot be
// seen on it.
std::vector<std::string> ScrollerFaults(ui::Panel& panel);

}  // namespace quorvel
