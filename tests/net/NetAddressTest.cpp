/*
 * Checks ParseAbsoluteAddress with two tables: addresses with the parts expected from them, and
 * texts that must yield nothing.
 */
#include "net/NetAddress.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel {
namespace {

TEST(NetAddress, AbsoluteAddressesTakenApart) {
    struct Case {
        const char* text;
        const char* host;
        std::uint16_t port;
        const char* authority;
        const char* pathAndQuery;
    };
    // The second row shows most of the normalising: the host is lowercased and loses its trailing
    // dot, 8443 stays in the authority, and the missing path becomes "/". A scheme's default port
    // is filled in for `port` but left out of the authority. IPv6 brackets appear in the
    // authority, not in the host.
    const Case cases[] = {
        {"https://api.example.test/v1/path?q=1", "api.example.test", 443, "api.example.test", "/v1/path?q=1"},
        {"HTTPS://API.Example.Test.:8443", "api.example.test", 8443, "api.example.test:8443", "/"},
        {"wss://[::1]:443/channels/1/2", "::1", 443, "[::1]", "/channels/1/2"},
        {"http://127.0.0.1:80/", "127.0.0.1", 80, "127.0.0.1", "/"},
        {"https://b%C3%BCcher.example/x", "xn--bcher-kva.example", 443, "xn--bcher-kva.example", "/x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto address = ParseAbsoluteAddress(c.text);
        ASSERT_TRUE(address);
        EXPECT_EQ(address->asciiHost, c.host);
        EXPECT_EQ(address->port, c.port);
        EXPECT_EQ(address->authority, c.authority);
        EXPECT_EQ(address->pathAndQuery, c.pathAndQuery);
    }
}

TEST(NetAddress, TextsThatAreNoAbsoluteAddressAreRefused) {
    // Port 0 is refused, as is a port followed by anything but the end of the authority.
    for (const char* text :
         {"", "//host/path", "/relative", "https:no-authority", "https://exa mple.test/", "https://host:0/",
          // A port running on into the path (the URL parser takes "443" and "ha" apart; found by fuzzing).
          "wss://[::1]:443ha?els/1//1/2", "h://h:L7/", "https://api.example.test:443x/"}) {
        EXPECT_FALSE(ParseAbsoluteAddress(text)) << text;
    }
}

}  // namespace
}  // namespace quorvel
