#pragma once

// Parsing of JSON text that comes from outside (content records and manifests, backend replies, preference
// files). Included only by .cpp files that read JSON: it brings in nlohmann/json.

#include <nlohmann/json.hpp>

#include <string_view>

namespace quorvel::JsonDocument {

// No document of ours nests deeper than a few levels; the cap keeps whatever walks a document recursively
// (copying, comparing, writing) far from the stack's end.
inline constexpr int MaxDepth = 64;
inline constexpr std::string_view TooDeepMessage = "The JSON text nests arrays or objects deeper than 64 levels.";

// The parsed document. Text that is not JSON throws FormatError with the reader's message, text nesting deeper
// than MaxDepth throws FormatError(TooDeepMessage).
nlohmann::json Parse(std::string_view text);

}  // namespace quorvel::JsonDocument
