#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/GamePacket.h"
#include "app/UiRefs.h"

namespace quorvel::ui {
class Element;
}  // namespace quorvel::ui

namespace quorvel::scene {
struct Sprite;
}  // namespace quorvel::scene

namespace quorvel {

class MobileApp;

// The family: its copy of the server's family (roster, progress, history, applications), the permission model,
// the roster page with its member commands, invite and message editors, the progress and administration pages,
// and the family invitation.
class Family {
public:
    enum class FamilyPage { Roster = 0, Progress = 1, Administration = 2 };
    static constexpr std::string_view FamilyStyleSheet = "Quorvel/MobileFamily";
    static constexpr std::size_t NoticeLimit = 120;
    static constexpr std::size_t DailyMessageLimit = 60;
    static constexpr std::size_t DailyMessageShown = 50;
    static constexpr std::size_t InviteNameLimit = 20;
    static constexpr std::size_t ApplicationMessageLimit = 100;
    static constexpr std::int32_t InvitePermission = 1;
    static constexpr std::int32_t RemovePermission = 2;
    static constexpr std::int32_t NoticePermission = 4;
    static constexpr std::int32_t ApplicationsPermission = 64;
    static constexpr std::int32_t HistoryPermission = 128;
    // The latest second a date can show (the last of year 9999).
    static constexpr std::int64_t LatestHistoryTime = 253402300799;

    struct FamilyMember {
        std::uint32_t Id = 0;
        std::int32_t Role = 0;
        std::int32_t Level = 0;
        std::int32_t Class = 0;
        bool Online = false;
        std::int64_t Xp = 0;
        std::string Name;
        std::string Message;
    };
    struct FamilyApplication {
        std::int32_t FamilyId = 0;
        std::int32_t Status = 0;
        std::uint32_t Applicant = 0;
        std::string Name;
        std::string FamilyName;
        std::int32_t Unread = 0;
    };
    struct ProgressStep {
        std::int32_t Tab = 0;
        std::int32_t Icon = 0;
        std::int32_t Current = 0;
        std::int32_t Goal = 0;
        std::int32_t Reward = 0;
        bool Complete = false;
        std::string Title;
        std::string Description;
    };
    struct HistoryEntry {
        std::int64_t Time = 0;
        std::string Actor;
        std::string Text;
    };

    explicit Family(MobileApp& app) : app_(app) {}
    ~Family();

    // The player's family from the family data; 0 or below outside one.
    std::int32_t familyId = 0;
    std::int32_t familyLevel = 0;
    std::int64_t familyXp = 0;
    std::int32_t familyXpRequired = 0;
    std::int32_t familyRole = 0;
    std::string familyName;
    std::string familyNotice;
    // Masks of roles 1 to 3; the head needs none.
    std::array<std::int32_t, 3> familyPermissions{};
    std::vector<FamilyMember> familyMembers;
    std::vector<ProgressStep> familyProgress;
    std::vector<HistoryEntry> familyHistory;
    bool managedFamilyRoster = false;
    std::map<std::int64_t, FamilyApplication> familyApplications;
    std::map<std::int64_t, std::pair<std::string, std::string>> applicationMessages;
    std::string applicationDraft;
    // The application discussion now open; 0 for none.
    std::int64_t familyApplication = 0;
    FamilyPage familyPage = FamilyPage::Roster;
    ElementRef familyBody;
    bool familyRefreshPending = false;
    std::int32_t familySort = 0;
    bool familyDescending = false;
    bool familyConnected = false;
    ElementRef familyCommandBody;
    std::uint32_t familyCommandMember = 0;
    std::int32_t familyProgressTab = 0;
    std::int32_t familyAdminTab = 0;
    std::map<std::pair<std::int32_t, std::int32_t>, std::shared_ptr<const scene::Sprite>> familyArt;

    // A field's sub-list split on "|" into at most `limit` parts, the last one keeping the rest.
    static std::vector<std::string> SplitFamilyField(std::string_view text, std::size_t limit);
    // Received texts: URI-unescaped, white space trimmed at both ends.
    static std::string DecodeFamilyText(std::string_view value);
    // Outgoing free texts: URI-escaped, "%20" for an empty one.
    static std::string EncodeFamilyText(std::string_view text);
    static std::string RoleName(std::int32_t role);
    // Maps a plain roster's rank code (0 or above) onto a role.
    static std::int32_t RankRole(std::int32_t rank);

    bool CanManageFamily(std::int32_t permission) const;
    // Forgets the open discussion with its messages and the unsent draft.
    void CloseFamilyApplication();
    // Claims a family join invitation and queues its yes/no question; yes answers only outside a family.
    bool HandleFamilyInvitationPacket(const GamePacket& fields);
    void HandleFamilyWindowPacket(const GamePacket& fields);
    void ClearFamily();
    void ResetFamilyWindow();
    // The roster as drawn: online only with the filter, stably sorted by the column, reversed when descending.
    std::vector<const FamilyMember*> FamilyRosterRows() const;
    const FamilyMember* FindFamilyMember(std::uint32_t id) const;

    // Drawing.
    void RefreshFamilyWindow();
    void ShowFamilyPage(FamilyPage page);
    void ShowFamilyRoster();
    void AddFamilyMembershipActions(ui::Element& actions);
    void OpenFamilyInvite();
    void OpenFamilyMemberCommands(std::uint32_t id);
    void RefreshFamilyMemberCommands();
    void EditFamilyMessage(bool notice);
    void InspectFamilyApplicant(std::int64_t thread);
    void ShowFamilyProgress();
    void ShowFamilyAdmin();
    void ShowFamilyPermissions(ui::Element& list);
    void ShowFamilyApplications(ui::Element& list);
    static void SetFamilyColumn(ui::Element& element, std::int32_t column);
    static void AddFamilyCell(ui::Element& parent, std::string value, std::int32_t column);
    ElementRef FamilyArt(std::int32_t atlas, std::int32_t index);
    void AddFamilyTabs(const std::vector<std::string>& labels, std::int32_t current,
                       std::function<void(std::int32_t)> select);
    // One history line: the local short date and time (empty out of range), the actor and the text.
    static std::string FamilyHistoryLine(const HistoryEntry& entry);

    // The application discussions' conversation, shared by the community window and the administration page.
    void AddApplicationConversation(ui::Element& list, ui::Element& footer, const std::string& title,
                                    std::int32_t status, bool officer, std::function<void()> refresh);

private:
    bool ApplyFamilyPacket(const GamePacket& fields);
    void ReadManagedFamily(const GamePacket& fields);
    void ReadFamilyRoster(const GamePacket& fields);
    void ReadDailyMessages(const GamePacket& fields);
    bool ReadFamilyProgress(const GamePacket& fields);
    void ScheduleFamilyRefresh();
    void AddFamilyRow(ui::Element& rows, const FamilyMember& member, bool stripe);
    void AddRankChange(ui::Element& list, const FamilyMember& member, std::int32_t role, std::string label);
    // A game window of the family's panel with the family's style sheet; its body.
    ElementRef OpenFamilyWindow(std::string title, float width);
    // The player's own roster entry, if any.
    const FamilyMember* OwnMember() const;
    // Whether the name is the player's own character's, ignoring case.
    bool IsOwnName(std::string_view name) const;
    std::int32_t CountRole(std::int32_t role) const;

    MobileApp& app_;
    // The permission editor's unsaved masks, taken afresh on every draw.
    std::array<std::int32_t, 3> workingPermissions_{};
};

}  // namespace quorvel
