/*
 * Mounts temporary folders and a zip pack in an Assets object and checks which file an
 * extensionless path leads to, what is remembered between loads and how PNGs are decoded. The
 * fixture puts an overlay folder in front of a built-in one, and tests write files into either and
 * then load through the object. Results of loads are kept until the mounts change, so the order of
 * writing, loading and mounting within a test matters. The last test checks how the built-in
 * folder itself is found and changes an environment variable for that time.
 */
#include "platform/assets/Assets.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/assets/AssetPath.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class TempFolder {
public:
    // The process id keeps test programs running side by side apart, and the counter, shared by
    // all instances, keeps the folders within one process apart.
    TempFolder() {
        static int counter = 0;
        path_ = fs::temp_directory_path() /
                ("quorvel-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(path_);
    }
    ~TempFolder() { fs::remove_all(path_); }
    const fs::path& Path() const { return path_; }
    // Creates the folders in `name` as needed and replaces a file already there. The stream is a
    // temporary that closes at the end of its statement, so the contents can be read as soon as
    // this returns.
    void Write(const std::string& name, std::string_view contents) const {
        fs::create_directories((path_ / name).parent_path());
        std::ofstream(path_ / name, std::ios::binary) << contents;
    }

private:
    fs::path path_;
};

class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // If an ASSERT fails in SetUp, GoogleTest skips the test's body, so the tests can rely on
        // both mounts.
        ASSERT_TRUE(assets.Mount(builtIn.Path(), Assets::MountPosition::Back));
        ASSERT_TRUE(assets.Mount(overlay.Path(), Assets::MountPosition::Front));
    }
    std::string Text(std::string_view path, AssetType type = AssetType::Text) {
        auto contents = assets.Load(path, type);
        return contents ? *contents : "<none>";
    }

    TempFolder builtIn;
    TempFolder overlay;
    // Declared after the folders and so destroyed before them, which means the mounts are gone by
    // the time the folders are deleted.
    Assets assets;
};

TEST_F(AssetsTest, OverlayComesBeforeBuiltInAndExtensionsGoInOrderWithinEach) {
    builtIn.Write("Quorvel/A.txt", "built-in a");
    overlay.Write("Quorvel/A.json", "overlay a");
    builtIn.Write("Quorvel/B.txt", "built-in b txt");
    builtIn.Write("Quorvel/B.json", "built-in b json");
    builtIn.Write("Quorvel/C.json", "built-in c");
    builtIn.Write("Quorvel/Theme.css", ".x {}");
    // The length is given because the data starts with a zero byte; as a plain C string it would
    // be empty.
    builtIn.Write("Quorvel/Data.bytes", std::string("\0\1\2", 3));

    // The mount decides before the extension does: the overlay's .json wins over the built-in
    // .txt, although .txt comes first within one mount, as the next line shows.
    EXPECT_EQ(Text("Quorvel/A"), "overlay a");
    EXPECT_EQ(Text("Quorvel/B"), "built-in b txt");
    EXPECT_EQ(Text("Quorvel/C"), "built-in c");
    EXPECT_EQ(Text("Quorvel/Theme", AssetType::StyleSheet), ".x {}");
    EXPECT_EQ(Text("Quorvel/Theme"), "<none>") << "a style sheet is not a text";
    EXPECT_EQ(Text("Quorvel/Data", AssetType::Bytes), std::string("\0\1\2", 3));
    EXPECT_EQ(Text("Quorvel/A.txt"), "<none>") << "paths carry no extension";
    // Mounts are listed in search order and in canonical form, so the expected paths need the same
    // treatment in case the temporary folder is reached through a link.
    EXPECT_EQ(assets.Mounts(),
              (std::vector<fs::path>{fs::weakly_canonical(overlay.Path()), fs::weakly_canonical(builtIn.Path())}));
}

TEST_F(AssetsTest, HitsAndMissesAreCachedUntilTheMountsChange) {
    builtIn.Write("Quorvel/Here.txt", "here");
    auto first = assets.Load("Quorvel/Here", AssetType::Text);
    // Compares the pointers and not the text, so the second load must give the very same object.
    EXPECT_EQ(assets.Load("Quorvel/Here", AssetType::Text), first);
    EXPECT_EQ(assets.Load("Quorvel/Later", AssetType::Text), nullptr);

    // Appearing on disk afterwards does not undo the remembered miss...
    overlay.Write("Quorvel/Later.txt", "later");
    builtIn.Write("Quorvel/Here.txt", "changed");
    EXPECT_EQ(assets.Load("Quorvel/Later", AssetType::Text), nullptr);
    EXPECT_EQ(*assets.Load("Quorvel/Here", AssetType::Text), "here");

    // ...until a mount change (a content activation) forgets everything.
    TempFolder extra;
    // The new folder is empty, so the different answers below can only come from searching again.
    ASSERT_TRUE(assets.Mount(extra.Path(), Assets::MountPosition::Back));
    EXPECT_EQ(Text("Quorvel/Later"), "later");
    EXPECT_EQ(Text("Quorvel/Here"), "changed");
}

TEST_F(AssetsTest, UnsafePathsAreRejectedWithoutSearching) {
    builtIn.Write("secret.txt", "outside Quorvel");
    builtIn.Write("Quorvel/ok.txt", "ok");
    struct Case {
        std::string_view path;
        bool safe;
    };
    // Safety is judged by the text alone: "Quorvel/Maps/12" passes although no such file exists.
    // Dots within a name are fine, but a part that is just "." or ".." is not. The path with a
    // zero byte needs its length of 15, or it would end after "ok" and pass.
    const Case cases[] = {
        {"Quorvel/ok", true},
        {"Quorvel/Maps/12", true},
        {"Quorvel/a.b/c", true},
        {"", false},
        {"/etc/passwd", false},
        {"Quorvel/../secret", false},
        {"..", false},
        {"Quorvel/./ok", false},
        {"Quorvel//ok", false},
        {"Quorvel/ok/", false},
        {"Quorvel\\ok", false},
        {"C:/Quorvel/ok", false},
        {std::string_view("Quorvel/ok\0.png", 15), false},
        {std::string(AssetPath::MaxLength + 1, 'a'), false},
    };
    for (const auto& [path, safe] : cases) EXPECT_EQ(AssetPath::IsSafe(path), safe) << path;
    EXPECT_EQ(Text("Quorvel/../secret"), "<none>");
    EXPECT_EQ(Text("Quorvel/ok"), "ok");
}

// A PNG of one row of RGBA pixels.
std::string RowPng(const std::vector<unsigned char>& pixels) {
    std::string png;
    // Four bytes make a pixel, so the eight bytes used in the next test give a width of 2.
    const int width = static_cast<int>(pixels.size() / 4);
    // The writer hands its output to the callback, and the `&png` passed along comes back as
    // `out`, since a captureless lambda has no other way to reach the string.
    stbi_write_png_to_func(
        [](void* out, void* data, int size) {
            static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
        },
        &png, width, 1, 4, pixels.data(), width * 4);
    return png;
}

TEST_F(AssetsTest, PngIsDecodedWithPremultipliedAlpha) {
    // Opaque red, then half-transparent.
    builtIn.Write("Quorvel/Icons/Dot.png", RowPng({255, 0, 0, 255, 200, 100, 50, 128}));
    overlay.Write("Quorvel/Icons/Broken.png", "not a png");

    auto texture = assets.LoadTexture("Quorvel/Icons/Dot");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 2);
    EXPECT_EQ(texture->Height(), 1);
    // Each colour is scaled by alpha / 255: 200 * 128 / 255 is about 100.4 and becomes 100, and
    // 100 and 50 become 50 and 25. Alpha itself stays, and the opaque pixel is unchanged.
    EXPECT_EQ(texture->Pixels(), (std::vector<std::uint8_t>{255, 0, 0, 255, 100, 50, 25, 128}));
    EXPECT_EQ(assets.LoadTexture("Quorvel/Icons/Dot"), texture);
    // A file that is found but cannot be decoded gives null, just as a missing one does.
    EXPECT_EQ(assets.LoadTexture("Quorvel/Icons/Broken"), nullptr);
    EXPECT_EQ(assets.LoadTexture("Quorvel/Icons/Missing"), nullptr);
}

TEST_F(AssetsTest, APrefetchedTextureIsWhatALaterLoadGivesAndNothingElseIsKeptFromIt) {
    struct Case {
        const char* what;
        // Runs between the prefetch and the load that is checked; left empty, nothing happens in
        // between.
        std::function<void(Assets&)> afterPrefetch;
        std::vector<std::uint8_t> loaded;  // empty: no texture
    };
    const std::vector<Case> cases = {
        {"found and decoded", {}, {100, 50, 25, 128}},
        {"a file written after a prefetch that found none", [this](Assets&) {
             // The prefetch has already looked for this file and found nothing. Unlike a miss in
             // Load, that must not be remembered.
             overlay.Write("Quorvel/Late.png", RowPng({0, 0, 255, 255}));
         }, {0, 0, 255, 255}},
        {"not a PNG", {}, {}},
        {"the mounts changed since: searched again", [this](Assets& assets) {
             // Lives only inside this lambda, so it is unmounted before the end, when its files
             // are deleted. The green texture loaded meanwhile must not be given out afterwards.
             TempFolder front;
             front.Write("Quorvel/Dot.png", RowPng({0, 255, 0, 255}));
             assets.Mount(front.Path(), Assets::MountPosition::Front);
             EXPECT_EQ(assets.LoadTexture("Quorvel/Dot")->Pixels(), (std::vector<std::uint8_t>{0, 255, 0, 255}));
             assets.Unmount(front.Path());
         }, {100, 50, 25, 128}},
    };
    builtIn.Write("Quorvel/Dot.png", RowPng({200, 100, 50, 128}));
    builtIn.Write("Quorvel/Broken.png", "not a png");
    // Matched to `cases` by index, so a new case needs its path at the same place here.
    const std::vector<std::string> paths = {"Quorvel/Dot", "Quorvel/Late", "Quorvel/Broken", "Quorvel/Dot"};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The fixture's own object would carry textures and misses from one case into the next.
        Assets fresh;
        fresh.Mount(builtIn.Path(), Assets::MountPosition::Back);
        fresh.Mount(overlay.Path(), Assets::MountPosition::Front);
        fresh.PrefetchTexture(paths[i]);
        if (cases[i].afterPrefetch) cases[i].afterPrefetch(fresh);
        auto texture = fresh.LoadTexture(paths[i]);
        EXPECT_EQ(texture ? texture->Pixels() : std::vector<std::uint8_t>{}, cases[i].loaded) << cases[i].what;
        // Holds for null as well: a failed load gives null again.
        EXPECT_EQ(fresh.LoadTexture(paths[i]), texture) << cases[i].what << ": cached";
    }
}

TEST_F(AssetsTest, ZipPackMountedInFrontServesItsFilesUntilUnmounted) {
    builtIn.Write("Quorvel/Shared.txt", "built-in");
    const char* source = std::getenv("QUORVEL_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    fs::path pack = fs::path(source) / "tests/platform/assets/data/pack.zip";
    ASSERT_TRUE(assets.Mount(pack, Assets::MountPosition::Front));
    // The same pack is refused even at the other end of the list.
    EXPECT_FALSE(assets.Mount(pack, Assets::MountPosition::Back)) << "mounted twice";
    EXPECT_EQ(Text("Quorvel/Packed"), "from the pack");
    EXPECT_EQ(Text("Quorvel/Shared"), "pack wins");

    ASSERT_TRUE(assets.Unmount(pack));
    // "Quorvel/Packed" was loaded a moment ago, so this also shows that unmounting drops
    // remembered hits.
    EXPECT_EQ(Text("Quorvel/Packed"), "<none>");
    EXPECT_EQ(Text("Quorvel/Shared"), "built-in");
    EXPECT_FALSE(assets.Unmount(pack));
    EXPECT_FALSE(assets.Mount(builtIn.Path() / "no-such-folder", Assets::MountPosition::Back));
}

TEST_F(AssetsTest, InstancesSharingAFolderDoNotDisturbEachOther) {
    builtIn.Write("Quorvel/A.txt", "a");
    {
        // Mounts the same folder a second time and goes away at the end of the block. The load
        // after it shows that its destruction leaves the fixture's mount in place.
        Assets other;
        ASSERT_TRUE(other.Mount(builtIn.Path(), Assets::MountPosition::Back));
        EXPECT_EQ(*other.Load("Quorvel/A", AssetType::Text), "a");
        EXPECT_EQ(other.Load("Quorvel/OverlayOnly", AssetType::Text), nullptr);
    }
    EXPECT_EQ(Text("Quorvel/A"), "a");
}

TEST(AssetsLocationTest, SettingThenSourceTreeThenBesideTheExecutable) {
    TempFolder tree;
    tree.Write("resources/Quorvel/x.txt", "x");
    EXPECT_EQ(Assets::FindBuiltInFolder(tree.Path() / "resources"), tree.Path() / "resources");
    EXPECT_EQ(Assets::FindBuiltInFolder(tree.Path() / "missing"), fs::path()) << "a wrong setting is not replaced";

    const char* previous = std::getenv("QUORVEL_SOURCE_DIR");
    // Copied before the variable is changed, since the pointer from getenv may no longer be valid
    // after setenv.
    std::string saved = previous ? previous : "";
    ::setenv("QUORVEL_SOURCE_DIR", tree.Path().c_str(), 1);
    EXPECT_EQ(Assets::FindBuiltInFolder(), tree.Path() / "resources");
    // The zip test reads this variable too, so its old value is put back. If it was not set
    // before, it is removed, because set to an empty text is not the same as unset.
    if (previous)
        ::setenv("QUORVEL_SOURCE_DIR", saved.c_str(), 1);
    else
        ::unsetenv("QUORVEL_SOURCE_DIR");
}

}  // namespace
}  // namespace quorvel
