// Writes the built-in maps into a resources folder: Quorvel/Maps/{id}.glb, {id}.grid.bytes, {id}.background.bytes,
// the lobby stage Quorvel/Maps/CharacterSelection.glb, the selection marker Quorvel/Target/marker.glb, the fairy
// Quorvel/ActorAccessories/Fairies/0.glb, the miniland furniture Quorvel/Miniland/{model}.glb, the map views'
// pictures, names and markers under Quorvel/Navigation/ and the effect models (Quorvel/PortalEffects/,
// Quorvel/WorldEffects/, the wings under Quorvel/ActorAccessories/Wings/).
// Run by hand when the maps change (`mapgen resources`); a test checks the committed files match.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "mapgen/EffectModels.h"
#include "mapgen/MapGenerator.h"
#include "mapgen/NavigationArt.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: mapgen RESOURCES_FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "Quorvel" / "Maps";
    std::filesystem::create_directories(folder);
    for (std::int32_t id : quorvel::mapgen::MapIds()) {
        const auto map = quorvel::mapgen::GenerateMap(id);
        auto write = [&](const std::string& name, const std::string& bytes) {
            std::ofstream(folder / name, std::ios::binary) << bytes;
        };
        write(std::to_string(id) + ".glb", map.glb);
        write(std::to_string(id) + ".grid.bytes", map.grid);
        write(std::to_string(id) + ".background.bytes", map.background);
        std::cout << "map " << id << " (" << map.name << "): " << map.glb.size() << " bytes of model, " << map.width
                  << " x " << map.height << " cells\n";
    }
    std::ofstream(folder / "CharacterSelection.glb", std::ios::binary) << quorvel::mapgen::CharacterSelectionModel();
    const std::filesystem::path target = std::filesystem::path(argv[1]) / "Quorvel" / "Target";
    std::filesystem::create_directories(target);
    std::ofstream(target / "marker.glb", std::ios::binary) << quorvel::mapgen::MarkerModel();
    const std::filesystem::path fairies = std::filesystem::path(argv[1]) / "Quorvel" / "ActorAccessories" / "Fairies";
    std::filesystem::create_directories(fairies);
    std::ofstream(fairies / "0.glb", std::ios::binary) << quorvel::mapgen::FairyModel();
    const std::filesystem::path furniture = std::filesystem::path(argv[1]) / "Quorvel" / "Miniland";
    std::filesystem::create_directories(furniture);
    for (const auto& model : quorvel::mapgen::FurnitureModels()) {
        std::ofstream(furniture / (std::to_string(model.model) + ".glb"), std::ios::binary) << model.glb;
    }
    for (const auto& file : quorvel::mapgen::NavigationArt()) {
        const std::filesystem::path path = std::filesystem::path(argv[1]) / file.path;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << file.bytes;
    }
    for (const auto& effect : quorvel::mapgen::EffectModels()) {
        const std::filesystem::path file = std::filesystem::path(argv[1]) / (effect.path + ".glb");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << effect.glb;
    }
    return 0;
}
