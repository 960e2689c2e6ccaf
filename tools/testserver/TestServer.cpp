#include "testserver/TestServer.h"

#include <sys/socket.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "platform/core/Log.h"

namespace quorvel::testserver {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using TlsStream = asio::ssl::stream<tcp::socket>;

void Throw(const beast::error_code& error, const char* what) {
    if (error) throw std::runtime_error(std::string(what) + ": " + error.message());
}

class Session final : public WebSocketSession {
public:
    Session(TlsStream& tls, std::string path) : ws_(tls), path_(std::move(path)) {}

    websocket::stream<TlsStream&>& Stream() { return ws_; }

    const std::string& Path() const override { return path_; }

    void SendBinary(std::span<const std::uint8_t> bytes) override {
        beast::error_code error;
        ws_.binary(true);
        ws_.write(asio::buffer(bytes.data(), bytes.size()), error);
        Throw(error, "send");
    }

    void SendText(std::string_view text) override {
        beast::error_code error;
        ws_.text(true);
        ws_.write(asio::buffer(text.data(), text.size()), error);
        Throw(error, "send");
    }

    Message Close(std::uint16_t code, std::string_view reason) override {
        beast::error_code error;
        ws_.close(websocket::close_reason(static_cast<websocket::close_code>(code),
                                          beast::string_view(reason.data(), reason.size())),
                  error);
        // A peer that drops the connection right after its close frame fails the TLS teardown, not the close.
        if (!PeerClosed()) Throw(error, "close");
        return PeerClose();
    }

    Message Read() override {
        beast::flat_buffer buffer;
        beast::error_code error;
        ws_.read(buffer, error);
        if (error == websocket::error::closed || (error && PeerClosed())) return PeerClose();
        Throw(error, "read");
        Message message;
        message.kind = ws_.got_text() ? Message::Kind::Text : Message::Kind::Binary;
        const auto* data = static_cast<const std::uint8_t*>(buffer.data().data());
        message.bytes.assign(data, data + buffer.size());
        return message;
    }

    void Abort() override {
        auto& socket = beast::get_lowest_layer(ws_);
        ::shutdown(socket.native_handle(), SHUT_RDWR);
    }

private:
    bool PeerClosed() const { return ws_.reason().code != websocket::close_code::none; }

    Message PeerClose() const {
        Message message;
        message.kind = Message::Kind::Close;
        const auto& reason = ws_.reason();
        if (reason.code != websocket::close_code::none) message.closeCode = static_cast<std::uint16_t>(reason.code);
        message.closeReason = std::string(reason.reason.data(), reason.reason.size());
        return message;
    }

    websocket::stream<TlsStream&> ws_;
    std::string path_;
};

}  // namespace

struct TestServer::State {
    asio::io_context io;
    asio::ssl::context tls{asio::ssl::context::tls_server};
    tcp::acceptor acceptor{io};
    std::thread acceptThread;

    std::mutex mutex;
    WebSocketHandler webSocketHandler;
    HttpHandler httpHandler;
    RawUpgradeReply rawUpgrade;
    std::set<int> openSockets;
    std::vector<std::thread> connections;
    bool stopping = false;
    std::atomic<int> accepted{0};

    void AcceptLoop() {
        for (;;) {
            tcp::socket socket(io);
            beast::error_code error;
            acceptor.accept(socket, error);
            std::lock_guard lock(mutex);
            if (stopping) return;
            if (error) continue;
            ++accepted;
            socket.set_option(tcp::no_delay(true), error);
            openSockets.insert(socket.native_handle());
            connections.emplace_back([this, s = std::move(socket)]() mutable { Serve(std::move(s)); });
        }
    }

    void Serve(tcp::socket socket) {
        const int fd = socket.native_handle();
        TlsStream stream(std::move(socket), tls);
        try {
            stream.handshake(asio::ssl::stream_base::server);
            ServeRequests(stream);
        } catch (const std::exception& failure) {
            Log::Debug(std::string("test server connection ended: ") + failure.what());
        }
        // Forgotten before the stream closes the descriptor, so shutting down never hits a reused one.
        std::lock_guard lock(mutex);
        openSockets.erase(fd);
    }

    void ServeRequests(TlsStream& stream) {
        beast::flat_buffer buffer;
        for (;;) {
            http::request<http::string_body> request;
            beast::error_code error;
            http::read(stream, buffer, request, error);
            if (error == http::error::end_of_stream) return;
            Throw(error, "request");
            if (websocket::is_upgrade(request)) {
                ServeWebSocket(stream, request);
                return;
            }
            HttpRequest ours{std::string(request.method_string()), std::string(request.target()), {}, request.body()};
            for (const auto& field : request) {
                std::string name(field.name_string());
                for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                ours.headers[name] = std::string(field.value());
            }
            HttpHandler handler;
            {
                std::lock_guard lock(mutex);
                handler = httpHandler;
            }
            const HttpReply reply = handler ? handler(ours) : HttpReply{};
            http::response<http::string_body> response{static_cast<http::status>(reply.status), 11};
            for (const auto& [name, value] : reply.headers) response.set(name, value);
            response.body() = reply.body;
            response.keep_alive(request.keep_alive());
            if (reply.cutAfter) {
                response.prepare_payload();
                http::response_serializer<http::string_body> serializer(response);
                http::write_header(stream, serializer, error);
                Throw(error, "reply");
                asio::write(stream, asio::buffer(reply.body.data(), std::min(*reply.cutAfter, reply.body.size())),
                            error);
                return;  // the TCP connection ends without the rest, and without a TLS close
            }
            if (reply.chunked) {
                response.chunked(true);
            } else {
                response.prepare_payload();
            }
            http::write(stream, response, error);
            Throw(error, "reply");
            if (!request.keep_alive()) return;
        }
    }

    void ServeWebSocket(TlsStream& stream, const http::request<http::string_body>& request) {
        WebSocketHandler handler;
        RawUpgradeReply raw;
        {
            std::lock_guard lock(mutex);
            handler = webSocketHandler;
            raw = rawUpgrade;
        }
        if (raw) {
            const std::string reply = raw(std::string(request[http::field::sec_websocket_key]));
            asio::write(stream, asio::buffer(reply));
            beast::error_code ignored;
            stream.shutdown(ignored);
            return;
        }
        Session session(stream, std::string(request.target()));
        session.Stream().accept(request);
        if (handler) handler(session);
        // Whatever the handler left open stays open until the peer goes or the server stops.
        for (;;) {
            if (session.Read().kind == WebSocketSession::Message::Kind::Close) return;
        }
    }
};

std::optional<HttpReply> ServePublished(
    const HttpRequest& request, std::string_view prefix, const std::filesystem::path& folder,
    const std::function<std::optional<std::string>(std::string_view)>& contentType) {
    std::string_view target = request.target;
    target = target.substr(0, target.find('?'));
    if (!target.starts_with(prefix)) return std::nullopt;
    if (request.method != "GET") return HttpReply{405, {}, "", false};
    const std::string_view name = target.substr(prefix.size());
    const auto type = contentType(name);
    if (!type) return HttpReply{404, {}, "", false};
    std::ifstream file(folder / std::string(name), std::ios::binary);
    if (!file) return HttpReply{404, {}, "", false};
    return HttpReply{200, {{"Content-Type", *type}}, std::string(std::istreambuf_iterator<char>(file), {}), false};
}

TestServer::TestServer(const TestCertificates& certificates, std::uint16_t port) : state_(std::make_shared<State>()) {
    auto& tls = state_->tls;
    tls.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                    asio::ssl::context::no_sslv3);
    const std::string chain = certificates.ChainPem();
    tls.use_certificate_chain(asio::buffer(chain));
    tls.use_private_key(asio::buffer(certificates.leafKeyPem), asio::ssl::context::pem);

    auto& acceptor = state_->acceptor;
    const tcp::endpoint endpoint(asio::ip::address_v4::loopback(), port);
    acceptor.open(endpoint.protocol());
    acceptor.set_option(tcp::acceptor::reuse_address(true));
    acceptor.bind(endpoint);
    acceptor.listen();
    state_->acceptThread = std::thread([state = state_.get()] { state->AcceptLoop(); });
}

TestServer::~TestServer() {
    std::vector<std::thread> connections;
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
        ::shutdown(state_->acceptor.native_handle(), SHUT_RDWR);
        for (const int fd : state_->openSockets) ::shutdown(fd, SHUT_RDWR);
    }
    state_->acceptThread.join();
    {
        std::lock_guard lock(state_->mutex);
        connections.swap(state_->connections);
    }
    for (auto& connection : connections) connection.join();
}

std::uint16_t TestServer::Port() const {
    return state_->acceptor.local_endpoint().port();
}

std::string TestServer::WssUrl(std::string_view path) const {
    return "wss://localhost:" + std::to_string(Port()) + std::string(path);
}

std::string TestServer::HttpsUrl(std::string_view path) const {
    return "https://localhost:" + std::to_string(Port()) + std::string(path);
}

void TestServer::OnWebSocket(WebSocketHandler handler) {
    std::lock_guard lock(state_->mutex);
    state_->webSocketHandler = std::move(handler);
}

void TestServer::OnHttp(HttpHandler handler) {
    std::lock_guard lock(state_->mutex);
    state_->httpHandler = std::move(handler);
}

void TestServer::OnRawUpgrade(RawUpgradeReply reply) {
    std::lock_guard lock(state_->mutex);
    state_->rawUpgrade = std::move(reply);
}

int TestServer::AcceptedConnections() const {
    return state_->accepted.load();
}

}  // namespace quorvel::testserver
