#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace quorvel {
class SceneObject;
}

namespace quorvel::scene {

// Authored components of models: a model node's extras name component types with their values, and the feature
// that owns a type registers how to add it to an instantiated node. Process-wide; register before loading models.
class ComponentRegistry {
public:
    // Adds the component to `node` from its authored values; throws FormatError when the values are unusable.
    using Factory = std::function<void(SceneObject& node, const nlohmann::json& values)>;

    static ComponentRegistry& Shared();

    // Replaces an earlier factory of the same type.
    void Register(std::string type, Factory factory);
    // Null when no factory is registered for `type`.
    const Factory* Find(std::string_view type) const;

private:
    struct Entry {
        std::string type;
        Factory factory;
    };
    std::vector<Entry> entries_;
};

}  // namespace quorvel::scene
