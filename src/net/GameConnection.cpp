#include "net/GameConnection.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/post.hpp>
#include <mutex>
#include <span>
#include <stdexcept>
#include <variant>
#include <vector>

#include "net/GameProtocol.h"
#include "net/GameReceiver.h"
#include "net/MobileGameSocket.h"
#include "net/MobileTransport.h"
#include "net/PacketHandOver.h"
#include "platform/async/AsyncLock.h"
#include "platform/async/AwaitOn.h"
#include "platform/async/CancellationSource.h"
#include "platform/async/NetworkContext.h"
#include "platform/async/Spawn.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"

namespace quorvel {
namespace {

// A send nobody awaits, handed over as it is: the network thread queues its frames with no task of its own.
struct DetachedSend {
    std::string packet;
    std::optional<std::string> preceding;
    CancellationSource deadline;
};

// An awaited send's work, or a detached send.
using HandedSend = std::variant<Task<void>, DetachedSend>;

}  // namespace

// Everything the receive loop and unfinished sends share with the object; they hold it, so it outlives them.
struct GameConnection::State {
    std::unique_ptr<WebSocket> socket;
    CancellationSource lifetime;
    PacketHandOver packets;  // counts waiting packets, their UTF-16 units and packets received
    AsyncLock closing;
    int key = 0;
    std::atomic<bool> disposed{false};
    std::atomic<bool> serverEnded{false};
    std::atomic<int> sentPackets{0};
    // Sends handed over and not started yet. The first of a burst posts the one drain that starts them all, in
    // call order, so the main thread wakes the network thread once per burst rather than once per send.
    std::mutex handingLock;
    std::vector<HandedSend> handing;
    std::vector<HandedSend> draining;  // the network thread's alone

    bool Active() const { return !lifetime.IsCancellationRequested(); }
};

namespace {

using State = GameConnection::State;
using Bytes = std::vector<std::uint8_t>;

// A packet's frame, after its preceding packet's when it has one: the whole messages a send queues.
struct PacketFrames {
    PacketFrames(const State& state, const std::string& packet, const std::optional<std::string>& preceding)
        : before(preceding ? GameProtocol::EncodeGameFrame(*preceding, state.key) : Bytes{}),
          frame(GameProtocol::EncodeGameFrame(packet, state.key)),
          messages{before, frame},
          first(preceding ? 0 : 1) {}
    PacketFrames(const PacketFrames&) = delete;  // the messages point into it

    std::span<const std::span<const std::uint8_t>> Messages() const { return std::span(messages).subspan(first); }

    Bytes before, frame;
    std::array<std::span<const std::uint8_t>, 2> messages;
    std::size_t first;
};

// Short enough for a string's own storage: a send's name costs no allocation.
constexpr std::string_view SendName = "Game send";

bool SocketIs(const State& state, std::initializer_list<WebSocket::State> states) {
    if (!state.socket) return false;
    const auto now = state.socket->GetState();
    for (const auto s : states) {
        if (now == s) return true;
    }
    return false;
}

Task<void> SendFrame(State& state, std::string_view packet, int frameKey, CancellationToken cancellation) {
    const auto frame = GameProtocol::EncodeGameFrame(packet, frameKey);
    co_await state.socket->Send(frame, WebSocket::MessageType::Binary, cancellation);
}

Task<void> CloseOutput(std::shared_ptr<State> state, std::uint16_t status, std::string description) {
    CancellationSource deadline;
    deadline.CancelAfter(GameConnection::CloseDeadlineSeconds);
    try {
        const auto held = co_await state->closing.Acquire(deadline.Token());
        if (SocketIs(*state, {WebSocket::State::Open, WebSocket::State::CloseReceived})) {
            co_await state->socket->CloseOutput(status, std::move(description), deadline.Token());
        }
    } catch (const OperationCancelled&) {
    } catch (const WebSocketError&) {
    } catch (const std::logic_error&) {
    }
}

// The frames are made and queued on the network thread in one step, so a preceding packet and its packet stay
// back to back without a lock, and a send that arrives while another is being written leaves with the next write
// rather than waiting its turn for a write of its own. The deadline runs from the call.
Task<bool> SendOnNetwork(std::shared_ptr<State> state, std::string packet, std::optional<std::string> preceding,
                         CancellationToken deadline) {
    try {
        deadline.ThrowIfCancelled();
        const PacketFrames frames(*state, packet, preceding);
        co_await state->socket->SendAll(frames.Messages(), WebSocket::MessageType::Binary, deadline);
    } catch (const OperationCancelled&) {
        co_return false;
    } catch (const WebSocketError&) {
        co_return false;
    } catch (const std::logic_error&) {
        co_return false;
    }
    co_return true;
}

Task<bool> Refused() {
    co_return false;
}

// Counts the packets and starts the send's deadline, which runs from the call; none when the connection cannot
// send.
std::optional<CancellationSource> StartSend(State& state, bool withPreceding) {
    if (!state.Active() || !SocketIs(state, {WebSocket::State::Open})) return std::nullopt;
    state.sentPackets += withPreceding ? 2 : 1;
    auto deadline = CancellationSource::LinkedTo({state.lifetime.Token()});
    deadline.CancelAfter(GameConnection::SendDeadlineSeconds);
    return deadline;
}

// Queues a detached send's frames, unless its deadline has passed; false when it does not go. Nothing escapes, so
// the drain always releases the writes it held.
bool QueueDetached(State& state, const DetachedSend& send) {
    if (send.deadline.IsCancellationRequested()) return false;
    try {
        const PacketFrames frames(state, send.packet, send.preceding);
        return state.socket->QueueHeld(frames.Messages(), WebSocket::MessageType::Binary);
    } catch (const std::exception&) {
        Log::WarningCurrent(SendName);
        return false;
    }
}

// Posted once per burst: starts the sends handed over, each here and now up to its first wait, so its frames are
// queued before the next one's and before anything posted after the drain, and writes them all in one go before
// the thread turns to other work (the receive loop's next record). The detached sends' write is cut off by the
// first one's deadline: every send waits as long, so it is the earliest, and cutting it off aborts the socket, which
// fails the rest anyway. Dropped unrun (the network thread gone), it drops them too, as the thread's own queue
// would, so that they do not keep the state alive through their hold on it.
struct Drain {
    std::shared_ptr<State> state;
    boost::asio::any_io_executor network;

    Drain(std::shared_ptr<State> state, boost::asio::any_io_executor network)
        : state(std::move(state)), network(std::move(network)) {}
    Drain(Drain&&) noexcept = default;
    Drain& operator=(Drain&&) = delete;

    void operator()() {
        {
            const std::lock_guard lock(state->handingLock);
            state->draining.swap(state->handing);
        }
        state->socket->HoldWrites();
        CancellationToken earliest;
        for (auto& send : state->draining) {
            if (auto* awaited = std::get_if<Task<void>>(&send)) {
                Spawn(network, std::move(*awaited), SendName);
            } else if (auto& detached = std::get<DetachedSend>(send);
                       QueueDetached(*state, detached) && !earliest.CanBeCancelled()) {
                earliest = detached.deadline.Token();
            }
        }
        state->socket->ReleaseWrites(std::move(earliest));
        state->draining.clear();
        state.reset();
    }

    ~Drain() {
        if (!state) return;
        std::vector<HandedSend> dropped;
        const std::lock_guard lock(state->handingLock);
        dropped.swap(state->handing);
    }
};

// Starts `send` on the network thread after the sends handed over before it.
void HandToNetwork(const std::shared_ptr<State>& state, const boost::asio::any_io_executor& network, HandedSend send) {
    {
        const std::lock_guard lock(state->handingLock);
        state->handing.push_back(std::move(send));
        if (state->handing.size() > 1) return;
    }
    boost::asio::post(network, Drain(state, network));
}

// Awaits a send already handed over. The deadline stays here, so that a send awaited to its end has its deadline
// end on the calling thread, and its timer leaves the main loop's queue from it.
Task<bool> AwaitSent(Task<bool> sending, CancellationSource deadline) {
    co_return co_await std::move(sending);
}

// On the network thread: receives into one reused buffer and decodes each receive's worth there and then, so that
// no other thread has to be woken for the bytes. Whatever ends the stream ends the connection: no close frame
// unless the server sent one, and what is queued stays readable (the packets decoded before an invalid frame
// included).
Task<void> Receive(std::shared_ptr<State> state) {
    std::vector<std::uint8_t> buffer(GameConnection::ReceiveReadBytes);
    GameReceiver receiver(state->packets);
    std::exception_ptr unexpected;
    try {
        for (bool going = true; going && state->Active();) {
            // No token: whatever ends the connection aborts the socket itself, which fails this receive, and a
            // registration per receive would cost every record its share of the lifetime's lock.
            const auto received = co_await state->socket->Receive(buffer, {});
            if (received.type == WebSocket::MessageType::Close) {
                state->serverEnded = received.closeStatus == std::optional<std::uint16_t>(1000);
                co_await CloseOutput(state, received.closeStatus.value_or(1000), "");
                break;
            }
            if (received.type == WebSocket::MessageType::Text) break;
            // Taken a step at a time, so that a large receive is published as it is decoded and the main thread
            // reads it meanwhile, rather than counting against the queue limits all at once.
            const auto bytes = std::span<const std::uint8_t>(buffer).first(received.count);
            for (std::size_t at = 0; going && at < bytes.size(); at += GameConnection::ReceiveBufferBytes) {
                going =
                    receiver.Take(bytes.subspan(at, std::min(bytes.size() - at, GameConnection::ReceiveBufferBytes)));
            }
        }
    } catch (const OperationCancelled&) {
    } catch (const WebSocketError&) {
    } catch (const InvalidDataError&) {
    } catch (...) {
        unexpected = std::current_exception();
    }
    state->packets.Publish();
    state->lifetime.Cancel();
    state->socket->Abort();
    if (unexpected) std::rethrow_exception(unexpected);
}

}  // namespace

GameConnection::GameConnection(MobileTransport& transport, std::string authority)
    : transport_(transport), authority_(std::move(authority)), state_(std::make_shared<State>()) {}

GameConnection::~GameConnection() {
    Dispose();
}

Task<void> GameConnection::Connect(LauncherApi::GameTicket ticket, int sessionKey, GameProtocol::Channel channel) {
    const auto state = state_;
    const std::string address =
        Text::Format("{0}channels/{1}/{2}", GameProtocol::MobileEndpoint(authority_), channel.WorldId, channel.Id);
    auto deadline = CancellationSource::LinkedTo({state->lifetime.Token()});
    deadline.CancelAfter(ConnectDeadlineSeconds);
    auto socket = co_await MobileGameSocket::Connect(transport_, address, deadline.Token());
    if (state->disposed) throw OperationCancelled();
    state->socket = std::move(socket);
    state->key = sessionKey;
    // Nothing else can send before Connect completes, so the opening frames go one after another.
    co_await SendFrame(*state, Text::Format("{0}", sessionKey), GameProtocol::PreSessionKey, deadline.Token());
    co_await SendFrame(*state, ticket.username, state->key, deadline.Token());
    co_await SendFrame(*state, ticket.token, state->key, deadline.Token());
    Spawn(NetworkContext(transport_.Network()).get_executor(), Receive(state), "GameConnection receive loop");
}

Task<bool> GameConnection::Send(std::string packet, std::optional<std::string> preceding) {
    auto deadline = StartSend(*state_, preceding.has_value());
    if (!deadline) return Refused();
    // Handed to the network thread now, so sends leave in call order without waiting for the caller's next turn.
    auto sending = HandOver(SendOnNetwork(state_, std::move(packet), std::move(preceding), deadline->Token()));
    HandToNetwork(state_, NetworkContext(transport_.Network()).get_executor(), std::move(sending.start));
    return AwaitSent(std::move(sending.result), std::move(*deadline));
}

void GameConnection::SendDetached(std::string_view packet, std::optional<std::string_view> preceding) {
    auto deadline = StartSend(*state_, preceding.has_value());
    if (!deadline) return;
    HandToNetwork(state_, NetworkContext(transport_.Network()).get_executor(),
                  DetachedSend{std::string(packet), preceding ? std::optional<std::string>(*preceding) : std::nullopt,
                               std::move(*deadline)});
}

bool GameConnection::TryRead(std::string& packet) {
    return state_->packets.TryRead(packet);
}

bool GameConnection::Active() const {
    return state_->Active();
}

bool GameConnection::ServerEnded() const {
    return state_->serverEnded.load();
}

int GameConnection::ReceivedPackets() const {
    return static_cast<int>(state_->packets.ReceivedPackets());
}

int GameConnection::SentPackets() const {
    return state_->sentPackets.load();
}

int GameConnection::QueuedPackets() const {
    return static_cast<int>(state_->packets.QueuedPackets());
}

Task<void> GameConnection::CloseOutput(std::uint16_t status, std::string description) {
    co_await quorvel::CloseOutput(state_, status, std::move(description));
}

Task<void> GameConnection::Leave() {
    co_await CloseOutput(PlayerLeft, "leave_world");
    Dispose();
}

void GameConnection::Dispose() {
    if (state_->disposed.exchange(true)) return;
    state_->lifetime.Cancel();
    if (state_->socket) state_->socket->Abort();
}

}  // namespace quorvel
