/*
 * Checks buffs from their timer arithmetic up to the icons and the details window on screen. The
 * first two tests need no app: they compute status texts, elapsed fractions and the outline of the
 * sweep. The fixture then runs the HUD in the world with its own icon catalog, sends packets
 * through the connection and steps a frame after each, so that the strips are rebuilt and laid out
 * before they are measured. Later packets act on what the earlier ones left behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileLanguage.h"
#include "combat/Buffs.h"
#include "platform/assets/Assets.h"
#include "platform/core/TempDirectory.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

constexpr std::int32_t Player = 77;
// Cards 1 to 30 have the built-in blessing's picture; card 31 has none.
constexpr std::int32_t CardsWithIcons = 30;

using Entry = Buffs::BuffEntry;

// The second constructor argument is a duration in tenths of a second and the third the start in
// seconds. With 300 and 10 the timer ends at 40, so at 25 there are 15 s left and half has
// elapsed. Remaining time is rounded up to whole seconds, so 0.4 s still reads "1s". The last two
// arguments are the gauge: 7 of 20 gives 1 - 7/20 = 0.65, and a value above the maximum gives 0
// rather than a negative fraction.
TEST(BuffEntryTest, StatusAndElapsedFractionOfTimersAndTheGauge) {
    struct Case {
        Entry entry;
        double now;
        std::string status;
        float fraction;
    };
    const Case cases[] = {
        {Entry(45, 37250, 0), 0, "1h02m05s", 0},
        {Entry(45, 1250, 0), 0, "2m05s", 0},
        {Entry(45, 592, 0), 0, "1m00s", 0},  // 59.2 s rounds up
        {Entry(45, 4, 0), 0, "1s", 0},
        {Entry(45, 300, 10), 25, "15s", 0.5f},
        {Entry(45, 300, 10), 41, "0s", 1},  // out of time: kept until the server removes it
        {Entry(45, 0, 10), 25, "", 0},      // no timer
        {Entry(0, 0, 0, 7, 20), 3, "7/20", 0.65f},
        {Entry(0, 0, 0, 30, 20), 3, "30/20", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.entry.Status(c.now), c.status) << c.status;
        EXPECT_NEAR(c.entry.ElapsedFraction(c.now), c.fraction, 1e-6) << c.status;
    }
}

// The outline starts at the centre, goes to the middle of the top edge and then clockwise round
// the unit square, with y pointing down. A corner is added as soon as the turn reaches it, and the
// end point is always appended after it. At exactly 0.125 both are (1, 0), so the point appears
// twice. A full turn ends at the top again, and a fraction of 0 has no outline at all.
TEST(BuffEntryTest, TheSweepPassesACornerAtEachEighthOddTurn) {
    struct Case {
        float fraction;
        std::vector<ui::Vec2> outline;
    };
    const ui::Vec2 centre{0.5f, 0.5f};
    const ui::Vec2 top{0.5f, 0};
    const Case cases[] = {
        {0, {}},
        {0.0625f, {centre, top, {0.70710678f, 0}}},  // tan(22.5°) / 2 right of the middle
        {0.125f, {centre, top, {1, 0}, {1, 0}}},
        {0.25f, {centre, top, {1, 0}, {1, 0.5f}}},
        {0.375f, {centre, top, {1, 0}, {1, 1}, {1, 1}}},
        {0.625f, {centre, top, {1, 0}, {1, 1}, {0, 1}, {0, 1}}},
        {0.875f, {centre, top, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {0, 0}}},
        {1, {centre, top, {1, 0}, {1, 1}, {0, 1}, {0, 0}, top}},
    };
    for (const auto& c : cases) {
        const std::vector<ui::Vec2> outline = Buffs::BuffSweepOutline(c.fraction);
        // The sizes have to match before the points are compared, as the loop indexes both lists.
        ASSERT_EQ(outline.size(), c.outline.size()) << c.fraction;
        for (std::size_t i = 0; i < outline.size(); ++i) {
            EXPECT_NEAR(outline[i].x, c.outline[i].x, 1e-5) << c.fraction << " point " << i;
            EXPECT_NEAR(outline[i].y, c.outline[i].y, 1e-5) << c.fraction << " point " << i;
        }
    }
}

// The HUD in the world, with a party icon catalog that gives cards 1 to 30 a picture.
class BuffHudTest : public testing::Test {
protected:
    // The callback writes the catalog and mounts its folder in front of the other assets while the
    // app is being built, so the pictures are there before the world is entered.
    BuffHudTest()
        : headless([this](HeadlessRunner& runner) {
              std::string catalog;
              // One line for each card, with fields separated by tabs. Card 31 is left out on
              // purpose to have a card without a picture.
              for (int card = 1; card <= CardsWithIcons; ++card) catalog += Text::Format("B\t{0}\t19001\n", card);
              const auto party = art.path() / "Quorvel" / "Party";
              std::filesystem::create_directories(party);
              TempDirectory::Write(party / "catalog.txt", catalog);
              runner.GetEngine().GetAssets().Mount(art.path(), Assets::MountPosition::Front);
          }),
          connection(headless.EnterWorld(Player)) {}

    MobileApp& App() { return headless.App(); }
    Buffs& Hud() { return *App().buffs; }
    // The frame after the packet is what makes the strips' children and their rectangles up to
    // date.
    void Receive(const std::string& packet) {
        connection.Receive(packet);
        headless.Step();
    }
    struct Placed {
        std::string name;
        ui::Rect rect;  // within the strip
    };
    // Keeps the order of the children, which the tests read as left to right and then row by row.
    static std::vector<Placed> Icons(const ElementRef& strip) {
        std::vector<Placed> placed;
        for (const auto& child : strip->Children()) {
            const ui::Rect rect = child->LayoutRect();
            placed.push_back({child->Name(), rect});
        }
        return placed;
    }

    // Has to stay declared before the app: members are built in declaration order, and the app's
    // callback already uses this folder's path. Destruction runs the other way, so the folder also
    // outlives the app.
    TempDirectory art;
    HeadlessApp headless;
    RecordingConnection& connection;
};

// Timed buffs stand in rows of 8, with 20-pixel icons every 21 pixels; static bonuses stand in
// rows of 4, with 32-pixel icons every 34 pixels. The eighth timed icon is therefore at 88 + 7 *
// 21 = 235.
TEST_F(BuffHudTest, StripsPlaceTheirIconsInRowsAndDrawAtMostTwoRows) {
    struct Case {
        std::string packet;
        bool timed;
        std::size_t shown;
        std::vector<ui::Rect> some;  // the first, the last of the first row, the first of the second
        float height;
    };
    // Both packets list cards from 1 upwards with 600 tenths, or 60 s, each. The first stops at
    // card 9, one more than a row holds; the second at 17, one more than two rows hold.
    std::string nine = Text::Format("bf 1 {0}", Player);
    std::string seventeen = nine;
    for (int card = 1; card <= 17; ++card) {
        if (card <= 9) nine += Text::Format(" 0.{0}.600", card);
        seventeen += Text::Format(" 0.{0}.600", card);
    }
    // The cases build on one another. The packet of seventeen repeats the first nine cards, which
    // are replaced and not added again, and each "vb" adds one card to the bonuses until the last
    // one clears them.
    const Case cases[] = {
        {nine, true, 9, {{88, 1, 20, 20}, {88 + 7 * 21, 1, 20, 20}, {88, 22, 20, 20}}, 1 + 20 + 21},
        {seventeen, true, 16, {{88, 1, 20, 20}, {88 + 7 * 21, 1, 20, 20}, {88, 22, 20, 20}}, 1 + 20 + 21},
        {"vb 1 1", false, 1, {{0, 0, 32, 32}}, 32},
        {"vb 2 1", false, 2, {{0, 0, 32, 32}, {34, 0, 32, 32}}, 32},
        {"vb 31 1", false, 2, {{0, 0, 32, 32}, {34, 0, 32, 32}}, 32},  // no picture: kept, not drawn
        {"vb 3 1", false, 3, {{0, 0, 32, 32}, {68, 0, 32, 32}}, 32},
        {"vb 4 1", false, 4, {{0, 0, 32, 32}, {102, 0, 32, 32}}, 32},
        {"vb 5 1", false, 5, {{0, 0, 32, 32}, {102, 0, 32, 32}, {0, 34, 32, 32}}, 32 + 34},
        {"vb 0 999", false, 0, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.packet.substr(0, 40));
        Receive(c.packet);
        const ElementRef& strip = c.timed ? Hud().buffStrip : Hud().bonusStrip;
        const std::vector<Placed> icons = Icons(strip);
        ASSERT_EQ(icons.size(), c.shown);
        std::vector<ui::Rect> some;
        if (!icons.empty()) some.push_back(icons.front().rect);
        const std::size_t columns = c.timed ? 8 : 4;
        // With nine timed icons this takes index 7, the end of the first row, and the next line
        // takes index 8, the start of the second. A single icon is left out here because it is
        // already in the list as the first.
        if (icons.size() >= 2) some.push_back(icons[std::min(icons.size(), columns) - 1].rect);
        if (icons.size() > columns) some.push_back(icons[columns].rect);
        EXPECT_EQ(some, c.some);
        EXPECT_FLOAT_EQ(strip->LayoutRect().height, c.height);
    }
    // Clearing the bonuses has left the timed strip alone.
    EXPECT_EQ(Icons(Hud().buffStrip).front().name, "buff-1");
    Receive("vb 4 1 600");
    EXPECT_EQ(Icons(Hud().bonusStrip).front().name, "static-bonus-4");
    // Changing the map empties both strips, including the timed bonus added just before.
    Receive("c_map");
    EXPECT_TRUE(Hud().buffStrip->Children().empty());
    EXPECT_TRUE(Hud().bonusStrip->Children().empty());
}

TEST_F(BuffHudTest, TooltipsFollowTheTimeLeftAndATapOpensTheCardsDetails) {
    Receive(Text::Format("bf 1 {0} 0.4.150 0.31.10 0.12.150", Player));
    // The reference is kept while time passes, so the test relies on the icon staying the same
    // element when its tooltip changes.
    ui::Element& guard = *Hud().buffStrip->Query("buff-4");
    EXPECT_EQ(guard.Tooltip(), "Guard 15s");
    EXPECT_TRUE(static_cast<bool>(guard.CustomDraw())) << "a timed buff sweeps";
    EXPECT_EQ(Hud().buffStrip->Query("buff-12")->Tooltip(), "Buff 12 15s") << "a card the table lacks";
    headless.Advance(1.1);
    headless.Advance(0.2);
    // About 1.3 s have gone by, so some 13.7 s are left, which round up to 14.
    EXPECT_EQ(guard.Tooltip(), "Guard 14s");

    headless.Tap(guard);
    ASSERT_EQ(App().gameWindows->Panel(), GameMenuPanel::BuffDetails);
    const ElementRef& window = App().gameWindows->Overlay();
    // Reads the lines of the details window afresh at each call and skips hidden labels, so a line
    // that is switched off doesn't count.
    const auto texts = [&window] {
        std::vector<std::string> shown;
        for (const auto* label : window->QueryAll<ui::Label>({}, "body-copy")) {
            if (label->IsDisplayed()) shown.push_back(label->Text());
        }
        return shown;
    };
    EXPECT_EQ(window->Query<ui::Label>({}, "window-title")->Text(), "Guard");
    EXPECT_EQ(texts(), (std::vector<std::string>{"Level 3", "Takes less damage from every blow.", "14s"}));
    headless.Advance(1);
    headless.Advance(0.2);
    // The open window counts down by itself, without a new packet or another tap.
    EXPECT_EQ(texts().back(), "13s");
    // Removed by the server: the open window says it has expired.
    Receive(Text::Format("bf 1 {0} 0.4.0", Player));
    headless.Advance(0.2);
    EXPECT_EQ(texts().back(), "Expired");

    // In French, from a party row (no status): the French card, and a card the table lacks.
    ASSERT_TRUE(MobileLanguage::Select("fr"));
    // Without a status there is no time to show, so only the level and the description remain.
    Hud().OpenBuffDetails(4, nullptr);
    headless.Step();
    EXPECT_EQ(texts(), (std::vector<std::string>{"Niveau 3", "Subit moins de dégâts à chaque coup."}));
    // The fallback name is made up at the time of the call in the language then selected, which is
    // why the same card reads "Buff 45" two lines further on.
    EXPECT_EQ(Hud().BuffCard(45).Name, "Bonus 45");
    MobileLanguage::Select("en");
    EXPECT_EQ(Hud().BuffCard(45).Name, "Buff 45");
    EXPECT_EQ(Hud().BuffCard(4).Name, "Guard");
}

}  // namespace
}  // namespace quorvel
