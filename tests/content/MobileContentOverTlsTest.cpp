// The content update against the stand-in content server over loopback TLS, through the client's transport.
#include <gtest/gtest.h>

#include "content/ContentTesting.h"
#include "platform/core/Crypto.h"
#include "platform/core/Text.h"

namespace quorvel::contenttest {
namespace {

class MobileContentOverTlsTest : public ContentTest {
protected:
    void SetUp() override { ServeOverTls(); }

    std::string PackObject(std::string_view file) const {
        const Json payload = ServedPayload();
        for (const auto& bundle : payload["Bundles"]) {
            if (bundle["File"] == file) return "objects/" + bundle["Hash"].get<std::string>() + ".bundle";
        }
        return "";
    }
    void EditEnvelope(const std::function<void(Json&)>& change) const {
        auto envelope = Json::parse(TempDirectory::Read(server / "manifest.json"));
        change(envelope);
        TempDirectory::Write(server / "manifest.json", envelope.dump());
    }
    void EditPayload(const std::function<void(Json&)>& change) {
        Json payload = ServedPayload();
        change(payload);
        ServeManifest(payload);
    }
    // Runs the update, which must fail and be absorbed: the warning once, and the installation of `version` serves.
    void ExpectKeptInstallation(const std::string& version) {
        log.lines.clear();
        EXPECT_EQ(Describe(Install("fr")), "none");
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].text, MobileContentAssets::KeptInstallationWarning);
        EXPECT_EQ(LoadText("Quorvel/Maps/12"), "map 12 " + version);
        EXPECT_EQ(LoadText("Quorvel/Texts/Greeting"), "bonjour " + version);
    }
};

TEST_F(MobileContentOverTlsTest, FreshThenCachedInstallation) {
    const std::string envelope = Publish(1, StandardPacks("v1"));
    ASSERT_EQ(Describe(Install("fr")), "none");
    EXPECT_EQ(script.Requests(),
              (std::vector<std::string>{"manifest.json", PackObject("shared.bundle"), PackObject("fr.bundle")}));
    EXPECT_EQ(ActiveText(), envelope);
    EXPECT_EQ(LoadText("Quorvel/Texts/Greeting"), "bonjour v1");

    Restart();
    script.ClearRequests();
    ASSERT_EQ(Describe(Install("fr")), "none");
    EXPECT_EQ(script.Requests(), std::vector<std::string>{"manifest.json"});
    EXPECT_EQ(LoadText("Quorvel/Maps/12"), "map 12 v1");
}

// Content rollback through padding: a genuine manifest with an unsigned envelope field of invalid UTF-8 bytes
// verifies (the field is ignored), but its decoded text, each bad byte grown to U+FFFD, is three times as long.
// Stored that way it outgrew the size the next start read with, so that start took the installation as absent,
// skipped the generation floor and installed an older, validly signed manifest, or failed without the server.
TEST_F(MobileContentOverTlsTest, APaddedManifestNeitherLowersTheFloorNorDropsTheInstallation) {
    struct Case {
        std::string name;
        bool storedDecoded;               // active.json holds the decoded text, as earlier builds stored it
        std::function<void()> nextStart;  // what the server does at the next start
    };
    const std::vector<Case> cases = {
        {"as downloaded, an older manifest served", false, [&] { Publish(1, StandardPacks("v1")); }},
        {"as downloaded, the server offline", false, [&] { WriteBootstrap(false, "https://localhost:1/m.json"); }},
        {"decoded, an older manifest served", true, [&] { Publish(1, StandardPacks("v1")); }},
        {"decoded, the server offline", true, [&] { WriteBootstrap(false, "https://localhost:1/m.json"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dataDirectory);
        WriteBootstrap();
        const std::string genuine = Publish(2, StandardPacks("v2"));
        // Enough bad bytes for the decoded text to pass the download limit that the bytes stay within.
        const std::string badBytes(MobileContentAssets::MaxManifestBytes / 3 + 1, '\xFF');
        const std::string padded = "{\"padding\": \"" + badBytes + "\", " + genuine.substr(1);
        ASSERT_LT(padded.size(), MobileContentAssets::MaxManifestBytes);
        ASSERT_GT(Text::DecodeUnicode(padded).size(), MobileContentAssets::MaxManifestBytes);
        TempDirectory::Write(server / "manifest.json", padded);
        ASSERT_EQ(Describe(Install("fr")), "none");
        EXPECT_EQ(ActiveText(), padded) << "stored byte for byte";
        EXPECT_EQ(LoadText("Quorvel/Maps/12"), "map 12 v2");

        const auto activeFile = MobileContentAssets::CacheDirectory() / MobileContentAssets::ActiveFile;
        if (c.storedDecoded) TempDirectory::Write(activeFile, Text::DecodeUnicode(padded));
        const std::string stored = ActiveText();
        c.nextStart();
        Restart();
        ExpectKeptInstallation("v2");
        EXPECT_EQ(ActiveText(), stored);
    }
}

// Every refusal, first without any installation (the failure reaches the caller and nothing becomes active),
// then over a complete earlier installation (the failure is absorbed and that installation stays exactly as it
// was).
TEST_F(MobileContentOverTlsTest, EveryRefusalLeavesTheActiveInstallationAsItWas) {
    struct Case {
        std::string name;
        std::function<void()> spoil;  // applied to a freshly published generation 2
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"tampered payload",
         [&] {
             EditEnvelope([](Json& e) {
                 auto bytes = Crypto::Base64UrlDecode(e["payload"].get<std::string>());
                 bytes[bytes.size() / 2] ^= 0x20;
                 e["payload"] = Crypto::Base64UrlEncode(bytes);
             });
         },
         "invalid data: The manifest signature is invalid."},
        {"wrong key id", [&] { EditEnvelope([](Json& e) { e["keyId"] = "content-other"; }); },
         "invalid data: The manifest uses an unknown signing key."},
        {"wrong algorithm", [&] { EditEnvelope([](Json& e) { e["algorithm"] = "Ed448"; }); },
         "invalid data: The manifest uses an unknown signing key."},
        {"bad signature",
         [&] {
             const auto payload = ServedPayload().dump(2);
             const std::string other = SignEnvelope(payload, TestKeyId, SigningKey::Generate());
             TempDirectory::Write(server / "manifest.json", other);
         },
         "invalid data: The manifest signature is invalid."},
        {"wrong pack hash",
         [&] {
             const auto object = server / PackObject("shared.bundle");
             std::string bytes = TempDirectory::Read(object);
             bytes.back() ^= 0x01;
             TempDirectory::Write(object, bytes);
         },
         "invalid data: A mobile content download failed its integrity check."},
        {"size larger than the pack",
         [&] { EditPayload([](Json& p) { p["Bundles"][0]["Bytes"] = p["Bundles"][0]["Bytes"].get<int>() + 1; }); },
         "I/O: The game content download was interrupted."},
        {"size smaller than the pack",
         [&] { EditPayload([](Json& p) { p["Bundles"][0]["Bytes"] = p["Bundles"][0]["Bytes"].get<int>() - 1; }); },
         "invalid data: The server response exceeded its size limit."},
        {"truncated download", [&] { script.faults[PackObject("fr.bundle")].truncateAt = 20; },
         "I/O: The game content download was interrupted."},
        {"manifest server error", [&] { script.faults["manifest.json"].status = 500; },
         "I/O: Could not check for game file updates."},
        {"pack server error", [&] { script.faults[PackObject("shared.bundle")].status = 503; },
         "I/O: The game content download was interrupted."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        script.faults.clear();
        fs::remove_all(dataDirectory);
        Restart();

        // No installation yet.
        Publish(2, StandardPacks("v2"));
        c.spoil();
        const std::int32_t revision = MobileContentAssets::Revision();
        EXPECT_EQ(InstallFailure("fr"), c.expected);
        EXPECT_EQ(MobileContentAssets::Revision(), revision);
        EXPECT_EQ(MobileContentAssets::InstalledLocale(), std::nullopt);
        EXPECT_EQ(LoadText("Quorvel/Maps/12"), "<none>");
        for (const auto& [name, bytes] : CacheFiles()) {
            EXPECT_FALSE(name == "active.json" || name.ends_with(".download")) << name;
        }

        // Over a complete installation of generation 1.
        script.faults.clear();
        fs::remove_all(dataDirectory);
        Publish(1, StandardPacks("v1"));
        Restart();
        ASSERT_EQ(Install("fr"), nullptr);
        const auto before = CacheFiles();
        Publish(2, StandardPacks("v2"));
        c.spoil();
        Restart();
        ExpectKeptInstallation("v1");
        const auto after = CacheFiles();
        for (const auto& [name, bytes] : before) {
            EXPECT_EQ(after.contains(name) ? after.at(name) : "<gone>", bytes) << name;
        }
        for (const auto& [name, bytes] : after) EXPECT_FALSE(name.ends_with(".download")) << name;
    }
}

}  // namespace
}  // namespace quorvel::contenttest
