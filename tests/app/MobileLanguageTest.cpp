/*
 * Checks how the app picks its language, writes numbers in it and reads its text tables. The code
 * found and the tables are kept between calls, so a test that changes the stored choice or the
 * system language behind their back must call Forget before it asks again. The system language is
 * played by the ICU default locale, which SystemLanguage sets for the length of a scope.
 */
#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <cstdint>
#include <string>

#include "app/AppServices.h"
#include "app/MobileLanguage.h"
#include "app/MobileLocalizedContent.h"
#include "platform/core/Preferences.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

// The system language of the device, for one test.
class SystemLanguage {
public:
    // The default locale belongs to the whole process, so the previous one is kept here and put
    // back by the destructor; otherwise later tests would run under this language.
    explicit SystemLanguage(const char* language) : previous_(icu::Locale::getDefault()) {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale(language), status);
    }
    ~SystemLanguage() {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(previous_, status);
    }

private:
    icu::Locale previous_;
};

TEST(MobileLanguage, TheStoredChoiceWinsElseTheSystemLanguageWithoutStoringIt) {
    struct Case {
        const char* stored;
        const char* system;
        const char* code;
    };
    // Only the language part of the locale counts, so fr_CA gives fr. A system language other than
    // the two known ones gives en, and a stored "de" is passed over in favor of the system's fr.
    const Case cases[] = {
        {nullptr, "fr_CA", "fr"}, {nullptr, "de", "en"}, {"de", "fr", "fr"}, {"en", "fr", "en"}, {"fr", "en_US", "fr"}};
    for (const auto& c : cases) {
        HeadlessApp headless;
        SystemLanguage system(c.system);
        if (c.stored) {
            headless.Prefs().SetString(MobileLanguage::Preference, c.stored);
        } else {
            headless.Prefs().DeleteKey(MobileLanguage::Preference);
        }
        // Without this, Code could still answer with the language found for the row before.
        MobileLanguage::Forget();
        EXPECT_EQ(MobileLanguage::Code(), c.code) << (c.stored ? c.stored : "none") << " / " << c.system;
        // A detected language must not be written back, or it would count as the player's choice
        // and hide a later change of the system language.
        EXPECT_EQ(headless.Prefs().HasKey(MobileLanguage::Preference), c.stored != nullptr);
    }
}

TEST(MobileLanguage, SelectSwitchesOnlyToTheOtherKnownLanguage) {
    HeadlessApp headless;
    // False means that nothing changed, either because the language is already in use or because
    // it is unknown.
    EXPECT_FALSE(MobileLanguage::Select("en")) << "already English";
    EXPECT_FALSE(MobileLanguage::Select("de"));
    EXPECT_TRUE(MobileLanguage::Select("fr"));
    EXPECT_TRUE(MobileLanguage::IsFrench());
    EXPECT_EQ(headless.Prefs().GetString(MobileLanguage::Preference), "fr");
    EXPECT_EQ(MobileLanguage::Text("Close", "Fermer"), "Fermer");
    // The choice is saved at once: a store read from the same file sees it.
    EXPECT_EQ(Preferences(headless.Prefs().file()).GetString(MobileLanguage::Preference), "fr");
}

TEST(MobileLanguage, NumbersAreGroupedAsTheLanguageWritesThemWhateverTheDevice) {
    HeadlessApp headless;
    // A device set to German writes "3.800"; the player reads their own language's form.
    SystemLanguage system("de_DE");
    // French groups are parted by U+202F, the narrow no-break space, and English ones by commas.
    // 2147483648 is one more than a 32-bit integer can hold, so it shows that the value is not cut
    // short.
    const struct {
        const char* language;
        std::int64_t value;
        const char* shown;
    } cases[] = {{"en", 3800, "3,800"}, {"fr", 3800, "3\u202f800"},          {"fr", -1234567, "-1\u202f234\u202f567"},
                 {"fr", 999, "999"},    {"en", 2147483648, "2,147,483,648"}, {"en", 0, "0"}};
    for (const auto& c : cases) {
        MobileLanguage::Select(c.language);
        EXPECT_EQ(MobileLanguage::Number(c.value), c.shown) << c.language << " " << c.value;
    }
}

TEST(MobileLocalizedContent, TablesKeepKeyedLinesAndTheLastDuplicate) {
    // One line for each rule: the \r before a line end is dropped, lines with an empty key or no
    // tab are skipped, only the first tab splits, the second 12 replaces the first, and a key with
    // nothing after its tab keeps an empty text.
    const std::string text = "12\tSword\r\n\tno key\nno tab\n7\tA\tB\n12\tBlade\n\n3\t";
    const auto table = MobileLocalizedContent::ReadTable(&text);
    EXPECT_EQ(table, (MobileLocalizedContent::Table{{"12", "Blade"}, {"7", "A\tB"}, {"3", ""}}));
    EXPECT_TRUE(MobileLocalizedContent::ReadTable(nullptr).empty());
}

TEST(MobileLocalizedContent, UnknownKeysGiveEmptyTextsOrNothing) {
    HeadlessApp headless;
    // An unknown message is an empty string, while the lookups by number return nothing at all, so
    // callers must test those before use.
    EXPECT_EQ(MobileLocalizedContent::Message("NO_SUCH_KEY"), "");
    EXPECT_FALSE(MobileLocalizedContent::SkillName(999999));
    EXPECT_FALSE(MobileLocalizedContent::MonsterName(999999));
    EXPECT_FALSE(MobileLocalizedContent::Story(999999));
}

}  // namespace
}  // namespace quorvel
