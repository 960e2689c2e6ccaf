#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "content/MobileContentSource.h"
#include "platform/async/Task.h"
#include "platform/core/Clock.h"
#include "platform/core/TempDirectory.h"
#include "support/HeadlessApp.h"
#include "testserver/AccountBackend.h"
#include "testserver/ContentEndpoint.h"
#include "testserver/GameLobby.h"
#include "testserver/LoginEndpoint.h"
#include "testserver/TestServer.h"

namespace quorvel::ui {
class Element;
}  // namespace quorvel::ui

namespace quorvel {

// The headless application against the stand-in backend, login endpoint and game channels over loopback TLS:
// "localhost" is the backend host with the stand-in chain's intermediate key pinned. Frames run with no time
// passing while the network works, so the lobby deadlines move only when a test advances the clock.
class LobbyLoopback : public testing::Test {
protected:
    static constexpr const char* Email = "ann@example.org";
    static constexpr const char* Password = "correct horse battery";

    LobbyLoopback();
    ~LobbyLoopback() override;

    // The app, created on first use so that a test can arrange the stand-in first.
    HeadlessApp& Headless();
    MobileApp& App() { return Headless().App(); }

    // Runs frames until `done()` holds; false after a generous real-time bound.
    bool StepUntil(const std::function<bool()>& done);
    // Runs the flow on the app's main loop to its end, rethrowing its failure.
    void Drive(Task<void> flow);
    // An operation started the way a tap starts it, inside the app's operation wrapper, driven to its end.
    void RunOperation(std::function<Task<void>()> operation);
    // Registers and verifies the account and makes its session the app's.
    void SignIn();

    // A tap on the element, then a frame.
    void Click(ui::Element& element);

    // The content packs built from the pack folders under `packs` are served, and the app's bootstrap points at
    // them; their cache is a fresh data directory.
    void PublishContent(const std::filesystem::path& packs);
    // The bootstrap points at a manifest that is not there.
    void BreakContent(bool requiresPacks);

    testserver::TestCertificates certificates = testserver::TestCertificates::Generate("Lobby");
    ManualClock backendClock;
    testserver::AccountBackend::Settings backendSettings;
    std::unique_ptr<testserver::AccountBackend> backend;
    testserver::GameLobby lobby;
    testserver::LoginSettings login;
    // When set, the ticket route answers with this status instead of the backend.
    int ticketStatus = 0;
    std::unique_ptr<testserver::ContentEndpoint> content;
    std::unique_ptr<testserver::TestServer> server;
    TempDirectory files;

private:
    // The content update the runtime would wire: downloads through the app's transport, the overlay in front.
    void AttachContent();

    std::unique_ptr<HeadlessApp> app_;
    std::unique_ptr<MobileContentSource> contentSource_;
    std::filesystem::path previousDataDirectory_;
};

}  // namespace quorvel
