/*
 * Runs the community window: builds its tabs, controls and rows, and keeps the raid, family and
 * group listings that packets change. OpenCommunity draws the window and then subscribes with
 * "cmsub 1"; CloseCommunity drops the listings and element references. HandleCommunityPacket
 * stores what a packet carries and redraws when the page on show is affected. Discussion threads
 * are held by the Family object, so their packets lead here to a redraw or to opening the awaited
 * thread, and a redraw shows a change once Family has applied it.
 */
#include "social/Community.h"

#include <algorithm>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileUi.h"
#include "content/MobileContentAssets.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ScrollView.h"
#include "social/Family.h"

namespace quorvel {
namespace {

// Each name serves twice: as the tab's label and, after "community-tab-", as the element name by
// which SelectCommunityPage finds the tab again.
constexpr std::pair<Community::CommunityPage, const char*> CommunityPages[] = {
    {Community::CommunityPage::Raids, "Raids"},
    {Community::CommunityPage::Family, "Family"},
    {Community::CommunityPage::Groups, "Groups"},
    {Community::CommunityPage::Discussions, "Discussions"}};

}  // namespace

// The code is an index into the table. With three reasons, code 2 gives the last one, while 3 or
// -1 gives "Unavailable.".
std::string Community::Reason(std::span<const std::string_view> reasons, std::int32_t code) {
    if (code < 0 || static_cast<std::size_t>(code) >= reasons.size()) return "Unavailable.";
    return std::string(reasons[static_cast<std::size_t>(code)]);
}

std::string Community::FamilyRecruitmentBlock(std::int32_t code) {
    // Code 0 means not blocked; its empty text makes CommunityRow leave out the reason line. Code
    // 1 gives "Family is full.", and 5 is past the end.
    constexpr std::array<std::string_view, 5> Blocks{"", "Family is full.", "Blacklist conflict.",
                                                     "Already in a family.", "Your family."};
    if (code < 0 || static_cast<std::size_t>(code) >= Blocks.size()) return "Discussion unavailable.";
    return std::string(Blocks[static_cast<std::size_t>(code)]);
}

std::shared_ptr<const ui::Texture> Community::CommunityIcon(std::int32_t icon) {
    return MobileContentAssets::LoadBuiltInTexture(Text::Format("Quorvel/Items/Icons/{0}", icon));
}

std::string Community::OfficerLine(std::span<const std::string> officers) {
    std::string line;
    for (const std::string& officer : officers) {
        const std::vector<std::string> parts = Text::Split(officer, '|');
        // A malformed officer is skipped without losing the others: "45|Ann", "x", "50|Bo" gives
        // "Ann Lv. 45 · Bo Lv. 50".
        if (parts.size() != 2) continue;
        // Tests the text built so far, not the position, so a skipped first officer leaves no
        // leading separator.
        if (!line.empty()) line += " · ";
        line += parts[1] + " Lv. " + parts[0];
    }
    return line;
}

std::string Community::DiscussionTitle() const {
    return communityUnread > 0 ? Text::Format("Discussions ({0})", communityUnread) : std::string("Discussions");
}

// Leaves communityPage and communityUnread as they are: the unread count is also updated while the
// window is closed. With the element references reset, the refresh methods return at once.
void Community::CloseCommunity() {
    if (app_.game) app_.SendWindowPacket("cmsub 0");
    communityRaids.clear();
    communityFamilies.clear();
    communityGroups.clear();
    communityWindow.reset();
    communityControls.reset();
    communityRows.reset();
    discussionTab.reset();
    highlightedRaid = 0;
    ownRaid = 0;
    viewedRaid = 0;
    communityRole = 0;
    discussFamily = 0;
    raidPublished = groupPublished = familyPublished = canPublishGroup = false;
    recruitmentText.clear();
    // Clears the open thread and its draft, so the discussions page starts from the thread list
    // next time.
    app_.family->CloseFamilyApplication();
}

void Community::OpenCommunity(CommunityPage page, std::uint64_t raidId) {
    const ElementRef body = app_.gameWindows->OpenWindow(GameMenuPanel::Community, "Community", 575);
    if (!body) return;
    // Must be set before SelectCommunityPage runs, which looks up the tabs inside this element.
    communityWindow = body;
    if (auto sheet = MobileUi::LoadStyleSheet(CommunityStyleSheet)) body->AddStyleSheet(std::move(sheet));
    body->AddClass("community-body");
    auto tabs = MobileUi::Element("actions community-tabs");
    for (const auto& [tabPage, name] : CommunityPages) {
        auto tab = MobileUi::Action(name, [this, page = tabPage] { SelectCommunityPage(page); });
        tab->SetName(std::string("community-tab-") + name);
        // Kept so that the unread count can be written into the label later without a lookup.
        if (tabPage == CommunityPage::Discussions) discussionTab = tab;
        tabs->Add(std::move(tab));
    }
    body->Add(std::move(tabs));
    communityControls = MobileUi::Element("community-controls");
    body->Add(communityControls);
    auto rows = MobileApp::QuestScroll("community-rows");
    rows->AddClass("game-pane");
    communityRows = rows;
    body->Add(std::move(rows));
    // Set before the page is selected, because ShowRaidRows reads it while building the rows.
    highlightedRaid = raidId;
    SelectCommunityPage(page);
    // Sent after the window is built: HandleCommunityPacket ignores listing packets until
    // communityRows is set.
    app_.SendWindowPacket("cmsub 1");
}

void Community::SelectCommunityPage(CommunityPage page) {
    // Leaving the discussions closes the open thread. Tapping the Discussions tab while already
    // there keeps the conversation open.
    if (communityPage == CommunityPage::Discussions && page != CommunityPage::Discussions) {
        app_.family->CloseFamilyApplication();
    }
    communityPage = page;
    // The tab of the page shown stands out, as on the other windows' tab rows.
    for (const auto& [tabPage, name] : CommunityPages) {
        if (!communityWindow) break;
        if (auto* tab = communityWindow->Query<ui::Button>(std::string("community-tab-") + name)) {
            tab->EnableClass("quest-selected", tabPage == page);
        }
    }
    // The thread list is asked for again on every tap of its tab.
    if (page == CommunityPage::Discussions) app_.SendWindowPacket("cmtlist");
    RefreshCommunityControls();
    RefreshCommunityRows();
}

void Community::HandleCommunityPacket(const GamePacket& fields) {
    // Handled before the window check below, so the unread count stays current while another
    // panel, or none, is open.
    if (fields.Is("cmnotify")) {
        if (fields.Count() != 2) return;
        // A missing number or a negative one counts as no unread messages.
        communityUnread = std::max(0, fields.TryInt(1).value_or(0));
        if (discussionTab) discussionTab->SetText(DiscussionTitle());
        return;
    }
    if (app_.gameWindows->Panel() != GameMenuPanel::Community || !communityRows) return;
    const bool onDiscussions = communityPage == CommunityPage::Discussions;
    if (fields.Is("cmt")) {
        if (!onDiscussions) return;
        const auto thread = Text::TryParseLong(fields[1]);
        // Completes the "Discuss" button of a family row: tapping it for family 7 sets
        // discussFamily to 7, and the next "cmt" packet with 7 in field 2 opens the thread named
        // in field 1.
        if (fields.Count() == 10 && discussFamily != 0 && fields.Int(2) == discussFamily && thread) {
            // Cleared before opening, so later "cmt" packets of the same family redraw the page
            // instead of opening the thread again.
            discussFamily = 0;
            OpenCommunityDiscussion(*thread);
        } else {
            RefreshCommunityRows();
        }
        return;
    }
    if (fields.Is("cmm") || fields.Is("cmtd")) {
        if (onDiscussions) RefreshCommunityRows();
        return;
    }
    if (fields.Is("cmrown") && fields.Count() == 3) {
        // An unreadable id becomes 0, which stands for no raid and hides the listing button.
        ownRaid = Text::TryParseULong(fields[1]).value_or(0);
        raidPublished = fields[2] == "1";
        // The values are stored whatever page is on show, but the controls are rebuilt just on
        // their own page. SelectCommunityPage rebuilds them from the stored values when the player
        // comes back.
        if (communityPage == CommunityPage::Raids) RefreshCommunityControls();
    } else if (fields.Is("cmfown") && fields.Count() == 5) {
        communityRole = fields.Int(1);
        familyPublished = fields[2] != "0";
        // Becomes the starting text of the recruitment field.
        recruitmentText = Family::DecodeFamilyText(fields[4]);
        if (communityPage == CommunityPage::Family) RefreshCommunityControls();
    } else if (fields.Is("cmgown") && fields.Count() == 3) {
        groupPublished = fields[1] == "1";
        canPublishGroup = fields[2] == "1";
        if (communityPage == CommunityPage::Groups) RefreshCommunityControls();
    } else if (fields.Is("cmrm")) {
        const std::uint64_t raid = Text::TryParseULong(fields[1]).value_or(0);
        const auto found = communityRaids.find(raid);
        const std::int32_t members = fields.Int(3);
        // Counted without overflow: the packet holds exactly the members it announces.
        if (fields.Count() < 4 || raid == 0 || raid != viewedRaid || found == communityRaids.end() ||
            found->second.Revision != fields.Int(2) || members < 0 ||
            fields.Count() - 4 != static_cast<std::size_t>(members)) {
            return;
        }
        ShowCommunityRaidRoster(found->second, fields);
    } else if (const auto changed = ApplyListingPacket(fields); changed && *changed == communityPage) {
        RefreshCommunityRows();
    }
}

// Each listing has three packets: one adds or replaces an entry, one ending in "d" removes it, one
// ending in "clr" empties the map. A malformed packet changes nothing and yields no page. Removing
// an unknown id still reports its page, which costs one needless redraw.
std::optional<Community::CommunityPage> Community::ApplyListingPacket(const GamePacket& fields) {
    const std::size_t count = fields.Count();
    if (fields.Is("cmr")) {
        const auto id = Text::TryParseULong(fields[1]);
        // Id 0 is refused because ownRaid, viewedRaid and highlightedRaid use it for no raid.
        if (count != 14 || !id || *id == 0) return std::nullopt;
        // The values follow the member order of RaidListing, so reordering that struct would
        // silently mix them up. Fields 2, 5 and 9 are not used.
        communityRaids[*id] = {fields.Int(3),  Family::DecodeFamilyText(fields[4]),
                               fields[6],      fields.Int(7),
                               fields.Int(8),  fields.Int(10),
                               fields.Int(11), fields.Int(12),
                               fields.Int(13)};
        return CommunityPage::Raids;
    }
    if (fields.Is("cmrd")) {
        const auto id = Text::TryParseULong(fields[1]);
        if (count != 2 || !id) return std::nullopt;
        communityRaids.erase(*id);
        return CommunityPage::Raids;
    }
    if (fields.Is("cmrclr")) {
        communityRaids.clear();
        return CommunityPage::Raids;
    }
    if (fields.Is("cmf")) {
        const std::int32_t id = fields.Int(1);
        const std::int32_t officers = fields.Int(7);
        // Counted without overflow: exactly the officers announced, then the block code and the message.
        if (count < 10 || id <= 0 || officers < 0 || count - 10 != static_cast<std::size_t>(officers)) {
            return std::nullopt;
        }
        // Index of the block code. With 2 officers the packet has 12 fields: officers at 8 and 9,
        // block code at 10, message at 11.
        const std::size_t last = 8 + static_cast<std::size_t>(officers);
        communityFamilies[id] = {fields[2],
                                 fields.Int(3),
                                 fields.Int(4),
                                 Text::ParseLong(fields[5]),
                                 OfficerLine(std::span(fields.Fields()).subspan(8, last - 8)),
                                 fields.Int(last),
                                 Family::DecodeFamilyText(fields[last + 1])};
        return CommunityPage::Family;
    }
    if (fields.Is("cmfd")) {
        if (count != 2) return std::nullopt;
        communityFamilies.erase(fields.Int(1));
        return CommunityPage::Family;
    }
    if (fields.Is("cmfclr")) {
        communityFamilies.clear();
        return CommunityPage::Family;
    }
    if (fields.Is("cmg")) {
        const std::int32_t id = fields.Int(1);
        if (count != 9 || id <= 0) return std::nullopt;
        // The activity is clamped because ShowGroupRows uses it as an array index without a
        // further check.
        communityGroups[id] = {
            fields[2],     std::clamp(fields.Int(3), 0, 2),    fields.Int(4), fields.Int(5), fields.Int(6),
            fields.Int(7), Family::DecodeFamilyText(fields[8])};
        return CommunityPage::Groups;
    }
    if (fields.Is("cmgd")) {
        if (count != 2) return std::nullopt;
        communityGroups.erase(fields.Int(1));
        return CommunityPage::Groups;
    }
    if (fields.Is("cmgclr")) {
        communityGroups.clear();
        return CommunityPage::Groups;
    }
    return std::nullopt;
}

ui::Element& Community::CommunityList() const {
    // The cast is unchecked: communityRows must be set and hold the scroll view stored by
    // OpenCommunity.
    return static_cast<ui::ScrollView&>(*communityRows).Content();
}

void Community::OpenCommunityDiscussion(std::int64_t id) {
    Family& family = *app_.family;
    // Drops the messages and draft of the previous thread before the new id is set; the call also
    // resets the id, so it has to come first.
    family.CloseFamilyApplication();
    // Set before the history is requested, because Family ignores "cmm" messages whose thread is
    // not the open one.
    family.familyApplication = id;
    app_.SendWindowPacket(Text::Format("cmthist {0}", id));
    app_.SendWindowPacket(Text::Format("cmtread {0}", id));
    RefreshCommunityRows();
}

void Community::ShowCommunityDiscussions() {
    Family& family = *app_.family;
    ui::Element& rows = CommunityList();
    // Members of the recruiting family see the thread's own name, while anyone else sees the name
    // of the family.
    const auto titleOf = [&family](const Family::FamilyApplication& thread) {
        return thread.FamilyId == family.familyId ? thread.Name : thread.FamilyName;
    };
    // With no thread open, or one that has been removed, nothing is found and the list is shown
    // instead.
    const auto open = family.familyApplications.find(family.familyApplication);
    if (open != family.familyApplications.end()) {
        const bool officer = open->second.FamilyId == family.familyId && communityRole > 1;
        family.AddApplicationConversation(rows, rows, titleOf(open->second), open->second.Status, officer,
                                          [this] { RefreshCommunityRows(); });
        return;
    }
    for (auto thread = family.familyApplications.rbegin(); thread != family.familyApplications.rend(); ++thread) {
        const std::string title = titleOf(thread->second);
        // Copied for the button's callback, which can run after the map entry has gone.
        const std::int64_t id = thread->first;
        auto button = MobileUi::Action(
            thread->second.Unread > 0 ? Text::Format("{0} ({1})", title, thread->second.Unread) : title,
            [this, id] { OpenCommunityDiscussion(id); }, "quest-row");
        // Names come from packets, so markup in them is shown as plain characters.
        button->SetRichText(false);
        rows.Add(std::move(button));
    }
    // After "Discuss" is tapped and before its thread arrives, discussFamily is still set, so the
    // empty list reads as loading.
    if (family.familyApplications.empty()) {
        rows.Add(MobileUi::PlainText(discussFamily > 0 ? "Opening discussion…" : "No discussions.", "game-pane-title"));
    }
}

}  // namespace quorvel
