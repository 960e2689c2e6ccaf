/*
 * Sends one HTTP/1.1 request over a new secure connection and reads the reply in two stages.
 * SendOnNetwork returns once the headers are parsed; ReadPiece is then called until it gives 0.
 * Both stages share the stream, buffer and parser in Impl, which the HttpResponse owns.
 */
#include "net/HttpExchange.h"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>

#include "net/NetAddress.h"
#include "net/SecureConnect.h"
#include "platform/async/AbortOnCancel.h"

namespace quorvel {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

constexpr const char* InterruptedMessage = "The server response was interrupted.";
constexpr std::size_t BodyReadBytes = 64 * 1024;

}  // namespace

struct HttpResponse::Impl {
    explicit Impl(std::unique_ptr<TlsStream> connection) : stream(std::move(connection)) {
        parser.body_limit(boost::none);  // the copy loop applies the caller's limit
        parser.header_limit(64 * 1024);
        // Each read takes what the stream has up to this room; a small room would cut a TLS record into many
        // reads, each a trip through the TLS layer and the parser.
        buffer.reserve(BodyReadBytes);
    }

    std::unique_ptr<TlsStream> stream;
    // Reading the headers may also pull in the first body bytes. They wait here, so the body must
    // be read through this same buffer.
    beast::flat_buffer buffer;
    http::response_parser<http::buffer_body> parser;
};

// These are defined here because destroying the unique_ptr needs the complete Impl.
HttpResponse::HttpResponse() = default;
HttpResponse::HttpResponse(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
HttpResponse::HttpResponse(HttpResponse&&) noexcept = default;
HttpResponse& HttpResponse::operator=(HttpResponse&&) noexcept = default;
HttpResponse::~HttpResponse() = default;

// Needs a response that holds an Impl, not a default-constructed or moved-from one; the same goes
// for Header and ContentLength.
int HttpResponse::Status() const {
    return static_cast<int>(impl_->parser.get().result_int());
}

std::optional<std::string> HttpResponse::Header(std::string_view name) const {
    const auto& fields = impl_->parser.get();
    const auto found = fields.find(beast::string_view(name.data(), name.size()));
    if (found == fields.end()) return std::nullopt;
    return std::string(found->value());
}

std::optional<std::uint64_t> HttpResponse::ContentLength() const {
    const auto length = impl_->parser.content_length();
    if (!length) return std::nullopt;
    return *length;
}

Task<HttpResponse> SendOnNetwork(MobileTransport& transport, NetAddress address, HttpRequest request, bool requirePin,
                                 CancellationToken cancellation) {
    const auto executor = co_await asio::this_coro::executor;
    auto impl =
        std::make_unique<HttpResponse::Impl>(co_await ConnectSecurely(transport, address, requirePin, cancellation));
    // The raw pointer stays valid when impl is moved into the response, as the move leaves the
    // Impl itself in place. Declared after impl, the guard is also destroyed before it when an
    // exception leaves the function.
    const AbortOnCancel abort(cancellation, executor, [impl = impl.get()] { AbortConnection(*impl); });

    http::request<http::string_body> message;
    message.version(11);
    const auto verb = http::string_to_verb(request.method);
    if (verb == http::verb::unknown) {
        message.method_string(request.method);
    } else {
        message.method(verb);
    }
    message.target(address.pathAndQuery);
    message.set(http::field::host, address.authority);
    for (const auto& [name, value] : request.headers) message.set(name, value);
    message.body() = std::move(request.body);
    // Derives Content-Length from the body, so it has to come after the body is set.
    message.prepare_payload();
    co_await http::async_write(*impl->stream, message, asio::use_awaitable);
    co_await http::async_read_header(*impl->stream, impl->buffer, impl->parser, asio::use_awaitable);
    // Catches a cancellation that came too late to make the header read fail.
    cancellation.ThrowIfCancelled();
    co_return HttpResponse(std::move(impl));
}

Task<std::size_t> ReadPiece(HttpResponse::Impl& response, std::span<std::uint8_t> into,
                            const CancellationToken& cancellation) {
    auto& parser = response.parser;
    while (!parser.is_done()) {
        auto& body = parser.get().body();
        body.data = into.data();
        body.size = into.size();
        try {
            cancellation.ThrowIfCancelled();
            auto [error, unused] = co_await http::async_read(*response.stream, response.buffer, parser,
                                                             asio::as_tuple(asio::use_awaitable));
            // need_buffer only says that `into` is full, which is the normal end of a piece.
            if (error && error != http::error::need_buffer) throw boost::system::system_error(error);
            cancellation.ThrowIfCancelled();
        } catch (const std::exception&) {
            ThrowWithCause(IoError(InterruptedMessage), cancellation);
        }
        // The parser lowers body.size to the room left: 1000 bytes given and 400 left means 600
        // read. A read that brought no body bytes goes round again, since returning 0 would signal
        // the end.
        if (const std::size_t got = into.size() - body.size; got > 0) co_return got;
    }
    co_return 0;
}

void AbortConnection(HttpResponse::Impl& response) {
    AbortSocket(response.stream->next_layer());
}

}  // namespace quorvel
