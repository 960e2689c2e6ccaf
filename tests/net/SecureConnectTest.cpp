// The TLS settings every client connection shares (backend requests, pack downloads, the game socket), against
// openssl s_server as the peer.
#include <gtest/gtest.h>
#include <openssl/bio.h>
#include <openssl/ssl.h>

#include <boost/asio/awaitable.hpp>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "NetTesting.h"
#include "OpensslServerPeer.h"
#include "content/MobileContentSideFile.h"
#include "content/MobileContentTransportSource.h"
#include "net/MobileGameSocket.h"
#include "net/MobileTransport.h"
#include "platform/core/Errors.h"
#include "support/PeerFolder.h"
#include "testserver/PeerProcess.h"
#include "testserver/TestCertificates.h"

namespace quorvel {
namespace {

using nettest::OpensslServerPeer;
using nettest::RunFlow;
using testserver::TestCertificates;

// Set by the ctest entry that runs the floor under a system policy allowing TLS 1.0 and 1.1.
bool UnderLegacyPolicy() {
    const char* conf = std::getenv("OPENSSL_CONF");
    return conf && std::string(conf) == testserver::SourceDirectory() + "/tests/peers/openssl-legacy.cnf";
}

// The version a plain OpenSSL client under this process's policy agrees on with the peer, or "" when it cannot.
std::string PlainClientVersion(std::uint16_t port) {
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
    std::unique_ptr<SSL, decltype(&SSL_free)> ssl(SSL_new(context.get()), SSL_free);
    BIO* connection = BIO_new_connect(("127.0.0.1:" + std::to_string(port)).c_str());
    SSL_set_bio(ssl.get(), connection, connection);
    if (SSL_connect(ssl.get()) != 1) return "";
    const std::string version = SSL_get_version(ssl.get());
    SSL_shutdown(ssl.get());
    return version;
}

// A failure as "message <- cause".
std::string Describe(const std::exception& failure) {
    return std::string(failure.what()) + " <- " + nettest::NestedMessage(failure);
}

class SecureConnectTest : public testing::Test {
protected:
    SecureConnectTest() {
        transport_.LoadPins(std::vector<std::uint8_t>(chain_.rootPem.begin(), chain_.rootPem.end()));
    }

    std::string Backend(const OpensslServerPeer& peer) {
        try {
            HttpRequest request;
            request.url = peer.Url("https", "localhost", "/");
            return std::to_string(RunFlow(rig_.loop, transport_.Send(std::move(request), {})).Status());
        } catch (const std::exception& failure) {
            return Describe(failure);
        }
    }

    std::string PackDownload(const OpensslServerPeer& peer) {
        try {
            MobileContentTransportSource source(transport_);
            MobileContentSideFile output(folder_.Path() / "pack.download");
            RunFlow(rig_.loop,
                    source.DownloadPack(peer.Url("https", "127.0.0.1", "/objects/pack.bundle"), output, 1 << 20, {}));
            return "downloaded";
        } catch (const std::exception& failure) {
            return Describe(failure);
        }
    }

    std::string GameSocket(const OpensslServerPeer& peer) {
        try {
            RunFlow(rig_.loop, MobileGameSocket::Connect(transport_, peer.Url("wss", "localhost", "/game"), {}));
            return "upgraded";
        } catch (const std::exception& failure) {
            return Describe(failure);
        }
    }

    TestCertificates chain_ = TestCertificates::Generate("Floor");
    nettest::NetRig rig_;
    MobileTransport transport_{
        rig_.network,
        TransportSettings{.apiHost = "localhost", .extraTrustAnchors = {chain_.rootPem}, .systemTrust = false}};
    PeerFolder folder_{"floor"};
};

const std::string Old(MobileTransport::OldProtocolMessage);
const std::string HttpsRefused = "Could not connect securely to the server. <- " + Old;
const std::string SocketRefused = std::string(MobileGameSocket::ConnectFailedMessage) + " <- " + Old;

using TlsFloor = SecureConnectTest;

TEST_F(TlsFloor, EveryClientPathRefusesVersionsBelowTls12) {
    struct Case {
        const char* version;  // as OpenSSL names what the peer offers
        std::vector<std::string> peerOptions;
        bool belowFloor;
        std::string backend;
        std::string packDownload;
        std::string gameSocket;
    };
    // s_server -www answers with a status page, which is no WebSocket upgrade: past TLS, the socket is refused.
    const std::string notUpgraded = "The game server rejected the WebSocket upgrade. <- ";
    const Case cases[] = {
        {"TLSv1", {"-tls1", "-cipher", "DEFAULT@SECLEVEL=0"}, true, HttpsRefused, HttpsRefused, SocketRefused},
        {"TLSv1.1", {"-tls1_1", "-cipher", "DEFAULT@SECLEVEL=0"}, true, HttpsRefused, HttpsRefused, SocketRefused},
        {"TLSv1.2", {"-tls1_2"}, false, "200", "downloaded", notUpgraded},
        {"TLSv1.3", {"-tls1_3"}, false, "200", "downloaded", notUpgraded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        OpensslServerPeer peer(chain_, c.peerOptions);
        // The peer really speaks that version, and under the legacy policy a client that sets no floor of its own
        // would have agreed to it.
        if (UnderLegacyPolicy() || !c.belowFloor) {
            EXPECT_EQ(PlainClientVersion(peer.Port()), c.version);
        }
        EXPECT_EQ(Backend(peer), c.backend);
        EXPECT_EQ(PackDownload(peer), c.packDownload);
        EXPECT_EQ(GameSocket(peer), c.gameSocket);
    }
}

TEST_F(SecureConnectTest, APinRefusalEndsTheHandshakeWithABadCertificateAlert) {
    // The peer's chain validates, but the client pins another chain's keys.
    const auto other = TestCertificates::Generate("Other");
    transport_.LoadPins(std::vector<std::uint8_t>(other.rootPem.begin(), other.rootPem.end()));
    for (const std::string version : {"-tls1_2", "-tls1_3"}) {
        SCOPED_TRACE(version);
        using ClientPath = std::function<std::string(const OpensslServerPeer&)>;
        for (const auto& [name, path] :
             {std::pair<const char*, ClientPath>{"backend", [this](const auto& peer) { return Backend(peer); }},
              std::pair<const char*, ClientPath>{"game socket",
                                                 [this](const auto& peer) { return GameSocket(peer); }}}) {
            OpensslServerPeer peer(chain_, {version, "-msg"});
            EXPECT_NE(path(peer).find("certificate verify failed"), std::string::npos) << name;
            const auto alert = peer.WaitForLine(", Alert [");
            ASSERT_TRUE(alert.has_value()) << name;
            EXPECT_NE(alert->find("<<< "), std::string::npos) << *alert;  // received from the client
            EXPECT_NE(alert->find("fatal bad_certificate"), std::string::npos) << *alert;
        }
    }
}

}  // namespace
}  // namespace quorvel
