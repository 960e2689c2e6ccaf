#pragma once

#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/assets/AssetCache.h"
#include "platform/assets/AssetType.h"
#include "platform/ui/Texture.h"

namespace quorvel {

// Resources by path without extension ("Quorvel/MobileTheme"), searched through an ordered list of mounted
// folders and zip archives: the overlay folder in front of the built-in resources/ folder, content packs
// wherever their caller puts them. Within one mount the type's extensions are tried in order before the
// next mount is searched. Loaded assets and misses are cached until the mounts change. Main thread only.
class Assets {
public:
    enum class MountPosition { Front, Back };

    // The built-in resources/ folder: `setting` when given, else $QUORVEL_SOURCE_DIR/resources, else the
    // nearest resources/ folder beside the executable or above it. Empty when none exists.
    static std::filesystem::path FindBuiltInFolder(const std::filesystem::path& setting = {});

    Assets();
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;
    ~Assets();

    // Adds a folder or zip archive, searched before (Front) or after (Back) everything mounted so far.
    // False, logged, when it cannot be opened or is mounted here already.
    bool Mount(const std::filesystem::path& source, MountPosition position);
    bool Unmount(const std::filesystem::path& source);
    // Mounted sources in search order.
    std::vector<std::filesystem::path> Mounts() const;

    // The raw contents of the first match (bytes, text, style sheet, model, audio), or null.
    std::shared_ptr<const std::string> Load(std::string_view path, AssetType type);
    // The decoded PNG with premultiplied alpha, or null when missing or unreadable.
    std::shared_ptr<const ui::Texture> LoadTexture(std::string_view path);
    // Reads the PNG at `path` now and decodes it on a thread of its own, so that a later LoadTexture of it finds it
    // decoded or waits only for the rest: for art the first frame shows, while slower things are set up.
    void PrefetchTexture(std::string_view path);

private:
    struct MountEntry {
        std::filesystem::path source;
        std::string mountPoint;
    };

    std::shared_ptr<const std::string> Read(std::string_view path, AssetType type) const;
    void ClearCaches();

    std::vector<MountEntry> mounts_;
    AssetCache<std::pair<AssetType, std::string>, std::string> contents_;
    AssetCache<std::string, ui::Texture> textures_;
    std::map<std::string, std::future<std::shared_ptr<ui::Texture>>> prefetched_;
};

}  // namespace quorvel
