#pragma once

// Reading of the JSON records the content documents are made of (signed envelopes, manifests, settings).
// Included only by content .cpp files: it brings in nlohmann/json.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/JsonDocument.h"

namespace quorvel::ContentJson {

using Json = nlohmann::json;

// The parsed document. Text that is not JSON, or that nests deeper than JsonDocument::MaxDepth, throws
// FormatError.
inline Json Parse(std::string_view text) {
    return JsonDocument::Parse(text);
}

// True for JSON null; records read from null are "not produced". Any other value that is not an object throws
// FormatError.
bool IsNull(const Json& value);

// Fields of an object by key, as records keyed by field name read them: an absent key (or null for the
// nullable kinds: texts and arrays) leaves the field absent or at its default; a value of the wrong type, or a
// number outside the field's range, throws FormatError naming the key.
std::optional<std::string> Text(const Json& object, std::string_view key);
std::int32_t Int32(const Json& object, std::string_view key);
std::int64_t Int64(const Json& object, std::string_view key);
bool Boolean(const Json& object, std::string_view key);
// An array of texts; a null element stays as an absent text.
std::optional<std::vector<std::optional<std::string>>> TextArray(const Json& object, std::string_view key);
// An array of 32-bit integers; null elements are not allowed.
std::optional<std::vector<std::int32_t>> Int32Array(const Json& object, std::string_view key);
// The objects of an array, in place within `object` (which must outlive them); a null element stays null (for
// the caller to treat as a missing record).
std::optional<std::vector<const Json*>> ObjectArray(const Json& object, std::string_view key);
// The objects of an array without its null elements; none when the array is absent or null.
std::vector<const Json*> PresentObjects(const Json& object, std::string_view key);

}  // namespace quorvel::ContentJson
