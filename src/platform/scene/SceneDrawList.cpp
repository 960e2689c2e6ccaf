/*
 * Empties the vectors but keeps their capacity; the camera fields stay until overwritten.
 */
#include "platform/scene/SceneDrawList.h"

namespace quorvel::scene {

void SceneDrawList::Clear() {
    opaque.clear();
    transparent.clear();
    opaqueKeys.clear();
    transparentKeys.clear();
    groupUnits.clear();
    globals = nullptr;
}

}  // namespace quorvel::scene
