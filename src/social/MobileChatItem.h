#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel {

class GamePacket;

// One item link of a chat text: the server's "[i:" + item number + optional "|" + detail record + "]", or the
// player's own draft awaiting the server's answer. It does not change once made. Lengths are counted in code
// points, a maximal ill-formed UTF-8 sequence counting as one.
class MobileChatItem {
public:
    // Which detail record Info holds.
    enum class Snapshot : std::int32_t {
        None = 0,
        Weapon = 1,
        Armor = 2,
        Resistance = 3,
        Fairy = 4,
        Specialist = 5,
        Partner = 6,
    };

    // One occurrence of the link pattern: byte position and length of the whole "[i:...]" in the searched text,
    // and its body (a view into that text, between "[i:" and "]").
    struct Match {
        std::size_t Position = 0;
        std::size_t Length = 0;
        std::string_view Body;
    };

    // The most characters of a link body.
    static constexpr std::size_t MaxBodyLength = 2048;

    std::int32_t Vnum() const { return vnum_; }
    Snapshot Type() const { return type_; }
    // Field i of the detail record; element 0 (the header) and the fields that are not read stay 0. Empty for a
    // bare link or a draft.
    const std::vector<std::int32_t>& Info() const { return info_; }
    std::int32_t Rarity() const;
    std::int32_t Upgrade() const;

    // The link pattern at exactly `position`: "[i:", 1 to 2048 characters none of which is "[", "]" or white
    // space, "]".
    static std::optional<Match> LinkPattern(std::string_view value, std::size_t position);
    // Every match of the link pattern, left to right, none overlapping.
    static std::vector<Match> Matches(std::string_view value);
    // Whether the whole value is one valid server link.
    static bool TryParse(std::string_view value, std::optional<MobileChatItem>& link);
    // Whether a link body is a draft "vnum@bag.slot.nonce"; vnum and nonce are 0 when not.
    static bool TryDraft(std::string_view body, std::int32_t& vnum, std::uint32_t& nonce);
    // Decimal digits only, 1 to 65535.
    static bool TryVnum(std::string_view text, std::int32_t& vnum);
    // A bare link standing for the player's draft until the server's answer replaces it.
    static MobileChatItem Draft(std::int32_t vnum);

    // The nonce after `nonce`: one more, 0 skipped, so the first draft gets 1.
    static std::uint32_t NextNonce(std::uint32_t nonce);
    // The draft link the player's message carries; the caller keeps vnum, bag and slot within the draft ranges.
    static std::string DraftLink(std::int32_t vnum, std::int32_t bag, std::int32_t slot, std::uint32_t nonce);
    // The server's answer to a draft: "chat_item", the draft's nonce (not 0) and the link it stands for, exactly
    // three fields.
    static bool TryAnswer(const GamePacket& fields, std::uint32_t& nonce, std::optional<MobileChatItem>& link);

private:
    MobileChatItem(std::int32_t vnum, Snapshot type, std::vector<std::int32_t> info)
        : vnum_(vnum), type_(type), info_(std::move(info)) {}

    std::int32_t vnum_;
    Snapshot type_;
    std::vector<std::int32_t> info_;
};

}  // namespace quorvel
