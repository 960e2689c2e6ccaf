/*
 * Keeps the quests, rewards and notices sent by the server and shows them in the HUD tracker and
 * the journal window. Packets change the stored state first and then redraw the tracker or the
 * open journal from it, so the widgets hold no state of their own beyond the reward page. The
 * journal's buttons just send requests: a quest leaves the list when a later packet says so.
 * Titles, descriptions, steps and catalog rewards come from a catalog loaded on first need, which
 * must be there before the texts are drawn.
 */
#include "play/QuestLog.h"

#include <algorithm>
#include <utility>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileLanguage.h"
#include "app/MobileUi.h"
#include "content/MobileContentAssets.h"
#include "content/MobileItems.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/InlineStyle.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"
#include "play/MobileMapViews.h"
#include "play/StatusHud.h"

namespace quorvel {

namespace {

// Rich text is off so that markup characters in quest texts show as written.
LabelRef PlainLabel(std::string text, std::string_view classes) {
    LabelRef label = MobileUi::Text(std::move(text), classes);
    label->SetRichText(false);
    return label;
}

std::string Progress(const QuestLog::LiveQuest& quest) {
    return Text::Format("{0}/{1}", quest.Current, quest.Total);
}

}  // namespace

// --- packets ----------------------------------------------------------------------------------------------------

void QuestLog::HandleQuestLogPacket(const GamePacket& fields) {
    const std::vector<std::string>& parts = fields.Fields();
    if (fields.Is("qstlist") || fields.Is("qsti")) {
        // "qstlist" replaces the whole set, while "qsti" changes just the slots it names and
        // leaves the others alone.
        if (fields.Is("qstlist")) liveQuests.clear();
        for (std::size_t i = 1; i < parts.size(); ++i) ApplyQuestEntry(parts[i]);
        RefreshQuestTracker();
    } else if (fields.Is("qstqty")) {
        // The packet carries the full set of rewards, so quests it does not name lose theirs. The
        // tracker shows no rewards and needs no redraw.
        liveQuestRewards.clear();
        for (std::size_t i = 1; i < parts.size(); ++i) ApplyRewardEntry(parts[i]);
    } else if (fields.Is("qstchap")) {
        if (fields.Count() == 2) questChapterEnd = fields.Int(1);
    } else if (fields.Is("qop")) {
        ApplyQuestAction(fields);
    } else {
        return;
    }
    // questBody stays set until the next opening or a reset, so the panel is checked too before
    // the journal is rebuilt. An unknown packet has returned above and redraws nothing.
    if (questBody && app_.gameWindows->Panel() == GameMenuPanel::Quests) RefreshQuestLog();
}

// "2.1500.0.0.3.10" puts quest 1500 in slot 2 with progress 3/10, and "2.0.0.0.0.0" empties slot
// 2. Parts 2 and 3 are not read, and further parts are tolerated.
void QuestLog::ApplyQuestEntry(const std::string& entry) {
    const std::vector<std::string> parts = Text::Split(entry, '.');
    if (parts.size() < 6) return;
    const std::optional<std::int32_t> slot = Text::TryParseInt(parts[0]);
    // Negative slots are refused, which keeps -1 free to mean that no slot is selected.
    if (!slot || *slot < 0) return;
    const std::int32_t id = Text::ParseInt(parts[1]);
    if (id <= 0) {
        liveQuests.erase(*slot);
        return;
    }
    liveQuests[*slot] = {id, Text::ParseInt(parts[4]), Text::ParseInt(parts[5])};
}

// Rewards are keyed by quest id, not by slot: "1500.2000.300.40.5" gives quest 1500 gold 2000, XP
// 300, job XP 40 and reputation 5. The entry must have exactly five parts; of two entries with the
// same id the later one stays.
void QuestLog::ApplyRewardEntry(const std::string& entry) {
    const std::vector<std::string> parts = Text::Split(entry, '.');
    if (parts.size() != 5) return;
    const std::optional<std::int32_t> id = Text::TryParseInt(parts[0]);
    if (!id || *id <= 0) return;
    liveQuestRewards[*id] = {Text::ParseInt(parts[1]), Text::ParseInt(parts[2]), Text::ParseInt(parts[3]),
                             Text::ParseInt(parts[4])};
}

// Turns the server's answer into the notice that the journal's next redraw shows. Four fields are
// required even for a success, as the reason is read from the fourth on a refusal. Answers to
// other actions leave the present notice in place.
void QuestLog::ApplyQuestAction(const GamePacket& fields) {
    if (fields.Count() < 4) return;
    const std::string& action = fields[1];
    if (action != "complete" && action != "abandon") return;
    // A success sets the notice alone; the quest is taken out of liveQuests by the list packets.
    if (fields[2] == "completed") {
        questNotice = action == "complete" ? "Quest completed." : "Quest abandoned.";
        return;
    }
    const std::string& reason = fields[3];
    if (reason == "objectives_incomplete") {
        questNotice = "The quest objectives are still incomplete.";
    } else if (reason == "main_quest_cannot_be_abandoned") {
        questNotice = "Main quests cannot be abandoned.";
    } else if (reason == "quest_not_active") {
        questNotice = "This quest is no longer active.";
    } else {
        // Reasons not listed above still give the player an answer.
        questNotice = "The channel refused the quest action.";
    }
}

// --- catalog and texts ------------------------------------------------------------------------------------------

void QuestLog::LoadQuestCatalog() {
    // Both catalogs come from one load and are set together, so testing one is enough. They
    // outlive ResetQuestLog, as they do not depend on the session.
    if (questCatalog) return;
    auto [quests, rewards] = MobileQuestContent::Load();
    questCatalog = std::move(quests);
    questRewardCatalog = std::move(rewards);
}

std::string QuestLog::QuestTitle(std::int32_t id) const {
    // Before the catalog is loaded the lookup runs on an empty map, so a title can be asked for at
    // any time.
    static const MobileQuestContent::QuestMap none;
    return MobileQuestContent::Title(questCatalog ? *questCatalog : none, id);
}

std::optional<std::string> QuestLog::QuestDescription(std::int32_t id) const {
    static const MobileQuestContent::QuestMap none;
    return MobileQuestContent::Description(questCatalog ? *questCatalog : none, id);
}

// --- tracker ----------------------------------------------------------------------------------------------------

void QuestLog::BuildQuestTracker() {
    questTracker = MobileUi::Element("quest-tracker");
    // The whole box is the tap target; its heading and labels ignore picking so that a tap on a
    // text reaches the box.
    questTracker->RegisterCallback<ui::ClickEvent>([this](ui::ClickEvent&) { OpenTrackedQuest(); });
    questTracker->SetTooltip(MobileLanguage::Text("Open quest journal", "Ouvrir le journal de quêtes"));
    ElementRef heading = MobileUi::Element("quest-tracker-heading");
    heading->SetPickingMode(ui::PickingMode::Ignore);
    const auto label = [](std::string_view classes) {
        LabelRef made = PlainLabel("", classes);
        made->SetPickingMode(ui::PickingMode::Ignore);
        return made;
    };
    questTrackerTitle = label("quest-tracker-title");
    questTrackerProgress = label("quest-tracker-progress");
    questTrackerObjective = label("quest-tracker-objective");
    heading->Add(questTrackerTitle);
    heading->Add(questTrackerProgress);
    questTracker->Add(heading);
    questTracker->Add(questTrackerObjective);
    MobileMapViews& views = app_.MapViews();
    if (auto sheet = MobileUi::LoadStyleSheet(StyleSheet); sheet && views.page)
        views.page->AddStyleSheet(std::move(sheet));
    views.AttachQuestTracker(questTracker);
    // The labels start empty, while quests may have arrived before this page was built.
    RefreshQuestTracker();
}

void QuestLog::RefreshQuestTracker() {
    // Quest packets can come before the first HUD has made a tracker.
    if (!questTracker) return;
    if (liveQuests.empty()) {
        questTracker->SetDisplayed(false);
        return;
    }
    // The texts below need the catalog, so it is loaded here once there is a quest to show.
    LoadQuestCatalog();
    // The map is ordered by slot, so the first entry is the lowest: with slots 4 and 2 in use,
    // slot 2 is tracked.
    const LiveQuest& quest = liveQuests.begin()->second;
    questTrackerTitle->SetText(QuestTitle(quest.Id));
    const std::string objective = QuestDescription(quest.Id).value_or("");
    questTrackerObjective->SetText(objective);
    // A quest without a description hides the label rather than leaving a blank line.
    questTrackerObjective->SetDisplayed(!objective.empty());
    questTrackerProgress->SetText(quest.Total > 0 ? Progress(quest) : "");
    questTrackerProgress->SetDisplayed(quest.Total > 0);
    questTracker->SetDisplayed(true);
}

void QuestLog::OpenTrackedQuest() {
    if (liveQuests.empty()) return;
    // Set before opening, because the journal keeps a selection that is still live and would
    // otherwise show the quest chosen last time.
    selectedQuestSlot = liveQuests.begin()->first;
    OpenQuestLog();
}

// --- journal ----------------------------------------------------------------------------------------------------

void QuestLog::OpenQuestLog() {
    // A notice answers an action taken in the open journal; a journal opened anew, from any menu, starts without
    // it, or "Quest completed." would stand under the next step.
    questNotice.reset();
    LoadQuestCatalog();
    questBody = app_.gameWindows->OpenWindow(GameMenuPanel::Quests, "Quest", JournalWidth);
    // Without a window there is nothing to style or fill, and the empty questBody makes later
    // refreshes return early.
    if (!questBody) return;
    if (auto sheet = MobileUi::LoadStyleSheet(StyleSheet)) questBody->AddStyleSheet(std::move(sheet));
    // The frame belongs to the element around the body, so that the art encloses the content. When
    // the texture or the parent is absent the journal opens without it.
    if (auto frame = MobileContentAssets::LoadBuiltInTexture(FrameTexture); frame && questBody->Parent()) {
        ui::InlineStyle& style = questBody->Parent()->Style();
        style.SetBackgroundImage(std::move(frame));
        // The frame's heading (its top 49 rows, down to the gold rule) stays under the titlebar, not stretched.
        style.SetBackgroundSlice({.top = 49, .right = 34, .bottom = 36, .left = 33});
    }
    RefreshQuestLog();
}

void QuestLog::SelectQuest(std::int32_t slot) {
    selectedQuestSlot = slot;
    // The notice concerned an action on the quest shown before and would be misread under another
    // one.
    questNotice.reset();
    RefreshQuestLog();
}

// Rebuilds the whole journal from the stored state. This also ends an open abandon confirmation
// and returns the rewards to their first page.
void QuestLog::RefreshQuestLog() {
    if (!questBody) return;
    ui::Element& body = *questBody;
    body.Clear();
    // These members refer to elements just removed from the body; they are reset so that the empty
    // journal below does not keep them.
    shownRewards_.clear();
    rewardSlots_.reset();
    previousRewards_.reset();
    nextRewards_.reset();
    rewardDetail_.reset();
    auto list = MobileApp::QuestScroll("quest-active-list");
    body.Add(list);
    if (liveQuests.empty()) {
        list->Content().Add(PlainLabel("No active quests.", "game-pane-title"));
        // The notice is shown here too, as completing the last quest leaves the list empty just
        // when its answer matters.
        if (questNotice && !questNotice->empty()) body.Add(PlainLabel(*questNotice, "quest-detail"));
        return;
    }
    // A selected quest may have ended since the last draw: with slot 3 gone and slots 1 and 5
    // left, slot 1 is selected.
    if (!liveQuests.contains(selectedQuestSlot)) selectedQuestSlot = liveQuests.begin()->first;
    for (const auto& [slot, quest] : liveQuests) {
        std::string text = QuestTitle(quest.Id);
        if (quest.Total > 0) text += "   " + Progress(quest);
        // The callback owns a copy of the slot, so it does not depend on the map entry, which a
        // packet may erase while the row is still shown.
        auto row = MobileUi::Action(
            std::move(text), [this, slot = slot] { SelectQuest(slot); }, "quest-row");
        if (slot == selectedQuestSlot) row->AddClass("quest-selected");
        list->Content().Add(std::move(row));
    }
    // The buttons below capture these copies and thus act on the quest drawn with them, whatever
    // is selected later.
    const std::int32_t slot = selectedQuestSlot;
    const std::int32_t id = liveQuests.at(slot).Id;

    body.Add(PlainLabel("Quest steps", "game-pane-title"));
    auto steps = MobileApp::QuestScroll("quest-step-list");
    AddQuestSteps(steps->Content(), id);
    body.Add(std::move(steps));

    body.Add(PlainLabel("Rewards", "game-pane-title"));
    // Made before the reward row, whose slots write into it when tapped, but added after it:
    // AddQuestRewards appends the row to the body itself, so the text ends up beneath.
    LabelRef detail = PlainLabel(questNotice.value_or(""), "quest-detail");
    AddQuestRewards(id, detail);
    body.Add(detail);

    ElementRef actions = MobileUi::Element("actions quest-actions");
    // Completion names the quest by id, while abandoning names it by slot.
    actions->Add(MobileUi::Action("Complete", [this, id] { app_.SendWindowPacket(Text::Format("qt 1 {0}", id)); }));
    // The buttons live in `actions`, so they hold it weakly.
    actions->Add(MobileUi::Action("Abandon", [this, weakActions = std::weak_ptr(actions), detail, slot, id] {
        if (const ElementRef held = weakActions.lock()) ConfirmAbandon(held, detail, slot, id);
    }));
    body.Add(std::move(actions));
}

// Swaps the journal's two buttons for a confirmation in the same place; nothing is sent until the
// second "Abandon" is pressed.
void QuestLog::ConfirmAbandon(const ElementRef& actions, const LabelRef& detail, std::int32_t slot, std::int32_t id) {
    detail->SetText("Abandon " + QuestTitle(id) + "?");
    actions->Clear();
    // A redraw brings back both the original buttons and the detail text.
    actions->Add(MobileUi::Action("Keep quest", [this] { RefreshQuestLog(); }));
    actions->Add(MobileUi::Action(
        "Abandon",
        [this, slot, id] {
            const auto held = liveQuests.find(slot);
            // The packet carries just the slot, so the slot must still hold the quest the player
            // confirmed. If slot 2 held 1500 and now holds 1510, nothing is sent.
            if (held != liveQuests.end() && held->second.Id == id) {
                app_.SendWindowPacket(Text::Format("qt_abt {0}", slot));
            }
            RefreshQuestLog();
        },
        "game-menu-leave"));
}

void QuestLog::AddQuestSteps(ui::Element& list, std::int32_t id) const {
    if (!questCatalog) return;
    // The chapter end received in "qstchap" is passed along with the quest, so the steps are
    // worked out anew on each redraw.
    for (const std::int32_t step : MobileQuestContent::Steps(*questCatalog, id, questChapterEnd)) {
        list.Add(PlainLabel(QuestTitle(step), "game-pane-title"));
        if (const auto copy = QuestDescription(step); copy && !copy->empty()) {
            list.Add(PlainLabel(*copy, "quest-step-copy"));
        }
    }
}

std::vector<QuestLog::RewardLine> QuestLog::QuestRewards(std::int32_t id) const {
    std::vector<RewardLine> lines;
    const auto add = [&lines](RewardLine line) {
        // Applies to server and catalog lines alike: with gold 2000 and XP 0, the gold line alone
        // is kept.
        if (line.Amount > 0) lines.push_back(std::move(line));
    };
    if (const auto live = liveQuestRewards.find(id); live != liveQuestRewards.end()) {
        const LiveReward& reward = live->second;
        add({0, "Gold", reward.Gold, GoldIcon});
        add({0, "XP", reward.Xp, XpIcon});
        add({0, "Job XP", reward.JobXp, JobXpIcon});
        add({0, "Reputation", reward.Reputation, ReputationIcon});
    }
    // The server's rewards are returned even when no catalog is loaded or the quest is not in it.
    if (!questCatalog || !questRewardCatalog) return lines;
    const auto quest = questCatalog->find(id);
    if (quest == questCatalog->end()) return lines;
    for (const std::int32_t rewardId : quest->second.RewardIds) {
        const auto reward = questRewardCatalog->find(rewardId);
        // A reward id that the reward catalog lacks is skipped, and the quest's other rewards are
        // still listed.
        if (reward == questRewardCatalog->end()) continue;
        for (RewardLine& line : MobileQuestContent::Lines(reward->second, app_.statusHud->statusClass)) {
            add(std::move(line));
        }
    }
    return lines;
}

// Needs questBody to be set, as the row is added to it directly. It also fills the members that
// the paging and tap callbacks use later.
void QuestLog::AddQuestRewards(std::int32_t id, const LabelRef& detail) {
    shownRewards_ = QuestRewards(id);
    rewardDetail_ = detail;
    ElementRef row = MobileUi::Element("quest-reward-row");
    rewardSlots_ = MobileUi::Element("quest-reward-slots");
    // Five rewards fit without arrows; a sixth brings both.
    const bool paged = shownRewards_.size() > RewardsPerPage;
    if (paged) {
        // The arrows are made without a handler, because RenderRewardPage sets one for each page
        // it shows.
        previousRewards_ = MobileUi::Action("‹", nullptr, "quest-reward-page");
        previousRewards_->SetTooltip(MobileLanguage::Text("Previous rewards", "Récompenses précédentes"));
        row->Add(previousRewards_);
    }
    row->Add(rewardSlots_);
    if (paged) {
        nextRewards_ = MobileUi::Action("›", nullptr, "quest-reward-page");
        nextRewards_->SetTooltip(MobileLanguage::Text("Next rewards", "Récompenses suivantes"));
        row->Add(nextRewards_);
    }
    questBody->Add(std::move(row));
    RenderRewardPage(0);
}

// `first` is the index of the page's first reward. With 12 rewards the pages start at 0, 5 and 10;
// at 10 the next arrow is disabled, since 10 + 5 is not below 12. The arrows' handlers capture
// `first`, so they are replaced on each turn.
void QuestLog::RenderRewardPage(std::size_t first) {
    if (previousRewards_) {
        previousRewards_->SetEnabled(first > 0);
        // The index is unsigned, so the step back is capped at `first`: it stops at 0 instead of
        // wrapping round.
        previousRewards_->SetClicked([this, first] { RenderRewardPage(first - std::min(first, RewardsPerPage)); });
    }
    if (nextRewards_) {
        nextRewards_->SetEnabled(first + RewardsPerPage < shownRewards_.size());
        nextRewards_->SetClicked([this, first] { RenderRewardPage(first + RewardsPerPage); });
    }
    rewardSlots_->Clear();
    const auto slotArt = MobileContentAssets::LoadBuiltInTexture(SlotTexture);
    // Five slots are drawn on each page and the spare ones stay empty, so the row keeps its width:
    // the page starting at 10 of 12 has two filled slots and three empty ones.
    for (std::size_t i = 0; i < RewardsPerPage; ++i) {
        ElementRef slot = MobileUi::Element("quest-reward-slot");
        if (slotArt) slot->Style().SetBackgroundImage(slotArt);
        if (first + i < shownRewards_.size()) {
            const RewardLine& reward = shownRewards_[first + i];
            std::shared_ptr<const ui::Texture> art;
            // A scalar reward is drawn by its icon number and an item by its own icon. If neither
            // gives a texture, the title is written in the slot instead.
            if (reward.Icon > 0) {
                art = MobileContentAssets::LoadBuiltInTexture(Text::Format("Quorvel/Quest/{0}", reward.Icon));
            } else if (reward.Vnum > 0) {
                art = MobileItems::IconOf(reward.Vnum);
            }
            if (art) {
                auto image = std::make_shared<ui::Image>();
                image->AddClass("quest-reward-art");
                image->SetTexture(std::move(art));
                image->SetScaleMode(ui::ScaleMode::Fit);
                image->SetPickingMode(ui::PickingMode::Ignore);
                slot->Add(std::move(image));
            } else {
                auto caption = PlainLabel(reward.Title, "quest-reward-caption");
                caption->SetPickingMode(ui::PickingMode::Ignore);
                slot->Add(std::move(caption));
            }
            auto amount = PlainLabel(MobileLanguage::Number(reward.Amount), "quest-reward-amount");
            amount->SetPickingMode(ui::PickingMode::Ignore);
            slot->Add(std::move(amount));
            // The title and amount are copied, so the callback does not reach into shownRewards_,
            // which the next redraw replaces. The picture and labels ignore picking, so a tap on
            // them reaches the slot.
            slot->RegisterCallback<ui::ClickEvent>(
                [this, title = reward.Title, count = reward.Amount](ui::ClickEvent&) {
                    if (rewardDetail_)
                        rewardDetail_->SetText(Text::Format("{0} × {1}", title, MobileLanguage::Number(count)));
                });
        }
        rewardSlots_->Add(std::move(slot));
    }
}

// Drops what the server sent and the references to the journal, but keeps the catalogs and the
// tracker element.
void QuestLog::ResetQuestLog() {
    liveQuests.clear();
    liveQuestRewards.clear();
    questNotice.reset();
    selectedQuestSlot = -1;
    questChapterEnd = 0;
    questBody.reset();
    // Runs after liveQuests is cleared, and so hides the tracker.
    RefreshQuestTracker();
    shownRewards_.clear();
    rewardSlots_.reset();
    previousRewards_.reset();
    nextRewards_.reset();
    rewardDetail_.reset();
}

}  // namespace quorvel
