#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sound/SoundSynth.h"

namespace quorvel::sound {

// One file to write: "Samples/N" or "Music/N" under the audio folder, and how it is made.
struct Sound {
    std::string path;
    std::function<Buffer()> make;
    float quality = 0;
};

// A record of the sound table: (group, key, phase) -> sample or track number.
struct TableEntry {
    std::int32_t group, key, phase, number;
};

std::vector<Sound> Sounds();
std::vector<TableEntry> Table();

}  // namespace quorvel::sound
