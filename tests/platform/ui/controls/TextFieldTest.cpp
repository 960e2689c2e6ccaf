/*
 * Types, presses keys and taps into a text field in a simulated panel, then checks the value, the
 * caret and what the field reported. The fixture records changes, submitted texts and keyboard
 * requests in lists, so tests can check their order as well as what stayed silent. Two units of
 * measure run through the tests: the length limit counts UTF-16 units, while caret and selection
 * indexes are byte positions in the UTF-8 value. Key presses are sent to the panel, so a test has
 * to focus the field first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/controls/ControlsTesting.h"
#include "platform/ui/controls/TextField.h"

namespace quorvel::ui {
namespace {

class TextFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui.Root().Style().SetAlignItems(Align::FlexStart);
        field = &ui.Root().Create<TextField>("Email");
        field->InputElement().Style().SetWidth(200);
        // Joining both values in one string checks the reported previous value too; ">ab" means
        // the field was empty before.
        field->SetValueChanged([this](const std::string& previous, const std::string& value) {
            changes.push_back(previous + ">" + value);
        });
        field->SetSubmitted([this](const std::string& value) { submitted.push_back(value); });
        // A null request dismisses the keyboard and is kept as nullopt. Other requests are copied,
        // so the list does not depend on the pointer after the call.
        ui.panel.SetKeyboardHandler([this](const KeyboardRequest* request) {
            keyboards.push_back(request ? std::optional<KeyboardRequest>(*request) : std::nullopt);
        });
        ui.Step();
    }
    void Type(std::string_view text) { ui.panel.TextInput(text); }
    void Press(Key key, std::uint8_t modifiers = 0) { ui.panel.KeyDown({key, modifiers}); }
    void Focus() {
        ui.Tap(field->InputElement());
        // A failed ASSERT leaves just this helper, not the test that called it, so the test would
        // go on without focus.
        ASSERT_TRUE(field->HasFocus());
    }

    std::vector<std::string> changes;
    std::vector<std::string> submitted;
    std::vector<std::optional<KeyboardRequest>> keyboards;
    testing::ControlsPanel ui;  // goes first: its elements call back into the lists above
    TextField* field = nullptr;
};

const std::string Smile = "\xF0\x9F\x98\x80";  // U+1F600: two UTF-16 units, four UTF-8 bytes

// One row of the limit table: the text typed after the starting value is given as a list, with one
// input event per entry.
struct LimitCase {
    const char* name;
    std::size_t maxLength;
    std::string before;
    std::vector<std::string> typed;
    std::string after;
    // GoogleTest finds this by argument lookup and prints the case's name in failures instead of
    // the struct's raw bytes.
    friend void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }
};

class TextFieldLimits : public TextFieldTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(TextFieldLimits, CountUtf16UnitsAndNeverSplitACharacter) {
    const LimitCase& c = GetParam();
    field->SetMaxLength(c.maxLength);
    field->SetValueWithoutNotify(c.before);
    Focus();
    // An entry of several characters acts like a paste. With "ab" and a limit of 3, one unit is
    // free; the emoji needs two, so the cut comes before it, and the "c" behind it is lost
    // although it would have fitted alone.
    for (const auto& t : c.typed) Type(t);
    EXPECT_EQ(field->Value(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextFieldLimits,
    ::testing::Values(LimitCase{"ascii stops at the limit", 5, "", {"abc", "def"}, "abcde"},
                      LimitCase{"emoji counts two", 4, "", {Smile, Smile, Smile}, Smile + Smile},
                      LimitCase{"emoji that would cross the limit is dropped whole", 3, "ab", {Smile}, "ab"},
                      LimitCase{
                          "paste is cut before the first character that does not fit", 3, "ab", {Smile + "c"}, "ab"},
                      LimitCase{"accented letters are one unit each",
                                3,
                                "",
                                {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
                                "\xC3\xA9\xC3\xA9\xC3\xA9"},
                      LimitCase{"line breaks and controls never enter", 10, "", {"a\nb\tc\r"}, "abc"}),
    [](const auto& info) {
        // Test names may hold just letters, digits and underscores, and must stay unique after the
        // replacement: "emoji counts two" becomes emoji_counts_two.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(TextFieldTest, SettingTheValueCutsToTheLimitToo) {
    field->SetMaxLength(3);
    field->SetValue("ab" + Smile);
    EXPECT_EQ(field->Value(), "ab");
    field->SetValueWithoutNotify("abcdef");
    EXPECT_EQ(field->Value(), "abc");
    // Lowering the limit cuts the value already held and notifies. The previous value reported is
    // "abc", which was set silently.
    field->SetMaxLength(2);
    EXPECT_EQ(field->Value(), "ab");
    EXPECT_EQ(changes, (std::vector<std::string>{">ab", "abc>ab"}));
}

TEST_F(TextFieldTest, TypingReplacesTheSelectionAndTheFreedRoomCounts) {
    field->SetMaxLength(4);
    field->SetValueWithoutNotify("abcd");
    Focus();
    field->SelectRange(1, 3);  // "bc"
    EXPECT_EQ(field->SelectedText(), "bc");
    // Replacing "bc" frees two of the four units. The emoji takes both, so the "x" is dropped.
    Type(Smile + "x");
    EXPECT_EQ(field->Value(), "a" + Smile + "d");
    // The caret counts bytes: one for the "a" and four for the emoji make 5.
    EXPECT_EQ(field->CaretIndex(), 1 + Smile.size());
}

TEST_F(TextFieldTest, EditingKeysMoveByWholeCharacters) {
    Focus();
    Type("a" + Smile + "b");
    // Moves the caret between the emoji and the "b", so that Backspace has all four bytes of the
    // emoji to remove.
    Press(Key::Left);
    Press(Key::Backspace);  // the emoji goes whole
    EXPECT_EQ(field->Value(), "ab");
    Press(Key::Home);
    Press(Key::Delete);
    EXPECT_EQ(field->Value(), "b");
    // The caret is at the start, so Shift with End selects from there to the end.
    Press(Key::End, ModifierShift);
    EXPECT_EQ(field->SelectedText(), "b");
    // Control and A select the whole text, which is why the "z" replaces the "b" instead of
    // joining it.
    Press(static_cast<Key>('a'), ModifierControl);
    Type("z");
    EXPECT_EQ(field->Value(), "z");
}

TEST_F(TextFieldTest, PasswordShowsMasksKeepsTheValueAndAsksForASecureKeyboard) {
    field->SetPassword(true);
    field->SetKeyboardKind(KeyboardKind::Email);
    Focus();
    Type("p" + Smile + "w");
    EXPECT_EQ(field->Value(), "p" + Smile + "w");
    // One bullet per character, not per byte or UTF-16 unit: the value has six bytes and four
    // units but shows three masks.
    EXPECT_EQ(field->DisplayedText(), "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
    field->SetMaskCharacter(U'*');
    EXPECT_EQ(field->DisplayedText(), "***");
    ASSERT_FALSE(keyboards.empty());
    ASSERT_TRUE(keyboards.back().has_value());
    EXPECT_TRUE(keyboards.back()->secure);
    // The field has focus, so setting its value sends the keyboard a new request, the one examined
    // next.
    field->SetValueWithoutNotify("p" + Smile + "w!");
    EXPECT_EQ(keyboards.back()->text, "");  // the keyboard never holds a password
    EXPECT_EQ(keyboards.back()->kind, KeyboardKind::Email);
    // Tapping after the second mask puts the caret after the second character of the value.
    ui.Tap({field->InputElement().WorldBound().x + 16, testing::ControlsPanel::Center(field->InputElement()).y});
    // The two masks before the caret take two bytes, but the characters they stand for take 1 + 4,
    // so the index has to be mapped by character.
    EXPECT_EQ(field->CaretIndex(), 1 + Smile.size());
}

TEST_F(TextFieldTest, EnterSubmitsAndNotifyRulesHold) {
    Focus();
    Type("hi");
    Press(Key::Enter);
    Press(Key::KeypadEnter);
    // Submitting leaves the text in place, so the second key submits the same "hi" again.
    EXPECT_EQ(submitted, (std::vector<std::string>{"hi", "hi"}));
    field->SetValueWithoutNotify("quiet");
    EXPECT_EQ(keyboards.back()->text, "quiet");  // the keyboard edits what the field holds
    field->SetValue("quiet");                    // unchanged: nothing to report
    field->SetValue("loud");
    // "hi" came as one input event and so counts as one change. The silent "quiet" is missing as a
    // new value but appears as the previous one.
    EXPECT_EQ(changes, (std::vector<std::string>{">hi", "quiet>loud"}));
    // Focus asked for the keyboard with the field's kind; losing it dismisses the keyboard.
    ASSERT_GE(keyboards.size(), 1u);
    EXPECT_EQ(keyboards.front()->kind, KeyboardKind::Default);
    EXPECT_FALSE(keyboards.front()->secure);
    field->Blur();
    EXPECT_FALSE(keyboards.back().has_value());
}

TEST_F(TextFieldTest, LabelAndPlaceholderShowWhenTheyHaveText) {
    EXPECT_EQ(field->LabelText(), "Email");
    auto* label = field->Query<Element>({}, "text-field-label");
    auto* placeholder = field->Query<Element>({}, "text-field-placeholder");
    ASSERT_TRUE(label && placeholder);
    field->SetPlaceholder("name@example.com");
    ui.Step();
    EXPECT_TRUE(label->IsDisplayed());
    EXPECT_TRUE(placeholder->IsDisplayed());
    // A value hides the placeholder, though its own text is still set; the label hides because its
    // text is now empty.
    field->SetValue("x");
    field->SetLabel("");
    ui.Step();
    EXPECT_FALSE(label->IsDisplayed());
    EXPECT_FALSE(placeholder->IsDisplayed());
}

// Its single line scrolls, so an input the space does not stretch fits a space narrower than its text.
TEST(TextFieldLayout, TheInputFitsANarrowSpace) {
    testing::ControlsPanel ui;
    ui.Root().Style().SetAlignItems(Align::FlexStart);
    Element& room = ui.Root().Create<Element>();
    room.Style().SetWidth(100);
    // Keeps the room from stretching the field to its width, so the 100 px measured below come
    // from fitting a longer text into the space.
    room.Style().SetAlignItems(Align::FlexStart);
    auto& field = room.Create<TextField>("", std::string(30, 'x'));
    ui.Step();
    EXPECT_FLOAT_EQ(field.InputElement().WorldBound().width, 100);
}

}  // namespace
}  // namespace quorvel::ui
