#include "net/WebSocket.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/error.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <chrono>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "net/SecureConnect.h"
#include "net/WebSocketFrames.h"
#include "platform/async/AbortOnCancel.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"

namespace quorvel {
namespace {

namespace asio = boost::asio;

constexpr std::size_t ReadBufferBytes = 16384;
// Reads in a row that do not wait their turn on the network thread: a send handed over while records stream in
// waits for two of them at most.
constexpr int ReadsAtOnce = 2;
constexpr const char* LostMessage = "The WebSocket connection was lost.";
constexpr const char* ProtocolMessage = "The WebSocket peer broke the protocol (close status {0}).";
constexpr const char* NotOpenMessage = "The WebSocket is not open for sending.";

}  // namespace

struct WebSocket::Impl : std::enable_shared_from_this<WebSocket::Impl> {
    Impl(std::unique_ptr<TlsStream> tls, double keepAliveSeconds)
        : stream(std::move(tls)),
          executor(stream->get_executor()),
          writeDone(executor, std::chrono::steady_clock::time_point::max()),
          keepAliveTimer(executor),
          keepAlive(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
              std::chrono::duration<double>(keepAliveSeconds))) {
        // A read that finds nothing waiting then answers would_block rather than blocking the thread.
        boost::system::error_code failed;
        stream->next_layer().non_blocking(true, failed);
        readsAtOnceAllowed = !failed;
    }

    State CurrentState() const { return state.load(); }

    void UpdateState() {
        if (state == State::Aborted) return;
        const bool sent = frames.CloseSent();
        const bool closeReceived = frames.CloseReceived();
        if (closeReceived && sent) {
            // Both close frames have passed: the handshake is over, and so is the connection.
            if (state != State::Closed) {
                AbortSocket(stream->next_layer());
                keepAliveTimer.cancel();
            }
            state = State::Closed;
        } else if (closeReceived) {
            state = State::CloseReceived;
        } else if (sent || closeQueued) {
            state = State::CloseSent;
        }
    }

    void Abort() {
        state = State::Aborted;
        AbortSocket(stream->next_layer());
        keepAliveTimer.cancel();
        writeDone.cancel();
    }

    [[noreturn]] void Fail(const std::string& message) {
        Abort();
        throw WebSocketError(message);
    }

    // The peer broke the protocol and the close frame saying why is framed: it goes out as far as the line allows,
    // then the line is dropped and the receive fails naming that status.
    Task<void> FailProtocol(std::uint16_t status) {
        try {
            co_await Flush();
        } catch (const WebSocketError&) {
        }
        Fail(Text::Format(ProtocolMessage, status));
    }

    // Writes whatever wslay has queued (the caller's message, pongs, a close answer). Only one write is ever in
    // flight; a caller arriving during another's write (or while writes are held) waits for it, and the writer
    // takes the newcomer's bytes along, so every caller returns only once its own bytes are out.
    // Unless `gathered`, a write first lets the work already waiting on this thread run, so that the sends started
    // meanwhile (several packets read in one frame, each answered) join it: one system call for all of them, not
    // one each. A caller that waited has had its bytes gathered by then.
    Task<void> Flush(bool gathered = false) {
        for (;;) {
            if (state == State::Aborted) throw WebSocketError(LostMessage);
            if (writing || held) {
                ++waiting;
                co_await writeDone.async_wait(asio::as_tuple(asio::use_awaitable));
                --waiting;
                gathered = true;
                continue;
            }
            if (!gathered) {
                writing = true;
                co_await asio::post(executor, asio::use_awaitable);
                WriteEnded();
                gathered = true;
                continue;
            }
            if (!frames.Frame()) Fail(LostMessage);
            auto& outbound = frames.Outbound();
            if (outbound.empty()) {
                // Past the close for a protocol fault nothing else goes out: the line is being dropped.
                if (frames.Stopped()) throw WebSocketError(LostMessage);
                UpdateState();
                co_return;
            }
            writing = true;
            batch.clear();
            batch.swap(outbound);
            auto [error, written] =
                co_await asio::async_write(*stream, asio::buffer(batch), asio::as_tuple(asio::use_awaitable));
            WriteEnded();
            if (error) Fail(LostMessage);
        }
    }

    // Wakes the callers waiting for the write, if any: a cancel costs the reactor's lock.
    void WriteEnded() {
        writing = false;
        if (waiting > 0) writeDone.cancel();
    }

    // Queues whole messages for the next write; false when nothing more may be sent.
    bool Queue(std::span<const std::span<const std::uint8_t>> messages, MessageType type) {
        if (state != State::Open && state != State::CloseReceived) return false;
        for (const auto message : messages) {
            if (!frames.QueueMessage(message, type)) return false;
        }
        return true;
    }

    // The held sends' messages leave together here and now, ahead of the work waiting on this thread; a write in
    // flight takes them along instead when it ends. Only a deadline needs the writer to wait for that write.
    void ReleaseWrites(const CancellationToken& deadline) {
        held = false;
        if (writing && !deadline.CanBeCancelled()) return;
        if (!writing && !frames.WantsToWrite()) {
            if (waiting > 0) writeDone.cancel();
            return;
        }
        asio::co_spawn(executor, WriteHeld(shared_from_this(), deadline), asio::detached);
    }

    // A failed write aborts the socket, which the held senders, woken by the abort, report.
    static Task<void> WriteHeld(std::shared_ptr<Impl> self, CancellationToken deadline) {
        const AbortOnCancel abort(deadline, self->executor, [impl = self.get()] { impl->Abort(); });
        try {
            co_await self->Flush(true);
        } catch (const WebSocketError&) {
        }
    }

    // Reads what the socket already holds without waiting, as long as the bytes keep coming: a receive that
    // finds them there is spared the trip through the thread's queue and its poll. Every few reads, and whenever
    // nothing waits, it answers would_block instead, so that the read waits its turn on the thread and the work
    // queued there meanwhile (sends above all) runs. Not while a write is in flight: the record layer may have
    // something of its own to write, which must not come between that write's bytes.
    std::pair<boost::system::error_code, std::size_t> ReadAtOnce() {
        boost::system::error_code error = asio::error::would_block;
        if (writing || !readsAtOnceAllowed || readsAtOnce == ReadsAtOnce) return {error, 0};
        const std::size_t count = stream->read_some(asio::buffer(readBuffer), error);
        if (!error) ++readsAtOnce;
        return {error, count};
    }

    // What a receive returns without reading: waiting message data, else the peer's close.
    std::optional<ReceiveResult> Received(std::span<std::uint8_t> buffer) {
        if (auto data = frames.TakeData(buffer)) return data;
        if (!frames.CloseReceived()) return std::nullopt;
        ReceiveResult result;
        result.type = MessageType::Close;
        result.endOfMessage = true;
        result.closeStatus = frames.CloseStatus();
        result.closeDescription = frames.CloseDescription();
        return result;
    }

    Task<ReceiveResult> Receive(std::span<std::uint8_t> buffer, CancellationToken cancellation) {
        // Most receives find their bytes waiting from an earlier read: they need no guard against cancellation.
        if (!cancellation.IsCancellationRequested()) {
            if (auto ready = Received(buffer)) co_return std::move(*ready);
        }
        // `self` keeps the object alive while the guard can abort it; the guard goes first.
        const auto self = shared_from_this();
        const AbortOnCancel abort(cancellation, executor, [this] { Abort(); });
        for (;;) {
            if (auto ready = Received(buffer)) co_return std::move(*ready);
            if (state == State::Aborted) throw WebSocketError(LostMessage);
            if (reading) throw WebSocketError("A WebSocket receive is already pending.");

            auto [error, count] = ReadAtOnce();
            if (error == asio::error::would_block) {
                readsAtOnce = 0;
                reading = true;
                std::tie(error, count) =
                    co_await stream->async_read_some(asio::buffer(readBuffer), asio::as_tuple(asio::use_awaitable));
                reading = false;
            }
            if (cancellation.IsCancellationRequested()) {
                // The bytes just read are dropped with the receive, so the stream can no longer be trusted: end
                // the connection as a cancellation that found the read still pending does.
                Abort();
                throw OperationCancelled();
            }
            if (error) Fail(LostMessage);
            // The first data goes straight into the caller's buffer.
            if (const auto fault = frames.Receive(std::span(readBuffer).first(count), buffer)) {
                co_await FailProtocol(*fault);
            }
            auto delivered = frames.TakeDelivered();
            // Pongs and the close answer go out before the receive returns; with nothing to answer, a send being
            // written meanwhile is not waited for.
            if (frames.WantsToWrite()) {
                co_await Flush();
            } else {
                UpdateState();
            }
            if (delivered) co_return std::move(*delivered);
        }
    }

    Task<void> Send(std::span<const std::span<const std::uint8_t>> messages, MessageType type,
                    CancellationToken cancellation) {
        const auto self = shared_from_this();
        const AbortOnCancel abort(cancellation, executor, [this] { Abort(); });
        if (!Queue(messages, type)) throw WebSocketError(NotOpenMessage);
        try {
            co_await Flush();
        } catch (const WebSocketError&) {
            if (cancellation.IsCancellationRequested()) throw OperationCancelled();
            throw;
        }
    }

    Task<void> CloseOutput(std::uint16_t status, std::string description, CancellationToken cancellation) {
        const auto self = shared_from_this();
        const AbortOnCancel abort(cancellation, executor, [this] { Abort(); });
        if (state == State::Aborted) throw WebSocketError(LostMessage);
        if (!closeQueued && !frames.CloseReceived()) {
            if (!frames.QueueClose(status, description)) throw WebSocketError(NotOpenMessage);
            closeQueued = true;
        }
        try {
            co_await Flush();
        } catch (const WebSocketError&) {
            if (cancellation.IsCancellationRequested()) throw OperationCancelled();
            throw;
        }
    }

    Task<void> KeepAlive() {
        const auto self = shared_from_this();
        for (;;) {
            keepAliveTimer.expires_after(keepAlive);
            auto [error] = co_await keepAliveTimer.async_wait(asio::as_tuple(asio::use_awaitable));
            if (error || state != State::Open) co_return;
            if (!frames.QueuePing()) {
                Log::Debug("WebSocket keep-alive stopped: nothing more may be sent.");
                co_return;
            }
            try {
                co_await Flush();
            } catch (const WebSocketError&) {
                co_return;
            }
        }
    }

    std::unique_ptr<TlsStream> stream;
    asio::any_io_executor executor;
    WebSocketFrames frames;
    std::atomic<State> state{State::Open};

    std::array<std::uint8_t, ReadBufferBytes> readBuffer{};
    bool reading = false;
    bool readsAtOnceAllowed = false;  // the socket does not block
    int readsAtOnce = 0;              // since the last read that waited its turn

    std::vector<std::uint8_t> batch;
    bool writing = false;
    bool held = false;
    int waiting = 0;               // callers waiting on writeDone
    asio::steady_timer writeDone;  // never expires; cancelled to wake callers waiting for a write
    bool closeQueued = false;

    asio::steady_timer keepAliveTimer;
    std::chrono::steady_clock::duration keepAlive;
};

namespace {

// A caller already on the socket's thread (the receive loop, sends from the network thread) runs the work there
// directly, without a hop through the executor. `start` makes the work's task: an unstarted task handed in as an
// argument would have to cross into this coroutine's frame first.
template <class Start, class Result = typename std::invoke_result_t<Start>::value_type>
Task<Result> OnSocketThread(asio::any_io_executor executor, Start start) {
    const bool here = co_await asio::this_coro::executor == executor;
    if constexpr (std::is_void_v<Result>) {
        if (here) {
            co_await start();
        } else {
            co_await asio::co_spawn(executor, start(), asio::use_awaitable);
        }
    } else {
        if (here) co_return co_await start();
        co_return co_await asio::co_spawn(executor, start(), asio::use_awaitable);
    }
}

}  // namespace

std::unique_ptr<WebSocket> OpenClientWebSocket(std::unique_ptr<TlsStream> stream, double keepAliveSeconds) {
    auto impl = std::make_shared<WebSocket::Impl>(std::move(stream), keepAliveSeconds);
    asio::co_spawn(impl->executor, impl->KeepAlive(), asio::detached);
    return std::make_unique<WebSocket>(std::move(impl));
}

WebSocket::WebSocket(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}

WebSocket::~WebSocket() {
    const auto executor = impl_->executor;
    asio::post(executor, [impl = std::move(impl_)] { impl->Abort(); });
}

void WebSocket::HoldWrites() {
    impl_->held = true;
}

bool WebSocket::QueueHeld(std::span<const std::span<const std::uint8_t>> messages, MessageType type) {
    return impl_->Queue(messages, type);
}

void WebSocket::ReleaseWrites(CancellationToken deadline) {
    impl_->ReleaseWrites(deadline);
}

WebSocket::State WebSocket::GetState() const {
    return impl_->CurrentState();
}

void WebSocket::Abort() {
    impl_->state = State::Aborted;
    asio::post(impl_->executor, [impl = impl_] { impl->Abort(); });
}

Task<WebSocket::ReceiveResult> WebSocket::Receive(std::span<std::uint8_t> buffer, CancellationToken cancellation) {
    return OnSocketThread(impl_->executor,
                          [impl = impl_.get(), buffer, cancellation] { return impl->Receive(buffer, cancellation); });
}

Task<void> WebSocket::Send(std::span<const std::uint8_t> message, MessageType type, CancellationToken cancellation) {
    // The message's span lives in the lambda, which the returned task keeps until the end.
    return OnSocketThread(impl_->executor, [impl = impl_.get(), message, type, cancellation] {
        return impl->Send(std::span(&message, 1), type, cancellation);
    });
}

Task<void> WebSocket::SendAll(std::span<const std::span<const std::uint8_t>> messages, MessageType type,
                              CancellationToken cancellation) {
    return OnSocketThread(impl_->executor, [impl = impl_.get(), messages, type, cancellation] {
        return impl->Send(messages, type, cancellation);
    });
}

Task<void> WebSocket::CloseOutput(std::uint16_t status, std::string description, CancellationToken cancellation) {
    return OnSocketThread(impl_->executor,
                          [impl = impl_.get(), status, description = std::move(description), cancellation]() mutable {
                              return impl->CloseOutput(status, std::move(description), cancellation);
                          });
}

}  // namespace quorvel
