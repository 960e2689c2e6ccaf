/*
 * Finds, checks and builds the item links inside chat text. LinkPattern decides where a link
 * starts and ends; Matches repeats it over a whole text, and TryParse also checks the body and has
 * Classify choose the detail layout. A draft goes the other way: NextNonce and DraftLink make the
 * link to send, TryDraft reads its body back, and TryAnswer yields the nonce that ties the
 * server's link to that draft.
 */
#include "social/MobileChatItem.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <limits>

#include "app/GamePacket.h"
#include "platform/core/Text.h"

namespace quorvel {

namespace {

constexpr std::string_view LinkOpen = "[i:";
constexpr std::int32_t MaxVnum = 65535;
constexpr std::uint64_t MaxBag = 2;
constexpr std::uint64_t MaxSlot = 32767;
// Counts the header. Classify relies on this minimum when it reads info[1] and info[2] without
// checking the size.
constexpr std::size_t MinRecordFields = 3;
constexpr std::size_t MaxRecordFields = 48;
// Fields that hold lists of their own form and are not read as numbers.
constexpr std::size_t SpecialistListField = 21;
constexpr std::size_t PartnerFirstListField = 10;

// The range from tab to carriage return is bytes 9 to 13.
bool IsAsciiWhiteSpace(unsigned char byte) {
    return byte == ' ' || (byte >= '\t' && byte <= '\r');
}

// In a "pslinfo" record of 13 fields, fields 1 to 9 are read as numbers and 10 to 12 are skipped,
// staying 0 in Info.
bool NotRead(std::string_view header, std::size_t field) {
    return (header == "slinfo" && field == SpecialistListField) ||
           (header == "pslinfo" && field >= PartnerFirstListField);
}

// The detail layout of a parsed record, or nullopt when the link must be refused.
std::optional<MobileChatItem::Snapshot> Classify(std::string_view header, const std::vector<std::int32_t>& info,
                                                 std::int32_t vnum) {
    using Snapshot = MobileChatItem::Snapshot;
    const std::size_t n = info.size();
    if (header == "e_info") {
        // The record must describe the item that the link names. After that, a wrong field count
        // gives None and not nullopt: the link is still accepted, but without a known detail
        // layout.
        if (info[2] != vnum) return std::nullopt;
        switch (info[1]) {
            case 0:
            case 1:
            case 5:
                return n == 19 ? Snapshot::Weapon : Snapshot::None;
            case 2:
                return n == 16 ? Snapshot::Armor : Snapshot::None;
            case 3:
                return n == 16 ? Snapshot::Resistance : Snapshot::None;
            case 4:
                // The size is tested first, so info[3] is read only when it exists.
                return n == 10 && info[3] >= 0 && info[3] <= 4 ? Snapshot::Fairy : Snapshot::None;
            default:
                return Snapshot::None;
        }
    }
    if (header == "slinfo") {
        // Unlike the other two records, this one is not compared with vnum.
        if (n == 24 && info[1] == 0 && info[2] == 0 && info[22] == 0) return Snapshot::Specialist;
        return std::nullopt;
    }
    if (header == "pslinfo") {
        if (n == 13 && info[1] == vnum) return Snapshot::Partner;
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

// The type guards the index: Classify gives Weapon only to 19 fields and Armor only to 16. Info
// can also hold a record of type None with as few as 3 fields.
std::int32_t MobileChatItem::Rarity() const {
    return type_ == Snapshot::Weapon || type_ == Snapshot::Armor ? info_[3] : 0;
}

std::int32_t MobileChatItem::Upgrade() const {
    if (type_ == Snapshot::Weapon || type_ == Snapshot::Armor) return info_[4];
    // Field 23 is the last of the 24 that a Specialist record must have.
    return type_ == Snapshot::Specialist ? info_[23] : 0;
}

std::optional<MobileChatItem::Match> MobileChatItem::LinkPattern(std::string_view value, std::size_t position) {
    // The position is tested first because substr throws when it lies past the end.
    if (position > value.size() || !value.substr(position).starts_with(LinkOpen)) return std::nullopt;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(value.data());
    const std::size_t bodyStart = position + LinkOpen.size();
    // The loop runs once more than the longest body, so that a "]" right after character 2048 is
    // still seen. A character 2049 uses up that last round and there is no match.
    std::size_t at = bodyStart;
    // The body cannot hold "]", so the match, if any, ends at the first character outside the body's class.
    for (std::size_t count = 0; at < value.size() && count <= MaxBodyLength; ++count) {
        if (bytes[at] < 0x80) {
            if (bytes[at] == ']') {
                if (count == 0) return std::nullopt;
                // For "[i:1012]" found at byte 4 this gives position 4, length 8 and body "1012".
                return Match{position, at + 1 - position, value.substr(bodyStart, at - bodyStart)};
            }
            if (bytes[at] == '[' || IsAsciiWhiteSpace(bytes[at])) return std::nullopt;
            ++at;
            continue;
        }
        UChar32 c = 0;
        // Moves at past the whole character. Ill-formed bytes read as U+FFFD, which is not white
        // space, so they count toward the length but do not end the body.
        U8_NEXT_OR_FFFD(bytes, at, value.size(), c);
        if (u_isUWhiteSpace(c)) return std::nullopt;
    }
    return std::nullopt;
}

std::vector<MobileChatItem::Match> MobileChatItem::Matches(std::string_view value) {
    std::vector<Match> matches;
    std::size_t at = value.find(LinkOpen);
    while (at != std::string_view::npos) {
        const auto match = LinkPattern(value, at);
        if (match) matches.push_back(*match);
        // After a failure the search moves on by one byte only, so a link that follows a broken
        // opening is found: in "[i:[i:5]" the try at 0 fails and the one at 3 matches.
        at = value.find(LinkOpen, match ? at + match->Length : at + 1);
    }
    return matches;
}

bool MobileChatItem::TryParse(std::string_view value, std::optional<MobileChatItem>& link) {
    link.reset();
    const auto match = LinkPattern(value, 0);
    // Text after the closing "]" makes the value invalid.
    if (!match || match->Length != value.size()) return false;
    const std::size_t bar = match->Body.find('|');
    std::int32_t vnum = 0;
    // Without a bar, find gives npos and substr takes the whole body. A draft body fails here, as
    // "@" is not a digit.
    if (!TryVnum(match->Body.substr(0, bar), vnum)) return false;
    if (bar == std::string_view::npos) {
        link = MobileChatItem(vnum, Snapshot::None, {});
        return true;
    }
    const std::vector<std::string> fields = Text::Split(match->Body.substr(bar + 1), ',');
    if (fields.size() < MinRecordFields || fields.size() > MaxRecordFields) return false;
    const std::string_view header = fields[0];
    // Starts as zeros with the same indexes as fields, so the header and the skipped fields stay
    // 0.
    std::vector<std::int32_t> info(fields.size());
    for (std::size_t i = 1; i < fields.size(); ++i) {
        if (NotRead(header, i)) continue;
        const auto number = Text::TryParseInt(fields[i]);
        if (!number) return false;
        info[i] = *number;
    }
    // "[i:300|e_info,2,300,…]" with 16 numeric fields in all, header included, becomes Armor.
    const auto type = Classify(header, info, vnum);
    if (!type) return false;
    link = MobileChatItem(vnum, *type, std::move(info));
    return true;
}

bool MobileChatItem::TryDraft(std::string_view body, std::int32_t& vnum, std::uint32_t& nonce) {
    vnum = 0;
    nonce = 0;
    const std::size_t at = body.find('@');
    std::int32_t item = 0;
    if (at == 0 || at == std::string_view::npos || !TryVnum(body.substr(0, at), item)) return false;
    const std::vector<std::string> parts = Text::Split(body.substr(at + 1), '.');
    if (parts.size() != 3) return false;
    const auto bag = Text::TryParseDigits(parts[0]);
    const auto slot = Text::TryParseDigits(parts[1]);
    const auto number = Text::TryParseDigits(parts[2]);
    // Nonce 0 is refused because NextNonce never produces it. The upper limit must be tested
    // before the cast, which would cut off higher bits.
    if (!bag || *bag > MaxBag || !slot || *slot > MaxSlot || !number || *number == 0 ||
        *number > std::numeric_limits<std::uint32_t>::max())
        return false;
    vnum = item;
    nonce = static_cast<std::uint32_t>(*number);
    return true;
}

bool MobileChatItem::TryVnum(std::string_view text, std::int32_t& vnum) {
    vnum = 0;
    const auto number = Text::TryParseDigits(text);
    if (!number || *number < 1 || *number > static_cast<std::uint64_t>(MaxVnum)) return false;
    vnum = static_cast<std::int32_t>(*number);
    return true;
}

MobileChatItem MobileChatItem::Draft(std::int32_t vnum) {
    return MobileChatItem(vnum, Snapshot::None, {});
}

std::uint32_t MobileChatItem::NextNonce(std::uint32_t nonce) {
    // Unsigned addition wraps, so 4294967295 is followed by 0, which is replaced by 1.
    const std::uint32_t next = nonce + 1;
    return next == 0 ? 1 : next;
}

std::string MobileChatItem::DraftLink(std::int32_t vnum, std::int32_t bag, std::int32_t slot, std::uint32_t nonce) {
    return Text::Format("[i:{0}@{1}.{2}.{3}]", vnum, bag, slot, nonce);
}

bool MobileChatItem::TryAnswer(const GamePacket& fields, std::uint32_t& nonce, std::optional<MobileChatItem>& link) {
    nonce = 0;
    link.reset();
    if (!fields.Is("chat_item") || fields.Count() != 3) return false;
    const auto number = Text::TryParseUInt(fields[1]);
    // nonce is set only after the link has parsed, so on failure it is 0 and link is empty.
    if (!number || *number == 0 || !TryParse(fields[2], link)) return false;
    nonce = *number;
    return true;
}

}  // namespace quorvel
