/*
 * Runs the game content installer against a scripted server and a temporary cache, then loads
 * assets to see which source served them. A test typically publishes a signed generation, calls
 * Install for a language and reads texts whose wording names their pack version or the built-in
 * folder. Restart drops what the process remembers, so the next Install has to work from the files
 * on disk. The first group covers installing, caching, the generation floor and progress; the
 * second starts from a finished French installation and covers lookup, fallback, releasing packs
 * and interrupted updates.
 */
#include "content/MobileContentAssets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "content/ContentTesting.h"
#include "packer/PackWriter.h"
#include "platform/core/Crypto.h"
#include "platform/core/Text.h"
#include "platform/render/Snapshot.h"

namespace quorvel::contenttest {
namespace {

// Packs are requested by the hash of their content, so the address of a named pack has to be
// looked up in the manifest being served. An unknown name records a failure and returns an empty
// string, which lets the calling test run on.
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
    // Contains answers for installed packs alone: the text just loaded from the built-in folder
    // does not count.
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
    // The order is part of the expectation: the manifest first, then the shared pack, then the
    // language's own. The packs of other languages are not requested.
    EXPECT_EQ(script.Requests(), (std::vector<std::string>{"manifest.json", PackObject(payload, "shared.bundle"),
                                                           PackObject(payload, "fr.bundle")}));
    EXPECT_EQ(ActiveText(), envelope);
    // Activating a set of packs raises the revision by exactly one, and the repeated Install at
    // the end of this test must leave it there.
    EXPECT_EQ(MobileContentAssets::Revision(), revision + 1);
    EXPECT_EQ(MobileContentAssets::InstalledLocale(), "fr");
    EXPECT_EQ(LoadText("Quorvel/Maps/12"), "map 12 v1");
    EXPECT_EQ(LoadText("Quorvel/Audio/SndInfo"), "sound table v1");
    EXPECT_EQ(LoadText("Quorvel/Texts/Greeting"), "bonjour v1") << "the language pack wins over the shared one";
    EXPECT_TRUE(MobileContentAssets::Contains("QUORVEL/maps/12"));
    EXPECT_FALSE(MobileContentAssets::Contains("Quorvel/Maps/13"));
    // The pack files are named by their hash; nothing else is left behind but the manifest and the floor.
    const auto files = CacheFiles();
    // Four files: active.json, floor.json, and one pack each for shared and fr.
    EXPECT_EQ(files.size(), 4u);
    EXPECT_EQ(nlohmann::json::parse(files.at("floor.json")),
              (nlohmann::json{{"KeyId", TestKeyId}, {"EngineVersion", TestEngineVersion}, {"Generation", 1}}));
    for (const auto& [name, bytes] : files) {
        if (name == "active.json" || name == "floor.json") continue;
        EXPECT_EQ(name, Text::Hex(Crypto::Sha256(bytes)) + ".bundle");
    }
    EXPECT_EQ(progress.front(), "Vérification des fichiers du jeu…");
    // Sizes are shown in whole mebibytes rounded down, so packs that total less than one read as 0
    // / 0.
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
    // Both records are emptied so that the expectations below see the second start alone.
    script.ClearRequests();
    progress.clear();
    ASSERT_EQ(Install("en"), nullptr);
    EXPECT_EQ(script.Requests(), std::vector<std::string>{"manifest.json"});
    EXPECT_EQ(CacheFiles(), before);
    // Equal bytes would not reveal a rewrite, so the time stamp shows that an unchanged manifest
    // is not stored again.
    EXPECT_EQ(fs::last_write_time(MobileContentAssets::CacheDirectory() / "active.json"), activeTime);
    EXPECT_EQ(progress, std::vector<std::string>{"Checking game files…"});
    EXPECT_EQ(LoadText("Quorvel/Texts/Greeting"), "hello v1");
}

TEST_F(MobileContentAssetsTest, AnHttpAddressIsRefusedEvenWithACompleteInstallation) {
    WriteBootstrap();
    Publish(1, StandardPacks("v1"));
    ASSERT_EQ(Install("en"), nullptr);
    // A refused address is an error even though a usable installation is in the cache. That
    // differs from a server that merely fails to answer, where the cached generation is used. The
    // second address below has no scheme at all and is refused with the same message.
    WriteBootstrap(false, "http://content.test/mobile/manifest.json");
    EXPECT_EQ(InstallFailure("en"), "invalid data: The game content update address is invalid.");
    WriteBootstrap(false, "manifest.json");
    EXPECT_EQ(InstallFailure("en"), "invalid data: The game content update address is invalid.");
}

// A stored manifest that cannot be read strands nobody and loses nothing of the generation floor, which is kept
// apart from it: a manifest older than the one installed is still refused, the newest one the server signs that
// meets the floor is installed in its place, and the log says what was repaired. Only when the floor cannot be
// read either is it lost.
TEST_F(MobileContentAssetsTest, AStoredManifestThatCannotBeReadIsReplacedByTheNewestThatMeetsTheFloor) {
    // A folder under the file's name still exists for the installer but cannot be read as a file,
    // which a plain deletion would not reproduce.
    const auto folder = [](const fs::path& file) {
        fs::remove(file);
        fs::create_directory(file);
    };
    struct Case {
        const char* name;
        std::function<void(const fs::path& active, const fs::path& floor)> spoil;
        // Decides what generation 1 meets after the damage: refusal when the floor of 2 survived,
        // installation when it is lost.
        bool floorKept;
    };
    const Case cases[] = {
        {"a folder in its place", [&](const fs::path& active, const fs::path&) { folder(active); }, true},
        {"longer than any stored manifest",
         [](const fs::path& active, const fs::path&) {
             // One byte past the limit is the shortest text that counts as too long.
             TempDirectory::Write(active, std::string(MobileContentAssets::MaxStoredManifestBytes + 1, ' '));
         },
         true},
        {"not an envelope", [](const fs::path& active, const fs::path&) { TempDirectory::Write(active, "{\"Ver"); },
         true},
        {"the floor cannot be read either",
         [&](const fs::path& active, const fs::path& floor) {
             folder(active);
             folder(floor);
         },
         false},
    };
    // Counts log lines by their opening words, so each case can require none after a refusal and
    // exactly one after the replacement.
    const auto repaired = [this] {
        return std::count_if(log.lines.begin(), log.lines.end(), [](const auto& line) {
            return line.text.starts_with("Repaired the game content: the stored manifest that could not be read");
        });
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty data directory; otherwise the floor left by the previous
        // case would decide the outcome of this one.
        fs::remove_all(dataDirectory);
        WriteBootstrap();
        Publish(2, StandardPacks("v2"));
        ASSERT_EQ(Install("fr"), nullptr);
        const auto cache = MobileContentAssets::CacheDirectory();
        c.spoil(cache / MobileContentAssets::ActiveFile, cache / MobileContentAssets::FloorFile);
        // The damage is done while the process still knows its installation, so it takes a restart
        // for the next Install to read the spoiled files.
        Restart();
        log.lines.clear();

        std::string envelope = Publish(1, StandardPacks("v1"));
        if (c.floorKept) {
            EXPECT_EQ(InstallFailure("fr"),
                      "invalid data: " + std::string(MobileContentAssets::OlderGenerationMessage));
            EXPECT_EQ(MobileContentAssets::InstalledLocale(), std::nullopt);
            EXPECT_EQ(repaired(), 0);
            // The floor is inclusive: generation 2 published again with other content meets a
            // floor of 2 and is installed, while generation 1 was refused just before.
            envelope = Publish(2, StandardPacks("v2 again"));
        }
        ASSERT_EQ(Install("fr"), nullptr);
        EXPECT_EQ(ActiveText(), envelope);
        EXPECT_EQ(LoadText("Quorvel/Maps/12"), c.floorKept ? "map 12 v2 again" : "map 12 v1");
        EXPECT_EQ(repaired(), 1);
    }
}

// Installations made before the floor was kept apart get its record on their next start, so a stored manifest
// that becomes unreadable later still leaves the floor.
TEST_F(MobileContentAssetsTest, AnInstallationWithoutAFloorRecordGetsOne) {
    WriteBootstrap();
    Publish(3, StandardPacks("v3"));
    ASSERT_EQ(Install("en"), nullptr);
    const auto cache = MobileContentAssets::CacheDirectory();
    fs::remove(cache / MobileContentAssets::FloorFile);
    Restart();
    // This start finds generation 3 in active.json and no floor beside it, and has to write the
    // missing record.
    ASSERT_EQ(Install("en"), nullptr);
    // With the manifest gone, the floor of 3 written by the start above is what is left to refuse
    // generation 2.
    fs::remove(cache / MobileContentAssets::ActiveFile);
    Publish(2, StandardPacks("v2"));
    Restart();
    EXPECT_EQ(InstallFailure("en"), "invalid data: " + std::string(MobileContentAssets::OlderGenerationMessage));
}

TEST_F(MobileContentAssetsTest, APackOfTheWrongLengthInTheCacheIsDownloadedAgain) {
    WriteBootstrap();
    Publish(1, StandardPacks("v1"));
    ASSERT_EQ(Install("en"), nullptr);
    const Json payload = ServedPayload();
    const std::string shared = PackObject(payload, "shared.bundle");
    const auto cached = MobileContentAssets::CacheDirectory() / fs::path(shared).filename();
    const std::string good = TempDirectory::Read(cached);

    // One byte too many and one too few: a cached pack has to match the expected length exactly,
    // not merely reach it.
    for (const std::string& wrong : {good + "x", good.substr(0, good.size() - 1)}) {
        TempDirectory::Write(cached, wrong);
        Restart();
        script.ClearRequests();
        ASSERT_EQ(Install("en"), nullptr);
        // Only the damaged pack is fetched again; the language pack keeps its place in the cache.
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
    // The total of about 3.5 MiB is rounded down to 3, and a line is reported when the whole
    // number changes, starting at 0, so the list has four download lines however many chunks
    // arrive.
    EXPECT_EQ(progress, (std::vector<std::string>{
                            "Vérification des fichiers du jeu…", "Téléchargement des fichiers · 0 / 3 Mo",
                            "Téléchargement des fichiers · 1 / 3 Mo", "Téléchargement des fichiers · 2 / 3 Mo",
                            "Téléchargement des fichiers · 3 / 3 Mo"}));
    Restart();
    // Without the cache the pack is missing again, so the second language has a download to report
    // as well.
    fs::remove_all(MobileContentAssets::CacheDirectory());
    progress.clear();
    ASSERT_EQ(Install("en"), nullptr);
    EXPECT_EQ(progress[1], "Downloading game files · 0 / 3 MB");
}

}  // namespace
}  // namespace quorvel::contenttest

namespace quorvel::contenttest {
namespace {

// Starts each test with generation 1 installed in French over built-in files that differ in
// wording from the packs, so a loaded text tells where it came from. Map 12 exists built in only
// as bytes: when its pack is unavailable, a text lookup finds nothing. Map 99 is built in only.
class MobileContentLoadTest : public ContentTest {
protected:
    void SetUp() override {
        for (const auto& [path, text] :
             std::map<std::string, std::string>{{"Quorvel/Texts/Greeting.txt", "built-in greeting"},
                                                {"Quorvel/Maps/12.bytes", "built-in map bytes"},
                                                {"Quorvel/Maps/99.txt", "built-in map 99"}}) {
            fs::create_directories((builtIn / path).parent_path());
            TempDirectory::Write(builtIn / path, text);
        }
        WriteBootstrap();
        Publish(1, StandardPacks("v1"));
        ASSERT_EQ(Install("fr"), nullptr);
    }
    // Goes by the manifest being served now, not by the installed one: after another Publish it
    // names the new generation's files. A pack that is not listed gives an empty path.
    fs::path Cached(std::string_view file) const {
        const Json payload = ServedPayload();
        for (const auto& bundle : payload["Bundles"]) {
            if (bundle["File"] == file)
                return MobileContentAssets::CacheDirectory() / (bundle["Hash"].get<std::string>() + ".bundle");
        }
        return {};
    }
    // Same length, not an archive: still counts as cached, but cannot be opened.
    void Spoil(std::string_view file) const {
        const auto path = Cached(file);
        TempDirectory::Write(path, std::string(fs::file_size(path), 'x'));
    }
};

TEST_F(MobileContentLoadTest, KeysAreLowerCasedForPacksWhileBuiltInResourcesGetThePathAsGiven) {
    EXPECT_EQ(LoadText("QUORVEL/MAPS/12"), "map 12 v1");
    // No pack holds map 99, so this lookup and the next both reach the built-in folder, and only
    // the one with the matching case finds the file.
    EXPECT_EQ(LoadText("Quorvel/Maps/99"), "built-in map 99");
    EXPECT_EQ(LoadText("quorvel/maps/99"), "<none>") << "the built-in lookup keeps the path's case";
    // The pack lists the key but holds no asset of that type: the built-in one of that type serves.
    auto bytes = MobileContentAssets::Load("Quorvel/Maps/12", AssetType::Bytes);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(*bytes, "built-in map bytes");
}

// The shared pack also has a greeting, but the language pack's claim on the key stands even when
// that pack cannot be opened. The lookup then goes straight to the built-in file, while map 12
// from the intact shared pack is unaffected.
TEST_F(MobileContentLoadTest, APackThatCannotBeOpenedFallsBackToBuiltInResources) {
    Spoil("fr.bundle");
    Restart();
    script.ClearRequests();
    ASSERT_EQ(Install("fr"), nullptr);
    EXPECT_EQ(script.Requests(), std::vector<std::string>{"manifest.json"}) << "length alone counts as cached";
    EXPECT_EQ(LoadText("Quorvel/Texts/Greeting"), "built-in greeting") << "not the shared pack's";
    EXPECT_EQ(LoadText("Quorvel/Maps/12"), "map 12 v1");
}

TEST_F(MobileContentLoadTest, AnAssetWhoseDependencyCannotBeOpenedComesFromBuiltInResources) {
    Spoil("shared.bundle");
    Restart();
    ASSERT_EQ(Install("fr"), nullptr);
    // The French pack itself is intact here. Its greeting is still not served, because the pack
    // depends on the shared one and that cannot be opened.
    EXPECT_EQ(LoadText("Quorvel/Texts/Greeting"), "built-in greeting");
    EXPECT_EQ(LoadText("Quorvel/Maps/12"), "<none>");
}

TEST_F(MobileContentLoadTest, APacksTexturesStayDecodedWhenThePacksAreReleasedUntilTheNextActivation) {
    const auto png = [](int side) {
        const auto bytes =
            Snapshot(side, side, std::vector<std::uint8_t>(static_cast<std::size_t>(side * side * 4), 90)).EncodePng();
        return std::string(bytes.begin(), bytes.end());
    };
    std::vector<PackContent> packs = StandardPacks("v2");
    // The width tells the generations apart: 2 pixels here, 4 in the next one.
    packs[0].files["Quorvel/Icons/Sample.png"] = png(2);
    Restart();
    Publish(2, packs);
    ASSERT_EQ(Install("fr"), nullptr);
    const auto first = MobileContentAssets::LoadTexture("Quorvel/Icons/Sample");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Width(), 2);
    MobileContentAssets::ReleaseBundles();
    // Comparing pointers shows that the same decoded texture is returned, not an equal one read
    // from a reopened pack.
    EXPECT_EQ(MobileContentAssets::LoadTexture("Quorvel/Icons/Sample"), first) << "decoded again";

    // Another activation serves what its own packs hold.
    packs = StandardPacks("v3");
    packs[0].files["Quorvel/Icons/Sample.png"] = png(4);
    Publish(3, packs);
    ASSERT_EQ(Install("en"), nullptr);
    const auto next = MobileContentAssets::LoadTexture("Quorvel/Icons/Sample");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Width(), 4);
}

TEST_F(MobileContentLoadTest, PacksOpenOnceUntilReleasedAndReopenAfterwards) {
    // A pack that failed to open is remembered as such until the packs are released.
    const auto shared = Cached("shared.bundle");
    const std::string good = TempDirectory::Read(shared);
    Spoil("shared.bundle");
    EXPECT_EQ(LoadText("Quorvel/Maps/12"), "<none>");
    TempDirectory::Write(shared, good);
    EXPECT_EQ(LoadText("Quorvel/Maps/12"), "<none>");
    MobileContentAssets::ReleaseBundles();
    EXPECT_EQ(LoadText("Quorvel/Maps/12"), "map 12 v1");

    // Activating the packs of another language releases the opened ones too.
    Spoil("shared.bundle");
    MobileContentAssets::ReleaseBundles();
    EXPECT_EQ(LoadText("Quorvel/Maps/12"), "<none>");
    // The good file has to be back before Install: the spoiled one has the right length and would
    // be kept as cached.
    TempDirectory::Write(shared, good);
    ASSERT_EQ(Install("en"), nullptr);
    EXPECT_EQ(LoadText("Quorvel/Maps/12"), "map 12 v1");

    // Released packs are opened anew from the file; what was loaded stays usable.
    const auto loaded = MobileContentAssets::Load("Quorvel/Maps/12", AssetType::Text);
    MobileContentAssets::ReleaseBundles();
    const fs::path folder = temp.path() / "other";
    fs::create_directories(folder / "Quorvel/Maps");
    TempDirectory::Write(folder / "Quorvel/Maps/12.txt", "map 12 swapped");
    PackWriter::WriteFolder(folder, temp.path() / "swapped.zip");
    // The replacement is built under another name and moved over the cached pack in one step, so
    // the old file is not written into.
    fs::rename(temp.path() / "swapped.zip", shared);
    EXPECT_EQ(*loaded, "map 12 v1");
    EXPECT_EQ(LoadText("Quorvel/Maps/12"), "map 12 swapped");
    // Releasing closes packs without undoing the activation: the language and the list of keys are
    // still known.
    EXPECT_EQ(MobileContentAssets::InstalledLocale(), "en");
    EXPECT_TRUE(MobileContentAssets::Contains("Quorvel/Audio/SndInfo"));
}

// A kill at any moment of an update leaves a cache that loads either the earlier installation or, once the
// update is done, the new one: never a mixture and never a pack that was not checked.
TEST_F(MobileContentLoadTest, KillingTheUpdateAtAnyStepNeverLeavesACacheThatLoadsWrongData) {
    const std::string v1 = ActiveText();
    // A copy of the disk with generation 1 in place, from which each round over an existing
    // installation starts.
    const fs::path earlier = temp.path() / "earlier";
    fs::copy(dataDirectory, earlier, fs::copy_options::recursive);
    Publish(2, StandardPacks("v2"));
    const Json payload = ServedPayload();
    auto object = [&](std::string_view file) {
        for (const auto& bundle : payload["Bundles"]) {
            if (bundle["File"] == file) return "objects/" + bundle["Hash"].get<std::string>() + ".bundle";
        }
        return std::string();
    };
    const fs::path snapshot = temp.path() / "snapshot";

    struct Step {
        // Each step sets one of the two kills: before the named request is answered, or after the
        // given number of bytes of that object.
        std::string name;
        std::optional<std::string> killBefore;
        std::optional<std::pair<std::string, std::uint64_t>> killInside;  // object, bytes written
    };
    // The steps follow the order of the requests, manifest, shared pack, French pack, so asking
    // for the French pack means the shared one is already in place.
    const std::vector<Step> steps = {
        {"before the manifest arrives", "manifest.json", std::nullopt},
        {"before the first pack", object("shared.bundle"), std::nullopt},
        {"inside the first pack", std::nullopt, std::pair{object("shared.bundle"), 40}},
        {"after the first pack is in place", object("fr.bundle"), std::nullopt},
        {"inside the last pack", std::nullopt, std::pair{object("fr.bundle"), 1}},
    };
    // The texts come from more than one pack, so a cache that mixed two generations would fail at
    // least one of these checks.
    const auto loadsGeneration = [&](const std::string& version) {
        EXPECT_EQ(LoadText("Quorvel/Maps/12"), "map 12 " + version);
        EXPECT_EQ(LoadText("Quorvel/Texts/Greeting"), "bonjour " + version);
        EXPECT_EQ(LoadText("Quorvel/Audio/SndInfo"), "sound table " + version);
    };
    // The faults and the kill of the previous run are cleared along with the disk, or they would
    // strike again. Restart comes last so that the process starts on the restored files.
    const auto restartFrom = [&](const fs::path& disk) {
        fs::remove_all(dataDirectory);
        fs::copy(disk, dataDirectory, fs::copy_options::recursive);
        script.faults.clear();
        script.killBefore.reset();
        Restart();
    };

    for (const bool hadInstallation : {true, false}) {
        for (const auto& step : steps) {
            SCOPED_TRACE(step.name + (hadInstallation ? " (over generation 1)" : " (first install)"));
            if (hadInstallation) {
                restartFrom(earlier);
            } else {
                fs::remove_all(dataDirectory);
                fs::create_directories(dataDirectory);
                // The script needs no clearing here, because the restartFrom that ended the
                // previous round has done it.
                Restart();
            }
            script.killBefore = step.killBefore;
            if (step.killInside) script.faults[step.killInside->first].stopAfter = step.killInside->second;
            // The disk is copied at the moment of the kill, before the failing Install returns and
            // could tidy up after itself as a killed process cannot.
            script.onKill = [&] {
                fs::remove_all(snapshot);
                fs::copy(dataDirectory, snapshot, fs::copy_options::recursive);
            };
            ASSERT_EQ(InstallFailure("fr"), "killed");
            // The snapshot has to stay as the kill left it, since both restarts below begin from
            // it.
            script.onKill = nullptr;

            // Started again with the server unreachable: the last verified installation, or nothing.
            restartFrom(snapshot);
            script.faults["manifest.json"].status = 500;
            if (hadInstallation) {
                ASSERT_EQ(Install("fr"), nullptr);
                loadsGeneration("v1");
                EXPECT_EQ(ActiveText(), v1);
            } else {
                // With no earlier generation to fall back on, the unreachable server becomes an
                // error, and lookups find built-in files only.
                EXPECT_EQ(InstallFailure("fr"), "I/O: Could not check for game file updates.");
                EXPECT_EQ(LoadText("Quorvel/Texts/Greeting"), "built-in greeting");
                EXPECT_EQ(LoadText("Quorvel/Maps/12"), "<none>");
            }
            // And with the server back: the new generation, whole.
            restartFrom(snapshot);
            ASSERT_EQ(Install("fr"), nullptr);
            loadsGeneration("v2");
        }
    }

    // Killed after the last pack went into place, while "active.json" was being replaced: packs of generation 2
    // beside the old "active.json", with the side files of the interrupted writes.
    restartFrom(earlier);
    for (std::string_view file : {"shared.bundle", "fr.bundle"}) {
        const auto name = fs::path(object(file)).filename();
        fs::copy_file(server / object(file), MobileContentAssets::CacheDirectory() / name);
    }
    TempDirectory::Write(MobileContentAssets::CacheDirectory() / "active.json.tmp", "{\"envelopeVersion\": 1, \"pay");
    TempDirectory::Write(
        MobileContentAssets::CacheDirectory() / (fs::path(object("en.bundle")).filename().string() + ".download"),
        "partial");
    // The folder still holds the last round's copy, and a plain copy would fail on the first name
    // that both have.
    fs::copy(dataDirectory, snapshot, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    script.faults["manifest.json"].status = 500;
    // The packs of generation 2 are complete, but the old active.json does not name them, so
    // generation 1 is still what loads.
    ASSERT_EQ(Install("fr"), nullptr);
    loadsGeneration("v1");
    restartFrom(snapshot);
    script.ClearRequests();
    ASSERT_EQ(Install("fr"), nullptr);
    EXPECT_EQ(script.Requests(), std::vector<std::string>{"manifest.json"}) << "the packs in place count as cached";
    loadsGeneration("v2");
}

}  // namespace
}  // namespace quorvel::contenttest
