#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// Comparing texts the way a reader of a language does: ignoring case and accents, for searches and sorted lists.
class Collation {
public:
    // The text without accents and in folded case: two texts a reader takes for the same give the same key.
    static std::string SearchKey(std::string_view text);
    // Whether `text` holds `query`, ignoring case and accents.
    static bool Contains(std::string_view text, std::string_view query);
    // Below, at or above 0 as `a` sorts before, with or after `b` in the language ("en", "fr"), ignoring case.
    static int Compare(std::string_view a, std::string_view b, const std::string& language);
    // Bytes that order as Compare orders the texts: for sorting many texts, each keyed once.
    static std::string SortKey(std::string_view text, const std::string& language);
    // Whether `a` sorts before `b` by code point after case folding, the same in every language: for lists whose
    // order must not change with the player's language.
    static bool OrdinalLessIgnoringCase(std::string_view a, std::string_view b);
};

}  // namespace quorvel
