#include "net/WebSocket.h"

#include <wslay/wslay.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <chrono>
#include <deque>
#include <vector>

#include "net/SecureConnect.h"
#include "platform/async/AbortOnCancel.h"
#include "platform/core/Crypto.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"

namespace quorvel {
namespace {

namespace asio = boost::asio;

constexpr std::size_t ReadBufferBytes = 16384;
constexpr const char* LostMessage = "The WebSocket connection was lost.";
constexpr const char* ProtocolMessage = "The WebSocket peer broke the protocol (close status {0}).";
constexpr const char* NotOpenMessage = "The WebSocket is not open for sending.";

bool IsDataOpcode(std::uint8_t opcode) {
    return opcode == WSLAY_CONTINUATION_FRAME || opcode == WSLAY_TEXT_FRAME || opcode == WSLAY_BINARY_FRAME;
}

// The statuses a peer may put in a close frame (RFC 6455, 7.4); any other is a protocol error, answered by wslay.
bool IsValidCloseStatus(std::uint16_t status) {
    return (status >= 1000 && status <= 1011 && status != 1004 && status != 1005 && status != 1006) ||
           (status >= 3000 && status <= 4999);
}

// A masked close frame with `status`, framed by wslay's frame layer.
std::vector<std::uint8_t> ClientCloseFrame(std::uint16_t status) {
    std::vector<std::uint8_t> frame;
    wslay_frame_callbacks callbacks{};
    callbacks.send_callback = [](const std::uint8_t* data, std::size_t length, int, void* user) -> ssize_t {
        auto& bytes = *static_cast<std::vector<std::uint8_t>*>(user);
        bytes.insert(bytes.end(), data, data + length);
        return static_cast<ssize_t>(length);
    };
    callbacks.genmask_callback = [](std::uint8_t* buffer, std::size_t length, void*) -> int {
        Crypto::RandomBytes(std::span<std::uint8_t>(buffer, length));
        return 0;
    };
    wslay_frame_context_ptr context = nullptr;
    if (wslay_frame_context_init(&context, &callbacks, &frame) != 0) throw std::bad_alloc();
    const std::array<std::uint8_t, 2> payload{static_cast<std::uint8_t>(status >> 8),
                                              static_cast<std::uint8_t>(status & 0xFF)};
    wslay_frame_iocb iocb{};
    iocb.fin = 1;
    iocb.opcode = WSLAY_CONNECTION_CLOSE;
    iocb.mask = 1;
    iocb.payload_length = payload.size();
    iocb.data = payload.data();
    iocb.data_length = payload.size();
    const auto sent = wslay_frame_send(context, &iocb);
    wslay_frame_context_free(context);
    if (sent != static_cast<ssize_t>(payload.size())) throw std::logic_error("A close frame could not be framed.");
    return frame;
}

}  // namespace

struct WebSocket::Impl : std::enable_shared_from_this<WebSocket::Impl> {
    struct Chunk {
        MessageType type;
        std::vector<std::uint8_t> bytes;
        std::size_t taken = 0;
        bool end = false;
    };

    Impl(std::unique_ptr<TlsStream> tls, double keepAliveSeconds)
        : stream(std::move(tls)),
          executor(stream->get_executor()),
          writeDone(executor, std::chrono::steady_clock::time_point::max()),
          keepAliveTimer(executor),
          keepAlive(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
              std::chrono::duration<double>(keepAliveSeconds))) {
        wslay_event_callbacks callbacks{};
        callbacks.recv_callback = [](wslay_event_context_ptr context, std::uint8_t* buffer, std::size_t length, int,
                                     void* user) -> ssize_t {
            auto& self = *static_cast<Impl*>(user);
            if (self.inbound.empty()) {
                wslay_event_set_error(context, WSLAY_ERR_WOULDBLOCK);
                return -1;
            }
            const std::size_t count = std::min(length, self.inbound.size());
            std::copy_n(self.inbound.begin(), count, buffer);
            self.inbound = self.inbound.subspan(count);
            return static_cast<ssize_t>(count);
        };
        callbacks.send_callback = [](wslay_event_context_ptr, const std::uint8_t* data, std::size_t length, int,
                                     void* user) -> ssize_t {
            auto& self = *static_cast<Impl*>(user);
            self.outbound.insert(self.outbound.end(), data, data + length);
            return static_cast<ssize_t>(length);
        };
        callbacks.genmask_callback = [](wslay_event_context_ptr, std::uint8_t* buffer, std::size_t length,
                                        void*) -> int {
            Crypto::RandomBytes(std::span<std::uint8_t>(buffer, length));
            return 0;
        };
        callbacks.on_frame_recv_start_callback = [](wslay_event_context_ptr context,
                                                    const wslay_event_on_frame_recv_start_arg* arg, void* user) {
            auto& self = *static_cast<Impl*>(user);
            self.frameIsData = IsDataOpcode(arg->opcode);
            self.frameIsClose = arg->opcode == WSLAY_CONNECTION_CLOSE;
            self.frameFin = arg->fin != 0;
            if (self.frameIsData) {
                // Checked on what each frame announces, before any of its payload is taken.
                self.messageBytes =
                    (arg->opcode == WSLAY_CONTINUATION_FRAME ? self.messageBytes : 0) + arg->payload_length;
                if (self.messageBytes > MaxMessageBytes) self.Refuse(context, WSLAY_CODE_MESSAGE_TOO_BIG);
            }
            if (self.frameIsClose) self.closePayload.clear();
            if (arg->opcode == WSLAY_TEXT_FRAME) self.messageType = MessageType::Text;
            if (arg->opcode == WSLAY_BINARY_FRAME) self.messageType = MessageType::Binary;
        };
        callbacks.on_frame_recv_chunk_callback = [](wslay_event_context_ptr,
                                                    const wslay_event_on_frame_recv_chunk_arg* arg, void* user) {
            auto& self = *static_cast<Impl*>(user);
            if (self.refused) return;
            if (self.frameIsClose) {
                // At most 125 bytes: a control frame.
                self.closePayload.insert(self.closePayload.end(), arg->data, arg->data + arg->data_length);
                return;
            }
            if (!self.frameIsData || arg->data_length == 0) return;
            if (self.chunks.empty() || self.chunks.back().end) self.chunks.push_back({self.messageType, {}});
            auto& bytes = self.chunks.back().bytes;
            bytes.insert(bytes.end(), arg->data, arg->data + arg->data_length);
        };
        callbacks.on_frame_recv_end_callback = [](wslay_event_context_ptr context, void* user) {
            auto& self = *static_cast<Impl*>(user);
            if (self.refused) return;
            if (self.frameIsClose) {
                self.AnswerClose(context);
                return;
            }
            if (!self.frameIsData || !self.frameFin) return;
            if (self.chunks.empty() || self.chunks.back().end) self.chunks.push_back({self.messageType, {}});
            self.chunks.back().end = true;
        };
        callbacks.on_msg_recv_callback = [](wslay_event_context_ptr, const wslay_event_on_msg_recv_arg* arg,
                                            void* user) {
            auto& self = *static_cast<Impl*>(user);
            if (self.refused || arg->opcode != WSLAY_CONNECTION_CLOSE) return;
            self.closeReceived = true;
            if (arg->status_code != 0) self.closeStatus = arg->status_code;
            if (arg->msg_length > 2) {
                self.closeDescription.assign(reinterpret_cast<const char*>(arg->msg) + 2, arg->msg_length - 2);
            }
        };
        if (wslay_event_context_client_init(&context, &callbacks, this) != 0) throw std::bad_alloc();
        // Data arrives as it comes, not buffered per message: the reader bounds what it keeps, and the start of
        // each frame bounds the message (wslay would check single frames only).
        wslay_event_config_set_no_buffering(context, 1);
    }

    ~Impl() { wslay_event_context_free(context); }

    State CurrentState() const { return state.load(); }

    // The peer's whole close frame is in; wslay would next queue an answer repeating the peer's status and
    // reason. Ours goes first, so wslay's is dropped: the peer's status (1000 when it gave none) and no
    // description. A status the peer may not send is left to wslay, which answers it as a protocol error.
    void AnswerClose(wslay_event_context_ptr context) {
        if (closePayload.size() == 1) {
            // A body, when there is one, starts with a two-byte status.
            Refuse(context, WSLAY_CODE_PROTOCOL_ERROR);
            return;
        }
        std::uint16_t status = 1000;
        if (closePayload.size() >= 2) {
            status = static_cast<std::uint16_t>(closePayload[0] << 8 | closePayload[1]);
            if (!IsValidCloseStatus(status)) return;
        }
        // Refused only when our own close is already queued or sent, which then is the answer.
        wslay_event_queue_close(context, status, nullptr, 0);
    }

    // A fault wslay lets through, found in one of its callbacks: our close goes first (wslay's own, should it
    // find something too, is then refused), and nothing more is read or delivered.
    void Refuse(wslay_event_context_ptr context, std::uint16_t status) {
        refused = true;
        wslay_event_queue_close(context, status, nullptr, 0);
        wslay_event_shutdown_read(context);
    }

    void UpdateState() {
        if (state == State::Aborted) return;
        const bool sent = wslay_event_get_close_sent(context) != 0;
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

    // The peer broke the protocol: the close frame saying why goes out (as far as the line allows), then the line
    // is dropped and the receive fails with that status. `framed` is the status of a fault wslay's frame layer
    // found, for which wslay queues a close without any: that close is ours to frame, and wslay sends nothing
    // more.
    Task<void> FailProtocol(std::optional<std::uint16_t> framed) {
        if (framed) {
            const auto frame = ClientCloseFrame(*framed);
            outbound.insert(outbound.end(), frame.begin(), frame.end());
            framingStopped = true;
        }
        try {
            co_await Flush();
        } catch (const WebSocketError&) {
        }
        const std::uint16_t status = framed.value_or(wslay_event_get_status_code_sent(context));
        Fail(Text::Format(ProtocolMessage, status));
    }

    // Writes whatever wslay has queued (the caller's message, pongs, a close answer). Only one write is ever in
    // flight; a caller arriving during another's write waits for it, and the writer takes the newcomer's bytes
    // along, so every caller returns only once its own bytes are out.
    Task<void> Flush() {
        for (;;) {
            if (state == State::Aborted) throw WebSocketError(LostMessage);
            if (writing) {
                co_await writeDone.async_wait(asio::as_tuple(asio::use_awaitable));
                continue;
            }
            if (!framingStopped && wslay_event_send(context) != 0) Fail(LostMessage);
            if (outbound.empty()) {
                // Past our own close for a protocol fault nothing else goes out: the line is being dropped.
                if (framingStopped) throw WebSocketError(LostMessage);
                UpdateState();
                co_return;
            }
            writing = true;
            batch.clear();
            batch.swap(outbound);
            auto [error, written] =
                co_await asio::async_write(*stream, asio::buffer(batch), asio::as_tuple(asio::use_awaitable));
            writing = false;
            writeDone.cancel();
            if (error) Fail(LostMessage);
        }
    }

    Task<ReceiveResult> Receive(std::span<std::uint8_t> buffer, CancellationToken cancellation) {
        const auto self = shared_from_this();
        const AbortOnCancel abort(cancellation, executor, [self] { self->Abort(); });
        for (;;) {
            if (!chunks.empty()) {
                auto& chunk = chunks.front();
                const std::size_t count = std::min(buffer.size(), chunk.bytes.size() - chunk.taken);
                std::copy_n(chunk.bytes.begin() + static_cast<std::ptrdiff_t>(chunk.taken), count, buffer.begin());
                chunk.taken += count;
                ReceiveResult result;
                result.type = chunk.type;
                result.count = count;
                if (chunk.taken == chunk.bytes.size()) {
                    result.endOfMessage = chunk.end;
                    chunks.pop_front();
                }
                co_return result;
            }
            if (closeReceived) {
                ReceiveResult result;
                result.type = MessageType::Close;
                result.endOfMessage = true;
                result.closeStatus = closeStatus;
                result.closeDescription = closeDescription;
                co_return result;
            }
            if (state == State::Aborted) throw WebSocketError(LostMessage);
            if (reading) throw WebSocketError("A WebSocket receive is already pending.");

            reading = true;
            auto [error, count] =
                co_await stream->async_read_some(asio::buffer(readBuffer), asio::as_tuple(asio::use_awaitable));
            reading = false;
            if (cancellation.IsCancellationRequested()) {
                // The bytes just read are dropped with the receive, so the stream can no longer be trusted: end
                // the connection as a cancellation that found the read still pending does.
                Abort();
                throw OperationCancelled();
            }
            if (error) Fail(LostMessage);
            inbound = std::span<const std::uint8_t>(readBuffer.data(), count);
            const int received = wslay_event_recv(context);
            inbound = {};
            // Our callbacks never fail, so this is wslay's frame layer refusing a malformed frame header (a
            // fragmented or oversized control frame, a length not in its shortest form).
            if (received == WSLAY_ERR_CALLBACK_FAILURE) co_await FailProtocol(WSLAY_CODE_PROTOCOL_ERROR);
            if (received != 0) Fail(LostMessage);
            // wslay or a callback refused a frame and queued the close naming why (1002, 1007, 1009).
            if (!closeReceived && wslay_event_get_read_enabled(context) == 0) co_await FailProtocol(std::nullopt);
            co_await Flush();
        }
    }

    Task<void> Send(std::span<const std::uint8_t> message, MessageType type, CancellationToken cancellation) {
        const auto self = shared_from_this();
        const AbortOnCancel abort(cancellation, executor, [self] { self->Abort(); });
        if (state != State::Open && state != State::CloseReceived) throw WebSocketError(NotOpenMessage);
        const wslay_event_msg queued{
            static_cast<std::uint8_t>(type == MessageType::Text ? WSLAY_TEXT_FRAME : WSLAY_BINARY_FRAME),
            message.data(), message.size()};
        if (wslay_event_queue_msg(context, &queued) != 0) throw WebSocketError(NotOpenMessage);
        try {
            co_await Flush();
        } catch (const WebSocketError&) {
            if (cancellation.IsCancellationRequested()) throw OperationCancelled();
            throw;
        }
    }

    Task<void> CloseOutput(std::uint16_t status, std::string description, CancellationToken cancellation) {
        const auto self = shared_from_this();
        const AbortOnCancel abort(cancellation, executor, [self] { self->Abort(); });
        if (state == State::Aborted) throw WebSocketError(LostMessage);
        if (!closeQueued && !closeReceived) {
            const int queued = wslay_event_queue_close(
                context, status, reinterpret_cast<const std::uint8_t*>(description.data()), description.size());
            if (queued != 0 && queued != WSLAY_ERR_NO_MORE_MSG) throw WebSocketError(NotOpenMessage);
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
            static constexpr std::uint8_t NoPayload = 0;
            const wslay_event_msg ping{WSLAY_PING, &NoPayload, 0};
            if (const int queued = wslay_event_queue_msg(context, &ping); queued != 0) {
                Log::Debug("WebSocket keep-alive stopped: " + std::to_string(queued));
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
    wslay_event_context_ptr context = nullptr;
    std::atomic<State> state{State::Open};

    std::array<std::uint8_t, ReadBufferBytes> readBuffer{};
    std::span<const std::uint8_t> inbound;
    std::deque<Chunk> chunks;
    MessageType messageType = MessageType::Binary;
    bool frameIsData = false;
    bool frameIsClose = false;
    bool frameFin = false;
    std::uint64_t messageBytes = 0;  // announced so far by the frames of the current data message
    bool refused = false;
    std::vector<std::uint8_t> closePayload;
    bool reading = false;

    std::vector<std::uint8_t> outbound;
    std::vector<std::uint8_t> batch;
    bool writing = false;
    bool framingStopped = false;  // our own close frame went into `outbound`: wslay writes nothing after it
    asio::steady_timer writeDone;  // never expires; cancelled to wake callers waiting for a write

    bool closeQueued = false;
    bool closeReceived = false;
    std::optional<std::uint16_t> closeStatus;
    std::string closeDescription;

    asio::steady_timer keepAliveTimer;
    std::chrono::steady_clock::duration keepAlive;
};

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

WebSocket::State WebSocket::GetState() const {
    return impl_->CurrentState();
}

void WebSocket::Abort() {
    impl_->state = State::Aborted;
    asio::post(impl_->executor, [impl = impl_] { impl->Abort(); });
}

Task<WebSocket::ReceiveResult> WebSocket::Receive(std::span<std::uint8_t> buffer, CancellationToken cancellation) {
    co_return co_await asio::co_spawn(impl_->executor, impl_->Receive(buffer, cancellation), asio::use_awaitable);
}

Task<void> WebSocket::Send(std::span<const std::uint8_t> message, MessageType type, CancellationToken cancellation) {
    co_await asio::co_spawn(impl_->executor, impl_->Send(message, type, cancellation), asio::use_awaitable);
}

Task<void> WebSocket::CloseOutput(std::uint16_t status, std::string description, CancellationToken cancellation) {
    co_await asio::co_spawn(impl_->executor, impl_->CloseOutput(status, std::move(description), cancellation),
                            asio::use_awaitable);
}

}  // namespace quorvel
