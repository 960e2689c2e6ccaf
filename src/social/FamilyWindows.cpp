// The family's roster page and the windows reached from it: member commands, invite, notice and daily message.
#include <algorithm>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileLanguage.h"
#include "app/MobileNotices.h"
#include "app/MobileUi.h"
#include "combat/Equipment.h"
#include "combat/PlayerSheet.h"
#include "content/MobileContentAssets.h"
#include "platform/core/Collation.h"
#include "platform/core/Text.h"
#include "platform/scene/Sprite.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/controls/Toggle.h"
#include "social/Chat.h"
#include "social/Family.h"
#include "social/InboxPrompt.h"

namespace quorvel {

namespace {

using T = MobileLanguage;

// Widths in pixels of columns 0 to 4: Name, Lv., Class, Role and XP. With the message column they
// add up to 486.
constexpr float ColumnWidths[] = {122, 38, 54, 79, 58};
constexpr float MessageColumnWidth = 135;

}  // namespace

// Rebuilds the current page from the stored state. The page methods only append, so the body has
// to be cleared first. Without a body it does nothing, which lets callbacks and windows that gave
// up familyBody call it freely.
void Family::RefreshFamilyWindow() {
    if (!familyBody) return;
    familyBody->Clear();
    // Tested before the page, so losing the family replaces any of the three pages with this line.
    if (familyId <= 0) {
        familyBody->Add(MobileUi::PlainText("You aren't in a family.", "game-pane-title"));
        return;
    }
    switch (familyPage) {
        case FamilyPage::Roster:
            ShowFamilyRoster();
            break;
        case FamilyPage::Progress:
            ShowFamilyProgress();
            break;
        case FamilyPage::Administration:
            ShowFamilyAdmin();
            break;
    }
}

// The roster is a tab of the equipment window, so that branch only opens the tab. The rest serves
// the two pages that have a window of their own.
void Family::ShowFamilyPage(FamilyPage page) {
    if (page == FamilyPage::Roster) {
        app_.equipment->OpenEquipment(Equipment::EquipmentTab::Family, 0);
        return;
    }
    // The page is set before the refresh below, which chooses what to draw by it. Dropping
    // familyCommandBody makes RefreshFamilyMemberCommands return early instead of drawing into a
    // window that has been replaced.
    familyPage = page;
    familyRefreshPending = false;
    familyCommandBody.reset();
    const bool progress = page == FamilyPage::Progress;
    familyBody = OpenFamilyWindow(progress ? "Family Progress" : "Family Administration", progress ? 600.0f : 676.0f);
    RefreshFamilyWindow();
}

// The result is empty when no window was opened. Callers must allow for that, either with their
// own test as in OpenFamilyInvite or through the guard at the top of the refresh methods.
ElementRef Family::OpenFamilyWindow(std::string title, float width) {
    ElementRef body = app_.gameWindows->OpenWindow(GameMenuPanel::Family, std::move(title), width);
    if (body) {
        if (auto sheet = MobileUi::LoadStyleSheet(FamilyStyleSheet)) body->AddStyleSheet(std::move(sheet));
    }
    return body;
}

void Family::ShowFamilyRoster() {
    ui::Element& body = *familyBody;
    // The roster's body doesn't come from OpenFamilyWindow, which adds the sheet for the other
    // family windows, so it is added here.
    if (auto sheet = MobileUi::LoadStyleSheet(FamilyStyleSheet)) body.AddStyleSheet(std::move(sheet));
    auto summary = MobileUi::Element("game-pane family-summary");
    summary->Add(MobileUi::PlainText(Text::Format("{0}    Lv. {1}", familyName, familyLevel), "game-pane-title"));
    // With nothing required, only the total is shown: 500 XP reads "500", but "500 / 900" when 900
    // are required.
    const std::string xp = familyXpRequired <= 0
                               ? MobileLanguage::Number(familyXp)
                               : MobileLanguage::Number(familyXp) + " / " + MobileLanguage::Number(familyXpRequired);
    summary->Add(MobileUi::PlainText(
        Text::Format("{0} members    {1}    Family XP  {2}", familyMembers.size(), RoleName(familyRole), xp),
        "family-detail"));
    body.Add(std::move(summary));

    auto actions = MobileUi::Element("actions family-actions");
    actions->Add(MobileUi::Action("Admin", [this] { ShowFamilyPage(FamilyPage::Administration); }));
    actions->Add(MobileUi::Action("Progress", [this] {
        // The page opens at once with the steps already held; the command follows.
        ShowFamilyPage(FamilyPage::Progress);
        app_.SendWindowPacket("family_progress");
    }));
    actions->Add(MobileUi::Action("Daily Message", [this] { EditFamilyMessage(false); }));
    AddFamilyMembershipActions(*actions);
    body.Add(std::move(actions));

    auto notice = MobileUi::Element("game-grid-row family-notice");
    auto noticeText = MobileUi::Text(familyNotice.empty() ? "No notice" : familyNotice, "family-detail");
    // The notice is text written by members, so any markup in it is shown literally.
    noticeText->SetRichText(false);
    noticeText->Style().SetFlexGrow(1);
    notice->Add(std::move(noticeText));
    if (CanManageFamily(NoticePermission)) {
        notice->Add(MobileUi::Action(
            "Edit notice", [this] { EditFamilyMessage(true); }, "family-small-button"));
    }
    body.Add(std::move(notice));

    auto header = MobileUi::Element("game-grid-row family-table-header");
    constexpr const char* Headings[] = {"Name", "Lv.", "Class", "Role", "XP", "Message"};
    for (std::int32_t column = 0; column < 6; ++column) {
        auto heading = MobileUi::Action(
            Headings[column],
            [this, column] {
                // Tapping the sorted column flips its direction; another column starts ascending.
                // From column 0, a tap on XP gives column 4 ascending and a second tap descending.
                // The comparison needs the old familySort, so it must come before the assignment
                // below.
                familyDescending = column == familySort ? !familyDescending : false;
                familySort = column;
                RefreshFamilyWindow();
            },
            "family-table-heading");
        SetFamilyColumn(*heading, column);
        header->Add(std::move(heading));
    }
    body.Add(std::move(header));

    auto rows = MobileApp::QuestScroll("family-table");
    // Stripes follow the rows as drawn, after filter and sorting, so they alternate whatever the
    // order.
    bool stripe = true;
    // The pointers lead into familyMembers and are used only during this loop; what a row needs
    // later is copied out of the member.
    for (const FamilyMember* member : FamilyRosterRows()) {
        AddFamilyRow(rows->Content(), *member, stripe);
        stripe = !stripe;
    }
    body.Add(std::move(rows));

    auto connected = std::make_shared<ui::Toggle>("Connected", familyConnected);
    connected->SetValueChanged([this](bool value) {
        familyConnected = value;
        RefreshFamilyWindow();
    });
    body.Add(std::move(connected));
}

void Family::AddFamilyRow(ui::Element& rows, const FamilyMember& member, bool stripe) {
    // A plain element, not a button: a button places what it holds over its own text instead of in a row.
    auto row = MobileUi::Element("game-grid-row family-member-row");
    if (stripe) row->AddClass("game-grid-stripe");
    auto name = MobileUi::Element("family-member-name");
    SetFamilyColumn(*name, 0);
    name->Add(FamilyArt(0, member.Online ? 1 : 0));
    auto nameText = MobileUi::PlainText(member.Name, "family-member-copy");
    name->Add(std::move(nameText));
    row->Add(std::move(name));
    AddFamilyCell(*row, Text::Format("{0}", member.Level), 1);
    auto classCell = MobileUi::Element("family-member-class");
    SetFamilyColumn(*classCell, 2);
    classCell->Add(FamilyArt(1, member.Class));
    // A class outside the known range gets an empty tooltip, and FamilyArt returns a blank image
    // for it, so the cell keeps its place in the row.
    const bool knownClass =
        member.Class >= 0 && member.Class < static_cast<std::int32_t>(MobileApp::FamilyClasses.size());
    classCell->SetTooltip(
        knownClass ? std::string(MobileApp::FamilyClasses[static_cast<std::size_t>(member.Class)].first) : "");
    row->Add(std::move(classCell));
    AddFamilyCell(*row, RoleName(member.Role), 3);
    AddFamilyCell(*row, MobileLanguage::Number(member.Xp), 4);
    AddFamilyCell(*row, member.Message, 5);
    // The tap handler keeps the number, not the member: the roster may have changed by then, and
    // OpenFamilyMemberCommands looks the member up again.
    const std::uint32_t id = member.Id;
    // The player's own row takes no taps, since the commands are for other members.
    if (static_cast<std::int64_t>(id) != app_.playerId) {
        row->RegisterCallback<ui::ClickEvent>([this, id](ui::ClickEvent&) { OpenFamilyMemberCommands(id); });
    }
    rows.Add(std::move(row));
}

// Headings and cells both get their width here, which keeps them aligned. An index outside 0 to 4
// takes the message width, and columns may shrink when the row is too narrow for them.
void Family::SetFamilyColumn(ui::Element& element, std::int32_t column) {
    const float width = column >= 0 && column < 5 ? ColumnWidths[column] : MessageColumnWidth;
    element.Style().SetWidth(ui::Length::Px(width));
    element.Style().SetFlexShrink(1);
}

void Family::AddFamilyCell(ui::Element& parent, std::string value, std::int32_t column) {
    auto cell = MobileUi::PlainText(std::move(value), "family-member-copy");
    SetFamilyColumn(*cell, column);
    parent.Add(std::move(cell));
}

// Returns a new image each time but shares the cut sprites through familyArt. Atlas 0 holds the
// status icons (1 online, 0 offline), atlas 1 the classes. An unknown pair gives an empty image,
// not a null one, so callers can add the result unchecked.
ElementRef Family::FamilyArt(std::int32_t atlas, std::int32_t index) {
    auto image = std::make_shared<ui::Image>();
    image->SetScaleMode(ui::ScaleMode::Fit);
    // Taps and hovering pass through the icon to the cell and row, which carry the tooltip and the
    // click handler.
    image->SetPickingMode(ui::PickingMode::Ignore);
    image->AddClass("family-member-icon");
    const bool status = atlas == 0 && (index == 0 || index == 1);
    const bool cls = atlas == 1 && index >= 0 && index < static_cast<std::int32_t>(MobileApp::FamilyClasses.size());
    if (!status && !cls) return image;
    auto found = familyArt.find({atlas, index});
    if (found == familyArt.end()) {
        // Cut once; a missing sheet is remembered as none.
        std::shared_ptr<scene::Sprite> sprite;
        if (auto texture =
                MobileContentAssets::LoadBuiltInTexture(status ? "Quorvel/Family/status" : "Quorvel/Family/classes")) {
            sprite = std::make_shared<scene::Sprite>();
            const auto height = static_cast<float>(texture->Height());
            // Rectangles are x, y, width and height with y counted from the bottom. Class icons
            // are 12 pixels square, 16 apart along the top edge: class 3 starts at x 48.
            sprite->rect = status ? glm::vec4(index == 1 ? 170 : 189, height - 407, 18, 18)
                                  : glm::vec4(16.0f * static_cast<float>(index), height - 12, 12, 12);
            sprite->texture = std::move(texture);
        }
        found = familyArt.emplace(std::pair{atlas, index}, std::move(sprite)).first;
    }
    const std::shared_ptr<const scene::Sprite>& cached = found->second;
    if (cached) {
        const auto w = static_cast<float>(cached->texture->Width());
        const auto h = static_cast<float>(cached->texture->Height());
        // The region is given in fractions of the sheet. In a sheet 512 high, a status icon has y
        // 105, so its top lies 512 - 105 - 18 = 389 pixels down and the region starts at 389 /
        // 512.
        const glm::vec4& r = cached->rect;
        // The sprite's rectangle counts from the bottom; the image's region from the top.
        image->SetUv({r.x / w, (h - r.y - r.w) / h, r.z / w, r.w / h});
        image->SetTexture(cached->texture);
    }
    return image;
}

// Only marks the current tab and reports the index tapped; `select` has to store the choice and
// redraw. The row goes into familyBody, which must be set.
void Family::AddFamilyTabs(const std::vector<std::string>& labels, std::int32_t current,
                           std::function<void(std::int32_t)> select) {
    auto row = MobileUi::Element("actions family-actions");
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const auto index = static_cast<std::int32_t>(i);
        // Each button keeps its own copy of `select` and the index, since both locals are gone by
        // the time of a tap.
        auto tab = MobileUi::Action(labels[i], [select, index] { select(index); });
        if (index == current) tab->AddClass("quest-selected");
        row->Add(std::move(tab));
    }
    familyBody->Add(std::move(row));
}

void Family::AddFamilyMembershipActions(ui::Element& actions) {
    if (familyId <= 0) return;
    if (CanManageFamily(InvitePermission)) {
        actions.Add(MobileUi::Action(T::Text("Invite", "Inviter"), [this] { OpenFamilyInvite(); }));
    }
    // The answer can come long after the draw, so family and headship are remembered and the
    // dialog's condition compares them with the current state. A member who has become head
    // meanwhile fails it, and the leave question no longer fits.
    const bool head = familyRole == 0;
    const std::int32_t family = familyId;
    actions.Add(MobileUi::Action(
        head ? T::Text("Disband", "Dissoudre") : T::Text("Leave family", "Quitter la famille"), [this, head, family] {
            app_.notices->QueueDialog(head ? T::Text("Disband this family?", "Dissoudre cette famille ?")
                                           : T::Text("Leave this family?", "Quitter cette famille ?"),
                                      head ? "#glrm^1" : "%Familyleave", std::nullopt, false,
                                      [this, head, family] { return familyId == family && (familyRole == 0) == head; });
        }));
}

void Family::OpenFamilyInvite() {
    // Tested again here because the permission may have been withdrawn since the button was drawn.
    if (!CanManageFamily(InvitePermission)) return;
    const std::int32_t family = familyId;
    // With familyBody empty, RefreshFamilyWindow returns early and can't draw a page over this
    // form.
    familyBody.reset();
    const ElementRef body = OpenFamilyWindow(T::Text("Invite a member", "Inviter un membre"), 380);
    if (!body) return;
    const auto field = MobileUi::Field(*body, T::Text("Character name", "Nom du personnage"));
    field->SetMaxLength(InviteNameLimit);
    const LabelRef feedback = MobileUi::PlainText("", "body-copy");
    body->Add(feedback);
    auto actions = MobileUi::Element("actions");
    actions->Add(MobileUi::Action(T::Text("Invite", "Inviter"), [this, family, field, feedback] {
        const std::string name(Text::TrimAscii(field->Value()));
        // A rejected name keeps the window open with the message. The test must precede the
        // command below, which takes the name unescaped; IsOwnName stops players from inviting
        // themselves.
        if (!InboxPrompt::ValidFamilyInboxName(name, InviteNameLimit) || IsOwnName(name)) {
            feedback->SetText(T::Text("Enter another character's name.", "Saisissez le nom d'un autre personnage."));
            return;
        }
        // Sent only while the player is still in the family the form was opened for and may still
        // invite. Either way the roster follows.
        if (familyId == family && CanManageFamily(InvitePermission)) app_.SendWindowPacket("%Familyinvite " + name);
        ShowFamilyPage(FamilyPage::Roster);
    }));
    actions->Add(MobileUi::Action(T::Text("Back", "Retour"), [this] { ShowFamilyPage(FamilyPage::Roster); }));
    body->Add(std::move(actions));
}

// Two names are equal when neither sorts before the other ignoring case, so "Ann" matches "ANN".
// Without a character in the current slot no name is the player's own.
bool Family::IsOwnName(std::string_view name) const {
    const auto slot = static_cast<std::size_t>(app_.characterSlot);
    if (slot >= app_.characters.size() || !app_.characters[slot]) return false;
    const std::string& own = app_.characters[slot]->Name;
    return !Collation::OrdinalLessIgnoringCase(name, own) && !Collation::OrdinalLessIgnoringCase(own, name);
}

void Family::OpenFamilyMemberCommands(std::uint32_t id) {
    const FamilyMember* member = FindFamilyMember(id);
    // Refuses a number that has left the roster, the player's own, and any number outside a
    // family.
    if (familyId <= 0 || !member || static_cast<std::int64_t>(id) == app_.playerId) return;
    familyBody.reset();
    familyCommandBody = OpenFamilyWindow(member->Name, 390);
    // Must be set before the refresh, which finds the member through it.
    familyCommandMember = id;
    RefreshFamilyMemberCommands();
}

// Redraws the command window in place, so its buttons follow changes in rank, permission and
// online state. A closed window may still be referenced here; the attachment test keeps it from
// being drawn into.
void Family::RefreshFamilyMemberCommands() {
    if (!familyCommandBody || !familyCommandBody->IsAttached()) return;
    const FamilyMember* member = FindFamilyMember(familyCommandMember);
    // A member who is no longer in the roster has no commands left, so the window gives way to the
    // roster.
    if (familyId <= 0 || !member) {
        ShowFamilyPage(FamilyPage::Roster);
        return;
    }
    ui::Element& body = *familyCommandBody;
    body.Clear();
    auto list = MobileApp::QuestScroll("family-member-actions");
    list->Style().SetMaxHeight(ui::Length::Px(280));
    // Name and number are copied for the buttons, which outlive this look at the roster.
    const std::string name = member->Name;
    const std::uint32_t id = member->Id;
    ui::Element& buttons = list->Content();
    buttons.Add(
        MobileUi::Action(T::Text("Whisper", "Chuchoter"), [this, name] { app_.chat->OpenWhisperComposer(name); }));
    if (member->Online) {
        buttons.Add(MobileUi::Action(T::Text("Invite to party", "Inviter dans le groupe"),
                                     [this, id] { app_.SendWindowPacket(Text::Format("pjoin 0 {0}", id)); }));
    }
    // A name goes into a command only when it is a name a family member can have: nothing after a space or a
    // line break may reach the server as a command of its own.
    if (CanManageFamily(RemovePermission) && member->Role > familyRole &&
        InboxPrompt::ValidFamilyInboxName(name, InviteNameLimit)) {
        // Higher role numbers mean lower ranks, so only members below the player can be removed: a
        // keeper (2) can remove a member (3), but not an assistant (1) or another keeper.
        const std::int32_t family = familyId;
        buttons.Add(MobileUi::Action(T::Text("Remove from family", "Exclure de la famille"), [this, family, id, name] {
            app_.notices->QueueDialog(
                T::Text("Remove " + name + " from the family?", "Exclure " + name + " de la famille ?"),
                "%Familydismiss " + name, std::nullopt, false, [this, family, id, name] {
                    // Looked up again because the member may have left or changed rank while the
                    // question stood. The name is compared too, since the command identifies the
                    // member by name alone.
                    const FamilyMember* now = FindFamilyMember(id);
                    return familyId == family && CanManageFamily(RemovePermission) && now && now->Name == name &&
                           now->Role > familyRole;
                });
        }));
    }
    if (familyRole == 0) {
        // A family has at most two assistants, so the promotion is offered only while there are
        // none or one.
        const bool assistantOpen = CountRole(1) <= 1;
        switch (member->Role) {
            case 1:
                // Leadership is offered to assistants only; a keeper or member has to be made
                // assistant first.
                AddRankChange(buttons, *member, 0, T::Text("Transfer leadership", "Transférer la direction"));
                AddRankChange(buttons, *member, 2, T::Text("Make keeper", "Nommer gardien"));
                AddRankChange(buttons, *member, 3, T::Text("Make member", "Nommer membre"));
                break;
            case 2:
                if (assistantOpen) AddRankChange(buttons, *member, 1, T::Text("Make assistant", "Nommer assistant"));
                AddRankChange(buttons, *member, 3, T::Text("Make member", "Nommer membre"));
                break;
            case 3:
                if (assistantOpen) AddRankChange(buttons, *member, 1, T::Text("Make assistant", "Nommer assistant"));
                AddRankChange(buttons, *member, 2, T::Text("Make keeper", "Nommer gardien"));
                break;
            default:
                break;
        }
    }
    buttons.Add(MobileUi::Action(T::Text("Back to family", "Retour à la famille"),
                                 [this] { ShowFamilyPage(FamilyPage::Roster); }));
    body.Add(std::move(list));
}

// `role` is the new rank, member.Role the one it replaces. Making member 57 a keeper queues the
// command "fmg 2 57" behind a yes/no question.
void Family::AddRankChange(ui::Element& list, const FamilyMember& member, std::int32_t role, std::string label) {
    const std::int32_t family = familyId;
    const std::uint32_t id = member.Id;
    const std::int32_t drawnRole = member.Role;
    const std::string name = member.Name;
    list.Add(MobileUi::Action(std::move(label), [this, family, id, drawnRole, role, name] {
        app_.notices->QueueDialog(
            T::Text("Apply this rank change to " + name + "?", "Modifier le rang de " + name + " ?"),
            Text::Format("fmg {0} {1}", role, id), std::nullopt, false, [this, family, id, drawnRole, role] {
                // The condition holds only while the player is head of the same family and the
                // member still has the rank shown when the button was drawn. For role 1 the count
                // is taken again, as the second assistant may have been named meanwhile.
                const FamilyMember* now = FindFamilyMember(id);
                return familyId == family && familyRole == 0 && now && now->Role == drawnRole &&
                       (role != 1 || CountRole(1) < 2);
            });
    }));
}

// Replaces the page's content with the editor inside the same body. familyPage is untouched, so
// RefreshFamilyWindow brings the page back after Save or Cancel.
void Family::EditFamilyMessage(bool notice) {
    if (!familyBody) return;
    familyBody->Clear();
    // May be null when the roster lacks the player; the daily message then starts empty.
    const FamilyMember* own = OwnMember();
    const auto field = MobileUi::Field(*familyBody, notice ? "Notice" : "Daily message",
                                       notice ? familyNotice : (own ? own->Message : std::string()));
    field->SetMaxLength(notice ? NoticeLimit : DailyMessageLimit);
    auto actions = MobileUi::Element("actions family-actions");
    actions->Add(MobileUi::Action("Save", [this, notice, field] {
        const std::string text(Text::TrimAscii(field->Value()));
        // The daily message is measured again after trimming, in bytes: one of 62 bytes exceeds
        // the limit of 60, and Save returns with the editor still open.
        if (!notice && text.size() > DailyMessageLimit) return;
        // An empty text is encoded as "%20", so clearing a message still sends an argument. The
        // refresh draws the stored texts, not the one just sent.
        app_.SendWindowPacket((notice ? "family_notice " : "family_sentence ") + EncodeFamilyText(text));
        RefreshFamilyWindow();
    }));
    actions->Add(MobileUi::Action("Cancel", [this] { RefreshFamilyWindow(); }));
    familyBody->Add(std::move(actions));
}

// Repeats the permission and family tests because the conversation may have been drawn before
// either changed; if one fails, the tap does nothing.
void Family::InspectFamilyApplicant(std::int64_t thread) {
    const auto found = familyApplications.find(thread);
    if (!CanManageFamily(ApplicationsPermission) || found == familyApplications.end() ||
        found->second.FamilyId != familyId) {
        return;
    }
    // The sheet is opened with the command for the discussion, not for the player: thread 12 gives
    // "cmtinspect 12".
    app_.playerSheet->OpenPlayerSheet(found->second.Applicant, found->second.Name,
                                      Text::Format("cmtinspect {0}", thread));
}

}  // namespace quorvel
