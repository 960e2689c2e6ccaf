/*
 * Writes downloads through MobileContentSideFile piece by piece and checks the bytes on disk, the
 * hash from Finish, the file mode and the errors. The content is long enough to cross several
 * flush steps, and a named pipe stands in for a file that cannot be flushed.
 */
#include "content/MobileContentSideFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/core/Crypto.h"
#include "platform/core/Errors.h"
#include "platform/core/TempDirectory.h"

namespace quorvel {
namespace {

constexpr std::size_t Piece = 262144;

// Past several flush steps, in pieces that do not line up with them.
std::string Content() {
    std::string content;
    for (int i = 0; content.size() < 2 * MobileContentSideFile::FlushBytes + (1 << 20); ++i) {
        // The letter changes every 100003 bytes, so the first piece of 262144 bytes already holds
        // a, b and c. A lost, repeated or swapped piece would therefore show.
        content += std::string(100003, static_cast<char>('a' + i % 26));
    }
    return content;
}

void AppendAll(MobileContentSideFile& file, std::string_view content) {
    for (std::size_t at = 0; at < content.size(); at += Piece) {
        // The last piece is shorter, as substr stops at the end.
        file.Append(Crypto::AsBytes(content.substr(at, Piece)));
    }
}

TEST(MobileContentSideFile, HoldsWhatWasWrittenAndFinishGivesItsHash) {
    TempDirectory temp;
    const auto path = temp.path() / "pack.bundle.download";
    TempDirectory::Write(path, std::string(3 << 20, 'x'));  // an earlier attempt, longer than this one
    const std::string content = Content();
    MobileContentSideFile file(path);
    AppendAll(file, content);
    const auto digest = file.Finish();
    EXPECT_EQ(digest, Crypto::Sha256(content));
    EXPECT_EQ(TempDirectory::Read(path), content);
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    // The mask keeps only the permission bits: the owner may read and write, nobody else.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(file.Finish(), digest);  // closed once
}

TEST(MobileContentSideFile, AFileLeftUnfinishedKeepsWhatWasWritten) {
    TempDirectory temp;
    const auto path = temp.path() / "pack.bundle.download";
    const std::string content = Content();
    {
        // The inner scope destroys the object before the file is read, without a call to Finish.
        MobileContentSideFile file(path);
        AppendAll(file, content);
    }
    EXPECT_EQ(TempDirectory::Read(path), content);
}

// A pipe takes the writes but no flush: the flushes behind the download fail, and the file with them.
TEST(MobileContentSideFile, AFileThatCannotBeFlushedFails) {
    TempDirectory temp;
    const auto path = temp.path() / "pack.bundle.download";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // The reader opens first and without blocking, because opening a pipe for writing waits for a
    // reader.
    const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    std::atomic<bool> stop = false;
    // A pipe holds little, so without this thread the writes would block.
    std::thread drain([&] {
        std::string sink(65536, '\0');
        pollfd ready{reader, POLLIN, 0};
        while (!stop) {
            // The 10 ms timeout lets the loop notice stop when no data arrives.
            if (::poll(&ready, 1, 10) > 0) (void)!::read(reader, sink.data(), sink.size());
        }
    });
    {
        // The object is destroyed while the pipe is still being drained.
        MobileContentSideFile file(path);
        EXPECT_THROW(
            {
                AppendAll(file, Content());
                file.Finish();
            },
            IoError);
    }
    stop = true;
    // Joining before the close keeps the thread from using a closed descriptor.
    drain.join();
    ::close(reader);
}

TEST(MobileContentSideFile, AFileThatCannotBeCreatedFails) {
    TempDirectory temp;
    // Missing parent folders are not created, and the constructor itself throws.
    EXPECT_THROW(MobileContentSideFile(temp.path() / "missing/folder/pack.download"), IoError);
}

}  // namespace
}  // namespace quorvel
