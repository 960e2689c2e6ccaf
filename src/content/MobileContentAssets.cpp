#include "content/MobileContentAssets.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <boost/asio/awaitable.hpp>
#include <boost/url/parse.hpp>
#include <boost/url/url.hpp>
#include <map>
#include <system_error>

#include "content/ContentJson.h"
#include "content/MobileContentSource.h"
#include "content/MobileSignedManifest.h"
#include "platform/assets/Assets.h"
#include "platform/core/Crypto.h"
#include "platform/core/Errors.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"

namespace quorvel {
namespace {

constexpr std::uint64_t BytesPerMiB = 1048576;

using BundleIndex = std::map<std::string, const MobileContentBundle*, std::less<>>;

// Everything the packs keep between calls. Main thread only.
struct State {
    MobileContentAssets::Environment environment;
    std::shared_ptr<const MobileContentCatalog> activeCatalog;  // owns the pack records the indexes point to
    BundleIndex bundlesByAsset;
    BundleIndex bundlesByFile;
    std::map<std::string, std::unique_ptr<Assets>, std::less<>> currentBundles;  // null: failed to open
    // The active packs' decoded textures by asset key. They outlive a release of the packs, which every leaving of
    // the game does, so that coming back does not decode them all again; a new activation starts afresh.
    std::map<std::string, std::shared_ptr<const ui::Texture>, std::less<>> packTextures;
    std::optional<std::string> installedLocale;
    std::int32_t revision = 0;
    std::int32_t environments = 0;
};

State& Current() {
    static State state;
    return state;
}

std::filesystem::path LocalFile(const MobileContentBundle& bundle) {
    return MobileContentAssets::CacheDirectory() / (*bundle.hash + std::string(MobileContentAssets::PackSuffix));
}

std::filesystem::path SideFile(const MobileContentBundle& bundle) {
    auto path = LocalFile(bundle);
    path += MobileContentAssets::DownloadSuffix;
    return path;
}

// The length is the whole check: hashes are computed after a download, never on start.
bool InCache(const MobileContentBundle& bundle) {
    std::error_code error;
    const auto path = LocalFile(bundle);
    return std::filesystem::is_regular_file(path, error) &&
           std::filesystem::file_size(path, error) == static_cast<std::uintmax_t>(bundle.bytes) && !error;
}

bool AllPacksCached(const MobileContentCatalog& catalog, std::string_view language) {
    for (const auto* bundle : catalog.ActiveBundles(language)) {
        if (!InCache(*bundle)) return false;
    }
    return true;
}

// The pack's listed hash against the digest of what was downloaded, ignoring letter case.
bool MatchesBundle(const Sha256Digest& downloaded, std::string_view hash) {
    const std::string actual = Text::Hex(downloaded);
    return actual.size() == hash.size() && std::equal(actual.begin(), actual.end(), hash.begin(), [](char a, char b) {
               return a == (b >= 'A' && b <= 'F' ? static_cast<char>(b - 'A' + 'a') : b);
           });
}

std::string LocaleCheck(std::string_view language) {
    return language == "fr" ? "Vérification des fichiers du jeu…" : "Checking game files…";
}

void Report(const std::function<void(const std::string&)>& progress, const std::string& text) {
    if (progress) progress(text);
}

Assets* OpenBundle(const MobileContentBundle& bundle) {
    auto& opened = Current().currentBundles;
    if (auto found = opened.find(*bundle.file); found != opened.end()) return found->second.get();
    auto archive = std::make_unique<Assets>();
    if (!archive->Mount(LocalFile(bundle), Assets::MountPosition::Back)) archive.reset();
    return opened.emplace(*bundle.file, std::move(archive)).first->second.get();
}

// The pack serving the key with its dependencies opened first, or null when none serves it or one does not open.
Assets* ArchiveFor(const std::string& key) {
    const auto& state = Current();
    const auto found = state.bundlesByAsset.find(key);
    if (found == state.bundlesByAsset.end()) return nullptr;
    const MobileContentBundle& bundle = *found->second;
    for (const auto& dependency : *bundle.dependencies) {
        const auto named = state.bundlesByFile.find(*dependency);
        if (named == state.bundlesByFile.end() || !OpenBundle(*named->second)) return nullptr;
    }
    return OpenBundle(bundle);
}

void Activate(std::shared_ptr<const MobileContentCatalog> catalog, const std::string& language) {
    auto& state = Current();
    MobileContentAssets::ReleaseBundles();
    state.packTextures.clear();
    state.bundlesByFile.clear();
    state.bundlesByAsset.clear();
    for (const auto* bundle : catalog->ActiveBundles(language)) {
        state.bundlesByFile.emplace(*bundle->file, bundle);
        for (const auto& asset : *bundle->assets) {
            // A language pack wins over a shared pack listing the same key, whatever their order.
            if (bundle->IsShared())
                state.bundlesByAsset.emplace(*asset, bundle);
            else
                state.bundlesByAsset.insert_or_assign(*asset, bundle);
        }
    }
    state.activeCatalog = std::move(catalog);
    state.installedLocale = language;
    ++state.revision;
}

// The last installed manifest, or none when there is none or it no longer verifies (another trust anchor or
// build); `unreadable` says why a stored manifest that is there could not be read or taken apart.
struct StoredManifest {
    std::shared_ptr<const MobileContentCatalog> catalog;
    std::optional<std::string> unreadable;
};

StoredManifest ReadCachedManifest(const std::filesystem::path& path, const MobileContentBootstrap& bootstrap) {
    std::optional<std::string> bytes;
    try {
        bytes = Files::ReadCapped(path, MobileContentAssets::MaxStoredManifestBytes);
    } catch (const IoError& failure) {
        return {nullptr, failure.what()};
    }
    if (!bytes) return {};
    try {
        return {std::make_shared<const MobileContentCatalog>(MobileContentAssets::VerifyManifest(*bytes, bootstrap)),
                std::nullopt};
    } catch (const FormatError& failure) {
        return {nullptr, failure.what()};
    } catch (const InvalidDataError&) {
    } catch (const std::invalid_argument&) {
    }
    return {};
}

// The generation floor of the manifests of this trust anchor and build: the newest generation installed for them,
// 0 when none is recorded (or the record is of another anchor or build, whose generations say nothing of these).
std::int64_t ReadFloor(const std::filesystem::path& path, const MobileContentBootstrap& bootstrap) {
    try {
        const auto text = Files::ReadCapped(path, MobileContentAssets::MaxFloorBytes);
        return text ? MobileContentAssets::ReadFloorRecord(*text, bootstrap.keyId, Current().environment.engineVersion)
                    : 0;
    } catch (const IoError& failure) {
        Log::Warning("The game content version floor cannot be read", failure);
    } catch (const FormatError& failure) {
        Log::Warning("The game content version floor cannot be read", failure);
    }
    return 0;
}

// Replaces a record of the cache, whatever stands in its place (a folder, say).
void ReplaceRecord(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code error;
    if (std::filesystem::exists(path, error) && !std::filesystem::is_regular_file(path, error)) {
        std::filesystem::remove_all(path, error);
    }
    Files::ReplaceAtomically(path, bytes);
}

void WriteFloor(const std::filesystem::path& path, const MobileContentBootstrap& bootstrap, std::int64_t generation) {
    const ContentJson::Json record{{"KeyId", bootstrap.keyId.value_or("")},
                                   {"EngineVersion", Current().environment.engineVersion},
                                   {"Generation", generation}};
    ReplaceRecord(path, record.dump());
}

// Downloads the packs of the language that are not cached, one at a time, each checked against its hash, taken
// while it downloads, before it is moved into place. The first failure ends it; packs finished before stay in
// the cache.
Task<void> InstallPacks(const MobileContentCatalog& catalog, const std::string& language,
                        const std::string& manifestAddress, std::function<void(const std::string&)> progress) {
    std::vector<const MobileContentBundle*> missing;
    std::uint64_t missingBytes = 0;
    for (const auto* bundle : catalog.ActiveBundles(language)) {
        if (InCache(*bundle)) continue;
        missing.push_back(bundle);
        missingBytes += static_cast<std::uint64_t>(bundle->bytes);
    }
    // Shared with the progress callbacks, which may be posted after a pack's copy gave up.
    struct Counts {
        std::uint64_t totalMiB = 0;
        std::uint64_t received = 0;
        std::int64_t lastReported = -1;
    };
    auto counts = std::make_shared<Counts>();
    counts->totalMiB = missingBytes / BytesPerMiB;
    const bool french = language == "fr";

    for (const auto* bundle : missing) {
        const auto sideFile = SideFile(*bundle);
        const auto bytes = static_cast<std::uint64_t>(bundle->bytes);
        auto report = [counts, progress, french](std::uint64_t copied) {
            const auto mib = static_cast<std::int64_t>((counts->received + copied) / BytesPerMiB);
            if (mib <= counts->lastReported) return;
            counts->lastReported = mib;
            Report(progress, french ? Text::Format("Téléchargement des fichiers · {0} / {1} Mo", mib, counts->totalMiB)
                                    : Text::Format("Downloading game files · {0} / {1} MB", mib, counts->totalMiB));
        };
        try {
            std::uint64_t copied = 0;
            Sha256Digest downloaded{};
            {
                // Hashed as it is written and flushed behind the download: the pack is never read back to be
                // checked, and the last flush has little left to do.
                MobileContentSideFile output(sideFile);
                copied = co_await Current().environment.source->DownloadPack(
                    MobileContentAssets::PackAddress(manifestAddress, *bundle->hash), output, bytes, report);
                downloaded = output.Finish();
            }
            if (copied != bytes) throw IoError(std::string(MobileContentAssets::InterruptedMessage));
            if (!MatchesBundle(downloaded, *bundle->hash)) {
                throw InvalidDataError(std::string(MobileContentAssets::IntegrityMessage));
            }
            std::error_code error;
            std::filesystem::rename(sideFile, LocalFile(*bundle), error);
            if (error) throw IoError("Cannot move a downloaded pack into place: " + error.message());
            counts->received += bytes;
        } catch (...) {
            std::error_code ignored;
            std::filesystem::remove(sideFile, ignored);
            throw;
        }
    }
}

}  // namespace

void MobileContentAssets::Attach(Environment environment) {
    auto& state = Current();
    const std::int32_t revision = state.revision;
    const std::int32_t environments = state.environments;
    state = State{};
    state.environment = std::move(environment);
    // Other resources are other content: caches built from the previous environment's assets must rebuild.
    state.revision = revision + 1;
    state.environments = environments + 1;
}

Task<void> MobileContentAssets::Install(std::string language, std::function<void(const std::string&)> progress) {
    if (Current().installedLocale == language) co_return;
    const auto bootstrap = ReadBootstrap();
    if (!bootstrap) co_return;
    const std::string address = bootstrap->manifest.value_or("");
    if (!IsUpdateAddress(address)) throw InvalidDataError(std::string(InvalidAddressMessage));

    std::error_code error;
    std::filesystem::create_directories(CacheDirectory(), error);
    if (error) throw IoError("Cannot create the content cache: " + error.message());
    const auto activeFile = CacheDirectory() / ActiveFile;
    const auto floorFile = CacheDirectory() / FloorFile;
    const StoredManifest stored = ReadCachedManifest(activeFile, *bootstrap);
    const auto& cached = stored.catalog;
    const std::int64_t recordedFloor = ReadFloor(floorFile, *bootstrap);
    const std::int64_t floor = std::max(recordedFloor, cached ? cached->generation : 0);
    const bool canKeepPlaying = cached && AllPacksCached(*cached, language);
    if (stored.unreadable) {
        Log::Warning(
            Text::Format("The stored game content manifest cannot be read ({0}): the newest signed manifest "
                         "of generation {1} or later is installed in its place",
                         *stored.unreadable, floor));
    }
    Report(progress, LocaleCheck(language));

    try {
        // Stored as it came: the bytes verified now are the bytes the next start verifies.
        const std::string envelope = co_await Current().environment.source->DownloadManifest(address);
        auto latest = std::make_shared<const MobileContentCatalog>(VerifyManifest(envelope, *bootstrap));
        if (latest->generation < floor) throw InvalidDataError(std::string(OlderGenerationMessage));
        if (canKeepPlaying && latest->generation == cached->generation) {
            // An installation from before the floor was kept apart gets its record now.
            if (recordedFloor < floor) WriteFloor(floorFile, *bootstrap, floor);
            Activate(cached, language);
            co_return;
        }
        co_await InstallPacks(*latest, language, address, progress);
        // The floor first: a stop between the two writes leaves it ahead of the manifest, never behind.
        WriteFloor(floorFile, *bootstrap, latest->generation);
        ReplaceRecord(activeFile, envelope);
        if (stored.unreadable) {
            Log::Warning(
                Text::Format("Repaired the game content: the stored manifest that could not be read was "
                             "replaced by generation {0}",
                             latest->generation));
        }
        Activate(std::move(latest), language);
    } catch (const std::exception& failure) {
        const bool absorbable =
            dynamic_cast<const IoError*>(&failure) || dynamic_cast<const InvalidDataError*>(&failure) ||
            dynamic_cast<const FormatError*>(&failure) || dynamic_cast<const std::invalid_argument*>(&failure) ||
            dynamic_cast<const OperationCancelled*>(&failure);
        if (!absorbable || !canKeepPlaying) throw;
        Log::Warning(KeptInstallationWarning);
        Activate(cached, language);
    }
}

std::int64_t MobileContentAssets::ReadFloorRecord(std::string_view text, const std::optional<std::string>& keyId,
                                                  std::string_view engineVersion) {
    const ContentJson::Json record = ContentJson::Parse(text);
    if (ContentJson::IsNull(record) || ContentJson::Text(record, "KeyId") != keyId ||
        ContentJson::Text(record, "EngineVersion") != engineVersion) {
        return 0;
    }
    return std::max<std::int64_t>(0, ContentJson::Int64(record, "Generation"));
}

bool MobileContentAssets::RequiresPacks() {
    try {
        const auto bootstrap = ReadBootstrap();
        return bootstrap && bootstrap->requiresPacks;
    } catch (const FormatError& failure) {
        Log::Warning("The content settings cannot be read", failure);
        return false;
    }
}

std::shared_ptr<const std::string> MobileContentAssets::Load(std::string_view path, AssetType type) {
    const std::string key = AssetKey(path);
    if (auto* archive = ArchiveFor(key)) {
        if (auto asset = archive->Load(key, type)) return asset;
    }
    return LoadBuiltIn(path, type);
}

std::shared_ptr<const ui::Texture> MobileContentAssets::LoadTexture(std::string_view path) {
    const std::string key = AssetKey(path);
    auto& decoded = Current().packTextures;
    if (const auto found = decoded.find(key); found != decoded.end()) return found->second;
    if (auto* archive = ArchiveFor(key)) {
        if (auto texture = archive->LoadTexture(key)) return decoded.emplace(key, std::move(texture)).first->second;
    }
    return LoadBuiltInTexture(path);
}

std::shared_ptr<const std::string> MobileContentAssets::LoadBuiltIn(std::string_view path, AssetType type) {
    auto* resources = Current().environment.resources;
    return resources ? resources->Load(path, type) : nullptr;
}

std::shared_ptr<const ui::Texture> MobileContentAssets::LoadBuiltInTexture(std::string_view path) {
    auto* resources = Current().environment.resources;
    return resources ? resources->LoadTexture(path) : nullptr;
}

bool MobileContentAssets::Contains(std::string_view path) {
    return Current().bundlesByAsset.contains(AssetKey(path));
}

void MobileContentAssets::ReleaseBundles() {
    Current().currentBundles.clear();
}

std::int32_t MobileContentAssets::Revision() {
    return Current().revision;
}

std::int32_t MobileContentAssets::Environments() {
    return Current().environments;
}

std::filesystem::path MobileContentAssets::CacheDirectory() {
    return Files::DataDirectory() / CacheFolder;
}

std::optional<std::string> MobileContentAssets::InstalledLocale() {
    return Current().installedLocale;
}

std::optional<MobileContentBootstrap> MobileContentAssets::ReadBootstrap() {
    const auto text = LoadBuiltIn(BootstrapPath, AssetType::Text);
    if (!text) return std::nullopt;
    return MobileContentBootstrap::Parse(*text);
}

MobileContentCatalog MobileContentAssets::VerifyManifest(std::string_view envelopeBytes,
                                                         const MobileContentBootstrap& bootstrap) {
    const std::string payload = MobileSignedManifest::Verify(
        Text::DecodeUnicode(envelopeBytes), bootstrap.keyId.value_or(""), bootstrap.publicKey.value_or(""));
    const auto& environment = Current().environment;
    return MobileContentCatalog::Read(payload,
                                      {environment.platform, environment.engineVersion, bootstrap.requiresPacks});
}

std::string MobileContentAssets::AssetKey(std::string_view path) {
    std::string key;
    icu::UnicodeString::fromUTF8(icu::StringPiece(path.data(), static_cast<std::int32_t>(path.size())))
        .toLower(icu::Locale::getRoot())
        .toUTF8String(key);
    return key;
}

std::string MobileContentAssets::PackAddress(std::string_view manifestAddress, std::string_view hash) {
    const auto base = boost::urls::parse_absolute_uri(manifestAddress);
    const std::string relative = "objects/" + std::string(hash) + std::string(PackSuffix);
    const auto reference = boost::urls::parse_relative_ref(relative);
    boost::urls::url resolved;
    if (!base || !reference || !boost::urls::resolve(*base, *reference, resolved))
        throw InvalidDataError(std::string(InvalidAddressMessage));
    return std::string(resolved.buffer());
}

bool MobileContentAssets::IsUpdateAddress(std::string_view address) {
    const auto parsed = boost::urls::parse_absolute_uri(address);
    return parsed && parsed->scheme_id() == boost::urls::scheme::https && parsed->has_authority() &&
           !parsed->host().empty();
}

}  // namespace quorvel
