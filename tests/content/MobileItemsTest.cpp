/*
 * Checks item lookups, derived item rules, icons and message templates against resources that each
 * test writes first. The MobileItems functions are called without an object and are given only an
 * item number or a message key, so an answer depends on the files last put in place with Write
 * and, for texts, on the language set with Language. That makes the order of calls matter:
 * resources first, then the language, then the lookups. The rule tests run tables of cases, and
 * each expectation in those loops prints the case it belongs to.
 */
#include "content/MobileItems.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "content/CatalogFixture.h"
#include "platform/async/AsyncTesting.h"
#include "platform/render/Snapshot.h"

namespace quorvel {
namespace {

constexpr const char* CatalogFile = "Quorvel/Items/catalog.json";

// Every byte of the picture is 200, so only the side length tells two pictures apart: Png(4) is
// recognised later by a Width() of 4. The sizes used here run from 4 to 8, at most 256 bytes of
// pixels. The result is built from a byte range because PNG data holds zero bytes, which would end
// a C string early.
std::string Png(int size) {
    const auto bytes =
        Snapshot(size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size * size * 4), 200)).EncodePng();
    return std::string(bytes.begin(), bytes.end());
}

class MobileItemsTest : public CatalogFixture {};

TEST_F(MobileItemsTest, ReadingTheCatalog) {
    struct Case {
        const char* what;
        const char* text;  // null: no catalog resource
        // Only 5 and 6 are looked up, so any other number listed here would go unchecked.
        std::vector<std::int32_t> known;
        std::string name5;     // NameOf(5)
        std::string greeting;  // MessageOf("HELLO")
        bool warned;
    };
    // One bad record costs the whole catalog: Shield is valid, yet 6 is unknown once a sibling has
    // the string "5" as its vnum. A null entry among the items is skipped quietly, while a bare 5
    // in the same place is an error. The number 2147483648 is one above the largest 32-bit signed
    // value. A null document or an absent resource gives an empty catalog without a warning.
    const Case cases[] = {
        {"valid",
         R"({"items": [{"vnum": 5, "name": "Sword", "type": 0}, {"vnum": 6, "name": "Shield"}],
                      "messages": [{"key": "HELLO", "text": "Hi {0}"}]})",
         {5, 6},
         "Sword",
         "Hi {0}",
         false},
        {"duplicates: the later record wins",
         R"({"items": [{"vnum": 5, "name": "Sword"}, null, {"vnum": 5, "name": "Blade"}],
                      "messages": [{"key": "HELLO", "text": "Hi"}, {"key": "HELLO", "text": "Hello"}]})",
         {5},
         "Blade",
         "Hello",
         false},
        {"missing fields: a known item with the defaults",
         R"({"items": [{"vnum": 5}], "messages": [{"text": "no key"}, {"key": "HELLO"}]})",
         {5},
         "Item 5",
         "",
         false},
        {"missing arrays", R"({"messages": [{"key": "HELLO", "text": "Hi"}]})", {}, "Item 5", "Hi", false},
        {"unknown keys and kinds are read as they stand",
         R"({"items": [{"vnum": 5, "type": 77, "colour": "red", "name": "Odd"}],
                      "extra": 1})",
         {5},
         "Odd",
         "",
         false},
        {"a wrong type leaves the whole catalog out",
         R"({"items": [{"vnum": 6, "name": "Shield"}, {"vnum": "5"}]})",
         {},
         "Item 5",
         "",
         true},
        {"a number out of range", R"({"items": [{"vnum": 5, "icon": 2147483648}]})", {}, "Item 5", "", true},
        {"a record that is no object", R"({"items": [5]})", {}, "Item 5", "", true},
        {"not JSON", "{", {}, "Item 5", "", true},
        {"the null document", "null", {}, "Item 5", "", false},
        {"no resource", nullptr, {}, "Item 5", "", false},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps one case's warning from counting in the next. It
        // starts before Write, so a warning is caught whether it comes from the write or from a
        // lookup.
        asynctest::CapturedLog log{LogLevel::Warning};
        Write(CatalogFile, c.text);
        for (std::int32_t vnum : {5, 6}) {
            const bool known = std::find(c.known.begin(), c.known.end(), vnum) != c.known.end();
            EXPECT_EQ(MobileItems::Find(vnum) != nullptr, known) << c.what << " " << vnum;
        }
        EXPECT_EQ(MobileItems::NameOf(5), c.name5) << c.what;
        EXPECT_EQ(MobileItems::MessageOf("HELLO"), c.greeting) << c.what;
        // Only the presence of a warning is compared, not its wording or how many there were.
        EXPECT_EQ(!log.lines.empty(), c.warned) << c.what;
    }
}

TEST_F(MobileItemsTest, DerivedRules) {
    // The selector and the slot are stored one higher than they are reported: selector 3 gives
    // visual 2, slot 13 gives 12, and 0 gives -1 for none. The two extreme values probe that
    // subtraction at both ends of the 32-bit range.
    Write(CatalogFile, R"({"items": [
        {"vnum": 1, "type": 0, "visualSelector": 3, "equipmentSlot": 1, "dropAllowed": true, "tradeAllowed": true,
         "npcSaleAllowed": true, "npcSalePrice": 40},
        {"vnum": 2, "type": 4, "visualSelector": 0, "equipmentSlot": 0, "npcSalePrice": 50},
        {"vnum": 3, "type": 5, "visualSelector": 1, "equipmentSlot": 13},
        {"vnum": 4, "type": 18, "visualSelector": -2147483648, "equipmentSlot": -2147483648},
        {"vnum": 5, "type": 28, "visualSelector": 2147483647, "equipmentSlot": 2147483647},
        {"vnum": 6, "type": -1, "npcSaleAllowed": true, "npcSalePrice": 0}]})");
    struct Case {
        std::int32_t vnum;
        bool wear, quest, drop, trade;
        std::int32_t visual, type, slot;
        bool sells;
        std::int32_t price;
    };
    // Wearing follows the type and not the slot: item 2 has no slot but can be worn, while item 3
    // reports slot 12 and cannot. Item 6 shows that a price of 0 is still a sale when the flag is
    // set.
    const Case cases[] = {
        {1, true, false, true, true, 2, 0, 0, true, 40},
        {2, true, false, false, false, -1, 4, -1, false, 0},  // a price without the sale flag is no sale
        {3, false, false, false, false, 0, 5, 12, false, 0},
        {4, false, true, false, false, -1, 18, -1, false, 0},  // the 32-bit minimum is none, never wrapped
        {5, false, true, false, false, 2147483646, 28, 2147483646, false, 0},
        {6, false, false, false, false, -1, -1, -1, true, 0},
        {99, false, false, false, false, -1, -1, -1, false, 0},  // unknown
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MobileItems::CanWear(c.vnum), c.wear) << c.vnum;
        EXPECT_EQ(MobileItems::IsQuestItem(c.vnum), c.quest) << c.vnum;
        EXPECT_EQ(MobileItems::CanDrop(c.vnum), c.drop) << c.vnum;
        EXPECT_EQ(MobileItems::CanTrade(c.vnum), c.trade) << c.vnum;
        EXPECT_EQ(MobileItems::VisualOf(c.vnum), c.visual) << c.vnum;
        // A type of -1 does not prove an item unknown, since item 6 carries that type in its own
        // record.
        const auto equipment = MobileItems::EquipmentType(c.vnum);
        EXPECT_EQ(equipment.Type, c.type) << c.vnum;
        EXPECT_EQ(equipment.Slot, c.slot) << c.vnum;
        // No case expects -7, so a call that left the price untouched would fail. A refused sale
        // must set it to 0, even for item 2 with its stored price of 50.
        std::int32_t price = -7;
        EXPECT_EQ(MobileItems::TryNpcSalePrice(c.vnum, price), c.sells) << c.vnum;
        EXPECT_EQ(price, c.price) << c.vnum;
    }
}

TEST_F(MobileItemsTest, NamesAndDescriptionsPreferTheLocalizedCatalog) {
    Write(CatalogFile, R"({"items": [{"vnum": 1, "name": "Sword", "description": "Sharp"},
                                      {"vnum": 2, "name": "", "description": "Round"}, {"vnum": 3, "name": "Axe"}]})");
    // Item 1 has a localized name but an empty localized description, which shows that each field
    // falls back on its own.
    Write("Quorvel/Localization/items.json", R"({"items": [{"vnum": 1, "name": "Épée", "description": ""},
                                                           {"vnum": 3, "name": ""}, {"vnum": 50, "name": "Lance"}]})");
    EXPECT_EQ(MobileItems::NameOf(1), "Épée");
    EXPECT_EQ(MobileItems::DescriptionOf(1), "Sharp");
    EXPECT_EQ(MobileItems::NameOf(3), "Axe");     // an empty localized name falls back
    EXPECT_EQ(MobileItems::NameOf(50), "Lance");  // used even for an item the catalog does not know
    EXPECT_FALSE(MobileItems::Find(50));
    EXPECT_EQ(MobileItems::NameOf(2), "Item 2");  // known but nameless
    EXPECT_EQ(MobileItems::DescriptionOf(2), "Round");
    EXPECT_EQ(MobileItems::NameOf(123), "Item 123");
    EXPECT_EQ(MobileItems::DescriptionOf(123), "");
    // The placeholder name follows the language, both for an unknown number and for a known item
    // without a name.
    Language("fr");
    EXPECT_EQ(MobileItems::NameOf(123), "Objet 123");
    EXPECT_EQ(MobileItems::NameOf(2), "Objet 2");
}

TEST_F(MobileItemsTest, IconsComeFromTheCatalogAndAreKeptMissesIncluded) {
    Write(CatalogFile, R"({"items": [{"vnum": 1, "icon": 70}, {"vnum": 2, "icon": 0}, {"vnum": 3, "icon": 71}]})");
    // Each picture has its own size, so the width reveals which file was read. The files 2.png and
    // 0.png are there to be ignored: item 2 has icon 0, and neither its own number nor 0 may yield
    // a picture. Icon 71 has no file yet.
    Write("Quorvel/Items/Icons/70.png", Png(4));
    Write("Quorvel/Items/Icons/500.png", Png(5));
    Write("Quorvel/Items/Icons/2.png", Png(6));
    Write("Quorvel/Items/Icons/0.png", Png(7));
    const auto sword = MobileItems::IconOf(1);
    ASSERT_TRUE(sword);
    EXPECT_EQ(sword->Width(), 4);
    // Comparing addresses shows that lookups by item and by icon number share one kept picture,
    // not equal copies.
    EXPECT_EQ(MobileItems::IconOf(1).get(), sword.get());
    EXPECT_EQ(MobileItems::IconById(70).get(), sword.get());
    ASSERT_TRUE(MobileItems::IconOf(500));  // unknown: the icon of the number itself
    EXPECT_EQ(MobileItems::IconOf(500)->Width(), 5);
    EXPECT_FALSE(MobileItems::IconOf(2));  // known with icon 0: not the icon of its number
    EXPECT_FALSE(MobileItems::IconById(0));
    EXPECT_FALSE(MobileItems::IconById(-3));

    // A miss is kept for the run: the picture appearing later (the resources' own cache emptied) is not seen.
    EXPECT_FALSE(MobileItems::IconOf(3));
    // The file must exist before the remount; otherwise the next lookup would fail for lack of a
    // picture and show nothing about the kept miss.
    TempDirectory::Write(Resources() / "Quorvel/Items/Icons/71.png", Png(8));
    assets->Unmount(Resources());
    assets->Mount(Resources(), Assets::MountPosition::Back);
    EXPECT_FALSE(MobileItems::IconOf(3));
    // Attached to other resources, the client reads everything afresh.
    Attach();
    ASSERT_TRUE(MobileItems::IconOf(3));
    EXPECT_NE(MobileItems::IconOf(1).get(), sword.get());
}

TEST_F(MobileItemsTest, MessageTemplatesByLanguage) {
    Write(CatalogFile, R"({"messages": [{"key": "A", "text": "Alpha"}, {"key": "B", "text": "Bravo"},
                                         {"key": "C", "text": "Charlie"}]})");
    Write("Quorvel/Notices/messages-fr.txt", "A\tAlpha en français\nB\t\nD\tDelta\n");
    Write("Quorvel/Localization/messages.txt", "C\tCharlie du paquet\n");
    struct Case {
        const char* language;
        const char* key;
        const char* text;
    };
    // Key C is in the catalog as Charlie, but the localized file replaces it in both languages. In
    // French, B stays empty and does not fall back to Bravo, while E is found nowhere and gives an
    // empty text.
    const Case cases[] = {
        {"en", "A", "Alpha"},  // English never reads the French table
        {"en", "D", ""},
        {"en", "C", "Charlie du paquet"},  // the packs' localized template comes first
        {"fr", "A", "Alpha en français"},
        {"fr", "B", ""},  // the French table has the key: its template stands
        {"fr", "C", "Charlie du paquet"},
        {"fr", "D", "Delta"},
        {"fr", "E", ""},
    };
    for (const Case& c : cases) {
        Language(c.language);
        EXPECT_EQ(MobileItems::MessageOf(c.key), c.text) << c.language << " " << c.key;
    }
    // A table that is absent differs from one holding an empty template: here A falls through to
    // the catalog, whereas B above did not.
    Write("Quorvel/Notices/messages-fr.txt", nullptr);
    Language("fr");
    EXPECT_EQ(MobileItems::MessageOf("A"), "Alpha");  // without the French table: the English template
}

}  // namespace
}  // namespace quorvel
