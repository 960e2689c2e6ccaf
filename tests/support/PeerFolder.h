#pragma once

#include <filesystem>
#include <string>

namespace quorvel {

// A private temporary folder for the files a peer program reads (a private key among them), removed with all it
// holds.
class PeerFolder {
public:
    explicit PeerFolder(const std::string& name);
    ~PeerFolder();
    PeerFolder(const PeerFolder&) = delete;
    PeerFolder& operator=(const PeerFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Writes `name` in the folder and returns its path; a secret file is readable by its owner only.
    std::filesystem::path Write(const std::string& name, const std::string& content, bool secret = false) const;

private:
    std::filesystem::path path_;
};

}  // namespace quorvel
