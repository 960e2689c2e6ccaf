#pragma once

// For net/ only: the TLS connection that HTTPS requests and the WebSockets share.

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <memory>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"

namespace quorvel {

class MobileTransport;
struct NetAddress;

using TlsStream = boost::asio::ssl::stream<boost::asio::ip::tcp::socket>;

// On the network thread: TCP (no-delay on) to the address's host and port, then the TLS handshake as a client
// with the host as the target name, checked by the transport's ValidateServer (the pin required when
// `requirePin`; a refused pin ends the handshake with a bad-certificate alert). Cancellation aborts whatever is
// pending and fails with OperationCancelled; a server offering only protocol versions below TLS 1.2 fails with
// IoError(MobileTransport::OldProtocolMessage); other failures throw boost::system::system_error.
Task<std::unique_ptr<TlsStream>> ConnectSecurely(MobileTransport& transport, const NetAddress& address, bool requirePin,
                                                 CancellationToken cancellation);

// The TLS settings of the transport, which every secure connection shares.
boost::asio::ssl::context& TlsContext(MobileTransport& transport);

// ValidateServer, as the verify callback of the handshake: no policy error anywhere in the chain (OpenSSL reports
// the host name check here too), and when `requirePin` a pinned key above the leaf, judged once the whole chain is
// verified (at depth 0).
bool ValidateServer(const MobileTransport& transport, bool requirePin, bool preverified, X509_STORE_CTX* store);

// Shuts the socket down and closes it, ignoring errors: how a deadline aborts a connection (shut down first,
// so nothing pending touches a reused descriptor).
void AbortSocket(boost::asio::ip::tcp::socket& socket);

}  // namespace quorvel

namespace quorvel {

class WebSocket;

// Hands an upgraded TLS stream to a client WebSocket, which owns it from then on. On the network thread.
std::unique_ptr<WebSocket> OpenClientWebSocket(std::unique_ptr<TlsStream> stream, double keepAliveSeconds);

}  // namespace quorvel
