/*
 * Exercises Chat::LinkInventoryItem, and in the last test Chat::OpenWhisperComposer, by calling
 * them directly on a headless app already in the world. Linking an item appends a numbered token
 * to chatDraft and opens the chat, or leaves the draft as it was. The fixture is built anew for
 * each test, so the link counter starts at 0 and the draft empty; tests that loop over cases put
 * the state they touch back themselves.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/MobileGameWindows.h"
#include "app/MobileNotices.h"
#include "content/MobileInventory.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/TextField.h"
#include "social/Chat.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

class ChatLinkTest : public testing::Test {
protected:
    ChatLinkTest() {
        headless.EnterWorld();
        // Linking needs a composer, so a standalone field stands in its place. The last two tests
        // swap it or read it again.
        Chat().chatInput = std::make_shared<ui::TextField>("Message");
    }
    quorvel::Chat& Chat() { return *headless.App().chat; }

    HeadlessApp headless;
};

TEST_F(ChatLinkTest, AppendsNumberedLinksAndOpensTheComposer) {
    Chat().chatDraft = "look";
    Chat().LinkInventoryItem({.Bag = 1, .Slot = 7, .Vnum = 1012});
    // A link reads item, bag, slot and then its number: item 1012 in bag 1, slot 7, as link 1. One
    // space parts it from the draft.
    EXPECT_EQ(Chat().chatDraft, "look [i:1012@1.7.1]");
    EXPECT_TRUE(Chat().chatOpen);
    Chat().LinkInventoryItem({.Bag = 0, .Slot = 0, .Vnum = 5});
    EXPECT_EQ(Chat().chatDraft, "look [i:1012@1.7.1] [i:5@0.0.2]");
}

TEST_F(ChatLinkTest, TheNonceIsUnsignedAndSkipsZeroWhenItWraps) {
    // The counter is raised before it is used, so 0x7FFFFFFF gives 2147483648, which a signed
    // number would print as negative.
    Chat().chatItemNonce = 0x7FFFFFFF;
    Chat().LinkInventoryItem({.Bag = 0, .Slot = 1, .Vnum = 7});
    EXPECT_EQ(Chat().chatDraft, "[i:7@0.1.2147483648]") << "past the signed range";
    Chat().chatDraft.clear();
    // Raising 0xFFFFFFFF wraps to 0, the value of a link with nothing pending, so the link gets 1
    // instead.
    Chat().chatItemNonce = 0xFFFFFFFF;
    // Bag 2, slot 32767 and item 65535 are the highest values accepted; the next test goes one
    // past each.
    Chat().LinkInventoryItem({.Bag = 2, .Slot = 32767, .Vnum = 65535});
    EXPECT_EQ(Chat().chatDraft, "[i:65535@2.32767.1]");
}

TEST_F(ChatLinkTest, ItemsOutsideTheLinkRangesAreIgnored) {
    for (const MobileInventory::ItemSlot item : {MobileInventory::ItemSlot{.Bag = 0, .Slot = 0, .Vnum = 0},
                                                 MobileInventory::ItemSlot{.Bag = 0, .Slot = 0, .Vnum = 65536},
                                                 MobileInventory::ItemSlot{.Bag = 3, .Slot = 0, .Vnum = 5},
                                                 MobileInventory::ItemSlot{.Bag = -1, .Slot = 0, .Vnum = 5},
                                                 MobileInventory::ItemSlot{.Bag = 1, .Slot = 32768, .Vnum = 5}}) {
        Chat().LinkInventoryItem(item);
        EXPECT_EQ(Chat().chatDraft, "");
        EXPECT_FALSE(Chat().chatOpen);
    }
    // Out-of-range items are refused before a number is taken, unlike links that merely don't fit
    // the message.
    EXPECT_EQ(Chat().chatItemNonce, 0u);
}

TEST_F(ChatLinkTest, TheLinkFollowsTheDraftOnlyWhenItStillFitsAMessage) {
    struct Case {
        std::string draft;
        std::string linked;  // "" when refused
    };
    // The link "[i:1012@1.7.1]" takes 14 of the message's 60 characters, the space before it one more.
    const Case cases[] = {
        {"look", "look [i:1012@1.7.1]"},
        {"look \t ", "look [i:1012@1.7.1]"},
        {"   ", "[i:1012@1.7.1]"},
        {std::string(45, 'a'), std::string(45, 'a') + " [i:1012@1.7.1]"},
        {std::string(46, 'a'), ""},
        {"a\tb", ""},   // the tab would not survive cleaning
        {" look", ""},  // nor the leading space
    };
    for (const auto& c : cases) {
        Chat().chatDraft = c.draft;
        Chat().chatInput->SetValueWithoutNotify(c.draft);
        Chat().chatOpen = false;
        // Starting from 0 keeps every link at number 1 and so at 14 characters, which the length
        // cases count on.
        Chat().chatItemNonce = 0;
        headless.App().notices->Reset();
        Chat().LinkInventoryItem({.Bag = 1, .Slot = 7, .Vnum = 1012});
        const bool accepted = !c.linked.empty();
        EXPECT_EQ(Chat().chatDraft, accepted ? c.linked : c.draft) << c.draft;
        EXPECT_EQ(Chat().chatInput->Value(), Chat().chatDraft) << c.draft;
        EXPECT_EQ(Chat().chatOpen, accepted) << c.draft;
        EXPECT_EQ(Chat().chatItemNonce, 1u) << "the counter advances either way";
        // A refusal tells the player with exactly one notice, hence the Reset before each case.
        EXPECT_EQ(headless.App().notices->noticeDialogs.size(), accepted ? 0u : 1u) << c.draft;
    }
}

TEST_F(ChatLinkTest, NothingWithoutTheComposerOrOutsideTheWorld) {
    Chat().chatInput.reset();
    Chat().LinkInventoryItem({.Bag = 1, .Slot = 7, .Vnum = 1012});
    EXPECT_EQ(Chat().chatDraft, "");
    // The composer is put back so that being outside the world is the only reason left for the
    // second link to be ignored.
    Chat().chatInput = std::make_shared<ui::TextField>("Message");
    headless.App().inWorld = false;
    Chat().LinkInventoryItem({.Bag = 1, .Slot = 7, .Vnum = 1012});
    EXPECT_EQ(Chat().chatDraft, "");
}

TEST_F(ChatLinkTest, AWhisperStartsInTheComposerForNamesWithoutSpaces) {
    struct Case {
        const char* name;
        const char* draft;  // "" when nothing starts
    };
    // An escaped é is decoded for the draft, a caret counts as a space in the name, and a lone
    // control character leaves no name.
    const Case cases[] = {{"Brin", "/Brin "}, {"~u0000e9~lo", "/\u00e9lo "}, {"Jean^Paul", ""}, {"", ""}, {"\x01", ""}};
    auto page = std::make_shared<ui::Element>();
    headless.App().AttachGameMenu(page);
    for (const auto& c : cases) {
        Chat().chatDraft = "typed";
        Chat().chatOpen = false;
        // An open window in each case shows that starting a whisper closes it and that a refused
        // name leaves it alone.
        headless.App().gameWindows->OpenWindow(GameMenuPanel::Friends, "Friends", 400);
        Chat().OpenWhisperComposer(c.name);
        const bool started = std::string(c.draft) != "";
        EXPECT_EQ(Chat().chatDraft, started ? c.draft : "typed") << c.name;
        EXPECT_EQ(Chat().chatOpen, started) << c.name;
        if (started) {
            EXPECT_EQ(Chat().chatInput->Value(), c.draft);
        }
        EXPECT_EQ(headless.App().gameWindows->Panel(), started ? GameMenuPanel::None : GameMenuPanel::Friends)
            << c.name;
    }
}

}  // namespace
}  // namespace quorvel
