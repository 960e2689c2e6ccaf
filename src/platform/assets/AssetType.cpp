/*
 * Maps each asset type to a fixed list of file extensions, in the order a reader tries them.
 */
#include "platform/assets/AssetType.h"

namespace quorvel {
namespace {

constexpr std::string_view BytesExtensions[] = {".bytes"};
constexpr std::string_view TextExtensions[] = {".txt", ".json"};
constexpr std::string_view StyleSheetExtensions[] = {".css"};
constexpr std::string_view TextureExtensions[] = {".png"};
constexpr std::string_view ModelExtensions[] = {".glb"};
constexpr std::string_view AudioExtensions[] = {".ogg", ".wav"};

}  // namespace

// The span points into the constant arrays above, so it stays valid for the whole program.
std::span<const std::string_view> AssetExtensions(AssetType type) {
    switch (type) {
        case AssetType::Bytes:
            return BytesExtensions;
        case AssetType::Text:
            return TextExtensions;
        case AssetType::StyleSheet:
            return StyleSheetExtensions;
        case AssetType::Texture:
            return TextureExtensions;
        case AssetType::Model:
            return ModelExtensions;
        case AssetType::Audio:
            return AudioExtensions;
    }
    // Reached only by a value outside the enumerators; the empty span leaves nothing to try.
    return {};
}

}  // namespace quorvel
