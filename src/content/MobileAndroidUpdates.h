#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "content/MobileReleaseTrust.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"

namespace quorvel {

class AndroidBridge;
class Assets;
class MobileTransport;

// The Android self-update: the signed release document of the update feed, the remembered release that keeps an
// app that was told to update insisting, the checked download of the installer package, and the calls to the
// app's Android-side provider (com.quorvelqel.mobile.UpdateApkProvider). An instance only carries what it
// reaches (built-in resources, the HTTPS transport, the Android side and the feed's address); it keeps no state.
// Main thread only.
class MobileAndroidUpdates {
public:
    static constexpr std::string_view PackageName = "com.quorvelqel.mobile";
    static constexpr std::string_view TrustResource = "Quorvel/Content/android-updater";
    static constexpr std::string_view ProviderClass = "com.quorvelqel.mobile.UpdateApkProvider";
    static constexpr std::size_t ManifestLimit = 16384;
    static constexpr std::string_view ReleaseFormat = "quorvel-android-apk-1";
    static constexpr std::string_view DownloadPath = "/downloads/";
    static constexpr std::string_view FeedFile = "quorvel-mobile-update.json";
    static constexpr std::string_view CacheFile = "android-update-manifest.json";
    static constexpr std::string_view SideSuffix = ".part";
    static constexpr std::size_t MaxVersionLength = 64;  // UTF-16 units, as a text field counts
    static constexpr std::int64_t MaxPackageBytes = 2147483647;
    static constexpr double FeedDeadlineSeconds = 4;
    static constexpr double DownloadDeadlineSeconds = 20 * 60;

    static constexpr std::string_view InvalidReleaseMessage = "The Android release manifest is invalid.";
    static constexpr std::string_view DownloadFailedMessage = "The APK could not be downloaded.";
    static constexpr std::string_view IncompleteMessage = "The APK download was incomplete.";
    static constexpr std::string_view MismatchMessage = "The APK does not match the signed release.";

    // A release, as the payload of the signed release document names it ("Format", "Package", "VersionCode",
    // "Version", "Bytes", "Sha256", "SignerSha256").
    struct Release {
        std::int32_t versionCode = 0;
        std::string version;       // shown to the player
        std::int64_t bytes = 0;    // exact size of the package
        std::string sha256;        // of the package, lower-case hex
        std::string signerSha256;  // of the app's signing certificate, lower-case hex

        // Reads a verified payload and applies every release rule. Throws FormatError when the text is not a JSON
        // record of this shape, InvalidDataError(InvalidReleaseMessage) when a rule fails.
        static Release Read(std::string_view payload);
        // The package's address below the download root: "android/<VersionCode>-<Sha256>.apk".
        std::string Address(std::string_view downloadRoot) const;
    };

    // What the Android side says is running.
    struct Installation {
        std::int64_t versionCode = 0;
        std::string signer;
    };

    // The download root on the backend host ("host" or "host:port"): "https://<authority>/downloads/".
    static std::string DownloadRootOf(std::string_view backendAuthority);

    // `resources` are the built-in ones (the trust anchor is read there, never from a content pack).
    MobileAndroidUpdates(Assets& resources, MobileTransport& transport, AndroidBridge& android,
                         std::string downloadRoot);

    // The provider's installedCode and installedSigner; its apkPath; its openInstaller. They throw what the
    // Android side throws.
    Installation Installed() const;
    std::filesystem::path Destination() const;
    void OpenInstaller(std::int32_t versionCode) const;

    // The release to install, if any: a newer release from the installed signer, from the feed or remembered from
    // an earlier check. The feed has 4 s; when it cannot be used the remembered release stands. Throws when the
    // trust resource cannot be read, and what the feed's failures are not (see IsManifestError), and anything
    // once `lifetime` is cancelled.
    Task<std::optional<Release>> Check(std::int64_t installedCode, std::string installedSigner,
                                       CancellationToken lifetime) const;
    // Fetches the package into `destination` unless a matching one is there: through the side file (destination +
    // ".part"), checked for size and SHA-256 before it is moved into place, within 20 minutes. Throws IoError
    // (DownloadFailedMessage, or the transport's), InvalidDataError (IncompleteMessage, MismatchMessage, or the
    // transport's size limit) or OperationCancelled; then nothing is at `destination` and no side file is left.
    Task<void> Download(Release release, std::filesystem::path destination, std::function<void(std::uint64_t)> progress,
                        CancellationToken lifetime) const;

    // The trust anchor, none when the resource is missing or null. Throws FormatError when it cannot be read.
    std::optional<MobileReleaseTrust> ReadTrust() const;
    // The download root followed by FeedFile.
    std::string FeedAddress() const;

    // Verify (signed envelope) with the anchor, then Release::Read. The envelope's failures and
    // InvalidReleaseMessage.
    static Release ReadRelease(std::string_view envelopeText, const MobileReleaseTrust& trust);
    // The remembered release; none when the file is missing, larger than ManifestLimit, or fails as a manifest.
    static std::optional<Release> ReadCachedRelease(const std::filesystem::path& path, const MobileReleaseTrust& trust);
    // Replaces the file through path + ".part"; a failure is only logged.
    static void RememberRelease(const std::filesystem::path& path, std::string_view envelope);
    // Invalid data, I/O (the file system's errors too), argument and format errors.
    static bool IsManifestError(const std::exception& failure);
    // The file exists with exactly `Bytes` bytes and its SHA-256 is `Sha256`; hashed on the CPU pool, checking
    // `cancellation` between chunks.
    static Task<bool> Matches(Release release, std::filesystem::path path, CancellationToken cancellation);
    // The remembered release's file in the data directory.
    static std::filesystem::path CachePath();

private:
    Assets& resources_;
    MobileTransport& transport_;
    AndroidBridge& android_;
    std::string downloadRoot_;
};

}  // namespace quorvel
