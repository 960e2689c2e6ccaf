#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "testserver/TestCertificates.h"

namespace quorvel::testserver {

struct HttpRequest {
    std::string method;
    std::string target;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

struct HttpReply {
    int status = 404;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    bool chunked = false;  // sent with chunked transfer coding, so no length is announced
    // The connection drops after this many bytes of the body, the whole body's length announced (a download
    // cut short).
    std::optional<std::size_t> cutAfter = std::nullopt;
};

// The reply to a GET of a published file below `prefix`: none for a target outside it (another endpoint's); 405
// for another method; 404 when `contentType` gives no type for the name (the target after the prefix, without
// its query) or `folder` has no such file; else 200 with the file's bytes and that type. `contentType` alone
// decides which names exist, so a request can never name a file outside the folder.
std::optional<HttpReply> ServePublished(const HttpRequest& request, std::string_view prefix,
                                        const std::filesystem::path& folder,
                                        const std::function<std::optional<std::string>(std::string_view)>& contentType);

// One accepted WebSocket, driven by a handler on the connection's own thread with blocking calls. Every call
// throws std::runtime_error once the connection is gone, which ends the handler. A read that gave up (ReadFor)
// stays pending: sends go out meanwhile, and the next read takes up where it left off.
class WebSocketSession {
public:
    struct Message {
        enum class Kind { Binary, Text, Close } kind = Kind::Binary;
        std::vector<std::uint8_t> bytes;         // Binary and Text
        std::optional<std::uint16_t> closeCode;  // Close: the peer's status, when it gave one
        std::string closeReason;
    };

    virtual ~WebSocketSession() = default;
    virtual const std::string& Path() const = 0;
    virtual void SendBinary(std::span<const std::uint8_t> bytes) = 0;
    virtual void SendText(std::string_view text) = 0;
    // Sends the close frame and waits for the peer's; returns the peer's close.
    virtual Message Close(std::uint16_t code, std::string_view reason) = 0;
    // The next message; a Close message once the peer closed (the close is answered).
    virtual Message Read() = 0;
    // As Read, but nothing when no message came within `seconds` of real time.
    virtual std::optional<Message> ReadFor(double seconds) = 0;
    // Drops the TCP connection without a close frame.
    virtual void Abort() = 0;
};

// The stand-in server: TLS on an ephemeral loopback port (127.0.0.1), accepting on its own thread and serving
// each connection on a thread of its own. HTTP requests go to the HTTP handler (404 without one); WebSocket
// upgrades go to the WebSocket handler. Destruction drops every connection and joins the threads.
class TestServer {
public:
    using WebSocketHandler = std::function<void(WebSocketSession&)>;
    using HttpHandler = std::function<HttpReply(const HttpRequest&)>;
    // Writes these bytes in place of a proper upgrade reply (given the client's Sec-WebSocket-Key), then ends
    // the connection (TLS close, which the client reads as the end of the stream).
    using RawUpgradeReply = std::function<std::string(const std::string& key)>;

    explicit TestServer(const TestCertificates& certificates, std::uint16_t port = 0);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    std::uint16_t Port() const;
    // "wss://localhost:<port><path>" (and "https://..." for HttpsUrl).
    std::string WssUrl(std::string_view path) const;
    std::string HttpsUrl(std::string_view path) const;

    // Handlers may be replaced at any time; a connection uses the one set when its request arrived.
    void OnWebSocket(WebSocketHandler handler);
    void OnHttp(HttpHandler handler);
    void OnRawUpgrade(RawUpgradeReply reply);  // an empty function restores the proper upgrade

    // Connections accepted so far (TLS handshakes begun), for tests that check nothing reached the server.
    int AcceptedConnections() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace quorvel::testserver
