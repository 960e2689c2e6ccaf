/*
 * Runs the whole login exchange as one coroutine: connect, send the scrambled request, gather the
 * reply until its end byte, then decode and parse it.
 */
#include <algorithm>
#include <array>
#include <boost/asio/awaitable.hpp>

#include "net/GameProtocolLogin.h"
#include "net/GameProtocolLoginConstants.h"
#include "net/MobileGameSocket.h"
#include "platform/async/CancellationSource.h"

namespace quorvel::GameProtocol {

Task<ChannelList> ReadChannels(MobileTransport& transport, std::string authority, LauncherApi::GameTicket ticket) {
    if (ticket.username.empty() || ticket.token.empty()) {
        throw InvalidDataError(std::string(IncompleteTicketMessage));
    }
    // One deadline covers the connection, the send and all receives together, so a slow step
    // leaves less time for the next.
    CancellationSource deadline;
    deadline.CancelAfter(LoginDeadlineSeconds);
    const auto socket =
        co_await MobileGameSocket::Connect(transport, "wss://" + authority + std::string(LoginPath), deadline.Token());

    const auto request = EncodeLoginRequest(ticket.username, ticket.token);
    co_await socket->Send(request, WebSocket::MessageType::Binary, deadline.Token());

    std::array<std::uint8_t, LoginReplyBufferBytes> buffer;
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const auto received = co_await socket->Receive(std::span(buffer).subspan(filled), deadline.Token());
        if (received.type != WebSocket::MessageType::Binary) break;
        const auto begin = buffer.begin() + static_cast<std::ptrdiff_t>(filled);
        // Only the new bytes are searched; the end mark is a single byte, so it cannot be split
        // between receives.
        const auto end = std::find(begin, begin + static_cast<std::ptrdiff_t>(received.count), LoginReplyEnd);
        filled += received.count;
        if (end != begin + static_cast<std::ptrdiff_t>(received.count)) {
            // Counted from the start of the buffer: 100 bytes, then an end byte at index 20 of the
            // next receive, give 120.
            const auto length = static_cast<std::size_t>(end - buffer.begin());
            co_return DecodeChannels(DecodeLoginReply(std::span(buffer).first(length)));
        }
    }
    throw InvalidDataError(std::string(IncompleteReplyMessage));
}

}  // namespace quorvel::GameProtocol
