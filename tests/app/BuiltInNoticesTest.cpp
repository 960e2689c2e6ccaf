// Localized server notices with no content pack at all: the templates built into the client answer, in English
// and in French.
#include <gtest/gtest.h>

#include <string>

#include "app/MobileApp.h"
#include "app/MobileLanguage.h"
#include "app/MobileNotices.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

// Feeds raw game packets to a headless app in the world and compares the notice text that results
// with the expected one for the selected language. Every case runs in both languages, and a
// mismatch is reported with its language and packet without stopping the rest.
TEST(BuiltInNoticesTest, LocalizedNoticesHaveTheirTextsWithoutAPack) {
    struct Case {
        const char* packet;
        const char* english;
        const char* french;
        bool transient;
    };
    // The last flag tells where the text is looked for: true for the transient message, false for
    // the first dialog.
    const Case cases[] = {
        {"infoi ITEM_PROTECTED", "This item is protected.", "Cet objet est protégé.", false},
        {"dlgi #pjoin^3^4021 #pjoin^4^4022 RAID_JOIN_REQUEST Brin", "Brin invites you to join their raid.",
         "Brin vous invite à rejoindre son raid.", false},
        {"qnai #u_i^1^5^1^3^0 ITEM_USE_CONFIRMATION 1001", "Use this item?", "Utiliser cet objet ?", false},
        {"msgi 0 NOT_ENOUGH_MONEY", "You do not have enough gold.", "Vous n'avez pas assez d'or.", true},
        {"infoi NO_SUCH_KEY", "", "", false},
    };
    for (const char* language : {"en", "fr"}) {
        HeadlessApp headless;
        headless.EnterWorld();
        MobileLanguage::Select(language);
        MobileApp& app = headless.App();
        for (const Case& c : cases) {
            // Clears the notices between cases, so that a text left by one packet isn't read as
            // the answer to the next.
            app.notices->Reset();
            app.HandleGameWindowPacket(GamePacket(c.packet));
            const std::string expected = MobileLanguage::IsFrench() ? c.french : c.english;
            // No message and no dialog both read as an empty string, so NO_SUCH_KEY passes whether
            // no dialog opens or one opens with empty text.
            const std::string shown = c.transient ? app.notices->transientNoticeState.Message.value_or("")
                                      : app.notices->noticeDialogs.empty() ? ""
                                                                           : app.notices->noticeDialogs[0].Message;
            EXPECT_EQ(shown, expected) << language << ": " << c.packet;
        }
    }
}

}  // namespace
}  // namespace quorvel
