/*
 * Picks the data directory and does whole-file reads and crash-safe replacements over POSIX calls.
 * A replacement goes through a side file in the same directory, and its steps (write, flush,
 * close, rename, flush the directory) depend on that order. Failed system calls surface as IoError
 * with the path and the errno text, while a file that does not exist is an ordinary empty result
 * for reads. The chosen directory is the one piece of shared state and is guarded by a mutex.
 */
#include "platform/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

#include "platform/core/Errors.h"

namespace quorvel {
namespace {

// An empty path means that no directory was chosen, so the default is worked out on each request.
struct DataDirectoryState {
    std::mutex mutex;
    std::filesystem::path chosen;
};

DataDirectoryState& State() {
    static DataDirectoryState state;
    return state;
}

std::filesystem::path DefaultDataDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "quorvel";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "quorvel";
    return std::filesystem::current_path() / "quorvel-data";
}

// Takes the error number as an argument, so callers read errno before the string building here can
// change it.
[[noreturn]] void Fail(std::string_view what, const std::filesystem::path& path, int error) {
    throw IoError(std::string(what) + " " + path.string() + ": " + std::strerror(error));
}

// Closes on every path out, including throws.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Gives up ownership: the destructor then sees -1 and closes nothing.
    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// One write may accept only part of the bytes, so the loop drops what was taken and goes on: if
// 4096 of 10000 bytes are written, the next call offers 5904. Empty input writes nothing.
void WriteAll(int fd, std::string_view bytes, const std::filesystem::path& path) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            // A signal interrupted the call before anything was written; the same bytes are
            // offered again.
            if (errno == EINTR) continue;
            Fail("Cannot write", path, errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// A rename changes the directory's entries, which flushing the file itself does not cover, so the
// directory gets its own fsync.
void SyncDirectory(const std::filesystem::path& directory) {
    FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) Fail("Cannot open", directory, errno);
    if (::fsync(fd.get()) != 0) Fail("Cannot flush", directory, errno);
}

}  // namespace

std::filesystem::path Files::DataDirectory() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.chosen.empty() ? DefaultDataDirectory() : state.chosen;
}

void Files::SetDataDirectory(std::filesystem::path directory) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.chosen = std::move(directory);
}

void Files::ReplaceAtomically(const std::filesystem::path& path, std::string_view bytes, std::string_view sideSuffix) {
    std::filesystem::path side = path;
    side += sideSuffix;
    // A bare file name has an empty parent, which can be neither created nor opened; "." stands
    // for it.
    std::filesystem::path directory = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) Fail("Cannot create", directory, error.value());
    try {
        FileDescriptor fd(::open(side.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        if (fd.get() < 0) Fail("Cannot create", side, errno);
        WriteAll(fd.get(), bytes, side);
        // Must come before the rename; otherwise a crash could leave the new name pointing at
        // content that never reached the disk.
        if (::fsync(fd.get()) != 0) Fail("Cannot flush", side, errno);
        // Closed by hand because the destructor ignores close errors. Release comes first, so the
        // descriptor is not closed a second time when this throws.
        if (::close(fd.Release()) != 0) Fail("Cannot close", side, errno);
        if (::rename(side.c_str(), path.c_str()) != 0) Fail("Cannot replace", path, errno);
    } catch (...) {
        ::unlink(side.c_str());
        throw;
    }
    // Outside the try block because the side file no longer exists under its own name; a throw
    // from here leaves the new content in place at the path.
    SyncDirectory(directory);
}

std::optional<std::string> Files::ReadCapped(const std::filesystem::path& path, std::size_t maxBytes) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) return std::nullopt;
        Fail("Cannot open", path, errno);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) Fail("Cannot inspect", path, errno);
    if (!S_ISREG(info.st_mode)) throw IoError("Not a regular file: " + path.string());
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) throw IoError("File too large: " + path.string());
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[16384];
    while (true) {
        ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            Fail("Cannot read", path, errno);
        }
        // Zero bytes read means the end of the file, which ends the loop even if the file shrank
        // after fstat.
        if (got == 0) break;
        // The file may have grown since fstat.
        if (bytes.size() + static_cast<std::size_t>(got) > maxBytes) throw IoError("File too large: " + path.string());
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    return bytes;
}

}  // namespace quorvel
