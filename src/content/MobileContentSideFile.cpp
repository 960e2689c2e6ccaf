#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "content/MobileContentSideFile.h"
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
}

MobileContentSideFile::~MobileContentSideFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

void MobileContentSideFile::Write(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            Fail("Cannot write", path_);
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
}

void MobileContentSideFile::Finish() {
    if (descriptor_ < 0) return;
    const int descriptor = descriptor_;
    descriptor_ = -1;
    const bool flushed = ::fsync(descriptor) == 0;
    if (::close(descriptor) != 0 || !flushed) Fail("Cannot write", path_);
}

}  // namespace quorvel
