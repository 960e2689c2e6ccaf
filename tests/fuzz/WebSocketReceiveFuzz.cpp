// Fuzz target: a client WebSocket's receive framing and close handling on raw bytes from its peer, over a real
// TLS connection on loopback. An in-process TLS server writes the input (after its first byte) as it stands,
// unmasked frames, control frames and garbage alike, then ends its side and reads whatever the client answers.
// The first byte chooses the client's receive buffer size, whether it sends a message first and whether it answers
// the peer's close with its own. Receive gives pieces of at most the buffer's size, a message keeps its type
// until its end, and only WebSocketError may escape the client.
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "FuzzSupport.h"
#include "net/SecureConnect.h"
#include "net/WebSocket.h"
#include "platform/core/Errors.h"

namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using quorvel::TlsStream;
using quorvel::WebSocket;

// One TLS server and client set up for the whole run; every input gets a connection of its own.
struct Loopback {
    asio::io_context io;
    asio::ssl::context server{asio::ssl::context::tls_server};
    asio::ssl::context client{asio::ssl::context::tls_client};
    tcp::acceptor acceptor{io, tcp::endpoint(asio::ip::address_v4::loopback(), 0)};

    Loopback() {
        // A throwaway self-signed Ed25519 certificate and the cheapest key exchange, so that a connection costs
        // little; the certificate checks are the transport's, and what is fuzzed here comes after the handshake.
        EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
        X509* certificate = X509_new();
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        X509_gmtime_adj(X509_getm_notBefore(certificate), 0);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 86400);
        X509_NAME_add_entry_by_txt(X509_get_subject_name(certificate), "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
        X509_set_issuer_name(certificate, X509_get_subject_name(certificate));
        X509_set_pubkey(certificate, key);
        if (!key || !X509_sign(certificate, key, nullptr) ||
            !SSL_CTX_use_certificate(server.native_handle(), certificate) ||
            !SSL_CTX_use_PrivateKey(server.native_handle(), key))
            std::abort();
        X509_free(certificate);
        EVP_PKEY_free(key);
        SSL_CTX_set1_groups_list(server.native_handle(), "X25519");
        SSL_CTX_set1_groups_list(client.native_handle(), "X25519");
        client.set_verify_mode(asio::ssl::verify_none);
    }
};

quorvel::Task<void> Serve(Loopback& loopback, std::span<const std::uint8_t> bytes) {
    TlsStream stream(co_await loopback.acceptor.async_accept(asio::use_awaitable), loopback.server);
    stream.next_layer().set_option(tcp::no_delay(true));  // as the client's: no waiting on small writes
    co_await stream.async_handshake(asio::ssl::stream_base::server, asio::use_awaitable);
    (void)co_await asio::async_write(stream, asio::buffer(bytes.data(), bytes.size()),
                                     asio::as_tuple(asio::use_awaitable));
    // The end of the input is the end of the peer: its side closes, and it reads until the client closes too,
    // so that nothing it was sent is dropped with a reset.
    boost::system::error_code ignored;
    stream.next_layer().shutdown(tcp::socket::shutdown_send, ignored);
    std::vector<std::uint8_t> sink(4096);
    for (;;) {
        auto [error, count] =
            co_await stream.next_layer().async_read_some(asio::buffer(sink), asio::as_tuple(asio::use_awaitable));
        if (error) break;
    }
}

quorvel::Task<void> Client(Loopback& loopback, std::uint8_t choices) {
    auto stream = std::make_unique<TlsStream>(loopback.io, loopback.client);
    co_await stream->next_layer().async_connect(loopback.acceptor.local_endpoint(), asio::use_awaitable);
    stream->next_layer().set_option(tcp::no_delay(true));
    co_await stream->async_handshake(asio::ssl::stream_base::client, asio::use_awaitable);
    const auto socket = quorvel::OpenClientWebSocket(std::move(stream), 3600);
    std::vector<std::uint8_t> buffer(1 + (choices & 0x0F) * 1021);
    try {
        if (choices & 0x10) {
            static const std::uint8_t Hello[] = {'h', 'e', 'l', 'l', 'o'};
            co_await socket->Send(Hello, WebSocket::MessageType::Text, {});
        }
        std::optional<WebSocket::MessageType> message;  // the type of the message under way
        for (;;) {
            const auto received = co_await socket->Receive(buffer, {});
            if (received.count > buffer.size()) std::abort();
            if (received.type == WebSocket::MessageType::Close) {
                if (received.count != 0) std::abort();  // a close may cut a message short
                if (choices & 0x20) co_await socket->CloseOutput(1000, "bye", {});
                break;
            }
            if (message && received.type != *message) std::abort();
            message = received.endOfMessage ? std::nullopt : std::optional(received.type);
        }
    } catch (const quorvel::WebSocketError&) {
    }
}

void Check(std::exception_ptr failure) {
    if (failure) std::rethrow_exception(failure);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Many frames, up to a few of the largest packets the game sends.
    return quorvel::fuzz::Setup(argc, argv, 1024 * 1024);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Loopback loopback;
    if (size == 0) return 0;
    asio::co_spawn(loopback.io, Serve(loopback, std::span(data + 1, size - 1)), Check);
    asio::co_spawn(loopback.io, Client(loopback, data[0]), Check);
    loopback.io.restart();
    loopback.io.run();
    return 0;
}
