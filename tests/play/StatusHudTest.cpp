/*
 * Feeds server packet lines to the status panel and checks what it stores and draws: vitals,
 * experience, portrait, the specialist button with its cooldown, and the experience hint. The
 * fixture enters the world as player 77 on a headless app; a packet goes to the recording
 * connection and one frame step lets the app act on it before anything is expected. Two
 * parameterised suites reuse the fixture with a table of rows. The timed tests move the headless
 * clock instead of waiting, because cooldown, notice, delay and double tap all depend on elapsed
 * time.
 */
#include "play/StatusHud.h"

#include <gtest/gtest.h>

#include <boost/asio/awaitable.hpp>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "platform/async/Spawn.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "play/Movement.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

using Texts = std::vector<std::string>;

// The id a packet must carry to count as the player's own; the rows below with 78 speak of
// somebody else.
constexpr std::int32_t Player = 77;

class StatusHudTest : public ::testing::Test {
protected:
    StatusHudTest() : connection(headless.EnterWorld(Player)) {}

    MobileApp& App() { return headless.App(); }
    StatusHud& Status() { return *App().statusHud; }
    // Hands over one packet line and runs a frame, so an expectation right after it sees the
    // packet's effect.
    void Feed(const std::string& packet) {
        connection.Receive(packet);
        headless.Step();
    }
    // Laid out in the panel, whose scale is 1 on the headless screen.
    float Width(const ui::Element& element) {
        // Without this layout pass the bounds could still be those from before the last packet.
        App().panel->Update(headless.Now());
        return element.WorldBound().width;
    }
    float PanelHeight() {
        App().panel->Update(headless.Now());
        return Status().statusPanel->WorldBound().height;
    }
    // A hidden line reads as empty, so a leftover text in an undisplayed label does not count as a
    // message.
    std::string Message() { return Status().statusMessage->IsDisplayed() ? Status().statusMessage->Text() : ""; }
    // Searches everything recorded since the list was last cleared, so a test that expects a
    // packet not to be sent needs a fresh app or a cleared list.
    bool Sent(const std::string& packet) const {
        return std::ranges::find(connection.sent, packet) != connection.sent.end();
    }

    // Must stay declared before the connection: members are built in this order, and the reference
    // is bound to what EnterWorld returns on this object.
    HeadlessApp headless;
    RecordingConnection& connection;
};

TEST_F(StatusHudTest, TheFirstMapStartsFromTheLobbyCharacterAndALaterMapKeepsTheValues) {
    // No status packet has arrived yet, so these values come from the lobby character, and the
    // vitals, still unknown, show only their names.
    EXPECT_EQ(Status().statusName, "Aria");
    EXPECT_EQ(Status().statusLevel, 42);
    EXPECT_EQ(Status().statusClass, 1);
    EXPECT_EQ(Status().statusGender, 1);
    EXPECT_EQ(Status().statusNameLabel->Text(), "Aria");
    EXPECT_EQ(Status().statusLevelLabel->Text(), "42");
    EXPECT_EQ(Status().statusHpLabel->Text(), "HP");
    EXPECT_EQ(Status().statusMpLabel->Text(), "MP");
    ASSERT_TRUE(Status().statusPanel->GetPanel()) << "in the HUD's left column";

    Feed("stat 500 1000 20 40 0 0");
    // Entering another map builds a new page. No second stat packet follows, so its labels can
    // only be filled from the values the status object kept.
    Feed("at 77 2 24 30");
    EXPECT_EQ(Status().statusHp, (StatusHud::Vital{500, 1000}));
    EXPECT_EQ(Status().statusHpLabel->Text(), "500 / 1000") << "the new page shows the kept values";
    EXPECT_EQ(Status().statusMpLabel->Text(), "20 / 40");
}

// Each packet after a fresh world entry, and what the panel keeps of it.
struct Reading {
    const char* packet;
    StatusHud::Vital hp;
    StatusHud::Vital mp;
    std::int32_t level;
    // Current value and maximum, which the packet does not send side by side: in "lev 12 120 3 45
    // 300 400" the experience is 120 of 300 and the job experience 45 of 400.
    StatusHud::Vital xp;
    StatusHud::Vital jobXp;
    const char* name;
    std::int32_t characterClass;
    std::int32_t gender;
    std::int32_t morph;
};

// The rows probe each guard: a full line, the shortest one accepted, and one that is too short and
// changes nothing. A word in place of a number reads as 0 while the rest still counts, so "stat x
// 1000 y 500" gives 0 of 1000 and 0 of 500. A c_mode line needs both the type 1 and the player's
// id; the right id with type 3 is ignored.
const Reading Readings[] = {
    {"stat 820 1000 360 500 0 0", {820, 1000}, {360, 500}, 42, {0, 0}, {0, 0}, "Aria", 1, 1, 0},
    {"stat 820 1000 360 500", {820, 1000}, {360, 500}, 42, {0, 0}, {0, 0}, "Aria", 1, 1, 0},
    {"stat 820 1000 360", {0, 0}, {0, 0}, 42, {0, 0}, {0, 0}, "Aria", 1, 1, 0},
    {"stat x 1000 y 500", {0, 1000}, {0, 500}, 42, {0, 0}, {0, 0}, "Aria", 1, 1, 0},
    {"lev 12 120 3 45 300 400 0 0", {0, 0}, {0, 0}, 12, {120, 300}, {45, 400}, "Aria", 1, 1, 0},
    {"lev 12 120 3 45 300 400", {0, 0}, {0, 0}, 12, {120, 300}, {45, 400}, "Aria", 1, 1, 0},
    {"lev 12 120 3 45 300", {0, 0}, {0, 0}, 42, {0, 0}, {0, 0}, "Aria", 1, 1, 0},
    {"c_info Bryn - -1 -1 - 77 0 0 1 2 3 0 4 0", {0, 0}, {0, 0}, 42, {0, 0}, {0, 0}, "Bryn", 3, 0, 4},
    {"c_info Bryn - -1 -1 - 78 0 0 1 2 3 0 4 0", {0, 0}, {0, 0}, 42, {0, 0}, {0, 0}, "Aria", 1, 1, 0},
    {"c_info Bryn - -1 -1 - 77 0 0 1 2 3 0", {0, 0}, {0, 0}, 42, {0, 0}, {0, 0}, "Aria", 1, 1, 0},
    {"c_mode 1 77 6 0", {0, 0}, {0, 0}, 42, {0, 0}, {0, 0}, "Aria", 1, 1, 6},
    {"c_mode 1 78 6 0", {0, 0}, {0, 0}, 42, {0, 0}, {0, 0}, "Aria", 1, 1, 0},
    {"c_mode 3 77 6 0", {0, 0}, {0, 0}, 42, {0, 0}, {0, 0}, "Aria", 1, 1, 0},
    {"c_mode 1 77", {0, 0}, {0, 0}, 42, {0, 0}, {0, 0}, "Aria", 1, 1, 0},
};

// The fixture is built anew for each row, so every packet meets the lobby values: Aria, level 42,
// class 1, gender 1, morph 0.
class StatusPacketTest : public StatusHudTest, public ::testing::WithParamInterface<Reading> {};

TEST_P(StatusPacketTest, TheReaderKeepsWhatItsGuardsLetThrough) {
    const Reading& r = GetParam();
    Feed(r.packet);
    // All fields are compared for each row, also those the packet should leave alone, so a value
    // written to the wrong place fails too.
    EXPECT_EQ(Status().statusHp, r.hp);
    EXPECT_EQ(Status().statusMp, r.mp);
    EXPECT_EQ(Status().statusLevel, r.level);
    EXPECT_EQ(Status().statusXp, r.xp);
    EXPECT_EQ(Status().statusJobXp, r.jobXp);
    EXPECT_EQ(Status().statusName, r.name);
    EXPECT_EQ(Status().statusNameLabel->Text(), r.name);
    EXPECT_EQ(Status().statusClass, r.characterClass);
    EXPECT_EQ(Status().statusGender, r.gender);
    EXPECT_EQ(Status().statusMorph, r.morph);
    // Checks that the image follows the three expected values; which art they lead to is the
    // subject of CharacterPortraitTest.
    EXPECT_EQ(Status().statusPortrait->GetTexture(), StatusHud::CharacterPortrait(r.characterClass, r.gender, r.morph));
}

INSTANTIATE_TEST_SUITE_P(Packets, StatusPacketTest, ::testing::ValuesIn(Readings));

// A gauge's value and maximum, the health bar's art, the bar's width and the number shown.
struct Gauge {
    StatusHud::Vital hp;
    const char* art;
    // A full bar is 146 wide, so 19 of 100 gives 0.19 * 146 = 27.74.
    float width;
    const char* text;
};

class StatusGaugeTest : public StatusHudTest, public ::testing::WithParamInterface<Gauge> {};

TEST_P(StatusGaugeTest, TheHealthBarTakesItsColourFromTheThresholds) {
    const Gauge& g = GetParam();
    // Health and mana get the same pair, so one expected width serves both bars.
    Feed("stat " + std::to_string(g.hp.first) + " " + std::to_string(g.hp.second) + " " + std::to_string(g.hp.first) +
         " " + std::to_string(g.hp.second));
    EXPECT_EQ(Status().statusHpBar->GetTexture(), StatusHud::StatusTexture(g.art));
    EXPECT_FLOAT_EQ(Width(*Status().statusHpBar), g.width);
    EXPECT_FLOAT_EQ(Width(*Status().statusMpBar), g.width) << "the mana bar follows the same ratio";
    EXPECT_EQ(Status().statusHpLabel->Text(), g.text);
}

// The rows sit on both sides of the colour limits: red below 20 %, yellow from 20 %, green from 50
// %. Only the bar is limited, not the number: 150 of 100 is drawn 146 wide but still reads "150 /
// 100". Without a maximum the label falls back to "HP", even with a value of 50.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, StatusGaugeTest,
    ::testing::Values(Gauge{{0, 0}, "hp-red", 0, "HP"}, Gauge{{50, 0}, "hp-red", 0, "HP"},
                      Gauge{{19, 100}, "hp-red", 27.74f, "19 / 100"}, Gauge{{20, 100}, "hp-yellow", 29.2f, "20 / 100"},
                      Gauge{{49, 100}, "hp-yellow", 71.54f, "49 / 100"}, Gauge{{50, 100}, "hp-green", 73, "50 / 100"},
                      Gauge{{150, 100}, "hp-green", 146, "150 / 100"}, Gauge{{-5, 100}, "hp-red", 0, "-5 / 100"}));

// The bar widths rest on these limits: 30 of 10 would be 3 and is cut to 1, and -5 of 10 is raised
// to 0. A negative maximum counts as no maximum.
TEST(StatusRatioTest, IsZeroWithoutAMaximumAndLimitedToOne) {
    EXPECT_EQ(StatusHud::StatusRatio({5, 0}), 0);
    EXPECT_EQ(StatusHud::StatusRatio({5, -3}), 0);
    EXPECT_EQ(StatusHud::StatusRatio({-5, 10}), 0);
    EXPECT_EQ(StatusHud::StatusRatio({30, 10}), 1);
    EXPECT_FLOAT_EQ(StatusHud::StatusRatio({3, 12}), 0.25f);
}

// The portrait art a class, gender and form try: the form's own, then the class's (none for an unknown class).
struct Portrait {
    std::int32_t characterClass, gender, form;
    // Empty where that step has nothing to try; both are empty for an unknown class without a
    // form.
    std::optional<std::int32_t> candidate, base;
};

TEST(CharacterPortraitTest, TriesTheFormsArtBeforeTheClassAndGenderArt) {
    // The base numbers fit 32000 + 40 * class + 20 * gender: class 4, gender 1 gives 32000 + 160 +
    // 20 = 32180. Up to form 19 the form numbers fit 32500 + 2 * (form - 1) + gender: form 5,
    // gender 1 gives 32509. Forms 20 and 103 lie in a gap without art of their own, and 104
    // continues at 32539 for gender 1.
    const Portrait cases[] = {
        {4, 0, 0, std::nullopt, 32160},
        {4, 1, 0, std::nullopt, 32180},
        {7, 1, 0, std::nullopt, std::nullopt},
        {-2, 0, 0, std::nullopt, std::nullopt},
        {5, 0, 2, 32502, std::nullopt},
        {0, 1, 5, 32509, 32020},
        {2, 0, 19, 32536, 32080},
        {1, 1, 104, 32539, 32060},
        {1, 0, 106, 32542, 32040},
        {3, 0, 20, std::nullopt, 32120},
        {3, 1, 103, std::nullopt, 32140},
    };
    for (const Portrait& p : cases) {
        SCOPED_TRACE(std::to_string(p.characterClass) + " " + std::to_string(p.gender) + " " + std::to_string(p.form));
        const auto [candidate, base] = StatusHud::PortraitCandidates(p.characterClass, p.gender, p.form);
        EXPECT_EQ(candidate, p.candidate);
        EXPECT_EQ(base, p.base);
    }
    HeadlessApp headless;  // the built-in art: forms 1 to 4 have portraits of their own, form 5 has none
    // Asserted first, because two missing textures would both be null and compare equal below.
    ASSERT_TRUE(StatusHud::StatusTexture("32020"));
    // The form's candidate 32509 has no art here, so the lookup goes on to the base 32020.
    EXPECT_EQ(StatusHud::CharacterPortrait(0, 1, 5), StatusHud::StatusTexture("32020"));
    EXPECT_EQ(StatusHud::CharacterPortrait(0, 1, 1), StatusHud::StatusTexture("32501"));
    // If both names led to the same texture, the two checks above could not tell the form's art
    // from the class's.
    EXPECT_NE(StatusHud::StatusTexture("32501"), StatusHud::StatusTexture("32020"));
    // Martial artists have portraits of their own; an unknown class borrows none.
    ASSERT_TRUE(StatusHud::StatusTexture("32160"));
    ASSERT_TRUE(StatusHud::StatusTexture("32180"));
    EXPECT_EQ(StatusHud::CharacterPortrait(4, 1, 0), StatusHud::StatusTexture("32180"));
    EXPECT_NE(StatusHud::StatusTexture("32180"), StatusHud::StatusTexture("32140"));
    EXPECT_EQ(StatusHud::CharacterPortrait(7, 0, 0), nullptr);
    // The form's art is tried first, so it is found even when the class is unknown.
    EXPECT_EQ(StatusHud::CharacterPortrait(-2, 1, 1), StatusHud::StatusTexture("32501"));
}

TEST_F(StatusHudTest, TheCooldownCountsDownAndANoticeTakesItsPlaceForFourSeconds) {
    EXPECT_TRUE(Status().statusSpecialist->EnabledInHierarchy());
    EXPECT_EQ(Status().statusSpecialist->Tooltip(), "Activate specialist");
    EXPECT_EQ(Message(), "");
    EXPECT_FLOAT_EQ(PanelHeight(), 100);

    // The remaining time is rounded up to whole seconds: 2.5 s reads 3s, 1.9 s reads 2s, 0.9 s
    // reads 1s, and after 2.6 s the line is gone.
    Feed("spcd 2500");
    EXPECT_FALSE(Status().statusSpecialist->EnabledInHierarchy());
    EXPECT_EQ(Status().shownSpecialistArt, "sp-disabled");
    EXPECT_EQ(Message(), "Specialist ready in 3s");
    // The message line adds 20 to the panel's height of 100 while it is displayed.
    EXPECT_FLOAT_EQ(PanelHeight(), 120);
    headless.Advance(0.6);
    EXPECT_EQ(Message(), "Specialist ready in 2s");
    headless.Advance(1);
    EXPECT_EQ(Message(), "Specialist ready in 1s");
    headless.Advance(1);
    EXPECT_EQ(Message(), "");
    EXPECT_TRUE(Status().statusSpecialist->EnabledInHierarchy());
    EXPECT_EQ(Status().shownSpecialistArt, "sp-normal");

    // The notice covers the cooldown without stopping it: 3.9 + 0.2 = 4.1 s later the notice is
    // over, and the remaining 4.9 s read 5s.
    Feed("spcd 9000");
    Status().ShowStatusNotice("Could not save the setting.");
    EXPECT_EQ(Message(), "Could not save the setting.");
    headless.Advance(3.9);
    EXPECT_EQ(Message(), "Could not save the setting.");
    headless.Advance(0.2);
    EXPECT_EQ(Message(), "Specialist ready in 5s");

    Feed("spcd -4");
    EXPECT_EQ(Message(), "") << "a negative cooldown ends it";
    // The cooldown has already ended, so this shows that a word in place of the number starts no
    // new one.
    Feed("spcd soon");
    EXPECT_TRUE(Status().statusSpecialist->EnabledInHierarchy());
}

TEST_F(StatusHudTest, TheServersDelayShowsTransformingAndIsConfirmedAfterFiveSeconds) {
    headless.Tap(*Status().statusSpecialist);
    EXPECT_TRUE(Sent("sl 0"));
    EXPECT_FALSE(Status().statusSpecialist->EnabledInHierarchy()) << "blocked for 1.5 s";
    EXPECT_EQ(Message(), "");

    Feed("delay 5000 3 #sl^1");
    EXPECT_EQ(Message(), "Transforming…");
    headless.Advance(3.4);
    EXPECT_EQ(Message(), "Transforming…");
    headless.Advance(0.2);
    EXPECT_EQ(Message(), "");
    // The message ends after about 3.5 s, well before the confirmation is due at 5 s; the checks
    // fall at 3.6 s and 5.1 s.
    EXPECT_FALSE(Sent("#sl^1"));
    headless.Advance(1.5);
    EXPECT_TRUE(Sent("#sl^1"));
    EXPECT_FALSE(Status().statusSpecialist->EnabledInHierarchy()) << "the confirmation blocks 1.5 s more";

    // No time passes after the confirmation, so it is the player's new form that frees the button,
    // not the end of the 1.5 s.
    Feed("c_mode 1 77 3 0");
    EXPECT_EQ(Status().statusMorph, 3);
    EXPECT_TRUE(Status().statusSpecialist->EnabledInHierarchy());
    EXPECT_EQ(Status().statusSpecialist->Tooltip(), "Leave specialist form");
    EXPECT_EQ(Status().statusPortrait->GetTexture(), StatusHud::StatusTexture("32505"));
}

TEST_F(StatusHudTest, AnAnswerBeforeTheDelayEndsStopsTheConfirmation) {
    // Either line ends the wait: the player's change of form, or this one message key.
    const Texts endings[] = {{"c_mode 1 77 2 0"}, {"msgi 0 SP_REWEAR_WAIT 0"}};
    for (const Texts& ending : endings) {
        SCOPED_TRACE(ending[0]);
        connection.sent.clear();
        Feed("delay 5000 3 #sl^1");
        Feed("delay 5000 3 #sl^2");  // not the transformation's delay
        headless.Advance(1);
        Feed(ending[0]);
        EXPECT_TRUE(Status().statusSpecialist->EnabledInHierarchy());
        // By now 1 + 5 = 6 s have passed, so a confirmation still pending would have been sent.
        headless.Advance(5);
        EXPECT_FALSE(Sent("#sl^1"));
    }
    Feed("msgi 0 OTHER_MESSAGE 0");
    EXPECT_TRUE(Status().statusSpecialist->EnabledInHierarchy());
}

TEST_F(StatusHudTest, AFailedSendFreesTheButtonAndSaysSo) {
    connection.active = false;
    Status().statusTransformAt = 0;
    // The request is a coroutine: the spawn puts it on the main loop, and the step lets it run
    // into the inactive connection.
    Spawn(App().GetEngine().GetMainLoop(), Status().RequestSpecialist(), "test");
    headless.Step();
    // A time left here would keep the button blocked although no answer can come.
    EXPECT_EQ(Status().statusTransformAt, 0);
    EXPECT_EQ(Status().statusNotice, "Could not reach the channel.");
    // A notice lasts four seconds; 3.9 leaves room for the frame that has just run.
    EXPECT_GT(Status().statusNoticeUntil, headless.Now() + 3.9);
}

TEST_F(StatusHudTest, ASecondPortraitTapWithinFourTenthsOfASecondSelectsAll) {
    ui::Element& portrait = *Status().statusPanel->Query("select-player-portrait");
    headless.Tap(portrait);
    const double first = headless.Now();
    EXPECT_EQ(Status().lastControlPortraitTap, first);
    headless.Advance(0.3);
    headless.Tap(portrait);
    // The pair uses up both taps. Had the second tap's time been kept, the third tap right after
    // it would count as another pair.
    EXPECT_TRUE(std::isinf(Status().lastControlPortraitTap)) << "a pair: all selected, the next tap is a first";
    headless.Tap(portrait);
    EXPECT_EQ(Status().lastControlPortraitTap, headless.Now());
    headless.Advance(0.5);
    headless.Tap(portrait);
    EXPECT_EQ(Status().lastControlPortraitTap, headless.Now()) << "too late for a pair";
}

TEST_F(StatusHudTest, APressOnThePanelShowsTheExperienceHintAndAnyNextPressHidesIt) {
    Feed("lev 42 120 3 45 300 400 0 0");
    ui::Element& hint = *Status().statusExperienceHint;
    EXPECT_FALSE(hint.IsDisplayed());
    headless.Tap(*Status().statusHpBar);
    ASSERT_TRUE(hint.IsDisplayed());
    // The values come from the lev line: 45 of 400 is 11.25 % and 120 of 300 is 40 %.
    EXPECT_EQ(Status().statusJobHint->Text(), "Job XP 11.25 %");
    EXPECT_EQ(Status().statusXpHint->Text(), "Normal XP 40.00 %");
    Feed("lev 42 150 3 45 300 400 0 0");
    EXPECT_EQ(Status().statusXpHint->Text(), "Normal XP 50.00 %") << "a shown hint follows";

    // The joystick belongs to the movement controls, so a press outside the status panel must
    // close the hint as well.
    headless.Tap(*App().movement->joystick);
    EXPECT_FALSE(hint.IsDisplayed());
    headless.Tap(*Status().statusSpecialist);
    EXPECT_FALSE(hint.IsDisplayed()) << "the specialist button never shows it";

    // In a specialist form the same job values, 45 of 400, are shown under another name.
    Feed("c_mode 1 77 2 0");
    headless.Tap(*Status().statusLevelLabel);
    ASSERT_TRUE(hint.IsDisplayed());
    EXPECT_EQ(Status().statusJobHint->Text(), "Specialist XP 11.25 %");
    // The press that hides the hint must not open it again, although it lands on the panel.
    headless.Tap(*Status().statusLevelLabel);
    EXPECT_FALSE(hint.IsDisplayed());
}

}  // namespace
}  // namespace quorvel
