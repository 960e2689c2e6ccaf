#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "net/GameCodecConstants.h"

// The chunk decoding shared by DecodeGameFrame and the receive loop's frame decoder (net/ internal). Chunks are
// decoded sixteen data bytes at a time with portable vector code (SSE on x86-64, NEON on ARM); every output byte
// of a block is stored, so the output needs OutputSlack bytes of room beyond what the frame decodes to.
namespace quorvel::GameProtocol::Chunks {

using Block = std::uint8_t __attribute__((vector_size(16)));

inline constexpr std::size_t BlockBytes = 16;
// The most a chunk's stores run past its last character: a packed block writes 32 characters.
inline constexpr std::size_t OutputSlack = 2 * BlockBytes;

// The room a frame of `bytes` encoded bytes needs: two characters per packed data byte, plus the slack.
constexpr std::size_t OutputRoom(std::size_t bytes) {
    return 2 * bytes + OutputSlack;
}

// Sixteen bytes from p, never reading at or past end (the lanes past it are zero). Within a read there are
// nearly always sixteen bytes left: only the last chunks of a read or of a lone frame take the slow path.
[[gnu::always_inline]] inline Block Load(const std::uint8_t* p, const std::uint8_t* end) {
    Block block;
    if (end - p >= static_cast<std::ptrdiff_t>(BlockBytes)) [[likely]] {
        std::memcpy(&block, p, BlockBytes);
        return block;
    }
    block = Block{};
    std::memcpy(&block, p, static_cast<std::size_t>(end - p));
    return block;
}

[[gnu::always_inline]] inline void Store(char* out, Block block) {
    std::memcpy(out, &block, BlockBytes);
}

// CompressedAlphabet for sixteen codes (0 for the codes that may not occur), a 16-entry byte lookup: one
// instruction with SSSE3 (every x86-64 processor of the last fifteen years) or NEON. The receive loop's decoder
// is built for SSSE3 and for the x86-64 baseline and picks one at run time (GameFrameDecoder.cpp); what it calls
// here is always inlined, so it is built for the same processor. Clang, used for the fuzz targets, takes the
// lanes one by one.
[[gnu::always_inline]] inline Block PackedCharacters(Block code) {
    constexpr Block Alphabet = {
        CompressedAlphabet[0],  CompressedAlphabet[1],  CompressedAlphabet[2],  CompressedAlphabet[3],
        CompressedAlphabet[4],  CompressedAlphabet[5],  CompressedAlphabet[6],  CompressedAlphabet[7],
        CompressedAlphabet[8],  CompressedAlphabet[9],  CompressedAlphabet[10], CompressedAlphabet[11],
        CompressedAlphabet[12], CompressedAlphabet[13], CompressedAlphabet[14], CompressedAlphabet[15]};
#if defined(__clang__)
    Block characters;
    for (int lane = 0; lane < 16; ++lane) characters[lane] = Alphabet[code[lane] & 0x0F];
    return characters;
#else
    return __builtin_shuffle(Alphabet, code);
#endif
}

// The raw-byte map, (d + 1) * RawByteMultiplier mod 256, sixteen bytes at a time: the byte products are bytes of
// word products, the even lanes' the low bytes of whole words and the odd lanes' the high bytes of their high
// bytes alone.
[[gnu::always_inline]] inline Block RawCharacters(Block data) {
    using Words = std::uint16_t __attribute__((vector_size(16)));
    const auto next = (Words)(data + 1);
    const Words even = next * RawByteMultiplier;
    const Words odd = (next & 0xFF00) * RawByteMultiplier;
    return (Block)((even & 0x00FF) | odd);
}

// Whether the top bit of any lane is set: one instruction where the processor gathers the lanes' top bits.
[[gnu::always_inline]] inline bool AnyTopBit(Block block) {
#if defined(__SSE2__)
    using Chars = char __attribute__((vector_size(16)));
    return __builtin_ia32_pmovmskb128((Chars)block) != 0;
#else
    block &= 0x80;
    std::uint64_t halves[2];
    std::memcpy(halves, &block, sizeof halves);
    return (halves[0] | halves[1]) != 0;
#endif
}

// A mask of the first `lanes` lanes (0 to 16).
[[gnu::always_inline]] inline Block FirstLanes(std::size_t lanes) {
    static constexpr std::uint8_t Window[2 * BlockBytes] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                            0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    Block inside;
    std::memcpy(&inside, Window + BlockBytes - lanes, BlockBytes);
    return inside;
}

// What a run of chunks left behind.
struct Run {
    const std::uint8_t* next;  // the first byte not decoded: a frame end, the end, or a chunk that ran past it
    char* out;                 // the end of the decoded characters
    bool broken;               // stopped at a chunk count of 0
    // A character outside ASCII: the text is counted, and repaired where malformed. Packed characters are all
    // ASCII.
    bool nonAscii;
};

// Takes a raw block's characters into `raw`, the raw characters or-ed together; only the first `characters` lanes
// (1 to 16) when given: the lanes past them are another chunk's, or past the frame. Kept beside the decoding, off
// the chain of chunk headers that bounds it, instead of a second pass over the text; `raw` is a local of the
// decoding, so that it stays in a register.
[[gnu::always_inline]] inline void Note(Block& raw, Block block) {
    raw |= block;
}

[[gnu::always_inline]] inline void Note(Block& raw, Block block, std::size_t characters) {
    raw |= block & FirstLanes(characters);
}

// How one chunk's step ended.
enum class Step { Next, Stop, Broken };

// Decodes the chunk at p, moving p and out past it: Stop at a frame end (when StopAtFrameEnd) or, when Checked, at a
// chunk whose data runs past end; Broken at a chunk count of 0. Unchecked, the caller makes sure that the longest
// chunk and its last block's load end before `end` (RoomyBytes).
template <bool StopAtFrameEnd, bool Checked>
[[gnu::always_inline]] inline Step DecodeChunk(const std::uint8_t*& p, const std::uint8_t* end, char*& out,
                                               Block& raw) {
    const std::uint8_t header = *p;
    if (StopAtFrameEnd && header == FrameEnd) return Step::Stop;
    const std::size_t count = header & ChunkCountMask;
    if (count == 0) return Step::Broken;
    const std::uint8_t* data = p + 1;
    const std::size_t size = (header & PackedChunk) ? (count + 1) / 2 : count;
    if (Checked && static_cast<std::size_t>(end - data) < size) return Step::Stop;
    const auto load = [&](std::size_t i) {
        if constexpr (Checked) return Load(data + i, end);
        Block block;
        std::memcpy(&block, data + i, BlockBytes);
        return block;
    };
    if (header & PackedChunk) {
        // An odd count leaves the low half of its last byte unused: its character lands past the chunk's.
        for (std::size_t i = 0; i < size; i += BlockBytes) {
            const Block bytes = load(i);
            const Block first = PackedCharacters(bytes >> 4);
            const Block second = PackedCharacters(bytes & 0x0F);
            Store(out + 2 * i,
                  __builtin_shufflevector(first, second, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
            Store(out + 2 * i + BlockBytes,
                  __builtin_shufflevector(first, second, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31));
        }
    } else {
        if (count <= BlockBytes) {
            const Block characters = RawCharacters(load(0));
            Store(out, characters);
            Note(raw, characters, count);
        } else {
            // The last block ends at the chunk's last character, over some already stored: all its lanes are
            // the chunk's.
            for (std::size_t i = 0; i + BlockBytes < count; i += BlockBytes) {
                const Block characters = RawCharacters(load(i));
                Store(out + i, characters);
                Note(raw, characters);
            }
            const Block characters = RawCharacters(load(count - BlockBytes));
            Store(out + count - BlockBytes, characters);
            Note(raw, characters);
        }
    }
    p = data + size;
    out += count;
    return Step::Next;
}

// A chunk that begins more than this many bytes before the end fits before it, loads and all: the longest, a header
// and 127 raw bytes, loads its last block from its 113th data byte on, to 129 bytes from its header.
inline constexpr std::ptrdiff_t RoomyBytes = 1 + (MaxChunkCharacters - 1) / BlockBytes * BlockBytes + BlockBytes - 1;

// Decodes chunks from p until end, a chunk whose data runs past end (run.next then points at its header), or,
// when StopAtFrameEnd, a header byte that is the frame end. A stored 0xFF header is a packed chunk of 127
// characters in a frame given by its length; in the byte stream it ends the frame. Invalid codes and raw bytes
// decode to the character 0, which HasZero finds afterwards: looking at the characters once costs less than
// checking them chunk by chunk. Where every chunk fits before end, as in all but the last bytes of a read, no
// chunk's size nor any block's load is checked against it.
template <bool StopAtFrameEnd>
[[gnu::always_inline]] inline Run DecodeChunks(const std::uint8_t* p, const std::uint8_t* end, char* out) {
    Run run{p, out, false, false};
    Block raw{};
    Step step = Step::Next;
    if (end - p > RoomyBytes) {
        for (const std::uint8_t* const roomy = end - RoomyBytes; step == Step::Next && p < roomy;) {
            step = DecodeChunk<StopAtFrameEnd, false>(p, end, out, raw);
        }
    }
    while (step == Step::Next && p < end) step = DecodeChunk<StopAtFrameEnd, true>(p, end, out, raw);
    run.next = p;
    run.out = out;
    run.broken = step == Step::Broken;
    run.nonAscii = AnyTopBit(raw);
    return run;
}

[[gnu::always_inline]] inline Block Least(Block a, Block b) {
    return a < b ? a : b;
}

// A character 0 among the decoded ones: the frame is invalid. The least character of each lane is kept, in two
// lanes of work two blocks at a time (one instruction a block), and looked at once at the end.
[[gnu::always_inline]] inline bool HasZero(const char* text, std::size_t size) {
    Block least = Block{} - 1;
    Block other = least;
    const auto at = [text](std::size_t i) {
        Block block;
        std::memcpy(&block, text + i, BlockBytes);
        return block;
    };
    std::size_t i = 0;
    for (; i + 2 * BlockBytes <= size; i += 2 * BlockBytes) {
        least = Least(least, at(i));
        other = Least(other, at(i + BlockBytes));
    }
    if (i + BlockBytes <= size) {
        least = Least(least, at(i));
        i += BlockBytes;
    }
    if (i < size) {
        if (size >= BlockBytes) {
            other = Least(other, at(size - BlockBytes));  // the last sixteen, overlapping
        } else {
            Block block = Block{} + 1;  // lanes past the text are not 0
            std::memcpy(&block, text, size);
            other = Least(other, block);
        }
    }
    return AnyTopBit((Block)(Least(least, other) == 0));
}

// The UTF-16 length of well-formed UTF-8, or -1 when it is malformed.
std::int64_t Utf16Units(const char* text, std::size_t size);

// Utf16Units of decoded characters with a block's room after them, which is read but not counted. Text of ASCII
// and two-byte sequences, as accented letters are, is checked and counted sixteen bytes at a time: each
// continuation byte must follow a lead byte of 0xC2 to 0xDF, each such lead be followed by one, and every other
// byte be ASCII. Then the units are the bytes less the continuation bytes; any other text is read by Utf16Units.
[[gnu::always_inline]] inline std::int64_t DecodedUtf16Units(const char* text, std::size_t size) {
    using Signed = std::int8_t __attribute__((vector_size(16)));
    Signed wrong{};   // the top bit set in lanes where the text is not of that kind
    Signed lead{};    // the lead bytes of the block before
    Signed counts{};  // the continuation bytes of each lane
    std::uint64_t continuations = 0;
    const auto take = [&](Signed bytes) {
        const Signed continuation = bytes < -0x40;  // 0x80 to 0xBF
        const Signed before = lead;
        lead = (Signed)((Block)bytes - 0x42) < -0x62;  // 0xC2 to 0xDF
        const Signed follows =
            __builtin_shufflevector(before, lead, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30);
        // A byte's top bit is set outside ASCII.
        wrong |= (continuation ^ follows) | (bytes ^ continuation ^ lead);
        counts -= continuation;
    };
    const auto sum = [&] {
        std::uint64_t halves[2];
        std::memcpy(halves, &counts, sizeof halves);
        continuations += (halves[0] + halves[1]) * 0x0101010101010101 >> 56;
        counts = Signed{};
    };
    const auto at = [text](std::size_t i) {
        Signed bytes;
        std::memcpy(&bytes, text + i, BlockBytes);
        return bytes;
    };
    // With at most 15 in a lane, the lanes' sum fits in the top byte of a product: the whole blocks go in groups
    // of 14, the last group with the part of a block after them.
    const std::size_t whole = size / BlockBytes * BlockBytes;
    for (std::size_t i = 0;;) {
        for (const std::size_t stop = std::min(whole, i + 14 * BlockBytes); i < stop; i += BlockBytes) take(at(i));
        if (i == whole) break;
        sum();
    }
    // The lanes past the end are taken as ASCII.
    if (whole != size) take(at(whole) & (Signed)FirstLanes(size - whole));
    sum();
    // A lead byte at the end, with no continuation after it.
    wrong |= __builtin_shufflevector(lead, Signed{}, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30);
    if (AnyTopBit((Block)wrong)) return Utf16Units(text, size);
    return static_cast<std::int64_t>(size - continuations);
}

// The text with every maximal ill-formed subsequence replaced by U+FFFD.
std::string ReplaceMalformedUtf8(std::string_view text);

// Makes the characters of `text` from `from` to its end well-formed UTF-8 and returns their UTF-16 length; `text`
// is any resizable container of char. ASCII needs no look: one unit per character.
template <class Text>
std::size_t FinishText(Text& text, std::size_t from, bool nonAscii) {
    const std::size_t size = text.size() - from;
    if (!nonAscii) return size;
    if (const auto units = Utf16Units(text.data() + from, size); units >= 0) return static_cast<std::size_t>(units);
    const std::string replaced = ReplaceMalformedUtf8(std::string_view(text.data() + from, size));
    text.resize(from + replaced.size());
    std::memcpy(text.data() + from, replaced.data(), replaced.size());
    return static_cast<std::size_t>(Utf16Units(replaced.data(), replaced.size()));
}

}  // namespace quorvel::GameProtocol::Chunks
