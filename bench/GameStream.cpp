// Received packets per second through the whole client stack (TLS, WebSocket, frame assembly, decoding and
// the hand-over queue, drained by the main thread) over loopback from the stand-in server, beside the npm `ws`
// client receiving the same stream.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/GameConnection.h"
#include "net/MobileTransport.h"
#include "platform/async/MainLoop.h"
#include "platform/async/NetworkThread.h"
#include "platform/core/Clock.h"
#include "testserver/GameEndpoint.h"
#include "testserver/PeerProcess.h"
#include "testserver/TestServer.h"

#include <boost/asio/awaitable.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>

namespace {

using namespace quorvel;

constexpr int Packets = 200000;
constexpr int PacketsPerMessage = 500;
// Messages the server sends ahead of the reader's acknowledgements: a game server never floods a client past
// what it reads, and the client ends a connection whose queue holds 4096 packets.
constexpr int MessagesAhead = 7;
const std::string Packet = "mv 1 123456 45 67 12 0 0|1|2 -1 3.5 100 200 300";

struct Stand {
    testserver::TestCertificates chain = testserver::TestCertificates::Generate();
    testserver::TestServer server{chain};
    std::vector<std::uint8_t> message;

    Stand() {
        for (int i = 0; i < PacketsPerMessage; ++i) testserver::AppendServerFrame(message, Packet);
        server.OnWebSocket([this](testserver::WebSocketSession& session) {
            for (int opening = 0; opening < 3; ++opening) session.Read();  // the client's opening frames
            for (int sent = 0; sent < Packets / PacketsPerMessage; ++sent) {
                if (sent >= MessagesAhead) session.Read();  // one acknowledgement per message read
                session.SendBinary(message);
            }
        });
    }
};

Stand& TheStand() {
    static Stand stand;
    return stand;
}

void BM_GameConnectionReceive(benchmark::State& state) {
    auto& stand = TheStand();
    SteadyClock clock;
    MainLoop loop(clock);
    NetworkThread network;
    MobileTransport transport(
        network,
        TransportSettings{.apiHost = "localhost", .extraTrustAnchors = {stand.chain.rootPem}, .systemTrust = false});
    transport.LoadPins(std::vector<std::uint8_t>(stand.chain.rootPem.begin(), stand.chain.rootPem.end()));
    for (auto _ : state) {
        GameConnection connection(transport, "localhost:" + std::to_string(stand.server.Port()));
        bool connected = false;
        boost::asio::co_spawn(loop.Context(),
                              connection.Connect({.username = "bench", .token = "t", .expiresAt = ""}, 99,
                                                 GameProtocol::Channel(1, 1, "Bench")),
                              [&](std::exception_ptr) { connected = true; });
        while (!connected) loop.Poll();
        // Drained as it comes, with an acknowledgement per message's worth of packets read.
        std::string packet;
        int read = 0;
        while (read < Packets && connection.Active()) {
            loop.Poll();
            bool any = false;
            while (connection.TryRead(packet)) {
                any = true;
                if (++read % PacketsPerMessage == 0) {
                    boost::asio::co_spawn(loop.Context(), connection.Send("0"), boost::asio::detached);
                }
            }
            // An idle reader steps back instead of contending with the receive loop for the queue.
            if (!any) std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        if (read < Packets) {
            std::fprintf(stderr, "read %d received %d\n", read, connection.ReceivedPackets());
            state.SkipWithError("the connection ended early");
        }
        connection.Dispose();
    }
    state.counters["packets_per_s"] =
        benchmark::Counter(static_cast<double>(Packets) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GameConnectionReceive)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_NodeWsClientReceive(benchmark::State& state) {
    auto& stand = TheStand();
    double seconds = 0;
    for (auto _ : state) {
        testserver::PeerProcess client({"node", testserver::SourceDirectory() + "/tests/peers/ws-client.js",
                                        stand.server.WssUrl("/api/v1/mobile/channels/1/1"), std::to_string(Packets)},
                                       {{"QUORVEL_PEER_CA", stand.chain.rootPem},
                                        {"NODE_PATH", testserver::SourceDirectory() + "/tests/peers/node_modules"}});
        const auto elapsed = client.WaitFor("elapsed_ns ", std::chrono::seconds(60));
        if (!elapsed) {
            state.SkipWithError("the ws client did not finish");
            break;
        }
        const double run = std::stod(*elapsed) / 1e9;
        seconds += run;
        state.SetIterationTime(run);
    }
    state.counters["packets_per_s"] = static_cast<double>(Packets) * state.iterations() / seconds;
}
BENCHMARK(BM_NodeWsClientReceive)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
