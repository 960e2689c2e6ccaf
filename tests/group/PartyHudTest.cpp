/*
 * Checks the party column through three packets: pinit lays out the rows, pst fills in their
 * vitals and buffs, and party_sp changes a player's look. A row has to exist before the other two
 * can reach it, so the tests start with a roster. Gestures are injected as pointer events on the
 * laid-out panel, which is how folding and the long press are tested. The fixture supplies its own
 * icon catalog, so the buff order does not hang on real artwork.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "content/MobileInventory.h"
#include "group/Party.h"
#include "platform/assets/Assets.h"
#include "platform/core/TempDirectory.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/InlineStyle.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

constexpr std::int32_t Player = 77;
// The parts are kind, id, slot, level and name, then three more. The seventh is the gender for a
// player, kind 1, and the companion's number for kind 2; the eighth is a player's class. A blank
// in the name is written as ^.
const std::string Aria = "1|4021|1|55|Aria^Vel|0|1|2";
const std::string Pup = "2|9001|2|30|Pup|0|2105|0";

// Gives -1 when no width is set, which matches none of the expected widths.
float Width(const ui::Element& element) {
    const ui::StyleValue* width = element.Style().Get(ui::PropertyId::Width);
    return width ? std::get<ui::Length>(*width).value : -1;
}

// The HUD in the world, with a party icon catalog in which buff card b (1 to 12) has icon 19000 + (13 - b) % 4 + 1:
// every icon has a picture, and the cards order by icon before number.
class PartyHudTest : public testing::Test {
protected:
    PartyHudTest()
        : headless([this](HeadlessRunner& runner) {
              std::string catalog;
              // Cards 1, 5 and 9 get icon 19001, cards 4, 8 and 12 get 19002, so the order by icon
              // differs from the order by number.
              for (int card = 1; card <= 12; ++card)
                  catalog += Text::Format("B\t{0}\t{1}\n", card, 19001 + (13 - card) % 4);
              const auto party = art.path() / "Quorvel" / "Party";
              std::filesystem::create_directories(party);
              TempDirectory::Write(party / "catalog.txt", catalog);
              // Mounted from the callback given to the app's constructor, so the catalog is in
              // place before the player enters the world.
              runner.GetEngine().GetAssets().Mount(art.path(), Assets::MountPosition::Front);
          }),
          connection(headless.EnterWorld(Player)) {}

    MobileApp& App() { return headless.App(); }
    Party& Hud() { return *App().party; }
    void Receive(const std::string& packet) {
        connection.Receive(packet);
        headless.Step();
    }
    // Copies the numbers, so a result stays as it was when later packets change the row. An unused
    // place holds -1.
    std::vector<std::int32_t> Buffs(std::size_t slot) const {
        const auto& member = headless_const().party->partyMembers[slot];
        return {member->Buffs.begin(), member->Buffs.end()};
    }
    // Casts away const because App() is called on a non-const app; it lets Buffs stay const.
    const MobileApp& headless_const() const { return const_cast<HeadlessApp&>(headless).App(); }
    // A press on the element, a move by (dx, dy) and a release there, then one frame.
    void Drag(ui::Element& element, float dx, float dy) {
        ui::Panel& panel = *App().panel;
        // Brings the layout up to date first, as the centre of the element is taken from it.
        panel.Update(headless.Runner().GetTime());
        const ui::Vec2 from = Center(element);
        const ui::Vec2 to{from.x + dx, from.y + dy};
        headless.Runner().Inject([&panel, from, to] {
            // The panel takes screen positions, so both points are converted. The times run from 0
            // to 0.05 seconds, a quick swipe and far from a hold.
            panel.PointerDown({1, 0, panel.PanelToScreen(from), 0});
            panel.PointerMove({1, 0, panel.PanelToScreen(to), 0.02});
            panel.PointerUp({1, 0, panel.PanelToScreen(to), 0.05});
        });
        headless.Runner().Step(1, 0.0);
    }

    // Must stay above the app, whose callback writes into this folder. Members are destroyed in
    // reverse, so the folder also outlives the app that has it mounted.
    TempDirectory art;
    HeadlessApp headless;
    RecordingConnection& connection;
};

TEST(PartyRoster, ARosterNeedsExactlyItsCountOfEntriesAndSkipsBadOnes) {
    struct Case {
        std::string packet;
        bool valid;
        std::vector<std::int32_t> ids;  // per slot, 0 for empty
    };
    // A wrong count refuses the packet, while a bad entry just leaves its slot empty. The row of
    // four has, in turn, slot 5, kind 3, id 0 and an entry of seven parts: the count is right, so
    // the roster is valid but empty. Slots count from 1, so slot 4 fills the last place.
    const Case cases[] = {
        {"pinit 2 " + Aria + " " + Pup, true, {4021, 9001, 0, 0}},
        {"pinit 3 " + Aria + " " + Pup, false, {}},
        {"pinit 0", true, {0, 0, 0, 0}},
        {"pinit -1", false, {}},
        {"pinit x " + Aria, false, {}},
        // A count near the integer limit cannot wrap around to the field count.
        {Text::Format("pinit {0} ", INT_MAX) + Aria, false, {}},
        {Text::Format("pinit {0} ", INT_MAX - 1) + Aria, false, {}},
        {"pinit 2 " + Aria + " 1|4022|1|50|Other|0|1|2", true, {4021, 0, 0, 0}},  // the first entry for a slot wins
        {"pinit 4 1|5|5|1|A|0|0|0 3|5|2|1|B|0|0|0 1|0|2|1|C|0|0|0 1|6|3|1|D|0|0", true, {0, 0, 0, 0}},
        {"pinit 1 1|7|4|1|D|0|0|0", true, {0, 0, 0, 7}},
    };
    for (const auto& c : cases) {
        std::array<Party::MemberRef, Party::PartyRowCount> roster;
        ASSERT_EQ(Party::ReadPartyRoster(GamePacket(c.packet), {}, roster), c.valid) << c.packet;
        // Refused rows list no ids, so the comparison below would read past the end of an empty
        // list.
        if (!c.valid) continue;
        for (std::size_t slot = 0; slot < roster.size(); ++slot) {
            EXPECT_EQ(roster[slot] ? roster[slot]->Id : 0, c.ids[slot]) << c.packet << " slot " << slot;
        }
    }
    std::array<Party::MemberRef, Party::PartyRowCount> roster;
    ASSERT_TRUE(Party::ReadPartyRoster(GamePacket("pinit 2 " + Aria + " 2|9002|3|30|Rex|0|x|0"), {}, roster));
    EXPECT_EQ(roster[0]->Name, "Aria Vel");
    EXPECT_EQ(roster[0]->Level, 55);
    EXPECT_EQ(roster[0]->Gender, 1);
    EXPECT_EQ(roster[0]->Class, 2);
    EXPECT_EQ(roster[2]->Vnum, -1) << "a companion's number that does not parse";
}

TEST_F(PartyHudTest, RowsKeepTheirVitalsWhileTheyStayInTheirSlotAndVitalsAreClamped) {
    Receive("pinit 2 " + Aria + " " + Pup);
    ASSERT_TRUE(Hud().partyHud->IsDisplayed());
    // A row's element is named by its slot and id, so a member who moves or leaves takes the old
    // name out of the tree.
    ASSERT_NE(Hud().partyHud->Query("party-1-4021"), nullptr);
    ASSERT_NE(Hud().partyHud->Query("party-2-9001"), nullptr);
    // After kind, id and slot come health and mana in percent: 150 is cut to 100 and -5 raised to
    // 0.
    Receive("pst 1 4021 1 150 -5 0 0");
    const auto& aria = Hud().partyMembers[0];
    EXPECT_EQ(aria->Hp, 100);
    EXPECT_EQ(aria->Mp, 0);
    Receive("pst 2 4021 1 10 10 0 0");
    Receive("pst 1 4022 1 10 10 0 0");
    Receive("pst 1 4021 5 10 10 0 0");
    EXPECT_EQ(aria->Hp, 100) << "a kind, id or slot that does not match is ignored";
    Receive("pinit 2 " + Aria + " " + Pup);
    EXPECT_EQ(Hud().partyMembers[0], aria);
    EXPECT_TRUE(Hud().partyMembers[0]->VitalsKnown);
    // Aria now stands in slot 2, where the companion was. Vitals carry over just for the same
    // member in the same slot, so hers are unknown until the next pst.
    Receive("pinit 1 1|4021|2|55|Aria^Vel|0|1|2");
    EXPECT_FALSE(Hud().partyMembers[1]->VitalsKnown) << "moved to another slot, it starts again";
    EXPECT_EQ(Hud().partyHud->Query("party-2-9001"), nullptr);
    Receive("pinit 0");
    EXPECT_FALSE(Hud().partyHud->IsDisplayed());
}

TEST_F(PartyHudTest, BarsFollowHealthAndTheTooltipTheVitals) {
    Receive("pinit 1 " + Aria);
    const auto& aria = Hud().partyMembers[0];
    // Before the first vitals the tooltip stops at the level.
    EXPECT_EQ(aria->Frame->Tooltip(), "Aria Vel · Lv. 55");
    struct Case {
        std::int32_t hp;
        const char* picture;
        float width;
    };
    // The colour changes at 20 and at 50, and the rows sit on both sides of each limit. A full bar
    // is 68 wide, so 19 percent gives 12.92, and the steady 25 percent of mana gives 17.
    const Case cases[] = {{19, "hp-red", 12.92f}, {20, "hp-yellow", 13.6f}, {49, "hp-yellow", 33.32f},
                          {50, "hp-green", 34},   {100, "hp-green", 68},    {0, "hp-red", 0}};
    for (const auto& c : cases) {
        Receive(Text::Format("pst 1 4021 1 {0} 25 0 0", c.hp));
        EXPECT_EQ(aria->HpBar->GetTexture(), Party::PartyTexture(c.picture)) << c.hp;
        EXPECT_FLOAT_EQ(Width(*aria->HpBar), c.width) << c.hp;
        EXPECT_FLOAT_EQ(Width(*aria->MpBar), 17) << c.hp;
        EXPECT_EQ(aria->Frame->Tooltip(), Text::Format("Aria Vel · Lv. 55 · HP {0}% · MP 25%", c.hp));
    }
}

TEST_F(PartyHudTest, TheEightLowestBuffsByIconThenNumberShowAndOnlyChangesRedrawThem) {
    Receive("pinit 1 " + Aria);
    // Cards 1 to 12 and 40 (no catalog icon); icons: 12, 8, 4 -> 19002; 11, 7, 3 -> 19003; ...
    Receive("pst 1 4021 1 80 80 0 0 40 1 2 3 4 5 6 7 8 9 10 11 12 x 70000");
    // Icon 19001 brings 1, 5 and 9, then 19002 brings 4, 8 and 12, and 19003 adds 3 and 7. That
    // makes eight, so 11 and the cards of the last icon are left out. Card 40 has no icon, and x
    // and 70000 are not usable numbers either.
    EXPECT_EQ(Buffs(0), (std::vector<std::int32_t>{1, 5, 9, 4, 8, 12, 3, 7}));
    const auto& aria = Hud().partyMembers[0];
    for (const ButtonRef& icon : aria->BuffIcons) EXPECT_TRUE(icon->IsDisplayed());
    // A marker: drawing the icon again would overwrite this tooltip.
    aria->BuffIcons[0]->SetTooltip("untouched");
    // The same twelve cards backwards pick the same eight, so the icons stay while the new health
    // still reaches the row's tooltip.
    Receive("pst 1 4021 1 60 80 0 0 12 11 10 9 8 7 6 5 4 3 2 1");
    EXPECT_EQ(aria->BuffIcons[0]->Tooltip(), "untouched") << "the same buffs are not drawn again";
    EXPECT_EQ(aria->Frame->Tooltip(), "Aria Vel · Lv. 55 · HP 60% · MP 80%");
    Receive("pst 1 4021 1 60 80 0 0 2");
    EXPECT_EQ(Buffs(0), (std::vector<std::int32_t>{2, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_NE(aria->BuffIcons[0]->Tooltip(), "untouched");
    EXPECT_FALSE(aria->BuffIcons[1]->IsDisplayed());
}

TEST_F(PartyHudTest, ALookChangesOnlyAPlayersRow) {
    Receive("pinit 2 " + Aria + " " + Pup);
    // 9001 is a companion, so the packet must not touch its row.
    Receive("party_sp 9001 1 1 3");
    EXPECT_EQ(Hud().partyMembers[1]->Morph, 0);
    // The order here is class, gender, look, while the roster puts gender before class.
    Receive("party_sp 4021 3 0 7");
    EXPECT_EQ(Hud().partyMembers[0]->Class, 3);
    EXPECT_EQ(Hud().partyMembers[0]->Gender, 0);
    EXPECT_EQ(Hud().partyMembers[0]->Morph, 7);
    Receive("party_sp 4021 1 1");
    EXPECT_EQ(Hud().partyMembers[0]->Class, 3) << "a look needs exactly five fields";
}

TEST_F(PartyHudTest, AHorizontalSwipeFoldsAndUnfoldsTheRows) {
    Receive("pinit 1 " + Aria);
    struct Case {
        float dx;
        float dy;
        bool folded;
    };
    // The rows run on one column, so each starts from the state the last one left. A swipe of 30
    // is too short and one of 32 is enough. A drop of 20 over 40 still counts as horizontal, but
    // 35 over 40 does not. That is why the third and fourth rows stay unfolded and the last stays
    // folded.
    const Case cases[] = {
        {-40, 20, true}, {40, 20, false}, {-30, 0, false}, {-40, 35, false}, {-32, 0, true}, {30, 0, true},
    };
    for (const auto& c : cases) {
        // Aims at the row's place even while the rows are folded away, as the second case needs to
        // unfold them.
        Drag(*Hud().partyMembers[0]->Frame, c.dx, c.dy);
        EXPECT_EQ(Hud().PartyRowsFolded(), c.folded) << c.dx << "," << c.dy;
        EXPECT_EQ(Hud().partyRows->IsVisible(), !c.folded) << c.dx << "," << c.dy;
    }
    Drag(*Hud().partyHud, 50, 0);
    EXPECT_FALSE(Hud().PartyRowsFolded()) << "the folded column unfolds by a swipe on its place";
    // Gives the row a buff first, so that there is an icon on screen to swipe.
    Receive("pst 1 4021 1 80 80 0 0 1");
    Drag(*Hud().partyMembers[0]->BuffIcons[0], -50, 0);
    EXPECT_TRUE(Hud().PartyRowsFolded()) << "a buff icon takes the swipe too";
}

TEST_F(PartyHudTest, HoldingAPlayerRowOpensThePartyControlsOnlyInAParty) {
    Receive("pinit 1 " + Aria);
    // Presses, waits a tenth of a second longer than the hold time and releases. The step after
    // the press lets the panel take it in before the clock moves on.
    const auto hold = [this] {
        ui::Panel& panel = *App().panel;
        panel.Update(headless.Runner().GetTime());
        const ui::Vec2 at = panel.PanelToScreen(Center(*Hud().partyMembers[0]->Frame));
        headless.Runner().Inject([&panel, at] { panel.PointerDown({1, 0, at, 0}); });
        headless.Step();
        headless.Advance(MobileInventory::HoldSeconds + 0.1);
        headless.Runner().Inject([&panel, at] { panel.PointerUp({1, 0, at, 0}); });
        headless.Step();
    };
    hold();
    EXPECT_EQ(App().gameWindows->Panel(), GameMenuPanel::None);
    // The roster alone shows the row but does not make a party; this index does, and the same hold
    // now opens the controls.
    Receive("pidx 12 1.77 1.4021");
    hold();
    EXPECT_EQ(App().gameWindows->Panel(), GameMenuPanel::Party);
    // One request in total, so the first hold sent nothing.
    EXPECT_EQ(connection.SentStartingWith({"psl"}), (std::vector<std::string>{"psl 0"}));
}

}  // namespace
}  // namespace quorvel
