// The content packer: makes a signing key, builds the packs of a content folder and signs the manifest that
// lists them, laid out as the content server serves them (manifest.json and objects/<hash>.bundle), or publishes
// an Android release as the update feed serves it (quorvel-mobile-update.json and android/<code>-<hash>.apk).
//
//   packer keygen KEY_FILE
//       writes a new Ed25519 private key (owner-only; never commit it) and prints its public key (Base64url) for
//       the trust anchor of the resource Quorvel/Content/updater.
//   packer build --source DIR --out DIR --key KEY_FILE --key-id ID --generation N --platform NAME
//                --engine-version VERSION
//       each sub-folder of --source is one pack (see docs/formats.md, "Content packs").
//   packer release --package FILE --out DIR --key KEY_FILE --key-id ID --version-code N --version NAME
//                  --signer SHA256
//       signs the release document of the package (see docs/formats.md, "Android update feed"); --signer is the
//       SHA-256 of the certificate the app is signed with, in lower-case hex.
#include <cstdio>
#include <exception>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>

#include "packer/ContentPublisher.h"
#include "packer/ReleasePublisher.h"
#include "packer/SigningKey.h"
#include "platform/core/Text.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: packer keygen KEY_FILE\n"
                 "       packer build --source DIR --out DIR --key KEY_FILE --key-id ID --generation N"
                 " --platform NAME --engine-version VERSION\n"
                 "       packer release --package FILE --out DIR --key KEY_FILE --key-id ID --version-code N"
                 " --version NAME --signer SHA256\n");
    return 2;
}

// The flags after the command, each with its value; none when a flag lacks its value or a required one is missing.
std::optional<std::map<std::string, std::string>> Flags(int argc, char** argv,
                                                        std::initializer_list<const char*> required) {
    if (argc % 2 != 0) return std::nullopt;
    std::map<std::string, std::string> flags;
    for (int i = 2; i + 1 < argc; i += 2) flags[argv[i]] = argv[i + 1];
    for (const char* name : required) {
        if (!flags.contains(name)) return std::nullopt;
    }
    return flags;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace quorvel;
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    try {
        if (command == "keygen" && argc == 3) {
            const auto key = SigningKey::Generate();
            key.WritePem(argv[2]);
            std::printf("%s\n", key.PublicKeyBase64Url().c_str());
            return 0;
        }
        if (command == "release") {
            auto parsed = Flags(argc, argv,
                                {"--package", "--out", "--key", "--key-id", "--version-code", "--version", "--signer"});
            if (!parsed) return Usage();
            auto& flags = *parsed;
            const auto versionCode = Text::TryParseInt(flags["--version-code"]);
            if (!versionCode) {
                std::fprintf(stderr, "packer: --version-code must be a number\n");
                return 2;
            }
            const ReleasePublisher::Release release{flags["--package"], *versionCode, flags["--version"],
                                                    flags["--signer"]};
            const auto key = SigningKey::ReadPem(flags["--key"]);
            ReleasePublisher::Publish(release, flags["--out"], flags["--key-id"], key);
            std::printf("packer: release %d (%s) in %s\n", *versionCode, release.version.c_str(),
                        flags["--out"].c_str());
            return 0;
        }
        if (command != "build") return Usage();
        auto parsed = Flags(
            argc, argv, {"--source", "--out", "--key", "--key-id", "--generation", "--platform", "--engine-version"});
        if (!parsed) return Usage();
        auto& flags = *parsed;
        const auto generation = Text::TryParseLong(flags["--generation"]);
        if (!generation || *generation <= 0) {
            std::fprintf(stderr, "packer: --generation must be a positive number\n");
            return 2;
        }
        const ContentPublisher::Manifest manifest{flags["--platform"], flags["--engine-version"], *generation,
                                                  ContentPublisher::PacksFromFolder(flags["--source"])};
        const auto key = SigningKey::ReadPem(flags["--key"]);
        ContentPublisher::Publish(manifest, flags["--out"], flags["--key-id"], key);
        std::printf("packer: %zu packs of generation %lld in %s\n", manifest.packs.size(),
                    static_cast<long long>(*generation), flags["--out"].c_str());
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "packer: %s\n", failure.what());
        return 1;
    }
}
