/*
 * Turns the manifest's payload text into a catalog and refuses it whole when a rule fails.
 * ReadCatalog first copies the JSON as it stands, nulls included; Read then judges that copy in
 * passes: header, packs with their assets, dependencies, required assets. The order matters, as
 * later passes dereference optional fields that earlier ones have found set. ActiveBundles then
 * picks one language's packs from the result.
 */
#include "content/MobileContentCatalog.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "content/ContentJson.h"
#include "content/MobileSignedManifest.h"
#include "platform/core/Errors.h"

namespace quorvel {
namespace {

constexpr std::string_view PackSuffix = ".bundle";
constexpr std::string_view AssetPrefix = "quorvel/";
// With packs required, the shared packs must carry what a character and the sound table need.
constexpr std::string_view RequiredSharedAssets[] = {"quorvel/actors/gear-0-0-body", "quorvel/actors/morph-2-0",
                                                     "quorvel/audio/sndinfo"};

[[noreturn]] void Refuse(std::string_view message) {
    throw InvalidDataError(std::string(message));
}

// A null record stays in the list as an empty entry, so that Read refuses the manifest instead of
// passing over the gap.
std::optional<MobileContentBundle> ReadBundle(const ContentJson::Json& record) {
    if (ContentJson::IsNull(record)) return std::nullopt;
    MobileContentBundle bundle;
    bundle.file = ContentJson::Text(record, "File");
    bundle.locale = ContentJson::Text(record, "Locale");
    bundle.hash = ContentJson::Text(record, "Hash");
    bundle.bytes = ContentJson::Int64(record, "Bytes");
    bundle.assets = ContentJson::TextArray(record, "Assets");
    bundle.dependencies = ContentJson::TextArray(record, "Dependencies");
    return bundle;
}

std::optional<MobileContentCatalog> ReadCatalog(std::string_view payload) {
    const auto document = ContentJson::Parse(payload);
    if (ContentJson::IsNull(document)) return std::nullopt;
    MobileContentCatalog catalog;
    catalog.format = ContentJson::Int32(document, "Format");
    catalog.platform = ContentJson::Text(document, "Platform");
    catalog.engineVersion = ContentJson::Text(document, "EngineVersion");
    catalog.generation = ContentJson::Int64(document, "Generation");
    if (auto records = ContentJson::ObjectArray(document, "Bundles")) {
        catalog.bundles.emplace();
        for (const auto* record : *records) catalog.bundles->push_back(ReadBundle(*record));
    }
    return catalog;
}

bool IsPackName(const std::string& file) {
    // Its own file-name component: no directory part at all.
    return !file.empty() && file.find('/') == std::string::npos && file.ends_with(PackSuffix);
}

bool IsLocale(const std::string& locale) {
    return locale.empty() || locale == "en" || locale == "fr";
}

// The tests run left to right, so the presence of a field is settled before it is dereferenced.
// `earlierFiles` holds the names of the packs before this one: the second of two equal names is
// refused. The asset and dependency lists may be empty but not absent.
bool IsPackValid(const std::optional<MobileContentBundle>& bundle, const std::set<std::string>& earlierFiles) {
    return bundle && bundle->file && IsPackName(*bundle->file) && !earlierFiles.contains(*bundle->file) &&
           bundle->locale && IsLocale(*bundle->locale) && bundle->bytes > 0 &&
           MobileSignedManifest::IsSha256(bundle->hash.value_or("")) && bundle->dependencies && bundle->assets;
}

}  // namespace

MobileContentCatalog MobileContentCatalog::Read(std::string_view payload, const Target& target) {
    const auto catalog = ReadCatalog(payload);
    if (!catalog || catalog->format != ContentFormat || catalog->engineVersion != target.engineVersion ||
        catalog->platform != target.platform || catalog->generation <= 0 || !catalog->bundles ||
        catalog->bundles->empty())
        Refuse(IncompatibleMessage);

    std::set<std::string> files;
    // Keys are unique per locale, not overall: the same key in an "en" and a "fr" pack gives two
    // different pairs and passes, while a second "en" listing makes the emplace fail.
    std::set<std::pair<std::string, std::string>> localeAssets;
    for (const auto& bundle : *catalog->bundles) {
        if (!IsPackValid(bundle, files)) Refuse(InvalidPackMessage);
        files.insert(*bundle->file);
        for (const auto& asset : *bundle->assets) {
            if (!asset || !asset->starts_with(AssetPrefix) || !localeAssets.emplace(*bundle->locale, *asset).second)
                Refuse(InvalidAssetMessage);
        }
    }

    // Filled before dependencies are looked at, so a pack may name one that comes later in the
    // manifest. The pointers refer into `catalog`, which does not change while they are used.
    std::map<std::string, const MobileContentBundle*> byFile;
    for (const auto& bundle : *catalog->bundles) byFile.emplace(*bundle->file, &*bundle);
    for (const auto& bundle : *catalog->bundles) {
        for (const auto& dependency : *bundle->dependencies) {
            const auto found = dependency ? byFile.find(*dependency) : byFile.end();
            // A shared pack may depend on shared packs only, an "en" pack on shared or "en" ones.
            // Whatever ActiveBundles selects therefore has its dependencies in the same selection.
            if (found == byFile.end() || found->second == &*bundle ||
                !(found->second->IsShared() || found->second->locale == bundle->locale))
                Refuse(InvalidDependencyMessage);
        }
    }

    if (target.requiresPacks) {
        for (std::string_view required : RequiredSharedAssets) {
            // Looked up under the shared locale "" alone: a required key carried only by an "en"
            // pack does not count.
            if (!localeAssets.contains({"", std::string(required)})) Refuse(MissingRequiredMessage);
        }
    }
    return *catalog;
}

// The pointers refer into this catalog's own list, so they hold only while the catalog lives and
// `bundles` is unchanged.
std::vector<const MobileContentBundle*> MobileContentCatalog::ActiveBundles(std::string_view language) const {
    std::vector<const MobileContentBundle*> active;
    if (!bundles) return active;
    for (const auto& bundle : *bundles) {
        if (bundle && bundle->MatchesLocale(language)) active.push_back(&*bundle);
    }
    return active;
}

}  // namespace quorvel
