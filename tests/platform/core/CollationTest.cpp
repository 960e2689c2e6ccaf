/*
 * Checks text search and ordering for people reading a language, and the number formatting of
 * DeviceCulture. Contains ignores case and accents, Compare takes the language as an argument, and
 * Decimal takes the least and the greatest number of decimals.
 */
#include "platform/core/Collation.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/DeviceCulture.h"

namespace quorvel {
namespace {

TEST(Collation, SearchesIgnoreCaseAndAccents) {
    struct Case {
        const char* text;
        const char* query;
        bool found;
    };
    // Folding may change the length of a text: ß matches SS, so a search cannot compare letter by
    // letter.
    const Case cases[] = {
        {"Élan des neiges", "elan", true}, {"Élan des neiges", "ÉLAN", true},
        {"Épée de chêne", "chene", true},  {"Cœur", "cœur", true},
        {"Feu follet", "fol", true},       {"Gourdin", "gourdins", false},
        {"Ember Wisp", "", true},          {"Boue 123", "12", true},
        {"Straße", "STRASSE", true},
    };
    for (const Case& c : cases) EXPECT_EQ(Collation::Contains(c.text, c.query), c.found) << c.text << " / " << c.query;
}

TEST(Collation, OrdersAsTheLanguageReads) {
    EXPECT_LT(Collation::Compare("arc", "Baguette", "en"), 0) << "case does not order";
    EXPECT_LT(Collation::Compare("Épée", "Feu", "fr"), 0) << "an accented letter sorts with its letter";
    // Zero means equal in order, not identical text.
    EXPECT_EQ(Collation::Compare("ember wisp", "Ember Wisp", "en"), 0);
    EXPECT_GT(Collation::Compare("Warden", "Smith", "fr"), 0);
}

TEST(DeviceCulture, DecimalsKeepTheirBounds) {
    // The tests run in the C locale's culture: a point and no grouping.
    EXPECT_EQ(DeviceCulture::Decimal(12.34, 2, 2), "12.34");
    EXPECT_EQ(DeviceCulture::Decimal(40, 2, 2), "40.00");
    // The upper bound rounds 33.333... to two decimals; the lower bound pads, so 40 becomes 40.00
    // with 2 but 30 stays bare with 0.
    EXPECT_EQ(DeviceCulture::Decimal(100.0 / 3, 0, 2), "33.33");
    EXPECT_EQ(DeviceCulture::Decimal(30, 0, 2), "30");
    EXPECT_EQ(DeviceCulture::Decimal(1.5, 1, 1), "1.5");
    EXPECT_EQ(DeviceCulture::Decimal(12345.5, 1, 1), "12345.5");
}

}  // namespace
}  // namespace quorvel
