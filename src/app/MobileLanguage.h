#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// The current language, "en" or "fr": the player's stored choice, else the system language's default.
class MobileLanguage {
public:
    static constexpr std::string_view Preference = "quorvel.language";

    static const std::string& Code();
    static bool IsFrench() { return Code() == "fr"; }
    // Switches to "en" or "fr" and stores the choice at once; false, changing nothing, for another code or the
    // current one.
    static bool Select(std::string_view language);
    static std::string Text(std::string_view english, std::string_view french) {
        return std::string(IsFrench() ? french : english);
    }
    // A whole number grouped by thousands as the current language writes it: "3,800" in English, "3 800" (a
    // narrow no-break space) in French. What the player reads only; the wire keeps the invariant forms.
    static std::string Number(std::int64_t value);
    // Forgets the language determined so far, so that the next read starts again from the store.
    static void Forget();

private:
    static std::optional<std::string> code_;
};

}  // namespace quorvel
