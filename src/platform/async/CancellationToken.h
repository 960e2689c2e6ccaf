#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace quorvel {

namespace detail {
class CancellationState;
}

// Keeps an action registered on a token; destroying it unregisters the action. When the action is running on
// another thread at that moment, destruction waits for it to finish, so nothing it touches may go away under it.
class [[nodiscard]] CancellationRegistration {
public:
    CancellationRegistration() = default;
    CancellationRegistration(CancellationRegistration&& other) noexcept;
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
    ~CancellationRegistration();

private:
    friend class CancellationToken;
    CancellationRegistration(std::shared_ptr<detail::CancellationState> state, std::uint64_t id);
    void Unregister();

    std::shared_ptr<detail::CancellationState> state_;
    std::uint64_t id_ = 0;
};

// The listening side of a CancellationSource; cheap to copy and safe to use from any thread.
// A default-constructed token is never cancelled.
class CancellationToken {
public:
    CancellationToken() = default;

    bool IsCancellationRequested() const;
    bool CanBeCancelled() const { return state_ != nullptr; }
    // Throws OperationCancelled when cancellation was requested.
    void ThrowIfCancelled() const;
    // `action` runs exactly once, on the cancelling thread, when the source is cancelled; immediately, on this
    // thread, when it already was. A failure escaping it is logged.
    CancellationRegistration Register(std::function<void()> action) const;

private:
    friend class CancellationSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : state_(std::move(state)) {}

    std::shared_ptr<detail::CancellationState> state_;
};

}  // namespace quorvel
