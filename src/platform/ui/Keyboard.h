#pragma once

#include <cstdint>
#include <string>

namespace quorvel::ui {

enum class KeyboardKind : std::uint8_t { Default, Email, Number, Decimal, Phone, Url };

// What a focused text input asks of the on-screen keyboard.
struct KeyboardRequest {
    KeyboardKind kind = KeyboardKind::Default;
    bool secure = false;  // password entry: no suggestions, no memory
    bool multiline = false;
    std::string text;  // current text, for keyboards that edit in place
    friend bool operator==(const KeyboardRequest&, const KeyboardRequest&) = default;
};

}  // namespace quorvel::ui
