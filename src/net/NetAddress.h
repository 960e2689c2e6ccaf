#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// An absolute address (URI) taken apart for connecting to it.
struct NetAddress {
    std::string scheme;     // lower case
    std::string asciiHost;  // IDNA (punycode) form, lower case, trailing dots removed; IPv6 without brackets
    bool ipLiteral = false;
    std::uint16_t port = 0;    // as written, else the scheme's default (443 for https and wss, 80 for http and ws)
    std::string authority;     // asciiHost, with ":port" only when it is not the default (IPv6 in brackets)
    std::string pathAndQuery;  // "/" when the path is empty
    bool hasUserInfo = false;
    bool hasFragment = false;
};

// Nothing when the text is not an absolute URI, or its host has no valid international form.
std::optional<NetAddress> ParseAbsoluteAddress(std::string_view text);

// The IDNA (UTS #46, nontransitional) ASCII form of a host name, with trailing dots removed; nothing when the
// name has none.
std::optional<std::string> ToAsciiHost(std::string_view host);

}  // namespace quorvel
