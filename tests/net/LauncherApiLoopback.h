#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NetTesting.h"
#include "net/LauncherApi.h"
#include "net/MobileTransport.h"
#include "platform/async/MainLoop.h"
#include "platform/async/NetworkThread.h"
#include "platform/core/Clock.h"
#include "testserver/AccountBackend.h"
#include "testserver/TestServer.h"

namespace quorvel::nettest {

// The client's backend stack against the stand-in backend over loopback TLS: "localhost" is the backend host,
// its chain's intermediate key is pinned, and the main loop runs on a manual clock so that deadlines, code and
// ticket expiry move only when a test says.
class LauncherApiLoopback : public testing::Test {
protected:
    static constexpr const char* Email = "ann@example.org";
    static constexpr const char* Password = "correct horse battery";

    LauncherApiLoopback() {
        server.OnHttp([this](const testserver::HttpRequest& request) { return backend.Handle(request); });
        const std::string& pin = certificates.intermediatePem;
        transport.LoadPins(std::vector<std::uint8_t>(pin.begin(), pin.end()));
    }

    template <class T>
    T Run(Task<T> task) {
        return RunFlow(loop, std::move(task));
    }

    // The ApiException status the operation fails with; -1 when it succeeds.
    template <class T>
    std::int64_t StatusOf(Task<T> task) {
        try {
            Run(std::move(task));
        } catch (const LauncherApi::ApiException& failure) {
            return failure.Status();
        }
        return -1;
    }

    // Registers and verifies an account; returns its first session.
    LauncherApi::Session Registered(const std::string& email, const std::string& username) {
        Run(api.RequestRegistration(username, email, Password));
        return Run(api.VerifyEmail(email, *backend.LastMailedCode(email)));
    }

    std::string Authority() const { return "localhost:" + std::to_string(server.Port()); }

    ManualClock clock;
    MainLoop loop{clock};
    NetworkThread network;
    testserver::TestCertificates certificates = testserver::TestCertificates::Generate("LauncherApi");
    testserver::AccountBackend backend{clock};  // outlives the server's connection threads that call it
    testserver::TestServer server{certificates};
    MobileTransport transport{
        network,
        TransportSettings{.apiHost = "localhost", .extraTrustAnchors = {certificates.rootPem}, .systemTrust = false}};
    LauncherApi api{transport, Authority()};
};

}  // namespace quorvel::nettest
