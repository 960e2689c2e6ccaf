/*
 * Turns family packets into the state behind the family window and answers questions about it,
 * such as rights, member lookup and roster order. HandleFamilyWindowPacket lets ApplyFamilyPacket
 * change the state and, if it did, schedules one deferred refresh. The roster has two sources: the
 * detailed "fmanage" packet and the simpler "gmbr", which is ignored once the former has been
 * read. Application threads are kept apart from the family's own data: ClearFamily leaves them
 * alone, while ResetFamilyWindow drops them too.
 */
#include "social/Family.h"

#include <algorithm>
#include <string_view>

#include "app/MobileApp.h"
#include "app/MobileNotices.h"
#include "platform/core/Collation.h"
#include "platform/core/DeviceCulture.h"
#include "platform/core/Text.h"
#include "platform/scene/Sprite.h"
#include "platform/ui/Element.h"
#include "social/MobileChatText.h"

namespace quorvel {

Family::~Family() = default;

// Splits at bars into at most limit parts, the last of which keeps any remaining bars: "a|b|c|d"
// with limit 3 gives "a", "b", "c|d". Empty text, or a limit of 0 or 1, gives a single part.
std::vector<std::string> Family::SplitFamilyField(std::string_view text, std::size_t limit) {
    std::vector<std::string> parts;
    while (parts.size() + 1 < limit) {
        const std::size_t bar = text.find('|');
        if (bar == std::string_view::npos) break;
        parts.emplace_back(text.substr(0, bar));
        text.remove_prefix(bar + 1);
    }
    parts.emplace_back(text);
    return parts;
}

std::string Family::DecodeFamilyText(std::string_view value) {
    // Unescapes before trimming, so escaped spaces at the ends go too: "%20Hi%20" becomes "Hi".
    return std::string(Text::TrimAscii(Text::UrlUnescape(value)));
}

std::string Family::EncodeFamilyText(std::string_view text) {
    // Empty text is sent as an escaped space so the command keeps its word; DecodeFamilyText trims
    // it back to empty.
    return text.empty() ? std::string("%20") : Text::UrlEscape(text);
}

// A role outside the table gives an empty name.
std::string Family::RoleName(std::int32_t role) {
    if (role < 0 || role >= static_cast<std::int32_t>(MobileApp::FamilyRoles.size())) return {};
    return std::string(MobileApp::FamilyRoles[static_cast<std::size_t>(role)]);
}

// Folds the ranks of "gmbr" into the four roles: 0 stays 0, 1 and 2 become 1, 3 to 5 become 2, and
// 6 or more become 3. ReadFamilyRoster rejects negative ranks beforehand.
std::int32_t Family::RankRole(std::int32_t rank) {
    if (rank == 0) return 0;
    if (rank <= 2) return 1;
    if (rank <= 5) return 2;
    return 3;
}

bool Family::CanManageFamily(std::int32_t permission) const {
    // Must come before the role test: ClearFamily sets the role to 0, which would otherwise grant
    // everything to a player without a family.
    if (familyId <= 0) return false;
    if (familyRole == 0) return true;
    if (familyRole < 0 || familyRole > 3) return false;
    // Role 0 may do everything, while roles 1 to 3 use the bit mask at role - 1. For role 2 with
    // mask 6, permission 4 is granted (6 & 4 = 4) and permission 1 is not.
    return (familyPermissions[static_cast<std::size_t>(familyRole - 1)] & permission) != 0;
}

void Family::CloseFamilyApplication() {
    familyApplication = 0;
    applicationMessages.clear();
    applicationDraft.clear();
}

// Recognizes a family invitation among dialog packets and queues it as a notice. It returns false,
// with nothing queued, for any packet that does not match exactly.
bool Family::HandleFamilyInvitationPacket(const GamePacket& fields) {
    constexpr std::string_view AcceptPrefix = "#gjoin^1^";
    if (!fields.Is("dlgi") || fields.Count() != 5 || fields[3] != "FAMILY_JOIN_REQUEST") return false;
    if (!fields[1].starts_with(AcceptPrefix)) return false;
    const auto family = Text::TryParseUInt(std::string_view(fields[1]).substr(AcceptPrefix.size()));
    // Both answers must name the same family: "#gjoin^1^42" to accept goes with "#gjoin^2^42" to
    // decline.
    if (!family || *family == 0 || fields[2] != Text::Format("#gjoin^2^{0}", *family)) return false;
    app_.notices->QueueDialog(MobileNotices::LocalizedNotice(fields, 3), fields[1], fields[2], false,
                              [this] { return familyId == 0; });
    return true;
}

void Family::HandleFamilyWindowPacket(const GamePacket& fields) {
    if (ApplyFamilyPacket(fields)) ScheduleFamilyRefresh();
}

// Returns true when the window should be redrawn; unknown or rejected packets return false.
bool Family::ApplyFamilyPacket(const GamePacket& fields) {
    const std::size_t count = fields.Count();
    if (fields.Is("fmanage")) {
        ReadManagedFamily(fields);
        RefreshFamilyMemberCommands();
        return true;
    }
    if (fields.Is("gmbr")) {
        // The managed roster carries experience and online state, which "gmbr" lacks, so it must
        // not be overwritten.
        if (managedFamilyRoster) return false;
        ReadFamilyRoster(fields);
        return true;
    }
    if (fields.Is("gmsg")) {
        if (count < 2) return false;
        ReadDailyMessages(fields);
        return true;
    }
    if (fields.Is("ginfo")) {
        // Any other field count resets the requirement to 0.
        familyXpRequired = count == 10 ? fields.Int(9) : 0;
        return true;
    }
    if (fields.Is("fprogress")) return ReadFamilyProgress(fields);
    if (fields.Is("cmt")) {
        const auto thread = Text::TryParseLong(fields[1]);
        const auto applicant = Text::TryParseUInt(fields[4]);
        if (count < 10 || !thread || !applicant) return false;
        familyApplications[*thread] = {
            fields.Int(2), fields.Int(6), *applicant, DecodeFamilyText(fields[5]), DecodeFamilyText(fields[3]),
            fields.Int(9)};
        return true;
    }
    if (fields.Is("cmm")) {
        const auto message = Text::TryParseLong(fields[2]);
        // Messages are kept for the open thread alone; those of other threads are dropped.
        if (count < 7 || familyApplication <= 0 || Text::TryParseLong(fields[1]) != familyApplication || !message) {
            return false;
        }
        // Stored by message id, so a message sent twice replaces itself instead of appearing
        // twice.
        applicationMessages[*message] = {DecodeFamilyText(fields[4]), DecodeFamilyText(fields[6])};
        // Trims from the front of the map until the limit holds again.
        while (applicationMessages.size() > ApplicationMessageLimit)
            applicationMessages.erase(applicationMessages.begin());
        return true;
    }
    if (fields.Is("cmtd")) {
        const auto thread = Text::TryParseLong(fields[1]);
        if (count != 2 || !thread) return false;
        familyApplications.erase(*thread);
        // The thread on show was deleted, so its messages and draft go as well.
        if (*thread == familyApplication) CloseFamilyApplication();
        return true;
    }
    return false;
}

void Family::ReadManagedFamily(const GamePacket& fields) {
    // A packet this short carries no family, which means the player is in none.
    if (fields.Count() < 9) {
        ClearFamily();
        return;
    }
    const std::int32_t id = fields.Int(1);
    // Moving to another family also clears its notice and progress, which this packet does not
    // replace.
    if (familyId != 0 && familyId != id) ClearFamily();
    familyId = id;
    familyLevel = fields.Int(2);
    familyXp = Text::ParseLong(fields[3]);
    familyRole = fields.Int(4);
    // The masks start at field 5, just before the name in field 8.
    for (std::size_t i = 0; i < familyPermissions.size(); ++i) familyPermissions[i] = fields.Int(5 + i);
    familyName = DecodeFamilyText(fields[8]);
    // The packet is a full snapshot, so members and history are rebuilt rather than merged.
    familyMembers.clear();
    familyHistory.clear();
    managedFamilyRoster = true;
    for (std::size_t i = 9; i < fields.Count(); ++i) {
        const std::vector<std::string> parts = Text::Split(fields[i], '|');
        // Entries are told apart by tag and part count: "m" with 9 parts is a member, "h" with 4
        // is history. Others are skipped.
        if (parts.size() == 9 && parts[0] == "m") {
            const auto memberId = Text::TryParseUInt(parts[1]);
            const auto xp = Text::TryParseLong(parts[6]);
            // One unreadable member is left out without losing the rest.
            if (!memberId || *memberId == 0 || !xp) continue;
            familyMembers.push_back({*memberId, Text::ParseInt(parts[2]), Text::ParseInt(parts[3]),
                                     Text::ParseInt(parts[4]), parts[5] == "1", *xp, DecodeFamilyText(parts[7]),
                                     DecodeFamilyText(parts[8])});
        } else if (parts.size() == 4 && parts[0] == "h") {
            const auto time = Text::TryParseLong(parts[1]);
            if (!time) continue;
            familyHistory.push_back({*time, DecodeFamilyText(parts[2]), DecodeFamilyText(parts[3])});
        }
    }
}

void Family::ReadFamilyRoster(const GamePacket& fields) {
    familyMembers.clear();
    for (std::size_t i = 1; i < fields.Count(); ++i) {
        // The name comes last, so the limit of 8 lets it contain bars.
        const std::vector<std::string> parts = SplitFamilyField(fields[i], 8);
        if (parts.size() != 8) continue;
        const auto id = Text::TryParseUInt(parts[0]);
        const auto rank = Text::TryParseInt(parts[1]);
        // Of entries with the same id, the first one stays.
        if (!id || *id == 0 || !rank || *rank < 0 || FindFamilyMember(*id)) continue;
        // This packet gives no online state, experience or message, so they start as false, 0 and
        // empty.
        familyMembers.push_back({*id,
                                 RankRole(*rank),
                                 Text::ParseInt(parts[4]),
                                 Text::ParseInt(parts[5]),
                                 false,
                                 0,
                                 MobileChatText::ChatName(parts[7]),
                                 {}});
    }
}

// Attaches messages to members already in the roster; those for unknown ids are dropped. Reading a
// "gmbr" roster again empties them, so the messages have to follow it.
void Family::ReadDailyMessages(const GamePacket& fields) {
    for (std::size_t i = 1; i < fields.Count(); ++i) {
        const std::vector<std::string> parts = SplitFamilyField(fields[i], 2);
        if (parts.size() != 2) continue;
        const auto id = Text::TryParseUInt(parts[0]);
        if (!id) continue;
        std::string message = parts[1];
        // Vertical tabs stand in for spaces here and are turned back before the text is decoded.
        std::replace(message.begin(), message.end(), '\v', ' ');
        message = MobileChatText::CleanChatText(MobileChatText::DecodeChatText(message), DailyMessageShown);
        for (FamilyMember& member : familyMembers) {
            if (member.Id == *id) member.Message = message;
        }
    }
}

bool Family::ReadFamilyProgress(const GamePacket& fields) {
    if (fields.Count() < 3) return false;
    const auto mark = Text::TryParseInt(fields[1]);
    // A mark of 0 or an unreadable one means no family. The method still returns true so the
    // window redraws without the old data.
    if (!mark || *mark == 0) {
        ClearFamily();
        return true;
    }
    familyNotice = DecodeFamilyText(fields[2]);
    familyProgress.clear();
    for (std::size_t i = 3; i < fields.Count(); ++i) {
        const std::vector<std::string> parts = Text::Split(fields[i], '|');
        if (parts.size() != 12) continue;
        familyProgress.push_back({Text::ParseInt(parts[1]), Text::ParseInt(parts[2]), Text::ParseInt(parts[3]),
                                  Text::ParseInt(parts[4]), Text::ParseInt(parts[5]), parts[7] == "1",
                                  DecodeFamilyText(parts[8]), DecodeFamilyText(parts[10])});
    }
    return true;
}

void Family::ScheduleFamilyRefresh() {
    // The pending flag merges a burst of packets into one refresh, and a window that is not on
    // screen needs none.
    if (!familyBody || !familyBody->IsAttached() || familyRefreshPending) return;
    familyRefreshPending = true;
    const std::weak_ptr<ui::Element> body = familyBody;
    familyBody->Schedule(
        [this, body] {
            // Cleared before the checks, so later packets can schedule again even if this refresh
            // is skipped.
            familyRefreshPending = false;
            const ElementRef same = body.lock();
            // The window may have been closed or replaced since scheduling; a refresh meant for
            // the old body is then dropped.
            if (same && same == familyBody && same->IsAttached()) RefreshFamilyWindow();
        },
        0);
}

void Family::ClearFamily() {
    familyXp = 0;
    familyXpRequired = 0;
    familyId = 0;
    familyLevel = 0;
    familyRole = 0;
    familyNotice.clear();
    familyName.clear();
    familyMembers.clear();
    familyProgress.clear();
    familyHistory.clear();
    // Lets "gmbr" packets fill the roster again.
    managedFamilyRoster = false;
    familyPermissions = {};
}

// Returns to the starting state: family data, applications, and the sorting, tabs and elements of
// the window.
void Family::ResetFamilyWindow() {
    ClearFamily();
    familySort = 0;
    familyDescending = false;
    familyProgressTab = 0;
    familyAdminTab = 0;
    familyConnected = false;
    familyRefreshPending = false;
    familyApplications.clear();
    CloseFamilyApplication();
    familyBody.reset();
    familyCommandBody.reset();
    familyCommandMember = 0;
}

// The pointer leads into familyMembers and becomes invalid when the roster is rebuilt. An unknown
// id gives null.
const Family::FamilyMember* Family::FindFamilyMember(std::uint32_t id) const {
    const auto found =
        std::find_if(familyMembers.begin(), familyMembers.end(), [id](const FamilyMember& m) { return m.Id == id; });
    return found == familyMembers.end() ? nullptr : &*found;
}

const Family::FamilyMember* Family::OwnMember() const {
    // The test for a positive id also keeps a negative one from turning into a large unsigned
    // number.
    return app_.playerId > 0 ? FindFamilyMember(static_cast<std::uint32_t>(app_.playerId)) : nullptr;
}

std::int32_t Family::CountRole(std::int32_t role) const {
    return static_cast<std::int32_t>(std::count_if(familyMembers.begin(), familyMembers.end(),
                                                   [role](const FamilyMember& m) { return m.Role == role; }));
}

std::vector<const Family::FamilyMember*> Family::FamilyRosterRows() const {
    std::vector<const FamilyMember*> rows;
    rows.reserve(familyMembers.size());
    for (const FamilyMember& member : familyMembers) {
        // With familyConnected set, offline members are left out.
        if (!familyConnected || member.Online) rows.push_back(&member);
    }
    const auto less = [column = familySort](const FamilyMember* a, const FamilyMember* b) {
        switch (column) {
            case 1:
                return a->Level < b->Level;
            case 2:
                return a->Class < b->Class;
            case 3:
                return a->Role < b->Role;
            case 4:
                return a->Xp < b->Xp;
            case 5:
                return Collation::OrdinalLessIgnoringCase(a->Message, b->Message);
            // Column 0 and unknown columns sort by name.
            default:
                return Collation::OrdinalLessIgnoringCase(a->Name, b->Name);
        }
    };
    std::stable_sort(rows.begin(), rows.end(), less);
    // Reversing also flips equal rows: members A and B of the same level, listed A, B ascending,
    // appear as B, A.
    if (familyDescending) std::reverse(rows.begin(), rows.end());
    return rows;
}

std::string Family::FamilyHistoryLine(const HistoryEntry& entry) {
    // A time out of range is left blank rather than formatted, so the line then begins with the
    // separating spaces.
    const std::string time =
        entry.Time >= 1 && entry.Time <= LatestHistoryTime ? DeviceCulture::ShortDateTime(entry.Time) : std::string();
    std::string text = entry.Text;
    // Underscores in the entry's text stand for spaces; those in the actor's name are kept.
    std::replace(text.begin(), text.end(), '_', ' ');
    return time + "   " + entry.Actor + "   " + text;
}

}  // namespace quorvel
