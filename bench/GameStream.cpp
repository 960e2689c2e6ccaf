// Received packets per second over loopback TLS from one stream sender, three receivers in the same run:
// - the client's whole receive path (TLS, WebSocket, frame cutting and decoding, the hand-over queue drained by
//   the main thread), through GameConnection;
// - the npm `ws` client on the same stream, counting frame ends;
// - a bare receiver that only decrypts and counts frame ends, which measures the sender alone: the sender must
//   outrun the other two for their figures to be theirs.
// The sender streams one prebuilt message of server frames again and again, never more than MessagesAhead
// messages past the receiver's acknowledgements (one per message read), as a game server never floods a
// client past what it reads, and the client ends a connection whose queue holds 4096 packets.
//
// Run from the source folder (or with QUORVEL_SOURCE_DIR set), with tests/peers/node_modules installed
// (scripts/install-deps). Each repetition is one round; read the medians. Counters:
//   client_pps, ws_pps, sender_alone_pps  packets per second of the client, the ws client, the bare receiver
//   client_over_ws                        the client's rate over the ws client's, within the round
//   client_cpu_ns, ws_cpu_ns, bare_cpu_ns processor time per packet of each receiver (the sender's left out):
//                                         all the client's threads, the ws client's whole process
//   client_idle_cpu_ns                    of client_cpu_ns, the main thread's turns that found no packet: each
//                                         sleeps a little, as a frame loop waits for its next frame
//   client_net_cpu_ns                     of client_cpu_ns, what the threads other than the main one spent
//                                         (the network thread's receive loop, decoding included, and sends)
//   client_net_busy, bare_busy            the share of its run that the client's network thread, or the bare
//                                         receiver, was on a processor:
//                                         near 1 a thread means bound by its own work, well below 1 means
//                                         waiting (for data, or for a processor when loaded)
//   sender_busy                           the share of the client's run that the sender was on a processor: near 1,
//                                         the client's figure is the sender's as much as its own
#include <benchmark/benchmark.h>
#include <pthread.h>
#include <sys/prctl.h>

#include <algorithm>
#include <array>
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/connect.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ServerPackets.h"
#include "net/GameConnection.h"
#include "net/MobileGameSocket.h"
#include "net/MobileTransport.h"
#include "platform/async/MainLoop.h"
#include "platform/async/NetworkThread.h"
#include "platform/core/Clock.h"
#include "platform/core/Crypto.h"
#include "testserver/PeerProcess.h"
#include "testserver/TestCertificates.h"

namespace {

using namespace quorvel;
namespace asio = boost::asio;
namespace ssl = asio::ssl;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;

constexpr int Packets = 2'000'000;
constexpr int PacketsPerMessage = 500;
constexpr int MessagesAhead = 7;
constexpr int Messages = Packets / PacketsPerMessage;
constexpr int OpeningFrames = 3;  // the session key, the user name and the token
constexpr const char* ChannelPath = "/api/v1/mobile/channels/1/1";
// The reader's pause when no packet waits: a tenth of a millisecond, far shorter than any frame, and well inside the
// sender's window (MessagesAhead messages last most of a millisecond at the rates measured), so the pause does not
// throttle the stream.
constexpr auto IdleTurn = std::chrono::microseconds(100);

// One binary WebSocket message as a server writes it (unmasked), holding PacketsPerMessage frames of the mixed
// packets.
std::vector<std::uint8_t> StreamMessage() {
    const auto packets = bench::MixedPackets();
    std::vector<std::uint8_t> payload;
    for (int i = 0; i < PacketsPerMessage; ++i) {
        testserver::AppendServerFrame(payload, packets[static_cast<std::size_t>(i) % packets.size()]);
    }
    const std::array<std::uint8_t, 4> header = {0x82, 126, static_cast<std::uint8_t>(payload.size() >> 8),
                                                static_cast<std::uint8_t>(payload.size())};
    payload.insert(payload.begin(), header.begin(), header.end());
    return payload;
}

// Counts the whole WebSocket frames in what a client wrote; they are all small and masked.
class ClientFrames {
public:
    // Returns how many frames the bytes completed; false in `closed` once a close frame came.
    int Take(const std::uint8_t* bytes, std::size_t size, bool& closed) {
        pending_.insert(pending_.end(), bytes, bytes + size);
        int frames = 0;
        std::size_t at = 0;
        while (pending_.size() - at >= 2) {
            const std::size_t length = pending_[at + 1] & 0x7F;  // a client's acknowledgements stay below 126
            const std::size_t whole = 2 + 4 + length;
            if (pending_.size() - at < whole) break;
            if ((pending_[at] & 0x0F) == 0x8) closed = true;
            ++frames;
            at += whole;
        }
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(at));
        return frames;
    }

private:
    std::vector<std::uint8_t> pending_;
};

using Seconds = std::chrono::duration<double>;

// Processor time so far: this process's (every thread's), or the calling thread's.
Seconds CpuClock(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return Seconds(static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9);
}
Seconds ProcessCpu() {
    return CpuClock(CLOCK_PROCESS_CPUTIME_ID);
}

class StreamSender {
public:
    explicit StreamSender(const testserver::TestCertificates& chain) : message_(StreamMessage()) {
        const std::string pem = chain.ChainPem();
        tls_.use_certificate_chain(asio::buffer(pem));
        tls_.use_private_key(asio::buffer(chain.leafKeyPem), ssl::context::pem);
        const tcp::endpoint endpoint(asio::ip::address_v4::loopback(), 0);
        acceptor_.open(endpoint.protocol());
        acceptor_.bind(endpoint);
        acceptor_.listen();
        asio::co_spawn(io_, Accept(), asio::detached);
        thread_ = std::thread([this] { io_.run(); });
    }
    ~StreamSender() {
        io_.stop();
        thread_.join();
    }

    std::uint16_t Port() const { return acceptor_.local_endpoint().port(); }
    // The sender's processor time so far, to tell it from the client's in this process.
    Seconds Cpu() {
        clockid_t clock;
        timespec now{};
        if (pthread_getcpuclockid(thread_.native_handle(), &clock) != 0 || clock_gettime(clock, &now) != 0) return {};
        return Seconds(static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9);
    }
    std::string Url() const { return "wss://localhost:" + std::to_string(Port()) + ChannelPath; }

private:
    asio::awaitable<void> Accept() {
        for (;;) {
            auto socket = co_await acceptor_.async_accept(asio::use_awaitable);
            asio::co_spawn(io_, Serve(std::move(socket)), asio::detached);
        }
    }

    // The upgrade, then the stream; the receiver hangs up once it has every packet it wanted.
    asio::awaitable<void> Serve(tcp::socket socket) {
        try {
            socket.set_option(tcp::no_delay(true));
            auto stream = std::make_shared<ssl::stream<tcp::socket>>(std::move(socket), tls_);
            co_await stream->async_handshake(ssl::stream_base::server, asio::use_awaitable);
            boost::beast::flat_buffer buffer;
            http::request<http::empty_body> request;
            co_await http::async_read(*stream, buffer, request, asio::use_awaitable);
            const std::string key(request[http::field::sec_websocket_key]);
            const std::string reply =
                "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                "Sec-WebSocket-Accept: " +
                Crypto::Base64Encode(Crypto::Sha1(key + std::string(MobileGameSocket::AcceptSuffix))) + "\r\n\r\n";
            co_await asio::async_write(*stream, asio::buffer(reply), asio::use_awaitable);

            auto flow = std::make_shared<Flow>(io_.get_executor());
            asio::co_spawn(io_, ReadAcknowledgements(stream, flow), asio::detached);
            // Every message the window allows goes out in one write.
            std::vector<asio::const_buffer> window;
            for (int sent = 0; sent < Messages && !flow->ended;) {
                const int allowed = std::min(Messages, flow->frames - OpeningFrames + MessagesAhead) - sent;
                if (allowed <= 0) {
                    flow->wake.expires_at(std::chrono::steady_clock::time_point::max());
                    co_await flow->wake.async_wait(asio::as_tuple(asio::use_awaitable));
                    continue;
                }
                window.assign(static_cast<std::size_t>(allowed), asio::buffer(message_));
                co_await asio::async_write(*stream, window, asio::use_awaitable);
                sent += allowed;
            }
            while (!flow->ended) {
                flow->wake.expires_at(std::chrono::steady_clock::time_point::max());
                co_await flow->wake.async_wait(asio::as_tuple(asio::use_awaitable));
            }
        } catch (const std::exception&) {
        }
    }

    struct Flow {
        explicit Flow(asio::any_io_executor executor) : wake(executor) {}
        int frames = 0;  // every client frame, the opening ones included
        bool ended = false;
        asio::steady_timer wake;
    };

    asio::awaitable<void> ReadAcknowledgements(std::shared_ptr<ssl::stream<tcp::socket>> stream,
                                               std::shared_ptr<Flow> flow) {
        ClientFrames frames;
        std::vector<std::uint8_t> buffer(4096);
        bool closed = false;
        while (!closed) {
            auto [error, count] =
                co_await stream->async_read_some(asio::buffer(buffer), asio::as_tuple(asio::use_awaitable));
            if (error) break;
            flow->frames += frames.Take(buffer.data(), count, closed);
            flow->wake.cancel();
        }
        flow->ended = true;
        flow->wake.cancel();
        boost::system::error_code ignored;
        stream->lowest_layer().close(ignored);
    }

    std::vector<std::uint8_t> message_;
    asio::io_context io_;
    ssl::context tls_{ssl::context::tls_server};
    tcp::acceptor acceptor_{io_};
    std::thread thread_;
};

struct Stand {
    testserver::TestCertificates chain = testserver::TestCertificates::Generate();
    StreamSender sender{chain};
};

Stand& TheStand() {
    static Stand stand;
    return stand;
}

// The client's receive parts, made once for all rounds as the application makes them once.
struct Client {
    explicit Client(const Stand& stand)
        : transport(network,
                    TransportSettings{
                        .apiHost = "localhost", .extraTrustAnchors = {stand.chain.rootPem}, .systemTrust = false}) {
        transport.LoadPins(std::vector<std::uint8_t>(stand.chain.rootPem.begin(), stand.chain.rootPem.end()));
    }
    SteadyClock clock;
    MainLoop loop{clock};
    NetworkThread network;
    MobileTransport transport;
};

// What one receiver took for the whole stream: the time from its open connection to its last packet, and the
// processor time of its threads meanwhile.
struct Taken {
    Seconds elapsed;
    Seconds cpu;
    Seconds readerCpu{};  // the client's: what of `cpu` the main thread spent reading (and waiting for) packets
    Seconds idleCpu{};    // the client's: what of `readerCpu` went to turns that found no packet
    Seconds senderCpu{};  // the client's: what the sender spent meanwhile
};

// Each receiver takes the whole stream once.
Taken ClientReceive(Client& client, Stand& stand) {
    auto& loop = client.loop;
    GameConnection connection(client.transport, "localhost:" + std::to_string(stand.sender.Port()));
    bool connected = false;
    std::exception_ptr failure;
    asio::co_spawn(loop.Context(),
                   connection.Connect({.username = "bench", .token = "t", .expiresAt = ""}, 99,
                                      GameProtocol::Channel(1, 1, "Bench")),
                   [&](std::exception_ptr error) {
                       failure = error;
                       connected = true;
                   });
    while (!connected) loop.Poll();
    if (failure) std::rethrow_exception(failure);

    // The main thread's side as a frame loop running flat out: every waiting packet read, an acknowledgement per
    // message's worth sent as the application sends its packets (nothing awaits the result), continuations run,
    // and a short sleep when nothing came, never a spin. The thread's clock,
    // read at the end of every turn, adds up the turns that found nothing.
    // The sleep ends when asked, not up to the kernel's default 50 µs later, as a frame loop's wait is exact.
    prctl(PR_SET_TIMERSLACK, 1UL);
    const auto start = std::chrono::steady_clock::now();
    const Seconds senderStart = stand.sender.Cpu();
    const Seconds cpuStart = ProcessCpu() - senderStart;
    const Seconds readerStart = CpuClock(CLOCK_THREAD_CPUTIME_ID);
    std::string packet;
    int read = 0;
    Seconds turnStart = readerStart, idle{};
    while (read < Packets && connection.Active()) {
        loop.Poll();
        bool any = false;
        while (connection.TryRead(packet)) {
            any = true;
            if (++read % PacketsPerMessage == 0) connection.SendDetached("0");
        }
        if (!any) std::this_thread::sleep_for(IdleTurn);
        const Seconds turnEnd = CpuClock(CLOCK_THREAD_CPUTIME_ID);
        if (!any) idle += turnEnd - turnStart;
        turnStart = turnEnd;
    }
    const Seconds senderCpu = stand.sender.Cpu();
    const Taken taken{std::chrono::steady_clock::now() - start, ProcessCpu() - senderCpu - cpuStart,
                      CpuClock(CLOCK_THREAD_CPUTIME_ID) - readerStart, idle, senderCpu - senderStart};
    const int received = connection.ReceivedPackets();
    connection.Dispose();
    if (read < Packets) {
        throw std::runtime_error("the connection ended early: read " + std::to_string(read) + ", received " +
                                 std::to_string(received));
    }
    return taken;
}

Taken WsClientReceive(Stand& stand) {
    testserver::PeerProcess client({"node", testserver::SourceDirectory() + "/tests/peers/ws-client.js",
                                    stand.sender.Url(), std::to_string(Packets)},
                                   {{"QUORVEL_PEER_CA", stand.chain.rootPem},
                                    {"NODE_PATH", testserver::SourceDirectory() + "/tests/peers/node_modules"}});
    const auto cpu = client.WaitFor("cpu_us ", std::chrono::seconds(60));
    const auto elapsed = client.WaitFor("elapsed_ns ", std::chrono::seconds(1));
    if (!cpu || !elapsed) throw std::runtime_error("the ws client did not finish");
    return {Seconds(std::stod(*elapsed) / 1e9), Seconds(std::stod(*cpu) / 1e6)};
}

// Decrypts, walks the server's WebSocket frames and counts frame ends, acknowledging every message in one write
// per read: as little as a receiver can do.
Taken BareReceive(Stand& stand) {
    ssl::context tls(ssl::context::tls_client);
    tls.add_certificate_authority(asio::buffer(stand.chain.rootPem));
    tls.set_verify_mode(ssl::verify_peer);
    asio::io_context io;
    ssl::stream<tcp::socket> stream(io, tls);
    stream.next_layer().connect(tcp::endpoint(asio::ip::address_v4::loopback(), stand.sender.Port()));
    stream.next_layer().set_option(tcp::no_delay(true));
    SSL_set_tlsext_host_name(stream.native_handle(), "localhost");
    stream.set_verify_callback(ssl::host_name_verification("localhost"));
    stream.handshake(ssl::stream_base::client);
    const std::string upgrade = std::string("GET ") + ChannelPath +
                                " HTTP/1.1\r\nHost: localhost\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
    asio::write(stream, asio::buffer(upgrade));
    asio::streambuf reply;
    reply.consume(asio::read_until(stream, reply, "\r\n\r\n"));
    const std::array<std::uint8_t, 7> ack = {0x82, 0x81, 0, 0, 0, 0, 0x30};  // "0", masked with a zero key
    for (int i = 0; i < OpeningFrames; ++i) asio::write(stream, asio::buffer(ack));

    const auto start = std::chrono::steady_clock::now();
    const Seconds cpuStart = ProcessCpu() - stand.sender.Cpu();
    std::vector<std::uint8_t> buffer(65536);
    std::vector<std::uint8_t> acks;
    std::size_t leftover = asio::buffer_copy(asio::buffer(buffer), reply.data());
    std::array<std::uint8_t, 10> header{};
    std::size_t headerBytes = 0;
    std::uint64_t payloadLeft = 0;
    int frames = 0;
    while (frames < Packets) {
        const std::size_t count = leftover ? leftover : stream.read_some(asio::buffer(buffer));
        leftover = 0;
        for (std::size_t at = 0; at < count;) {
            if (payloadLeft == 0) {
                header[headerBytes++] = buffer[at++];
                const std::size_t length = headerBytes >= 2 ? header[1] & 0x7F : 0;
                const std::size_t wanted = 2 + (length == 126 ? 2 : length == 127 ? 8 : 0);
                if (headerBytes < wanted) continue;
                payloadLeft = length;
                if (length >= 126) {
                    payloadLeft = 0;
                    for (std::size_t i = 2; i < wanted; ++i) payloadLeft = payloadLeft << 8 | header[i];
                }
                headerBytes = 0;
                continue;
            }
            const auto take = static_cast<std::size_t>(std::min<std::uint64_t>(payloadLeft, count - at));
            frames += static_cast<int>(std::count(buffer.begin() + static_cast<std::ptrdiff_t>(at),
                                                  buffer.begin() + static_cast<std::ptrdiff_t>(at + take), 0xFF));
            at += take;
            payloadLeft -= take;
            if (payloadLeft == 0) acks.insert(acks.end(), ack.begin(), ack.end());
        }
        if (!acks.empty()) {
            asio::write(stream, asio::buffer(acks));
            acks.clear();
        }
    }
    return {std::chrono::steady_clock::now() - start, ProcessCpu() - stand.sender.Cpu() - cpuStart};
}

// One round: the bare receiver, the ws client and the client in turn on the same stream, so that their ratio is
// taken within the round and drift of the machine between rounds cancels out. The time is the client's; beside
// the packets per second, each receiver's processor time per packet (the sender's own left out).
void BM_ReceiveRound(benchmark::State& state) {
    auto& stand = TheStand();
    Client client(stand);
    const auto perPacket = [](Seconds cpu) { return cpu.count() * 1e9 / Packets; };
    for (auto _ : state) {
        try {
            const Taken bare = BareReceive(stand), ws = WsClientReceive(stand), ours = ClientReceive(client, stand);
            state.SetIterationTime(ours.elapsed.count());
            state.counters["client_pps"] = Packets / ours.elapsed.count();
            state.counters["ws_pps"] = Packets / ws.elapsed.count();
            state.counters["sender_alone_pps"] = Packets / bare.elapsed.count();
            state.counters["client_over_ws"] = ws.elapsed.count() / ours.elapsed.count();
            state.counters["client_cpu_ns"] = perPacket(ours.cpu);
            state.counters["client_idle_cpu_ns"] = perPacket(ours.idleCpu);
            state.counters["client_net_cpu_ns"] = perPacket(ours.cpu - ours.readerCpu);
            state.counters["ws_cpu_ns"] = perPacket(ws.cpu);
            state.counters["bare_cpu_ns"] = perPacket(bare.cpu);
            state.counters["client_net_busy"] = (ours.cpu - ours.readerCpu) / ours.elapsed;
            state.counters["bare_busy"] = bare.cpu / bare.elapsed;
            state.counters["sender_busy"] = ours.senderCpu / ours.elapsed;
        } catch (const std::exception& failure) {
            state.SkipWithError(failure.what());
            break;
        }
    }
}
BENCHMARK(BM_ReceiveRound)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(9);

}  // namespace
