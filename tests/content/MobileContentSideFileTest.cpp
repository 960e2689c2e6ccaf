#include "content/MobileContentSideFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "platform/core/Crypto.h"
#include "platform/core/Errors.h"
#include "platform/core/TempDirectory.h"

namespace quorvel {
namespace {

TEST(MobileContentSideFile, HoldsWhatWasWrittenAndFinishGivesItsHash) {
    TempDirectory temp;
    const auto path = temp.path() / "pack.bundle.download";
    TempDirectory::Write(path, std::string(3 << 20, 'x'));  // an earlier attempt, longer than this one
    // Past the writeback step, in pieces that do not line up with it.
    std::string content;
    for (int i = 0; content.size() < MobileContentSideFile::WritebackBytes + (1 << 20); ++i) {
        content += std::string(100003, static_cast<char>('a' + i % 26));
    }
    MobileContentSideFile file(path);
    for (std::size_t at = 0; at < content.size(); at += 262144) {
        file.Append(Crypto::AsBytes(std::string_view(content).substr(at, 262144)));
    }
    const auto digest = file.Finish();
    EXPECT_EQ(digest, Crypto::Sha256(content));
    EXPECT_EQ(TempDirectory::Read(path), content);
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(file.Finish(), digest);  // closed once
}

TEST(MobileContentSideFile, AFileThatCannotBeCreatedFails) {
    TempDirectory temp;
    EXPECT_THROW(MobileContentSideFile(temp.path() / "missing/folder/pack.download"), IoError);
}

}  // namespace
}  // namespace quorvel
