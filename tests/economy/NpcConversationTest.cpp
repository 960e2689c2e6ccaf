#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/NpcConversation.h"

namespace quorvel {
namespace {

using Line = NpcConversation::Line;
using Pages = std::vector<std::pair<std::int32_t, NpcConversation::Page>>;

Line Text(std::string text) {
    return {std::move(text), std::nullopt};
}
Line Button(std::string label, std::string command) {
    return {std::move(label), std::move(command)};
}

TEST(NpcConversationTest, ScriptLinesFollowTheirRules) {
    struct Case {
        const char* script;
        std::optional<std::string> title;
        Pages pages;
    };
    const Case cases[] = {
        // Lines before the first page, short lines and unknown prefixes are skipped; lines are trimmed.
        {"c early\nb early.n_talk 1 0\ns 0\r\n  c hello  \r\nx\nz what\nc \n", std::nullopt, {{0, {Text("hello")}}}},
        // A page number that does not parse leaves the lines on the page before; 32-bit numbers with signs.
        {"s 1\nc one\ns two\nc still one\ns -2147483648\nc low\ns 2147483648\nc also low",
         std::nullopt,
         {{1, {Text("one"), Text("still one")}}, {-2147483648, {Text("low"), Text("also low")}}}},
        // A second page of the same number replaces its lines where it first stood.
        {"s 1\nc old\ns 2\nc two\ns 1\nc new", std::nullopt, {{1, {Text("new")}}, {2, {Text("two")}}}},
        // Titles anywhere, the last one winning.
        {"t First\ns 0\nt  Second  \nc x", std::string("Second"), {{0, {Text("x")}}}},
        // The last dot splits a button, at index 3 or later: a dot right after the prefix is no button.
        {"s 0\nb .n_talk 1 0\nb x.n_talk 1 0\nb Mr. Smith, sir.n_talk 2 0\nb no dot here\nb  padded  . shopping 0 0 ",
         std::nullopt,
         {{0, {Button("x", "n_talk 1 0"), Button("Mr. Smith, sir", "n_talk 2 0"), Button("padded", "shopping 0 0")}}}},
        // Prefixes compare exactly and case-sensitively.
        {"S 0\ns 0\nC x\nc\tTab is no prefix\nc y", std::nullopt, {{0, {Text("y")}}}},
    };
    for (const Case& c : cases) {
        const NpcConversation conversation = NpcConversation::Parse(c.script);
        EXPECT_EQ(conversation.Title, c.title) << c.script;
        EXPECT_EQ(conversation.Pages, c.pages) << c.script;
    }
}

TEST(NpcConversationTest, TextLinesShowTheirNameAndPortrait) {
    struct Case {
        const char* raw;
        const char* text;
        std::optional<std::int32_t> portrait;
    };
    const Case cases[] = {
        {"Hello <pname>!", "Hello Aria!", std::nullopt},
        {"<img=12>", "", 12},
        {"<img ilst=-1> It is you, <pname>.", "It is you, Aria.", -1},
        {"<b>bold</b> <i>", "bold", std::nullopt},
        {"<img=3><img=4>two", "two", 3},
        {"<img=99999999999>far", "far", std::nullopt},
        {"<img=abc>x", "x", std::nullopt},
        {"<pname", "<pname", std::nullopt},
        {"a > b", "a > b", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto shown = NpcConversation::ShowLine(c.raw, "Aria");
        EXPECT_EQ(shown.Text, c.text) << c.raw;
        EXPECT_EQ(shown.Portrait, c.portrait) << c.raw;
    }
    EXPECT_EQ(NpcConversation::ShowLine("<pname> waves", "").Text, "waves") << "an unknown name is empty";
}

TEST(NpcConversationTest, CommandsHaveExactlyThreeParts) {
    struct Case {
        const char* value;
        bool ok;
        const char* command;
        std::int32_t first;
        std::int32_t second;
    };
    const Case cases[] = {
        {"n_talk 1 0", true, "n_talk", 1, 0},
        {"  shopping\t+2   -7 ", true, "shopping", 2, -7},
        {"n_run 14 2147483647", true, "n_run", 14, 2147483647},
        {"n_run 14 2147483648", false, "", 0, 0},
        {"n_talk 1", false, "", 0, 0},
        {"n_talk 1 0 0", false, "", 0, 0},
        {"N_TALK 1 0", false, "", 0, 0},
        {"walk 1 0", false, "", 0, 0},
        {"n_talk x 0", false, "", 0, 0},
        {"", false, "", 0, 0},
    };
    for (const Case& c : cases) {
        std::string command = "stale";
        std::int32_t first = 9;
        std::int32_t second = 9;
        EXPECT_EQ(NpcConversation::TryNpcCommand(c.value, command, first, second), c.ok) << c.value;
        EXPECT_EQ(command, c.command) << c.value;
        EXPECT_EQ(first, c.first) << c.value;
        EXPECT_EQ(second, c.second) << c.value;
    }
}

}  // namespace
}  // namespace quorvel
