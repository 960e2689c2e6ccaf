#pragma once

#include <span>
#include <string_view>

namespace quorvel {

// What a resource is loaded as; each type has the file extensions it may be stored under, tried in order.
enum class AssetType { Bytes, Text, StyleSheet, Texture, Model, Audio };

std::span<const std::string_view> AssetExtensions(AssetType type);

}  // namespace quorvel
