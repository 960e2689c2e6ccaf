// The top-notice strip on the world HUD, on the manual clock: announcements living their seconds, shown one at
// a time every 6 s with the time bar filling, sliding out 2 s after the last one expired, tapped to act, listed.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileNotices.h"
#include "platform/core/Clock.h"
#include "platform/core/Time.h"
#include "platform/ui/Element.h"
#include "platform/ui/InlineStyle.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/ScrollView.h"
#include "play/MobileMapViews.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

using Texts = std::vector<std::string>;

// Packet lines go straight to the handler, and the strip is read back through the elements and
// fields of MobileNotices. Time is moved by hand, so the sums of the advances in a test give the
// age of its entries. A fed packet changes the entries at once, while the drawn line follows with
// the next update; tests that read Line move the clock first.
class TopNoticeStripTest : public testing::Test {
protected:
    MobileNotices& Notices() const { return *app.notices; }
    void Feed(const std::string& line) { app.HandleGameWindowPacket(GamePacket(line)); }
    std::string Line() const { return Notices().topNoticeText->Text(); }
    // The spent part of the time bar, in percent.
    float Spent() const {
        // The width is held as a percentage length. The result is -1 while none has been set,
        // which no real share of the bar can be.
        const ui::StyleValue* width = Notices().topNoticeSpent->Style().Get(ui::PropertyId::Width);
        return width ? std::get<ui::Length>(*width).value : -1;
    }
    Texts Messages() const {
        Texts messages;
        for (const auto& entry : Notices().topNotices) messages.push_back(entry.Message);
        return messages;
    }

    // The order of these three matters: the app is taken from headless, and entering the world,
    // which gives the connection, happens as the last initialiser, before the test body.
    HeadlessApp headless;
    MobileApp& app = headless.App();
    RecordingConnection& connection = headless.EnterWorld(77);
};

TEST_F(TopNoticeStripTest, TheStripStandsBesideTheMinimap) {
    ASSERT_TRUE(Notices().topNoticePanel);
    ASSERT_TRUE(app.mapViews && app.mapViews->minimapSide);
    EXPECT_EQ(Notices().topNoticePanel->Parent(), app.mapViews->minimapSide.get());
    EXPECT_EQ(app.mapViews->minimapSide->IndexOf(*Notices().topNoticePanel), 0u);
    EXPECT_FALSE(Notices().topNoticePanel->IsVisible()) << "nothing to show";
    EXPECT_EQ(Notices().topNoticePanel->GetPickingMode(), ui::PickingMode::Ignore);
}

TEST_F(TopNoticeStripTest, AnAnnouncementLivesItsSecondsWithinOneSecondAndAnHour) {
    struct Case {
        const char* seconds;
        double lives;
    };
    // Lifetimes are clamped to 1 to 3600 seconds: 0 and -40 become 1, and 7200 becomes 3600. The
    // packets share one key, so a case replaces the entry of the one before and the count stays 1.
    const Case cases[] = {{"0", 1}, {"1", 1}, {"-40", 1}, {"30", 30}, {"3600", 3600}, {"7200", 3600}};
    for (const Case& c : cases) {
        Feed(std::string("topnoticei ") + c.seconds + " EVENT_STARTS_SOON Race 5");
        ASSERT_EQ(Notices().topNotices.size(), 1u) << c.seconds;
        EXPECT_EQ(Notices().topNotices[0].Message, "Race begins in 5 minutes.");
        EXPECT_DOUBLE_EQ(Notices().topNotices[0].Duration, c.lives) << c.seconds;
        EXPECT_DOUBLE_EQ(Notices().topNotices[0].ExpiresAt, headless.Now() + c.lives) << c.seconds;
    }
}

TEST_F(TopNoticeStripTest, MalformedAnnouncementsAreDropped) {
    // Among the lines are seconds that are no number or exceed 32 bits, a command without its
    // leading #, ids that are zero, negative or no number, and raid places outside 1 to the
    // maximum, such as 0 of 4 and 5 of 4. One field too many is refused just like one too few.
    const char* const dropped[] = {
        "topnoticei",
        "topnoticei 30",
        "topnoticei x EVENT_OPEN Race",
        "topnoticei 99999999999 EVENT_OPEN Race",
        "topnoticei 30 NO_SUCH_KEY Race",
        "topnoticei 30 EVENT_STARTS_SOON",  // a template whose arguments are missing
        "topnoticei1 30 guri^1 EVENT_OPEN Race",
        "topnoticei1 30 #guri^1",
        "topnoticei1 x #guri^1 EVENT_OPEN Race",
        "topnoticei_raid 30 0 3 Brin Hunt 1 4",
        "topnoticei_raid 30 -2 3 Brin Hunt 1 4",
        "topnoticei_raid 30 5 3 Brin Hunt 0 4",
        "topnoticei_raid 30 5 3 Brin Hunt 5 4",
        "topnoticei_raid 30 5 3 Brin Hunt 1 99999999999",
        "topnoticei_raid 30 5 3 Brin Hunt 1",
        "topnoticei_raid 30 5 3 Brin Hunt 1 4 extra",
        "topnoticei_raid x 5 3 Brin Hunt 1 4",
        "topnoticei_achievement 30 0 ACHIEVEMENT_UNLOCKED Brin Hunter",
        "topnoticei_achievement 30 x ACHIEVEMENT_UNLOCKED Brin Hunter",
        "topnoticei_achievement 30 7",
        "topnoticei_del",
        "topnoticei_del a b",
    };
    // One good entry stands first, so the list must keep exactly this text through the loop;
    // topnoticei_del without a proper key must not empty it either.
    Feed("topnoticei 30 EVENT_OPEN Race");
    for (const char* packet : dropped) {
        Feed(packet);
        EXPECT_EQ(Messages(), Texts{"Race is open: tap to join."}) << packet;
        EXPECT_TRUE(Notices().noticeDialogs.empty()) << packet;
    }
}

TEST_F(TopNoticeStripTest, EachKindOfAnnouncementActsAsItSays) {
    Feed("topnoticei_raid 60 9001 3 Brin%20Hale Old^Mill 2 5");
    ASSERT_EQ(Notices().topNotices.size(), 1u);
    // Both %20 and ^ stand for a space in the names, and the last two numbers become the (2/5).
    // The id 9001 makes the key, which is what lets a later packet for the same raid find this
    // entry.
    const auto& raid = Notices().topNotices[0];
    EXPECT_EQ(raid.Key, "raid.9001");
    EXPECT_EQ(raid.Message, "Brin Hale · Old Mill (2/5)");
    EXPECT_EQ(raid.Icon, 3);
    Feed("topnoticei_raid 60 9001 x Brin Mill 3 5");
    EXPECT_EQ(Notices().topNotices.size(), 1u) << "the same raid replaces its entry";
    // An icon that is no number falls back to 0 and the packet is still taken, unlike seconds that
    // are no number.
    EXPECT_EQ(Notices().topNotices[0].Icon, 0);
    Feed("topnoticei1 60 #guri^9 EVENT_OPEN Race");
    Feed("topnoticei 60 EVENT_OPEN#1 Hunt");
    Feed("topnoticei 60 EVENT_OPEN#2 Dance");
    EXPECT_EQ(Messages(), (Texts{"Dance is open: tap to join.", "Hunt is open: tap to join.",
                                 "Race is open: tap to join.", "Brin · Mill (3/5)"}))
        << "keys are the raw fields: suffixes after # live side by side";
    // The deletion matches the whole key, so neither EVENT_OPEN nor EVENT_OPEN#2 goes with it.
    Feed("topnoticei_del EVENT_OPEN#1");
    EXPECT_EQ(Messages(), (Texts{"Dance is open: tap to join.", "Race is open: tap to join.", "Brin · Mill (3/5)"}));

    // The raid opens its listing; the command is sent back as it came.
    Notices().AnswerTopNotice("raid.9001");
    EXPECT_EQ(app.gameWindows->Panel(), GameMenuPanel::Community);
    Notices().AnswerTopNotice("EVENT_OPEN");
    EXPECT_EQ(connection.sent.back(), "#guri^9");
    Notices().AnswerTopNotice("EVENT_OPEN#2");
    // The raid and the Race entry are gone because answering them removed them; Dance had nothing
    // to answer and stays.
    EXPECT_EQ(Messages(), Texts{"Dance is open: tap to join."}) << "without an action nothing happens";
}

TEST_F(TopNoticeStripTest, AnAchievementOpensOnItsId) {
    // Notices of their own, without a HUD: nothing is drawn, yet entries live and act.
    ManualClock clock;
    const Time time(clock);
    std::vector<std::int32_t> opened;
    MobileNotices notices(time, [](const std::string&) {}, [](const std::string&, std::int32_t) {},
                          [&opened](std::int32_t id) { opened.push_back(id); }, [](std::uint64_t) {});
    notices.HandlePacket(GamePacket("topnoticei_achievement 60 12 ACHIEVEMENT_UNLOCKED Brin Hunter"), 77);
    ASSERT_EQ(notices.topNotices.size(), 1u);
    EXPECT_EQ(notices.topNotices[0].Key, "ACHIEVEMENT_UNLOCKED#12");
    EXPECT_EQ(notices.topNotices[0].Message, "Brin unlocked the achievement Hunter.");
    clock.Advance(30);
    notices.Update(time.RealtimeSinceStartup());
    notices.AnswerTopNotice("ACHIEVEMENT_UNLOCKED#12");
    EXPECT_EQ(opened, std::vector<std::int32_t>{12});
    EXPECT_TRUE(notices.topNotices.empty());
    notices.HandlePacket(GamePacket("topnoticei_achievement 2 13 ACHIEVEMENT_UNLOCKED Brin Hunter"), 77);
    // Update is not called after this advance, so the answer itself has to compare the clock. The
    // entry lived 2 s and exactly 2 s have passed, which already counts as expired.
    clock.Advance(2);
    notices.AnswerTopNotice("ACHIEVEMENT_UNLOCKED#13");
    EXPECT_EQ(opened, std::vector<std::int32_t>{12}) << "an expired entry does not act";
}

TEST_F(TopNoticeStripTest, TheLineCyclesEverySixSecondsWithItsTimeBarFilling) {
    Feed("topnoticei 60 EVENT_OPEN#a Race");
    Feed("topnoticei 60 EVENT_OPEN#b Hunt");
    Feed("topnoticei 24 EVENT_OPEN#c Dance");
    headless.Advance(0.5);
    EXPECT_EQ(Line(), "Dance is open: tap to join.") << "the newest first";
    headless.Advance(5);
    EXPECT_EQ(Line(), "Dance is open: tap to join.");
    // The bar measures the entry's age against its whole life, not its turn on the line: 0.5 + 5 =
    // 5.5 s of 24, about 22.9 %.
    EXPECT_NEAR(Spent(), 100.0 * 5.5 / 24, 0.01);
    headless.Advance(1);
    EXPECT_EQ(Line(), "Hunt is open: tap to join.");
    // Hunt has just come onto the line, yet 6.5 s of its 60 are already spent, about 10.8 %.
    EXPECT_NEAR(Spent(), 100.0 * 6.5 / 60, 0.01);
    headless.Advance(6);
    EXPECT_EQ(Line(), "Race is open: tap to join.");
    headless.Advance(6);
    EXPECT_EQ(Line(), "Dance is open: tap to join.") << "wrapping around";
    EXPECT_NEAR(Spent(), 100.0 * 18.5 / 24, 0.01);

    // One with the same key replaces its entry and shows at once.
    Feed("topnoticei 60 EVENT_OPEN#a Regatta");
    headless.Step();
    EXPECT_EQ(Line(), "Regatta is open: tap to join.");
    EXPECT_EQ(Notices().topNotices.size(), 3u);
}

TEST_F(TopNoticeStripTest, TheStripSlidesInAndOutTwoSecondsAfterTheLastExpiry) {
    const ui::Element& strip = *Notices().topNoticePanel;
    Feed("topnoticei 5 EVENT_OPEN Race");
    headless.Step();  // the slide starts with the next update
    EXPECT_TRUE(strip.IsVisible());
    headless.Advance(0.1);
    // Tested strictly between the ends: the slide takes 0.3 s, and 0.1 s of it has run.
    EXPECT_GT(Notices().topNoticeOpenness, 0);
    EXPECT_LT(Notices().topNoticeOpenness, 1);
    EXPECT_FALSE(Notices().topNoticeControls->IsDisplayed()) << "the controls wait for the strip to be in";
    headless.Advance(0.3);
    EXPECT_DOUBLE_EQ(Notices().topNoticeOpenness, 1);
    EXPECT_TRUE(Notices().topNoticeControls->IsDisplayed());

    headless.Advance(4.7);  // 5.1 s: expired, held in until 7.1 s
    EXPECT_TRUE(Notices().topNotices.empty());
    EXPECT_TRUE(strip.IsVisible()) << "held in";
    EXPECT_DOUBLE_EQ(Notices().topNoticeOpenness, 1);
    EXPECT_FALSE(Notices().topNoticeControls->IsDisplayed());
    // 1.95 s after the update that found the entry expired, still just short of the 2 s hold.
    headless.Advance(1.95);
    EXPECT_DOUBLE_EQ(Notices().topNoticeOpenness, 1);
    headless.Advance(0.1);  // the hold is over: the slide out starts
    EXPECT_DOUBLE_EQ(Notices().topNoticeOpenness, 1);
    headless.Advance(0.15);
    // Half of the 0.3 s slide has passed since it started, so the strip is half open and shifted
    // by half its width.
    EXPECT_NEAR(Notices().topNoticeOpenness, 0.5, 0.01);
    EXPECT_TRUE(strip.IsVisible());
    const ui::StyleValue* translate = strip.Style().Get(ui::PropertyId::Translate);
    ASSERT_NE(translate, nullptr);
    EXPECT_NEAR(std::get<ui::LengthPair>(*translate).x.value, Notices().topNoticeWidth * 0.5, 0.5);
    headless.Advance(0.2);
    EXPECT_DOUBLE_EQ(Notices().topNoticeOpenness, 0);
    EXPECT_FALSE(strip.IsVisible());

    // A new one during the hold shows at once without sliding.
    Feed("topnoticei 3 EVENT_OPEN Hunt");
    headless.Step();
    headless.Advance(0.4);
    headless.Advance(3);  // expired at 3 s
    EXPECT_TRUE(Notices().topNotices.empty());
    // The entry ran out 0.4 s ago at most, so the 2 s hold still covers the new one and the strip
    // stays fully in.
    Feed("topnoticei 10 EVENT_OPEN Dance");
    headless.Advance(1);
    EXPECT_DOUBLE_EQ(Notices().topNoticeOpenness, 1);
    EXPECT_TRUE(Notices().topNoticeControls->IsDisplayed());
    EXPECT_EQ(Line(), "Dance is open: tap to join.");

    // With announcements off the strip slides out at once and stays out while entries live on.
    Notices().SetAnnouncementsEnabled(false);
    // Two advances are needed: the first update starts the slide and the second, 0.35 s long,
    // carries it past its end.
    headless.Advance(0.1);
    headless.Advance(0.35);
    EXPECT_DOUBLE_EQ(Notices().topNoticeOpenness, 0);
    EXPECT_FALSE(strip.IsVisible());
    EXPECT_EQ(Notices().topNotices.size(), 1u);
}

TEST_F(TopNoticeStripTest, ATapOnTheLineActsOnlyForAnEntryWithAnAction) {
    Feed("topnoticei 60 EVENT_OPEN Race");
    headless.Advance(0.5);
    ui::Button& line = *Notices().topNoticeText;
    EXPECT_EQ(line.GetPickingMode(), ui::PickingMode::Ignore);
    EXPECT_FALSE(line.HasClass("notice-emphasis"));

    Feed("topnoticei1 60 #guri^9 EVENT_OPEN#join Regatta");
    headless.Advance(0.5);
    EXPECT_EQ(line.GetPickingMode(), ui::PickingMode::Position);
    EXPECT_TRUE(line.HasClass("notice-emphasis"));
    connection.sent.clear();
    headless.Tap(line);
    EXPECT_EQ(connection.sent, Texts{"#guri^9"});
    EXPECT_EQ(Messages(), Texts{"Race is open: tap to join."});
    // Answering removed Regatta, and the next step puts the remaining entry, which has no action,
    // back on the line.
    headless.Step();
    EXPECT_EQ(Line(), "Race is open: tap to join.");
    EXPECT_EQ(line.GetPickingMode(), ui::PickingMode::Ignore);
}

TEST_F(TopNoticeStripTest, TheListShowsFiveRowsAtATimeAndClosesWithTheLastEntry) {
    for (int i = 0; i < 7; ++i) {
        // Lifetimes run from 10 s for E0 to 16 s for E6, under seven different keys, so that
        // entries expire one after another.
        Feed("topnoticei " + std::to_string(10 + i) + " EVENT_OPEN#" + std::to_string(i) + " E" + std::to_string(i));
    }
    headless.Step();
    // The controls appear when the strip is fully in, so the slide has to finish before the toggle
    // is tapped.
    headless.Advance(0.5);
    ui::Button& toggle = *Notices().topNoticeToggle;
    EXPECT_EQ(toggle.Tooltip(), "Show notifications");
    EXPECT_FALSE(Notices().topNoticeChevron->IsDisplayed());
    headless.Tap(toggle);
    EXPECT_TRUE(Notices().topNoticeListOpen);
    EXPECT_EQ(toggle.Tooltip(), "Hide notifications");
    EXPECT_TRUE(Notices().topNoticeList->IsDisplayed());
    auto* scroll = Notices().topNoticeList->Query<ui::ScrollView>();
    ASSERT_NE(scroll, nullptr);
    const ui::StyleValue* height = scroll->Style().Get(ui::PropertyId::Height);
    ASSERT_NE(height, nullptr);
    EXPECT_FLOAT_EQ(std::get<ui::Length>(*height).value, 5 * MobileNotices::TopNoticeRowHeight);
    const auto rows = scroll->QueryAll<ui::Button>({}, "top-notice-row");
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0]->Text(), "E6 is open: tap to join.");

    // A row shows its entry on the line and closes the list.
    headless.Tap(*rows[1]);
    EXPECT_FALSE(Notices().topNoticeListOpen);
    EXPECT_EQ(Line(), "E5 is open: tap to join.");
    EXPECT_FALSE(Notices().topNoticeList->IsDisplayed());

    headless.Tap(toggle);
    ASSERT_TRUE(Notices().topNoticeListOpen);
    headless.Advance(10);
    // 10.5 s have passed: E0 with its 10 s is gone, E1 with 11 s is still there, and the open list
    // drops its row too.
    EXPECT_EQ(Notices().topNotices.size(), 6u);
    EXPECT_EQ(Notices().topNoticeList->Query<ui::ScrollView>()->QueryAll<ui::Button>().size(), 6u);
    headless.Advance(10);
    EXPECT_TRUE(Notices().topNotices.empty());
    EXPECT_FALSE(Notices().topNoticeListOpen) << "closed by itself";
    EXPECT_EQ(Notices().topNoticeList->ChildCount(), 0u);
}

TEST_F(TopNoticeStripTest, TheStripTakesTheSpaceLeftOfTheMinimap) {
    struct Case {
        float minimapWidth;  // the minimap stands at the right edge of the 1280 px page
        float width;
    };
    // The wider the minimap, the narrower the strip: 337 px beside a 20 px minimap, down to 120 px
    // beside one of 1160 px, which is the entire 1280 - 1160 left over.
    const Case cases[] = {{20, 337}, {280, 238}, {680, 142}, {1160, 120}};
    ui::Element& minimap = *app.mapViews->minimap;
    for (const Case& c : cases) {
        minimap.Style().SetWidth(ui::Length::Px(c.minimapWidth));
        // The strip takes its width at the next update, so a step is needed after the minimap's
        // style changes.
        headless.Step();
        EXPECT_FLOAT_EQ(Notices().topNoticeWidth, c.width) << c.minimapWidth;
        const ui::StyleValue* width = Notices().topNoticePanel->Style().Get(ui::PropertyId::Width);
        ASSERT_NE(width, nullptr);
        EXPECT_FLOAT_EQ(std::get<ui::Length>(*width).value, c.width) << c.minimapWidth;
    }
}

}  // namespace
}  // namespace quorvel
