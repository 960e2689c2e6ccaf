// Writes the built-in catalogs (items with the message templates, Cellon costs, quests, monsters and buffs, the
// French message table) and the French content pack's localized catalogs, below a repository root. Run by hand
// when the game data changes (`catalogs .`); a test checks the committed files match.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "catalogs/CatalogData.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: catalogs REPOSITORY_ROOT\n";
        return 2;
    }
    const std::filesystem::path root = argv[1];
    for (const auto& [relative, bytes] : quorvel::catalogs::CatalogFiles()) {
        const auto path = root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        std::cout << "wrote " << relative << " (" << bytes.size() << " bytes)\n";
    }
    return 0;
}
