/*
 * Compares and keys UTF-8 texts through ICU. Searches look for one accent-free, case-folded key
 * inside another, while sorting uses a collator per language. Without a collator, Compare and
 * SortKey both fall back to SearchKey, so they still order alike.
 */
#include "platform/core/Collation.h"

#include <unicode/coll.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>

namespace quorvel {
namespace {

icu::UnicodeString Decode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}

// One collator per language, made on first use; main thread only, as its callers are.
icu::Collator* CollatorOf(const std::string& language) {
    static std::map<std::string, std::unique_ptr<icu::Collator>> collators;
    auto& collator = collators[language];
    if (!collator) {
        UErrorCode status = U_ZERO_ERROR;
        collator.reset(icu::Collator::createInstance(icu::Locale(language.c_str()), status));
        // The null entry sends callers to their fallback, and the next call for this language
        // tries again.
        if (U_FAILURE(status)) collator.reset();
        // Secondary strength ignores case but still tells accents apart: "Cote" equals "cote" but
        // not "coté".
        if (collator) collator->setStrength(icu::Collator::SECONDARY);
    }
    return collator.get();
}

}  // namespace

std::string Collation::SearchKey(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    icu::UnicodeString decomposed = Decode(text);
    // Decomposition splits "é" into "e" and a combining accent, which the loop drops as a
    // non-spacing mark: "Été" ends as "ete".
    if (U_SUCCESS(status)) decomposed = nfd->normalize(decomposed, status);
    icu::UnicodeString bare;
    for (std::int32_t i = 0; i < decomposed.length();) {
        const UChar32 c = decomposed.char32At(i);
        if (u_charType(c) != U_NON_SPACING_MARK) bare.append(c);
        // Characters above U+FFFF take two UTF-16 units, so the step varies.
        i += U16_LENGTH(c);
    }
    bare.foldCase();
    std::string key;
    bare.toUTF8String(key);
    return key;
}

bool Collation::Contains(std::string_view text, std::string_view query) {
    // A query whose key is empty is found in every text.
    return SearchKey(text).find(SearchKey(query)) != std::string::npos;
}

int Collation::Compare(std::string_view a, std::string_view b, const std::string& language) {
    icu::Collator* collator = CollatorOf(language);
    if (!collator) return SearchKey(a).compare(SearchKey(b));
    UErrorCode status = U_ZERO_ERROR;
    return collator->compare(Decode(a), Decode(b), status);
}

std::string Collation::SortKey(std::string_view text, const std::string& language) {
    icu::Collator* collator = CollatorOf(language);
    if (!collator) return SearchKey(text);
    const icu::UnicodeString decoded = Decode(text);
    std::string key(64, '\0');
    auto fill = [&] {
        return collator->getSortKey(decoded, reinterpret_cast<std::uint8_t*>(key.data()),
                                    static_cast<std::int32_t>(key.size()));
    };
    // getSortKey returns the full length even when the buffer is too small, so a second pass is
    // enough: a length of 100 grows the key to 100 bytes and leaves 99.
    std::int32_t length = fill();
    if (length > static_cast<std::int32_t>(key.size())) {
        key.resize(static_cast<std::size_t>(length));
        length = fill();
    }
    // The length counts the key's terminating zero, which std::string needs not.
    key.resize(static_cast<std::size_t>(std::max(length - 1, 0)));
    return key;
}

bool Collation::OrdinalLessIgnoringCase(std::string_view a, std::string_view b) {
    // Plain UTF-16 order would put characters above U+FFFF before U+E000..U+FFFF; the flag
    // prevents that.
    return Decode(a).caseCompare(Decode(b), U_FOLD_CASE_DEFAULT | U_COMPARE_CODE_POINT_ORDER) < 0;
}

}  // namespace quorvel
