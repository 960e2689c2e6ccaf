// The family's progress and administration pages, and the application conversation they share with the
// community window.
#include "app/MobileApp.h"
#include "app/MobileLanguage.h"
#include "app/MobileUi.h"
#include "content/MobileContentAssets.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/controls/Toggle.h"
#include "social/Family.h"

namespace quorvel {

namespace {

using T = MobileLanguage;

}  // namespace

// Appends to familyBody the steps whose Tab equals familyProgressTab, so the labels' positions
// must agree with the Tab values: 0 Missions, 1 Achievements, 2 Bonuses. It neither clears nor
// checks familyBody; RefreshFamilyWindow does both before it calls here.
void Family::ShowFamilyProgress() {
    AddFamilyTabs({"Missions", "Achievements", "Bonuses"}, familyProgressTab, [this](std::int32_t tab) {
        familyProgressTab = tab;
        RefreshFamilyWindow();
    });
    auto list = MobileApp::QuestScroll("family-progress-list");
    bool any = false;
    for (const ProgressStep& step : familyProgress) {
        if (step.Tab != familyProgressTab) continue;
        any = true;
        auto row = MobileUi::Element("family-progress-row");
        auto icon = std::make_shared<ui::Image>();
        icon->SetScaleMode(ui::ScaleMode::Fit);
        icon->SetTexture(MobileContentAssets::LoadBuiltInTexture(Text::Format("Quorvel/Family/{0}", step.Icon)));
        row->Add(std::move(icon));
        auto text = MobileUi::Element("family-progress-text");
        text->Add(MobileUi::PlainText(step.Title, "game-pane-title"));
        text->Add(MobileUi::PlainText(step.Description, "quest-step-copy"));
        // A goal of zero or less leaves the count empty; Current 3 with Goal 10 gives "3 / 10".
        const std::string count =
            step.Goal > 0 ? Text::Format("{0:N0} / {1:N0}", step.Current, step.Goal) : std::string();
        // A complete step shows neither count nor reward. An open one shows the reward line when
        // it has a goal or a reward, so Goal 10 without a reward still reads "0 Family XP"; with
        // neither, the line is left out.
        if (step.Complete) {
            text->Add(MobileUi::PlainText("Complete", "family-detail"));
        } else if (step.Reward > 0 || !count.empty()) {
            text->Add(
                MobileUi::PlainText(Text::Format("{0}     {1:N0} Family XP", count, step.Reward), "family-detail"));
        }
        row->Add(std::move(text));
        list->Content().Add(std::move(row));
    }
    // The flag is needed because familyProgress can hold steps while none of them belongs to this
    // tab.
    if (!any) list->Content().Add(MobileUi::PlainText("No entries.", "game-pane-title"));
    familyBody->Add(std::move(list));
    familyBody->Add(MobileUi::Action(
        "Back to family", [this] { ShowFamilyPage(FamilyPage::Roster); }, "family-small-button"));
}

// The three tabs are drawn for every rank. Where a permission is missing, the page says so in
// place of the content, here for the history and in ShowFamilyApplications for the applications.
void Family::ShowFamilyAdmin() {
    AddFamilyTabs({"Permissions", "Applications", "History"}, familyAdminTab, [this](std::int32_t tab) {
        familyAdminTab = tab;
        // The command goes out on each tap of the tab, not on each redraw; the refresh below draws
        // whatever familyApplications holds at that moment.
        if (tab == 1 && CanManageFamily(ApplicationsPermission)) app_.SendWindowPacket("cmtlist");
        RefreshFamilyWindow();
    });
    auto list = MobileApp::QuestScroll("family-admin-list");
    // Added first: the applications' conversation puts its composer below the list.
    familyBody->Add(list);
    if (familyAdminTab == 0) {
        ShowFamilyPermissions(list->Content());
    } else if (familyAdminTab == 1) {
        ShowFamilyApplications(list->Content());
    } else if (!CanManageFamily(HistoryPermission)) {
        list->Content().Add(MobileUi::PlainText("Your rank cannot view family history.", "game-pane-title"));
    } else if (familyHistory.empty()) {
        list->Content().Add(MobileUi::PlainText("No family history.", "game-pane-title"));
    } else {
        for (const HistoryEntry& entry : familyHistory) {
            list->Content().Add(MobileUi::PlainText(FamilyHistoryLine(entry), "family-detail"));
        }
    }
    familyBody->Add(MobileUi::Action(
        "Back to family", [this] { ShowFamilyPage(FamilyPage::Roster); }, "family-small-button"));
}

void Family::ShowFamilyPermissions(ui::Element& list) {
    // Toggles change only this copy, so a redraw before saving, even one caused by tapping a tab,
    // brings back the masks in familyPermissions.
    workingPermissions_ = familyPermissions;
    auto header = MobileUi::Element("game-grid-row family-permission-row");
    header->Add(MobileUi::PlainText("Permission", "family-permission-name"));
    // The headings count roles from 1 while the masks count from 0: the column of role 1 edits
    // workingPermissions_[0].
    for (std::int32_t role = 1; role <= 3; ++role) {
        header->Add(MobileUi::PlainText(RoleName(role), "family-permission-rank"));
    }
    list.Add(std::move(header));
    // Role 0 is the head. Other ranks see the same table with its toggles disabled and no save
    // button.
    const bool head = familyRole == 0;
    for (std::size_t i = 0; i < MobileApp::FamilyPermissions.size(); ++i) {
        // A permission's bit comes from its place in the list: entry 0 is 1 (InvitePermission),
        // entry 6 is 64 (ApplicationsPermission). Reordering MobileApp::FamilyPermissions would
        // therefore put names beside the wrong bits.
        const std::int32_t bit = 1 << i;
        auto row = MobileUi::Element("game-grid-row family-permission-row");
        if (i % 2 == 0) row->AddClass("game-grid-stripe");
        row->Add(MobileUi::PlainText(std::string(MobileApp::FamilyPermissions[i]), "family-permission-name"));
        for (std::size_t role = 0; role < workingPermissions_.size(); ++role) {
            auto toggle = std::make_shared<ui::Toggle>("", (workingPermissions_[role] & bit) != 0);
            toggle->AddClass("family-permission-rank");
            toggle->SetEnabled(head);
            toggle->SetValueChanged([this, role, bit](bool on) {
                // Changes one bit and keeps the rest: mask 5 with bit 4 switched off becomes 1.
                workingPermissions_[role] = on ? (workingPermissions_[role] | bit) : (workingPermissions_[role] & ~bit);
            });
            row->Add(std::move(toggle));
        }
        list.Add(std::move(row));
    }
    if (head) {
        list.Add(MobileUi::Action(
            "Save permissions",
            [this] {
                // The masks are read at the tap, so they include every toggle since the draw. All
                // three are sent together, changed or not, and familyPermissions itself stays as
                // it was.
                app_.SendWindowPacket(Text::Format("family_permissions {0} {1} {2}", workingPermissions_[0],
                                                   workingPermissions_[1], workingPermissions_[2]));
            },
            "family-small-button"));
    }
}

void Family::ShowFamilyApplications(ui::Element& list) {
    if (!CanManageFamily(ApplicationsPermission)) {
        list.Add(MobileUi::PlainText("Your rank cannot manage applications.", "game-pane-title"));
        return;
    }
    // A discussion that isn't in the map, or belongs to another family, counts as not open, and
    // the list is drawn instead.
    const auto open = familyApplications.find(familyApplication);
    if (open != familyApplications.end() && open->second.FamilyId == familyId) {
        AddApplicationConversation(list, *familyBody, open->second.Name, open->second.Status, true,
                                   [this] { RefreshFamilyWindow(); });
        return;
    }
    bool any = false;
    // The map is sorted by thread number, so walking it backwards puts the highest number first.
    for (auto thread = familyApplications.rbegin(); thread != familyApplications.rend(); ++thread) {
        const FamilyApplication& application = thread->second;
        if (application.FamilyId != familyId) continue;
        any = true;
        const std::int64_t id = thread->first;
        const std::string label = application.Unread > 0
                                      ? Text::Format("{0} ({1} unread)", application.Name, application.Unread)
                                      : application.Name;
        auto button = MobileUi::Action(
            label,
            [this, id] {
                // Closing comes first because it forgets the open discussion; after the next line
                // it would wipe the number just set. It also keeps a draft from one discussion out
                // of another.
                CloseFamilyApplication();
                familyApplication = id;
                app_.SendWindowPacket(Text::Format("cmthist {0}", id));
                app_.SendWindowPacket(Text::Format("cmtread {0}", id));
                RefreshFamilyWindow();
            },
            "quest-row");
        // The label holds an applicant's name, which must appear as typed and not be read as
        // markup.
        button->SetRichText(false);
        list.Add(std::move(button));
    }
    if (!any) list.Add(MobileUi::PlainText("No applications.", "game-pane-title"));
}

// Draws the discussion that familyApplication names, so the caller sets that first. Messages go
// into the list, the composer and buttons into the footer, and `refresh` must redraw the caller's
// own window.
void Family::AddApplicationConversation(ui::Element& list, ui::Element& footer, const std::string& title,
                                        std::int32_t status, bool officer, std::function<void()> refresh) {
    // Copied for the buttons, which then keep acting on the discussion they were drawn for.
    const std::int64_t thread = familyApplication;
    list.Add(MobileUi::PlainText(title, "game-pane-title"));
    for (const auto& [id, message] : applicationMessages) {
        list.Add(MobileUi::PlainText(message.first + ": " + message.second, "quest-step-copy"));
    }
    auto actions = MobileUi::Element("actions family-actions");
    actions->Add(MobileUi::Action("Discussions", [this, refresh] {
        // Once closed, no discussion is open, so the refresh draws the list of discussions.
        CloseFamilyApplication();
        refresh();
    }));
    if (officer && CanManageFamily(ApplicationsPermission)) {
        actions->Add(MobileUi::Action(T::Text("Inspect applicant", "Examiner le personnage"),
                                      [this, thread] { InspectFamilyApplicant(thread); }));
    }
    // Any other status leaves the conversation readable but without a composer.
    if (status == 0 || status == 1) {
        const auto field = MobileUi::Field(footer, "Message", applicationDraft);
        field->SetMaxLength(200);
        // Each edit is stored in applicationDraft, which fills the field on the next draw, so a
        // redraw doesn't lose unsent text.
        field->SetValueChanged([this](const std::string&, const std::string& value) { applicationDraft = value; });
        actions->Add(MobileUi::Action("Send", [this, thread, field] {
            const std::string text(Text::TrimAscii(applicationDraft));
            if (text.empty()) return;
            // Escaping keeps spaces and line breaks in the message from being read as parts of the
            // command.
            app_.SendWindowPacket(Text::Format("cmmsg {0} {1}", thread, Text::UrlEscape(text)));
            // The draft is cleared separately because setting the field without notifying skips
            // the callback that would update it.
            applicationDraft.clear();
            field->SetValueWithoutNotify("");
        }));
    }
    if (status == 0 && officer) {
        // Held weakly because the bar owns the button and the button owns this callback; a strong
        // reference would close a cycle and the bar would never be freed.
        const std::weak_ptr<ui::Element> row = actions;
        actions->Add(MobileUi::Action(
            "Invite", [this, thread] { app_.SendWindowPacket(Text::Format("cmtinvite {0}", thread)); }));
        // The first tap sends nothing: it swaps the bar's buttons for a confirmation. "Keep
        // application" runs `refresh`, which rebuilds the conversation with its usual buttons.
        actions->Add(MobileUi::Action("Decline", [this, thread, row, refresh] {
            const ElementRef bar = row.lock();
            if (!bar) return;
            // Hidden, not removed: this button is running its own tap.
            for (const ElementRef& button : bar->Children()) button->Style().SetDisplay(ui::Display::None);
            bar->Add(MobileUi::Action("Keep application", refresh));
            bar->Add(MobileUi::Action(
                "Confirm decline", [this, thread] { app_.SendWindowPacket(Text::Format("cmtdecline {0}", thread)); },
                "game-menu-leave"));
        }));
    }
    footer.Add(std::move(actions));
}

}  // namespace quorvel
