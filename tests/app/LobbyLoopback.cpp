#include "LobbyLoopback.h"

#include "PageTesting.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/io_context.hpp>

#include <chrono>
#include <exception>
#include <functional>
#include <thread>

#include "app/AppServices.h"
#include "app/MobilePage.h"
#include "content/MobileContentAssets.h"
#include "content/MobileContentTransportSource.h"
#include "net/GameProtocolLogin.h"
#include "net/MobileTransport.h"
#include "platform/assets/Assets.h"
#include "platform/async/MainLoop.h"
#include "platform/core/Crypto.h"
#include "platform/core/Files.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"

namespace quorvel {

LobbyLoopback::LobbyLoopback() : previousDataDirectory_(Files::DataDirectory()) {
    Files::SetDataDirectory(files.path() / "data");
    backendSettings.epoch = std::chrono::system_clock::now();
    login.accepted = std::bind_front(&testserver::GameLobby::OpenSession, &lobby);
}

LobbyLoopback::~LobbyLoopback() {
    // An operation a failed test left running finishes before the app's main loop goes.
    if (app_) StepUntil([this] { return !App().busy; });
    app_.reset();
    MobileContentAssets::Attach({});
    contentSource_.reset();
    server.reset();
    Files::SetDataDirectory(previousDataDirectory_);
    // The stand-in's network goes now, while the TLS library is still there to release its thread's state.
    const TransportSettings defaults;
    InstallAppNetwork(defaults, defaults.apiHost);
}

HeadlessApp& LobbyLoopback::Headless() {
    if (app_) return *app_;
    backend = std::make_unique<testserver::AccountBackend>(backendClock, backendSettings);
    server = std::make_unique<testserver::TestServer>(certificates);
    server->OnHttp([this](const testserver::HttpRequest& request) {
        if (content) {
            if (auto reply = content->Serve(request)) return *reply;
        }
        if (ticketStatus != 0 && request.target.ends_with("/game-login-tickets")) {
            return testserver::HttpReply{ticketStatus, {}, {}};
        }
        return backend->Handle(request);
    });
    server->OnWebSocket([this](testserver::WebSocketSession& session) {
        if (session.Path() == GameProtocol::LoginPath) {
            testserver::ServeLogin(session, *backend, login);
        } else {
            lobby.Serve(session);
        }
    });
    InstallAppNetwork(
        TransportSettings{.apiHost = "localhost", .extraTrustAnchors = {certificates.rootPem}, .systemTrust = false},
        "localhost:" + std::to_string(server->Port()));
    app_ = std::make_unique<HeadlessApp>();
    // The app loaded the built-in pins as it came up; the stand-in's chain takes their place.
    const std::string& pin = certificates.intermediatePem;
    AppTransport().LoadPins(std::vector<std::uint8_t>(pin.begin(), pin.end()));
    return *app_;
}

bool LobbyLoopback::StepUntil(const std::function<bool()>& done) {
    HeadlessApp& headless = Headless();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        headless.Runner().Step(1, 0.0);
        std::this_thread::yield();
    }
    return true;
}

void LobbyLoopback::Drive(Task<void> flow) {
    bool finished = false;
    std::exception_ptr failure;
    boost::asio::co_spawn(App().GetEngine().GetMainLoop().Context(), std::move(flow), [&](std::exception_ptr error) {
        failure = error;
        finished = true;
    });
    if (!StepUntil([&] { return finished; })) throw std::runtime_error("the flow did not finish in time");
    if (failure) std::rethrow_exception(failure);
}

void LobbyLoopback::RunOperation(std::function<Task<void>()> operation) {
    Drive(App().Run(std::move(operation)));
}

void LobbyLoopback::SignIn() {
    MobileApp& app = App();
    Drive([](MobileApp& app, std::string email) -> Task<void> {
        co_await app.api.RequestRegistration("ann", email, Password);
        co_return;
    }(app, Email));
    const std::string code = *backend->LastMailedCode(Email);
    Drive([](MobileApp& app, std::string email, std::string code) -> Task<void> {
        app.session = co_await app.api.VerifyEmail(email, code);
    }(app, Email, code));
}

void LobbyLoopback::AttachContent() {
    Headless();
    Assets& assets = App().GetEngine().GetAssets();
    std::filesystem::create_directories(files.path() / "overlay");
    assets.Mount(files.path() / "overlay", Assets::MountPosition::Front);
    contentSource_ = std::make_unique<MobileContentTransportSource>(AppTransport());
    MobileContentAssets::Attach({&assets, contentSource_.get(), App().GetEngine().GetDevice().PlatformName()});
}

void LobbyLoopback::PublishContent(const std::filesystem::path& packs) {
    AttachContent();
    testserver::ContentEndpoint::PublishLocal(packs, files.path() / "published", files.path() / "overlay",
                                              server->HttpsUrl(testserver::ContentEndpoint::ManifestPath),
                                              App().GetEngine().GetDevice().PlatformName());
    content = std::make_unique<testserver::ContentEndpoint>(files.path() / "published");
}

void LobbyLoopback::BreakContent(bool requiresPacks) {
    AttachContent();
    const auto key = Crypto::Base64UrlEncode(std::vector<std::uint8_t>(32, 7));
    Files::ReplaceAtomically(
        files.path() / "overlay/Quorvel/Content/updater.json",
        testserver::ContentEndpoint::Bootstrap(server->HttpsUrl("/content/missing.json"), "gone", key, requiresPacks));
}

void LobbyLoopback::Click(ui::Element& element) {
    pagetest::Click(element);
    Headless().Runner().Step(1, 0.0);
}

}  // namespace quorvel
