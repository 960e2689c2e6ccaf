#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/GamePacket.h"
#include "app/UiRefs.h"
#include "content/MobileQuestContent.h"

namespace quorvel {

class MobileApp;
namespace ui {
class Element;
}

// The quest log and the quest tracker: the server owns the quests, the client shows the active ones by slot with
// their rewards, the tracker on the HUD for the lowest slot, and the journal window with the chain of steps.
// Main thread only.
class QuestLog {
public:
    struct LiveQuest {
        std::int32_t Id = 0;
        std::int32_t Current = 0;
        // 0 or less: no progress is shown.
        std::int32_t Total = 0;
        friend bool operator==(const LiveQuest&, const LiveQuest&) = default;
    };
    struct LiveReward {
        std::int32_t Gold = 0;
        std::int32_t Xp = 0;
        std::int32_t JobXp = 0;
        std::int32_t Reputation = 0;
        friend bool operator==(const LiveReward&, const LiveReward&) = default;
    };
    // One reward shown in the journal: an item (Vnum above 0, Icon 0) or a scalar reward (Vnum 0).
    using RewardLine = MobileQuestContent::RewardLine;

    static constexpr std::string_view StyleSheet = "Quorvel/MobileQuest";
    static constexpr std::string_view FrameTexture = "Quorvel/Quest/frame";
    static constexpr std::string_view SlotTexture = "Quorvel/Quest/slot";
    static constexpr float JournalWidth = 335;
    static constexpr std::size_t RewardsPerPage = 5;
    static constexpr std::int32_t GoldIcon = 1088;
    static constexpr std::int32_t XpIcon = 1089;
    static constexpr std::int32_t JobXpIcon = 1090;
    static constexpr std::int32_t ReputationIcon = 1091;

    explicit QuestLog(MobileApp& app) : app_(app) {}

    std::map<std::int32_t, LiveQuest> liveQuests;
    std::map<std::int32_t, LiveReward> liveQuestRewards;
    std::optional<MobileQuestContent::QuestMap> questCatalog;
    std::optional<MobileQuestContent::RewardMap> questRewardCatalog;
    std::int32_t selectedQuestSlot = -1;
    std::int32_t questChapterEnd = 0;
    std::optional<std::string> questNotice;
    ElementRef questBody;
    // A tappable box rather than a button, as it holds laid-out labels.
    ElementRef questTracker;
    LabelRef questTrackerTitle;
    LabelRef questTrackerProgress;
    LabelRef questTrackerObjective;

    // "qstlist", "qsti", "qstqty", "qstchap" and "qop".
    void HandleQuestLogPacket(const GamePacket& fields);
    void BuildQuestTracker();
    void RefreshQuestTracker();
    void OpenTrackedQuest();
    void OpenQuestLog();
    void RefreshQuestLog();
    void LoadQuestCatalog();
    std::string QuestTitle(std::int32_t id) const;
    std::optional<std::string> QuestDescription(std::int32_t id) const;
    void AddQuestSteps(ui::Element& list, std::int32_t id) const;
    void AddQuestRewards(std::int32_t id, const LabelRef& detail);
    void ResetQuestLog();

    // The journal's rewards of a quest, in order: the server's scalar rewards, then the catalog's.
    std::vector<RewardLine> QuestRewards(std::int32_t id) const;

private:
    // One "slot.id.?.?.current.total" entry applied to the live quests; a malformed one is skipped.
    void ApplyQuestEntry(const std::string& entry);
    void ApplyRewardEntry(const std::string& entry);
    void ApplyQuestAction(const GamePacket& fields);
    void SelectQuest(std::int32_t slot);
    void ConfirmAbandon(const ElementRef& actions, const LabelRef& detail, std::int32_t slot, std::int32_t id);
    void RenderRewardPage(std::size_t first);

    MobileApp& app_;
    // The reward row of the open journal and what it pages through.
    std::vector<RewardLine> shownRewards_;
    ElementRef rewardSlots_;
    ButtonRef previousRewards_;
    ButtonRef nextRewards_;
    LabelRef rewardDetail_;
};

}  // namespace quorvel
