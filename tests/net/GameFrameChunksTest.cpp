#include "net/GameFrameChunks.h"

#include <gtest/gtest.h>
#include <unicode/utf8.h>

#include <string>
#include <vector>

namespace quorvel::GameProtocol::Chunks {
namespace {

// One code point at a time, as ICU reads UTF-8.
std::int64_t ReadOneByOne(const std::string& text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int64_t units = 0;
    for (std::int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) return -1;
        units += U16_LENGTH(c);
    }
    return units;
}

// Every sequence of one or two bytes; three bytes led by a byte outside ASCII and four led by 0xF0 to 0xF7, with
// the later bytes drawn from the edges of each kind of byte. Each after 0, 7 and 15 ASCII bytes, so that it lies
// inside and across the eight-byte words the count skips ASCII by and the blocks the decoded count takes, and
// before ASCII or the end; the decoded count sees continuation bytes past the end, which it must not take.
TEST(Utf16Units, AgreesWithReadingOneCodePointAtATime) {
    const std::uint8_t third[] = {0x41, 0x7F, 0x80, 0x9F, 0xA0, 0xBF, 0xC0, 0xFF};
    const std::uint8_t fourth[] = {0x41, 0x80, 0xBF, 0xC0};
    std::vector<std::string> sequences;
    for (int a = 0; a < 256; ++a) {
        sequences.push_back(std::string(1, static_cast<char>(a)));
        for (int b = 0; b < 256; ++b) {
            const std::string two{static_cast<char>(a), static_cast<char>(b)};
            sequences.push_back(two);
            for (const auto c : third) {
                if (a >= 0xC0) sequences.push_back(two + static_cast<char>(c));
                if (a < 0xF0 || a > 0xF7) continue;
                for (const auto d : fourth) sequences.push_back(two + static_cast<char>(c) + static_cast<char>(d));
            }
        }
    }
    for (const std::size_t before : {0, 7, 15}) {
        for (const auto& sequence : sequences) {
            for (const std::string after : {"", "z"}) {
                const std::string text = std::string(before, 'a') + sequence + after;
                const auto units = ReadOneByOne(text);
                ASSERT_EQ(Utf16Units(text.data(), text.size()), units) << testing::PrintToString(text);
                std::string roomy = text + std::string(BlockBytes, '\x80');
                ASSERT_EQ(DecodedUtf16Units(roomy.data(), text.size()), units) << testing::PrintToString(text);
            }
        }
    }
}

// Accented text of every length up to forty blocks, after 0 or 1 ASCII byte, as it is and with a stray continuation
// byte at its end: the count takes long texts in groups of blocks, with the part of a block after the last.
TEST(DecodedUtf16Units, CountsLongTextsAcrossGroupsOfBlocks) {
    for (const std::size_t before : {0, 1}) {
        for (std::size_t size = 0; size <= 40 * BlockBytes; ++size) {
            std::string text(before, 'a');
            while (text.size() + 2 <= size) text += "\xC3\xA9";
            text.resize(size, 'e');
            for (const std::string& checked : {text, text + '\x80'}) {
                const std::string roomy = checked + std::string(BlockBytes, '\x80');
                ASSERT_EQ(DecodedUtf16Units(roomy.data(), checked.size()), ReadOneByOne(checked))
                    << before << " " << checked.size();
            }
        }
    }
}

// Texts of every length up to five blocks, with no 0, or one at each place among bytes of every other value: the
// look takes the blocks in pairs, then one more, then the last sixteen overlapping or a short text alone.
TEST(HasZero, FindsACharacterZeroWhereverItIs) {
    for (std::size_t size = 0; size <= 80; ++size) {
        std::string text(size, ' ');
        for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>(1 + i % 255);
        EXPECT_FALSE(HasZero(text.data(), size)) << size;
        for (std::size_t zero = 0; zero < size; ++zero) {
            std::string with = text;
            with[zero] = 0;
            EXPECT_TRUE(HasZero(with.data(), size)) << size << " " << zero;
        }
    }
}

}  // namespace
}  // namespace quorvel::GameProtocol::Chunks
