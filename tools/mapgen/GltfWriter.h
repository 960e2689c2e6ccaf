#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/TinyGltf.h"

// Writing the glTF binaries our tools make: maps, the marker, the fairy and the effect models.
namespace quorvel::mapgen {

// Triangles with a colour per vertex (0 … 1, alpha the coverage of glowing parts).
struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec4> colors;
    std::vector<std::uint32_t> indices;
};

// The material of EmptyDocument, "Quorvel/Map Surface".
constexpr int SurfaceMaterial = 0;

// A document with one buffer and the Map Surface material.
tinygltf::Model EmptyDocument();
// Adds the material of glowing parts ("Quorvel/Unlit Additive") and returns its index.
int AddGlowMaterial(tinygltf::Model& model);
// Appends a buffer view with its accessor and returns the accessor's index.
int AddAccessor(tinygltf::Model& model, const void* data, std::size_t bytes, int componentType, int type,
                std::size_t count, bool normalized = false);
// Appends the mesh (positions, byte colours, indices) and returns its index.
int AddMesh(tinygltf::Model& model, const MeshData& mesh, std::string name, int material = SurfaceMaterial);
tinygltf::Value Numbers(std::initializer_list<double> values);
// The document as .glb bytes.
std::string WriteGlb(tinygltf::Model& model);
// A model of one node holding `mesh` (Map Surface).
std::string SingleMeshGlb(const MeshData& mesh, const std::string& name);

}  // namespace quorvel::mapgen
