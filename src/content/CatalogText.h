#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Errors.h"
#include "platform/core/Log.h"

namespace quorvel {

// A catalog asset read as Document (a type with a static Read(text) giving an optional document): none when the
// asset is missing, is the JSON null document, or is not readable. An unreadable catalog is logged under `name`
// and left out whole, so that its callers answer with what they have without it.
template <class Document>
std::optional<Document> ReadCatalogText(const std::shared_ptr<const std::string>& text, std::string_view name) {
    if (!text) return std::nullopt;
    try {
        return Document::Read(*text);
    } catch (const FormatError& failure) {
        Log::Warning("Catalog " + std::string(name) + " is not readable", failure);
        return std::nullopt;
    }
}

}  // namespace quorvel
