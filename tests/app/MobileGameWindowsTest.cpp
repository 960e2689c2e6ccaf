/*
 * Checks the window host, which keeps at most one overlay on the page it is attached to. Opening
 * another panel runs the close hook for the current one, removes its overlay and then adds the new
 * one; without a page nothing opens. The fixture's hooks record these steps while they happen, so
 * the tests can check their order as well as the result. The last test goes through MobileApp,
 * where attaching a new page must also end the NPC panel.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileUi.h"
#include "economy/Npc.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/InlineStyle.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

// Sends the event straight to the element, without a pointer position or a search for what lies
// under it, so the element given is the one tapped.
void Click(ui::Element& element) {
    ui::ClickEvent click;
    element.SendEvent(click);
}

// A host on a page of its own, recording its close hooks (with what the host said was open during each) and its
// joystick releases.
class GameWindowsTest : public testing::Test {
protected:
    GameWindowsTest()
        : host([this] { ++releases; },
               [this](GameMenuPanel panel) {
                   // Runs in the middle of closing and asks the host for its state at that moment,
                   // which is how the tests see that the hook comes before the removal.
                   closes.push_back(panel);
                   openDuringClose.push_back(host.Panel());
                   overlayDuringClose = host.Overlay() != nullptr;
               }) {
        host.Attach(page);
    }

    ElementRef page = MobileUi::Element("hud");
    int releases = 0;
    std::vector<GameMenuPanel> closes;
    std::vector<GameMenuPanel> openDuringClose;
    bool overlayDuringClose = false;
    // Declared last, so the members its hooks write to exist before it is built and until after it
    // is destroyed.
    MobileGameWindows host;
};

TEST_F(GameWindowsTest, OpeningAWindowClosesThePreviousOneFirst) {
    const ElementRef first = host.OpenWindow(GameMenuPanel::Skills, "Skills", 400);
    ASSERT_TRUE(first);
    const ElementRef firstOverlay = host.Overlay();
    EXPECT_EQ(host.Panel(), GameMenuPanel::Skills);
    EXPECT_EQ(firstOverlay->Parent(), page.get());
    // OpenWindow returns the body, not the window. The window lies between body and overlay and is
    // the element that carries the width.
    EXPECT_EQ(first->Parent()->Parent(), firstOverlay.get());
    const ui::StyleValue* width = first->Parent()->Style().Get(ui::PropertyId::Width);
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(std::get<ui::Length>(*width), ui::Length::Px(400));

    host.OpenOverlay(GameMenuPanel::Party);
    EXPECT_EQ(closes, std::vector{GameMenuPanel::Skills});
    EXPECT_EQ(openDuringClose, std::vector{GameMenuPanel::Skills}) << "the hook still sees the closing window";
    EXPECT_TRUE(overlayDuringClose);
    // The reference taken earlier still reaches the old overlay, and its missing parent shows that
    // it has left the page.
    EXPECT_EQ(firstOverlay->Parent(), nullptr);
    EXPECT_EQ(host.Panel(), GameMenuPanel::Party);
    EXPECT_EQ(page->ChildCount(), 1u);
    // One release for each of the two openings.
    EXPECT_EQ(releases, 2);

    host.Close();
    // With nothing open the hook must not run again, so callers may close without asking first.
    host.Close();
    EXPECT_EQ(closes, (std::vector{GameMenuPanel::Skills, GameMenuPanel::Party})) << "each hook runs once";
    EXPECT_EQ(host.Panel(), GameMenuPanel::None);
    EXPECT_FALSE(host.Overlay());
    EXPECT_EQ(page->ChildCount(), 0u);
}

TEST_F(GameWindowsTest, OnlyATapOnTheOverlayItselfOrTheCloseButtonCloses) {
    struct Case {
        const char* tapped;
        bool withAction;
        int actions;
        bool closed;
    };
    // A tap on the body must not count as one on the overlay around it. Without an action the
    // overlay and the button close the window themselves; with one they only run it, and the
    // window stays open until the action closes it.
    const Case cases[] = {
        {"body", false, 0, false}, {"overlay", false, 0, true},
        {"close", false, 0, true}, {"overlay", true, 1, false},  // the given action decides
        {"close", true, 1, false},
    };
    for (const auto& c : cases) {
        int actions = 0;
        MobileGameWindows::CloseAction action;
        // Left empty in the other rows, which selects the host's own closing.
        if (c.withAction) action = [&] { ++actions; };
        const ElementRef body = host.OpenWindow(GameMenuPanel::Deliveries, "Deliveries", 420, action);
        const ElementRef overlay = host.Overlay();
        ui::Element* tapped = body.get();
        if (std::string(c.tapped) == "overlay") tapped = overlay.get();
        if (std::string(c.tapped) == "close") tapped = overlay->Query<ui::Button>({}, "window-close");
        ASSERT_NE(tapped, nullptr) << c.tapped;
        closes.clear();
        Click(*tapped);
        EXPECT_EQ(actions, c.actions) << c.tapped << " " << c.withAction;
        EXPECT_EQ(host.Overlay() == nullptr, c.closed) << c.tapped << " " << c.withAction;
        // Ends the rows whose window is still open, so that the next row starts with none.
        host.Close();
    }
}

TEST_F(GameWindowsTest, NothingOpensWhileDetached) {
    host.Detach();
    EXPECT_FALSE(host.OpenWindow(GameMenuPanel::Menu, "Menu", 530));
    EXPECT_EQ(host.Panel(), GameMenuPanel::None);
    // A refused opening must have no side effects, so the joystick is not released either.
    EXPECT_EQ(releases, 0);
}

TEST_F(GameWindowsTest, AShopLiesInTwoColumnsThatLetTapsThrough) {
    const ElementRef overlay = host.OpenOverlay(GameMenuPanel::PersonalShop);
    const ElementRef window = MobileUi::Element("window");
    const auto [first, second] = MobileGameWindows::PairShop(*overlay, window);
    EXPECT_TRUE(overlay->HasClass("shop-overlay"));
    ASSERT_EQ(overlay->ChildCount(), 2u);
    EXPECT_EQ(&overlay->ChildAt(0), first.get());
    EXPECT_EQ(&overlay->ChildAt(1), second.get());
    // The given window is moved into the first column; the second is returned to the caller as
    // well.
    EXPECT_EQ(window->Parent(), first.get());
    for (const auto& pane : {first, second}) {
        EXPECT_TRUE(pane->HasClass("shop-pane"));
        // The columns only arrange their content. If they could be picked, they would catch taps
        // meant for what lies behind them.
        EXPECT_EQ(pane->GetPickingMode(), ui::PickingMode::Ignore);
    }
}

TEST(GameMenuAttach, ANewHudPageClosesTheOpenWindowAndTheNpcPanel) {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    const ElementRef oldPage = MobileUi::Element("hud");
    app.AttachGameMenu(oldPage);
    app.gameWindows->OpenWindow(GameMenuPanel::Community, "Community", 575);
    // Set by hand to stand for an open NPC conversation, with both its overlay and its id, since
    // both must be cleared.
    app.npc->npcOverlay = MobileUi::Element("npc");
    app.npc->npcInteractionId = 9;
    const ElementRef newPage = MobileUi::Element("hud");
    app.AttachGameMenu(newPage);
    EXPECT_EQ(app.gameWindows->Panel(), GameMenuPanel::None);
    // The window has to be closed while the host still knows the old page, or its overlay would
    // stay behind there.
    EXPECT_EQ(oldPage->ChildCount(), 0u);
    EXPECT_EQ(app.gameWindows->Page(), newPage);
    EXPECT_FALSE(app.npc->npcOverlay);
    EXPECT_EQ(app.npc->npcInteractionId, 0);
}

}  // namespace
}  // namespace quorvel
