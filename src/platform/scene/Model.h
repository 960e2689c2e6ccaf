#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace quorvel {
class Engine;
class SceneObject;
}

namespace quorvel::scene {

class ComponentRegistry;

// A model read from glTF 2.0 binary (.glb): its node hierarchy with meshes, materials (one of our shaders by name,
// base colour, base texture), layers, collider flags and authored components from node extras (the schema is in
// docs/formats.md). Right-handed glTF is turned into the scene's left-handed space by negating X at import.
// Immutable once read; instantiate it any number of times.
class Model {
public:
    // Throws FormatError with a clear reason for anything malformed (bad container, accessors past their buffers,
    // indices out of range, implausible counts); nothing is instantiated from a refused model. `name` is used in
    // messages and as the instance root's name.
    static std::shared_ptr<const Model> Parse(std::string_view glb, std::string_view name);

    const std::string& Name() const;
    // A new subtree under `parent` placed by the given local values (a scale of (−1, 1, 1) mirrors it). Authored
    // components of unregistered types are skipped with a warning; a factory's failure destroys the new subtree
    // and is passed on. The collision world is not synced here.
    SceneObject& Instantiate(SceneObject& parent, const glm::vec3& position, const glm::quat& rotation,
                             const glm::vec3& scale) const;

    struct Data;
    explicit Model(std::unique_ptr<Data> data);
    ~Model();

private:
    void InstantiateNodes(Engine& engine, SceneObject& root, const ComponentRegistry& registry) const;

    std::unique_ptr<Data> data_;
};

}  // namespace quorvel::scene
