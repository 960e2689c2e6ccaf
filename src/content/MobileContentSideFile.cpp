#include "content/MobileContentSideFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/async/OnWorker.h"
#include "platform/core/Errors.h"

namespace quorvel {
namespace {

[[noreturn]] void Fail(std::string_view what, const std::filesystem::path& path, int error) {
    throw IoError(std::string(what) + " " + path.filename().string() + ": " + std::strerror(error));
}

}  // namespace

MobileContentSideFile::MobileContentSideFile(const std::filesystem::path& path) : path_(path) {
    descriptor_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor_ < 0) Fail("Cannot create", path, errno);
    // A side file left by an earlier attempt keeps its mode when truncated: it is made the owner's alone too.
    if (::fchmod(descriptor_, 0600) != 0) Fail("Cannot create", path, errno);
}

MobileContentSideFile::~MobileContentSideFile() {
    // The flush under way uses the descriptor: it must not be closed, and perhaps reused, beneath it.
    if (flushing_.valid()) flushing_.wait();
    if (descriptor_ >= 0) ::close(descriptor_);
}

Task<void> MobileContentSideFile::Write(std::span<const std::uint8_t> bytes) {
    co_await OnWorker([&] { Append(bytes); });
}

void MobileContentSideFile::Append(std::span<const std::uint8_t> bytes) {
    hasher_.Update(bytes);
    written_ += bytes.size();
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            Fail("Cannot write", path_, errno);
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    // What has come so far is flushed on a thread of its own while the download goes on: a flush rather than
    // started writeback, which the kernel queues at low priority behind other writes and which leaves the disk's
    // cache to the final flush. One at a time: a step reached while one is under way waits for the next.
    if (written_ - flushedTo_ < FlushBytes) return;
    if (flushing_.valid()) {
        if (flushing_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        AwaitFlush();
    }
    flushing_ =
        std::async(std::launch::async, [descriptor = descriptor_] { return ::fdatasync(descriptor) == 0 ? 0 : errno; });
    flushedTo_ = written_;
}

void MobileContentSideFile::AwaitFlush() {
    // The kernel reports a failed write back to one flush only, so one that failed here fails the file for good.
    if (const int error = flushing_.get(); error != 0) Fail("Cannot write", path_, error);
}

Sha256Digest MobileContentSideFile::Finish() {
    if (digest_) return *digest_;
    if (flushing_.valid()) AwaitFlush();
    const int descriptor = descriptor_;
    descriptor_ = -1;
    const bool flushed = ::fsync(descriptor) == 0;
    const int error = errno;
    if (::close(descriptor) != 0 || !flushed) Fail("Cannot write", path_, flushed ? errno : error);
    digest_ = hasher_.Finish();
    return *digest_;
}

}  // namespace quorvel
