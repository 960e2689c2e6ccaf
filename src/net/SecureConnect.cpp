/*
 * Opens a TLS connection in one coroutine: resolve, connect, set the checks on the OpenSSL
 * session, then shake hands. The checks have to be in place before the handshake, which is what
 * runs them. One cancellation guard spans all the steps by closing the socket under them, so the
 * token is also checked between steps, where nothing is pending to fail.
 */
#include "net/SecureConnect.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <string>

#include "net/MobileTransport.h"
#include "net/NetAddress.h"
#include "platform/async/AbortOnCancel.h"
#include "platform/core/Errors.h"

namespace quorvel {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// The handshake failed because the server would only speak a protocol version below our floor: it refused our
// versions with an alert, or chose one we do not accept.
bool RefusedProtocolVersion(const boost::system::error_code& error) {
    // Values of other categories are not packed OpenSSL codes, so taking a reason from them could
    // match by chance.
    if (error.category() != asio::error::get_ssl_category()) return false;
    const int reason = ERR_GET_REASON(static_cast<unsigned long>(error.value()));
    return reason == SSL_R_TLSV1_ALERT_PROTOCOL_VERSION || reason == SSL_R_UNSUPPORTED_PROTOCOL ||
           reason == SSL_R_VERSION_TOO_LOW;
}

}  // namespace

void AbortSocket(tcp::socket& socket) {
    boost::system::error_code ignored;
    socket.shutdown(tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
}

Task<std::unique_ptr<TlsStream>> ConnectSecurely(MobileTransport& transport, const NetAddress& address, bool requirePin,
                                                 CancellationToken cancellation) {
    const auto executor = co_await asio::this_coro::executor;
    auto stream = std::make_unique<TlsStream>(executor, TlsContext(transport));
    auto& socket = stream->next_layer();
    tcp::resolver resolver(executor);
    // Declared after the stream and resolver it refers to, so it is destroyed before them.
    const AbortOnCancel abort(cancellation, executor, [&socket, &resolver] {
        resolver.cancel();
        AbortSocket(socket);
    });
    cancellation.ThrowIfCancelled();
    try {
        const auto endpoints =
            co_await resolver.async_resolve(address.asciiHost, std::to_string(address.port), asio::use_awaitable);
        // async_connect opens the socket itself, so an abort that has already closed it would not
        // stop the connect.
        cancellation.ThrowIfCancelled();
        co_await asio::async_connect(socket, endpoints, asio::use_awaitable);
        socket.set_option(tcp::no_delay(true));

        SSL* ssl = stream->native_handle();
        // The stream's layer asks OpenSSL to free its record buffers whenever they empty; on a busy connection
        // that is two 17 KB allocations per record, so the session keeps them.
        SSL_clear_mode(ssl, SSL_MODE_RELEASE_BUFFERS);
        X509_VERIFY_PARAM* param = SSL_get0_param(ssl);
        // SNI carries only DNS names, so a literal address sends none and is matched against the
        // certificate's IP entries.
        if (address.ipLiteral) {
            X509_VERIFY_PARAM_set1_ip_asc(param, address.asciiHost.c_str());
        } else {
            SSL_set_tlsext_host_name(ssl, address.asciiHost.c_str());
            // A wildcard filling only part of a label, such as w*, is not accepted; a whole-label
            // * still is.
            X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
            X509_VERIFY_PARAM_set1_host(param, address.asciiHost.c_str(), 0);
        }
        stream->set_verify_mode(asio::ssl::verify_peer);
        // Runs during the handshake, which fails when it returns false; the transport is held by
        // reference and must outlive it.
        stream->set_verify_callback([&transport, requirePin](bool preverified, asio::ssl::verify_context& context) {
            return ValidateServer(transport, requirePin, preverified, context.native_handle());
        });
        co_await stream->async_handshake(asio::ssl::stream_base::client, asio::use_awaitable);
    } catch (const boost::system::system_error& failure) {
        // An abort surfaces as an ordinary socket error, so the token is asked before the error is
        // interpreted.
        if (cancellation.IsCancellationRequested()) throw OperationCancelled();
        if (RefusedProtocolVersion(failure.code())) throw IoError(std::string(MobileTransport::OldProtocolMessage));
        throw;
    }
    // A cancel may arrive just as the handshake succeeds; the stream is then dropped, not returned
    // with its socket closed.
    cancellation.ThrowIfCancelled();
    co_return stream;
}

}  // namespace quorvel
