#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/GameConnection.h"

namespace quorvel {

// A game connection for application tests: packets are queued by the test, and everything the client sends is
// recorded at the moment Send is called, the preceding packet first.
class RecordingConnection : public GameConnection {
public:
    RecordingConnection();

    // Packets queued by the test, oldest first, in slots that are reused: each is copied in on arrival and out on
    // reading, as the real connection's hand-over does, so that a steady stream allocates nothing.
    class Incoming {
    public:
        std::size_t size() const { return count_; }
        bool empty() const { return count_ == 0; }
        void Push(const std::string& packet);
        bool Pop(std::string& packet);

    private:
        std::vector<std::string> slots_;
        std::size_t head_ = 0;
        std::size_t count_ = 0;
    };

    std::vector<std::string> sent;
    Incoming incoming;
    bool active = true;
    // Sends do not go out (nothing is recorded) while the connection stays open.
    bool failSends = false;
    bool serverEnded = false;
    int received = 0;
    bool disposed = false;
    bool left = false;

    // What was sent that starts with one of the prefixes, in order.
    std::vector<std::string> SentStartingWith(std::initializer_list<std::string_view> prefixes) const;
    // Queues packets as if the server had sent them.
    void Receive(const std::string& packet);
    void Receive(const std::vector<std::string>& packets);
    // The connection ends, by the server's normal closure or not.
    void Drop(bool byServer = false);

    // Empties `sent` keeping its texts' storage for the next sends, as a real connection keeps its buffers.
    void ForgetSent();

    Task<bool> Send(std::string packet, std::optional<std::string> preceding = std::nullopt) override;
    void SendDetached(std::string_view packet, std::optional<std::string_view> preceding = std::nullopt) override;
    bool TryRead(std::string& packet) override;
    bool Active() const override { return active; }
    bool ServerEnded() const override { return serverEnded; }
    int ReceivedPackets() const override { return received; }
    Task<void> Leave() override;
    void Dispose() override;

private:
    bool Record(std::string_view packet, std::optional<std::string_view> preceding);

    std::vector<std::string> spare_;
};

}  // namespace quorvel
