#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// One pack of the content manifest, as its JSON keys name the fields ("File", "Locale", "Hash", "Bytes",
// "Assets", "Dependencies"). Absent values stay absent so that the manifest rules can tell them from empty ones.
struct MobileContentBundle {
    std::optional<std::string> file;    // the pack's name, "<name>.bundle"; dependencies refer to it
    std::optional<std::string> locale;  // "" shared by every language, else "en" or "fr"
    std::optional<std::string> hash;    // SHA-256 of the pack file, lower-case hex; names the cached file
    std::int64_t bytes = 0;             // exact size of the pack file
    std::optional<std::vector<std::optional<std::string>>> assets;        // lower-case "quorvel/..." keys
    std::optional<std::vector<std::optional<std::string>>> dependencies;  // packs to open before this one

    bool IsShared() const { return locale && locale->empty(); }
    // Shared, or of that language.
    bool MatchesLocale(std::string_view language) const { return locale && (locale->empty() || *locale == language); }
};

// The content manifest: the payload of the signed envelope that lists the downloadable packs.
struct MobileContentCatalog {
    static constexpr std::int32_t ContentFormat = 1;

    static constexpr std::string_view IncompatibleMessage = "The game content version is incompatible with this app.";
    static constexpr std::string_view InvalidPackMessage = "The content manifest contains an invalid pack entry.";
    static constexpr std::string_view InvalidAssetMessage = "The content manifest contains an invalid asset entry.";
    static constexpr std::string_view InvalidDependencyMessage =
        "The content manifest contains an invalid pack dependency.";
    static constexpr std::string_view MissingRequiredMessage =
        "The content manifest is missing the required character or audio packs.";

    // The build a manifest must be made for, and whether the game needs packs to run at all.
    struct Target {
        std::string platform;
        std::string engineVersion;
        bool requiresPacks = false;
    };

    std::int32_t format = 0;
    std::optional<std::string> platform;
    std::optional<std::string> engineVersion;
    std::int64_t generation = 0;
    std::optional<std::vector<std::optional<MobileContentBundle>>> bundles;

    // Reads a verified payload and applies every manifest rule, in order. Throws FormatError when the text is not
    // a JSON record of this shape, InvalidDataError with one of the texts above when a rule fails. After it
    // returns, every pack is present and its fields are set.
    static MobileContentCatalog Read(std::string_view payload, const Target& target);

    // The packs of that language (shared ones included), in manifest order.
    std::vector<const MobileContentBundle*> ActiveBundles(std::string_view language) const;
};

}  // namespace quorvel
