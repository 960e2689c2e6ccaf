/*
 * Runs an HTTPS and WebSocket server on loopback, with blocking handlers supplied by the caller.
 * The accept thread passes each socket to a thread of its own, where Serve does the TLS handshake
 * and ServeRequests answers HTTP requests until one asks for an upgrade, which ServeWebSocket
 * takes over. Session gives handlers blocking calls by running the connection's private io_context
 * on that same thread. Handlers, open descriptors and threads are shared under State's mutex,
 * which is not held while a handler runs. The destructor relies on that mutex to stop new
 * connections before it joins the threads.
 */
#include "testserver/TestServer.h"

#include <sys/socket.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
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

// Does nothing without an error, so it can follow an operation unconditionally.
void Throw(const beast::error_code& error, const char* what) {
    if (error) throw std::runtime_error(std::string(what) + ": " + error.message());
}

// Blocking calls built on asynchronous operations: each starts one and runs the io_context until
// its handler has set a flag. The asynchronous form is what lets a read stay pending while sends,
// a timer or a close proceed. All of it happens on the calling thread, so the flags need no lock.
class Session final : public WebSocketSession {
public:
    Session(TlsStream& tls, asio::io_context& io, std::string path) : ws_(tls), io_(io), path_(std::move(path)) {}

    websocket::stream<TlsStream&>& Stream() { return ws_; }

    const std::string& Path() const override { return path_; }

    void SendBinary(std::span<const std::uint8_t> bytes) override {
        Write(false, asio::buffer(bytes.data(), bytes.size()));
    }

    void SendText(std::string_view text) override { Write(true, asio::buffer(text.data(), text.size())); }

    Message Close(std::uint16_t code, std::string_view reason) override {
        beast::error_code error;
        bool closed = false;
        // The handler writes to locals of this frame, so the frame must not return before `closed`
        // is set.
        ws_.async_close(websocket::close_reason(static_cast<websocket::close_code>(code),
                                                beast::string_view(reason.data(), reason.size())),
                        [&](beast::error_code result) {
                            error = result;
                            closed = true;
                        });
        // A pending read is the one that takes the peer's close frame: the close ends with it.
        RunUntil([&] { return closed && (!reading_ || readDone_); });
        reading_ = false;
        // A peer that drops the connection right after its close frame fails the TLS teardown, not the close.
        if (!PeerClosed()) Throw(error, "close");
        return PeerClose();
    }

    Message Read() override {
        StartRead();
        RunUntil([this] { return readDone_; });
        return TakeRead();
    }

    // Races the pending read against a timer on the same io_context. After an empty result the
    // read is still outstanding: if ReadFor(0.5) finds nothing, the next Read waits on that same
    // operation and loses no data.
    std::optional<Message> ReadFor(double seconds) override {
        StartRead();
        asio::steady_timer timer(
            io_, std::chrono::duration_cast<asio::steady_timer::duration>(std::chrono::duration<double>(seconds)));
        bool expired = false;
        bool waited = false;
        timer.async_wait([&](beast::error_code result) {
            expired = !result;
            waited = true;
        });
        RunUntil([&] { return readDone_ || waited; });
        // The timer's handler refers to this frame: it runs before the frame goes.
        timer.cancel();
        RunUntil([&] { return waited; });
        // Decided by the read alone, so a message that completes while the timer is being wound up
        // is still returned.
        if (!readDone_) return std::nullopt;
        return TakeRead();
    }

    void Abort() override {
        // Shuts down both directions but leaves the descriptor open, because the stream still owns
        // it and closes it later. Pending and later operations then fail.
        auto& socket = beast::get_lowest_layer(ws_);
        ::shutdown(socket.native_handle(), SHUT_RDWR);
    }

private:
    // One read stays outstanding from the first wait for a message until one came: cancelling a websocket read
    // would leave the stream unusable.
    void StartRead() {
        // Also true for a read that finished during a Write or an earlier wait; its result is kept
        // until TakeRead collects it.
        if (reading_) return;
        reading_ = true;
        readDone_ = false;
        ws_.async_read(readBuffer_, [this](beast::error_code result, std::size_t) {
            readError_ = result;
            readDone_ = true;
        });
    }

    // Call only once readDone_ holds. It clears both flags, so that the next StartRead begins a
    // new read.
    Message TakeRead() {
        reading_ = false;
        readDone_ = false;
        // A peer may send its close frame and then drop the connection, which can surface as
        // another error; a recorded close code makes that count as a close too.
        if (readError_ == websocket::error::closed || (readError_ && PeerClosed())) return PeerClose();
        Throw(readError_, "read");
        Message message;
        // got_text describes the latest message, so it is asked before another read can start.
        message.kind = ws_.got_text() ? Message::Kind::Text : Message::Kind::Binary;
        const auto* data = static_cast<const std::uint8_t*>(readBuffer_.data().data());
        message.bytes.assign(data, data + readBuffer_.size());
        // async_read appends to the buffer; without this the next message would begin with this
        // one's bytes.
        readBuffer_.consume(readBuffer_.size());
        return message;
    }

    // Beast allows one write beside the pending read; the connection's context runs both until the write is done.
    void Write(bool text, asio::const_buffer bytes) {
        beast::error_code error;
        bool written = false;
        // Sets the type of the next message, so it has to come before the write starts.
        ws_.text(text);
        // The bytes are not copied. Waiting for the handler keeps the caller's buffer and the two
        // locals alive for as long as they are used.
        ws_.async_write(bytes, [&](beast::error_code result, std::size_t) {
            error = result;
            written = true;
        });
        RunUntil([&] { return written; });
        Throw(error, "send");
    }

    // Runs the connection's handlers on this thread until `done` holds.
    void RunUntil(const std::function<bool()>& done) {
        // An io_context that ran out of work stays stopped, and run_one would return 0 at once,
        // until it is restarted.
        io_.restart();
        while (!done()) {
            // Zero means no operation is left that could make `done` true, so waiting on would
            // never end.
            if (io_.run_one() == 0) throw std::runtime_error("connection: nothing left to wait for");
        }
    }

    bool PeerClosed() const { return ws_.reason().code != websocket::close_code::none; }

    Message PeerClose() const {
        Message message;
        message.kind = Message::Kind::Close;
        const auto& reason = ws_.reason();
        // closeCode stays empty when the peer's close frame carried no status.
        if (reason.code != websocket::close_code::none) message.closeCode = static_cast<std::uint16_t>(reason.code);
        message.closeReason = std::string(reason.reason.data(), reason.reason.size());
        return message;
    }

    // Refers to the TLS stream owned by Serve, which must outlive the session.
    websocket::stream<TlsStream&> ws_;
    asio::io_context& io_;
    std::string path_;
    beast::flat_buffer readBuffer_;
    beast::error_code readError_;
    // reading_ means a read was started and its result not yet taken; readDone_ means its handler
    // has run. Both set: a result is waiting.
    bool reading_ = false;
    bool readDone_ = false;
};

}  // namespace

struct TestServer::State {
    // Serves only the blocking accept and is never run; each connection has its own context.
    // Declared before the acceptor, which refers to it and so must be destroyed first.
    asio::io_context io;
    asio::ssl::context tls{asio::ssl::context::tls_server};
    tcp::acceptor acceptor{io};
    std::thread acceptThread;

    // Guards the members from here to `stopping`; `accepted` is atomic because it is read without
    // the lock.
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
            // Checked before the error, because the destructor's shutdown is itself what makes
            // accept fail. A socket accepted at that moment is closed by its destructor.
            if (stopping) return;
            if (error) continue;
            ++accepted;
            socket.set_option(tcp::no_delay(true), error);
            // Registered before its thread starts and under the lock that Serve needs to erase it,
            // so the erase cannot come first. The destructor sees either both the socket and its
            // thread or neither.
            openSockets.insert(socket.native_handle());
            connections.emplace_back([this, s = std::move(socket)]() mutable { Serve(std::move(s)); });
        }
    }

    void Serve(tcp::socket accepted) {
        const int fd = accepted.native_handle();
        // The connection's own context runs its asynchronous operations on this thread; it outlives the stream.
        asio::io_context own;
        tcp::socket socket(own);
        beast::error_code error;
        // Moves the descriptor from the acceptor's context to this connection's own. Its number
        // stays the same, so the `fd` taken above still matches the entry in openSockets.
        socket.assign(tcp::v4(), accepted.release(), error);
        TlsStream stream(std::move(socket), tls);
        // An exception leaving a thread's function would terminate the process, so failed
        // handshakes, broken connections and throwing handlers end here.
        try {
            Throw(error, "connection");
            stream.handshake(asio::ssl::stream_base::server);
            ServeRequests(stream, own);
        } catch (const std::exception& failure) {
            Log::Debug(std::string("test server connection ended: ") + failure.what());
        }
        // Forgotten before the stream closes the descriptor, so shutting down never hits a reused one.
        std::lock_guard lock(mutex);
        openSockets.erase(fd);
    }

    void ServeRequests(TlsStream& stream, asio::io_context& own) {
        // Kept across requests: a read may already take in the start of the next request, which a
        // new buffer would lose.
        beast::flat_buffer buffer;
        for (;;) {
            http::request<http::string_body> request;
            beast::error_code error;
            http::read(stream, buffer, request, error);
            // The peer closed between two requests, the normal end of a kept-alive connection; an
            // end in the middle of a request is a different error and throws.
            if (error == http::error::end_of_stream) return;
            Throw(error, "request");
            if (websocket::is_upgrade(request)) {
                ServeWebSocket(stream, own, request);
                return;
            }
            HttpRequest ours{std::string(request.method_string()), std::string(request.target()), {}, request.body()};
            for (const auto& field : request) {
                std::string name(field.name_string());
                // tolower is undefined for negative values, hence the cast through unsigned char.
                // For a repeated header the last value wins.
                for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                ours.headers[name] = std::string(field.value());
            }
            HttpHandler handler;
            {
                std::lock_guard lock(mutex);
                // Copied so that the call runs without the lock: a slow handler does not hold up
                // other connections, and a handler may itself call OnHttp without deadlock.
                handler = httpHandler;
            }
            const HttpReply reply = handler ? handler(ours) : HttpReply{};
            http::response<http::string_body> response{static_cast<http::status>(reply.status), 11};
            for (const auto& [name, value] : reply.headers) response.set(name, value);
            response.body() = reply.body;
            response.keep_alive(request.keep_alive());
            // Takes precedence over `chunked`. A body of 1000 bytes with cutAfter 300 announces
            // 1000 and sends 300; with cutAfter 5000 the minimum sends all 1000.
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

    void ServeWebSocket(TlsStream& stream, asio::io_context& own, const http::request<http::string_body>& request) {
        WebSocketHandler handler;
        RawUpgradeReply raw;
        {
            std::lock_guard lock(mutex);
            handler = webSocketHandler;
            raw = rawUpgrade;
        }
        // While a raw reply is set it goes before the WebSocket handler, which is then not called.
        if (raw) {
            const std::string reply = raw(std::string(request[http::field::sec_websocket_key]));
            asio::write(stream, asio::buffer(reply));
            beast::error_code ignored;
            stream.shutdown(ignored);
            return;
        }
        Session session(stream, own, std::string(request.target()));
        // The upgrade request was already read by ServeRequests, so it is passed in rather than
        // read from the stream again.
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
    // Cuts the query off: with prefix "/files/", "/files/a.bin?v=2" gives the name "a.bin".
    // Without a '?' find returns npos and the whole target stays.
    target = target.substr(0, target.find('?'));
    // Tested before the method, so a POST to another endpoint gives no reply here instead of a
    // 405.
    if (!target.starts_with(prefix)) return std::nullopt;
    if (request.method != "GET") return HttpReply{405, {}, "", false};
    const std::string_view name = target.substr(prefix.size());
    // Must be asked before the name is joined to the folder: the name comes straight from the
    // request and could contain "..".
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
    // The leaf comes first in this text, as OpenSSL expects of a chain, and the private key loaded
    // next has to match it.
    const std::string chain = certificates.ChainPem();
    tls.use_certificate_chain(asio::buffer(chain));
    tls.use_private_key(asio::buffer(certificates.leafKeyPem), asio::ssl::context::pem);

    auto& acceptor = state_->acceptor;
    // With port 0 the system picks a free port at bind, which Port() reads back.
    const tcp::endpoint endpoint(asio::ip::address_v4::loopback(), port);
    acceptor.open(endpoint.protocol());
    acceptor.set_option(tcp::acceptor::reuse_address(true));
    acceptor.bind(endpoint);
    acceptor.listen();
    // Started last, when TLS and the listening socket are ready. The raw pointer stays valid
    // because the destructor joins this thread before state_ is released.
    state_->acceptThread = std::thread([state = state_.get()] { state->AcceptLoop(); });
}

TestServer::~TestServer() {
    std::vector<std::thread> connections;
    {
        std::lock_guard lock(state_->mutex);
        // Set under the same lock as the shutdowns, so AcceptLoop cannot add a connection that
        // they would miss.
        state_->stopping = true;
        ::shutdown(state_->acceptor.native_handle(), SHUT_RDWR);
        for (const int fd : state_->openSockets) ::shutdown(fd, SHUT_RDWR);
    }
    // Joined without the lock, since AcceptLoop needs it to see `stopping`. Once this returns, no
    // more threads are added.
    state_->acceptThread.join();
    {
        std::lock_guard lock(state_->mutex);
        connections.swap(state_->connections);
    }
    // Also without the lock, which Serve takes as it ends. A handler busy with something other
    // than its connection delays this until it returns.
    for (auto& connection : connections) connection.join();
}

std::uint16_t TestServer::Port() const {
    return state_->acceptor.local_endpoint().port();
}

std::string TestServer::WssUrl(std::string_view path) const {
    // The path is appended as it stands, so it has to bring its own leading slash.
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
    // Counted before the handshake, so a client that rejects the certificate is included.
    return state_->accepted.load();
}

}  // namespace quorvel::testserver
