/*
 * Turns a signed JSON feed into the one release the app should install, then brings that package
 * to disk. Check weighs the feed's release against one remembered on disk and the installed
 * version; Download takes the chosen release and leaves a file whose size and hash match it. Feed
 * text and cached text go through the same ReadRelease, so a remembered copy gets the same
 * signature and rule checks as a fresh one. The usual order is Installed, Check, Download into
 * Destination, then OpenInstaller.
 */
#include "content/MobileAndroidUpdates.h"

#include <boost/asio/awaitable.hpp>
#include <system_error>
#include <utility>

#include "content/ContentJson.h"
#include "content/MobileContentSideFile.h"
#include "content/MobileSignedManifest.h"
#include "net/MobileTransport.h"
#include "platform/assets/Assets.h"
#include "platform/async/CancellationSource.h"
#include "platform/async/OnWorker.h"
#include "platform/core/Crypto.h"
#include "platform/core/Errors.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/device/AndroidBridge.h"

namespace quorvel {
namespace {

// One exception for every broken rule, so callers cannot tell from it which rule failed.
[[noreturn]] void Invalid() {
    throw InvalidDataError(std::string(MobileAndroidUpdates::InvalidReleaseMessage));
}

// Uses the error_code overload because it runs while another exception is on its way out, which a
// failed removal must not replace.
void RemoveQuietly(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

}  // namespace

MobileAndroidUpdates::Release MobileAndroidUpdates::Release::Read(std::string_view payload) {
    const auto document = ContentJson::Parse(payload);
    if (ContentJson::IsNull(document)) Invalid();
    // All fields are read before any rule is applied, so a field of the wrong type is reported as
    // a format error even if a rule is broken too.
    const auto format = ContentJson::Text(document, "Format");
    const auto package = ContentJson::Text(document, "Package");
    const auto versionCode = ContentJson::Int32(document, "VersionCode");
    const auto version = ContentJson::Text(document, "Version");
    const auto bytes = ContentJson::Int64(document, "Bytes");
    const auto sha256 = ContentJson::Text(document, "Sha256");
    const auto signer = ContentJson::Text(document, "SignerSha256");
    // An absent Format or Package compares unequal to its constant and is rejected here without a
    // separate check.
    if (format != ReleaseFormat || package != PackageName || versionCode <= 0) Invalid();
    if (!version || Text::IsBlank(*version) || Text::Utf16Length(*version) > MaxVersionLength) Invalid();
    // The lower bound also matters later: Download and Matches cast this size to an unsigned type,
    // where a negative value would turn into a huge one.
    if (bytes < 1 || bytes > MaxPackageBytes) Invalid();
    if (!sha256 || !MobileSignedManifest::IsSha256(*sha256) || !signer || !MobileSignedManifest::IsSha256(*signer))
        Invalid();
    return Release{versionCode, *version, bytes, *sha256, *signer};
}

// Nothing is inserted between root and name, so the root has to end with a slash, as
// DownloadRootOf makes it.
std::string MobileAndroidUpdates::Release::Address(std::string_view downloadRoot) const {
    return std::string(downloadRoot) + Text::Format("android/{0}-{1}.apk", versionCode, sha256);
}

std::string MobileAndroidUpdates::DownloadRootOf(std::string_view backendAuthority) {
    return "https://" + std::string(backendAuthority) + std::string(DownloadPath);
}

// The three references are kept, not owned. They and this object must outlive any Check or
// Download task still running, since both use the members after suspending.
MobileAndroidUpdates::MobileAndroidUpdates(Assets& resources, MobileTransport& transport, AndroidBridge& android,
                                           std::string downloadRoot)
    : resources_(resources), transport_(transport), android_(android), downloadRoot_(std::move(downloadRoot)) {}

MobileAndroidUpdates::Installation MobileAndroidUpdates::Installed() const {
    const std::int64_t code = android_.InstalledVersionCode();
    return {code, android_.InstalledSigner()};
}

std::filesystem::path MobileAndroidUpdates::Destination() const {
    return android_.ApkPath();
}

void MobileAndroidUpdates::OpenInstaller(std::int32_t versionCode) const {
    android_.OpenInstaller(versionCode);
}

std::optional<MobileReleaseTrust> MobileAndroidUpdates::ReadTrust() const {
    const auto text = resources_.Load(TrustResource, AssetType::Text);
    if (!text) return std::nullopt;
    return MobileReleaseTrust::Parse(*text);
}

std::string MobileAndroidUpdates::FeedAddress() const {
    return downloadRoot_ + std::string(FeedFile);
}

std::filesystem::path MobileAndroidUpdates::CachePath() {
    return Files::DataDirectory() / CacheFile;
}

Task<std::optional<MobileAndroidUpdates::Release>> MobileAndroidUpdates::Check(std::int64_t installedCode,
                                                                               std::string installedSigner,
                                                                               CancellationToken lifetime) const {
    // Read outside the try block below, so a broken trust resource reaches the caller instead of
    // passing for an unavailable feed.
    const auto trust = ReadTrust();
    if (!trust) co_return std::nullopt;
    const auto cachePath = CachePath();
    auto known = ReadCachedRelease(cachePath, *trust);
    // A remembered release counts only while it is still an update. With 12 installed, a
    // remembered 12 is dropped and a remembered 15 from the same signer stays.
    if (known && (installedCode >= known->versionCode || known->signerSha256 != installedSigner)) known.reset();

    // The linked token fires for the app's cancellation and for the time limit alike; the handler
    // below asks `lifetime` to tell them apart.
    auto deadline = CancellationSource::LinkedTo({lifetime});
    deadline.CancelAfter(FeedDeadlineSeconds);
    const CancellationToken token = deadline.Token();
    try {
        HttpRequest request;
        request.url = FeedAddress();
        // Whether an update is required must come from the feed itself, not from a copy on the way.
        request.headers.emplace_back("Cache-Control", "no-cache");
        HttpResponse response = co_await transport_.Send(std::move(request), token);
        if (response.Status() != 200) co_return known;
        // Remembered byte for byte, so the copy stays within the limit it is read back with.
        const std::string envelope = co_await transport_.ReadBytes(response, ManifestLimit, token);
        const Release latest = ReadRelease(Text::DecodeUnicode(envelope), *trust);
        // The feed can raise the remembered release but not lower it. With 12 installed and 15
        // remembered, a feed naming 14 or 15 returns the remembered 15, while 16 replaces it.
        const std::int64_t floor = known ? known->versionCode : installedCode;
        if (floor < latest.versionCode && latest.signerSha256 == installedSigner) {
            RememberRelease(cachePath, envelope);
            co_return latest;
        }
        co_return known;
    } catch (const std::exception& failure) {
        // The feed's own deadline is a time-out like any other; the app going away is not.
        const bool unavailable = IsManifestError(failure) || token.IsCancellationRequested();
        // `lifetime` is tested first, so a cancelled app gets the exception even when the
        // transport reported the abort as an I/O error.
        if (lifetime.IsCancellationRequested() || !unavailable) throw;
        Log::Warning("Android update feed unavailable: " + Log::TypeName(failure));
    }
    co_return known;
}

Task<void> MobileAndroidUpdates::Download(Release release, std::filesystem::path destination,
                                          std::function<void(std::uint64_t)> progress,
                                          CancellationToken lifetime) const {
    auto side = destination;
    // Appended to the whole name, which keeps the side file in the destination's folder and lets
    // the later rename stay within one file system.
    side += SideSuffix;
    auto deadline = CancellationSource::LinkedTo({lifetime});
    deadline.CancelAfter(DownloadDeadlineSeconds);
    const CancellationToken token = deadline.Token();
    const auto bytes = static_cast<std::uint64_t>(release.bytes);
    try {
        if (!co_await Matches(release, destination, token)) {
            // The old package goes before the request is sent, so a failed download cannot leave a
            // mismatching file for the installer. A missing file is no error here.
            std::filesystem::remove(destination);
            HttpRequest request;
            request.url = release.Address(downloadRoot_);
            HttpResponse response = co_await transport_.Send(std::move(request), token);
            // A response may announce no length; the count after the copy then catches a short
            // body.
            const auto announced = response.ContentLength();
            if (response.Status() != 200 || (announced && *announced != bytes))
                throw IoError(std::string(DownloadFailedMessage));
            {
                // The inner block destroys the writer before the side file is hashed and renamed.
                MobileContentSideFile output(side);
                const std::uint64_t copied = co_await transport_.CopyResponse(response, output, bytes, token, progress);
                if (copied != bytes) throw InvalidDataError(std::string(IncompleteMessage));
                output.Finish();
            }
            if (!co_await Matches(release, side, token)) throw InvalidDataError(std::string(MismatchMessage));
            // Last chance to stop: cancellation may arrive as the hash completes, and after the
            // rename the package counts as ready.
            token.ThrowIfCancelled();
            std::filesystem::rename(side, destination);
        }
    } catch (...) {
        RemoveQuietly(side);
        throw;
    }
    // After a rename there is nothing left to remove; this clears a side file from an interrupted
    // run when the destination already matched.
    RemoveQuietly(side);
}

MobileAndroidUpdates::Release MobileAndroidUpdates::ReadRelease(std::string_view envelopeText,
                                                                const MobileReleaseTrust& trust) {
    return Release::Read(
        MobileSignedManifest::Verify(envelopeText, trust.keyId.value_or(""), trust.publicKey.value_or("")));
}

std::optional<MobileAndroidUpdates::Release> MobileAndroidUpdates::ReadCachedRelease(const std::filesystem::path& path,
                                                                                     const MobileReleaseTrust& trust) {
    try {
        const auto envelope = Files::ReadCapped(path, ManifestLimit);
        if (!envelope) return std::nullopt;
        return ReadRelease(Text::DecodeUnicode(*envelope), trust);
    } catch (const std::exception& failure) {
        // A damaged or unreadable cache counts as no memory, so Check still goes on to ask the
        // feed.
        if (!IsManifestError(failure)) throw;
    }
    return std::nullopt;
}

void MobileAndroidUpdates::RememberRelease(const std::filesystem::path& path, std::string_view envelope) {
    try {
        // Failing to write costs only the memory for later checks; Check still returns the release
        // it found.
        Files::ReplaceAtomically(path, envelope, SideSuffix);
    } catch (const IoError& failure) {
        Log::Warning("Could not cache the required Android release: " + Log::TypeName(failure));
    }
}

// Running out of time is not covered here; Check looks at its token for that.
bool MobileAndroidUpdates::IsManifestError(const std::exception& failure) {
    return dynamic_cast<const InvalidDataError*>(&failure) || dynamic_cast<const IoError*>(&failure) ||
           dynamic_cast<const std::filesystem::filesystem_error*>(&failure) ||
           dynamic_cast<const std::invalid_argument*>(&failure) || dynamic_cast<const FormatError*>(&failure);
}

Task<bool> MobileAndroidUpdates::Matches(Release release, std::filesystem::path path, CancellationToken cancellation) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) co_return false;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // Comparing sizes first spares hashing a package of the wrong length, such as a partial one.
    if (error || size != static_cast<std::uintmax_t>(release.bytes)) co_return false;
    // By reference: the frame outlives the work (see OnWorker).
    const std::string actual = co_await OnWorker(
        [&] { return Text::Hex(Crypto::Sha256File(path, [&] { cancellation.ThrowIfCancelled(); })); });
    co_return actual == release.sha256;
}

}  // namespace quorvel
