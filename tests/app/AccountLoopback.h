#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/MobileApp.h"
#include "net/LauncherApi.h"
#include "platform/core/Clock.h"
#include "support/FakeAndroidBridge.h"
#include "support/HeadlessApp.h"
#include "testserver/AccountBackend.h"
#include "testserver/GameLobby.h"
#include "testserver/LoginEndpoint.h"
#include "testserver/TestServer.h"

namespace quorvel {

class MainLoop;

namespace ui {
class Button;
class Element;
class TextField;
}  // namespace ui

// The application on a headless engine against the stand-in account backend over loopback TLS: the backend
// host is "localhost" with the test chain's root trusted and its intermediate pinned through a resource overlay
// (as a local run does), the Android side is the test bridge, and the backend keeps its own manual clock so
// token and code expiry move only when a test says. The stand-in's login endpoint and game channels with their
// lobby serve the way on from a sign-in. Pages are driven through the UI toolkit's events.
class AccountLoopback : public testing::Test {
public:
    static constexpr const char* Email = "ann@example.org";
    static constexpr const char* Username = "ann_of_quorvel";
    static constexpr const char* Password = "correct-horse-7";

    // Cheap key derivation, game tickets dated from now.
    static testserver::AccountBackend::Settings BackendSettings();

    explicit AccountLoopback(testserver::AccountBackend::Settings settings = BackendSettings());
    ~AccountLoopback() override;

    // Starts the app; `android` makes the device one that can remember a sign-in.
    void Start(bool android = true);
    MobileApp& App() { return app_->App(); }
    HeadlessApp& Headless() { return *app_; }

    // Runs frames without moving the app's clock until `done` holds; false after a real-time bound (real
    // sockets and the key derivation take real time).
    bool Settle(const std::function<bool()>& done);
    // Settles until no operation runs.
    bool Idle();

    // A registered and verified account, made directly through the backend client; returns its first session.
    LauncherApi::Session Registered(const std::string& email = Email, const std::string& username = Username,
                                    const std::string& password = Password);
    // How many requests reached this route ("POST /api/v1/sessions").
    int Requests(std::string_view method, std::string_view route) const;

    // --- the pages, through the toolkit ---
    ui::Element& Surface();
    ui::Button* FindButton(std::string_view text);
    ui::TextField* FindField(std::string_view label);
    ui::Button& ButtonLabelled(std::string_view text);
    ui::TextField& FieldLabelled(std::string_view label);
    std::string WindowTitle();
    std::string Notice();
    void Tap(ui::Element& element);
    // Focuses the field with a tap, selects what it holds and types the text over it.
    void Type(ui::TextField& field, std::string_view text);
    void Fill(std::string_view label, std::string_view text);
    void Press(std::string_view text);

    ManualClock backendClock;
    testserver::TestCertificates certificates;
    testserver::AccountBackend backend;
    testserver::GameLobby lobby;
    testserver::LoginSettings login;
    testserver::TestServer server;
    std::shared_ptr<FakeAndroidBridge> bridge = std::make_shared<FakeAndroidBridge>();
    std::filesystem::path overlay;

private:
    std::unique_ptr<HeadlessApp> app_;
    // A registration's network half may still unwind on the network thread after its result reached this loop,
    // so the loop lives until the fixture has taken the network down.
    SteadyClock registrationClock_;
    std::unique_ptr<MainLoop> registrationLoop_;
};

}  // namespace quorvel
