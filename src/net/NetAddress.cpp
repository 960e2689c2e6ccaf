/*
 * Takes an absolute URI apart for connecting. Boost.URL checks the syntax, ICU turns host names
 * into ASCII form through ToAsciiHost, and ParseAbsoluteAddress assembles the pieces; when one of
 * them is refused, the caller gets nothing rather than a half-filled address.
 */
#include "net/NetAddress.h"

#include <unicode/uidna.h>

#include <boost/url/parse.hpp>
#include <boost/url/url_view.hpp>

namespace quorvel {
namespace {

const UIDNA* Idna() {
    // Made once, on first use, and kept for the life of the process. A failure is kept too: as
    // null, it makes ToAsciiHost return nothing for every name.
    static const UIDNA* idna = [] {
        UErrorCode status = U_ZERO_ERROR;
        UIDNA* made =
            uidna_openUTS46(UIDNA_NONTRANSITIONAL_TO_ASCII | UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ, &status);
        return U_SUCCESS(status) ? made : nullptr;
    }();
    return idna;
}

std::uint16_t DefaultPort(std::string_view scheme) {
    if (scheme == "https" || scheme == "wss") return 443;
    if (scheme == "http" || scheme == "ws") return 80;
    // Zero stands for no known default: with another scheme and no port, `port` stays 0 and the
    // authority carries none.
    return 0;
}

}  // namespace

std::optional<std::string> ToAsciiHost(std::string_view host) {
    while (!host.empty() && host.back() == '.') host.remove_suffix(1);
    if (host.empty() || Idna() == nullptr) return std::nullopt;
    char out[256];
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        uidna_nameToASCII_UTF8(Idna(), host.data(), static_cast<int32_t>(host.size()), out, sizeof out, &info, &status);
    // ICU reports a failed call, such as an overflowing buffer, in `status`, but a name that
    // breaks the rules in `info.errors`, so both have to be checked.
    if (U_FAILURE(status) || info.errors != 0 || length <= 0 || length >= static_cast<int32_t>(sizeof out)) {
        return std::nullopt;
    }
    // The trim that follows catches dots that appear only in the conversion, as from a trailing
    // ideographic full stop (U+3002).
    std::string ascii(out, static_cast<std::size_t>(length));
    while (!ascii.empty() && ascii.back() == '.') ascii.pop_back();
    if (ascii.empty()) return std::nullopt;
    return ascii;
}

std::optional<NetAddress> ParseAbsoluteAddress(std::string_view text) {
    const auto parsed = boost::urls::parse_uri(text);
    if (!parsed) return std::nullopt;
    const boost::urls::url_view& uri = *parsed;
    if (!uri.has_authority()) return std::nullopt;

    NetAddress address;
    address.scheme = uri.scheme();
    for (auto& c : address.scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    address.hasUserInfo = uri.has_userinfo();
    address.hasFragment = uri.has_fragment();

    std::string bracketed;
    switch (uri.host_type()) {
        case boost::urls::host_type::ipv4:
            address.asciiHost = uri.host_address();
            address.ipLiteral = true;
            bracketed = address.asciiHost;
            break;
        case boost::urls::host_type::ipv6:
            address.asciiHost = uri.host_address();
            address.ipLiteral = true;
            bracketed = "[" + address.asciiHost + "]";
            break;
        case boost::urls::host_type::name: {
            auto ascii = ToAsciiHost(uri.host());
            if (!ascii) return std::nullopt;
            address.asciiHost = *ascii;
            bracketed = address.asciiHost;
            break;
        }
        default:
            return std::nullopt;
    }

    const std::uint16_t defaultPort = DefaultPort(address.scheme);
    address.port = uri.has_port() && !uri.port().empty() ? uri.port_number() : defaultPort;
    // `port_number` is 0 for a number too large for 16 bits, so this refuses ":70000" as well as
    // ":0".
    if (uri.has_port() && !uri.port().empty() && uri.port_number() == 0) return std::nullopt;
    // Port 8443 over https gives "host:8443"; port 443, written or implied, gives the bare host.
    address.authority = address.port == defaultPort ? bracketed : bracketed + ":" + std::to_string(address.port);

    // After an authority the path is empty or starts with "/" (RFC 3986, path-abempty); the URL parser lets a
    // port run on into a path ("host:443ab/x" as port 443 and path "ab/x"), which no request may carry.
    address.pathAndQuery = uri.encoded_path();
    if (!address.pathAndQuery.empty() && address.pathAndQuery.front() != '/') return std::nullopt;
    if (address.pathAndQuery.empty()) address.pathAndQuery = "/";
    // An empty path with the query "q=1" becomes "/?q=1", and an empty query keeps its "?".
    if (uri.has_query()) address.pathAndQuery += "?" + std::string(uri.encoded_query());
    return address;
}

}  // namespace quorvel
