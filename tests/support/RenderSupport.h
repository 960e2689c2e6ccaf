#pragma once

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "platform/render/HeadlessGlContext.h"
#include "platform/render/Snapshot.h"

namespace quorvel {

class Engine;

// One headless GL context for a test program. Creating it throws when EGL cannot give one, which fails the
// test that asked (from its fixture) instead of skipping it: a machine that cannot render must not look green.
HeadlessGlContext& SharedGlContext();

void PrintTo(Rgba8 color, std::ostream* os);

// build/<preset>/artifacts, where screenshot tests leave their frames for people to look at.
std::filesystem::path ArtifactFolder();
// Saves `snapshot` there as <name>.png and says where on standard output.
void SaveArtifact(const Snapshot& snapshot, const std::string& name);

// The engine's scene drawn by the GL scene renderer into an offscreen target of that size (no UI over it).
Snapshot RenderScene(Engine& engine, int width, int height);

// Each channel within `tolerance` of the expected colour.
MATCHER_P2(NearColor, expected, tolerance, "") {
    auto close = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    return close(arg.r, expected.r) && close(arg.g, expected.g) && close(arg.b, expected.b) && close(arg.a, expected.a);
}

}  // namespace quorvel
