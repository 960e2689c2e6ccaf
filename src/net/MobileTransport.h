#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"

namespace quorvel {

class NetworkThread;
struct NetAddress;

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

// A reply whose headers have been read; its body is still on the connection, to be streamed by
// MobileTransport::CopyResponse or ReadText. Dropping it closes the connection.
class HttpResponse {
public:
    struct Impl;
    HttpResponse();  // empty; only for moving into
    explicit HttpResponse(std::unique_ptr<Impl> impl);
    HttpResponse(HttpResponse&&) noexcept;
    HttpResponse& operator=(HttpResponse&&) noexcept;
    ~HttpResponse();

    int Status() const;
    std::optional<std::string> Header(std::string_view name) const;
    std::optional<std::uint64_t> ContentLength() const;  // as announced

    Impl& Internal() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

// Where CopyResponse writes a body, piece by piece and in order. The transport reads the next piece while one is
// being written, so Write may take its time (hand the bytes to the CPU pool, say): the piece's bytes stay valid
// until it completes, and the next Write comes only after that.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual Task<void> Write(std::span<const std::uint8_t> bytes) = 0;
};

struct TransportSettings {
    std::string apiHost = "api.quorvelqel.com";
    // Extra trust anchors (PEM) for local runs against the stand-in servers and for tests.
    std::vector<std::string> extraTrustAnchors;
    bool systemTrust = true;  // the platform's trust store
};

// The one way the client makes HTTPS requests, and the TLS settings every secure connection shares (the
// WebSockets included): TLS 1.2 or newer only, normal validation, and for the backend host a chain element other
// than the leaf whose key pin is in the built-in pin set. One instance serves the whole client; its requests run on
// the network thread and resume on the caller's executor.
class MobileTransport {
public:
    // Pieces of a copied body: large enough that handing one to a worker and back, which waits for two threads to
    // be scheduled on a busy device, costs little beside its bytes.
    static constexpr std::size_t CopyBufferBytes = 524288;
    static constexpr std::uint64_t ProgressStepBytes = 524288;
    // The cause of a failed connection to a server that offers no protocol version we accept.
    static constexpr std::string_view OldProtocolMessage = "The server does not offer TLS 1.2 or newer.";

    MobileTransport(NetworkThread& network, TransportSettings settings);
    ~MobileTransport();
    MobileTransport(const MobileTransport&) = delete;
    MobileTransport& operator=(const MobileTransport&) = delete;

    // Takes the pins from the built-in resource "Quorvel/ApiTrust" (PEM certificates), given as its bytes, or
    // nothing when the resource does not exist (then no connection to the backend host passes). A certificate
    // that cannot be read throws and leaves the pins as they were.
    void LoadPins(const std::optional<std::vector<std::uint8_t>>& resource);
    // pin-sha256 (RFC 7469): Base64 of the SHA-256 of the certificate's SubjectPublicKeyInfo. Throws
    // InvalidDataError when the DER does not hold a certificate.
    static std::string KeyPin(std::span<const std::uint8_t> certificateDer);
    // Every element but the first (the leaf) is tried; a chain of fewer than two never passes.
    bool HasApiPin(const std::vector<std::vector<std::uint8_t>>& chainDer) const;

    const std::string& ApiHost() const;
    bool IsApiHost(std::string_view address) const;
    bool IsApiHost(const NetAddress& address) const;

    // Sends the request and completes when the reply's headers are in; any status is returned. Throws
    // IoError("The request must use an absolute HTTPS address.") or IoError("Could not connect securely to the
    // server.") with the cause nested.
    Task<HttpResponse> Send(HttpRequest request, CancellationToken cancellation);
    // The whole body as it came, within `limit` bytes.
    Task<std::string> ReadBytes(HttpResponse& content, std::uint64_t limit, CancellationToken cancellation);
    // The whole body as UTF-8 text (Text::DecodeUnicode), within `limit` bytes.
    Task<std::string> ReadText(HttpResponse& content, std::uint64_t limit, CancellationToken cancellation);
    // Streams the body into `output` through two pooled 512 KiB buffers, one read while the other is written;
    // returns the byte count. Progress, when given, is posted to the caller's executor at most once per 512 KiB
    // and once more at the end. Throws InvalidDataError("The server response exceeded its size limit.") or
    // IoError("The server response was interrupted.") with the cause nested, and what `output` throws.
    Task<std::uint64_t> CopyResponse(HttpResponse& content, ByteSink& output, std::uint64_t limit,
                                     CancellationToken cancellation, std::function<void(std::uint64_t)> progress = {});

    NetworkThread& Network() const;

    struct Impl;
    Impl& Internal() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace quorvel
