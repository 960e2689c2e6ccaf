/*
 * Builds a glTF document in memory and turns it into .glb bytes. Vertex and index data go into the
 * document's single buffer, and accessors, meshes and materials refer to each other by their index
 * in the model's arrays, so entries are only appended. A caller starts from EmptyDocument, which
 * supplies that buffer and the first material, adds meshes through AddMesh, fills in nodes and a
 * scene, and ends with WriteGlb. SingleMeshGlb runs that whole sequence for one mesh.
 */
#include "mapgen/GltfWriter.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include <glm/common.hpp>

namespace quorvel::mapgen {

// Appends a buffer view with its accessor and returns the accessor's index.
int AddAccessor(tinygltf::Model& model, const void* data, std::size_t bytes, int componentType, int type,
                std::size_t count, bool normalized) {
    // Padding starts each view on a 4-byte boundary, which glTF needs for floats and vertex
    // attributes: after three 16-bit indices (6 bytes) the next view begins at 8. The offset below
    // must be read after this padding and before the data is inserted.
    std::vector<unsigned char>& buffer = model.buffers[0].data;
    while (buffer.size() % 4) buffer.push_back(0);
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = buffer.size();
    view.byteLength = bytes;
    const auto* begin = static_cast<const unsigned char*>(data);
    buffer.insert(buffer.end(), begin, begin + bytes);
    model.bufferViews.push_back(view);
    tinygltf::Accessor accessor;
    accessor.bufferView = static_cast<int>(model.bufferViews.size()) - 1;
    accessor.componentType = componentType;
    accessor.type = type;
    accessor.count = count;
    accessor.normalized = normalized;
    model.accessors.push_back(accessor);
    return static_cast<int>(model.accessors.size()) - 1;
}

// Positions and colours must have equal counts, since glTF pairs a primitive's attributes by
// vertex.
int AddMesh(tinygltf::Model& model, const MeshData& mesh, std::string name, int material) {
    std::vector<float> positions;
    glm::vec3 min(1e9f), max(-1e9f);
    for (const glm::vec3& p : mesh.positions) {
        positions.insert(positions.end(), {p.x, p.y, p.z});
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    std::vector<std::uint8_t> colors;
    for (const glm::vec4& c : mesh.colors) {
        // Clamping first keeps the byte cast from wrapping; 0.5 becomes 127.5 and is rounded to
        // 128.
        for (int k = 0; k < 4; ++k) colors.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255)));
    }
    tinygltf::Primitive primitive;
    primitive.mode = TINYGLTF_MODE_TRIANGLES;
    primitive.material = material;
    primitive.attributes["POSITION"] = AddAccessor(model, positions.data(), positions.size() * 4,
                                                   TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, mesh.positions.size());
    // glTF requires bounds on the POSITION accessor. It is the last one only until the colours are
    // added, so this must come first.
    model.accessors.back().minValues = {min.x, min.y, min.z};
    model.accessors.back().maxValues = {max.x, max.y, max.z};
    // Normalized, so a stored 255 is read as 1.0.
    primitive.attributes["COLOR_0"] = AddAccessor(model, colors.data(), colors.size(), TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                                                  TINYGLTF_TYPE_VEC4, mesh.colors.size(), true);
    // At 65535 vertices the highest index is 65534, which leaves out 65535, the value glTF
    // reserves for primitive restart in 16-bit indices.
    if (mesh.positions.size() <= 65535) {
        std::vector<std::uint16_t> indices(mesh.indices.begin(), mesh.indices.end());
        primitive.indices = AddAccessor(model, indices.data(), indices.size() * 2, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                                        TINYGLTF_TYPE_SCALAR, indices.size());
    } else {
        primitive.indices = AddAccessor(model, mesh.indices.data(), mesh.indices.size() * 4,
                                        TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, mesh.indices.size());
    }
    tinygltf::Mesh gltfMesh;
    gltfMesh.name = std::move(name);
    gltfMesh.primitives.push_back(primitive);
    model.meshes.push_back(gltfMesh);
    return static_cast<int>(model.meshes.size()) - 1;
}

tinygltf::Value Numbers(std::initializer_list<double> values) {
    tinygltf::Value::Array array;
    for (double v : values) array.emplace_back(v);
    return tinygltf::Value(std::move(array));
}

namespace {

// A white material drawn by one of our shaders.
int AddMaterial(tinygltf::Model& model, std::string name, std::string shader) {
    tinygltf::Material material;
    material.name = std::move(name);
    material.pbrMetallicRoughness.baseColorFactor = {1, 1, 1, 1};
    tinygltf::Value::Object extras;
    extras["shader"] = tinygltf::Value(std::move(shader));
    material.extras = tinygltf::Value(std::move(extras));
    model.materials.push_back(material);
    return static_cast<int>(model.materials.size()) - 1;
}

}  // namespace

tinygltf::Model EmptyDocument() {
    tinygltf::Model model;
    model.asset.version = "2.0";
    model.asset.generator = "quorvel mapgen";
    model.buffers.emplace_back();
    // Must be the first material added, because SurfaceMaterial, AddMesh's default, is index 0.
    AddMaterial(model, "Map Surface", "Quorvel/Map Surface");
    return model;
}

int AddGlowMaterial(tinygltf::Model& model) { return AddMaterial(model, "Glow", "Quorvel/Unlit Additive"); }

std::string WriteGlb(tinygltf::Model& model) {
    // Rounds the size up to a multiple of 4, as GLB chunks require: 6 bytes become 8, and 8 stay
    // 8. This changes the caller's model.
    model.buffers[0].data.resize((model.buffers[0].data.size() + 3) & ~std::size_t{3});
    std::ostringstream out;
    tinygltf::TinyGLTF writer;
    // The two flags turn pretty-printing off and binary output on.
    if (!writer.WriteGltfSceneToStream(&model, out, false, true)) throw std::runtime_error("glTF writer failed");
    return out.str();
}

std::string SingleMeshGlb(const MeshData& mesh, const std::string& name) {
    tinygltf::Model model = EmptyDocument();
    tinygltf::Node node;
    node.name = name;
    node.mesh = AddMesh(model, mesh, name);
    model.nodes = {node};
    tinygltf::Scene scene;
    scene.nodes = {0};
    model.scenes.push_back(scene);
    model.defaultScene = 0;
    return WriteGlb(model);
}

}  // namespace quorvel::mapgen
