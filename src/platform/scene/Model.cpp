/*
 * Turns the bytes of a binary glTF file into a Model and builds scene objects from it. Parsing
 * checks the JSON depth, lets tinygltf load the container, then walks the nodes from the roots,
 * reading meshes, materials and extras into flat lists of nodes and parts that refer to each other
 * by index. Anything malformed throws through Refuse, so a Model exists only once its whole file
 * was read. Instantiating replays those lists in order under an inactive root, which is switched
 * on at the end. Instances share the parsed meshes and materials.
 */
#include "platform/scene/Model.h"

#include <cstring>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/PngImage.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Material.h"
#include "platform/scene/Mesh.h"
#include "platform/scene/MeshCollider.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/TinyGltf.h"

namespace quorvel::scene {

namespace {

// Limits for one whole model: vertices and indices are summed over its parts, and a mesh shared by
// several nodes counts once. MaxIndices also caps the element count of any single accessor.
constexpr std::size_t MaxNodes = 65536;
constexpr std::size_t MaxVertices = 4194304;
constexpr std::size_t MaxIndices = 12582912;
// Deeper JSON than any model needs would only exhaust the parser's stack.
constexpr int MaxJsonDepth = 64;

// A component authored in a node's extras. The values are its complete JSON object, the "type"
// entry included, and go to the registered factory at instantiation.
struct ModelComponent {
    std::string type;
    nlohmann::json values;
};

// One glTF primitive, ready to draw. Nodes refer to parts by index, so several nodes can show the
// same mesh and material objects.
struct ModelPart {
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<Material> material;
};

// A node as instantiation needs it, its placement already in the scene's left-handed space and
// relative to its parent. The initial values are what a node gets when the file says nothing: no
// offset, no turn, scale 1, layer 0, drawn but not collidable.
struct ModelNode {
    std::string name;
    // Index into Data::nodes, not the glTF node number; -1 puts the node directly under the
    // instance root.
    int parent = -1;
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1};
    int layer = 0;
    bool collider = false;
    bool render = true;
    // Indices into Data::parts, in the order of the mesh's primitives; empty for a node without a
    // mesh.
    std::vector<int> parts;
    std::vector<ModelComponent> components;
};

// The single way out for bad input. Being noreturn, it lets callers use a checked value right
// after the test, without a branch for the failed case.
[[noreturn]] void Refuse(std::string_view model, std::string_view reason) {
    throw FormatError("Model " + std::string(model) + ": " + std::string(reason));
}

// Refuses JSON nested deeper than MaxJsonDepth before any parser recurses into it. Brackets inside strings do
// not count.
void CheckJsonDepth(std::string_view json, std::string_view model) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            if (c == '\\') {
                // Steps over the escaped character, so that \" does not end the string and
                // brackets after it are still taken as text.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The outermost bracket counts as depth 1, so 64 nested levels pass and the 65th is
            // refused.
            if (++depth > MaxJsonDepth) Refuse(model, "its JSON is nested too deeply");
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
}

// The JSON chunk of a .glb (the first chunk after the 12-byte header), for the depth check.
std::string_view GlbJsonChunk(std::string_view glb, std::string_view model) {
    // 20 bytes are the 12-byte file header plus the first chunk's own header, a 4-byte length and
    // a 4-byte type. Checking this first also keeps the subtraction below from wrapping.
    if (glb.size() < 20 || std::memcmp(glb.data(), "glTF", 4) != 0) Refuse(model, "it is not a binary glTF file");
    std::uint32_t chunkLength = 0;
    std::memcpy(&chunkLength, glb.data() + 12, 4);
    // Compared by subtraction, so a huge length cannot overflow a sum: a 100-byte file admits a
    // chunk of at most 80 bytes.
    if (chunkLength > glb.size() - 20) Refuse(model, "its JSON chunk runs past the end of the file");
    return glb.substr(20, chunkLength);
}

// Converts extras recursively, one call per nesting level; the depth check made before loading
// bounds that recursion. Kinds without a JSON counterpart here, such as binary, become null.
nlohmann::json ToJson(const tinygltf::Value& value) {
    switch (value.Type()) {
        case tinygltf::NULL_TYPE:
            return nullptr;
        case tinygltf::BOOL_TYPE:
            return value.Get<bool>();
        case tinygltf::INT_TYPE:
            return value.Get<int>();
        case tinygltf::REAL_TYPE:
            return value.Get<double>();
        case tinygltf::STRING_TYPE:
            return value.Get<std::string>();
        case tinygltf::ARRAY_TYPE: {
            nlohmann::json array = nlohmann::json::array();
            for (std::size_t i = 0; i < value.ArrayLen(); ++i) array.push_back(ToJson(value.Get(static_cast<int>(i))));
            return array;
        }
        case tinygltf::OBJECT_TYPE: {
            nlohmann::json object = nlohmann::json::object();
            for (const std::string& key : value.Keys()) object[key] = ToJson(value.Get(key));
            return object;
        }
        default:
            return nullptr;
    }
}

// Reads typed values out of the loaded file's buffers, and refuses the model rather than read
// outside them. It keeps only a reference and a view, so the glTF model and the name must outlive
// it.
class Reader {
public:
    Reader(const tinygltf::Model& gltf, std::string_view name) : gltf_(gltf), name_(name) {}

    // The elements of an accessor as floats (components per element `width`), checked against its buffer.
    std::vector<float> Floats(int accessorIndex, int width) const {
        const tinygltf::Accessor& accessor = Accessor(accessorIndex);
        // The width must match exactly, as callers index the result by it: component c of element
        // i lies at i * width + c.
        if (tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type)) != width) {
            Refuse(name_, "an accessor has the wrong element type");
        }
        const Elements elements = Locate(accessor, width);
        std::vector<float> values;
        values.reserve(elements.count * static_cast<std::size_t>(width));
        for (std::size_t i = 0; i < elements.count; ++i) {
            for (int c = 0; c < width; ++c) values.push_back(Component(accessor, elements.At(i), c));
        }
        return values;
    }

    // Index values widened to 32 bits, whichever of the three unsigned types the file stores. They
    // are not yet compared with the vertex count; ReadPart does that.
    std::vector<std::uint32_t> Indices(int accessorIndex) const {
        const tinygltf::Accessor& accessor = Accessor(accessorIndex);
        if (accessor.type != TINYGLTF_TYPE_SCALAR) Refuse(name_, "an index accessor is not scalar");
        const Elements elements = Locate(accessor, 1);
        std::vector<std::uint32_t> indices;
        indices.reserve(elements.count);
        for (std::size_t i = 0; i < elements.count; ++i) {
            const unsigned char* element = elements.At(i);
            switch (accessor.componentType) {
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    indices.push_back(*element);
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    std::uint16_t v;
                    // Copied bytewise because an element may start at an address not aligned for
                    // its type.
                    std::memcpy(&v, element, 2);
                    indices.push_back(v);
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                    std::uint32_t v;
                    std::memcpy(&v, element, 4);
                    indices.push_back(v);
                    break;
                }
                default:
                    Refuse(name_, "an index accessor has a component type indices cannot have");
            }
        }
        return indices;
    }

    // The bounds check for accessor numbers taken from the file. A negative number is refused as
    // well, so callers test for an absent optional attribute before they ask.
    const tinygltf::Accessor& Accessor(int index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= gltf_.accessors.size()) {
            Refuse(name_, "a mesh names an accessor that does not exist");
        }
        return gltf_.accessors[static_cast<std::size_t>(index)];
    }

private:
    // An accessor's elements, proven to lie inside their buffer.
    struct Elements {
        const unsigned char* first = nullptr;
        std::size_t stride = 0;
        std::size_t count = 0;
        // Valid for i below count only; the stride may exceed the element size when attributes are
        // interleaved.
        const unsigned char* At(std::size_t i) const { return first + i * stride; }
    };

    // Follows accessor, buffer view and buffer, checking each index before it is used, then proves
    // that the last element ends inside the view and the view inside the buffer. Floats and
    // Indices read through the result without further range checks.
    Elements Locate(const tinygltf::Accessor& accessor, int width) const {
        if (accessor.sparse.isSparse) Refuse(name_, "sparse accessors are not supported");
        if (accessor.bufferView < 0 || static_cast<std::size_t>(accessor.bufferView) >= gltf_.bufferViews.size()) {
            Refuse(name_, "an accessor names a buffer view that does not exist");
        }
        const tinygltf::BufferView& view = gltf_.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
        if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= gltf_.buffers.size()) {
            Refuse(name_, "a buffer view names a buffer that does not exist");
        }
        const std::vector<unsigned char>& buffer = gltf_.buffers[static_cast<std::size_t>(view.buffer)].data;
        const int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType));
        if (componentSize <= 0) Refuse(name_, "an accessor has an unknown component type");
        const std::uint64_t elementSize = static_cast<std::uint64_t>(componentSize) * static_cast<std::uint64_t>(width);
        // A stride of 0 means tightly packed: three floats then advance by 12 bytes.
        const std::uint64_t stride = view.byteStride ? view.byteStride : elementSize;
        if (stride < elementSize) Refuse(name_, "a buffer view's stride is shorter than its elements");
        const std::uint64_t count = accessor.count;
        // All in 64 bits: each term is below 2^32 times a small factor, so nothing here can wrap.
        const std::uint64_t viewEnd = static_cast<std::uint64_t>(view.byteOffset) + view.byteLength;
        if (viewEnd > buffer.size()) Refuse(name_, "a buffer view runs past the end of its buffer");
        // Must come before the end is computed, where count - 1 would wrap for zero. An empty
        // accessor yields no elements and a null pointer that is never read.
        if (count == 0) return {};
        if (count > MaxIndices) Refuse(name_, "an accessor declares more elements than a model may have");
        const std::uint64_t start = static_cast<std::uint64_t>(view.byteOffset) + accessor.byteOffset;
        // The last element needs only its own size, not a full stride. Four 12-byte elements with
        // stride 16 end at start + 16 * 3 + 12 = start + 60, not start + 64.
        const std::uint64_t end = start + stride * (count - 1) + elementSize;
        if (end > viewEnd) Refuse(name_, "an accessor runs past the end of its buffer view");
        return {buffer.data() + start, static_cast<std::size_t>(stride), static_cast<std::size_t>(count)};
    }

    // One component as a float. Normalized integers are scaled to 0..1, so a byte of 51 gives 0.2
    // and 255 gives 1; without the flag they keep their value, 51 giving 51.
    static float Component(const tinygltf::Accessor& accessor, const unsigned char* element, int c) {
        switch (accessor.componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float v;
                std::memcpy(&v, element + 4 * c, 4);
                return v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: {
                const float v = element[c];
                return accessor.normalized ? v / 255.0f : v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t v;
                std::memcpy(&v, element + 2 * c, 2);
                return accessor.normalized ? static_cast<float>(v) / 65535.0f : static_cast<float>(v);
            }
            default:
                return 0;
        }
    }

    const tinygltf::Model& gltf_;
    std::string_view name_;
};

}  // namespace

// What a parsed model holds. Parse fills it before handing it to the Model, and instances only
// read it.
struct Model::Data {
    std::string name;
    std::vector<ModelNode> nodes;  // parents before children
    std::vector<ModelPart> parts;
};

namespace {

// Mirror of the right-handed glTF space into ours: x negated.
glm::vec3 Mirror(const glm::vec3& v) {
    return {-v.x, v.y, v.z};
}
// The same mirror for a rotation, in glm's w, x, y, z order. Turns about X stay as they are while
// turns about Y and Z reverse: 90 degrees about Y becomes -90.
glm::quat Mirror(const glm::quat& q) {
    return {q.w, q.x, -q.y, -q.z};
}

// Resolves texture to image to pixels. A negative index means that the material has no texture and
// gives null; an index past a list refuses the model.
std::shared_ptr<const ui::Texture> ReadTexture(const tinygltf::Model& gltf, int textureIndex, std::string_view name) {
    if (textureIndex < 0) return nullptr;
    if (static_cast<std::size_t>(textureIndex) >= gltf.textures.size())
        Refuse(name, "a material names a missing texture");
    const int source = gltf.textures[static_cast<std::size_t>(textureIndex)].source;
    if (source < 0 || static_cast<std::size_t>(source) >= gltf.images.size())
        Refuse(name, "a texture names a missing image");
    const tinygltf::Image& image = gltf.images[static_cast<std::size_t>(source)];
    std::string_view bytes;
    if (!image.image.empty()) {
        // These are still the encoded file bytes, because Parse installs an image loader that
        // stores them undecoded.
        bytes = {reinterpret_cast<const char*>(image.image.data()), image.image.size()};
    }
    auto texture = PngImage::Decode(bytes);
    if (!texture) Refuse(name, "an image is not a readable PNG");
    return texture;
}

// Picks the shader from the alpha mode, lets a "shader" name in the material's extras override it,
// then applies base colour and texture. A primitive without a material gets the plain map surface.
std::shared_ptr<Material> ReadMaterial(const tinygltf::Model& gltf, int index, std::string_view name) {
    if (index < 0) return Material::Create("Quorvel/Map Surface");
    if (static_cast<std::size_t>(index) >= gltf.materials.size()) Refuse(name, "a mesh names a missing material");
    const tinygltf::Material& source = gltf.materials[static_cast<std::size_t>(index)];
    std::string shader = source.alphaMode == "BLEND" ? "Quorvel/Unlit Transparent" : "Quorvel/Map Surface";
    if (source.extras.IsObject() && source.extras.Has("shader")) {
        const tinygltf::Value& named = source.extras.Get("shader");
        if (!named.IsString()) Refuse(name, "a material's shader is not a name");
        shader = named.Get<std::string>();
    }
    auto material = Material::Create(shader);
    // The shader name may come straight from the file, so a null result is reported as the file's
    // error.
    if (!material) Refuse(name, "a material names the unknown shader \"" + shader + "\"");
    const auto& factor = source.pbrMetallicRoughness.baseColorFactor;
    if (factor.size() == 4) {
        material->Properties().SetColor("_BaseColor", glm::vec4(factor[0], factor[1], factor[2], factor[3]));
    }
    if (auto texture = ReadTexture(gltf, source.pbrMetallicRoughness.baseColorTexture.index, name)) {
        material->Properties().SetTexture("_BaseMap", std::move(texture));
    }
    return material;
}

// Builds one mesh and its material from a primitive. The two counters are running totals for the
// whole model, added to here and checked against the limits, so many small parts cannot slip past
// them together.
ModelPart ReadPart(const Reader& reader, const tinygltf::Model& gltf, const tinygltf::Primitive& primitive,
                   std::string_view name, std::size_t& vertices, std::size_t& indexCount) {
    // A mode of -1 is tinygltf's mark for one left unset, which glTF defines as triangles.
    if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1) {
        Refuse(name, "only triangle meshes are supported");
    }
    // Accessor number of a named attribute, or -1 when the primitive lacks it; only POSITION is
    // required.
    auto attribute = [&](const char* key) {
        auto found = primitive.attributes.find(key);
        return found == primitive.attributes.end() ? -1 : found->second;
    };
    const int positionAccessor = attribute("POSITION");
    if (positionAccessor < 0) Refuse(name, "a mesh has no positions");
    auto mesh = std::make_shared<Mesh>();
    const std::vector<float> positions = reader.Floats(positionAccessor, 3);
    const std::size_t count = positions.size() / 3;
    vertices += count;
    if (vertices > MaxVertices) Refuse(name, "it has more vertices than a model may have");
    mesh->positions.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        mesh->positions.push_back(Mirror(glm::vec3(positions[3 * i], positions[3 * i + 1], positions[3 * i + 2])));
    }
    if (int normals = attribute("NORMAL"); normals >= 0) {
        const std::vector<float> values = reader.Floats(normals, 3);
        // Both lists hold three floats per element, so their raw sizes can be compared directly.
        if (values.size() != positions.size()) Refuse(name, "a mesh has a different number of normals and positions");
        for (std::size_t i = 0; i < count; ++i) {
            mesh->normals.push_back(Mirror(glm::vec3(values[3 * i], values[3 * i + 1], values[3 * i + 2])));
        }
    }
    if (int uvs = attribute("TEXCOORD_0"); uvs >= 0) {
        const std::vector<float> values = reader.Floats(uvs, 2);
        if (values.size() / 2 != count) Refuse(name, "a mesh has a different number of texture points and positions");
        for (std::size_t i = 0; i < count; ++i) mesh->uvs.emplace_back(values[2 * i], values[2 * i + 1]);
    }
    if (int colors = attribute("COLOR_0"); colors >= 0) {
        // Colours may be RGB or RGBA, so the width is looked up first and then passed to Floats,
        // which insists on an exact match. RGB colours get alpha 1.
        const int width = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(reader.Accessor(colors).type));
        if (width != 3 && width != 4) Refuse(name, "a mesh's colours are neither RGB nor RGBA");
        const std::vector<float> values = reader.Floats(colors, width);
        if (values.size() / static_cast<std::size_t>(width) != count) {
            Refuse(name, "a mesh has a different number of colours and positions");
        }
        for (std::size_t i = 0; i < count; ++i) {
            const float* c = &values[i * static_cast<std::size_t>(width)];
            mesh->colors.emplace_back(c[0], c[1], c[2], width == 4 ? c[3] : 1.0f);
        }
    }
    if (primitive.indices >= 0) {
        mesh->indices = reader.Indices(primitive.indices);
    } else {
        // Without an index list the vertices are used in order, three per triangle: 0, 1, 2, then
        // 3, 4, 5.
        mesh->indices.resize(count);
        for (std::size_t i = 0; i < count; ++i) mesh->indices[i] = static_cast<std::uint32_t>(i);
    }
    indexCount += mesh->indices.size();
    if (indexCount > MaxIndices) Refuse(name, "it has more indices than a model may have");
    // The winding swap below touches i + 1 and i + 2, so it relies on whole triangles.
    if (mesh->indices.size() % 3 != 0) Refuse(name, "a triangle mesh's index count is not a multiple of three");
    for (std::uint32_t index : mesh->indices) {
        // With no vertices every index is refused, since none is below zero.
        if (index >= count) Refuse(name, "a mesh index points past its vertices");
    }
    // Negating x mirrors every triangle: reversing each one's order keeps its front on the same side, glTF's
    // counter-clockwise fronts becoming the scene's clockwise ones.
    for (std::size_t i = 0; i < mesh->indices.size(); i += 3) std::swap(mesh->indices[i + 1], mesh->indices[i + 2]);
    // Has to follow the positions and happen here, because the returned part holds the mesh as
    // const.
    mesh->RecalculateBounds();
    return {std::move(mesh), ReadMaterial(gltf, primitive.material, name)};
}

// Takes layer, flags and components from a node's extras. Absent entries leave the node's defaults
// and extras that are not an object are ignored, but an entry of the wrong type refuses the model.
void ReadExtras(const tinygltf::Value& extras, ModelNode& node, std::string_view name) {
    if (!extras.IsObject()) return;
    const nlohmann::json values = ToJson(extras);
    if (auto layer = values.find("layer"); layer != values.end()) {
        if (!layer->is_number_integer() || layer->get<int>() < 0 || layer->get<int>() > 31) {
            Refuse(name, "a node's layer is not a number from 0 to 31");
        }
        node.layer = layer->get<int>();
    }
    auto flag = [&](const char* key, bool& target) {
        if (auto found = values.find(key); found != values.end()) {
            if (!found->is_boolean()) Refuse(name, std::string("a node's ") + key + " is not true or false");
            target = found->get<bool>();
        }
    };
    flag("collider", node.collider);
    flag("render", node.render);
    if (auto components = values.find("components"); components != values.end()) {
        if (!components->is_array()) Refuse(name, "a node's components are not a list");
        for (const nlohmann::json& component : *components) {
            auto type = component.is_object() ? component.find("type") : component.end();
            // The object test comes first, so the iterator is compared and read only when there is
            // an object to search.
            if (!component.is_object() || type == component.end() || !type->is_string()) {
                Refuse(name, "a node's component has no type name");
            }
            node.components.push_back({type->get<std::string>(), component});
        }
    }
}

// Conjugating by the x flip converts the matrix on both its input and output side: a translation
// of (2, 0, 0) becomes (-2, 0, 0). The 16 numbers are column by column, as glm stores them.
glm::mat4 MirrorMatrix(const std::vector<double>& m) {
    glm::mat4 matrix(1);
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row)
            matrix[column][row] = static_cast<float>(m[static_cast<std::size_t>(column * 4 + row)]);
    }
    const glm::mat4 flip = glm::scale(glm::mat4(1), glm::vec3(-1, 1, 1));
    return flip * matrix * flip;
}

// Splits a matrix into position, rotation and scale: the scales are the column lengths, and the
// columns divided by them form the rotation.
void Decompose(const glm::mat4& m, ModelNode& node) {
    node.position = glm::vec3(m[3]);
    glm::vec3 scale(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2])));
    // Lengths lose the sign of a mirror, so it is put on x. For diag(1, -2, 3) the determinant is
    // -6, the scale becomes (-1, 2, 3) and the rotation diag(-1, -1, 1), a half turn about Z whose
    // product with the scale gives the matrix back.
    if (glm::determinant(glm::mat3(m)) < 0) scale.x = -scale.x;
    // A column of zero length is divided by 1 instead, which avoids dividing by zero.
    glm::mat3 rotation(glm::vec3(m[0]) / (scale.x == 0 ? 1 : scale.x), glm::vec3(m[1]) / (scale.y == 0 ? 1 : scale.y),
                       glm::vec3(m[2]) / (scale.z == 0 ? 1 : scale.z));
    node.rotation = glm::quat_cast(rotation);
    node.scale = scale;
}

}  // namespace

Model::Model(std::unique_ptr<Data> data) : data_(std::move(data)) {}
// Defined here, where Data is complete, because the unique_ptr needs the full type to delete it.
Model::~Model() = default;

const std::string& Model::Name() const {
    return data_->name;
}

std::shared_ptr<const Model> Model::Parse(std::string_view glb, std::string_view name) {
    // Runs before the loader, whose JSON parser would otherwise recurse as deep as the file asks.
    CheckJsonDepth(GlbJsonChunk(glb, name), name);
    tinygltf::TinyGLTF loader;
    // Keep images encoded: PNGs are decoded below, through the same decoder as every other texture.
    loader.SetImageLoader(
        [](tinygltf::Image* image, const int, std::string*, std::string*, int, int, const unsigned char* bytes,
           int size, void*) {
            // Copies the bytes as they are; returning true tells the loader that the image was
            // accepted.
            image->image.assign(bytes, bytes + size);
            return true;
        },
        nullptr);
    tinygltf::Model gltf;
    std::string error;
    std::string warning;
    if (!loader.LoadBinaryFromMemory(&gltf, &error, &warning, reinterpret_cast<const unsigned char*>(glb.data()),
                                     static_cast<unsigned>(glb.size()))) {
        Refuse(name, error.empty() ? "it is not a readable binary glTF file" : error);
    }
    if (gltf.nodes.size() > MaxNodes) Refuse(name, "it has more nodes than a model may have");

    auto data = std::make_unique<Data>();
    data->name = std::string(name);
    Reader reader(gltf, name);
    std::size_t vertices = 0;
    std::size_t indices = 0;
    // Meshes are read once each, whichever nodes share them.
    std::vector<std::vector<int>> meshParts(gltf.meshes.size());
    // Marks meshes already read. The first node using a mesh of two primitives creates, say, parts
    // 0 and 1, and later nodes get the same two indices.
    std::vector<bool> meshRead(gltf.meshes.size(), false);

    std::vector<int> roots;
    if (!gltf.scenes.empty()) {
        // An absent or out-of-range default scene falls back to the first one. Nodes that the
        // chosen scene does not reach are left out of the model.
        const std::size_t scene =
            gltf.defaultScene >= 0 && static_cast<std::size_t>(gltf.defaultScene) < gltf.scenes.size()
                ? static_cast<std::size_t>(gltf.defaultScene)
                : 0;
        roots = gltf.scenes[scene].nodes;
    } else {
        // With no scene at all, the roots are the nodes that no other node lists as a child.
        std::vector<bool> child(gltf.nodes.size(), false);
        for (const auto& node : gltf.nodes) {
            for (int c : node.children) {
                if (c >= 0 && static_cast<std::size_t>(c) < child.size()) child[static_cast<std::size_t>(c)] = true;
            }
        }
        for (std::size_t i = 0; i < gltf.nodes.size(); ++i) {
            if (!child[i]) roots.push_back(static_cast<int>(i));
        }
    }

    std::vector<bool> visited(gltf.nodes.size(), false);
    // Breadth-first from the roots, so every node's parent is already listed.
    std::vector<std::pair<int, int>> queue;  // (glTF node, parent index in data->nodes)
    for (int root : roots) queue.emplace_back(root, -1);
    for (std::size_t q = 0; q < queue.size(); ++q) {
        // Taken by value, because the queue grows inside this loop and may move its entries.
        const auto [index, parent] = queue[q];
        if (index < 0 || static_cast<std::size_t>(index) >= gltf.nodes.size())
            Refuse(name, "a node list names a missing node");
        // Refuses cycles as well as nodes with two parents, which also guarantees that the walk
        // ends.
        if (visited[static_cast<std::size_t>(index)]) Refuse(name, "a node appears twice in the hierarchy");
        visited[static_cast<std::size_t>(index)] = true;
        const tinygltf::Node& source = gltf.nodes[static_cast<std::size_t>(index)];
        ModelNode node;
        node.name = source.name.empty() ? "Node " + std::to_string(index) : source.name;
        node.parent = parent;
        // A full matrix takes precedence over separate translation, rotation and scale.
        if (source.matrix.size() == 16) {
            Decompose(MirrorMatrix(source.matrix), node);
        } else {
            if (source.translation.size() == 3) {
                node.position = Mirror(glm::vec3(source.translation[0], source.translation[1], source.translation[2]));
            }
            if (source.rotation.size() == 4) {
                node.rotation =
                    Mirror(glm::quat(static_cast<float>(source.rotation[3]), static_cast<float>(source.rotation[0]),
                                     static_cast<float>(source.rotation[1]), static_cast<float>(source.rotation[2])));
            }
            // Scale needs no mirroring: flipping x before and after a scale along the axes cancels
            // out.
            if (source.scale.size() == 3) node.scale = glm::vec3(source.scale[0], source.scale[1], source.scale[2]);
        }
        ReadExtras(source.extras, node, name);
        if (source.mesh >= 0) {
            if (static_cast<std::size_t>(source.mesh) >= gltf.meshes.size())
                Refuse(name, "a node names a missing mesh");
            const auto mesh = static_cast<std::size_t>(source.mesh);
            if (!meshRead[mesh]) {
                meshRead[mesh] = true;
                for (const tinygltf::Primitive& primitive : gltf.meshes[mesh].primitives) {
                    meshParts[mesh].push_back(static_cast<int>(data->parts.size()));
                    data->parts.push_back(ReadPart(reader, gltf, primitive, name, vertices, indices));
                }
            }
            node.parts = meshParts[mesh];
        }
        // The node's place in the list, handed to its children as parent. With roots A and B and a
        // child C of A, the list is A = 0, B = 1, C = 2, and C's parent is 0.
        const int self = static_cast<int>(data->nodes.size());
        data->nodes.push_back(std::move(node));
        for (int child : source.children) queue.emplace_back(child, self);
        // Checked as the queue grows, because child lists can repeat a node many times before the
        // duplicate is reached and refused.
        if (queue.size() > MaxNodes) Refuse(name, "it has more nodes than a model may have");
    }
    return std::make_shared<const Model>(std::move(data));
}

// Creates a root that carries the given placement and the model's name, then builds the nodes
// below it. The nodes keep their own local values, so the placement moves, turns or mirrors the
// model as a whole.
SceneObject& Model::Instantiate(SceneObject& parent, const glm::vec3& position, const glm::quat& rotation,
                                const glm::vec3& scale) const {
    Engine& engine = parent.GetEngine();
    SceneObject& root = engine.CreateObject(data_->name, &parent);
    Transform& placement = root.GetTransform();
    placement.SetLocalPosition(position);
    placement.SetLocalRotation(rotation);
    placement.SetLocalScale(scale);
    // Built inactive so components come alive once the whole tree stands.
    root.SetActive(false);
    const ComponentRegistry& registry = ComponentRegistry::Shared();
    try {
        InstantiateNodes(engine, root, registry);
    } catch (...) {
        // Half a model is no model: the inactive subtree goes before any of it ran.
        root.Destroy();
        throw;
    }
    root.SetActive(true);
    return root;
}

// Runs through the nodes once, in list order. Parents come before children, so the parent's entry
// in the created list exists by the time a child asks for it.
void Model::InstantiateNodes(Engine& engine, SceneObject& root, const ComponentRegistry& registry) const {
    std::vector<SceneObject*> created;
    created.reserve(data_->nodes.size());
    for (const ModelNode& node : data_->nodes) {
        SceneObject& object =
            engine.CreateObject(node.name, node.parent < 0 ? &root : created[static_cast<std::size_t>(node.parent)]);
        // Exactly one entry per model node keeps this list in step with the node indices; the
        // extra children made for further parts are deliberately not added.
        created.push_back(&object);
        Transform& transform = object.GetTransform();
        transform.SetLocalPosition(node.position);
        transform.SetLocalRotation(node.rotation);
        transform.SetLocalScale(node.scale);
        object.SetLayer(node.layer);
        for (std::size_t p = 0; p < node.parts.size(); ++p) {
            const ModelPart& part = data_->parts[static_cast<std::size_t>(node.parts[p])];
            // The first part sits on the node itself, the others on children of their own.
            SceneObject& holder = p == 0 ? object : engine.CreateObject(node.name + " " + std::to_string(p), &object);
            holder.SetLayer(node.layer);
            // Drawing and colliding are independent: render false with collider true gives an
            // invisible obstacle. Both components share the part's mesh.
            if (node.render) holder.AddComponent<MeshRenderer>(part.mesh, part.material);
            if (node.collider) holder.AddComponent<MeshCollider>(part.mesh);
        }
        // Authored components follow the node's own renderer and collider, so a factory finds
        // those in place. Nodes later in the list, its children among them, do not exist yet at
        // this point.
        for (const ModelComponent& component : node.components) {
            if (const ComponentRegistry::Factory* factory = registry.Find(component.type)) {
                (*factory)(object, component.values);
            } else {
                Log::Warning("Model " + data_->name + ": no component type \"" + component.type + "\" for node " +
                             node.name);
            }
        }
    }
}

}  // namespace quorvel::scene
