#pragma once

#include <string>
#include <utility>

#include "platform/core/Crypto.h"

namespace quorvel {

// A secret text (a password) that wipes its characters wherever it ends: destroyed, moved from, or wiped
// early. A copy is a secret of its own and wipes itself in turn. Taking a string wipes the string, so no
// characters stay behind in a short string's inline buffer either.
class SecretText {
public:
    SecretText() = default;
    explicit SecretText(std::string&& text) : text_(text) { Crypto::SecureWipe(text); }
    SecretText(const SecretText& other) = default;
    SecretText(SecretText&& other) : text_(other.text_) { other.Wipe(); }
    SecretText& operator=(const SecretText&) = delete;
    SecretText& operator=(SecretText&&) = delete;
    ~SecretText() { Wipe(); }

    const std::string& Value() const { return text_; }
    bool Empty() const { return text_.empty(); }
    void Wipe() { Crypto::SecureWipe(text_); }

private:
    std::string text_;
};

}  // namespace quorvel
