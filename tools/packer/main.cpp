// The content packer: makes a signing key, or builds the packs of a content folder and signs the manifest that
// lists them, laid out as the content server serves them (manifest.json and objects/<hash>.bundle).
//
//   packer keygen KEY_FILE
//       writes a new Ed25519 private key (owner-only; never commit it) and prints its public key (Base64url) for
//       the trust anchor of the resource Quorvel/Content/updater.
//   packer build --source DIR --out DIR --key KEY_FILE --key-id ID --generation N --platform NAME
//                --engine-version VERSION
//       each sub-folder of --source is one pack (see docs/formats.md, "Content packs").
#include <cstdio>
#include <exception>
#include <map>
#include <string>

#include "packer/ContentPublisher.h"
#include "packer/SigningKey.h"
#include "platform/core/Text.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: packer keygen KEY_FILE\n"
                 "       packer build --source DIR --out DIR --key KEY_FILE --key-id ID --generation N"
                 " --platform NAME --engine-version VERSION\n");
    return 2;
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
        if (command != "build" || argc % 2 != 0) return Usage();
        std::map<std::string, std::string> flags;
        for (int i = 2; i + 1 < argc; i += 2) flags[argv[i]] = argv[i + 1];
        for (const char* required :
             {"--source", "--out", "--key", "--key-id", "--generation", "--platform", "--engine-version"}) {
            if (!flags.contains(required)) return Usage();
        }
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
