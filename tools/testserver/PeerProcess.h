#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::testserver {

// A third-party program run as a test peer (node, nginx): started with the given arguments and extra
// environment, its standard output read line by line. Destruction ends it (SIGTERM, then SIGKILL) and reaps it.
class PeerProcess {
public:
    PeerProcess(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& environment = {});
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    // The next line of its standard output, or nothing when it ends or the time passes first.
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Reads lines until one starts with `prefix`; returns the rest of that line.
    std::optional<std::string> WaitFor(const std::string& prefix,
                                       std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Waits for it to end by itself; its exit status, or nothing on time-out.
    std::optional<int> Wait(std::chrono::milliseconds timeout = std::chrono::seconds(10));

private:
    int pid_ = -1;
    int output_ = -1;
    std::string pending_;
    bool reaped_ = false;
};

// The source tree (QUORVEL_SOURCE_DIR when set, else the working directory), to find tests/peers.
std::string SourceDirectory();

}  // namespace quorvel::testserver
