/*
 * Finds resources by extensionless path across an ordered list of mounted sources and caches what
 * it loads. A load first passes the path check, then looks in the cache, and only on a miss goes
 * through Read, which tries each mount in turn. Mounts are counted in a process-wide registry that
 * starts PhysFS with the first source and stops it after the last. Changing an object's mounts
 * empties its caches, since a path may then resolve to another file. Textures can be decoded ahead
 * on another thread and are collected by the next LoadTexture.
 */
#include "platform/assets/Assets.h"

#include <physfs.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <system_error>

#include "platform/assets/AssetPath.h"
#include "platform/assets/PngImage.h"
#include "platform/core/Log.h"

namespace quorvel {
namespace {

// Largest resource read into memory; anything bigger is not one of ours.
constexpr PHYSFS_sint64 MaxAssetBytes = 256 * 1024 * 1024;

std::string LastPhysfsError() {
    const char* text = PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode());
    return text ? text : "unknown error";
}

// Outside input may name resources; a path that could leave the mounted folders is refused, not searched.
bool Accept(std::string_view path) {
    if (AssetPath::IsSafe(path)) return true;
    // Only the first 80 characters are logged, as a refused path can be of any length.
    std::string shown(path.substr(0, 80));
    // Control characters from outside must not forge log lines.
    std::replace_if(
        shown.begin(), shown.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, '?');
    Log::Warning("Rejected resource path \"" + shown + "\"");
    return false;
}

// PhysFS keeps one process-wide search path. Every source is mounted once, at a mount point of its own, and
// shared by the Assets objects that use it; each object then searches only its own sources, in its own order.
class MountRegistry {
public:
    static MountRegistry& Instance() {
        static MountRegistry registry;
        return registry;
    }

    // The mount point of `source`, or empty when it cannot be mounted.
    std::string Acquire(const std::string& source) {
        // The lock covers starting and stopping PhysFS as well as the map, so one caller cannot
        // shut it down while another is mounting.
        std::lock_guard lock(mutex_);
        if (auto found = mounts_.find(source); found != mounts_.end()) {
            ++found->second.users;
            return found->second.mountPoint;
        }
        if (!PHYSFS_isInit() && !PHYSFS_init(nullptr)) {
            Log::Warning("Resource file system unavailable: " + LastPhysfsError());
            return {};
        }
        // Ids are not reused, even after a failed mount, so a mount point never comes to mean a
        // different source.
        std::string mountPoint = "m" + std::to_string(nextId_++);
        if (!PHYSFS_mount(source.c_str(), mountPoint.c_str(), 1)) {
            Log::Warning("Cannot mount resources from " + source + ": " + LastPhysfsError());
            // Undoes the start above when this would have been the first mount; the error text is
            // read before that, while PhysFS is still up.
            ShutDownWhenUnused();
            return {};
        }
        mounts_.emplace(source, Entry{mountPoint, 1});
        return mountPoint;
    }

    void Release(const std::string& source) {
        std::lock_guard lock(mutex_);
        auto found = mounts_.find(source);
        // With two users the first release only lowers the count to 1; the second reaches 0 and
        // unmounts. An unknown source is ignored.
        if (found == mounts_.end() || --found->second.users > 0) return;
        PHYSFS_unmount(source.c_str());
        mounts_.erase(found);
        ShutDownWhenUnused();
    }

private:
    struct Entry {
        std::string mountPoint;
        int users;
    };

    void ShutDownWhenUnused() {
        if (mounts_.empty() && PHYSFS_isInit()) PHYSFS_deinit();
    }

    std::mutex mutex_;
    std::map<std::string, Entry> mounts_;
    std::uint64_t nextId_ = 1;
};

// One spelling per source, so the same folder reached two ways is one mount.
std::string CanonicalSource(const std::filesystem::path& source) {
    // With an error code the call reports failure instead of throwing, and the source is then used
    // as it was spelled.
    std::error_code error;
    auto canonical = std::filesystem::weakly_canonical(source, error);
    return (error ? source : canonical).string();
}

std::filesystem::path ExecutableFolder() {
    std::error_code error;
    auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : executable.parent_path();
}

bool IsResourcesFolder(const std::filesystem::path& folder) {
    std::error_code error;
    return !folder.empty() && std::filesystem::is_directory(folder, error);
}

}  // namespace

std::filesystem::path Assets::FindBuiltInFolder(const std::filesystem::path& setting) {
    // An explicit setting is final: when it is not a folder the result is empty, with no fallback
    // to the places below.
    if (!setting.empty()) return IsResourcesFolder(setting) ? setting : std::filesystem::path();
    if (const char* sourceDir = std::getenv("QUORVEL_SOURCE_DIR"); sourceDir && *sourceDir) {
        auto folder = std::filesystem::path(sourceDir) / "resources";
        if (IsResourcesFolder(folder)) return folder;
    }
    // The executable sits in the build tree (build/<preset>/...) or beside an installed resources/ folder.
    for (auto folder = ExecutableFolder(); !folder.empty(); folder = folder.parent_path()) {
        if (IsResourcesFolder(folder / "resources")) return folder / "resources";
        // The root is its own parent, so without this check the climb would never end.
        if (folder == folder.parent_path()) break;
    }
    return {};
}

Assets::Assets() = default;

Assets::~Assets() {
    // Gives back the one use per source that Mount acquired; the stored source is the same
    // canonical spelling the registry uses as its key.
    for (const auto& mount : mounts_) MountRegistry::Instance().Release(mount.source.string());
}

bool Assets::Mount(const std::filesystem::path& source, MountPosition position) {
    std::string canonical = CanonicalSource(source);
    // An object holds each source at most once, so a single Release in Unmount or the destructor
    // balances its Acquire.
    bool mounted =
        std::any_of(mounts_.begin(), mounts_.end(), [&](const MountEntry& mount) { return mount.source == canonical; });
    if (mounted) {
        Log::Warning("Resources from " + canonical + " are mounted already");
        return false;
    }
    std::string mountPoint = MountRegistry::Instance().Acquire(canonical);
    if (mountPoint.empty()) return false;
    MountEntry entry{canonical, std::move(mountPoint)};
    // Position in this list is the search priority: a source put in front hides files of the same
    // name in later ones.
    mounts_.insert(position == MountPosition::Front ? mounts_.begin() : mounts_.end(), std::move(entry));
    // Remembered misses must go too, or a path that failed before would stay null although the new
    // source has it.
    ClearCaches();
    return true;
}

bool Assets::Unmount(const std::filesystem::path& source) {
    std::string canonical = CanonicalSource(source);
    auto found = std::find_if(mounts_.begin(), mounts_.end(),
                              [&](const MountEntry& mount) { return mount.source == canonical; });
    if (found == mounts_.end()) return false;
    MountRegistry::Instance().Release(canonical);
    mounts_.erase(found);
    ClearCaches();
    return true;
}

std::vector<std::filesystem::path> Assets::Mounts() const {
    std::vector<std::filesystem::path> sources;
    for (const auto& mount : mounts_) sources.push_back(mount.source);
    return sources;
}

std::shared_ptr<const std::string> Assets::Load(std::string_view path, AssetType type) {
    if (!Accept(path)) return nullptr;
    // The type is part of the key because the same path can name different files, such as a .txt
    // for Text and a .bytes for Bytes.
    return contents_.GetOrLoad({type, std::string(path)}, [&] { return Read(path, type); });
}

std::shared_ptr<const ui::Texture> Assets::LoadTexture(std::string_view path) {
    if (!Accept(path)) return nullptr;
    return textures_.GetOrLoad(std::string(path), [&]() -> std::shared_ptr<const ui::Texture> {
        std::shared_ptr<ui::Texture> texture;
        // Extracting removes the prefetch entry, as its result moves into textures_; get() waits
        // if decoding is still running.
        if (auto prefetch = prefetched_.extract(std::string(path))) {
            texture = prefetch.mapped().get();
        } else {
            // The encoded bytes are not kept: only the decoded texture is cached.
            auto bytes = Read(path, AssetType::Texture);
            if (!bytes) return nullptr;
            texture = PngImage::Decode(*bytes);
        }
        // A failed decode is cached as null, so this warning comes once per path until the caches
        // are cleared.
        if (!texture) Log::Warning("Resource " + std::string(path) + " is not a readable PNG image");
        return texture;
    });
}

void Assets::PrefetchTexture(std::string_view path) {
    if (!Accept(path)) return;
    std::string key(path);
    if (textures_.Contains(key) || prefetched_.contains(key)) return;
    // Reading stays on the calling thread; the task gets only the bytes, which it keeps alive
    // itself, and touches neither the mounts nor the caches.
    auto bytes = Read(path, AssetType::Texture);
    // A missing file is not remembered here; a later LoadTexture searches again and records the
    // miss.
    if (!bytes) return;
    prefetched_.emplace(std::move(key),
                        std::async(std::launch::async, [bytes = std::move(bytes)] { return PngImage::Decode(*bytes); }));
}

std::shared_ptr<const std::string> Assets::Read(std::string_view path, AssetType type) const {
    for (const auto& mount : mounts_) {
        // All extensions are tried in one mount before the next: Text "a/b" with mounts m1 and m2
        // looks for m1/a/b.txt, m1/a/b.json, then m2/a/b.txt.
        for (std::string_view extension : AssetExtensions(type)) {
            std::string name = mount.mountPoint + "/" + std::string(path) + std::string(extension);
            PHYSFS_Stat stat;
            if (!PHYSFS_stat(name.c_str(), &stat) || stat.filetype != PHYSFS_FILETYPE_REGULAR) continue;
            std::unique_ptr<PHYSFS_File, int (*)(PHYSFS_File*)> file(PHYSFS_openRead(name.c_str()), PHYSFS_close);
            // A failed open becomes -1, the value PhysFS gives for an unknown length, so one check
            // handles both. An empty file has length 0 and loads as an empty string, not null.
            PHYSFS_sint64 length = file ? PHYSFS_fileLength(file.get()) : -1;
            if (length < 0 || length > MaxAssetBytes) {
                Log::Warning("Cannot read resource " + std::string(path) + std::string(extension) + " from " +
                             mount.source.string());
                continue;
            }
            auto contents = std::make_shared<std::string>(static_cast<std::size_t>(length), '\0');
            if (PHYSFS_readBytes(file.get(), contents->data(), static_cast<PHYSFS_uint64>(length)) != length) {
                Log::Warning("Cannot read resource " + std::string(path) + std::string(extension) + ": " +
                             LastPhysfsError());
                // A short read discards the partial contents and the search goes on, so a later
                // extension or mount can still supply the resource.
                continue;
            }
            return contents;
        }
    }
    return nullptr;
}

void Assets::ClearCaches() {
    contents_.Clear();
    textures_.Clear();
    // Destroying a pending std::async future waits for its task, so this can block until running
    // decodes finish.
    prefetched_.clear();
}

}  // namespace quorvel
