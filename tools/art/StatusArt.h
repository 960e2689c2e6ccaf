#pragma once

#include <filesystem>

#include "art/ArtKit.h"

namespace quorvel::art {

// Writes the status panel's art below a "Quorvel" resources folder as Status/<name>.png: the frame, the gauges
// (health in three colours, mana, job, experience), the specialist button's states, the character portraits by
// class and gender and those of the specialist forms; and the action bar's pictures under a selected player as
// Exchange/player-<action>.png. Each is drawn at twice the size the HUD shows it at the reference resolution.
void WriteStatusArt(const std::filesystem::path& folder);
// A gauge of that size, lit from above, between the two colours.
void DrawBar(Painter& painter, Vec2 size, Color top, Color bottom);
// The character's look as its sprites draw it, on a 70-unit disc in its outfit's colour, under a form's aura and
// mask when given.
void DrawPortrait(Painter& painter, int characterClass, int gender, int form);

}  // namespace quorvel::art
