#include "platform/scene/SceneDrawList.h"

namespace quorvel::scene {

void SceneDrawList::Clear() {
    opaque.clear();
    transparent.clear();
    globals = nullptr;
}

}  // namespace quorvel::scene
