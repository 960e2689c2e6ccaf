// Fuzz target: chat text through the item link matcher and parsers, and through the codec. Every match must be
// "[i:" + a body of 1 to 2048 characters with no bracket or white space + "]", in order and without overlap; a
// parsed link must hold an item number, a record and a detail layout within their ranges; a draft link made from
// the input's first bytes must read back; a "chat_item" answer must carry a nonce and a link; and cleaned text
// must come back from encoding and decoding unchanged, the encoded form being ASCII.
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "app/GamePacket.h"
#include "net/GameConnection.h"
#include "social/MobileChatItem.h"
#include "social/MobileChatText.h"

namespace {

using quorvel::MobileChatItem;
using Snapshot = MobileChatItem::Snapshot;

void Check(bool holds) {
    if (!holds) std::abort();
}

void CheckBody(std::string_view body) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(body.data());
    std::size_t count = 0;
    for (std::size_t i = 0; i < body.size(); ++count) {
        UChar32 c = 0;
        U8_NEXT_OR_FFFD(bytes, i, body.size(), c);
        Check(c != '[' && c != ']' && !u_isUWhiteSpace(c));
    }
    Check(count >= 1 && count <= MobileChatItem::MaxBodyLength);
}

void CheckLink(const MobileChatItem& link) {
    Check(link.Vnum() >= 1 && link.Vnum() <= 65535);
    const auto& info = link.Info();
    const std::size_t n = info.size();
    Check(n == 0 || (n >= 3 && n <= 48 && info[0] == 0));
    const bool gear = link.Type() == Snapshot::Weapon || link.Type() == Snapshot::Armor;
    Check(link.Rarity() == (gear ? info[3] : 0));
    switch (link.Type()) {
        case Snapshot::None:
            break;
        case Snapshot::Weapon:
            Check(n == 19 && (info[1] == 0 || info[1] == 1 || info[1] == 5) && info[2] == link.Vnum());
            break;
        case Snapshot::Armor:
        case Snapshot::Resistance:
            Check(n == 16 && info[1] == (link.Type() == Snapshot::Armor ? 2 : 3) && info[2] == link.Vnum());
            break;
        case Snapshot::Fairy:
            Check(n == 10 && info[1] == 4 && info[2] == link.Vnum() && info[3] >= 0 && info[3] <= 4);
            break;
        case Snapshot::Specialist:
            Check(n == 24 && info[1] == 0 && info[2] == 0 && info[21] == 0 && info[22] == 0);
            break;
        case Snapshot::Partner:
            Check(n == 13 && info[1] == link.Vnum() && info[10] == 0 && info[11] == 0 && info[12] == 0);
            break;
        default:
            std::abort();
    }
    Check(link.Upgrade() == (gear ? info[4] : link.Type() == Snapshot::Specialist ? info[23] : 0));
}

void CheckParse(std::string_view value) {
    std::optional<MobileChatItem> link;
    const bool parsed = MobileChatItem::TryParse(value, link);
    Check(parsed == link.has_value());
    if (link) CheckLink(*link);
}

// A draft link of numbers taken from the first 12 bytes, within the draft ranges.
void CheckDraft(const std::uint8_t* data, std::size_t size) {
    std::uint8_t bytes[12] = {};
    std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
    std::uint32_t words[3];
    std::memcpy(words, bytes, sizeof words);
    const auto vnum = static_cast<std::int32_t>(1 + words[0] % 65535);
    const auto bag = static_cast<std::int32_t>(words[1] % 3);
    const auto slot = static_cast<std::int32_t>((words[1] >> 8) % 32768);
    const std::uint32_t nonce = MobileChatItem::NextNonce(words[2]);
    Check(nonce != 0 && (nonce == words[2] + 1 || (words[2] == 0xFFFFFFFF && nonce == 1)));
    const std::string draft = MobileChatItem::DraftLink(vnum, bag, slot, nonce);
    const auto match = MobileChatItem::LinkPattern(draft, 0);
    Check(match && match->Length == draft.size());
    std::int32_t readVnum = 0;
    std::uint32_t readNonce = 0;
    Check(MobileChatItem::TryDraft(match->Body, readVnum, readNonce) && readVnum == vnum && readNonce == nonce);
    Check(MobileChatItem::Draft(readVnum).Vnum() == vnum);
    std::optional<MobileChatItem> link;
    Check(!MobileChatItem::TryParse(draft, link));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Links arrive inside chat packets.
    return quorvel::fuzz::Setup(argc, argv, quorvel::GameConnection::MaxPacketBytes);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quorvel::MobileChatText;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    std::size_t end = 0;
    for (const auto& match : MobileChatItem::Matches(text)) {
        Check(match.Position >= end && match.Position + match.Length <= text.size());
        Check(text.substr(match.Position, match.Length) == "[i:" + std::string(match.Body) + "]");
        CheckBody(match.Body);
        CheckParse(text.substr(match.Position, match.Length));
        std::int32_t vnum = 0;
        std::uint32_t nonce = 0;
        if (MobileChatItem::TryDraft(match.Body, vnum, nonce))
            Check(vnum >= 1 && vnum <= 65535 && nonce != 0);
        else
            Check(vnum == 0 && nonce == 0);
        end = match.Position + match.Length;
    }
    CheckParse(text);
    CheckDraft(data, size);

    std::uint32_t nonce = 0;
    std::optional<MobileChatItem> link;
    if (MobileChatItem::TryAnswer(quorvel::GamePacket(text), nonce, link)) {
        Check(nonce != 0 && link.has_value());
        CheckLink(*link);
    }

    const std::string cleaned = MobileChatText::CleanChatText(text, 4096);
    const std::string wire = MobileChatText::EncodeChatText(cleaned);
    for (const char c : wire) Check(static_cast<unsigned char>(c) < 0x80);
    Check(MobileChatText::DecodeChatText(wire) == cleaned);
    return 0;
}
