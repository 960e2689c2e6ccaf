/*
 * Runs a child program with its standard output on a pipe, hands that output out line by line and
 * collects the exit status. ReadLine and WaitFor draw on one buffer of bytes not yet handed out,
 * and Wait records the reaping that the destructor checks before it sends a signal.
 */
#include "testserver/PeerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace quorvel::testserver {

PeerProcess::PeerProcess(const std::vector<std::string>& arguments,
                         const std::map<std::string, std::string>& environment) {
    if (arguments.empty()) throw std::invalid_argument("PeerProcess: no program");
    int pipeFds[2];
    // Close-on-exec keeps both pipe ends out of the program; the copy made on standard output
    // below does not carry the flag and stays open.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("PeerProcess: pipe");
    std::vector<char*> argv;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envStrings;
    for (char** entry = environ; *entry; ++entry) {
        const std::string line = *entry;
        // An inherited variable that the caller also sets is left out here, so the caller's value
        // is the only one.
        if (!environment.contains(line.substr(0, line.find('=')))) envStrings.push_back(line);
    }
    for (const auto& [name, value] : environment) envStrings.push_back(name + "=" + value);
    std::vector<char*> envp;
    // Pointers are taken only once envStrings is full, since a growing vector would move its
    // strings and leave them dangling.
    for (auto& line : envStrings) envp.push_back(line.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    const int result = ::posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    // The destructor does not run when a constructor throws, so the read end has to be closed
    // here.
    if (result != 0) {
        ::close(pipeFds[0]);
        throw std::runtime_error("PeerProcess: cannot start " + arguments[0]);
    }
    output_ = pipeFds[0];
}

PeerProcess::~PeerProcess() {
    // A reaped pid may already belong to another process, so it gets no signal.
    if (!reaped_) {
        ::kill(pid_, SIGTERM);
        if (!Wait(std::chrono::seconds(3))) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    ::close(output_);
}

std::optional<std::string> PeerProcess::ReadLine(std::chrono::milliseconds timeout) {
    const auto giveUp = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Buffered lines come first, even with no time left. After a read of "one\ntwo" this
        // returns "one", and "two" stays in pending_ until its newline arrives.
        if (const auto end = pending_.find('\n'); end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return line;
        }
        // Measured afresh each round, so interrupted polls and partial lines cannot stretch the
        // timeout.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        pollfd ready{output_, POLLIN, 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) return std::nullopt;
        char chunk[4096];
        const ssize_t got = ::read(output_, chunk, sizeof chunk);
        if (got <= 0) return std::nullopt;
        pending_.append(chunk, static_cast<std::size_t>(got));
    }
}

std::optional<std::string> PeerProcess::WaitFor(const std::string& prefix, std::chrono::milliseconds timeout) {
    const auto giveUp = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        auto line = ReadLine(left);
        if (!line) return std::nullopt;
        // Lines before the match are dropped, so prefixes must be awaited in the order they are
        // printed. Prefix "port " turns "port 8080" into "8080".
        if (line->starts_with(prefix)) return line->substr(prefix.size());
    }
}

std::optional<int> PeerProcess::Wait(std::chrono::milliseconds timeout) {
    const auto giveUp = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            reaped_ = true;
            // A death by signal becomes 128 plus its number, as in a shell: SIGTERM, 15, gives
            // 143.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (std::chrono::steady_clock::now() > giveUp) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::string SourceDirectory() {
    if (const char* dir = std::getenv("QUORVEL_SOURCE_DIR")) return dir;
    return ".";
}

}  // namespace quorvel::testserver
