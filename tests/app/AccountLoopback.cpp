/*
 * Runs the app headless against an account backend and game lobby served over local TLS. The
 * constructor wires the server's handlers, points the app's network at its port and writes the
 * trust file; Start then creates the app with that file mounted. Helpers find controls by their
 * visible text and drive them with injected input. Waiting is done by stepping the app until a
 * condition holds, so a test must call Start before using the page helpers.
 */
#include "AccountLoopback.h"

#include <unistd.h>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/io_context.hpp>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "app/AppServices.h"
#include "app/MobilePage.h"
#include "net/GameProtocolLogin.h"
#include "net/MobileTransport.h"
#include "platform/async/MainLoop.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextField.h"

namespace quorvel {

namespace {

// The process id separates test processes running at once, and the counter separates fixtures
// within one process, so no two share a directory.
std::filesystem::path FreshOverlay() {
    static std::atomic<int> counter{0};
    return std::filesystem::path(::testing::TempDir()) /
           ("quorvel-account-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
}

}  // namespace

testserver::AccountBackend::Settings AccountLoopback::BackendSettings() {
    testserver::AccountBackend::Settings settings;
    // Cheap key derivation keeps the sanitised build fast; the client accepts these costs.
    settings.memoryKiB = 1024;
    settings.iterations = 1;
    // Tickets are checked against the real time before a join.
    settings.epoch = std::chrono::system_clock::now();
    return settings;
}

AccountLoopback::AccountLoopback(testserver::AccountBackend::Settings settings)
    : certificates(testserver::TestCertificates::Generate("Account")),
      backend(backendClock, std::move(settings)),
      server(certificates),
      overlay(FreshOverlay()) {
    server.OnHttp([this](const testserver::HttpRequest& request) { return backend.Handle(request); });
    // Binds the address of the fixture's own lobby, so the callback is valid only as long as the
    // fixture.
    login.accepted = std::bind_front(&testserver::GameLobby::OpenSession, &lobby);
    server.OnWebSocket([this](testserver::WebSocketSession& session) {
        // One server takes both kinds of socket: the login path goes to the login service and
        // every other path to the lobby.
        if (session.Path() == GameProtocol::LoginPath) {
            testserver::ServeLogin(session, backend, login);
        } else {
            lobby.Serve(session);
        }
    });
    // The port is known only once the server exists, so this cannot move ahead of it. With system
    // trust off, the generated root is the only anchor the client is given.
    InstallAppNetwork(
        TransportSettings{.apiHost = "localhost", .extraTrustAnchors = {certificates.rootPem}, .systemTrust = false},
        "localhost:" + std::to_string(server.Port()));
    // The pinned keys come from the resource the app loads at creation, here from an overlay in front.
    std::filesystem::create_directories(overlay / "Quorvel");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // Start mounts the overlay.
    std::ofstream(overlay / "Quorvel" / "ApiTrust.bytes") << certificates.intermediatePem;
}

AccountLoopback::~AccountLoopback() {
    // Lets running requests finish while the server is still there. The app goes next, and only
    // then are the default network settings restored for whatever test follows.
    if (app_) Idle();
    app_.reset();
    InstallAppNetwork(TransportSettings{}, TransportSettings{}.apiHost);
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(overlay, ignored);
}

void AccountLoopback::Start(bool android) {
    app_.reset();
    // Counted before the new app exists, as its refresh request may arrive during the first step.
    // Requests of earlier apps are part of the count and so do not end the wait below.
    const int refreshes = Requests("POST", "/sessions/refresh");
    app_ = std::make_unique<HeadlessApp>([this, android](HeadlessRunner& runner) {
        Device& device = runner.GetDevice();
        device.SetAndroidBridge(bridge);
        device.SetPlatformName(std::string(android ? Device::AndroidPlatform : Device::DesktopPlatform));
        // Mounted in front, so the overlay's trust file is found before the app's own resource of
        // that name.
        runner.GetEngine().GetAssets().Mount(overlay, Assets::MountPosition::Front);
    });
    Headless().Step();
    // A remembered sign-in starts with the first frames; its request must not outlive the app.
    if (android && bridge->storedToken) {
        const int before = refreshes;
        // Both conditions are needed: the app is also not busy before the request has begun.
        Settle([this, before] { return Requests("POST", "/sessions/refresh") > before && !App().busy; });
    }
}

bool AccountLoopback::Settle(const std::function<bool()>& done) {
    return Headless().StepUntil(done);
}

bool AccountLoopback::Idle() {
    return Settle([this] { return !App().busy; });
}

// Registers an account directly through the API, on a main loop of its own, so the app under test
// is neither stepped nor signed in. Returns the verified session, rethrows an API failure, and
// throws if 30 seconds pass.
LauncherApi::Session AccountLoopback::Registered(const std::string& email, const std::string& username,
                                                 const std::string& password) {
    if (!registrationLoop_) registrationLoop_ = std::make_unique<MainLoop>(registrationClock_);
    MainLoop& loop = *registrationLoop_;
    LauncherApi api(AppTransport(), AppBackendAuthority());
    std::optional<LauncherApi::Session> session;
    std::exception_ptr failure;
    bool done = false;
    boost::asio::co_spawn(
        loop.Context(),
        [&]() -> Task<void> {
            co_await api.RequestRegistration(username, email, password);
            // The code is read only after the registration request has completed, since that
            // request causes it to be mailed.
            session = co_await api.VerifyEmail(email, *backend.LastMailedCode(email));
        },
        [&](std::exception_ptr error) {
            // The handler only records the outcome; the error is rethrown below, outside the
            // loop's callback.
            failure = error;
            done = true;
        });
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done && std::chrono::steady_clock::now() < giveUp) {
        loop.Poll();
        // The short sleep keeps the wait from taking a whole core while the server's replies are
        // on their way.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (failure) std::rethrow_exception(failure);
    if (!done) throw std::runtime_error("registration did not finish in time");
    return *session;
}

// Counts over the backend's whole record, so callers compare with an earlier count to detect a new
// request. The target must equal the base path plus the route exactly.
int AccountLoopback::Requests(std::string_view method, std::string_view route) const {
    int count = 0;
    for (const auto& request : backend.Received()) {
        if (request.method == method && request.target == std::string(LauncherApi::BasePath) + std::string(route)) {
            ++count;
        }
    }
    return count;
}

ui::Element& AccountLoopback::Surface() {
    if (!App().pages || !App().pages->Surface) throw std::logic_error("no page is shown");
    return *App().pages->Surface;
}

// Gives the first button with exactly this text, or null, which lets a test check that a button is
// absent. ButtonLabelled throws instead, naming the text it looked for.
ui::Button* AccountLoopback::FindButton(std::string_view text) {
    for (ui::Button* button : App().panel->Root().QueryAll<ui::Button>()) {
        if (button->Text() == text) return button;
    }
    return nullptr;
}

ui::TextField* AccountLoopback::FindField(std::string_view label) {
    for (ui::TextField* field : App().panel->Root().QueryAll<ui::TextField>()) {
        if (field->LabelText() == label) return field;
    }
    return nullptr;
}

ui::Button& AccountLoopback::ButtonLabelled(std::string_view text) {
    if (ui::Button* button = FindButton(text)) return *button;
    throw std::logic_error("no button \"" + std::string(text) + "\"");
}

ui::TextField& AccountLoopback::FieldLabelled(std::string_view label) {
    if (ui::TextField* field = FindField(label)) return *field;
    throw std::logic_error("no field \"" + std::string(label) + "\"");
}

std::string AccountLoopback::WindowTitle() {
    const auto* title = Surface().Query<ui::Label>({}, "window-title");
    return title ? title->Text() : std::string();
}

std::string AccountLoopback::Notice() {
    const auto& notice = App().pages->Notice();
    // A notice object may remain after it has left the page, so only an attached one counts as
    // shown.
    return notice && notice->IsAttached() ? notice->Text() : std::string();
}

void AccountLoopback::Tap(ui::Element& element) {
    Headless().Tap(element);
}

// Replaces the field's content: the tap gives it focus, and selecting everything makes the typed
// text overwrite the old. Empty text is sent as Backspace, which deletes the selection.
void AccountLoopback::Type(ui::TextField& field, std::string_view text) {
    Tap(field.InputElement());
    field.SelectAll();
    ui::Panel& panel = *App().panel;
    // The text is copied into the lambda, so the input does not depend on how long the caller's
    // characters live.
    Headless().Runner().Inject([&panel, typed = std::string(text)] {
        if (typed.empty()) {
            panel.KeyDown({ui::Key::Backspace});
        } else {
            panel.TextInput(typed);
        }
    });
    Headless().Runner().Step(1, 0.0);
}

void AccountLoopback::Fill(std::string_view label, std::string_view text) {
    Type(FieldLabelled(label), text);
}

void AccountLoopback::Press(std::string_view text) {
    Tap(ButtonLabelled(text));
}

}  // namespace quorvel
