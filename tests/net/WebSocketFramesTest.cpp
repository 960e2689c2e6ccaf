/*
 * Builds WebSocket frames as a server would send them, feeds their bytes to a WebSocketFrames
 * reader and checks what comes out: message pieces, faults, the peer's close and the frames
 * written back. Receive takes in bytes and may put the first data straight into a buffer given
 * with the call; TakeDelivered tells of that data, and TakeData then hands out what still waits,
 * so callers ask in that order. Replies are read from Outbound after a call to Frame. The stream
 * test sums up a whole run in an Outcome and requires the same one however the bytes are split
 * into reads.
 */
#include "net/WebSocketFrames.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace quorvel {
namespace {

// An unmasked server frame header announcing `length`, in the shortest form unless `lengthBytes` (2 or 8) says.
std::string ServerHeader(std::uint8_t first, std::uint64_t length, int lengthBytes = -1) {
    // The shortest form changes at 126 and at 65536: 125 needs no extra bytes, 126 and 65535 take
    // two, 65536 takes eight. Passing 2 or 8 explicitly lets a test announce a small length in too
    // long a form.
    if (lengthBytes < 0) lengthBytes = length < 126 ? 0 : length <= 0xFFFF ? 2 : 8;
    std::string header(1, static_cast<char>(first));
    // The second byte holds the length itself or the marker 126 or 127. All of these are below
    // 128, so the top bit, which marks a masked frame, stays clear.
    header += static_cast<char>(lengthBytes == 0 ? length : lengthBytes == 2 ? 126 : 127);
    // Extra length bytes go highest first. A length of 200 in two bytes has shifts 8 and 0 and
    // gives 0x00 0xC8; with no extra bytes the shift starts at -8 and the loop does not run.
    for (int shift = 8 * (lengthBytes - 1); shift >= 0; shift -= 8) header += static_cast<char>(length >> shift);
    return header;
}

// The payload's real size goes into the header, so frames that lie about their length have to be
// put together from ServerHeader and loose bytes.
std::string ServerFrame(std::uint8_t first, const std::string& payload) {
    return ServerHeader(first, payload.size()) + payload;
}

// In `first`, bit 0x80 marks the last frame of a message and the low four bits are the opcode:
// 0x82 is a whole binary message, 0x02 the start of a fragmented one and 0x80 the end of one.
void AppendFrame(std::vector<std::uint8_t>& bytes, std::uint8_t first, const std::string& payload) {
    const auto frame = ServerFrame(first, payload);
    bytes.insert(bytes.end(), frame.begin(), frame.end());
}

// One piece as handed out by the reader. `end` is part of the comparison, so the right bytes with
// the wrong message end still fail.
struct Piece {
    WebSocket::MessageType type;
    std::string bytes;
    bool end;
    bool operator==(const Piece&) const = default;
};

// Calls TakeData until it has nothing more to give. An empty message still comes out as a piece,
// with no bytes and `end` set, so the loop must test the optional and not the count.
std::vector<Piece> TakeAll(WebSocketFrames& frames, std::size_t bufferSize) {
    std::vector<Piece> pieces;
    std::vector<std::uint8_t> buffer(bufferSize);
    while (const auto data = frames.TakeData(buffer)) {
        // Only the first `count` bytes belong to this piece. The buffer is reused, so what lies
        // after them may be left from a longer piece before.
        pieces.push_back({data->type,
                          std::string(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(data->count)),
                          data->endOfMessage});
    }
    return pieces;
}

TEST(WebSocketFramesTest, TakenPiecesNeverCrossAMessageEnd) {
    using enum WebSocket::MessageType;
    WebSocketFrames frames;
    std::vector<std::uint8_t> read;
    AppendFrame(read, 0x82, "abcdefg");  // a whole binary message
    AppendFrame(read, 0x02, "hij");      // a fragmented one: first part,
    AppendFrame(read, 0x80, "klmno");    // its end
    AppendFrame(read, 0x81, "");         // an empty text message
    AppendFrame(read, 0x82, "pq");       // and a binary one whose end comes with the next read
    // Drops the 'q', so the last frame has announced two bytes and brought one.
    read.resize(read.size() - 1);
    ASSERT_FALSE(frames.Receive(read));
    // With four bytes of room, "efg" stops at its message's end although a byte is free, while
    // "hijk" runs over the border between two frames of one message. "lmno" fills the buffer
    // exactly and carries the end itself, with no empty piece after it.
    const std::vector<Piece> first = {{Binary, "abcd", false}, {Binary, "efg", true}, {Binary, "hijk", false},
                                      {Binary, "lmno", true},  {Text, "", true},      {Binary, "p", false}};
    EXPECT_EQ(TakeAll(frames, 4), first);
    std::array<std::uint8_t, 4> buffer{};
    // The last message is still open but has no bytes waiting, which reads as nothing to take and
    // not as an empty piece.
    EXPECT_FALSE(frames.TakeData(buffer));

    // This read is bare payload with no header, so the reader has to remember from the last read
    // that one byte of a binary frame is due.
    const std::array<std::uint8_t, 1> rest = {'q'};
    ASSERT_FALSE(frames.Receive(rest));
    EXPECT_EQ(TakeAll(frames, 4), (std::vector<Piece>{{Binary, "q", true}}));
}

// What one Receive given an `into` of `intoSize` bytes put there, then what TakeData hands out after it.
std::vector<Piece> ReceiveInto(WebSocketFrames& frames, const std::vector<std::uint8_t>& read, std::size_t intoSize,
                               std::optional<Piece>& delivered) {
    std::vector<std::uint8_t> into(intoSize);
    // Receive returns the fault's status, or nothing when the bytes were accepted. EXPECT is used
    // because ASSERT works only in functions returning void.
    EXPECT_FALSE(frames.Receive(read, into));
    // The caller may pass the same optional again, so an earlier call's piece must not survive
    // when nothing was delivered this time.
    delivered.reset();
    if (const auto data = frames.TakeDelivered()) {
        delivered =
            Piece{data->type, std::string(into.begin(), into.begin() + static_cast<std::ptrdiff_t>(data->count)),
                  data->endOfMessage};
    }
    EXPECT_FALSE(frames.TakeDelivered());  // told once
    return TakeAll(frames, 4);
}

TEST(WebSocketFramesTest, FirstDataGoesStraightIntoTheGivenBuffer) {
    using enum WebSocket::MessageType;
    std::vector<std::uint8_t> twoMessages;
    AppendFrame(twoMessages, 0x82, "abcdefg");
    AppendFrame(twoMessages, 0x82, "hi");
    std::vector<std::uint8_t> fragmented;
    AppendFrame(fragmented, 0x01, "abc");  // text in two frames
    AppendFrame(fragmented, 0x80, "de");
    std::vector<std::uint8_t> emptyFirst;
    AppendFrame(emptyFirst, 0x82, "");
    AppendFrame(emptyFirst, 0x82, "xy");
    std::vector<std::uint8_t> pingBetween;
    AppendFrame(pingBetween, 0x02, "ab");
    AppendFrame(pingBetween, 0x89, "");  // a ping inside a fragmented message
    AppendFrame(pingBetween, 0x80, "cd");
    // `read` refers to the vectors above, which outlive the table. `delivered` is what should land
    // in the given buffer and `rest` what TakeData should then yield in pieces of at most four
    // bytes.
    struct Case {
        const char* name;
        const std::vector<std::uint8_t>& read;
        std::size_t intoSize;
        std::optional<Piece> delivered;
        std::vector<Piece> rest;
    };
    // Delivery ends at the buffer's end or the message's end, whichever comes first. Of "abcdefg"
    // and "hi", 16 bytes of room take the seven bytes of the first message and leave "hi" waiting,
    // while 4 bytes take "abcd" and leave "efg" to be taken. Frame borders and control frames
    // within a message do not stop it.
    const Case cases[] = {
        {"a message fits, the next waits", twoMessages, 16, Piece{Binary, "abcdefg", true}, {{Binary, "hi", true}}},
        {"full before the message ends",
         twoMessages,
         4,
         Piece{Binary, "abcd", false},
         {{Binary, "efg", true}, {Binary, "hi", true}}},
        {"full exactly at the end", twoMessages, 7, Piece{Binary, "abcdefg", true}, {{Binary, "hi", true}}},
        {"across frames of one message", fragmented, 16, Piece{Text, "abcde", true}, {}},
        {"an empty message is one", emptyFirst, 16, Piece{Binary, "", true}, {{Binary, "xy", true}}},
        {"a control frame in between", pingBetween, 16, Piece{Binary, "abcd", true}, {}},
        {"no buffer given",
         twoMessages,
         0,
         std::nullopt,
         {{Binary, "abcd", false}, {Binary, "efg", true}, {Binary, "hi", true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new reader for each case, because data left waiting by the one before would keep the
        // next read out of the buffer.
        WebSocketFrames frames;
        std::optional<Piece> delivered;
        // This call also fills `delivered`, so it has to come before the check of it.
        EXPECT_EQ(ReceiveInto(frames, c.read, c.intoSize, delivered), c.rest);
        EXPECT_EQ(delivered, c.delivered);
    }
}

TEST(WebSocketFramesTest, WaitingDataIsNeverOvertaken) {
    using enum WebSocket::MessageType;
    WebSocketFrames frames;
    std::vector<std::uint8_t> read;
    AppendFrame(read, 0x82, "abc");
    AppendFrame(read, 0x82, "def");
    // The first frame is two header bytes and three of payload, the second header two more, and
    // the eighth byte is the "d". What remains for `second` is "ef" alone.
    const std::vector<std::uint8_t> first(read.begin(), read.begin() + 8);  // the first whole, "d" of the second
    const std::vector<std::uint8_t> second(read.begin() + 8, read.end());
    std::optional<Piece> delivered;
    ASSERT_FALSE(frames.Receive(first));  // "abc" and "d" now wait
    std::vector<std::uint8_t> into(16);
    // There is room for "ef", but handing it over now would put it ahead of "abc" and "d". It has
    // to join the waiting data, and so nothing is reported as delivered.
    ASSERT_FALSE(frames.Receive(second, into));
    EXPECT_FALSE(frames.TakeDelivered());
    EXPECT_EQ(TakeAll(frames, 16), (std::vector<Piece>{{Binary, "abc", true}, {Binary, "def", true}}));

    // A message begun in an earlier read continues into the buffer once nothing waits.
    ASSERT_FALSE(frames.Receive(first));
    // Taking everything empties the queue in the middle of a message, so "d" comes out without an
    // end.
    EXPECT_EQ(TakeAll(frames, 16), (std::vector<Piece>{{Binary, "abc", true}, {Binary, "d", false}}));
    EXPECT_EQ(ReceiveInto(frames, second, 16, delivered), std::vector<Piece>{});
    // The type comes from the header in the earlier read, since this one brought only payload.
    EXPECT_EQ(delivered, (Piece{Binary, "ef", true}));
}

// What a reader made of a stream: the messages taken (the last one possibly unfinished), the fault, the peer's close,
// and the frames written back, unmasked.
struct Outcome {
    // A message put together from all its pieces, so that the sizes in which it was handed out do
    // not matter to the comparison.
    struct Message {
        WebSocket::MessageType type;
        std::string bytes;
        bool whole;
        bool operator==(const Message&) const = default;
    };
    struct Written {
        int opcode;
        std::string payload;
        bool operator==(const Written&) const = default;
    };
    std::vector<Message> messages;
    std::optional<std::uint16_t> fault;
    std::optional<std::uint16_t> closeStatus;  // 0 for a close with no status
    std::string closeDescription;
    std::vector<Written> written;
    // Compares every field, so an expected outcome also rules out stray replies, faults or closes
    // that a case does not name.
    bool operator==(const Outcome&) const = default;
};

// GoogleTest finds this by argument type and uses it when a comparison fails. Messages are cut to
// 24 bytes and written frames shown as opcode and size, as some cases carry tens of thousands of
// bytes.
void PrintTo(const Outcome& outcome, std::ostream* out) {
    for (const auto& message : outcome.messages) {
        *out << (message.type == WebSocket::MessageType::Text ? "text " : "binary ") << message.bytes.size() << " \""
             << message.bytes.substr(0, 24) << (message.whole ? "\" whole; " : "\" unfinished; ");
    }
    *out << "fault " << outcome.fault.value_or(0) << "; close " << outcome.closeStatus.value_or(-1) << " \""
         << outcome.closeDescription << "\"; written";
    for (const auto& frame : outcome.written) *out << " " << frame.opcode << ":" << frame.payload.size();
}

// The masked frames a client wrote, as opcode and unmasked payload; they are all below 126 bytes.
void Unmask(const std::vector<std::uint8_t>& bytes, std::vector<Outcome::Written>& written) {
    // Each frame is two header bytes, four key bytes and the payload, so six bytes is the least
    // that can be one. The result goes through a parameter because the ASSERTs below need a
    // function returning void.
    for (std::size_t at = 0; at + 6 <= bytes.size();) {
        const std::size_t length = bytes[at + 1] & 0x7F;
        ASSERT_EQ(bytes[at + 1] & 0x80, 0x80);
        ASSERT_LT(length, 126u);
        std::string payload;
        // The key repeats every four bytes: payload byte 5, at offset 11 of the frame, is undone
        // with key byte 1, at offset 3.
        for (std::size_t i = 0; i < length; ++i)
            payload += static_cast<char>(bytes[at + 6 + i] ^ bytes[at + 2 + i % 4]);
        // Keeps the opcode and drops the flag bits above it, so a pong's 0x8A is recorded as 0xA.
        written.push_back({bytes[at] & 0x0F, payload});
        at += 6 + length;
    }
}

// Feeds `stream` cut before each of `cuts` (ascending), each read offering a small `into`, and takes what comes out.
Outcome Feed(const std::string& stream, const std::vector<std::size_t>& cuts) {
    Outcome outcome;
    WebSocketFrames frames;
    // Both buffers are far smaller than the long messages, and their sizes differ, so pieces end
    // at many places, also inside a UTF-8 character.
    std::vector<std::uint8_t> into(16);
    std::vector<std::uint8_t> buffer(7);
    // Adds a piece to the open message, or starts one if there is none or the last is whole. An
    // empty message arrives as a piece of no bytes and so still gets its entry.
    const auto add = [&](const WebSocket::ReceiveResult& data, const std::vector<std::uint8_t>& from) {
        if (outcome.messages.empty() || outcome.messages.back().whole)
            outcome.messages.push_back({data.type, "", false});
        auto& message = outcome.messages.back();
        // A message keeps the type of its first piece, including pieces that come from
        // continuation frames.
        EXPECT_EQ(message.type, data.type);
        message.bytes.append(from.begin(), from.begin() + static_cast<std::ptrdiff_t>(data.count));
        message.whole = data.endOfMessage;
    };
    std::size_t from = 0;
    // There is one read more than there are cuts: a cut at 3 in ten bytes gives bytes 0 to 2, then
    // 3 to 9. A fault or the peer's close ends the feeding, and later bytes are not offered.
    for (std::size_t i = 0; i <= cuts.size() && !outcome.fault && !frames.CloseReceived(); ++i) {
        const std::size_t to = i < cuts.size() ? cuts[i] : stream.size();
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(stream.data());
        outcome.fault = frames.Receive(std::span(bytes + from, to - from), into);
        from = to;
        // Data put into `into` comes before anything still waiting in the stream, so it has to be
        // added first or the message's bytes would change places.
        if (const auto delivered = frames.TakeDelivered()) add(*delivered, into);
        while (const auto data = frames.TakeData(buffer)) add(*data, buffer);
        // This runs after a fault too, since the close frame that names the fault is collected
        // here.
        EXPECT_TRUE(frames.Frame());
        Unmask(frames.Outbound(), outcome.written);
        // Without this the next round would unmask and record the same frames again.
        frames.Outbound().clear();
    }
    // What came of a refused message before its fault depends on where the reads ended.
    if (outcome.fault && !outcome.messages.empty() && !outcome.messages.back().whole) outcome.messages.pop_back();
    if (frames.CloseReceived()) {
        // Tells a close without a status, recorded as 0, from no close at all, which leaves the
        // optional empty.
        outcome.closeStatus = frames.CloseStatus().value_or(0);
        outcome.closeDescription = frames.CloseDescription();
    }
    return outcome;
}

// The expected outcome of a stream that is accepted and not closed. `written` holds the replies,
// such as a pong for each ping.
Outcome Took(std::vector<Outcome::Message> messages, std::vector<Outcome::Written> written = {}) {
    return {std::move(messages), std::nullopt, std::nullopt, "", std::move(written)};
}

// Refused with `status`, after `messages`: the close naming it is the one frame written.
Outcome Refused(std::uint16_t status, std::vector<Outcome::Message> messages = {}) {
    // A close payload starts with the status, high byte first: 1002 is 0x03EA and gives the bytes
    // 0x03 and 0xEA.
    const std::string payload = {static_cast<char>(status >> 8), static_cast<char>(status & 0xFF)};
    return {std::move(messages), status, std::nullopt, "", {{0x8, payload}}};
}

// Plain frames are taken past wslay; every other frame is wslay's. Whatever the reads' cuts, a stream comes out the
// same: whole, cut once at every byte (near both ends of a long one), and a byte a read.
TEST(WebSocketFramesTest, StreamsComeOutTheSameWhereverTheReadsEnd) {
    using enum WebSocket::MessageType;
    constexpr std::uint64_t Max = WebSocket::MaxMessageBytes;
    // Sixteen bytes, repeated below until there are at least 300. That gives 19 rounds or 304
    // bytes, enough for the two-byte length form and with many characters for a cut to fall into.
    const std::string accents = "d\xC3\xA9j\xC3\xA0 \xE2\x82\xAC \xF0\x9F\x98\x80 ";  // two, three and four bytes
    std::string longText;
    while (longText.size() < 300) longText += accents;
    // Above 65535, so its header has the eight-byte length.
    const std::string big(70000, 'b');
    // The status 1001 and a reason. The literal is split because the "b" of "bye" is a hex digit
    // and would be read as part of the escape before it.
    const std::string closeBye = std::string("\x03\xE9") + "bye";
    struct Case {
        const char* name;
        std::string stream;
        Outcome expected;
    };
    // Good frames in front of a bad one show that whole messages before a refusal are still handed
    // out. The limit is tested from both sides by the header alone: Max is accepted and leaves an
    // unfinished message, Max + 1 is refused with 1009. The reply to the peer's close repeats its
    // status without the reason, and the frame after that close yields nothing.
    const Case cases[] = {
        {"plain frames of every length form",
         ServerFrame(0x82, "") + ServerFrame(0x81, "h\xC3\xA9llo") + ServerFrame(0x82, std::string(200, 'x')) +
             ServerFrame(0x81, longText) + ServerFrame(0x81, ""),
         Took({{Binary, "", true},
               {Text, "h\xC3\xA9llo", true},
               {Binary, std::string(200, 'x'), true},
               {Text, longText, true},
               {Text, "", true}})},
        {"a plain frame of a 64-bit length", ServerFrame(0x82, big) + ServerFrame(0x81, "z"),
         Took({{Binary, big, true}, {Text, "z", true}})},
        {"control frames between plain ones",
         ServerFrame(0x82, "ab") + ServerFrame(0x89, "hi") + ServerFrame(0x8A, "po") + ServerFrame(0x81, "cd") +
             ServerFrame(0x89, ""),
         Took({{Binary, "ab", true}, {Text, "cd", true}}, {{0xA, "hi"}, {0xA, ""}})},
        {"a fragmented message around a ping, then plain ones",
         ServerFrame(0x01, "ab") + ServerFrame(0x89, "p") + ServerFrame(0x00, "cd") + ServerFrame(0x80, "ef") +
             ServerFrame(0x82, "gh") + ServerFrame(0x02, "") + ServerFrame(0x80, "ij"),
         Took({{Text, "abcdef", true}, {Binary, "gh", true}, {Binary, "ij", true}}, {{0xA, "p"}})},
        {"a plain frame at the message limit, unfinished", ServerHeader(0x82, Max) + "abc",
         Took({{Binary, "abc", false}})},
        {"the peer's close ends the stream",
         ServerFrame(0x82, "a") + ServerFrame(0x88, closeBye) + ServerFrame(0x82, "after"),
         {{{Binary, "a", true}}, std::nullopt, 1001, "bye", {{0x8, "\x03\xE9"}}}},
        {"text of invalid UTF-8 after a plain message", ServerFrame(0x82, "ok") + ServerFrame(0x81, "abc\xC3\x28"),
         Refused(1007, {{Binary, "ok", true}})},
        {"text ending inside a character", ServerFrame(0x81, "ab\xE2\x82"), Refused(1007)},
        {"an overlong form", ServerFrame(0x81, "\xC0\xAF"), Refused(1007)},
        {"an overlong three-byte form", ServerFrame(0x81, "\xE0\x9F\xBF"), Refused(1007)},
        {"a surrogate", ServerFrame(0x81, "\xED\xA0\x80"), Refused(1007)},
        {"past U+10FFFF", ServerFrame(0x81, "\xF4\x90\x80\x80"), Refused(1007)},
        {"a lone continuation byte", ServerFrame(0x81, "a\x80"), Refused(1007)},
        {"the edges of UTF-8",
         ServerFrame(
             0x81,
             "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"),
         Took({{Text,
                "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
                true}})},
        {"a frame masked by the server", ServerFrame(0x82, "a") + "\x82\x83" + "key!" + "abc",
         Refused(1002, {{Binary, "a", true}})},
        {"a reserved bit", ServerFrame(0xC2, "abc"), Refused(1002)},
        {"a length not in its shortest form", ServerHeader(0x82, 5, 2) + "abcde", Refused(1002)},
        {"a long length not in its shortest form", ServerHeader(0x82, 200, 8) + std::string(200, 'x'), Refused(1002)},
        {"a plain frame over the message limit", ServerHeader(0x82, Max + 1) + "abc", Refused(1009)},
        {"a new message inside a fragmented one", ServerFrame(0x01, "a") + ServerFrame(0x81, "b"), Refused(1002)},
        {"a ping over 125 bytes", ServerFrame(0x89, std::string(126, 'p')), Refused(1002)},
        {"a close reason of invalid UTF-8", ServerFrame(0x88, "\x03\xE8\xC3\x28"), Refused(1007)},
        {"a continuation without a start", ServerFrame(0x80, "a"), Refused(1002)},
        {"a reserved opcode", ServerFrame(0x82, "a") + ServerFrame(0x83, "b"), Refused(1002, {{Binary, "a", true}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The uncut stream goes first, so a failure here means the expectation itself is not met
        // and not that a cut matters.
        ASSERT_EQ(Feed(c.stream, {}), c.expected);
        const std::size_t size = c.stream.size();
        std::vector<std::size_t> everyByte;
        for (std::size_t cut = 1; cut < size; ++cut) {
            // Stands before the skip below, so the byte-by-byte run at the end still gets all the
            // cuts.
            everyByte.push_back(cut);
            // Streams over 1024 bytes are cut only at the first 64 and last 64 places. The one
            // with the 70000-byte message is 70013 bytes long and so is fed 128 times here instead
            // of 70012.
            if (cut > 64 && cut + 64 < size && size > 1024) continue;
            SCOPED_TRACE(cut);
            ASSERT_EQ(Feed(c.stream, {cut}), c.expected);
        }
        ASSERT_EQ(Feed(c.stream, everyByte), c.expected);
    }
}

TEST(WebSocketFramesTest, EveryFrameHasItsOwnMaskingKey) {
    WebSocketFrames frames;
    const std::array<std::uint8_t, 1> message = {'0'};
    constexpr int Frames = 500;  // several draws of keys from the random source
    // All messages are queued before the single Frame call, so the keys are drawn for many frames
    // in one go.
    for (int i = 0; i < Frames; ++i) ASSERT_TRUE(frames.QueueMessage(message, WebSocket::MessageType::Binary));
    ASSERT_TRUE(frames.Frame());
    const auto& out = frames.Outbound();
    // Two header bytes, four key bytes and one of payload make seven for each frame, 3500 in all.
    // The loop below relies on this fixed step.
    ASSERT_EQ(out.size(), std::size_t{Frames} * 7);
    std::set<std::uint32_t> keys;
    for (std::size_t at = 0; at < out.size(); at += 7) {
        ASSERT_EQ(out[at + 1], 0x81);  // masked, one byte
        // The bytes are widened before the shift, as a plain byte becomes a signed int and
        // shifting it by 24 could reach the sign bit.
        const std::uint32_t key = std::uint32_t{out[at + 2]} << 24 | std::uint32_t{out[at + 3]} << 16 |
                                  std::uint32_t{out[at + 4]} << 8 | out[at + 5];
        // The first payload byte is masked with the first key byte, so undoing it shows that the
        // key in the frame is the one really used.
        EXPECT_EQ(out[at + 6] ^ out[at + 2], '0');
        keys.insert(key);
    }
    // Distinct 32-bit keys, barring a one-in-thousands chance of two alike.
    EXPECT_GE(keys.size(), std::size_t{Frames} - 1);
}

}  // namespace
}  // namespace quorvel
