/*
 * Makes a uniquely named temporary folder, writes files into it and deletes it on destruction.
 */
#include "support/PeerFolder.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>

namespace quorvel {

PeerFolder::PeerFolder(const std::string& name) {
    std::string pattern = (std::filesystem::temp_directory_path() / ("quorvel-" + name + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so afterwards the pattern holds the real path.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    path_ = pattern;
}

PeerFolder::~PeerFolder() {
    // With an error code, a failed removal does not throw from the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path PeerFolder::Write(const std::string& name, const std::string& content, bool secret) const {
    const auto file = path_ / name;
    std::ofstream(file, std::ios::binary) << content;
    if (secret) std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    return file;
}

}  // namespace quorvel
