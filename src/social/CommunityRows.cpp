// The community window's listing rows, the raid roster and the player's own publishing controls.
#include <algorithm>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileUi.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Dropdown.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"
#include "platform/ui/controls/TextField.h"
#include "social/Community.h"
#include "social/Family.h"

namespace quorvel {

// Empties the controls and builds those of the current page from the stored state. At most one
// branch applies, so a page without rights to publish stays empty. Text typed into a field but not
// sent is lost, which is why packet handlers call this for the affected page alone.
void Community::RefreshCommunityControls() {
    if (!communityControls) return;
    ui::Element& controls = *communityControls;
    controls.Clear();
    // OpenCommunity creates the tab with its plain name; this adds the unread count.
    if (discussionTab) discussionTab->SetText(DiscussionTitle());
    if (communityPage == CommunityPage::Raids && ownRaid != 0) {
        // The callback reads raidPublished when tapped, not when built, so the command matches the
        // latest "cmrown" packet.
        controls.Add(MobileUi::Action(raidPublished ? "Unlist my raid" : "List my raid",
                                      [this] { app_.SendWindowPacket(raidPublished ? "cmrpub 0" : "cmrpub 1"); }));
    } else if (communityPage == CommunityPage::Family && communityRole == 3) {
        // Role 3 alone gets the recruitment form, filled with the text from the last "cmfown"
        // packet.
        const auto field = MobileUi::Field(controls, "Recruitment", recruitmentText);
        // The limit applies to the text as typed; escaping can make the sent command longer.
        field->SetMaxLength(PostLimit);
        auto actions = MobileUi::Element("actions");
        actions->Add(MobileUi::Action(familyPublished ? "Update post" : "Publish", [this, field] {
            const std::string text(Text::TrimAscii(field->Value()));
            if (Text::IsBlank(text)) return;
            // Escaping keeps spaces inside the text from being taken for the spaces that separate
            // the words of a command.
            app_.SendWindowPacket("cmfpub " + Text::UrlEscape(text));
        }));
        if (familyPublished) actions->Add(MobileUi::Action("Unlist", [this] { app_.SendWindowPacket("cmfdel"); }));
        controls.Add(std::move(actions));
    } else if (communityPage == CommunityPage::Groups && (canPublishGroup || groupPublished)) {
        ShowGroupControls(controls);
    }
}

void Community::ShowGroupControls(ui::Element& controls) {
    std::vector<std::string> activities(MobileApp::GroupActivities.begin(), MobileApp::GroupActivities.end());
    auto activity = std::make_shared<ui::Dropdown>("Activity", std::move(activities), 0);
    controls.Add(activity);
    auto levels = MobileUi::Element("actions");
    const auto min = MobileUi::Field(*levels, "Min. level", "1", ui::KeyboardKind::Number);
    const auto max = MobileUi::Field(*levels, "Max. level", "99", ui::KeyboardKind::Number);
    controls.Add(std::move(levels));
    const auto description = MobileUi::Field(controls, "Description");
    description->SetMaxLength(PostLimit);
    auto actions = MobileUi::Element("actions");
    // The callback holds the dropdown and fields by shared pointer and reads them at the tap, so
    // it sends what the player last entered.
    actions->Add(MobileUi::Action("Publish", [this, activity, min, max, description] {
        const auto low = Text::TryParseInt(min->Value());
        const auto high = Text::TryParseInt(max->Value());
        const std::string text(Text::TrimAscii(description->Value()));
        // Levels must satisfy 1 <= low <= high <= 99. So 20 to 40 is sent, while 40 to 20, 0 to 50
        // or a blank description does nothing.
        if (!low || !high || *low <= 0 || *low >= 100 || *high < *low || *high >= 100 || Text::IsBlank(text)) return;
        // A negative dropdown index, meaning no choice, is sent as activity 0.
        app_.SendWindowPacket(
            Text::Format("cmgpub {0} {1} {2} {3}", std::max(activity->Index(), 0), *low, *high, Text::UrlEscape(text)));
    }));
    if (groupPublished) actions->Add(MobileUi::Action("Unlist", [this] { app_.SendWindowPacket("cmgdel"); }));
    controls.Add(std::move(actions));
}

void Community::RefreshCommunityRows() {
    if (!communityRows) return;
    auto& scroll = static_cast<ui::ScrollView&>(*communityRows);
    // Read before the rows are cleared and put back after the rebuild, so a listing packet does
    // not throw the player back to the top.
    const ui::Vec2 offset = scroll.ScrollOffset();
    CommunityList().Clear();
    switch (communityPage) {
        case CommunityPage::Raids:
            ShowRaidRows();
            break;
        case CommunityPage::Family:
            ShowFamilyRows();
            break;
        case CommunityPage::Groups:
            ShowGroupRows();
            break;
        case CommunityPage::Discussions:
            ShowCommunityDiscussions();
            // Discussions supply their own text for an empty list and do not restore the scroll
            // position, so they skip the steps below.
            return;
    }
    if (CommunityList().Children().empty()) {
        CommunityList().Add(MobileUi::PlainText("No listings.", "game-pane-title"));
    } else {
        scroll.SetScrollOffset(offset);
    }
}

void Community::ShowRaidRows() {
    // The pointers lead into communityRaids and last while its entries do. They are used just
    // within this method; the button callbacks copy the id instead.
    std::vector<std::pair<std::uint64_t, const RaidListing*>> raids;
    for (const auto& [id, raid] : communityRaids) raids.emplace_back(id, &raid);
    // Puts joinable raids first and keeps id order within both groups: ids 3 (blocked), 5 and 9
    // (open) become 5, 9, 3.
    std::stable_partition(raids.begin(), raids.end(), [](const auto& raid) { return raid.second->Block == 0; });
    for (const auto& [id, raid] : raids) {
        // A maximum level below 1 means no upper limit and is shown as 99, so 10 with 0 reads "Lv.
        // 10–99".
        const ElementRef row = CommunityRow(
            raid->Name,
            Text::Format("{0} · {1}/{2} · Lv. {3}–{4}", raid->Leader, raid->Count, raid->Capacity, raid->Min,
                         raid->Max < 1 ? 99 : raid->Max),
            Reason(MobileApp::RaidBlock, raid->Block), "Join", raid->Block == 0,
            [this, id = id] { app_.SendWindowPacket(Text::Format("cmrjoin {0}", id)); }, raid->Seal);
        // Stays enabled for blocked raids too. viewedRaid is set before the request, because a
        // roster for any other raid is ignored.
        row->Add(MobileUi::Action("Members", [this, id = id] {
            viewedRaid = id;
            app_.SendWindowPacket(Text::Format("cmrmem {0}", id));
        }));
        if (id == highlightedRaid) {
            row->AddClass("game-grid-stripe");
            const std::weak_ptr<ui::Element> target = row;
            // Scrolling is scheduled rather than done here, since RefreshCommunityRows restores
            // the old offset right after this method and would undo it.
            communityRows->Schedule(
                [this, target] {
                    // Another rebuild may have removed the row before the callback runs; the weak
                    // reference then yields null and nothing scrolls.
                    const ElementRef shown = target.lock();
                    if (shown && communityRows) static_cast<ui::ScrollView&>(*communityRows).ScrollTo(*shown);
                },
                0);
        }
    }
}

void Community::ShowFamilyRows() {
    std::vector<std::pair<std::int32_t, const FamilyListing*>> posts;
    for (const auto& [id, post] : communityFamilies) posts.emplace_back(id, &post);
    // Posts open to the player come first, then newer before older. Open posts published at 100
    // and 200 and a blocked one at 300 appear as 200, 100, 300. Equal posts keep id order.
    std::stable_sort(posts.begin(), posts.end(), [](const auto& a, const auto& b) {
        if ((a.second->Block == 0) != (b.second->Block == 0)) return a.second->Block == 0;
        return a.second->Published > b.second->Published;
    });
    for (const auto& [id, post] : posts) {
        CommunityRow(
            Text::Format("{0} · Lv. {1} · {2} members", post->Name, post->Level, post->Members),
            post->Officers + "\n" + post->Message, FamilyRecruitmentBlock(post->Block), "Discuss", post->Block == 0,
            [this, id = id] {
                // Set before the page changes, so the empty list reads "Opening discussion…" and
                // the matching "cmt" packet opens the thread.
                discussFamily = id;
                SelectCommunityPage(CommunityPage::Discussions);
                app_.SendWindowPacket(Text::Format("cmtopen {0}", id));
            },
            0);
    }
}

void Community::ShowGroupRows() {
    std::vector<std::pair<std::int32_t, const GroupListing*>> groups;
    for (const auto& [id, group] : communityGroups) groups.emplace_back(id, &group);
    // Groups that can be requested come first, with id order kept inside both parts.
    std::stable_partition(groups.begin(), groups.end(), [](const auto& group) { return group.second->Block == 0; });
    for (const auto& [id, group] : groups) {
        // The activity index relies on the clamp to 0 to 2 made in ApplyListingPacket.
        CommunityRow(
            Text::Format("{0} · {1} · {2}/3", group->Leader,
                         MobileApp::GroupActivities[static_cast<std::size_t>(group->Activity)], group->Members),
            Text::Format("Lv. {0}–{1}\n{2}", group->Min, group->Max, group->Message),
            Reason(MobileApp::GroupBlock, group->Block), "Request", group->Block == 0,
            [this, id = id] { app_.SendWindowPacket(Text::Format("cmgreq {0}", id)); }, 0);
    }
}

// Builds one listing row and appends it to the list, so call order is display order. The row is
// returned so the caller can extend it, as ShowRaidRows does with its "Members" button.
ElementRef Community::CommunityRow(const std::string& name, const std::string& description, const std::string& reason,
                                   const std::string& action, bool available, std::function<void()> activate,
                                   std::int32_t icon) {
    auto row = MobileUi::Element("game-pane community-row");
    auto title = MobileUi::Element("community-row-title");
    // An icon of 0 or less means none, and a texture that fails to load leaves the title without a
    // picture.
    if (icon > 0) {
        if (auto texture = CommunityIcon(icon)) {
            auto image = std::make_shared<ui::Image>();
            image->AddClass("community-small-icon");
            image->SetScaleMode(ui::ScaleMode::Fit);
            // Keeps the picture from taking pointer events.
            image->SetPickingMode(ui::PickingMode::Ignore);
            image->SetTexture(std::move(texture));
            title->Add(std::move(image));
        }
    }
    title->Add(MobileUi::PlainText(name, "game-pane-title"));
    row->Add(std::move(title));
    row->Add(MobileUi::PlainText(description, "quest-step-copy"));
    if (!reason.empty()) row->Add(MobileUi::PlainText(reason, "community-block-reason"));
    auto button = MobileUi::Action(action, std::move(activate));
    // A blocked entry keeps its button visible but disabled, next to the reason.
    button->SetEnabled(available);
    row->Add(std::move(button));
    CommunityList().Add(row);
    return row;
}

// Replaces the raid rows with the members of one raid. HandleCommunityPacket has already checked
// the raid, revision and member count. The next rebuild of the rows replaces the roster in turn.
void Community::ShowCommunityRaidRoster(const RaidListing& raid, const GamePacket& fields) {
    ui::Element& rows = CommunityList();
    rows.Clear();
    rows.Add(MobileUi::PlainText(raid.Name, "game-pane-title"));
    // Fields 0 to 3 hold the packet kind, raid id, revision and member count.
    for (std::size_t i = 4; i < fields.Count(); ++i) {
        // The limit of 3 leaves bars inside a name intact: "12|40|A|B" shows as "A|B · Lv. 40".
        const std::vector<std::string> parts = Family::SplitFamilyField(fields[i], 3);
        // A member is "id|level|name": the name and the level are the last two parts.
        if (parts.size() != 3) continue;
        rows.Add(MobileUi::PlainText(parts[2] + " · Lv. " + parts[1], "quest-step-copy"));
    }
    rows.Add(MobileUi::Action("Back to raids", [this] {
        // Reset first, so a roster that arrives late no longer replaces the list.
        viewedRaid = 0;
        RefreshCommunityRows();
    }));
}

}  // namespace quorvel
