/*
 * Opens a WebSocket to the backend host in three steps: the address check, the secure connection
 * and the HTTP upgrade. Connect refuses bad addresses before any network work, then runs
 * ConnectOnNetwork on the network context's executor. That coroutine owns the TLS stream until the
 * upgrade succeeds and then hands it to the WebSocket. It also sorts failures into cancellation,
 * rejection and connection errors.
 */
#include "net/MobileGameSocket.h"

#include <algorithm>
#include <array>
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/ssl/error.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <cctype>
#include <optional>

#include "net/MobileTransport.h"
#include "net/NetAddress.h"
#include "net/SecureConnect.h"
#include "platform/async/AbortOnCancel.h"
#include "platform/async/AwaitOn.h"
#include "platform/async/NetworkContext.h"
#include "platform/core/Crypto.h"
#include "platform/core/Errors.h"

namespace quorvel {
namespace {

namespace asio = boost::asio;

Task<std::unique_ptr<WebSocket>> ConnectOnNetwork(MobileTransport& transport, NetAddress address,
                                                  CancellationToken cancellation, double keepAliveSeconds) {
    const auto executor = co_await asio::this_coro::executor;
    try {
        auto stream = co_await ConnectSecurely(transport, address, true, cancellation);
        {
            // Closes the socket on cancellation, which makes a pending read or write in Upgrade
            // fail. It holds a raw pointer to the stream, so its scope must end before the stream
            // is moved away below.
            const AbortOnCancel abort(cancellation, executor, [tls = stream.get()] { AbortSocket(tls->next_layer()); });
            co_await MobileGameSocket::Upgrade(*stream, address, cancellation);
        }
        // Cancellation may fire just as the upgrade completes; without this check a WebSocket
        // could be opened over an aborted socket.
        cancellation.ThrowIfCancelled();
        co_return OpenClientWebSocket(std::move(stream), keepAliveSeconds);
    } catch (const OperationCancelled&) {
        throw;
    } catch (const WebSocketError&) {
        // An aborted socket can look like a server that hung up, which Upgrade reports as a
        // rejection. Asking the token first keeps a cancelled attempt from being reported that
        // way.
        if (cancellation.IsCancellationRequested()) throw OperationCancelled();
        throw;
    } catch (const std::exception&) {
        if (cancellation.IsCancellationRequested()) throw OperationCancelled();
        std::throw_with_nested(WebSocketError(std::string(MobileGameSocket::ConnectFailedMessage)));
    }
}

}  // namespace

Task<std::unique_ptr<WebSocket>> MobileGameSocket::Connect(MobileTransport& transport, std::string_view address,
                                                           CancellationToken cancellation, double keepAliveSeconds) {
    const auto parsed = ParseAbsoluteAddress(address);
    // The test for a parsed address must stay first, as the others read through it.
    if (!parsed || parsed->scheme != "wss" || !transport.IsApiHost(*parsed) || parsed->hasUserInfo ||
        parsed->hasFragment) {
        throw WebSocketError(std::string(InvalidAddressMessage));
    }
    co_return co_await AwaitOn(NetworkContext(transport.Network()).get_executor(),
                               ConnectOnNetwork(transport, *parsed, cancellation, keepAliveSeconds));
}

template <class Stream>
Task<void> MobileGameSocket::Upgrade(Stream& stream, const NetAddress& address, CancellationToken cancellation) {
    const std::string key = Crypto::Base64Encode(Crypto::RandomBytes(16));
    const std::string request = "GET " + address.pathAndQuery + " HTTP/1.1\r\nHost: " + address.authority +
                                "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
                                "Sec-WebSocket-Key: " +
                                key + "\r\n\r\n";
    co_await asio::async_write(stream, asio::buffer(request), asio::use_awaitable);

    // One byte per read: the WebSocket layer reads on from right after the blank line.
    std::array<char, MaxUpgradeReplyBytes> reply;
    std::size_t length = 0;
    for (;;) {
        // Checked before each read, so a reply whose blank line ends exactly at byte 8192 is still
        // accepted, while one that needs another byte is rejected.
        if (length == reply.size()) throw WebSocketError(std::string(RejectedMessage));
        auto [error, count] = co_await stream.async_read_some(asio::buffer(reply.data() + length, 1),
                                                              asio::as_tuple(asio::use_awaitable));
        // A server that closes before the blank line counts as a refusal. Other errors are thrown
        // as they are, and ConnectOnNetwork nests them in its connection failure.
        if (error == asio::error::eof || error == asio::ssl::error::stream_truncated || (!error && count == 0)) {
            throw WebSocketError(std::string(RejectedMessage));
        }
        if (error) throw boost::system::system_error(error);
        ++length;
        // The length test keeps the pointer from going before the start of the array during the
        // first three bytes.
        if (length >= 4 && std::string_view(reply.data() + length - 4, 4) == "\r\n\r\n") break;
    }
    if (!ValidUpgrade(std::string_view(reply.data(), length), key)) throw WebSocketError(std::string(RejectedMessage));
}

// The template's body is defined in this source file, so other files can link only against the
// instantiation named here; another stream type needs its own line.
template Task<void> MobileGameSocket::Upgrade<TlsStream>(TlsStream&, const NetAddress&, CancellationToken);

}  // namespace quorvel
