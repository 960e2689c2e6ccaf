/*
 * Checks how item links in chat text are found, read and classified, using plain strings without
 * an app or window. `Matches` and `LinkPattern` find the bracketed bodies. A body is then either a
 * server link, which `TryParse` accepts with an optional record, or a draft with bag, slot and
 * nonce, which `TryDraft` reads. `TryAnswer` ties the two together, since a `chat_item` packet
 * carries a nonce and one server link. Most tests are tables whose outputs start from a wrong
 * value, so a call that forgets to write them on refusal fails.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/GamePacket.h"
#include "social/MobileChatItem.h"

namespace quorvel {
namespace {

using Snapshot = MobileChatItem::Snapshot;

// Repeats a whole string, so `count` is a number of characters even when one takes several bytes.
// The filling constructor of `std::string` can repeat only a single byte.
std::string Repeat(const std::string& text, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out += text;
    return out;
}

// A link to item 1234 with a record of `count` fields, all "0" but the header and the ones given.
std::string Record(const std::string& header, std::size_t count, const std::map<std::size_t, std::string>& fields) {
    // The header is field 0 and counts towards `count`, which is why the loop starts at 1.
    // `Record("e_info", 3, {{2, "9"}})` gives `[i:1234|e_info,0,9]`. An entry at or beyond `count`
    // is left out.
    std::string link = "[i:1234|" + header;
    for (std::size_t i = 1; i < count; ++i) {
        const auto given = fields.find(i);
        link += "," + (given == fields.end() ? std::string("0") : given->second);
    }
    return link + "]";
}

// Fills the first four fields after the header: kind, item, rarity 5 and upgrade 7. The tests also
// use it for armour and resistance, which share this start but need another number of fields.
std::string Weapon(std::size_t count, const std::string& kind) {
    return Record("e_info", count, {{1, kind}, {2, "1234"}, {3, "5"}, {4, "7"}});
}

TEST(MobileChatItemTest, TheLinkPatternTakesBodiesOfOneTo2048CharactersWithoutBracketsOrWhiteSpace) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::pair<std::size_t, std::string>> matches;  // position and body
    };
    const std::string e = "\u00e9";
    // The limit of 2048 counts characters: that many two-byte letters take 4096 bytes and still
    // match, and a stray invalid byte counts as one. Positions are byte offsets. A failed start
    // uses up nothing, so in `[i:1[i:2]` the search goes on inside the text and finds the link at
    // 4.
    const Case cases[] = {
        {"bare", "[i:5]", {{0, "5"}}},
        {"empty body", "[i:]", {}},
        {"2048 characters", "[i:" + std::string(2048, 'a') + "]", {{0, std::string(2048, 'a')}}},
        {"2049 characters", "[i:" + std::string(2049, 'a') + "]", {}},
        {"2048 two-byte characters", "[i:" + Repeat(e, 2048) + "]", {{0, Repeat(e, 2048)}}},
        {"2049 two-byte characters", "[i:" + Repeat(e, 2049) + "]", {}},
        {"2048 characters beyond the BMP", "[i:" + Repeat("\U0001F600", 2048) + "]", {{0, Repeat("\U0001F600", 2048)}}},
        {"a space", "[i:1 2]", {}},
        {"a tab", "[i:1\t2]", {}},
        {"a no-break space", "[i:1\u00a02]", {}},
        {"an ideographic space", "[i:1\u30002]", {}},
        {"a next-line control", "[i:1\u00852]", {}},
        {"a line separator", "[i:1\u20282]", {}},
        {"a zero-width space is no white space", "[i:1\u200b2]", {{0, "1\u200b2"}}},
        {"an opening bracket", "[i:1[2]", {}},
        {"a link inside a broken one", "[i:1[i:2]", {{4, "2"}}},
        {"a link inside brackets", "[i:[i:5]]", {{3, "5"}}},
        {"the first closing bracket ends it", "[i:1]2]", {{0, "1"}}},
        {"broken UTF-8 counts as a character",
         "[i:a\xff"
         "b]",
         {{0,
           "a\xff"
           "b"}}},
        {"case matters", "[I:5] [i 5] [i:5", {}},
        {"several, in order", "a[i:1]b[i:2|e_info,0]c[i:x y][i:3]", {{1, "1"}, {7, "2|e_info,0"}, {29, "3"}}},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<std::size_t, std::string>> found;
        for (const auto& match : MobileChatItem::Matches(c.text)) {
            // Rebuilds the link from its body, which proves that position and length cover the
            // brackets as well and nothing beyond them.
            EXPECT_EQ(c.text.substr(match.Position, match.Length), "[i:" + std::string(match.Body) + "]") << c.what;
            found.emplace_back(match.Position, match.Body);
        }
        EXPECT_EQ(found, c.matches) << c.what;
    }
}

TEST(MobileChatItemTest, ItemNumbersAreDigitsFromOneTo65535) {
    // An expected 0 stands for refusal, which works because 0 is no valid item. Leading zeros are
    // allowed and a sign is not.
    const std::pair<std::string, std::int32_t> cases[] = {
        {"1", 1},
        {"65535", 65535},
        {"007", 7},
        {"0", 0},
        {"65536", 0},
        {"+12", 0},
        {"12a", 0},
        {"-1", 0},
        {" 12", 0},
        {"", 0},
        {"99999999999999999999999", 0},
    };
    for (const auto& [text, vnum] : cases) {
        std::int32_t read = -1;
        EXPECT_EQ(MobileChatItem::TryVnum(text, read), vnum != 0) << text;
        EXPECT_EQ(read, vnum) << text;
    }
}

TEST(MobileChatItemTest, ServerLinksAreClassifiedByTheirRecordOrRefusedWhole) {
    // There are three outcomes. `nullopt` means the text is no link, `Snapshot::None` means a
    // valid link without a record type to show, and the other values name the record that was
    // recognised.
    struct Case {
        const char* what;
        std::string value;
        std::optional<Snapshot> type;  // nullopt when refused
        std::int32_t rarity = 0;
        std::int32_t upgrade = 0;
    };
    // Nineteen fields with the header: kind 0, the item repeated in field 2, then rarity 5 and
    // upgrade 7. The repeated item must equal the one before the bar, or the whole link is
    // refused.
    const std::string worked = "[i:1234|e_info,0,1234,5,7,0,30,100,140,60,5,20,0,0,1000,0,0,0,0]";
    // A dotted list is no integer, so it is accepted only in field 21 of `slinfo`; the same text
    // in field 20 refuses the link.
    const std::string specialistList = "12.40.7";
    // For `e_info`, kinds 0, 1 and 5 are weapons with 19 fields, 2 is armour and 3 resistance with
    // 16, and 4 is a fairy with 10 and an element from 0 to 4. Another kind, length or element
    // gives `None`, while `slinfo` must have 24 fields and `pslinfo` 13, or the link is refused.
    // Records hold 3 to 48 fields, and each field that is read must fit a signed 32-bit integer; a
    // plus or minus sign is allowed here, unlike in the item number.
    const Case cases[] = {
        {"bare", "[i:1234]", Snapshot::None},
        {"the highest item", "[i:65535]", Snapshot::None},
        {"item 0", "[i:0]", std::nullopt},
        {"item 65536", "[i:65536]", std::nullopt},
        {"a signed item", "[i:+12]", std::nullopt},
        {"a letter", "[i:12a]", std::nullopt},
        {"a trailing space", "[i:5] ", std::nullopt},
        {"a leading character", "x[i:5]", std::nullopt},
        {"two links", "[i:5][i:6]", std::nullopt},
        {"a draft", "[i:5@0.0.1]", std::nullopt},
        {"the worked example", worked, Snapshot::Weapon, 5, 7},
        {"weapon kind 1", Weapon(19, "1"), Snapshot::Weapon, 5, 7},
        {"weapon kind 5", Weapon(19, "5"), Snapshot::Weapon, 5, 7},
        {"a weapon of 18 fields", Weapon(18, "0"), Snapshot::None},
        {"a weapon of 20 fields", Weapon(20, "0"), Snapshot::None},
        {"armour", Weapon(16, "2"), Snapshot::Armor, 5, 7},
        {"armour of 19 fields", Weapon(19, "2"), Snapshot::None},
        {"resistance has no rarity or upgrade", Weapon(16, "3"), Snapshot::Resistance},
        {"a fairy", Record("e_info", 10, {{1, "4"}, {2, "1234"}, {3, "4"}}), Snapshot::Fairy},
        {"a fairy of element 0", Record("e_info", 10, {{1, "4"}, {2, "1234"}}), Snapshot::Fairy},
        {"a fairy of element 5", Record("e_info", 10, {{1, "4"}, {2, "1234"}, {3, "5"}}), Snapshot::None},
        {"a fairy of element -1", Record("e_info", 10, {{1, "4"}, {2, "1234"}, {3, "-1"}}), Snapshot::None},
        {"an unknown kind", "[i:1234|e_info,9,1234]", Snapshot::None},
        {"another item's record", "[i:1234|e_info,0,999,5]", std::nullopt},
        {"a specialist", Record("slinfo", 24, {{21, specialistList}, {23, "9"}}), Snapshot::Specialist, 0, 9},
        {"a specialist with field 1 set", Record("slinfo", 24, {{1, "1"}}), std::nullopt},
        {"a specialist with field 2 set", Record("slinfo", 24, {{2, "1"}, {21, specialistList}}), std::nullopt},
        {"a specialist with field 22 set", Record("slinfo", 24, {{22, "1"}}), std::nullopt},
        {"a specialist of 23 fields", Record("slinfo", 23, {}), std::nullopt},
        {"a specialist list outside field 21", Record("slinfo", 24, {{20, specialistList}}), std::nullopt},
        {"a partner", Record("pslinfo", 13, {{1, "1234"}, {10, "0.0"}, {11, "0.0"}, {12, "0.0"}}), Snapshot::Partner},
        {"a partner's list fields hold a bar", Record("pslinfo", 13, {{1, "1234"}, {10, "a|b"}}), Snapshot::Partner},
        {"another item's partner", Record("pslinfo", 13, {{1, "99"}}), std::nullopt},
        {"a partner of 12 fields", Record("pslinfo", 12, {{1, "1234"}}), std::nullopt},
        {"a partner list in field 9", Record("pslinfo", 13, {{1, "1234"}, {9, "0.0"}}), std::nullopt},
        {"a signed field", Record("e_info", 19, {{1, "+0"}, {2, "+1234"}, {3, "+5"}, {4, "-7"}}), Snapshot::Weapon, 5,
         -7},
        {"a decimal field", Record("e_info", 19, {{2, "1234"}, {5, "5.0"}}), std::nullopt},
        {"an empty field", Record("e_info", 19, {{2, "1234"}, {5, ""}}), std::nullopt},
        {"a field beyond 32 bits", Record("e_info", 19, {{2, "1234"}, {5, "2147483648"}}), std::nullopt},
        {"the lowest field", Record("e_info", 19, {{2, "1234"}, {5, "-2147483648"}}), Snapshot::Weapon},
        {"a bar in a read field", "[i:5|e_info,9,5|1]", std::nullopt},
        {"2 fields", "[i:1234|e_info,0]", std::nullopt},
        {"48 fields", Record("e_info", 48, {{1, "9"}, {2, "1234"}}), Snapshot::None},
        {"49 fields", Record("e_info", 49, {{1, "9"}, {2, "1234"}}), std::nullopt},
        {"no record after the bar", "[i:5|]", std::nullopt},
        {"an unknown header", Record("x_info", 19, {{2, "1234"}}), std::nullopt},
    };
    for (const auto& c : cases) {
        // Starts out holding a link, so a refusal has to clear it and not merely return false.
        std::optional<MobileChatItem> link = MobileChatItem::Draft(1);
        EXPECT_EQ(MobileChatItem::TryParse(c.value, link), c.type.has_value()) << c.what;
        ASSERT_EQ(link.has_value(), c.type.has_value()) << c.what;
        // A refused case has no link to read, so the remaining checks would dereference an empty
        // optional.
        if (!link) continue;
        // Of the accepted cases, only the one for the highest item uses a number other than 1234.
        EXPECT_EQ(link->Vnum(), c.value.starts_with("[i:65535") ? 65535 : 1234) << c.what;
        EXPECT_EQ(link->Type(), *c.type) << c.what;
        EXPECT_EQ(link->Rarity(), c.rarity) << c.what;
        EXPECT_EQ(link->Upgrade(), c.upgrade) << c.what;
        // Bare links have no fields. Otherwise entry 0 stands for the header, which is text and
        // reads as 0, so the indexes match the field numbers of the record.
        if (!link->Info().empty()) {
            EXPECT_EQ(link->Info()[0], 0) << c.what;
        }
    }
}

TEST(MobileChatItemTest, FieldsThatAreNotReadStayZero) {
    std::optional<MobileChatItem> link;
    // Field 21 holds a list that is accepted but not read, so it stays 0 between the values 4 and
    // 9 that are.
    ASSERT_TRUE(MobileChatItem::TryParse(Record("slinfo", 24, {{20, "4"}, {21, "12.40.7"}, {23, "9"}}), link));
    EXPECT_EQ(link->Info().size(), 24u);
    EXPECT_EQ(link->Info()[20], 4);
    EXPECT_EQ(link->Info()[21], 0);
    EXPECT_EQ(link->Info()[23], 9);
    // Fields 10 to 12 stay 0 even though a 7 there would be a valid number: the position decides
    // what is skipped, not the content. Field 9 is the last one read.
    ASSERT_TRUE(MobileChatItem::TryParse(Record("pslinfo", 13, {{1, "1234"}, {9, "3"}, {10, "7"}, {12, "7"}}), link));
    EXPECT_EQ(link->Info(), (std::vector<std::int32_t>{0, 1234, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0}));
    // Reuses the same variable, so the 13 fields of the partner must not survive into a bare link.
    ASSERT_TRUE(MobileChatItem::TryParse("[i:1234]", link));
    EXPECT_TRUE(link->Info().empty());
}

TEST(MobileChatItemTest, DraftLinksReadBackWithinTheirBounds) {
    struct Case {
        std::int32_t vnum, bag, slot;
        std::uint32_t nonce;
        std::string link;
    };
    // The first and last rows take bag, slot and nonce to both ends of their ranges: 0 to 2, 0 to
    // 32767 and 1 to 4294967295. The middle nonce is one more than a signed 32-bit integer can
    // hold.
    const Case cases[] = {
        {1234, 0, 0, 1, "[i:1234@0.0.1]"},
        {1, 1, 7, 2147483648u, "[i:1@1.7.2147483648]"},
        {65535, 2, 32767, 4294967295u, "[i:65535@2.32767.4294967295]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MobileChatItem::DraftLink(c.vnum, c.bag, c.slot, c.nonce), c.link);
        // The pattern takes off the brackets, and `TryDraft` expects only the body.
        const auto match = MobileChatItem::LinkPattern(c.link, 0);
        ASSERT_TRUE(match) << c.link;
        std::int32_t vnum = 0;
        std::uint32_t nonce = 0;
        // Gives back the item and the nonce only; bag and slot are checked for range but not
        // returned.
        ASSERT_TRUE(MobileChatItem::TryDraft(match->Body, vnum, nonce)) << c.link;
        EXPECT_EQ(vnum, c.vnum);
        EXPECT_EQ(nonce, c.nonce);
        // Made from the item number alone, so it has neither a type nor fields.
        const MobileChatItem draft = MobileChatItem::Draft(vnum);
        EXPECT_EQ(draft.Vnum(), c.vnum);
        EXPECT_EQ(draft.Type(), Snapshot::None);
        EXPECT_TRUE(draft.Info().empty());
    }
}

TEST(MobileChatItemTest, DraftBodiesOutOfBoundsOrSignedAreRefused) {
    // Each body breaks one rule, such as a bag of 3, a slot of 32768, a nonce of 0 or a sign. A
    // bag of 256 would turn into a valid 0 if it were cut to one byte before the range check.
    for (const char* body : {"1234@3.0.1", "1234@0.32768.1", "1234@0.0.0", "1234@0.0.4294967296", "@0.0.1", "0@0.0.1",
                             "65536@0.0.1", "+1234@0.0.1", "1234@+0.0.1", "1234@0.-0.1", "1234@0.0.+1", "1234@0.0",
                             "1234@0.0.1.2", "1234@0..1", "1234@0.0.1@2", "1234", "1234@256.0.1"}) {
        std::int32_t vnum = 9;
        std::uint32_t nonce = 9;
        EXPECT_FALSE(MobileChatItem::TryDraft(body, vnum, nonce)) << body;
        EXPECT_EQ(vnum, 0) << body;
        EXPECT_EQ(nonce, 0u) << body;
    }
}

TEST(MobileChatItemTest, TheNonceCountsFromOneAndSkipsZeroWhenItWraps) {
    // Adding 1 to 0xFFFFFFFF wraps to 0 in unsigned arithmetic, so the result moves on to 1. Zero
    // must never be handed out, because `TryDraft` and `TryAnswer` both refuse it. The step from
    // 0x7FFFFFFF shows that the top bit is an ordinary part of the number.
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        {0, 1}, {1, 2}, {0x7FFFFFFF, 0x80000000}, {0xFFFFFFFE, 0xFFFFFFFF}, {0xFFFFFFFF, 1}};
    for (const auto& [nonce, next] : cases) EXPECT_EQ(MobileChatItem::NextNonce(nonce), next) << nonce;
}

TEST(MobileChatItemTest, AnAnswerCarriesANonZeroNonceAndOneWholeServerLink) {
    // An expected 0 means the packet is refused. The link must pass `TryParse` whole, so a draft,
    // a trailing character or another item's record fails, and so does a second link. A doubled
    // space also refuses the packet.
    const std::pair<std::string, std::uint32_t> cases[] = {
        {"chat_item 1 [i:5]", 1},
        {"chat_item 4294967295 [i:1234|e_info,9,1234]", 4294967295u},
        {"chat_item 0 [i:5]", 0},
        {"chat_item 4294967296 [i:5]", 0},
        {"chat_item -1 [i:5]", 0},
        {"chat_item x [i:5]", 0},
        {"chat_item 1 [i:0]", 0},
        {"chat_item 1 [i:5]x", 0},
        {"chat_item 1 [i:5@0.0.1]", 0},
        {"chat_item 1 [i:1234|e_info,0,999,5]", 0},
        {"chat_item 1", 0},
        {"chat_item 1 [i:5] [i:6]", 0},
        {"chat_item  1 [i:5]", 0},
        {"chat_items 1 [i:5]", 0},
    };
    for (const auto& [line, expected] : cases) {
        std::uint32_t nonce = 9;
        std::optional<MobileChatItem> link;
        EXPECT_EQ(MobileChatItem::TryAnswer(GamePacket(line), nonce, link), expected != 0) << line;
        // A bad link zeroes the nonce too, even when the nonce itself was valid, so an answer is
        // taken entirely or not at all.
        EXPECT_EQ(nonce, expected) << line;
        EXPECT_EQ(link.has_value(), expected != 0) << line;
    }
}

}  // namespace
}  // namespace quorvel
