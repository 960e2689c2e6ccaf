#include "support/RenderSupport.h"

#include <iostream>

namespace quorvel {

HeadlessGlContext& SharedGlContext() {
    static HeadlessGlContext context;
    return context;
}

void PrintTo(Rgba8 c, std::ostream* os) {
    *os << "rgba(" << +c.r << ", " << +c.g << ", " << +c.b << ", " << +c.a << ")";
}

std::filesystem::path ArtifactFolder() {
    // build/<preset>/tests/<program> -> build/<preset>/artifacts
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "artifacts";
}

void SaveArtifact(const Snapshot& snapshot, const std::string& name) {
    std::filesystem::create_directories(ArtifactFolder());
    const auto file = ArtifactFolder() / (name + ".png");
    snapshot.SavePng(file.string());
    std::cout << "snapshot: " << file.string() << "\n";
}

}  // namespace quorvel
