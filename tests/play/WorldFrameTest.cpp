/*
 * Checks the page that carries the HUD over the world: its layers and their order, which of them
 * take touches, and what stays or is emptied when a map changes or a new session begins. Packets
 * drive the app, either through the recording connection or through HandlePacket directly, and the
 * tests then look at the page and at the parts of the app that hang their elements on it. The page
 * is built once and reused, so many checks compare element pointers from before and after.
 * Joystick tests send pointer events through the panel, which need a frame to arrive.
 */
#include "play/WorldFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileNotices.h"
#include "app/MobilePage.h"
#include "combat/Buffs.h"
#include "combat/Hotbar.h"
#include "combat/MobileHotbar.h"
#include "combat/Skills.h"
#include "economy/GroundItems.h"
#include "group/Party.h"
#include "platform/core/Text.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"
#include "play/HudLayers.h"
#include "play/MobileMapViews.h"
#include "play/Movement.h"
#include "play/QuestLog.h"
#include "play/StatusHud.h"
#include "play/StoryScenes.h"
#include "play/TargetHud.h"
#include "social/Chat.h"
#include "social/Speech.h"
#include "support/HeadlessApp.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

using Texts = std::vector<std::string>;

// The id under which the player enters; the "at" packets of the same session repeat it.
constexpr std::int32_t Player = 77;
// A notch of the safe area on either side of the screen, in pixels.
constexpr float Notch = 48;

// The keep-alive packets in the order they were sent, picked out from everything the app recorded.
Texts Pulses(const RecordingConnection& connection) {
    Texts pulses;
    std::ranges::copy_if(connection.sent, std::back_inserter(pulses),
                         [](const std::string& packet) { return packet.starts_with("pulse"); });
    return pulses;
}

// The classes of an element's children, in order.
Texts ChildClasses(const ui::Element& parent) {
    // One entry for each child, so an index in this list is also the index for ChildAt. Several
    // classes are joined with a space, and a child without a class gives an empty string instead
    // of being left out.
    Texts classes;
    for (const auto& child : parent.Children()) {
        std::string names;
        for (const ui::Atom& name : child->Classes()) names += (names.empty() ? "" : " ") + std::string(name.Text());
        classes.push_back(names);
    }
    return classes;
}

class WorldFrameTest : public ::testing::Test {
protected:
    MobileApp& App() { return headless.App(); }
    ui::Element& Joystick() { return *App().movement->joystick; }

    // One pointer event at the middle of an element, delivered in the next frame's input phase.
    void Pointer(ui::Element& element, int pointer, bool down) {
        ui::Panel& panel = *App().panel;
        // Brings the layout up to date first; otherwise the bounds of an element that was just
        // built or moved could be stale and the event would miss it.
        panel.Update(headless.Now());
        const ui::Rect bounds = element.WorldBound();
        // Pointer events take screen coordinates, while the bounds are in panel units.
        const ui::Vec2 at = panel.PanelToScreen({bounds.x + bounds.width / 2, bounds.y + bounds.height / 2});
        // The event is only queued here. It runs inside the Step below, so the panel reference is
        // still valid then, and the position is captured by value.
        headless.Runner().Inject([&panel, at, pointer, down] {
            if (down) {
                panel.PointerDown({pointer, 0, at, 0});
            } else {
                panel.PointerUp({pointer, 0, at, 0});
            }
        });
        headless.Step();
    }

    HeadlessApp headless;
};

// The number is the elapsed time cut to whole seconds, not a multiple of 60. Nothing is sent at
// 59.5, and at 60.5 the packet says 60. At 120 the next one is not due yet, since the interval
// runs from the last pulse, and the late frame at 121.5 says 121.
TEST_F(WorldFrameTest, ThePulseCarriesTheWholeSecondsSinceTheFirstMap) {
    RecordingConnection& connection = headless.EnterWorld(Player);
    headless.Advance(59.5);
    EXPECT_EQ(Pulses(connection), Texts{});
    headless.Advance(1);
    EXPECT_EQ(Pulses(connection), Texts{"pulse 60"});

    App().HandlePacket("at 77 2 24 30");  // a map change keeps the count
    headless.Advance(59.5);
    EXPECT_EQ(Pulses(connection), Texts{"pulse 60"});
    headless.Advance(1.5);  // a frame that comes late
    EXPECT_EQ(Pulses(connection), (Texts{"pulse 60", "pulse 121"}));
}

TEST_F(WorldFrameTest, AStoryScenePausesTheWorldButNotTheNotices) {
    headless.EnterWorld(Player);
    // An empty element is enough to make a story scene count as open; no script has to run.
    App().storyScenes->storyOverlay = std::make_shared<ui::Element>();
    App().notices->ShowTransient("Welcome", 0);
    // One second past the display time, so the notice has to have expired although the scene is
    // still open.
    headless.Advance(MobileNotices::TransientSeconds + 1);
    EXPECT_FALSE(App().notices->transientNoticeState.Message);
    App().storyScenes->CloseStoryScene();
}

TEST_F(WorldFrameTest, TheHudPageHoldsItsLayersInOrder) {
    headless.EnterWorld(Player);
    ui::Element& page = *App().pages->Surface;
    EXPECT_TRUE(page.HasClass("hud"));
    // Under the header: the touch layer, the weather, the dowsing arrow, the ground items, the damage numbers, the
    // shop signs, the target's elements, the nameplates, the speech bubbles and the actor icons; after the minimap the
    // time-space HUD, the event clock, the guri layer, the raid HUD, its boss bars and the duel's leave button.
    EXPECT_EQ(ChildClasses(page),
              (Texts{"world-tap", "world-tap", "image", "ground-items", "", "world-tap", "target-scene-gauges",
                     "target-summary", "player-target-actions", "world-tap", "world-speech-layer", "world-tap",
                     "hud-header", "mobile-minimap", "window timespace-hud", "window event-clock-hud", "guri-layer",
                     "window raid-roster", "raid-bosses", "button arena-leave-hud", "label status-center",
                     "hud-controls", "label transient-notice"}));
    // Several layers share the class "world-tap" and one has no class at all, so names and
    // pointers tell them apart. The indices follow the list above: a layer added or moved there
    // shifts the numbers in the rest of this test.
    EXPECT_EQ(page.ChildAt(1).Name(), "weather-overlay");
    EXPECT_EQ(page.ChildAt(2).Name(), "dowsing-arrow");
    EXPECT_EQ(page.ChildAt(4).Name(), "combat-numbers");
    EXPECT_EQ(page.ChildAt(5).Name(), "world-shop-signs");
    EXPECT_EQ(page.ChildAt(9).Name(), "world-nameplates");
    EXPECT_EQ(&page.ChildAt(10), App().speech->speechLayer.get());
    EXPECT_EQ(&page.ChildAt(11), App().hudLayers->actorIconLayer.get());
    ui::Element& header = page.ChildAt(12);
    EXPECT_EQ(ChildClasses(header), Texts{"hud-left"});
    ui::Element& controls = page.ChildAt(21);
    EXPECT_EQ(ChildClasses(controls), (Texts{"joystick-group", "world-chat", "combat"}));
    ui::Element& group = controls.ChildAt(0);
    EXPECT_EQ(ChildClasses(group),
              (Texts{"joystick", "button joystick-action", "button joystick-action", "button joystick-action"}));
    EXPECT_EQ(ChildClasses(group.ChildAt(0)), Texts{"joystick-knob"});
    EXPECT_EQ(&group.ChildAt(0), App().movement->joystick.get());
    EXPECT_EQ(&controls.ChildAt(2), App().hotbar->hotbar->Root().get());
    EXPECT_EQ(App().hotbar->hotbar->setLabel->Text(), "Set 1/3");

    // Only the touch layer, the target panel, the duel's leave button, the joystick and its buttons (and the chat's
    // own controls) take touches; the rest lets them through.
    EXPECT_EQ(page.ChildAt(0).GetPickingMode(), ui::PickingMode::Position);
    EXPECT_EQ(page.ChildAt(7).GetPickingMode(), ui::PickingMode::Position);
    EXPECT_EQ(page.ChildAt(19).GetPickingMode(), ui::PickingMode::Position);
    EXPECT_EQ(Joystick().GetPickingMode(), ui::PickingMode::Position);
    // Child 0 is the joystick itself, so its three buttons are children 1 to 3.
    for (std::size_t button = 1; button < 4; ++button) {
        EXPECT_EQ(group.ChildAt(button).GetPickingMode(), ui::PickingMode::Position);
    }
    for (ui::Element* passing :
         {&page.ChildAt(1), &page.ChildAt(2), &page.ChildAt(3), &page.ChildAt(4), &page.ChildAt(5), &page.ChildAt(6),
          &page.ChildAt(9), &page.ChildAt(10), &page.ChildAt(11), &header, &header.ChildAt(0), &page.ChildAt(13),
          &page.ChildAt(14), &page.ChildAt(15), &page.ChildAt(16), &page.ChildAt(17), &page.ChildAt(18),
          &page.ChildAt(20), &controls, &controls.ChildAt(1), &group, &Joystick().ChildAt(0), &page.ChildAt(22)}) {
        // Ignoring touches does not pass down to children: the controls and the joystick group let
        // touches through while the joystick inside them takes them. On failure the message is the
        // number of children of the element's parent, such as 23 for a layer of the page or 4
        // within the joystick group.
        EXPECT_EQ(passing->GetPickingMode(), ui::PickingMode::Ignore) << ChildClasses(*passing->Parent()).size();
    }
    // The line in the middle of the screen is the label that other parts write hints and map
    // errors to, and it starts empty.
    EXPECT_EQ(App().worldFrame->target.get(), &page.ChildAt(20));
    EXPECT_EQ(App().worldFrame->target->Text(), "");
    EXPECT_TRUE(Joystick().EnabledSelf());
    EXPECT_EQ(App().notices->page.get(), &page);
}

TEST_F(WorldFrameTest, LaterMapsKeepTheHudAsBuiltAndClearWhatBelongedToTheMapBefore) {
    RecordingConnection& connection = headless.EnterWorld(Player);
    MobileApp& app = App();
    ui::Element& page = *app.pages->Surface;
    // Holds references to the children, not just their classes, so that a rebuilt element of the
    // same class would still be noticed.
    const std::vector<ElementRef> built = page.Children();
    const Texts layers = ChildClasses(page);
    const std::shared_ptr<MobileHotbar> hotbar = app.hotbar->hotbar;
    const ElementRef joystick = app.movement->joystick;

    // What the map before held, and what is open over the HUD.
    connection.Receive(Text::Format("in 1 Brin - 5 {0} {1} 2 0 1 0 0 3 -1 64 32 0 0 0 2 0 0 0 5 -1 - 0 0",
                                    HeadlessApp::EntryCell.x + 1, HeadlessApp::EntryCell.y));
    connection.Receive("say 1 5 4 hello there");
    connection.Receive("drop 2001 90 12 12 3 0 0 0");
    headless.Step();
    app.targetHud->SetTarget(1, 5);
    const ElementRef window = app.gameWindows->OpenWindow(GameMenuPanel::Settings, "Settings", 300);
    app.notices->QueueDialog("Ready?", std::nullopt, std::nullopt);
    // These checks make sure that each thing is really there before the map changes; an empty
    // table afterwards would otherwise prove nothing.
    ASSERT_TRUE(app.hudLayers->worldNameplates.contains({1, 5}));
    ASSERT_TRUE(app.speech->worldSpeech.contains({1, 5}));
    ASSERT_EQ(app.groundItems->groundItems.size(), 1u);
    ASSERT_EQ(app.chat->chatHistory.size(), 1u);
    ASSERT_EQ(app.targetHud->selectedTarget.id, 5);
    ASSERT_TRUE(window->IsAttached());

    // Three entries in a row without a frame between them, so that anything added on each entry
    // would show up as repeated children.
    for (int entry = 0; entry < 3; ++entry) App().HandlePacket("at 77 2 24 30");
    headless.Step();

    EXPECT_EQ(app.pages->Surface.get(), &page) << "the page is kept";
    Texts withDialog = layers;
    // The dialog was queued and not yet answered, so it outlives the map change and becomes the
    // one extra child at the end.
    withDialog.push_back("game-menu-overlay notice-overlay");
    EXPECT_EQ(ChildClasses(page), withDialog) << "nothing was built again; the queued dialog shows again on top";
    // The last child is the dialog, so it is left out of the comparison. With four iterators
    // std::equal also compares the lengths, and a missing or additional layer fails as well.
    EXPECT_TRUE(std::equal(built.begin(), built.end(), page.Children().begin(), page.Children().end() - 1))
        << "each child is the one built first";
    EXPECT_EQ(app.hotbar->hotbar, hotbar);
    EXPECT_EQ(app.movement->joystick, joystick);

    EXPECT_EQ(app.chat->chatHistory.size(), 1u) << "chat keeps its lines";
    EXPECT_EQ(app.chat->chatScroll->Content().ChildCount(), 1u);
    // Player 5 belonged to the map before and its plate goes; the own player enters the new map
    // and has one again.
    EXPECT_EQ(app.hudLayers->worldNameplates.size(), 1u) << "only the player's own plate stays";
    EXPECT_TRUE(app.hudLayers->worldNameplates.contains({1, Player}));
    EXPECT_TRUE(app.speech->worldSpeech.empty());
    EXPECT_EQ(app.speech->speechLayer->ChildCount(), 0u);
    EXPECT_TRUE(app.groundItems->groundItems.empty());
    EXPECT_EQ(app.targetHud->selectedTarget.id, 0);
    EXPECT_FALSE(window->IsAttached()) << "windows close as on a new page";
    EXPECT_EQ(app.notices->noticeDialog, page.Children().back());
}

TEST_F(WorldFrameTest, ANewSessionKeepsTheBuiltHudAndShowsNothingOfTheSessionBefore) {
    RecordingConnection& connection = headless.EnterWorld(Player);
    MobileApp& app = App();
    // Keeps its own reference, so the page can still be compared after the game has been closed.
    const ElementRef page = app.pages->Surface;
    const std::vector<ElementRef> built = page->Children();
    // The elements a session fills, each built once on the page.
    const auto elements = [&app] {
        // Reads the members anew on each call. An element that was replaced would therefore give
        // another pointer in the second list, even if it looked the same.
        return std::vector<ElementRef>{app.chat->chatScroll,         app.party->partyHud,
                                       app.questLog->questTracker,   app.statusHud->statusPanel,
                                       app.mapViews->minimap,        app.targetHud->targetPanel,
                                       app.buffs->buffStrip,         app.hudLayers->worldNameplateLayer,
                                       app.notices->transientNotice, app.movement->joystick};
    };
    const std::vector<ElementRef> first = elements();
    const std::shared_ptr<MobileHotbar> hotbar = app.hotbar->hotbar;

    // What the first session held: another player, its line in chat and over its head, a party, a buff, a
    // quest in the tracker, a target and a notice.
    connection.Receive(Text::Format("in 1 Brin - 5 {0} {1} 2 0 1 0 0 3 -1 64 32 0 0 0 2 0 0 0 5 -1 - 0 0",
                                    HeadlessApp::EntryCell.x + 1, HeadlessApp::EntryCell.y));
    // The chat line, the party, the buff and the quest each fill one of the elements above, and
    // the checks further down find each of them emptied.
    connection.Receive("say 1 5 4 hello there");
    connection.Receive("pinit 1 1|5|1|50|Brin|0|1|2");
    connection.Receive(Text::Format("bf 1 {0} 0.4.150", Player));
    connection.Receive("qstlist 1.1101.0.0.1.5");
    headless.Step();
    app.targetHud->SetTarget(1, 5);
    app.notices->ShowTransient("Welcome back", 0);
    headless.Step();
    // As long as these hold, the empty HUD of the second session is the result of clearing and not
    // of packets that were never understood.
    ASSERT_TRUE(app.notices->transientNotice->IsDisplayed());
    ASSERT_EQ(app.chat->chatScroll->Content().ChildCount(), 1u);
    ASSERT_TRUE(app.party->partyHud->IsDisplayed());
    ASSERT_GT(app.buffs->buffStrip->ChildCount(), 0u);
    ASSERT_TRUE(app.questLog->questTracker->IsDisplayed());
    ASSERT_EQ(app.targetHud->selectedTarget.id, 5);
    ASSERT_TRUE(app.hudLayers->worldNameplates.contains({1, 5}));

    // The connection ends; another character of another account enters the world, on a screen whose safe area
    // now leaves a notch on either side.
    app.CloseGame();
    // The safe area is set between the sessions, so the kept page has to take its new margins when
    // it is shown again and cannot rely on those from when it was built. It starts at 48 and is 96
    // narrower than the screen: a screen 1000 wide would leave 904.
    Device& device = headless.Runner().GetDevice();
    const PixelSize screen = device.ScreenSize();
    device.SetSafeArea({Notch, 0, static_cast<float>(screen.width) - 2 * Notch, static_cast<float>(screen.height)});
    // A new connection for the second session. Packets have to go to this one from here on, as the
    // first belongs to the game that was closed.
    RecordingConnection& next = headless.EnterLobby("Cara");
    // Set by hand in place of choosing a character in the lobby, so that the "at" packet that
    // follows counts as entering the world.
    app.enteringWorld = true;
    next.Receive(Text::Format("at {0} 1 {1} {2} 2", Player + 1, HeadlessApp::EntryCell.x, HeadlessApp::EntryCell.y));
    headless.Step();

    EXPECT_EQ(app.pages->Surface, page) << "the page is shown again";
    // Comparing the whole list also shows that no window, dialog or overlay of the first session
    // is still attached.
    EXPECT_EQ(page->Children(), built) << "nothing was built again or left over";
    EXPECT_EQ(elements(), first);
    EXPECT_EQ(app.hotbar->hotbar, hotbar);

    EXPECT_TRUE(app.chat->chatHistory.empty());
    EXPECT_EQ(app.chat->chatScroll->Content().ChildCount(), 0u) << "the old chat lines are gone";
    EXPECT_EQ(app.chat->chatToggle->Text(), "Chat");
    EXPECT_FALSE(app.party->partyHud->IsDisplayed()) << "no party";
    EXPECT_EQ(app.party->partyRows->ChildCount(), 0u);
    EXPECT_EQ(app.buffs->buffStrip->ChildCount(), 0u) << "no buffs";
    EXPECT_FALSE(app.questLog->questTracker->IsDisplayed()) << "no tracked quest";
    EXPECT_EQ(app.targetHud->selectedTarget.id, 0) << "no target";
    // The id differs from the first session's, 78 instead of 77, so a plate left from the old
    // player would make the size 2.
    EXPECT_EQ(app.hudLayers->worldNameplates.size(), 1u) << "only the new character's own plate";
    ASSERT_TRUE(app.hudLayers->worldNameplates.contains({1, Player + 1}));
    EXPECT_EQ(app.hudLayers->worldNameplates.at({1, Player + 1})->Name, "Cara");
    EXPECT_EQ(app.statusHud->statusName, "Cara");
    EXPECT_EQ(app.speech->speechLayer->ChildCount(), 0u);
    EXPECT_FALSE(app.notices->transientNotice->IsDisplayed()) << "the last session's notice is gone";

    const ui::Rect screenBounds = app.pages->Bounds();
    // The page as a whole moves inside the safe area, but the left column and the minimap stretch
    // back over the margin to the screen's edges. This is why the first check compares with
    // greater and the next two with equality.
    EXPECT_GT(page->WorldBound().x, screenBounds.x) << "the page keeps out of the notch";
    EXPECT_FLOAT_EQ(page->Query({}, "hud-left")->WorldBound().x, screenBounds.x) << "the left column reaches the edge";
    const ui::Rect minimap = app.mapViews->minimap->WorldBound();
    EXPECT_FLOAT_EQ(minimap.x + minimap.width, screenBounds.x + screenBounds.width) << "and so does the minimap";
}

TEST_F(WorldFrameTest, AMapWithoutContentShowsItsTextAndLeavesNoScene) {
    headless.EnterWorld(Player);
    // Starts from a map that is shown, so that the checks below prove the old scene was taken
    // down.
    ASSERT_TRUE(App().world->MapShown());
    App().HandlePacket("at 77 999 10 12");
    // The player still counts as being in the world although no map is loaded; the two flags are
    // separate, and code that needs a scene has to look at the second.
    EXPECT_TRUE(App().inWorld);
    EXPECT_FALSE(App().worldLoaded);
    MobileWorld& world = *App().world;
    EXPECT_FALSE(world.MapShown());
    EXPECT_EQ(world.content, nullptr);
    EXPECT_EQ(world.avatar, nullptr);
    EXPECT_EQ(world.FindActor(1, Player), nullptr);
    EXPECT_TRUE(world.actors.empty());
    EXPECT_EQ(App().worldFrame->target->Text(), "Map 999 is unavailable in this build.");

    // The server does not know that the map is missing here and keeps sending spawns, which have
    // to be dropped without a scene to put them in.
    App().HandlePacket("in 3 1 2001 10 12 1 100 100 0 0 0 -1 1 0 -1 - 0 -1 0");
    EXPECT_TRUE(world.actors.empty()) << "nothing is placed on a map that is not there";

    // Asks for the state including the parents, so it also holds when the joystick is disabled
    // through an element above it.
    EXPECT_FALSE(Joystick().EnabledInHierarchy());
    Pointer(Joystick(), 1, true);
    EXPECT_EQ(App().movement->joystickPointer, -1) << "the joystick does not react";

    // The same page recovers with the next map that has content: the text goes and the joystick
    // works again.
    App().HandlePacket("at 77 2 24 30");
    EXPECT_TRUE(App().worldLoaded);
    EXPECT_EQ(App().worldFrame->target->Text(), "") << "the next map clears the text";
    EXPECT_TRUE(Joystick().EnabledInHierarchy());
}

TEST_F(WorldFrameTest, TheJoystickIsHeldByOnePointerAtATime) {
    headless.EnterWorld(Player);
    Movement& movement = *App().movement;
    // A walk and a repeated attack are put in place by hand, because taking the joystick has to
    // cancel both; otherwise they would go on steering the player against the finger.
    movement.walkRoute = std::deque<Cell>{{1, 1}};
    App().skills->repeatingAttack = Skills::RepeatingAttack{0, {3, 5}};

    Pointer(Joystick(), 1, true);
    EXPECT_EQ(movement.joystickPointer, 1);
    EXPECT_TRUE(Joystick().HasPointerCapture(1));
    EXPECT_FALSE(movement.walkRoute);
    EXPECT_FALSE(App().skills->repeatingAttack);

    // The holder is remembered by pointer id, with -1 for none. Both the press and the lift of
    // finger 2 have to be compared with it, or a second finger could take over or stop the
    // movement.
    Pointer(Joystick(), 2, true);
    EXPECT_EQ(movement.joystickPointer, 1) << "a second finger is ignored";
    Pointer(Joystick(), 2, false);
    EXPECT_EQ(movement.joystickPointer, 1) << "and lifting it releases nothing";
    Pointer(Joystick(), 1, false);
    EXPECT_EQ(movement.joystickPointer, -1);
    EXPECT_FALSE(Joystick().HasPointerCapture(1));

    Pointer(Joystick(), 3, true);
    ASSERT_EQ(movement.joystickPointer, 3);
    // No pointer-up arrives in this case, so losing the capture has to reset the holder and the
    // movement by itself. Otherwise the player would walk on with no finger on the joystick.
    Joystick().ReleasePointer(3);  // the capture is lost
    EXPECT_EQ(movement.joystickPointer, -1);
    EXPECT_EQ(movement.movement, (ui::Vec2{0, 0}));

    Pointer(Joystick(), 4, true);
    ASSERT_EQ(movement.joystickPointer, 4);
    App().HandlePacket("at 77 2 24 30");  // a map change lets go of the joystick it keeps
    // The joystick element survives the map change, so nothing is reset by building it anew;
    // holder, capture and movement have to be released explicitly.
    EXPECT_EQ(movement.joystickPointer, -1);
    EXPECT_FALSE(Joystick().HasPointerCapture(4));
    EXPECT_EQ(movement.movement, (ui::Vec2{0, 0}));
}

}  // namespace
}  // namespace quorvel
