#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/Element.h"
#include "platform/ui/Keyboard.h"

namespace quorvel::ui {

class Label;
class ScheduledItem;

// A single-line text input with an optional label. The value is UTF-8; its maximum length counts UTF-16
// units, as the servers and the on-screen keyboards do, so an emoji outside the basic plane takes two and is
// kept or dropped whole. Typing, pasting and setting all respect it. A password field shows one mask
// character per character and asks for a secure keyboard. Enter submits. Focus brings up the on-screen
// keyboard through the panel's keyboard hook.
//
// Structure and style classes: "text-field" > "text-field-label" (shown when the label is not empty),
// "text-field-input" (the box the text, caret and selection are drawn in) > "text-field-placeholder".
class TextField : public Element {
public:
    static constexpr std::size_t Unlimited = static_cast<std::size_t>(-1);

    explicit TextField(std::string label = {}, std::string_view value = {});
    ~TextField() override;
    std::string_view TypeName() const override { return "TextField"; }

    const std::string& Value() const { return value_; }
    // Both cut the text to the maximum length; only SetValue reports a change.
    void SetValue(std::string_view value);
    void SetValueWithoutNotify(std::string_view value);
    // Called with the previous and the new value after each change by typing or SetValue.
    void SetValueChanged(std::function<void(const std::string& previous, const std::string& value)> changed) {
        changed_ = std::move(changed);
    }
    // Called with the value when Enter is pressed.
    void SetSubmitted(std::function<void(const std::string& value)> submitted) { submitted_ = std::move(submitted); }

    const std::string& LabelText() const;
    void SetLabel(std::string label);
    std::size_t MaxLength() const { return maxLength_; }
    void SetMaxLength(std::size_t utf16Units);  // cuts the current value when it is longer
    bool IsPassword() const { return password_; }
    void SetPassword(bool password);
    char32_t MaskCharacter() const { return mask_; }
    void SetMaskCharacter(char32_t mask);
    KeyboardKind GetKeyboardKind() const { return keyboard_; }
    void SetKeyboardKind(KeyboardKind kind);
    const std::string& Placeholder() const;
    void SetPlaceholder(std::string placeholder);
    bool IsReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }

    // What is drawn: the value, or one mask character per character of a password.
    std::string DisplayedText() const;

    // Caret and selection as byte offsets into Value(), always on character boundaries. The selection runs
    // between the anchor and the caret; it is empty when they are equal.
    std::size_t CaretIndex() const { return caret_; }
    std::size_t AnchorIndex() const { return anchor_; }
    void SelectRange(std::size_t anchor, std::size_t caret);
    void SelectAll() { SelectRange(0, value_.size()); }
    bool HasSelection() const { return caret_ != anchor_; }
    std::string SelectedText() const;
    // Replaces the selection as typing would (filtered, limited, reported).
    void InsertText(std::string_view utf8);

    Element& InputElement() const;

protected:
    void ExecuteDefaultAction(EventBase& event) override;
    std::optional<KeyboardRequest> KeyboardRequestFor() const override;
    // What typing may add: the base keeps everything but line breaks and other control characters.
    virtual std::string FilterInput(std::string_view utf8) const;
    // After every change of the value, reported or not, before the change callback.
    virtual void OnValueChanged(const std::string& previous, bool notify) {}

private:
    class Input;

    void Assign(std::string_view value, bool notify);
    void Changed(std::string previous, bool notify);
    void HandleKey(KeyDownEvent& event);
    void MoveCaret(std::size_t to, bool extend);
    void DeleteSelection();
    void RestartBlink();
    void Refresh();
    std::size_t DisplayOffset(std::size_t valueOffset) const;
    std::size_t ValueOffset(std::size_t displayOffset) const;

    std::string value_;
    std::size_t caret_ = 0;
    std::size_t anchor_ = 0;
    std::size_t maxLength_ = Unlimited;
    bool password_ = false;
    char32_t mask_ = U'\u2022';
    KeyboardKind keyboard_ = KeyboardKind::Default;
    bool readOnly_ = false;
    bool caretShown_ = false;
    std::function<void(const std::string&, const std::string&)> changed_;
    std::function<void(const std::string&)> submitted_;
    Label* label_ = nullptr;
    Input* input_ = nullptr;
    Label* placeholder_ = nullptr;
    std::shared_ptr<ScheduledItem> blink_;
};

}  // namespace quorvel::ui
