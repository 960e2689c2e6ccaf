/*
 * Puts an integer on top of a text field. The text is the only stored value: IntValue parses it at
 * each call, the setters write a number as text, and losing focus rewrites the text as the number
 * it reads as.
 */
#include "platform/ui/controls/IntegerField.h"

#include "platform/core/Text.h"

namespace quorvel::ui {

IntegerField::IntegerField(std::string label, int value) : TextField(std::move(label), std::to_string(value)) {
    AddClass("integer-field");
    SetKeyboardKind(KeyboardKind::Number);
    RegisterCallback<BlurEvent>([this](BlurEvent&) { SetValueWithoutNotify(std::to_string(IntValue())); });
}

int IntegerField::IntValue() const {
    return Text::ParseInt(Value());
}

void IntegerField::SetIntValue(int value) {
    SetValue(std::to_string(value));
}

void IntegerField::SetIntValueWithoutNotify(int value) {
    SetValueWithoutNotify(std::to_string(value));
}

std::string IntegerField::FilterInput(std::string_view utf8) const {
    std::string kept;
    // Each character is judged alone, so "1-2" passes here.
    for (char c : utf8)
        if ((c >= '0' && c <= '9') || c == '-') kept += c;
    return kept;
}

void IntegerField::OnValueChanged(const std::string& previous, bool notify) {
    // Compares numbers, not texts: going from "" to "-" calls nothing, as both read as 0.
    int before = Text::ParseInt(previous), after = IntValue();
    if (notify && before != after && intChanged_) intChanged_(after);
}

}  // namespace quorvel::ui
