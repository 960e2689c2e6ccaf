#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "content/MobileContentBootstrap.h"
#include "content/MobileContentCatalog.h"
#include "platform/assets/AssetType.h"
#include "platform/async/Task.h"
#include "platform/ui/Texture.h"

namespace quorvel {

class Assets;
class MobileContentSource;

// The downloadable content packs: keeps the packs of one language installed in the cache directory, checks
// every download against the signed manifest, and serves assets by path from the active packs, falling back to
// the built-in resources. One per process (static, as every subsystem loads through it); main thread only.
class MobileContentAssets {
public:
    static constexpr std::string_view BootstrapPath = "Quorvel/Content/updater";
    static constexpr std::size_t MaxManifestBytes = 2097152;
    // The stored manifest is read within this: the envelope is stored as downloaded (within MaxManifestBytes), but
    // earlier builds stored its decoded text, up to three times as long, and such an installation still counts.
    static constexpr std::size_t MaxStoredManifestBytes = 3 * MaxManifestBytes;
    static constexpr std::string_view CacheFolder = "QuorvelContent";
    static constexpr std::string_view ActiveFile = "active.json";
    // The generation floor, kept apart from the stored manifest so that one that cannot be read does not lose it.
    static constexpr std::string_view FloorFile = "floor.json";
    static constexpr std::size_t MaxFloorBytes = 4096;
    static constexpr std::string_view PackSuffix = ".bundle";
    static constexpr std::string_view DownloadSuffix = ".download";
    // The build of our engine that manifests are made for; a manifest for another build is incompatible.
    static constexpr std::string_view EngineVersion = "quorvel-engine-1";
    static constexpr double ManifestDeadlineSeconds = 15;
    static constexpr double PackDeadlineSeconds = 300;

    static constexpr std::string_view InvalidAddressMessage = "The game content update address is invalid.";
    static constexpr std::string_view CheckFailedMessage = "Could not check for game file updates.";
    static constexpr std::string_view OlderGenerationMessage =
        "The update server returned an older game content version.";
    static constexpr std::string_view InterruptedMessage = "The game content download was interrupted.";
    static constexpr std::string_view IntegrityMessage = "A mobile content download failed its integrity check.";
    static constexpr std::string_view KeptInstallationWarning =
        "The game file update could not be applied. Using the last verified installation.";

    // What the content packs work with. `resources` holds the built-in resources (the bootstrap among them) and
    // stays with the caller, as does `source`.
    struct Environment {
        Assets* resources = nullptr;
        MobileContentSource* source = nullptr;
        std::string platform;  // the running platform's name (Device::PlatformName)
        std::string engineVersion{EngineVersion};
    };
    // Starts over with this environment: no packs active, nothing opened. The revision moves on, so caches of
    // the previous environment's assets are rebuilt.
    static void Attach(Environment environment);

    // Brings the packs of `language` ("en" or "fr") up to date and activates them. Completes at once when that
    // language is active or no bootstrap exists. A failed update with a complete earlier installation is logged
    // and that installation is activated instead; otherwise the failure escapes and what was active stays. No
    // manifest older than the generation floor is installed; a stored manifest that cannot be read is replaced by
    // the newest one the server signs that meets the floor, and the log says so. `progress` (may be empty)
    // receives the texts to show.
    static Task<void> Install(std::string language, std::function<void(const std::string&)> progress);
    // True when the bootstrap exists and says the game cannot run from built-in resources alone.
    static bool RequiresPacks();

    // The asset at `path` from the active pack that lists its lower-cased key, else the built-in resource at
    // `path` as given, else null.
    static std::shared_ptr<const std::string> Load(std::string_view path, AssetType type);
    static std::shared_ptr<const ui::Texture> LoadTexture(std::string_view path);
    // The built-in resource at `path` alone, whatever the packs hold: for what only the client itself supplies.
    static std::shared_ptr<const std::string> LoadBuiltIn(std::string_view path, AssetType type);
    static std::shared_ptr<const ui::Texture> LoadBuiltInTexture(std::string_view path);
    // True when the lower-cased path is an asset key of an active pack.
    static bool Contains(std::string_view path);
    // Closes every opened pack; the indexes, the active language and the textures decoded from the packs stay, so
    // later loads open packs again.
    static void ReleaseBundles();
    // Incremented by every activation: caches of pack assets compare it to notice new content.
    static std::int32_t Revision();
    // Incremented by every Attach: what was read from the built-in resources of an earlier environment is stale.
    static std::int32_t Environments();
    static std::filesystem::path CacheDirectory();
    // The language whose packs are active, none before the first activation.
    static std::optional<std::string> InstalledLocale();

    // The bootstrap resource, none when it does not exist. Throws FormatError when it is not readable.
    static std::optional<MobileContentBootstrap> ReadBootstrap();
    // Decodes the envelope's bytes as text (Text::DecodeUnicode), verifies it with the bootstrap's anchor and
    // applies the manifest rules for this build. The bytes that pass are the ones stored, so a stored manifest is
    // judged on exactly what was judged when it was downloaded.
    static MobileContentCatalog VerifyManifest(std::string_view envelopeBytes, const MobileContentBootstrap& bootstrap);
    // The generation a floor record's text gives for manifests of this trust anchor and engine build: 0 when it
    // records none ("null") or is of another anchor or build, whose generations say nothing of these. Throws
    // FormatError when the text is not such a record.
    static std::int64_t ReadFloorRecord(std::string_view text, const std::optional<std::string>& keyId,
                                        std::string_view engineVersion);
    // The lower-case form every pack asset key is written in (culture-invariant).
    static std::string AssetKey(std::string_view path);
    // The address of a pack beside the manifest: "objects/<hash>.bundle" resolved against the manifest address.
    static std::string PackAddress(std::string_view manifestAddress, std::string_view hash);
    // An absolute https address.
    static bool IsUpdateAddress(std::string_view address);
};

}  // namespace quorvel
