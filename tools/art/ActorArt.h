#pragma once

#include <filesystem>
#include <optional>

#include "art/ArtKit.h"

namespace quorvel::art {

// How a character looks, as both its sprites and its portrait draw it.
struct ActorLook {
    int gender = 0;
    int outfit = 0;   // whose colours the armour wears: a class's (0 adventurer … 4 martial artist)
    int armour = 0;   // the armour's visual: 0 tunic, 1 chain vest, 2 festival robe
    int hair = 0;     // style 0 to 3
    Color hairColor;  // NPCs' hair is drawn in it; players' sprites are tinted so at run time
    bool hat = false;
    int weapon = -1;  // the weapon's visual, −1 for none
};
// The look of an NPC of the stand-in's maps by its visual number (301 the Warden and the guards, 302 the
// Innkeeper, 303 the Smith); none for another number.
std::optional<ActorLook> NpcLook(int visual);
// The look a player's portrait shows for a class and gender: the class's tunic, short hair (gender 0) or long
// (gender 1), in hair colour 0, the one every new character starts with.
ActorLook PlayerLook(int characterClass, int gender);
// The main colour of a class's outfit, as the armour wears it.
Color OutfitColor(int outfit);
// The look's head and shoulders, standing and facing the front as its sprites draw it, filling a square of
// `size` units.
void DrawBust(Painter& painter, const ActorLook& look, float size);

// Writes the actor sprite libraries below a "Quorvel" resources folder: the atlases Actors/Atlases/*.png, one
// JSON description per library (the characters' gear bodies and parts, the creatures and NPCs of the stand-in's
// maps) and the ground sprites Actors/Ground/<number>.png.
void WriteActorArt(const std::filesystem::path& folder);

}  // namespace quorvel::art
