/*
 * Carries accounts, characters and warehouses between one JSON file and the live backend and
 * lobby. Open goes from file to memory and belongs before the first Save, because a Save replaces
 * the file with whatever memory holds at that moment. Save goes the other way, under a mutex that
 * covers both the snapshot and the write. The read and write errors caught here come back as a
 * line of text or as false rather than as exceptions.
 */
#include "testserver/StoredWorldFile.h"

#include <stdexcept>
#include <system_error>
#include <utility>

#include "platform/core/Errors.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "testserver/AccountBackend.h"
#include "testserver/GameLobby.h"
#include "testserver/StoredWorld.h"

namespace quorvel::testserver {
namespace {

// Keeps an existing file under another name; the line telling where.
std::string SetAside(const std::filesystem::path& path, const char* suffix) {
    std::filesystem::path aside = path;
    aside += suffix;
    std::error_code error;
    // The error_code overload does not throw; a failed rename yields an empty string, so the
    // caller's line never claims a kept copy that is not there.
    std::filesystem::rename(path, aside, error);
    return error ? "" : Text::Format(", the old file kept as {0}", aside.string());
}

}  // namespace

StoredWorldFile::StoredWorldFile(std::filesystem::path path, AccountBackend& backend, GameLobby& lobby)
    : path_(std::move(path)), backend_(backend), lobby_(lobby) {}

std::string StoredWorldFile::Open(bool fresh) {
    std::error_code error;
    const bool exists = std::filesystem::exists(path_, error);
    if (fresh) {
        const std::string aside = exists ? SetAside(path_, ".previous") : "";
        Save();
        return Text::Format("store: starting empty as asked, kept in {0}{1}", path_.string(), aside);
    }
    // Filled completely before anything is restored, so a file that fails to parse leaves the
    // backend and the lobby untouched.
    StoredWorld world;
    try {
        const std::optional<std::string> text = Files::ReadCapped(path_, StoredWorld::MaxBytes);
        if (!text) return Text::Format("store: starting empty, kept in {0}", path_.string());
        world = StoredWorld::Parse(*text);
    } catch (const std::runtime_error& failure) {  // FormatError, IoError
        return Text::Format("store: {0} could not be read ({1}); starting empty{2}", path_.string(), failure.what(),
                            SetAside(path_, ".unreadable"));
    }
    backend_.Restore(world.accounts);
    for (const StoredCharacter& stored : world.characters) lobby_.AddCharacter(stored.gameAccountId, stored.character);
    // Counted before the move below, after which the map's contents can no longer be relied on.
    const std::size_t warehouses = world.warehouses.size();
    lobby_.Warehouses().Restore(std::move(world.warehouses));
    return Text::Format("store: {0} account(s), {1} character(s) and {2} warehouse(s) from {3}", world.accounts.size(),
                        world.characters.size(), warehouses, path_.string());
}

bool StoredWorldFile::Save() {
    // Without one lock around both steps, a thread with an older snapshot could write last and
    // undo a newer change.
    const std::lock_guard lock(mutex_);
    const StoredWorld world{backend_.Accounts(), lobby_.StoredCharacters(), lobby_.Warehouses().Accounts()};
    try {
        Files::ReplaceAtomically(path_, world.Write());
        return true;
    } catch (const IoError& failure) {
        Log::Warning(Text::Format("store: {0} could not be written: {1}", path_.string(), failure.what()));
        return false;
    }
}

}  // namespace quorvel::testserver
