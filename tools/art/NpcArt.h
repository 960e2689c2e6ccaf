#pragma once

#include <filesystem>

namespace quorvel::ui {
class TextEngine;
}

namespace quorvel::art {

// The crafting window's lettered pieces ("Quorvel/Npc/Crafting/title" and "submit-label", each in -en and -fr),
// drawn at twice the design size.
void WriteNpcArt(const std::filesystem::path& folder, ui::TextEngine& text);

}  // namespace quorvel::art
