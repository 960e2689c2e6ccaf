/*
 * Checks how the cellon catalog is read from JSON text and how one of its entries prices an
 * upgrade for a given piece of jewelry. Both tests run tables of cases whose first field names the
 * case in a failure. The first writes each text as the catalog resource, loads it and compares the
 * keys and the first entry's values; the second builds its entries directly and needs no resource.
 */
#include "content/MobileCellonCatalog.h"

#include <gtest/gtest.h>

#include <vector>

#include "content/CatalogFixture.h"

namespace quorvel {
namespace {

class MobileCellonCatalogTest : public CatalogFixture {};

TEST_F(MobileCellonCatalogTest, ReadingTheCatalog) {
    struct Case {
        const char* what;
        const char* text;  // null: no resource
        std::vector<std::int32_t> vnums;
        std::int32_t gold;  // of the first entry, when there is one
        std::size_t options;
    };
    const Case cases[] = {
        {"valid",
         R"({"items": [{"vnum": 1031, "level": 1, "gold": 500, "options": [1, 2, 3, 4]},
                                {"vnum": 1032, "level": 2, "gold": 2000, "options": [2]}]})",
         {1031, 1032},
         500,
         4},
        {"duplicates: the later entry wins",
         R"({"items": [{"vnum": 1031, "gold": 500}, null, {"vnum": 1031, "gold": 700}]})",
         {1031},
         700,
         0},
        {"missing fields read as 0 and no options", R"({"items": [{"vnum": 1031}]})", {1031}, 0, 0},
        {"unknown keys are ignored",
         R"({"items": [{"vnum": 1031, "gold": 9, "colour": "blue"}], "more": []})",
         {1031},
         9,
         0},
        {"no items", R"({"cellons": []})", {}, 0, 0},
        {"a wrong type leaves the catalog out",
         R"({"items": [{"vnum": 1031}, {"vnum": 1032, "options": ["1"]}]})",
         {},
         0,
         0},
        {"null options are not numbers", R"({"items": [{"vnum": 1031, "options": [null]}]})", {}, 0, 0},
        {"not JSON", "[", {}, 0, 0},
        {"no resource", nullptr, {}, 0, 0},
    };
    for (const Case& c : cases) {
        Write("Quorvel/Items/cellon-upgrade.json", c.text);
        const auto entries = MobileCellonCatalog::Load();
        // One bad field empties the whole result: with 1031 well formed and 1032 holding the
        // string "1" as an option, no key is expected, not even 1031.
        EXPECT_EQ(Keys(entries), c.vnums) << c.what;
        if (entries.empty()) continue;
        EXPECT_EQ(entries.begin()->second.gold, c.gold) << c.what;
        EXPECT_EQ(entries.begin()->second.options.size(), c.options) << c.what;
    }
}

TEST(MobileCellonPriceTest, TheJewelryDecidesWhetherAndHowLikely) {
    struct Case {
        const char* what;
        MobileCellonCatalog::Entry cellon;
        std::int32_t maximumLevel, slots;
        std::vector<std::int32_t> carried;
        bool offered;
        std::int32_t chance;
    };
    // The expected chance is the share of options left after subtracting the number of carried
    // ones, whether or not they match, cut to a whole percent with 0 as the floor: four options
    // and one carried give 3 * 100 / 4 = 75, two left of three give 66, and two against three
    // carried give 0 while the offer still stands.
    const Case cases[] = {
        {"four options, one carried", {1031, 1, 500, {1, 2, 3, 4}}, 3, 4, {9}, true, 75},
        {"nothing carried", {1031, 1, 500, {1, 2, 3, 4}}, 3, 4, {}, true, 100},
        {"a level equal to the jewelry's", {1031, 3, 500, {1, 2}}, 3, 2, {}, true, 100},
        {"three of three, one carried: a third", {1032, 2, 2000, {2, 3, 5}}, 3, 3, {2}, true, 66},
        {"more carried than offered", {1033, 1, 8000, {5, 6}}, 3, 5, {1, 2, 3}, true, 0},
        {"every option already carried", {1031, 1, 500, {1, 2}}, 3, 4, {1, 2}, false, 0},
        {"a level above the jewelry's", {1031, 4, 500, {1}}, 3, 4, {}, false, 0},
        {"no free slot", {1031, 1, 500, {1, 2}}, 3, 2, {7, 8}, false, 0},
        {"no options", {1031, 1, 500, {}}, 3, 4, {}, false, 0},
    };
    for (const Case& c : cases) {
        // Starting from -1 shows that a refusal writes both outputs too: each must come back as 0.
        std::int32_t price = -1, chance = -1;
        EXPECT_EQ(c.cellon.TryPrice(c.maximumLevel, c.slots, c.carried, price, chance), c.offered) << c.what;
        EXPECT_EQ(price, c.offered ? c.cellon.gold : 0) << c.what;
        EXPECT_EQ(chance, c.chance) << c.what;
    }
}

}  // namespace
}  // namespace quorvel
