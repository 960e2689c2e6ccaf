#include "content/MobileContentAssets.h"

#include <gtest/gtest.h>

#include "content/ContentTesting.h"
#include "platform/core/Crypto.h"
#include "platform/core/Text.h"

namespace quorvel::contenttest {
namespace {

std::string PackObject(const Json& payload, std::string_view file) {
    for (const auto& bundle : payload["Bundles"]) {
        if (bundle["File"] == file) return "objects/" + bundle["Hash"].get<std::string>() + ".bundle";
    }
    ADD_FAILURE() << "no pack " << file;
    return "";
}

using MobileContentAssetsTest = ContentTest;

TEST_F(MobileContentAssetsTest, WithoutBootstrapEverythingComesFromBuiltInResources) {
    fs::create_directories(builtIn / "Quorvel/Maps");
    TempDirectory::Write(builtIn / "Quorvel/Maps/12.txt", "built-in map");
    Restart();
    EXPECT_EQ(Install("fr"), nullptr);
    EXPECT_FALSE(MobileContentAssets::RequiresPacks());
    EXPECT_EQ(LoadText("Quorvel/Maps/12"), "built-in map");
    EXPECT_FALSE(MobileContentAssets::Contains("Quorvel/Maps/12"));
    EXPECT_EQ(MobileContentAssets::InstalledLocale(), std::nullopt);
    EXPECT_TRUE(script.Requests().empty());
}

TEST_F(MobileContentAssetsTest, FreshInstallDownloadsTheLanguagesPacksAndServesThem) {
    WriteBootstrap(true);
    const std::string envelope = Publish(1, StandardPacks("v1"));
    const Json payload = ServedPayload();
    const std::int32_t revision = MobileContentAssets::Revision();

    ASSERT_EQ(Describe(Install("fr")), "none");
    EXPECT_TRUE(MobileContentAssets::RequiresPacks());
    EXPECT_EQ(script.Requests(), (std::vector<std::string>{"manifest.json", PackObject(payload, "shared.bundle"),
                                                           PackObject(payload, "fr.bundle")}));
    EXPECT_EQ(ActiveText(), envelope);
    EXPECT_EQ(MobileContentAssets::Revision(), revision + 1);
    EXPECT_EQ(MobileContentAssets::InstalledLocale(), "fr");
    EXPECT_EQ(LoadText("Quorvel/Maps/12"), "map 12 v1");
    EXPECT_EQ(LoadText("Quorvel/Audio/SndInfo"), "sound table v1");
    EXPECT_EQ(LoadText("Quorvel/Texts/Greeting"), "bonjour v1") << "the language pack wins over the shared one";
    EXPECT_TRUE(MobileContentAssets::Contains("QUORVEL/maps/12"));
    EXPECT_FALSE(MobileContentAssets::Contains("Quorvel/Maps/13"));
    // The pack files are named by their hash; nothing else is left behind.
    const auto files = CacheFiles();
    EXPECT_EQ(files.size(), 3u);
    for (const auto& [name, bytes] : files) {
        if (name == "active.json") continue;
        EXPECT_EQ(name, Text::Hex(Crypto::Sha256(bytes)) + ".bundle");
    }
    EXPECT_EQ(progress.front(), "Vérification des fichiers du jeu…");
    EXPECT_EQ(progress.back(), "Téléchargement des fichiers · 0 / 0 Mo");

    // The same language again does nothing at all.
    ASSERT_EQ(Install("fr"), nullptr);
    EXPECT_EQ(script.Requests().size(), 3u);
    EXPECT_EQ(MobileContentAssets::Revision(), revision + 1);
}

TEST_F(MobileContentAssetsTest, ACachedInstallationOfTheSameGenerationDownloadsNothing) {
    WriteBootstrap();
    Publish(1, StandardPacks("v1"));
    ASSERT_EQ(Install("en"), nullptr);
    const auto before = CacheFiles();
    const auto activeTime = fs::last_write_time(MobileContentAssets::CacheDirectory() / "active.json");

    Restart();
    script.ClearRequests();
    progress.clear();
    ASSERT_EQ(Install("en"), nullptr);
    EXPECT_EQ(script.Requests(), std::vector<std::string>{"manifest.json"});
    EXPECT_EQ(CacheFiles(), before);
    EXPECT_EQ(fs::last_write_time(MobileContentAssets::CacheDirectory() / "active.json"), activeTime);
    EXPECT_EQ(progress, std::vector<std::string>{"Checking game files…"});
    EXPECT_EQ(LoadText("Quorvel/Texts/Greeting"), "hello v1");
}

TEST_F(MobileContentAssetsTest, ANewerGenerationReplacesTheOlderAndTheOtherLanguageInstallsOnDemand) {
    WriteBootstrap();
    Publish(1, StandardPacks("v1"));
    ASSERT_EQ(Install("en"), nullptr);
    const auto v1Packs = CacheFiles();

    const std::string v2 = Publish(2, StandardPacks("v2"));
    Restart();
    ASSERT_EQ(Install("en"), nullptr);
    EXPECT_EQ(ActiveText(), v2);
    EXPECT_EQ(LoadText("Quorvel/Maps/12"), "map 12 v2");
    EXPECT_EQ(LoadText("Quorvel/Texts/Greeting"), "hello v2");
    for (const auto& [name, bytes] : v1Packs) {
        if (name != "active.json") {
            EXPECT_EQ(CacheFiles()[name], bytes) << "older packs stay in the cache";
        }
    }

    const std::int32_t revision = MobileContentAssets::Revision();
    ASSERT_EQ(Install("fr"), nullptr);
    EXPECT_EQ(MobileContentAssets::Revision(), revision + 1);
    EXPECT_EQ(LoadText("Quorvel/Texts/Greeting"), "bonjour v2");
}

TEST_F(MobileContentAssetsTest, AnOlderGenerationIsRefusedAndTheCachedOneKept) {
    WriteBootstrap();
    Publish(1, StandardPacks("v1"));
    const std::string v1 = TempDirectory::Read(server / "manifest.json");
    Publish(2, StandardPacks("v2"));
    ASSERT_EQ(Install("en"), nullptr);
    const std::string v2 = ActiveText();
    TempDirectory::Write(server / "manifest.json", v1);

    Restart();
    log.lines.clear();
    ASSERT_EQ(Install("en"), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].text, MobileContentAssets::KeptInstallationWarning);
    EXPECT_EQ(LoadText("Quorvel/Maps/12"), "map 12 v2");
    EXPECT_EQ(ActiveText(), v2);

    // Without a complete installation for the language the refusal reaches the caller.
    Restart();
    EXPECT_EQ(InstallFailure("fr"), "invalid data: The update server returned an older game content version.");
    EXPECT_EQ(MobileContentAssets::InstalledLocale(), std::nullopt);
    EXPECT_EQ(LoadText("Quorvel/Maps/12"), "<none>");
}

TEST_F(MobileContentAssetsTest, AnHttpAddressIsRefusedEvenWithACompleteInstallation) {
    WriteBootstrap();
    Publish(1, StandardPacks("v1"));
    ASSERT_EQ(Install("en"), nullptr);
    WriteBootstrap(false, "http://content.test/mobile/manifest.json");
    EXPECT_EQ(InstallFailure("en"), "invalid data: The game content update address is invalid.");
    WriteBootstrap(false, "manifest.json");
    EXPECT_EQ(InstallFailure("en"), "invalid data: The game content update address is invalid.");
}

TEST_F(MobileContentAssetsTest, APackOfTheWrongLengthInTheCacheIsDownloadedAgain) {
    WriteBootstrap();
    Publish(1, StandardPacks("v1"));
    ASSERT_EQ(Install("en"), nullptr);
    const Json payload = ServedPayload();
    const std::string shared = PackObject(payload, "shared.bundle");
    const auto cached = MobileContentAssets::CacheDirectory() / fs::path(shared).filename();
    const std::string good = TempDirectory::Read(cached);

    for (const std::string& wrong : {good + "x", good.substr(0, good.size() - 1)}) {
        TempDirectory::Write(cached, wrong);
        Restart();
        script.ClearRequests();
        ASSERT_EQ(Install("en"), nullptr);
        EXPECT_EQ(script.Requests(), (std::vector<std::string>{"manifest.json", shared}));
        EXPECT_EQ(TempDirectory::Read(cached), good);
        EXPECT_EQ(LoadText("Quorvel/Maps/12"), "map 12 v1");
    }
}

TEST_F(MobileContentAssetsTest, ProgressCountsWholeMebibytesOfTheMissingPacks) {
    WriteBootstrap();
    // Random bytes do not compress: the pack is a little over 3.5 MiB.
    const ByteVector noise = Crypto::RandomBytes(3 * 1048576 + 524288);
    Publish(1, {{"big.bundle", "", {{"Quorvel/Maps/Big.bytes", std::string(noise.begin(), noise.end())}}}});
    ASSERT_EQ(Install("fr"), nullptr);
    EXPECT_EQ(progress, (std::vector<std::string>{
                            "Vérification des fichiers du jeu…", "Téléchargement des fichiers · 0 / 3 Mo",
                            "Téléchargement des fichiers · 1 / 3 Mo", "Téléchargement des fichiers · 2 / 3 Mo",
                            "Téléchargement des fichiers · 3 / 3 Mo"}));
    Restart();
    fs::remove_all(MobileContentAssets::CacheDirectory());
    progress.clear();
    ASSERT_EQ(Install("en"), nullptr);
    EXPECT_EQ(progress[1], "Downloading game files · 0 / 3 MB");
}

}  // namespace
}  // namespace quorvel::contenttest
