// The quest tracker beside the minimap and the quest journal as the desktop runtime draws them, in each language at
// a desktop and a phone screen: two quests, the lowest slot tracked with its objective, the journal showing the tracked
// quest's chain of steps, its rewards (the server's and the catalog's) and its actions. Texts are checked in the
// laid-out tree, on screen and inside the journal; the frame is saved as a build artifact for people to look at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"
#include "play/QuestLog.h"
#include "support/PageRender.h"

namespace quorvel {
namespace {

const char* const Packets[] = {
    "qstlist 1.1101.0.0.2.5 4.1200.0.0.0.0",
    "qstqty 1101.250.400.100.5",
};

// The quests' own texts, in English and in French (our French pack's).
struct QuestTexts {
    const char* tracked;
    const char* objective;
    const char* other;
    const char* next;
};
constexpr QuestTexts English{"Slime Trouble", "Defeat 5 Meadow Slimes in Greenhill Field.", "The Lost Letter",
                             "Tusks for the Smith"};
constexpr QuestTexts French{"Des slimes à foison", "Battez 5 gelées des prés dans le champ de Verte-Colline.",
                            "La lettre perdue", "Des défenses pour le forgeron"};

class QuestScreenshotTest : public testing::TestWithParam<Screen> {
protected:
    static const QuestTexts& Texts() { return std::string(GetParam().language) == "fr" ? French : English; }
    static std::string Named(const std::string& name) { return name + "-" + GetParam().language; }
};

TEST_P(QuestScreenshotTest, TheTrackerAndTheJournalShowTheTrackedQuest) {
    const Screen& screen = GetParam();
    PageRender render(screen.language, screen.width, screen.height);
    MobileApp& app = render.App();
    RecordingConnection& connection = render.Headless().EnterWorld(77);
    for (const char* packet : Packets) connection.Receive(packet);
    render.Settle();
    QuestLog& log = *app.questLog;
    ui::Panel& panel = render.Panel();
    const auto onScreen = [&](const std::string& text) {
        const std::vector<ui::Rect> places = PageRender::PlacesOf(panel.Root(), text);
        ASSERT_FALSE(places.empty()) << "\"" << text << "\" is not shown";
        EXPECT_GE(places.front().x, 0) << text;
        EXPECT_LE(places.front().Right(), panel.Size().x + 0.5f) << text;
        EXPECT_GE(places.front().y, 0) << text;
        EXPECT_LE(places.front().Bottom(), panel.Size().y + 0.5f) << text;
    };
    const QuestTexts& texts = Texts();
    onScreen(texts.tracked);
    onScreen("2/5");
    onScreen(texts.objective);
    render.Save(Named("quest-tracker"));

    render.Headless().Tap(*log.questTracker);
    render.Settle();
    render.Settle();
    ASSERT_EQ(app.gameWindows->Panel(), GameMenuPanel::Quests);
    for (const std::string& text :
         {std::string(texts.tracked) + "   2/5", std::string(texts.other), std::string("Quest steps"),
          std::string(texts.next), std::string("Rewards"), std::string("250"), std::string("400"),
          std::string("Complete"), std::string("Abandon")}) {
        onScreen(text);
    }
    const ui::Rect window = log.questBody->Parent()->WorldBound();
    for (const ui::Element* slot : log.questBody->QueryAll({}, "quest-reward-slot")) {
        const ui::Rect bound = slot->WorldBound();
        EXPECT_GE(bound.x, window.x);
        EXPECT_LE(bound.Right(), window.Right() + 0.5f) << "the five slots fit the journal";
    }
    render.Save(Named("quest-journal"));
}

// Enough quests to fill the active list and a chain long enough to scroll: each box keeps its own band of the
// journal, and the frame's heading stays above the first heading.
TEST_P(QuestScreenshotTest, TheJournalsBoxesDoNotOverlap) {
    const Screen& screen = GetParam();
    PageRender render(screen.language, screen.width, screen.height);
    MobileApp& app = render.App();
    RecordingConnection& connection = render.Headless().EnterWorld(77);
    connection.Receive("qstlist 1.1100.0.0.0.1 2.1101.0.0.2.5 3.1102.0.0.0.3 4.1103.0.0.0.1 5.1200.0.0.0.0");
    render.Settle();
    QuestLog& log = *app.questLog;
    render.Headless().Tap(*log.questTracker);
    render.Settle();
    render.Settle();
    ASSERT_EQ(app.gameWindows->Panel(), GameMenuPanel::Quests);
    ui::Panel& panel = render.Panel();
    const auto top = [&](const std::string& text) {
        const std::vector<ui::Rect> places = PageRender::PlacesOf(panel.Root(), text);
        return places.empty() ? -1.0f : places.front().y;
    };
    // The frame's heading band ends with its gold rule, row 47 of Quest/frame.png: it is drawn unstretched only
    // inside the frame's top slice.
    constexpr float FrameRuleRow = 47;
    const ui::Element& window = *log.questBody->Parent();
    const float sliceTop = window.Computed().visual.backgroundSlice.top;
    EXPECT_GT(sliceTop, FrameRuleRow) << "the frame's heading rule is stretched down the journal";
    EXPECT_LE(window.WorldBound().y + sliceTop, top("Quest steps")) << "the frame's heading runs over the steps";
    const std::vector<ui::Element*> steps = log.questBody->QueryAll({}, "quest-step-list");
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_LE(steps.front()->WorldBound().Bottom(), top("Rewards") + 0.5f) << "the steps run under the rewards";
    // Scrolled to its end, the chain's last line shows whole inside the list's view.
    auto& list = dynamic_cast<ui::ScrollView&>(*steps.front());
    list.SetScrollOffset(list.MaxScrollOffset());
    render.Settle();
    const std::vector<ui::Label*> lines = list.Content().QueryAll<ui::Label>();
    ASSERT_FALSE(lines.empty());
    EXPECT_LE(lines.back()->WorldBound().Bottom(), list.Viewport().WorldBound().Bottom() + 0.5f)
        << "\"" << lines.back()->Text() << "\" is cut at the bottom of the steps";
    render.Save(Named("quest-journal-long"));
}

INSTANTIATE_TEST_SUITE_P(Screens, QuestScreenshotTest, testing::ValuesIn(Screens),
                         [](const testing::TestParamInfo<Screen>& info) { return ScreenName(info.param); });

}  // namespace
}  // namespace quorvel
