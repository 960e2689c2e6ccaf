/*
 * Stands in for the network side of a game connection: a test queues packets with Receive, the app
 * takes them with TryRead, and what the app sends lands in `sent`. Both ways of sending go through
 * Record, so they share its rules on order and failure. Drop, Leave and Dispose only set flags,
 * which leaves the recorded packets readable afterwards.
 */
#include "support/RecordingConnection.h"

#include <algorithm>
#include <boost/asio/awaitable.hpp>

#include "app/AppServices.h"

namespace quorvel {

namespace {
Task<bool> Completed(bool result) {
    co_return result;
}
}  // namespace

// Never connected: the transport and host only matter to Connect.
RecordingConnection::RecordingConnection() : GameConnection(AppTransport(), AppBackendAuthority()) {}

std::vector<std::string> RecordingConnection::SentStartingWith(std::initializer_list<std::string_view> prefixes) const {
    std::vector<std::string> found;
    for (const std::string& packet : sent) {
        // A packet that matches several prefixes is listed once.
        for (std::string_view prefix : prefixes) {
            if (packet.starts_with(prefix)) {
                found.push_back(packet);
                break;
            }
        }
    }
    return found;
}

void RecordingConnection::Incoming::Push(const std::string& packet) {
    // A full ring is rotated so that its oldest packet is at slot 0 before it grows; otherwise the
    // new slots would split a wrapped run. With 16 slots full and the head at 5, slot 5 moves to
    // 0, the ring grows to 32 and the new packet goes to slot 16. The first push finds 0 slots and
    // makes 16.
    if (count_ == slots_.size()) {
        std::rotate(slots_.begin(), slots_.begin() + static_cast<std::ptrdiff_t>(head_), slots_.end());
        head_ = 0;
        slots_.resize(std::max<std::size_t>(16, 2 * slots_.size()));
    }
    slots_[(head_ + count_) % slots_.size()].assign(packet);
    ++count_;
}

bool RecordingConnection::Incoming::Pop(std::string& packet) {
    if (count_ == 0) return false;
    // Copying instead of moving leaves the slot its storage for a later push.
    packet.assign(slots_[head_]);
    head_ = (head_ + 1) % slots_.size();
    --count_;
    return true;
}

void RecordingConnection::Receive(const std::string& packet) {
    incoming.Push(packet);
    ++received;
}

void RecordingConnection::Receive(const std::vector<std::string>& packets) {
    for (const auto& packet : packets) Receive(packet);
}

void RecordingConnection::Drop(bool byServer) {
    active = false;
    serverEnded = byServer;
}

bool RecordingConnection::Record(std::string_view packet, std::optional<std::string_view> preceding) {
    if (!active || failSends) return false;
    for (const auto text : {preceding, std::optional(packet)}) {
        if (!text) continue;
        if (spare_.empty()) {
            sent.emplace_back(*text);
            continue;
        }
        // A text kept by ForgetSent is moved in and overwritten, so its storage is used again.
        sent.push_back(std::move(spare_.back()));
        spare_.pop_back();
        sent.back().assign(*text);
    }
    return true;
}

void RecordingConnection::ForgetSent() {
    for (auto& packet : sent) spare_.push_back(std::move(packet));
    sent.clear();
}

Task<bool> RecordingConnection::Send(std::string packet, std::optional<std::string> preceding) {
    // Record runs during the call itself, before the task exists, so the packet is recorded even
    // if the task is not awaited yet.
    return Completed(Record(packet, preceding));
}

void RecordingConnection::SendDetached(std::string_view packet, std::optional<std::string_view> preceding) {
    Record(packet, preceding);
}

bool RecordingConnection::TryRead(std::string& packet) {
    return incoming.Pop(packet);
}

Task<void> RecordingConnection::Leave() {
    left = true;
    Dispose();
    co_return;
}

void RecordingConnection::Dispose() {
    disposed = true;
    active = false;
}

}  // namespace quorvel
