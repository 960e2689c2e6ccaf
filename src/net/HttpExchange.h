#pragma once

// For net/ only: MobileTransport's HTTP/1.1 on the network thread, over a connection from ConnectSecurely. The
// reply's connection and parser (HttpResponse::Impl) are defined with these, in HttpResponse.cpp, so that only
// that unit compiles Beast's message code.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>
#include <utility>

#include "net/MobileTransport.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/core/Errors.h"

namespace quorvel {

struct NetAddress;

// Connects securely, writes the request and completes when the reply's headers are in.
Task<HttpResponse> SendOnNetwork(MobileTransport& transport, NetAddress address, HttpRequest request, bool requirePin,
                                 CancellationToken cancellation);

// The next piece of the body, read into `into`: its byte count, 0 once the body is done. Throws
// IoError("The server response was interrupted.") with the cause nested.
Task<std::size_t> ReadPiece(HttpResponse::Impl& response, std::span<std::uint8_t> into,
                            const CancellationToken& cancellation);

// Shuts the reply's connection down: how a cancellation aborts a pending read.
void AbortConnection(HttpResponse::Impl& response);

// Throws `outer` with the failure being handled nested in it; when `cancellation` fired, the nested failure is
// the cancellation rather than whatever the aborted socket reported.
template <class Outer>
[[noreturn]] void ThrowWithCause(Outer outer, const CancellationToken& cancellation) {
    if (cancellation.IsCancellationRequested()) {
        try {
            throw OperationCancelled();
        } catch (...) {
            std::throw_with_nested(std::move(outer));
        }
    }
    std::throw_with_nested(std::move(outer));
}

}  // namespace quorvel
