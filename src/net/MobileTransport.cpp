/*
 * Makes HTTPS requests on the network thread, checks server certificates against a set of key pins
 * and streams reply bodies under a byte limit. Send fetches the headers; CopyResponse then pulls
 * the body through CopyOnNetwork, and ReadBytes and ReadText are built on it. The TLS context is
 * set up in the constructor and shared through TlsContext, while ValidateServer adds the pin check
 * to the chain validation. The pin set starts empty, so LoadPins has to run before a chain can
 * pass HasApiPin.
 */
#include "net/MobileTransport.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <exception>
#include <mutex>

#include "net/HttpExchange.h"
#include "net/NetAddress.h"
#include "net/SecureConnect.h"
#include "platform/async/AbortOnCancel.h"
#include "platform/async/AwaitOn.h"
#include "platform/async/BufferPool.h"
#include "platform/async/NetworkContext.h"
#include "platform/core/Crypto.h"
#include "platform/core/Errors.h"
#include "platform/core/Text.h"

namespace quorvel {
namespace {

namespace asio = boost::asio;

constexpr const char* HttpsOnlyMessage = "The request must use an absolute HTTPS address.";
constexpr const char* ConnectFailedMessage = "Could not connect securely to the server.";
constexpr const char* SizeLimitMessage = "The server response exceeded its size limit.";

struct X509Free {
    void operator()(X509* cert) const { X509_free(cert); }
};
using X509Ptr = std::unique_ptr<X509, X509Free>;

// The first call only measures. The second advances the pointer it is given, so it gets `out`
// rather than the vector's own pointer.
std::vector<std::uint8_t> Der(X509* cert) {
    const int size = i2d_X509(cert, nullptr);
    if (size <= 0) throw InvalidDataError("The certificate could not be encoded.");
    std::vector<std::uint8_t> der(static_cast<std::size_t>(size));
    unsigned char* out = der.data();
    i2d_X509(cert, &out);
    return der;
}

class StringSink final : public ByteSink {
public:
    Task<void> Write(std::span<const std::uint8_t> chunk) override {
        bytes.append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
        co_return;
    }
    std::string bytes;
};

}  // namespace

struct MobileTransport::Impl {
    Impl(NetworkThread& network, TransportSettings settings) : network(network), settings(std::move(settings)) {}

    NetworkThread& network;
    TransportSettings settings;
    asio::ssl::context tls{asio::ssl::context::tls_client};
    BufferPool copyBuffers{CopyBufferBytes, 4};  // two for each copy under way

    mutable std::mutex pinsMutex;
    std::shared_ptr<const std::set<std::string>> pins = std::make_shared<const std::set<std::string>>();

    // Hands out a snapshot: the lock covers just the pointer copy, and a set already handed out
    // stays valid and unchanged when LoadPins installs another.
    std::shared_ptr<const std::set<std::string>> Pins() const {
        std::lock_guard lock(pinsMutex);
        return pins;
    }
};

namespace {

// One piece being written while the next is read, on the copy's own executor.
class PendingWrite {
public:
    // The write starts here and its handler keeps `this`, so the object must stay in place and
    // Finished must complete before it is destroyed.
    PendingWrite(const asio::any_io_executor& executor, ByteSink& output, std::span<const std::uint8_t> piece)
        : wake_(executor, std::chrono::steady_clock::time_point::max()) {
        asio::co_spawn(executor, output.Write(piece), [this](std::exception_ptr failure) {
            failure_ = failure;
            done_ = true;
            // Ends a wait in Finished. If nobody waits yet, the cancel has no effect, and `done_`
            // keeps Finished from waiting at all.
            wake_.cancel();
        });
    }
    PendingWrite(const PendingWrite&) = delete;
    PendingWrite& operator=(const PendingWrite&) = delete;

    // Completes once the write has; rethrows what it threw.
    Task<void> Finished() {
        while (!done_) co_await wake_.async_wait(asio::as_tuple(asio::use_awaitable));
        if (failure_) std::rethrow_exception(failure_);
    }

private:
    asio::steady_timer wake_;  // never expires; cancelled when the write is done
    bool done_ = false;
    std::exception_ptr failure_;
};

Task<std::uint64_t> CopyOnNetwork(HttpResponse::Impl& response, BufferPool& pool, ByteSink& output, std::uint64_t limit,
                                  CancellationToken cancellation, std::function<void(std::uint64_t)> report) {
    const auto executor = co_await asio::this_coro::executor;
    const auto first = pool.Rent(), second = pool.Rent();
    // Declared after the rented buffers and so destroyed before them: the body's bytes are zeroed
    // while the buffers are still held, on success and on a throw alike.
    struct ClearOnExit {
        std::span<std::uint8_t> bytes;
        ~ClearOnExit() { std::fill(bytes.begin(), bytes.end(), std::uint8_t{0}); }
    } clearFirst{first.Bytes()}, clearSecond{second.Bytes()};
    const AbortOnCancel abort(cancellation, executor, [&response] { AbortConnection(response); });

    std::span<std::uint8_t> reading = first.Bytes(), writing = second.Bytes();
    std::uint64_t total = 0;
    std::uint64_t reported = 0;
    // `got` is the size of the piece read but not yet written; the read inside the loop sets it
    // for the next round, and zero means the body has ended.
    for (std::size_t got = co_await ReadPiece(response, reading, cancellation); got > 0;) {
        total += got;
        // Checked before the write, so the sink never sees a piece that crosses the limit. With a
        // limit of 1000 and pieces of 600 and 500, the first is written and the second throws at
        // 1100; a total of exactly 1000 passes.
        if (total > limit) throw InvalidDataError(SizeLimitMessage);
        std::swap(reading, writing);
        // The piece is written while the next one is read. Whatever the read does, the write is waited for
        // before its buffer can go; a failed read is reported first.
        PendingWrite pending(executor, output, writing.first(got));
        std::exception_ptr readFailure;
        try {
            got = co_await ReadPiece(response, reading, cancellation);
        } catch (...) {
            // Kept for later because a handler cannot contain co_await, and the write still has to
            // be awaited.
            readFailure = std::current_exception();
        }
        std::exception_ptr writeFailure;
        try {
            co_await pending.Finished();
        } catch (...) {
            writeFailure = std::current_exception();
        }
        if (readFailure) std::rethrow_exception(readFailure);
        if (writeFailure) std::rethrow_exception(writeFailure);
        // Pieces of 300000 bytes report at 600000 and 1200000, since 300000 more is below the step
        // of 524288.
        if (report && total - reported >= MobileTransport::ProgressStepBytes) {
            report(total);
            reported = total;
        }
    }
    // Reports the remainder below a full step. A total already reported is not sent again, and an
    // empty body reports nothing.
    if (report && total > reported) report(total);
    co_return total;
}

}  // namespace

MobileTransport::MobileTransport(NetworkThread& network, TransportSettings settings)
    : impl_(std::make_unique<Impl>(network, std::move(settings))) {
    auto& tls = impl_->tls;
    // Nothing older than TLS 1.2, whatever the system's OpenSSL policy would allow (that policy was applied when
    // the context was made, so this setting overrides it).
    if (SSL_CTX_set_min_proto_version(tls.native_handle(), TLS1_2_VERSION) != 1)
        throw std::runtime_error("The TLS protocol floor cannot be set.");
    if (impl_->settings.systemTrust) tls.set_default_verify_paths();
    for (const auto& anchor : impl_->settings.extraTrustAnchors) tls.add_certificate_authority(asio::buffer(anchor));
    tls.set_verify_mode(asio::ssl::verify_peer);
}

MobileTransport::~MobileTransport() = default;

boost::asio::ssl::context& TlsContext(MobileTransport& transport) {
    return transport.Internal().tls;
}

bool ValidateServer(const MobileTransport& transport, bool requirePin, bool preverified, X509_STORE_CTX* store) {
    if (!preverified) return false;
    // OpenSSL calls a verify callback from the root end down to the leaf at depth 0. For a chain
    // of three, depths 2 and 1 pass here on OpenSSL's own result, and the pins are compared at
    // depth 0, when the whole chain is known.
    if (X509_STORE_CTX_get_error_depth(store) > 0 || !requirePin) return true;
    bool pinned = false;
    // A throw must not travel through OpenSSL's C code; when one is caught, `pinned` is still
    // false and the server is refused.
    try {
        std::vector<std::vector<std::uint8_t>> chain;
        STACK_OF(X509)* verified = X509_STORE_CTX_get0_chain(store);
        for (int i = 0; verified && i < sk_X509_num(verified); ++i) chain.push_back(Der(sk_X509_value(verified, i)));
        pinned = transport.HasApiPin(chain);
    } catch (const std::exception&) {
    }
    // A refusal without an error of its own is reported as unspecified, which ends the handshake with an
    // internal-error alert; a rejected certificate tells the server what went wrong.
    if (!pinned) X509_STORE_CTX_set_error(store, X509_V_ERR_CERT_REJECTED);
    return pinned;
}

NetworkThread& MobileTransport::Network() const {
    return impl_->network;
}

const std::string& MobileTransport::ApiHost() const {
    return impl_->settings.apiHost;
}

void MobileTransport::LoadPins(const std::optional<std::vector<std::uint8_t>>& resource) {
    if (!resource) return;
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(resource->data(), static_cast<int>(resource->size())),
                                                  BIO_free);
    auto pins = std::make_shared<std::set<std::string>>();
    for (;;) {
        // Leftover errors on this thread's queue could otherwise be mistaken for the result of
        // this read.
        ERR_clear_error();
        X509Ptr cert(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
        if (!cert) {
            const unsigned long error = ERR_peek_last_error();
            ERR_clear_error();
            // The PEM reader gives this same error at the normal end of the text, so it closes the
            // loop; any other error is treated as a damaged certificate. Text without a
            // certificate therefore installs an empty set, under which no chain passes.
            if (ERR_GET_LIB(error) == ERR_LIB_PEM && ERR_GET_REASON(error) == PEM_R_NO_START_LINE) break;
            throw InvalidDataError("A pinned certificate could not be read.");
        }
        pins->insert(KeyPin(Der(cert.get())));
    }
    std::lock_guard lock(impl_->pinsMutex);
    impl_->pins = std::move(pins);
}

// Hashes the public key part alone, so a certificate renewed with the same key keeps its pin. The
// 32-byte digest becomes 44 Base64 characters.
std::string MobileTransport::KeyPin(std::span<const std::uint8_t> certificateDer) {
    const unsigned char* in = certificateDer.data();
    X509Ptr cert(d2i_X509(nullptr, &in, static_cast<long>(certificateDer.size())));
    if (!cert) throw InvalidDataError("The certificate could not be read.");
    unsigned char* spki = nullptr;
    const int size = i2d_X509_PUBKEY(X509_get_X509_PUBKEY(cert.get()), &spki);
    if (size <= 0) throw InvalidDataError("The certificate key could not be read.");
    const auto digest = Crypto::Sha256(std::span<const std::uint8_t>(spki, static_cast<std::size_t>(size)));
    OPENSSL_free(spki);
    return Crypto::Base64Encode(digest);
}

bool MobileTransport::HasApiPin(const std::vector<std::vector<std::uint8_t>>& chainDer) const {
    if (chainDer.size() < 2) return false;
    const auto pins = impl_->Pins();
    for (std::size_t i = 1; i < chainDer.size(); ++i) {
        if (pins->contains(KeyPin(chainDer[i]))) return true;
    }
    return false;
}

// Looks at the host alone: scheme and port play no part, so Send requires a pin on port 8443 just
// as on 443.
bool MobileTransport::IsApiHost(const NetAddress& address) const {
    const auto& host = ApiHost();
    return std::equal(address.asciiHost.begin(), address.asciiHost.end(), host.begin(), host.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

bool MobileTransport::IsApiHost(std::string_view address) const {
    const auto parsed = ParseAbsoluteAddress(address);
    return parsed && IsApiHost(*parsed);
}

Task<HttpResponse> MobileTransport::Send(HttpRequest request, CancellationToken cancellation) {
    const auto address = ParseAbsoluteAddress(request.url);
    // Thrown outside the try block, so it reaches the caller as it is, not as the cause of a
    // connect failure.
    if (!address || address->scheme != "https") throw IoError(HttpsOnlyMessage);
    const bool requirePin = IsApiHost(*address);
    try {
        co_return co_await AwaitOn(NetworkContext(impl_->network).get_executor(),
                                   SendOnNetwork(*this, *address, std::move(request), requirePin, cancellation));
    } catch (...) {
        ThrowWithCause(IoError(ConnectFailedMessage), cancellation);
    }
}

Task<std::uint64_t> MobileTransport::CopyResponse(HttpResponse& content, ByteSink& output, std::uint64_t limit,
                                                  CancellationToken cancellation,
                                                  std::function<void(std::uint64_t)> progress) {
    // Refuses by the announced length before reading any of the body; without one, the running
    // total in CopyOnNetwork enforces the limit.
    if (const auto length = content.ContentLength(); length && *length > limit) {
        throw InvalidDataError(SizeLimitMessage);
    }
    std::function<void(std::uint64_t)> report;
    if (progress) {
        const auto caller = co_await asio::this_coro::executor;
        report = [caller, progress = std::move(progress)](std::uint64_t total) {
            // Each posted call owns its copy of `progress` and `total`, so it stays valid after
            // the copy has ended.
            asio::post(caller, [progress, total] { progress(total); });
        };
    }
    co_return co_await AwaitOn(
        NetworkContext(impl_->network).get_executor(),
        CopyOnNetwork(content.Internal(), impl_->copyBuffers, output, limit, cancellation, std::move(report)));
}

Task<std::string> MobileTransport::ReadBytes(HttpResponse& content, std::uint64_t limit,
                                             CancellationToken cancellation) {
    StringSink sink;
    co_await CopyResponse(content, sink, limit, cancellation);
    co_return std::move(sink.bytes);
}

Task<std::string> MobileTransport::ReadText(HttpResponse& content, std::uint64_t limit,
                                            CancellationToken cancellation) {
    // Decoding waits for the whole body, so a character split between two pieces comes out whole.
    co_return Text::DecodeUnicode(co_await ReadBytes(content, limit, cancellation));
}

}  // namespace quorvel
