#include "LobbyLoopback.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/io_context.hpp>

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "content/MobileContentAssets.h"
#include "platform/async/MainLoop.h"
#include "platform/core/Crypto.h"
#include "platform/core/Files.h"
#include "platform/engine/Engine.h"

namespace quorvel {

namespace {

testserver::AccountBackend::Settings WithTickets(double ticketSeconds) {
    auto settings = AccountLoopback::BackendSettings();
    settings.ticketSeconds = ticketSeconds;
    return settings;
}

}  // namespace

LobbyLoopback::LobbyLoopback(double ticketSeconds)
    : AccountLoopback(WithTickets(ticketSeconds)), previousDataDirectory_(Files::DataDirectory()) {
    Files::SetDataDirectory(files.path() / "data");
    server.OnHttp([this](const testserver::HttpRequest& request) {
        if (content) {
            if (auto reply = content->Serve(request)) return *reply;
        }
        if (ticketStatus != 0 && request.target.ends_with("/game-login-tickets")) {
            return testserver::HttpReply{ticketStatus, {}, {}};
        }
        return backend.Handle(request);
    });
}

LobbyLoopback::~LobbyLoopback() {
    Idle();
    MobileContentAssets::Attach({});
    Files::SetDataDirectory(previousDataDirectory_);
}

void LobbyLoopback::Drive(Task<void> flow) {
    bool finished = false;
    std::exception_ptr failure;
    boost::asio::co_spawn(App().GetEngine().GetMainLoop().Context(), std::move(flow), [&](std::exception_ptr error) {
        failure = error;
        finished = true;
    });
    if (!Settle([&] { return finished; })) throw std::runtime_error("the flow did not finish in time");
    if (failure) std::rethrow_exception(failure);
}

void LobbyLoopback::RunOperation(std::function<Task<void>()> operation) {
    Drive(App().Run(std::move(operation)));
}

void LobbyLoopback::SignIn() {
    App().AcceptSession(Registered(), false);
}

std::int32_t LobbyLoopback::MakeCharacter(std::string_view name) {
    SignIn();
    RunOperation([this] { return App().OpenServerList(true); });
    EXPECT_TRUE(Settle([this] { return App().foundLobby || !App().game; })) << Notice();
    Press("Create character");
    Fill("Name", name);
    Press("Create");
    EXPECT_TRUE(Settle([this] { return !App().awaitingLobbyAction || !App().game; }));
    return lobby.PlayerId(App().activeChannel->first.id, 0);
}

bool LobbyLoopback::Received(const std::string& packet) const {
    const auto packets = ChannelPackets();
    return std::find(packets.begin(), packets.end(), packet) != packets.end();
}

int LobbyLoopback::TicketRequests() const {
    return Requests("POST", "/game-login-tickets");
}

std::vector<std::string> LobbyLoopback::ChannelPackets() const {
    std::vector<std::string> packets;
    for (const auto& received : lobby.ReceivedPackets()) packets.push_back(received.packet);
    return packets;
}

void LobbyLoopback::PublishContent(const std::filesystem::path& packs, std::int64_t generation) {
    if (!content) content = std::make_unique<testserver::ContentEndpoint>(files.path() / "published");
    content->PublishLocal(packs, overlay, server.HttpsUrl(testserver::ContentEndpoint::ManifestPath),
                          App().GetEngine().GetDevice().PlatformName(), generation);
}

void LobbyLoopback::BreakContent(bool requiresPacks) {
    const std::string key = Crypto::Base64UrlEncode(std::vector<std::uint8_t>(32, 7));
    Files::ReplaceAtomically(
        overlay / "Quorvel/Content/updater.json",
        testserver::ContentEndpoint::Bootstrap(server.HttpsUrl("/content/missing.json"), "gone", key, requiresPacks));
}

}  // namespace quorvel
