// Fuzz target: the Android release document reader on arbitrary bytes, as the feed's signed envelope (decoded as
// the check decodes what it downloads) and as a bare payload. Only the reader's failure kinds may escape, and an
// accepted release keeps every rule: a positive version code, a version of 1 to 64 UTF-16 units that is not
// blank, a size from 1 to 2,147,483,647 bytes, and both digests as 64 lower-case hex digits. A release accepted
// from an envelope is the one its payload reads as. The corpus holds envelopes signed once by a key whose private
// half was discarded; only its public half is here.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "content/MobileAndroidUpdates.h"
#include "content/MobileSignedManifest.h"
#include "platform/core/Errors.h"
#include "platform/core/Text.h"

namespace {

using quorvel::MobileAndroidUpdates;
using Release = MobileAndroidUpdates::Release;

const quorvel::MobileReleaseTrust FuzzTrust{"fuzz-release-key", "03BTQMllZXUTMycm11rvg0TIqv5sMzG6mFKP5jqzV5I"};

void CheckRules(const Release& release) {
    using quorvel::MobileSignedManifest;
    const std::size_t units = quorvel::Text::Utf16Length(release.version);
    if (release.versionCode <= 0 || units == 0 || units > MobileAndroidUpdates::MaxVersionLength ||
        quorvel::Text::IsBlank(release.version) || release.bytes < 1 ||
        release.bytes > MobileAndroidUpdates::MaxPackageBytes || !MobileSignedManifest::IsSha256(release.sha256) ||
        !MobileSignedManifest::IsSha256(release.signerSha256))
        std::abort();
}

bool Same(const Release& a, const Release& b) {
    return a.versionCode == b.versionCode && a.version == b.version && a.bytes == b.bytes && a.sha256 == b.sha256 &&
           a.signerSha256 == b.signerSha256;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        CheckRules(Release::Read(bytes));
    } catch (const quorvel::InvalidDataError&) {
    } catch (const quorvel::FormatError&) {
    }
    try {
        const std::string text = quorvel::Text::DecodeUnicode(bytes);
        const Release release = MobileAndroidUpdates::ReadRelease(text, FuzzTrust);
        CheckRules(release);
        const std::string payload = quorvel::MobileSignedManifest::Verify(text, *FuzzTrust.keyId, *FuzzTrust.publicKey);
        if (!Same(release, Release::Read(payload))) std::abort();
    } catch (const quorvel::InvalidDataError&) {
    } catch (const quorvel::FormatError&) {
    }
    return 0;
}
