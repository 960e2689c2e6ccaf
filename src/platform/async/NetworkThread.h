#pragma once

#include <functional>
#include <memory>

namespace boost::asio {
class io_context;
}

namespace quorvel {

// The one thread that runs sockets, TLS, network timers and receive loops, on an io_context of its own.
// Started on construction; destruction stops it, joins it and drops what was still waiting, so the I/O objects
// living on it must be gone first. The io_context itself is reached through NetworkContext.h (net/ only).
class NetworkThread {
public:
    NetworkThread();
    ~NetworkThread();
    NetworkThread(const NetworkThread&) = delete;
    NetworkThread& operator=(const NetworkThread&) = delete;

    // From any thread: runs `action` on the network thread.
    void Post(std::function<void()> action);
    bool IsNetworkThread() const;

private:
    friend boost::asio::io_context& NetworkContext(NetworkThread& thread);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace quorvel
