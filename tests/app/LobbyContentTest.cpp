// The content packs as the started app installs them: from the stand-in's content endpoint over loopback TLS,
// through the app's own download source, with the bootstrap the stand-in writes into the app's overlay.
#include <gtest/gtest.h>

#include <boost/asio/awaitable.hpp>

#include <map>
#include <string>

#include "LobbyLoopback.h"
#include "content/MobileContentAssets.h"
#include "packer/PackWriter.h"
#include "platform/async/AsyncTesting.h"
#include "platform/core/Errors.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

class LobbyContentTest : public LobbyLoopback {
protected:
    LobbyContentTest() { login.entries = {"0:0:0:1.1.Aster"}; }

    // A shared pack with the road and the sign, and a French pack with its own road, marked with `version`.
    void Publish(const std::string& version, std::int64_t generation) {
        Write("shared/Quorvel/Road.txt", "road " + version);
        Write("shared/Quorvel/Sign.txt", "sign " + version);
        Write("fr/Quorvel/Road.txt", "route " + version);
        Write("fr.json", R"({"Locale": "fr", "Dependencies": ["shared.bundle"]})");
        PublishContent(packs_, generation);
    }
    // The update as the app runs it: the failure's text, or "none".
    std::string Install(const std::string& language) {
        try {
            Drive(MobileContentAssets::Install(language, {}));
            return "none";
        } catch (const InvalidDataError& failure) {
            return failure.what();
        }
    }
    static std::string Text(std::string_view path) {
        const auto text = MobileContentAssets::Load(path, AssetType::Text);
        return text ? *text : "<none>";
    }
    std::string Served() const { return TempDirectory::Read(files.path() / "published/manifest.json"); }
    static std::string Active() {
        return TempDirectory::Read(MobileContentAssets::CacheDirectory() / MobileContentAssets::ActiveFile);
    }
    static std::map<std::string, std::string> Cache() {
        std::map<std::string, std::string> cache;
        for (const auto& item : fs::directory_iterator(MobileContentAssets::CacheDirectory()))
            cache[item.path().filename().string()] = TempDirectory::Read(item.path());
        return cache;
    }

private:
    void Write(const std::string& relative, const std::string& bytes) {
        fs::create_directories((packs_ / relative).parent_path());
        TempDirectory::Write(packs_ / relative, bytes);
    }
    fs::path packs_ = files.path() / "packs";
};

TEST_F(LobbyContentTest, ANewerGenerationReplacesTheOlderOnTheNextStart) {
    Publish("v1", 1);
    ASSERT_EQ(Install("en"), "none");
    EXPECT_EQ(Text("Quorvel/Road"), "road v1");
    const auto v1 = Cache();

    Publish("v2", 2);
    Start();
    ASSERT_EQ(Install("en"), "none");
    EXPECT_EQ(Active(), Served());
    EXPECT_EQ(Text("Quorvel/Road"), "road v2");
    EXPECT_EQ(Text("Quorvel/Sign"), "sign v2");
    const auto v2 = Cache();
    for (const auto& [name, bytes] : v1) {
        if (name == MobileContentAssets::ActiveFile || name == MobileContentAssets::FloorFile) continue;
        EXPECT_EQ(v2.contains(name) ? v2.at(name) : "<gone>", bytes) << "older packs stay cached";
    }

    ASSERT_EQ(Install("fr"), "none");
    EXPECT_EQ(Text("Quorvel/Road"), "route v2");
}

TEST_F(LobbyContentTest, AnOlderGenerationIsRefusedAndTheActiveInstallationKept) {
    Publish("v2", 2);
    ASSERT_EQ(Install("en"), "none");
    const std::string v2 = Active();
    const auto cache = Cache();

    // The server rolls back to generation 1 (new packs, signed with the same key).
    Publish("v1", 1);
    Start();
    asynctest::CapturedLog log{LogLevel::Warning};
    ASSERT_EQ(Install("en"), "none");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].text, MobileContentAssets::KeptInstallationWarning);
    EXPECT_EQ(Text("Quorvel/Road"), "road v2");

    // French was never complete: the refusal reaches the caller, and English stays active as it was.
    EXPECT_EQ(Install("fr"), MobileContentAssets::OlderGenerationMessage);
    EXPECT_EQ(MobileContentAssets::InstalledLocale(), "en");
    EXPECT_EQ(Text("Quorvel/Road"), "road v2");
    EXPECT_EQ(Active(), v2);
    EXPECT_EQ(Cache(), cache) << "nothing of the older generation is fetched";
}

// A pack once opened keeps serving what it read until the packs are released: leaving the game releases them,
// so the next load opens the file anew.
TEST_F(LobbyContentTest, LeavingTheGameReleasesTheOpenedPacks) {
    Publish("v1", 1);
    SignIn();
    RunOperation([this] { return App().OpenServerList(true); });
    Await([this] { return App().foundLobby; }, "the character lobby");
    EXPECT_EQ(Text("Quorvel/Sign"), "sign v1");

    // The cached shared pack is replaced in place by another one.
    const fs::path folder = files.path() / "other";
    fs::create_directories(folder / "Quorvel");
    TempDirectory::Write(folder / "Quorvel/Sign.txt", "sign replaced");
    PackWriter::WriteFolder(folder, files.path() / "other.zip");
    for (const auto& [name, bytes] : Cache()) {
        if (bytes.find("quorvel/sign.txt") != std::string::npos)
            fs::rename(files.path() / "other.zip", MobileContentAssets::CacheDirectory() / name);
    }
    EXPECT_EQ(Text("Quorvel/Sign"), "sign v1");

    Press("‹ Servers");
    Await([this] { return !App().busy; }, "the way back to the servers");
    EXPECT_FALSE(App().game);
    EXPECT_EQ(MobileContentAssets::InstalledLocale(), "en");
    EXPECT_EQ(Text("Quorvel/Sign"), "sign replaced");
}

}  // namespace
}  // namespace quorvel
