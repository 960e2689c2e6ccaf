/*
 * Checks the shortcut sets from the packets that fill them to the slots of the hotbar. Tokens are
 * decoded into bindings, and the quicklist keeps these by set and slot, resolves their names and
 * icons, and decides whether they can be used. An edit goes to the server and counts as saved only
 * once the bindings it expects have come back, so the tests play the server and send the echoes
 * themselves. The last test follows the bindings into the bar and counts its writes, to show that
 * an unchanged bar is not touched.
 */
#include "combat/Quicklist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "combat/Hotbar.h"
#include "combat/MobileHotbar.h"
#include "combat/SkillWindow.h"
#include "combat/Skills.h"
#include "economy/Exchange.h"
#include "group/Arena.h"
#include "platform/core/Text.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

// The id under which the fixture enters the world; it comes back in the packets for skills, emotes
// and items.
constexpr std::int32_t Player = 77;
using Kind = MobileShortcutKind;

TEST(MobileShortcutTest, TokensDecodeByKindAndAnythingElseIsEmpty) {
    struct Case {
        const char* token;
        MobileShortcut binding;
    };
    // The first part picks the layout. After 0 come bag and slot, so "0.1.5" is slot 5 of bag 1;
    // after 1 comes 1 for a skill or 3 for an action, then its number. Values run from 0 to 32767,
    // and whatever does not fit gives the empty binding, as does "7.7.-1", the token for an empty
    // slot.
    const Case cases[] = {
        {"0.1.5", {Kind::Item, 5, 1, 0}},
        {"0.1.5.9", {Kind::Item, 5, 1, 0}},  // a fourth part is ignored
        {"0.2.32767", {Kind::Item, 32767, 2, 0}},
        {"0.2.32768", {}},
        {"0.3.5", {}},
        {"0.-1.5", {}},
        {"1.1.4", {Kind::Skill, 4, 0, 0}},
        {"1.3.973", {Kind::Action, 973, 0, 0}},
        {"1.2.4", {}},
        {"2.1.4", {}},
        {"1.1.-1", {}},
        {"1.1.x", {}},
        {"1.1", {}},
        {"1.1.4.0.0", {}},
        {"7.7.-1", {}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(MobileShortcut::Read(c.token), c.binding) << c.token;
    // A token carries no item number, so Read leaves it 0 and the number is added afterwards.
    EXPECT_EQ(MobileShortcut::Read("0.1.5").WithItemVnum(1001), (MobileShortcut{Kind::Item, 5, 1, 1001}));
}

TEST(MobileShortcutTest, ItemsMatchByNumberWhenBothAreKnownElseBySlot) {
    struct Case {
        MobileShortcut a;
        MobileShortcut b;
        bool same;
    };
    // The fields are kind, value, bag and item number, where 0 means the number is unknown. Items
    // 1001 in slots 5 and 9 of bag 1 are the same binding; with one number missing, the slots
    // decide, so 5 and 6 differ. The bag has to agree even when both numbers do.
    const Case cases[] = {
        {{Kind::Item, 5, 1, 1001}, {Kind::Item, 9, 1, 1001}, true},   // moved within the bag
        {{Kind::Item, 5, 1, 1001}, {Kind::Item, 5, 1, 1002}, false},  // another item in that slot
        {{Kind::Item, 5, 1, 1001}, {Kind::Item, 5, 2, 1001}, false},  // another bag
        {{Kind::Item, 5, 1, 0}, {Kind::Item, 5, 1, 1001}, true},      // this one's number unknown
        {{Kind::Item, 5, 1, 1001}, {Kind::Item, 5, 1, 0}, true},
        {{Kind::Item, 5, 1, 1001}, {Kind::Item, 6, 1, 0}, false},
        {{Kind::Skill, 3, 0, 0}, {Kind::Skill, 3, 0, 0}, true},
        {{Kind::Skill, 3, 0, 0}, {Kind::Action, 3, 0, 0}, false},
        {{Kind::Action, 973, 0, 0}, {Kind::Action, 974, 0, 0}, false},
        {{}, {}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(c.a.SameBinding(c.b), c.same) << c.a.Value << " " << c.b.Value;
}

// In the world with the built-in skill catalog and the character's skills: the blade and bow on cast slots 0
// and 1, the burst, guard, mending and thrust on 2 to 5, sword mastery learned.
class QuicklistTest : public testing::Test {
protected:
    QuicklistTest() : connection(headless.EnterWorld(Player)) {
        Receive(Text::Format("cond 1 {0} 0 0 10", Player));
        Receive("ski 1 2 3 4 5 6 7 100 200");
        // Drops what entering the world has sent, so that Edits starts out empty.
        connection.sent.clear();
    }

    MobileApp& App() { return headless.App(); }
    Quicklist& List() { return *App().quicklist; }
    SkillWindow& Window() { return *App().skillWindow; }
    // Goes through the connection and then runs a frame, so the packet has been handled when this
    // returns.
    void Receive(const std::string& packet) {
        connection.Receive(packet);
        headless.Step();
    }
    // The list grows during a test, so a caller that wants the edits of one step has to skip the
    // earlier ones.
    std::vector<std::string> Edits() const { return connection.SentStartingWith({"qset"}); }
    std::string Hint() { return Window().skillHint ? Window().skillHint->Text() : ""; }
    // The default count fills a whole set: name, set number and 15 tokens make 17 fields.
    static std::string Bar(std::int32_t set, const std::string& token, int count = 15) {
        std::string line = Text::Format("qslot {0}", set);
        for (int slot = 0; slot < count; ++slot) line += " " + token;
        return line;
    }

    HeadlessApp headless;
    RecordingConnection& connection;
};

TEST_F(QuicklistTest, PacketsFillSetsAndSlotsAndMalformedOnesAreDropped) {
    struct Step {
        std::string packet;
        std::int32_t set;
        std::int32_t slot;
        MobileShortcut after;
    };
    // The steps build on each other. Sets run from 0 to 2 and slots from 0 to 14; a packet outside
    // them, without a token or with a set that is no number is dropped, and a neighbouring or old
    // binding is read to show that nothing moved. A token that cannot be read is different: it
    // empties its slot, as "0.3.4" does with slot 4.
    const Step steps[] = {
        {Bar(0, "1.1.2"), 0, 14, {Kind::Skill, 2, 0, 0}},
        {Bar(1, "1.1.2", 14), 1, 0, {}},  // 16 fields
        {Bar(2, "1.3.973"), 2, 7, {Kind::Action, 973, 0, 0}},
        {"qset 0 15 1.1.3", 0, 14, {Kind::Skill, 2, 0, 0}},
        {"qset 3 0 1.1.3", 2, 0, {Kind::Action, 973, 0, 0}},
        {"qset 0 4", 0, 4, {Kind::Skill, 2, 0, 0}},
        {"qset 0 4 0.3.4", 0, 4, {}},
        {"qset 0 5 0.1.5.9", 0, 5, {Kind::Item, 5, 1, 0}},  // no inventory yet: its number is unknown
        {"qset x 6 1.1.3", 0, 6, {Kind::Skill, 2, 0, 0}},
    };
    for (const auto& step : steps) {
        Receive(step.packet);
        EXPECT_EQ(List().QuicklistSlot(step.set, step.slot), step.after) << step.packet;
    }
    // The slot is kept although its item cannot be resolved: it has a name to show but no icon,
    // and it cannot be used.
    const MobileShortcut unknownItem = List().QuicklistSlot(0, 5);
    EXPECT_EQ(List().QuicklistName(unknownItem), "Unavailable item");
    EXPECT_EQ(List().QuicklistIcon(unknownItem), nullptr);
    EXPECT_FALSE(List().CanUseQuicklistItem(unknownItem));
    EXPECT_EQ(List().QuicklistName(List().QuicklistSlot(0, 0)), "Fire Burst");
    EXPECT_NE(List().QuicklistIcon(List().QuicklistSlot(0, 0)), nullptr);

    // With the item in the bag the binding learns its number and resolves.
    Receive("inv 1 5.1001.12");
    // The binding is sent again because its number is looked up from the bag: slot 5 of bag 1 now
    // holds item 1001.
    Receive("qset 0 5 0.1.5");
    EXPECT_EQ(List().QuicklistSlot(0, 5), (MobileShortcut{Kind::Item, 5, 1, 1001}));
    EXPECT_EQ(List().QuicklistName(List().QuicklistSlot(0, 5)), "Small Healing Potion");
    EXPECT_NE(List().QuicklistIcon(List().QuicklistSlot(0, 5)), nullptr);
    EXPECT_TRUE(List().CanUseQuicklistItem(List().QuicklistSlot(0, 5)));
}

TEST_F(QuicklistTest, OneEditIsInFlightUntilEveryBindingItExpectsIsEchoed) {
    Receive("qset 0 0 1.1.0");
    Receive("qset 0 1 1.1.1");
    // The same call sends an edit later in this test, once the window is open.
    List().SetQuicklistShortcut(3, {Kind::Skill, 2, 0, 0});
    EXPECT_TRUE(Edits().empty()) << "edits wait for the skill window";
    Window().OpenSkillWindow();
    headless.Step();

    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> sent;  // edits sent by this step
        std::string hint;
    };
    const Step steps[] = {
        {"the skill already there",
         [&] {
             // Slot 0 already holds skill 0, so there is nothing to send and no hint.
             List().SetQuicklistShortcut(0, {Kind::Skill, 0, 0, 0});
         },
         {},
         ""},
        {"a skill onto an empty slot",
         [&] {
             // The edit names the operation, set, slot, kind and value: 1 sets, then set 0, slot
             // 3, and skill 2.
             List().SetQuicklistShortcut(3, {Kind::Skill, 2, 0, 0});
         },
         {"qset 1 0 3 1 2"},
         "Saving shortcut…"},
        {"a second edit in flight",
         [&] {
             // Dropped and not queued: the first edit is still unanswered, and no later step sends
             // this one.
             List().SetQuicklistShortcut(4, {Kind::Skill, 3, 0, 0});
         },
         {},
         "Saving shortcut…"},
        {"an echo of something else", [&] { Receive("qset 0 3 1.1.5"); }, {}, "Saving shortcut…"},
        {"the echo's time runs out",
         [&] { headless.Advance(Quicklist::EditSeconds); },
         {},
         "The server has not confirmed the shortcut."},
        {"a move onto itself",
         [&] {
             // The hint left by the time-out is still there, which shows that this call returns
             // without touching it.
             List().MoveQuicklistShortcut({0, 0}, {0, 0});
         },
         {},
         "The server has not confirmed the shortcut."},
        {"a swap of two",
         [&] {
             // The target place comes before the source in the packet. Slot 3 holds skill 5 from
             // the earlier echo, so the swap expects skill 0 in slot 3 and skill 5 in slot 0, and
             // it is saved only after both echoes.
             List().MoveQuicklistShortcut({0, 0}, {0, 3});
         },
         {"qset 2 0 3 0 0"},
         "Saving shortcut…"},
        {"one of the two echoes", [&] { Receive("qset 0 3 1.1.0"); }, {}, "Saving shortcut…"},
        {"the other", [&] { Receive("qset 0 0 1.1.5"); }, {}, "Shortcut saved."},
        {"an emote",
         [&] {
             // Accepted at once, because the swap's second echo has ended the edit before it.
             List().SetQuicklistShortcut(6, {Kind::Action, 973, 0, 0});
         },
         {"qset 1 0 6 3 973"},
         "Saving shortcut…"},
        {"its echo", [&] { Receive("qset 0 6 1.3.973"); }, {}, "Shortcut saved."},
        {"an item no longer there",
         [&] {
             // Bag 1 has nothing in slot 40, so the edit is refused before sending and a hint
             // explains why.
             List().SetQuicklistShortcut(7, {Kind::Item, 40, 1, 1001});
         },
         {},
         std::string(Quicklist::MovedItemHint)},
        {"an empty place",
         [&] {
             // Removal sends only the operation 3 and the place. Its echo carries the empty token,
             // which matches the expected empty binding.
             List().RemoveQuicklistShortcut({0, 6});
         },
         {"qset 3 0 6"},
         "Saving shortcut…"},
        {"its echo", [&] { Receive("qset 0 6 7.7.-1"); }, {}, "Shortcut saved."},
    };
    std::size_t before = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // Clears an older hint, so that an empty one afterwards proves the step wrote none. The
        // window has to be open here, since the hint belongs to it.
        if (step.hint.empty()) Window().skillHint->SetText("");
        step.act();
        const std::vector<std::string> edits = Edits();
        // Compares only the edits added since the step before: with one sent earlier, the
        // comparison starts at index 1.
        EXPECT_EQ(std::vector<std::string>(edits.begin() + static_cast<std::ptrdiff_t>(before), edits.end()),
                  step.sent);
        before = edits.size();
        EXPECT_EQ(Hint(), step.hint);
    }
    // Skills 0 and 5 have changed places, and slot 6 is empty again after the emote came and went.
    EXPECT_EQ(List().QuicklistSlot(0, 0), (MobileShortcut{Kind::Skill, 5, 0, 0}));
    EXPECT_EQ(List().QuicklistSlot(0, 3), (MobileShortcut{Kind::Skill, 0, 0, 0}));
    EXPECT_EQ(List().QuicklistSlot(0, 6), MobileShortcut{});
}

TEST_F(QuicklistTest, ATapUsesTheBindingOfTheShownSetWhileItCanBeUsed) {
    Receive("inv 1 0.1001.12");
    struct Case {
        const char* what;
        const char* token;
        std::int32_t exchangePeer = 0;
        std::int32_t duelMode = 0;
        std::vector<std::string> sent;
    };
    // The numbers are the trade partner, 0 for none, and the duel mode, where 3 is spectating. The
    // refused cases repeat a token that works elsewhere in the table, so the trade or the duel
    // must be the reason; the unknown skill, the unoffered action and the empty slot fail on their
    // own.
    const Case cases[] = {
        {"the guard on oneself", "1.1.3", 0, 0, {Text::Format("u_s 3 1 {0}", Player)}},
        {"a skill the character lacks", "1.1.9", 0, 0, {}},
        {"an emote", "1.3.973", 0, 0, {Text::Format("guri 10 1 {0} 973", Player)}},
        {"an emote during a trade", "1.3.973", 5, 0, {}},
        {"an emote while spectating a duel", "1.3.973", 0, 3, {}},
        {"an action that is never offered", "1.3.3", 0, 0, {}},
        {"the potions", "0.1.0", 0, 0, {Text::Format("u_i 1 {0} 1 0", Player)}},
        {"the potions during a trade", "0.1.0", 5, 0, {}},
        {"an empty slot", "7.7.-1", 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A cast in the case before would leave a cast time, an attack delay or a cooldown behind,
        // and the next case could be refused for that instead of its own reason.
        App().skills->castExpiresAt = 0;
        App().skills->nextAttack = 0;
        App().skills->cooldowns.clear();
        App().exchange->exchangePeer = c.exchangePeer;
        App().arena->duelMode = c.duelMode;
        // The binding goes to slot 4 of set 1 while the tap names only the slot, so it works only
        // if the shown set is looked up.
        List().bank = 1;
        Receive(Text::Format("qset 1 4 {0}", c.token));
        connection.sent.clear();
        List().UseSkillShortcut(4);
        headless.Step();
        // Only packets that use something count; others sent during the frame are left out.
        EXPECT_EQ(connection.SentStartingWith({"u_s", "guri", "u_i", "wear"}), c.sent);
        // The first potion case leaves a use pending, which must not be what stops the potions in
        // the next one.
        App().gameInventory->pendingUse.reset();
    }
    App().exchange->exchangePeer = 0;
    // Spectating blocks the emotes above, yet action 87 stays allowed.
    App().arena->duelMode = 3;
    EXPECT_TRUE(List().CanUseSkillAction(87)) << "the duel's own action";
    EXPECT_FALSE(List().CanUseSkillAction(1));
}

// The bar of the HUD after a cast of the guard (a cooldown of 2.1 s) and with the shortcuts of each kind.
TEST_F(QuicklistTest, TheHotbarShowsCooldownSecondsIconsAndWhatCanBeUsed) {
    Receive("inv 1 0.1001.12");
    Receive(
        "qslot 0 1.1.3 1.3.973 0.1.0 0.1.7 1.1.9 1.3.3 7.7.-1 7.7.-1 7.7.-1 7.7.-1 7.7.-1 7.7.-1 7.7.-1 7.7.-1 "
        "7.7.-1");
    MobileHotbar& bar = *App().hotbar->hotbar;
    // The guard, the wave, the potions, an item not in the bag, a skill not learned, action 3 (skill 3's icon).
    const std::vector<bool> enabled{true, true, true, false, false, false, false};
    // Icon and use are decided separately: action 3 has an icon but is disabled. The unknown item,
    // the unlearned skill and the empty slot have neither.
    const std::vector<bool> art{true, true, true, false, false, true, false};
    for (std::size_t slot = 0; slot < enabled.size(); ++slot) {
        EXPECT_EQ(bar.slots[slot]->EnabledSelf(), enabled[slot]) << slot;
        EXPECT_EQ(bar.arts[slot] != nullptr, art[slot]) << slot;
    }

    // Cooldowns are keyed by cast slot, and the guard on 3 is bound to the bar's first slot. The
    // seconds are rounded up, so 2.1 s starts as "3s", and the key label "1" returns at the end.
    // The 160 frames of 0.02 s last 3.2 s, well past that.
    App().skills->cooldowns[3] = headless.Now() + 2.1;
    std::vector<std::string> shown;
    std::uint64_t textWrites = 0;
    for (int frame = 0; frame < 160; ++frame) {
        const std::uint64_t before = bar.writes;
        headless.Advance(0.02);
        const std::string text = bar.slots[0]->Text();
        if (shown.empty() || shown.back() != text) shown.push_back(text);
        textWrites += bar.writes - before;
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3s", "2s", "1s", "1"}));
    // Each new number and the key label, and the slot's enabled state once at the start and once at the end.
    EXPECT_EQ(textWrites, 6u);
    EXPECT_TRUE(bar.slots[0]->EnabledSelf());

    // Nothing changes: the bar is left alone.
    const std::uint64_t settled = bar.writes;
    for (int frame = 0; frame < 30; ++frame) headless.Advance(0.02);
    EXPECT_EQ(bar.writes, settled);

    // While the skill window is open every slot can be picked.
    App().skillWindow->OpenSkillWindow();
    headless.Step();
    // This includes slots 3 to 6, found disabled above: picking a place for a shortcut does not
    // depend on what it holds.
    for (const auto& slot : bar.slots) EXPECT_TRUE(slot->EnabledSelf());
}

}  // namespace
}  // namespace quorvel
