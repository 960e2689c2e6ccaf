/*
 * Checks the family state and its pages by sending packets, clicking buttons and comparing what is
 * stored, drawn and sent. Two packets fill the roster: the management snapshot, built here by
 * Manage and Member, and a plain list that counts only while no snapshot is held. Packets change
 * the stored data at once but leave drawing to a later tick, so Receive steps the app, while tests
 * that need the moment in between call the handler directly. Some tests also set fields of the
 * family object by hand to reach a state without packets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileNotices.h"
#include "app/MobileUi.h"
#include "combat/Equipment.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/controls/Toggle.h"
#include "social/Family.h"
#include "support/HeadlessApp.h"
#include "support/UiQueries.h"

namespace quorvel {
namespace {

using Texts = std::vector<std::string>;
// The player's own id; a snapshot holding a member with this id puts the player into the roster.
constexpr std::int32_t Me = 77;

// A member token of the management snapshot: id, role, level, class, online, experience, name, daily message.
std::string Member(std::uint32_t id, std::int32_t role, std::int32_t level, std::int32_t cls, bool online,
                   std::int64_t xp, const std::string& name, const std::string& message = "") {
    // Gives nine parts even when the message is empty, because the last bar stays. Nothing is
    // escaped here, so a caller writes a space as %20, or the packet would split inside the
    // member.
    return Text::Format("m|{0}|{1}|{2}|{3}|{4}|{5}|{6}|{7}", id, role, level, cls, online ? 1 : 0, xp, name, message);
}

// The family of a player in the world, the roster page drawn in the character window's family tab.
class FamilyTest : public testing::Test {
protected:
    FamilyTest() : connection(&headless.EnterWorld(Me)) {
        page = MobileUi::Element("hud");
        headless.App().panel->Root().Add(page);
        headless.App().AttachGameMenu(page);
    }

    Family& Fam() { return *headless.App().family; }
    void Receive(const std::string& packet) {
        // A packet marks the page for redrawing and a later tick draws it, so after these steps a
        // test can look at the new elements.
        connection->Receive(packet);
        headless.Step();
        headless.Step();
    }
    // A family 900 with the player as `role` and the masks of roles 1 to 3.
    void Manage(std::int32_t role, const std::string& masks, const std::vector<std::string>& entries) {
        // The masks string carries three numbers separated by spaces and so fills three fields.
        // With them the header has nine fields, the fewest a snapshot may have, and each entry
        // adds one more.
        std::string packet = Text::Format("fmanage 900 7 123456 {0} {1} Oak%20Hall", role, masks);
        for (const std::string& entry : entries) packet += " " + entry;
        Receive(packet);
    }
    void OpenRoster() {
        headless.App().equipment->OpenEquipment(Equipment::EquipmentTab::Family, 0);
        headless.Step();
    }
    void Click(ui::Element* element) {
        ASSERT_NE(element, nullptr);
        SendClick(*element);
        headless.Step();
    }
    Texts RosterNames() {
        Texts names;
        for (const Family::FamilyMember* member : Fam().FamilyRosterRows()) names.push_back(member->Name);
        return names;
    }
    std::vector<std::string> Sent(std::string_view prefix) { return connection->SentStartingWith({prefix}); }

    HeadlessApp headless;
    RecordingConnection* connection;
    ElementRef page;
};

TEST_F(FamilyTest, TheManagementSnapshotKeepsWellFormedMembersAndHistoryAndAnotherFamilyWipesTheOld) {
    // Arrives before any family is known and must survive the snapshot below: going from no family
    // to 900 does not wipe, while going from 900 to 901 does.
    Receive("fprogress 1 Be%20kind");
    // Of the member tokens, 77 and both copies of 12 stay. Of the history tokens, the one whose
    // time is not a number is dropped, and a token of unknown kind is skipped without harming the
    // rest.
    Manage(1, "5 4 0",
           {Member(77, 1, 30, 2, true, 500, "Aria"), Member(12, 3, 20, 4, false, 9000000000, "Lin", "Hello%20there"),
            Member(12, 3, 21, 4, false, 1, "Lin"), Member(0, 3, 1, 1, true, 1, "Zero"), "m|13|3|1|1|1|x|Bad|",
            "m|14|3|1|1|1|1|Short", "h|1700000000|Aria|joined_the_family", "h|later|Aria|lost", "x|1|2|3"});
    const Family& family = Fam();
    EXPECT_EQ(family.familyId, 900);
    EXPECT_EQ(family.familyLevel, 7);
    EXPECT_EQ(family.familyXp, 123456);
    EXPECT_EQ(family.familyRole, 1);
    EXPECT_EQ(family.familyPermissions, (std::array<std::int32_t, 3>{5, 4, 0}));
    EXPECT_EQ(family.familyName, "Oak Hall");
    EXPECT_TRUE(family.managedFamilyRoster);
    ASSERT_EQ(family.familyMembers.size(), 3u) << "a repeated id is kept twice; id 0, bad xp or 8 parts are dropped";
    // Nine thousand million exceeds 32 bits, so experience has to be parsed and stored as a 64-bit
    // value.
    EXPECT_EQ(family.familyMembers[1].Xp, 9000000000);
    EXPECT_EQ(family.familyMembers[1].Message, "Hello there");
    EXPECT_TRUE(family.familyMembers[0].Online);
    ASSERT_EQ(family.familyHistory.size(), 1u);
    EXPECT_EQ(family.familyHistory[0].Text, "joined_the_family");
    EXPECT_EQ(family.familyNotice, "Be kind");

    // Fewer than 9 fields: no family; the plain roster is read again.
    Receive("fmanage 900 7");
    EXPECT_EQ(family.familyId, 0);
    EXPECT_FALSE(family.managedFamilyRoster);
    Receive("gmbr 12|6|x|x|20|1|x|Lin");
    EXPECT_EQ(family.familyMembers.size(), 1u);

    Manage(1, "0 0 0", {Member(12, 3, 20, 1, false, 1, "Lin")});
    Receive("fprogress 1 Notice 0|0|1|1|10|5|x|0|Hunt|x|Slay|x");
    ASSERT_EQ(family.familyProgress.size(), 1u);
    // Nine fields and no entries: valid, but with an empty roster, so whatever is left afterwards
    // would come from family 900.
    Receive("fmanage 901 1 0 0 0 0 0 Elm");
    EXPECT_TRUE(family.familyMembers.empty());
    EXPECT_TRUE(family.familyProgress.empty()) << "another family's snapshot starts from nothing";
    EXPECT_EQ(family.familyNotice, "");
}

TEST_F(FamilyTest, ThePlainRosterMapsRankCodesAndIsIgnoredUnderTheSnapshot) {
    // Codes 0, 1 and 2, 3 and 5, and 6 and 40 become Head, Assistant, Keeper and Member; -1 drops
    // the entry. Unlike the snapshot, a repeated id keeps its first entry, so Again is lost. An
    // entry needs eight parts, and further bars belong to the name, as in Nine|rest.
    Receive(
        "gmbr 1|0|a|b|10|1|c|Head 2|2|a|b|11|1|c|Two 3|3|a|b|12|1|c|Three 4|5|a|b|13|1|c|Five 5|6|a|b|14|1|c|Six "
        "6|40|a|b|15|1|c|Forty 7|-1|a|b|16|1|c|Minus 3|1|a|b|1|1|c|Again 8|1|a|b|1|1|c 9|1|a|b|1|1|c|Nine|rest");
    Texts roles;
    for (const auto& member : Fam().familyMembers) roles.push_back(member.Name + ":" + Family::RoleName(member.Role));
    EXPECT_EQ(roles, (Texts{"Head:Head", "Two:Assistant", "Three:Keeper", "Five:Keeper", "Six:Member", "Forty:Member",
                            "Nine|rest:Assistant"}));
    EXPECT_FALSE(Fam().familyMembers[0].Online);
    Manage(0, "0 0 0", {Member(5, 3, 1, 1, false, 1, "Lin")});
    Receive("gmbr 1|0|a|b|10|1|c|Head");
    ASSERT_EQ(Fam().familyMembers.size(), 1u);
    EXPECT_EQ(Fam().familyMembers[0].Name, "Lin");
}

TEST_F(FamilyTest, DailyMessagesAreCleanedAndFamilyInfoNeedsExactlyTenFields) {
    Manage(0, "0 0 0", {Member(12, 3, 20, 1, false, 1, "Lin"), Member(13, 3, 20, 1, false, 1, "Oak")});
    const std::string long_(70, 'a');
    // Each entry splits at its first bar, so the later bar stays in the message. The vertical tab
    // becomes a space, ~u0000e9~ becomes é, which is the two bytes C3 A9, and 70 letters are cut
    // to 50. Id 99 is not in the roster and is passed over.
    Receive("gmsg 12|Hi\vthere~u0000e9~|x 99|Nobody 13|" + long_);
    EXPECT_EQ(Fam().familyMembers[0].Message, "Hi there\xC3\xA9|x");
    EXPECT_EQ(Fam().familyMembers[1].Message, std::string(50, 'a'));
    Receive("ginfo 1 2 3 4 5 6 7 8 5000");
    EXPECT_EQ(Fam().familyXpRequired, 5000);
    // One field too many resets the requirement to 0 instead of keeping the 5000 read before.
    Receive("ginfo 1 2 3 4 5 6 7 8 5000 extra");
    EXPECT_EQ(Fam().familyXpRequired, 0);
}

TEST_F(FamilyTest, PermissionsFollowTheRoleMaskAndTheHeadHoldsThemAll) {
    struct Case {
        // Role r from 1 to 3 reads mask r - 1 of {1, 0, 64}: role 3 holds 64, role 2 holds
        // nothing. Role 0 passes even for 128, which is in no mask. Roles 4 and -1 have no mask,
        // and an id of 0 or below refuses even the head.
        std::int32_t id, role, permission;
        bool allowed;
    } cases[] = {{900, 0, 128, true}, {900, 1, 1, true},   {900, 1, 2, false}, {900, 3, 64, true},
                 {900, 4, 1, false},  {900, -1, 1, false}, {0, 0, 1, false},   {-3, 0, 1, false}};
    for (const Case& c : cases) {
        Fam().familyId = c.id;
        Fam().familyRole = c.role;
        Fam().familyPermissions = {1, 0, 64};
        EXPECT_EQ(Fam().CanManageFamily(c.permission), c.allowed) << c.role << " " << c.permission;
    }
}

TEST_F(FamilyTest, TheRosterSortsStablyReversesExactlyAndFiltersOnline) {
    Manage(0, "0 0 0",
           {Member(1, 3, 10, 0, true, 50, "bea"), Member(2, 3, 10, 0, false, 50, "Cy"),
            Member(3, 3, 10, 0, true, 10, "al"), Member(4, 3, 10, 0, true, 50, "Dee")});
    Fam().familySort = 4;
    EXPECT_EQ(RosterNames(), (Texts{"al", "bea", "Cy", "Dee"}));
    Fam().familyDescending = true;
    // The finished list is turned round as a whole. Sorting stably with the comparison swapped
    // would give bea, Cy, Dee, al, because the three members with 50 would keep their order.
    EXPECT_EQ(RosterNames(), (Texts{"Dee", "Cy", "bea", "al"})) << "ties in reverse too";
    Fam().familySort = 0;
    Fam().familyDescending = false;
    // The order ignores case; by byte values Cy and Dee would come before al.
    EXPECT_EQ(RosterNames(), (Texts{"al", "bea", "Cy", "Dee"}));
    Fam().familyConnected = true;
    EXPECT_EQ(RosterNames(), (Texts{"al", "bea", "Dee"}));

    // Tapping a heading sorts by it, tapping it again reverses.
    Fam().familyConnected = false;
    OpenRoster();
    // The sort is 0 here, so this tap picks column 4 in ascending order, and the same tap below
    // finds it already picked and flips the direction.
    Click(ButtonReading(*Fam().familyBody, "XP"));
    EXPECT_EQ(Fam().familySort, 4);
    EXPECT_FALSE(Fam().familyDescending);
    Click(ButtonReading(*Fam().familyBody, "XP"));
    EXPECT_TRUE(Fam().familyDescending);
}

TEST_F(FamilyTest, TheRosterShowsEveryClassWithItsLabelAndIcon) {
    // Class 4 is the last one with a label; class 9 must still get its row and cell, with an empty
    // tooltip.
    Manage(0, "0 0 0", {Member(1, 3, 10, 4, true, 5, "Kai"), Member(2, 3, 10, 9, true, 5, "Odd")});
    OpenRoster();
    Texts tooltips;
    for (ui::Element* row : Fam().familyBody->QueryAll<ui::Element>()) {
        if (!row->HasClass("family-member-row")) continue;
        for (ui::Element* cell : row->QueryAll<ui::Element>()) {
            if (cell->HasClass("family-member-class")) tooltips.push_back(cell->Tooltip());
        }
    }
    EXPECT_EQ(tooltips, (Texts{"Martial Artist", ""}));
    const ElementRef icon = Fam().FamilyArt(1, 4);
    EXPECT_NE(static_cast<ui::Image&>(*icon).GetTexture(), nullptr) << "the class sheet holds the fifth class";
    // An index past the sheet, or a sheet without a picture for it, still yields an image element,
    // just without a texture, so callers can place the result unchecked.
    EXPECT_EQ(static_cast<ui::Image&>(*Fam().FamilyArt(1, 5)).GetTexture(), nullptr);
    EXPECT_EQ(static_cast<ui::Image&>(*Fam().FamilyArt(0, 2)).GetTexture(), nullptr);
}

TEST_F(FamilyTest, ABurstOfFamilyPacketsRedrawsOnceOnTheNextTick) {
    Manage(0, "0 0 0", {Member(1, 3, 10, 0, true, 5, "Kai")});
    OpenRoster();
    const ElementRef body = Fam().familyBody;
    ASSERT_TRUE(body);
    // A redraw replaces the children but keeps the body, so comparing the first child tells
    // whether one has happened.
    const ElementRef drawn = body->Children().front();
    // Goes straight to the handler, because Receive would step and draw before the state in
    // between could be seen.
    Fam().HandleFamilyWindowPacket(GamePacket("gmsg 1|hi"));
    EXPECT_TRUE(Fam().familyRefreshPending);
    Fam().HandleFamilyWindowPacket(GamePacket("ginfo 1 2 3 4 5 6 7 8 99"));
    Fam().HandleFamilyWindowPacket(GamePacket("cmtd x"));
    EXPECT_EQ(body->Children().front(), drawn) << "not drawn inside the handler";
    headless.Step();
    EXPECT_FALSE(Fam().familyRefreshPending);
    EXPECT_NE(body->Children().front(), drawn);
    EXPECT_NE(body->Query<ui::Label>({}, "family-detail")->Text().find("/ 99"), std::string::npos);
}

TEST_F(FamilyTest, TheEditorsLimitTheirTextAndSendItEscaped) {
    Manage(0, "0 0 0", {Member(Me, 0, 10, 0, true, 5, "Aria", "Old")});
    OpenRoster();
    Click(ButtonReading(*Fam().familyBody, "Daily Message"));
    auto* field = Fam().familyBody->Query<ui::TextField>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->Value(), "Old");
    EXPECT_EQ(field->MaxLength(), 60u);
    std::string wide;
    // Each é is one character but two bytes: 31 of them fit the 60-character limit of the field,
    // yet make 62 bytes, which Save has to catch by itself.
    for (int i = 0; i < 31; ++i) wide += "\xC3\xA9";
    field->SetValue(wide);
    Click(ButtonReading(*Fam().familyBody, "Save"));
    EXPECT_TRUE(Sent("family_sentence").empty()) << "62 bytes are refused";
    // The refusal leaves the editor open, so the same field takes the next text, which is trimmed
    // and then escaped.
    field->SetValue("  good day ");
    Click(ButtonReading(*Fam().familyBody, "Save"));
    EXPECT_EQ(Sent("family_sentence"), (Texts{"family_sentence good%20day"}));

    Click(ButtonReading(*Fam().familyBody, "Edit notice"));
    // Fetched anew, since the notice has its own editor with its own limit.
    field = Fam().familyBody->Query<ui::TextField>();
    EXPECT_EQ(field->MaxLength(), 120u);
    field->SetValue("   ");
    Click(ButtonReading(*Fam().familyBody, "Save"));
    // A blank notice is sent as one escaped space, so the command keeps its argument and the
    // notice can be emptied.
    EXPECT_EQ(Sent("family_notice"), (Texts{"family_notice %20"}));
}

TEST_F(FamilyTest, MemberCommandsOfferWhatTheRankAllowsAndCheckAgainWhenConfirmed) {
    Manage(0, "0 0 0",
           {Member(Me, 0, 10, 0, true, 5, "Aria"), Member(20, 1, 10, 0, true, 5, "Assis"),
            Member(21, 2, 10, 0, false, 5, "Keeps"), Member(22, 3, 10, 0, false, 5, "Bad%20Name"),
            Member(23, 3, 10, 0, false, 5, "Bad%0AName")});
    Fam().OpenFamilyMemberCommands(Me);
    EXPECT_FALSE(Fam().familyCommandBody) << "not for the player";
    Fam().OpenFamilyMemberCommands(21);
    ASSERT_TRUE(Fam().familyCommandBody);
    Texts labels;
    for (ui::Button* button : Fam().familyCommandBody->QueryAll<ui::Button>()) labels.push_back(button->Text());
    EXPECT_EQ(labels, (Texts{"Whisper", "Remove from family", "Make assistant", "Make member", "Back to family"}));

    Click(ButtonReading(*Fam().familyCommandBody, "Remove from family"));
    // A reference to the live list: the second dialog and the changed answers of CanAccept are
    // seen through it.
    auto& dialogs = headless.App().notices->noticeDialogs;
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].Message, "Remove Keeps from the family?");
    EXPECT_EQ(dialogs[0].Accept, "%Familydismiss Keeps");
    EXPECT_TRUE(dialogs[0].CanAccept());
    Click(ButtonReading(*Fam().familyCommandBody, "Make assistant"));
    ASSERT_EQ(dialogs.size(), 2u);
    // Promotion names the member by id after the new role, whereas dismissal above goes by name.
    EXPECT_EQ(dialogs[1].Accept, "fmg 1 21");
    // A second assistant arrives before the answer: the promotion no longer holds.
    Manage(0, "0 0 0",
           {Member(Me, 0, 10, 0, true, 5, "Aria"), Member(20, 1, 10, 0, true, 5, "Assis"),
            Member(24, 1, 10, 0, true, 5, "Other"), Member(21, 2, 10, 0, false, 5, "Keeps")});
    // CanAccept judges by the roster of the moment, not that of the tap. With Assis and Other
    // there are two assistants, so a third is refused, while removing Keeps is still allowed.
    EXPECT_FALSE(dialogs[1].CanAccept());
    EXPECT_TRUE(dialogs[0].CanAccept());
    EXPECT_EQ(ButtonReading(*Fam().familyCommandBody, "Make assistant"), nullptr) << "redrawn after the snapshot";

    // Names that could carry a second command are never put into one.
    for (const std::uint32_t id : {22u, 23u}) {
        Manage(0, "0 0 0",
               {Member(Me, 0, 10, 0, true, 5, "Aria"), Member(22, 3, 10, 0, false, 5, "Bad%20Name"),
                Member(23, 3, 10, 0, false, 5, "Bad%0AName%0A")});
        // The commands still open for such a member; the removal button is what is missing, as
        // that command would have to carry the name.
        Fam().OpenFamilyMemberCommands(id);
        ASSERT_TRUE(Fam().familyCommandBody);
        EXPECT_EQ(ButtonReading(*Fam().familyCommandBody, "Remove from family"), nullptr) << id;
    }
}

TEST_F(FamilyTest, TheInviteWindowRefusesBadAndOwnNames) {
    Manage(1, "1 0 0", {Member(Me, 1, 10, 0, true, 5, "Aria")});
    Fam().OpenFamilyInvite();
    const ElementRef overlay = headless.App().gameWindows->Overlay();
    ASSERT_TRUE(overlay);
    auto* field = overlay->Query<ui::TextField>();
    EXPECT_EQ(field->MaxLength(), 20u);
    // These fail in turn for being the player's own name in other case, for having two letters,
    // for a space and for a dot.
    for (const char* name : {"ARIA", "ab", "with space", "dot.name"}) {
        field->SetValue(name);
        Click(ButtonReading(*overlay, "Invite"));
        EXPECT_EQ(overlay->Query<ui::Label>({}, "body-copy")->Text(), "Enter another character's name.") << name;
    }
    // Surrounding spaces are trimmed before the check, so this is accepted although a space inside
    // a name is not.
    field->SetValue(" Oakley ");
    Click(ButtonReading(*overlay, "Invite"));
    EXPECT_EQ(Sent("%Familyinvite"), (Texts{"%Familyinvite Oakley"}));
}

TEST_F(FamilyTest, ApplicationThreadsKeepTheNewestHundredMessages) {
    Receive("cmt 5 900 Oak%20Hall 42 Lin 0 x x 2");
    Receive("cmt bad 900 Oak 42 Lin 0 x x 2");
    ASSERT_EQ(Fam().familyApplications.size(), 1u);
    EXPECT_EQ(Fam().familyApplications[5].Name, "Lin");
    EXPECT_EQ(Fam().familyApplications[5].FamilyName, "Oak Hall");
    Receive("cmm 5 1 x Lin x hi");
    EXPECT_TRUE(Fam().applicationMessages.empty()) << "no thread is open";
    Fam().familyApplication = 5;
    // Skips the steps, as nothing drawn is checked. With 101 messages and room for 100, the lowest
    // id goes and the first key left is 2.
    for (int id = 1; id <= 101; ++id)
        Fam().HandleFamilyWindowPacket(GamePacket(Text::Format("cmm 5 {0} x Lin x hi", id)));
    ASSERT_EQ(Fam().applicationMessages.size(), 100u);
    EXPECT_EQ(Fam().applicationMessages.begin()->first, 2);
    // Thread 5 is the open one, so deleting it also closes it and empties its messages.
    Receive("cmtd 5");
    EXPECT_TRUE(Fam().familyApplications.empty());
    EXPECT_EQ(Fam().familyApplication, 0);
    EXPECT_TRUE(Fam().applicationMessages.empty());
}

TEST_F(FamilyTest, TheAdministrationPageEditsPermissionsAndShowsHistory) {
    // Both times are out of range, 0 at the low end and the first second of the year 10000 at the
    // high end, so the lines below start with blanks. Underscores in the text turn into spaces.
    Manage(0, "1 0 64", {Member(Me, 0, 10, 0, true, 5, "Aria"), "h|0|Aria|made_it", "h|253402300800|Aria|far"});
    Fam().ShowFamilyPage(Family::FamilyPage::Administration);
    const ElementRef body = Fam().familyBody;
    ASSERT_TRUE(body);
    std::vector<ui::Toggle*> toggles = body->QueryAll<ui::Toggle>();
    // Eight permissions for each of three roles.
    ASSERT_EQ(toggles.size(), 24u);
    EXPECT_TRUE(toggles[0]->Value());
    // Toggles run through the roles before the next permission, so index 1 is the lowest bit of
    // role 2, and the masks 1 0 64 go out as 1 1 64.
    toggles[1]->SetValue(true);
    Click(ButtonReading(*body, "Save permissions"));
    EXPECT_EQ(Sent("family_permissions"), (Texts{"family_permissions 1 1 64"}));
    // Too short to carry data, but it still causes a redraw. Sending the masks did not change the
    // stored ones, so the toggle returns to the old value.
    Receive("ginfo");
    EXPECT_FALSE(Fam().familyBody->QueryAll<ui::Toggle>()[1]->Value()) << "unsaved toggles are lost on a redraw";

    Click(ButtonReading(*Fam().familyBody, "History"));
    Texts lines;
    for (ui::Label* label : Fam().familyBody->QueryAll<ui::Label>()) {
        if (label->HasClass("family-detail")) lines.push_back(label->Text());
    }
    EXPECT_EQ(lines, (Texts{"   Aria   made it", "   Aria   far"}));
    EXPECT_NE(Family::FamilyHistoryLine({1, "A", "b"}).substr(0, 3), "   ") << "a time in range shows";
}

}  // namespace
}  // namespace quorvel
