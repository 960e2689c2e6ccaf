/*
 * Writes and scrambles the login request, and unscrambles and parses the reply. The request goes
 * from LoginRequestText through EncodeLoginRequest; the reply goes through DecodeLoginReply and
 * then DecodeChannels, which either returns the session key with the channels or throws. The two
 * byte maps work modulo 256 and differ from each other.
 */
#include "net/GameProtocolLogin.h"

#include <unicode/unistr.h>

#include "net/GameProtocolLoginConstants.h"
#include "platform/core/Crypto.h"
#include "platform/core/Text.h"

namespace quorvel::GameProtocol {
namespace {

// Splits at the first `maxFields - 1` separators; the last field keeps the rest.
std::vector<std::string_view> SplitAtMost(std::string_view text, char separator, std::size_t maxFields) {
    std::vector<std::string_view> fields;
    // With ':' and a limit of 4, "a:b:c:d:e" gives "a", "b", "c" and "d:e". The fields are views
    // into the caller's text, which must outlive them.
    while (fields.size() + 1 < maxFields) {
        const auto at = text.find(separator);
        if (at == std::string_view::npos) break;
        fields.push_back(text.substr(0, at));
        text.remove_prefix(at + 1);
    }
    fields.push_back(text);
    return fields;
}

// A positive 32-bit number written with digits only.
std::optional<int> ParsePositive(std::string_view text) {
    const auto value = Text::TryParseDigits(text);
    // The upper bound keeps the cast to int in range: 2147483647 passes, 2147483648 does not.
    if (!value || *value == 0 || *value > 0x7FFFFFFF) return std::nullopt;
    return static_cast<int>(*value);
}

}  // namespace

Channel::Channel(int worldId, int id, std::string worldName)
    : WorldId(worldId), Id(id), WorldName(std::move(worldName)) {}

std::string Channel::Name() const {
    return Text::Format("{0} \xC2\xB7 Channel {1}", WorldName, Id);
}

std::string LoginRequestText(std::string_view username, std::string_view token) {
    std::string text(LoginRequestHeader);
    text.append(username);
    text.append(" 0000");
    const std::string hex = Text::Hex(Crypto::AsBytes(token));
    // Each token byte becomes two hex digits, each with a '0' before it: "A" (0x41) is written as
    // "0401".
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        text.push_back('0');
        text.push_back(hex[i]);
        text.push_back('0');
        text.push_back(hex[i + 1]);
    }
    text.append(" 0");
    return text;
}

std::vector<std::uint8_t> EncodeLoginRequest(std::string_view username, std::string_view token) {
    const std::string text = LoginRequestText(username, token);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() + 1);
    for (const char c : text) {
        const auto b = static_cast<std::uint8_t>(c);
        // 'A' is 0x41; 0x41 ^ 0x5A is 0x1B, and 0xE7 - 0x1B sends 0xCC.
        bytes.push_back(static_cast<std::uint8_t>(LoginRequestBase - (b ^ LoginRequestMask)));
    }
    bytes.push_back(LoginRequestEnd);
    return bytes;
}

std::string DecodeLoginReply(std::span<const std::uint8_t> bytes) {
    std::string raw(bytes.size(), '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) raw[i] = static_cast<char>(bytes[i] - LoginReplyOffset);
    std::string text;
    // The trip through UTF-16 is what turns ill-formed bytes into U+FFFD.
    icu::UnicodeString::fromUTF8(raw).toUTF8String(text);
    return text;
}

ChannelList DecodeChannels(std::string_view reply) {
    std::vector<std::string> words;
    for (auto& word : Text::Split(reply, ' ')) {
        if (!word.empty()) words.push_back(std::move(word));
    }
    if (!words.empty() && (words[0] == "fail" || words[0] == "faili")) {
        std::string refusal;
        // The words are joined again with single spaces, since LoginRejection compares the whole
        // sentence. A bare "fail" gives an empty text, which ends up as the reason "refused".
        for (std::size_t i = 1; i < words.size(); ++i) {
            if (i > 1) refusal.push_back(' ');
            refusal += words[i];
        }
        throw LoginRejection(refusal);
    }
    if (words.size() < 2 || words[0] != LoginAcceptedWord) {
        throw InvalidDataError(std::string(InvalidChannelListMessage));
    }
    const auto key = Text::TryParseDigits(words[1]);
    if (!key || *key < 1 || *key > 65535) throw InvalidDataError(std::string(InvalidChannelListMessage));

    ChannelList list;
    list.sessionKey = static_cast<int>(*key);
    for (std::size_t i = 2; i < words.size(); ++i) {
        // An entry such as "a:b:c:1.2.Name" yields world 1, channel 2, "Name"; the first three
        // parts are not used. As the last field keeps the rest, a name may itself contain ':' or
        // '.'.
        const auto parts = SplitAtMost(words[i], ':', 4);
        if (parts.size() != 4) continue;
        const auto place = SplitAtMost(parts[3], '.', 3);
        if (place.size() != 3) continue;
        const auto worldId = ParsePositive(place[0]);
        const auto id = ParsePositive(place[1]);
        if (!worldId || !id) continue;
        list.channels.emplace_back(*worldId, *id, std::string(place[2]));
    }
    return list;
}

}  // namespace quorvel::GameProtocol
