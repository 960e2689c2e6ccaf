/*
 * Decides from the raw text of an HTTP reply whether the server has switched to WebSocket.
 * ValidUpgrade walks the header lines, asks ContainsToken about the list-valued ones and gives its
 * verdict once the text is used up, or earlier when a line rules the reply out.
 */
#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "net/MobileGameSocket.h"
#include "platform/core/Crypto.h"
#include "platform/core/Text.h"

// The upgrade reply check, apart from the connection code so that it builds and fuzzes on its own.
namespace quorvel {
namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

}  // namespace

bool MobileGameSocket::ContainsToken(std::string_view value, std::string_view expected) {
    // In "keep-alive, Upgrade" the first piece fails, 11 characters are dropped, and " Upgrade"
    // matches after trimming. Without a comma, substr(0, npos) takes the rest.
    for (;;) {
        const auto comma = value.find(',');
        if (EqualsIgnoringCase(Text::TrimAscii(value.substr(0, comma)), expected)) return true;
        if (comma == std::string_view::npos) return false;
        value.remove_prefix(comma + 1);
    }
}

bool MobileGameSocket::ValidUpgrade(std::string_view response, std::string_view key) {
    bool first = true;
    bool upgrade = false;
    bool connection = false;
    std::optional<std::string_view> accept;
    while (!response.empty()) {
        const auto end = response.find("\r\n");
        const std::string_view line = response.substr(0, end);
        // Shortens the view on each pass, so the loop ends even when the last line has no line
        // break.
        response.remove_prefix(end == std::string_view::npos ? response.size() : end + 2);
        if (line.empty()) continue;
        if (first) {
            if (!line.starts_with("HTTP/1.1 101 ")) return false;
            first = false;
            continue;
        }
        const auto colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0) return false;
        const std::string name = Lower(line.substr(0, colon));
        const std::string_view value = Text::TrimAscii(line.substr(colon + 1));
        if (name == "upgrade") {
            // A header may be repeated: one line with the token is enough, and later lines cannot
            // undo it.
            upgrade = upgrade || ContainsToken(value, "websocket");
        } else if (name == "connection") {
            connection = connection || ContainsToken(value, "upgrade");
        } else if (name == "sec-websocket-accept") {
            // A second accept header is refused even when both agree.
            if (accept) return false;
            accept = value;
        } else if (name == "sec-websocket-protocol" || name == "sec-websocket-extensions") {
            return false;
        }
    }
    if (first || !upgrade || !connection || !accept) return false;
    // The header value was trimmed but keeps its case, since Base64 is case-sensitive.
    return *accept == Crypto::Base64Encode(Crypto::Sha1(std::string(key) + std::string(AcceptSuffix)));
}

}  // namespace quorvel
