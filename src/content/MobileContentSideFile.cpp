#include "content/MobileContentSideFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/async/OnWorker.h"
#include "platform/core/Errors.h"

namespace quorvel {
namespace {

[[noreturn]] void Fail(std::string_view what, const std::filesystem::path& path) {
    throw IoError(std::string(what) + " " + path.filename().string() + ": " + std::strerror(errno));
}

}  // namespace

MobileContentSideFile::MobileContentSideFile(const std::filesystem::path& path) : path_(path) {
    descriptor_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor_ < 0) Fail("Cannot create", path);
    // A side file left by an earlier attempt keeps its mode when truncated: it is made the owner's alone too.
    if (::fchmod(descriptor_, 0600) != 0) Fail("Cannot create", path);
}

MobileContentSideFile::~MobileContentSideFile() {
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
            Fail("Cannot write", path_);
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    // Starts the disk writing what has come so far without waiting for it; a failure shows at the flush.
    if (written_ - handedOver_ >= WritebackBytes) {
        ::sync_file_range(descriptor_, static_cast<off_t>(handedOver_), static_cast<off_t>(written_ - handedOver_),
                          SYNC_FILE_RANGE_WRITE);
        handedOver_ = written_;
    }
}

Sha256Digest MobileContentSideFile::Finish() {
    if (digest_) return *digest_;
    const int descriptor = descriptor_;
    descriptor_ = -1;
    const bool flushed = ::fsync(descriptor) == 0;
    if (::close(descriptor) != 0 || !flushed) Fail("Cannot write", path_);
    digest_ = hasher_.Finish();
    return *digest_;
}

}  // namespace quorvel
