#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/Model.h"

namespace quorvel::scene {

// Read models by asset path; a missing or refused model is remembered as absent (and logged once) until Clear.
class ModelCache {
public:
    // The bytes of the .glb at a path, or null when there is none.
    using Source = std::function<std::shared_ptr<const std::string>(std::string_view path)>;

    std::shared_ptr<const Model> Load(std::string_view path, const Source& source);
    void Clear() { models_.clear(); }

private:
    std::map<std::string, std::shared_ptr<const Model>, std::less<>> models_;
};

}  // namespace quorvel::scene
