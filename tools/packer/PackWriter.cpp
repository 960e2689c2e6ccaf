/*
 * Packs a folder into a zip whose bytes depend on the files' names and contents, not on when or in
 * which order they were found. All names are collected and checked before the old archive is
 * removed, so a folder that breaks a naming rule leaves that archive untouched. libzip then
 * gathers the entries, and the archive is written when it is closed.
 */
#include "packer/PackWriter.h"

#include <zip.h>

#include <map>
#include <memory>
#include <set>
#include <stdexcept>

#include "content/MobileContentAssets.h"

namespace quorvel {
namespace {

// 1 January 2000, a time every zip reader can store: packs do not depend on when they were built.
constexpr time_t FixedTime = 946684800;

// The text comes from the open archive handle, so this must run before the handle is discarded.
std::runtime_error ZipFailure(std::string_view what, zip_t* archive) {
    return std::runtime_error(std::string(what) + ": " + zip_strerror(archive));
}

}  // namespace

std::vector<std::string> PackWriter::WriteFolder(const std::filesystem::path& folder,
                                                 const std::filesystem::path& archive) {
    std::map<std::string, std::filesystem::path> entries;  // entry name -> file, in name order
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
        if (!item.is_regular_file()) continue;
        const std::string relative = std::filesystem::relative(item.path(), folder).generic_string();
        const std::string name = MobileContentAssets::AssetKey(relative);
        // The extension is cut off to form the asset key, so a file needs one. A name like
        // ".hidden" counts as having none.
        if (!item.path().has_extension()) throw std::runtime_error(relative + " has no extension naming its type");
        if (!name.starts_with("quorvel/")) throw std::runtime_error(relative + " is not below Quorvel/");
        if (!entries.emplace(name, item.path()).second)
            throw std::runtime_error(relative + " has the same lower-case name as another file");
    }

    // libzip writes no file at all for an archive without entries.
    if (entries.empty()) throw std::runtime_error(folder.string() + " holds no files");
    // ZIP_EXCL makes the open fail on an existing file, so the old archive has to go first.
    std::filesystem::remove(archive);
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_EXCL, &error);
    if (!zip) {
        zip_error_t details;
        zip_error_init_with_code(&details, error);
        // The message is copied before zip_error_fini releases the details it may point into.
        std::runtime_error failure("Cannot create " + archive.string() + ": " + zip_error_strerror(&details));
        zip_error_fini(&details);
        throw failure;
    }
    // Any throw below discards the pending archive without writing it.
    std::unique_ptr<zip_t, decltype(&zip_discard)> open(zip, zip_discard);

    std::set<std::string> keys;
    for (const auto& [name, file] : entries) {
        // Length -1: the whole file.
        zip_source_t* source = zip_source_file(zip, file.c_str(), 0, -1);
        if (!source) throw ZipFailure("Cannot read " + file.string(), zip);
        const zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        // The archive owns the source only once the add has succeeded; after a failure it must be
        // freed here.
        if (index < 0) {
            zip_source_free(source);
            throw ZipFailure("Cannot add " + name, zip);
        }
        // Without this the entry would carry a varying time, and the hash that names a published
        // pack would change with it.
        if (zip_file_set_mtime(zip, static_cast<zip_uint64_t>(index), FixedTime, 0) != 0)
            throw ZipFailure("Cannot date " + name, zip);
        // Only the last extension goes: "quorvel/maps/1.grid.bytes" gives "quorvel/maps/1.grid".
        // Files that differ only in extension share one key, which the set holds once.
        keys.insert(name.substr(0, name.size() - std::filesystem::path(name).extension().string().size()));
    }
    if (zip_close(zip) != 0) throw ZipFailure("Cannot write " + archive.string(), zip);
    // A successful close has already freed the handle, so the guard must let go of it; after a
    // failed close the guard still discards it.
    open.release();
    return {keys.begin(), keys.end()};
}

}  // namespace quorvel
