#pragma once

#include <string>
#include <vector>

namespace quorvel::ui {
class Panel;
}

namespace quorvel {

// What a person would see wrong with the texts the panel shows, one line per fault naming the text: a word
// broken between two lines, a text cut with "…" (unless its element has the class "cut-to-fit": a row kept to
// one line by design), drawn beyond its own box (measured for another), or partly
// outside a clipping ancestor or the screen. Scroll views may hide part of a text along the axes they scroll; a text
// scrolled wholly out of sight is not shown and not a fault. Labels and buttons are checked with the panel's text
// engine, laid out as the panel lays them out.
std::vector<std::string> TextFaults(ui::Panel& panel);

}  // namespace quorvel
