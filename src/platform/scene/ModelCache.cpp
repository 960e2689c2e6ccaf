/*
 * Turns asset paths into shared parsed models, calling the source only for a path with no entry
 * yet.
 */
#include "platform/scene/ModelCache.h"

#include "platform/core/Errors.h"
#include "platform/core/Log.h"

namespace quorvel::scene {

std::shared_ptr<const Model> ModelCache::Load(std::string_view path, const Source& source) {
    if (auto found = models_.find(path); found != models_.end()) return found->second;
    std::shared_ptr<const Model> model;
    if (auto bytes = source(path)) {
        try {
            model = Model::Parse(*bytes, path);
        } catch (const FormatError& failure) {
            Log::Warning("Model " + std::string(path) + " was refused", failure);
        }
    }
    // Stores null after a failure too, so the lookup above answers the next request.
    models_.emplace(std::string(path), model);
    return model;
}

}  // namespace quorvel::scene
