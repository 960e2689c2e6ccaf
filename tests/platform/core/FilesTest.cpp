/*
 * Exercises where data files live and how they are replaced and read, against the real file
 * system. The directory test steers two environment variables and then an explicit override. The
 * replace tests write through a side file next to the target, then look at the content, the mode
 * bits and what is left behind, while the read test moves a size cap around the length of a file.
 * Tests that write to the disk do so in a TempDirectory of their own.
 */
#include "platform/core/Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "TempDirectory.h"
#include "platform/core/Errors.h"
#include "support/EnvironmentVariable.h"

namespace quorvel {
namespace {

TEST(FilesDataDirectory, FollowsTheUsersDataHomeUnlessSet) {
    EnvironmentVariable xdg("XDG_DATA_HOME"), home("HOME");
    home.Set("/home/player");
    xdg.Set("/data/xdg");
    EXPECT_EQ(Files::DataDirectory(), "/data/xdg/quorvel");
    xdg.Set("relative/xdg");  // the XDG rules ignore a relative value
    EXPECT_EQ(Files::DataDirectory(), "/home/player/.local/share/quorvel");
    xdg.Set(nullptr);
    EXPECT_EQ(Files::DataDirectory(), "/home/player/.local/share/quorvel");

    // An explicit directory is used as it stands: it wins over the environment, and no "quorvel"
    // is appended to it.
    Files::SetDataDirectory("/chosen/dir");
    EXPECT_EQ(Files::DataDirectory(), "/chosen/dir");
    // An empty path withdraws the override. It has to happen here, because the setting belongs to
    // the process and would otherwise reach later tests.
    Files::SetDataDirectory({});
    EXPECT_EQ(Files::DataDirectory(), "/home/player/.local/share/quorvel");
}

TEST(FilesReplace, CreatesParentsAndReplacesWholeWithoutLeavingTheSideFile) {
    TempDirectory temp;
    // Neither "a" nor "b" exists yet, so the first replace has to create both.
    auto file = temp.path() / "a" / "b" / "active.json";
    Files::ReplaceAtomically(file, "first version, longer than the second");
    EXPECT_EQ(TempDirectory::Read(file), "first version, longer than the second");
    // Four bytes after a text of 37: a remainder of the first version would show in the
    // comparison.
    const std::uint8_t bytes[] = {0, 1, 2, 255};
    Files::ReplaceAtomically(file, std::span<const std::uint8_t>(bytes));
    // The explicit length matters, since the literal begins with a zero byte and would otherwise
    // give an empty string.
    EXPECT_EQ(TempDirectory::Read(file), std::string("\0\1\2\xff", 4));
    EXPECT_FALSE(std::filesystem::exists(file.string() + std::string(Files::SideSuffix)));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);  // data files are the player's own
}

TEST(FilesReplace, TheSideFileIsTheNameWithTheGivenSuffix) {
    TempDirectory temp;
    const auto file = temp.path() / "release.json";
    // A non-empty directory sits on the ".part" name, so the write with that suffix must fail,
    // while the same target with the default suffix succeeds.
    std::filesystem::create_directories(temp.path() / "release.json.part" / "in-the-way");
    EXPECT_THROW(Files::ReplaceAtomically(file, "x", ".part"), IoError);
    Files::ReplaceAtomically(file, "x");
    EXPECT_EQ(TempDirectory::Read(file), "x");
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "release.json.tmp"));
}

TEST(FilesReplace, FailureThrowsAndRemovesTheSideFile) {
    TempDirectory temp;
    auto target = temp.path() / "occupied";
    std::filesystem::create_directories(target / "child");  // a non-empty directory cannot be renamed over
    EXPECT_THROW(Files::ReplaceAtomically(target, "x"), IoError);
    EXPECT_FALSE(std::filesystem::exists(target.string() + std::string(Files::SideSuffix)));

    // "plain" is a regular file and cannot act as a parent directory; that failure also has to
    // arrive as IoError.
    TempDirectory::Write(temp.path() / "plain", "x");
    EXPECT_THROW(Files::ReplaceAtomically(temp.path() / "plain" / "below", "x"), IoError);
}

TEST(FilesReadCapped, ReadsUpToTheCapAndRefusesMore) {
    TempDirectory temp;
    auto file = temp.path() / "data.bin";
    EXPECT_EQ(Files::ReadCapped(file, 10), std::nullopt);  // missing
    TempDirectory::Write(file, "");
    EXPECT_EQ(Files::ReadCapped(file, 10), std::string());  // present but empty is not missing
    std::string big(100000, 'q');
    TempDirectory::Write(file, big);
    // The cap is inclusive: 100000 bytes pass a cap of 100000, and a cap of 99999 throws instead
    // of returning a shortened text.
    EXPECT_EQ(Files::ReadCapped(file, big.size()), big);
    EXPECT_THROW(Files::ReadCapped(file, big.size() - 1), IoError);
    EXPECT_THROW(Files::ReadCapped(temp.path(), 1000), IoError);  // a directory
}

}  // namespace
}  // namespace quorvel
