#include "LobbyLoopback.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/io_context.hpp>

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "app/MobileGameWindows.h"
#include "content/MobileContentAssets.h"
#include "content/MobileInventory.h"
#include "net/GameConnection.h"
#include "platform/async/MainLoop.h"
#include "platform/core/Crypto.h"
#include "platform/core/Files.h"
#include "platform/core/Text.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "play/Movement.h"

namespace quorvel {

namespace {

// A free function, because the base class needs the settings before any member of this one exists.
testserver::AccountBackend::Settings WithTickets(double ticketSeconds) {
    auto settings = AccountLoopback::BackendSettings();
    settings.ticketSeconds = ticketSeconds;
    return settings;
}

}  // namespace

LobbyLoopback::LobbyLoopback(double ticketSeconds)
    : AccountLoopback(WithTickets(ticketSeconds)), previousDataDirectory_(Files::DataDirectory()) {
    Files::SetDataDirectory(files.path() / "data");
    // The handler reads content and ticketStatus at each request, so a test can change them while
    // the app runs. Published content is asked first, then a forced ticket status, and the account
    // backend answers the rest.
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

// Idle comes first, while the content source and the data directory are still in place. Both are
// process-wide settings, so leaving them would let the next test work with this one's files.
LobbyLoopback::~LobbyLoopback() {
    Idle();
    MobileContentAssets::Attach({});
    Files::SetDataDirectory(previousDataDirectory_);
}

// Runs the coroutine on the app's own main loop while stepping the app. Its exception is stored
// and rethrown here, so a test can catch the flow's failure as if it had called it directly.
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

// Leaving the world ends at the server list, not the lobby, so the list is opened again. The wait
// includes busy, so that the next operation does not start while the leaving still runs.
void LobbyLoopback::ReturnToLobby() {
    App().ToggleGameMenu();
    Press("Leave world");
    Await([this] { return !App().inWorld && !App().busy; }, "the server list");
    RunOperation([this] { return App().OpenServerList(true); });
    Await([this] { return App().foundLobby; }, "the character lobby");
}

void LobbyLoopback::SignIn() {
    App().AcceptSession(Registered(), false);
}

std::int32_t LobbyLoopback::MakeCharacter(std::string_view name) {
    SignIn();
    RunOperation([this] { return App().OpenServerList(true); });
    Await([this] { return App().foundLobby; }, "the character lobby");
    Press("Create character");
    Fill("Name", name);
    Press("Create");
    Await([this] { return !App().awaitingLobbyAction; }, "the list with the new character");
    return lobby.PlayerId(App().activeChannel->first.id, 0);
}

std::int32_t LobbyLoopback::EnterWorldOnAppClock() {
    const std::int32_t player = MakeCharacter();
    lobby.World().SetClock(&Headless().Runner().GetClock());
    Press("Enter world");
    Await([this] { return App().movement->canMove; }, "the world entry");
    return player;
}

void LobbyLoopback::Await(const std::function<bool()>& done, std::string_view what, std::source_location at) {
    std::optional<Wire> last;
    bool ended = false;
    const bool settled = Headless().StepUntil([&] {
        const Wire wire = Look();
        const bool same = last == wire;
        last = wire;
        // Two looks in a row must agree, with nothing outstanding, before the condition is even
        // asked. A condition that is true too early, with packets still on their way, therefore
        // does not end the wait.
        if (!same || !Outstanding(wire).empty()) return false;
        if (done()) return true;
        // Tested after the condition, so waiting for the connection to end succeeds; only an end
        // nobody waited for stops the wait early as a failure.
        ended = !App().game && !App().busy;
        return ended;
    });
    if (ended) Fail(at, what, "the game connection ended");
    if (!settled) {
        const std::string outstanding = Outstanding(Look());
        Fail(at, what,
             Text::Format("after {0} s, {1}", HeadlessApp::SettleSeconds,
                          outstanding.empty() ? "it had not come about" : outstanding));
    }
}

void LobbyLoopback::AwaitNetwork(std::source_location at) {
    Await([] { return true; }, "the network to settle", at);
}

void LobbyLoopback::Tick(double seconds, std::source_location at) {
    if (!Outstanding(Look()).empty()) Await([] { return true; }, "what was sent before the clock moved", at);
    Headless().Advance(seconds);
    Await([] { return true; }, "the answers to a step of the clock", at);
}

void LobbyLoopback::TickUntil(const std::function<bool()>& done, double seconds, std::string_view what,
                              std::source_location at) {
    // Rounded, since the division may land just under a whole number and cutting it off would lose
    // a frame. With frames of 0.05 s, 2 s would give 40 ticks, and the condition is tested once
    // more after the last.
    const long frames = std::lround(seconds / HeadlessRunner::DefaultFrameSeconds);
    for (long frame = 0; !done(); ++frame) {
        if (frame == frames) Fail(at, what, Text::Format("not within {0} s of the clock", seconds));
        Tick(HeadlessRunner::DefaultFrameSeconds, at);
    }
}

LobbyLoopback::Wire LobbyLoopback::Look() {
    Wire wire;
    // The stand-in's counts in one look, then the app's, received before queued (a packet is queued before it
    // counts as received): a count read later can only be ahead, which reads as outstanding, never as settled.
    const auto traffic = lobby.ConnectionTraffic();
    if (!traffic.empty()) wire.served = traffic.back();
    const std::shared_ptr<GameConnection>& game = App().game;
    if (!game) return wire;
    wire.game = true;
    wire.joining = App().joiningChannel;
    wire.open = game->Active();
    wire.sent = game->SentPackets();
    wire.received = game->ReceivedPackets();
    wire.queued = game->QueuedPackets();
    return wire;
}

// Follows a packet's round trip and returns the first unfinished stage, or an empty text when
// settled. With 7 packets sent and received but 6 answered, the result says 6 of 7. The queue is
// checked before the connection's state, because packets that arrived before it ended must still
// be read.
std::string LobbyLoopback::Outstanding(const Wire& wire) {
    if (!wire.game) return {};
    if (wire.joining) return "the app is still joining its channel";
    if (wire.queued > 0) return Text::Format("the app has {0} received packet(s) still to read", wire.queued);
    if (!wire.open) return {};  // nothing more comes on an ended connection
    if (!wire.served) return "the stand-in has not answered the opening of the app's connection";
    const testserver::GameLobby::Traffic& served = *wire.served;
    if (served.received != wire.sent) {
        return Text::Format("the stand-in's connection {0} received {1} packet(s), the app sent {2}", served.connection,
                            served.received, wire.sent);
    }
    if (served.answered != served.received) {
        return Text::Format("the stand-in has answered {0} of the {1} packet(s) it received", served.answered,
                            served.received);
    }
    if (wire.received != served.sent) {
        return Text::Format("the app received {0} packet(s), the stand-in's connection {1} sent {2}", wire.received,
                            served.connection, served.sent);
    }
    return {};
}

// It must throw on every path, since TickUntil has no other way out of its loop once the frames
// are used up.
void LobbyLoopback::Fail(std::source_location at, std::string_view what, const std::string& why) {
    std::string message =
        Text::Format("{0}:{1}: waiting for {2}: {3}", std::filesystem::path(at.file_name()).filename().string(),
                     at.line(), what.empty() ? std::string_view("a condition") : what, why);
    if (const std::string notice = Notice(); !notice.empty()) message += " (the app's notice: " + notice + ")";
    throw std::runtime_error(message);
}

bool LobbyLoopback::Received(const std::string& packet) const {
    const auto packets = ChannelPackets();
    return std::find(packets.begin(), packets.end(), packet) != packets.end();
}

ui::Button* LobbyLoopback::WindowButton(std::string_view text) {
    const ElementRef& overlay = App().gameWindows->Overlay();
    if (!overlay) return nullptr;
    for (ui::Button* button : overlay->QueryAll<ui::Button>()) {
        if (button->Text() == text || button->Tooltip() == text) return button;
    }
    return nullptr;
}

// Sums over all stacks: 15 and 5 of the same vnum give 20. Without an inventory the amount is 0.
std::int32_t LobbyLoopback::CarriedAmount(std::int32_t vnum) {
    std::int32_t amount = 0;
    if (!App().gameInventory) return 0;
    for (const MobileInventory::ItemSlot& item : App().gameInventory->CarriedItems()) {
        if (item.Vnum == vnum) amount += item.Quantity;
    }
    return amount;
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
    // Created once and kept, so a later call publishes its generation through the same endpoint
    // and folder, as an update on a running server would.
    if (!content) content = std::make_unique<testserver::ContentEndpoint>(files.path() / "published");
    content->PublishLocal(packs, overlay, server.HttpsUrl(testserver::ContentEndpoint::ManifestPath),
                          App().GetEngine().GetDevice().PlatformName(), generation);
}

void LobbyLoopback::BreakContent(bool requiresPacks) {
    const std::string key = Crypto::Base64UrlEncode(std::vector<std::uint8_t>(32, 7));
    // Replaces the bootstrap in the overlay with one that names another manifest and a made-up key
    // of 32 equal bytes. The caller chooses whether it declares the packs required.
    Files::ReplaceAtomically(
        overlay / "Quorvel/Content/updater.json",
        testserver::ContentEndpoint::Bootstrap(server.HttpsUrl("/content/missing.json"), "gone", key, requiresPacks));
}

}  // namespace quorvel
