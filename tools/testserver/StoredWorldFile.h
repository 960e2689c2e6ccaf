#pragma once

#include <filesystem>
#include <mutex>
#include <string>

namespace quorvel::testserver {

class AccountBackend;
class GameLobby;

// The file the stand-in program keeps its world store in (StoredWorld), so that a local run finds the accounts
// and characters of the last one: read once at start, written again (atomically) after every change. Save is
// safe to call from the server's connection threads, outside the backend's and the lobby's locks.
class StoredWorldFile {
public:
    StoredWorldFile(std::filesystem::path path, AccountBackend& backend, GameLobby& lobby);

    // Puts what the file holds into the backend and the lobby. With `fresh` the run starts empty and an existing
    // file is kept aside as "<name>.previous"; a file that cannot be read is kept aside as "<name>.unreadable" and
    // the run starts empty too. Returns a line saying which.
    std::string Open(bool fresh);
    // Writes what the backend and the lobby hold now; false when the file cannot be written (the old one stays).
    bool Save();

private:
    std::filesystem::path path_;
    AccountBackend& backend_;
    GameLobby& lobby_;
    std::mutex mutex_;
};

}  // namespace quorvel::testserver
