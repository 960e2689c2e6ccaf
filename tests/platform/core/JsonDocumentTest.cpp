/*
 * Pins down which texts the JSON reader refuses and how the two kinds of refusal are told apart.
 * Both arrive as FormatError; only nesting beyond 64 levels carries TooDeepMessage, while broken
 * syntax carries some other, non-empty text. Two small builders produce the deep and the wide
 * inputs.
 */
#include "platform/core/JsonDocument.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Errors.h"

namespace quorvel {
namespace {

// Nested(2, '[', ']') gives [[]], and Nested(2, '{', '}') gives {"k":{"k":1}}. An object member
// needs a value, so an empty inner text becomes 1 there.
std::string Nested(int depth, char open, char close, const std::string& inner = "") {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open == '{' ? "{\"k\":" : std::string(1, open);
    text += inner.empty() ? (open == '{' ? "1" : "") : inner;
    return text + std::string(static_cast<std::size_t>(depth), close);
}

// 10000 arrays of one number side by side in one array.
std::string Wide(int count) {
    std::string text = "[";
    for (int i = 0; i < count; ++i) text += i ? ",[1]" : "[1]";
    return text + "]";
}

TEST(JsonDocument, NestingPastTheCapIsRefusedWithItsOwnText) {
    struct Case {
        const char* name;
        std::string text;
        bool accepted;
    };
    // Arrays and objects count towards one depth: 33 objects around 32 arrays make 65 and are
    // refused. Wide(10000) is only two levels deep, however many arrays it holds.
    const Case cases[] = {
        {"64 arrays", Nested(64, '[', ']'), true},
        {"65 arrays", Nested(65, '[', ']'), false},
        {"64 objects", Nested(64, '{', '}'), true},
        {"65 objects", Nested(65, '{', '}'), false},
        {"arrays in objects, 65 in all", Nested(33, '{', '}', Nested(32, '[', ']')), false},
        {"20000 arrays", Nested(20000, '[', ']'), false},
        {"20000 arrays never closed", std::string(20000, '['), false},
        {"wide and shallow", Wide(10000), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.accepted) {
            EXPECT_NO_THROW(JsonDocument::Parse(c.text));
            continue;
        }
        // Catching by hand allows the message to be compared, not just the exception type.
        try {
            JsonDocument::Parse(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const FormatError& failure) {
            EXPECT_EQ(failure.what(), JsonDocument::TooDeepMessage);
        }
    }
}

TEST(JsonDocument, TextThatIsNotJsonThrowsTheReadersMessage) {
    // The last text is a complete object with a character after it, so trailing content is refused
    // too.
    for (const char* text : {"", "{", "[1,]", "nul", "{\"a\":1}x"}) {
        SCOPED_TRACE(text);
        try {
            JsonDocument::Parse(text);
            ADD_FAILURE() << "accepted";
        } catch (const FormatError& failure) {
            EXPECT_NE(failure.what(), JsonDocument::TooDeepMessage);
            EXPECT_NE(std::string(failure.what()), "");
        }
    }
    EXPECT_EQ(JsonDocument::Parse(R"({"a":[1,{"b":null}]})")["a"][1]["b"], nullptr);
}

}  // namespace
}  // namespace quorvel
