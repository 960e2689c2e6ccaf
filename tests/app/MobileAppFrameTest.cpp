/*
 * Runs the app headlessly on a clock the tests move, and checks what it does in its frames: stored
 * settings, orientation, reading and health-testing the game connection, keep-alives, resume
 * probes, focus loss, teardown and panel layout. A typical test builds a HeadlessApp, gets a
 * recording connection from Connect, EnterLobby or EnterWorld, queues packets with Receive or
 * breaks the link with Drop, then runs frames with Step or Advance. Effects are read back from the
 * connection's sent and incoming lists, its disposed flag and the app's public fields. Time-based
 * state must be set from Now() before the clock is advanced, because the checks compare it with
 * that clock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/AppServices.h"
#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileLanguage.h"
#include "app/MobileNotices.h"
#include "app/MobilePage.h"
#include "app/MobileUi.h"
#include "combat/SkillWindow.h"
#include "combat/Skills.h"
#include "economy/GroundItems.h"
#include "net/GameConnection.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Preferences.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "play/Movement.h"
#include "support/FakeAndroidBridge.h"
#include "support/HeadlessApp.h"
#include "world/MobileWorld.h"
#include "world/MobileWorldAudio.h"

namespace quorvel {
namespace {

// Numbered(300) yields "noop 0" to "noop 299", enough to overfill one frame's read limit of 256.
std::vector<std::string> Numbered(int count) {
    std::vector<std::string> packets;
    for (int i = 0; i < count; ++i) packets.push_back("noop " + std::to_string(i));
    return packets;
}

TEST(MobileAppStart, TheStartHookCreatesTheApplicationObjectAndItsServices) {
    HeadlessApp headless;
    SceneObject* object = headless.Runner().GetEngine().Find("Quorvel Mobile");
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->ActiveSelf());
    MobileApp& app = headless.App();
    // Compares pointers: the world the app works with must be the component on its own object, not
    // a second instance.
    EXPECT_EQ(app.world, object->GetComponent<MobileWorld>());
    EXPECT_TRUE(app.worldAudio && app.notices && app.gameWindows);
    EXPECT_EQ(headless.Runner().GetEngine().TargetFrameRate(), 60);
}

TEST(MobileAppStart, TheFirstFrameDrawsTheSignInPage) {
    // Both locals are declared before the app because the hook writes to them by reference;
    // destruction runs in reverse order, so they outlive the hook.
    std::size_t commands = 0;
    bool signIn = false;
    // The hook goes in through the constructor's callback because the constructor itself runs the
    // opening frames. Added afterwards, it would miss frame 1.
    HeadlessApp headless([&](HeadlessRunner& runner) {
        Engine& engine = runner.GetEngine();
        engine.AddFrameHook(FramePhase::Render, [&engine, &commands, &signIn] {
            // The hook runs again in later frames; without this test they would overwrite what was
            // captured in the first one.
            if (engine.GetTime().FrameCount() != 1) return;
            MobileApp& app = *engine.Find(MobileApp::ObjectName)->GetComponent<MobileApp>();
            signIn = app.accountScreen != nullptr;
            ui::DrawList list;
            app.panel->BuildDrawList(list);
            commands = list.commands.size();
        });
    });
    EXPECT_TRUE(signIn);
    EXPECT_GT(commands, 10u) << "the page, not an empty root";
}

TEST(MobileAppStart, TheSettingsHelpersApplyTheStoredOptions) {
    HeadlessApp headless;
    Preferences& prefs = headless.Prefs();
    prefs.SetInt("quorvel.options.auto-rest", 0);
    prefs.SetInt("quorvel.options.critical-shake", 0);
    prefs.SetInt("quorvel.options.music-enabled", 0);
    prefs.SetFloat("quorvel.options.effects", 0.25f);
    // Lies above the range on purpose: 3.0 must arrive as 1, while the 0.25 for effects passes
    // through unchanged. Switching music off shows up as volume 0, not as a separate flag.
    prefs.SetFloat("quorvel.options.ambient", 3.0f);
    MobileApp& app = headless.App();
    app.ApplyAutoRestSetting();
    app.ApplyWorldVisualSettings();
    app.ApplyWorldAudioSettings();
    EXPECT_FALSE(app.world->AutoRestEnabled);
    // No value was stored for visual effects, so this checks their default, on.
    EXPECT_TRUE(app.world->VisualEffectsEnabled);
    EXPECT_FALSE(app.world->CriticalShakeEnabled);
    EXPECT_EQ(app.worldAudio->musicVolume, 0);
    EXPECT_EQ(app.worldAudio->ambientVolume, 1);
    EXPECT_EQ(app.worldAudio->effectsVolume, 0.25f);
}

TEST(MobileAppStart, DisplaySettingsLimitTheStoredValues) {
    struct Case {
        std::int32_t frameRate;
        float renderScale;
        int expectedRate;
        float expectedScale;
    };
    // The stored frame rate is a step, not a rate: 2 gives 90, while 7 and -2 lie outside the
    // steps and end at the limits 120 and 30. The render scale is held between 0.5 and 1, so 0.2
    // becomes 0.5, 3.0 becomes 1 and 0.75 stays.
    const Case cases[] = {{7, 0.2f, 120, 0.5f}, {-2, 3.0f, 30, 1.0f}, {2, 0.75f, 90, 0.75f}};
    for (const auto& c : cases) {
        HeadlessApp headless;
        Engine& engine = headless.Runner().GetEngine();
        engine.SetRenderScaleOffered(true);
        headless.Prefs().SetInt("quorvel.options.frame-rate", c.frameRate);
        headless.Prefs().SetFloat("quorvel.options.render-scale", c.renderScale);
        MobileApp::ApplyDisplaySettings(engine);
        EXPECT_EQ(engine.TargetFrameRate(), c.expectedRate) << c.frameRate;
        EXPECT_FLOAT_EQ(engine.RenderScale(), c.expectedScale) << c.renderScale;
    }
}

TEST(MobileAppStart, TheOrientationIsAppliedOneFrameAfterItIsAsked) {
    auto android = std::make_shared<FakeAndroidBridge>();
    // The first frames also read the remembered sign-in; only the orientation calls count here.
    const auto orientations = [&] {
        return std::count(android->calls.begin(), android->calls.end(), "ApplyLandscapeOrientation");
    };
    // Filled by the Present hook, one entry for each frame the constructor runs. The running count
    // of {0, 1} therefore tells both that two frames ran and in which of them the call was made.
    std::vector<std::ptrdiff_t> afterFrame;
    HeadlessApp headless([&](HeadlessRunner& runner) {
        runner.GetDevice().SetAndroidBridge(android);
        runner.GetEngine().AddFrameHook(FramePhase::Present, [&] { afterFrame.push_back(orientations()); });
    });
    EXPECT_EQ(afterFrame, (std::vector<std::ptrdiff_t>{0, 1})) << "asked in the first frame, applied in the next";
    headless.Step(3);
    EXPECT_EQ(orientations(), 1) << "the first frame asks once";
    headless.Runner().GetEngine().DeliverPause(true);
    headless.Runner().GetEngine().DeliverPause(false);
    // Resuming just notes the request. The count stays at 1 until the next frame carries it out,
    // so an orientation call made directly in the pause handler would fail here.
    EXPECT_EQ(orientations(), 1);
    headless.Step();
    EXPECT_EQ(orientations(), 2) << "every resume asks again";
}

TEST(MobileAppFrame, NothingIsReadWithoutAConnectionDuringAJoinOrWhilePaused) {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    headless.Advance(30);  // no connection at all: nothing to do

    // The 30 s advances span three keep-alive periods. An empty sent list therefore shows that a
    // join holds back the keep-alive as well as the reading.
    RecordingConnection& joining = headless.Connect();
    joining.Receive("noop");
    app.joiningChannel = true;
    headless.Advance(30);
    EXPECT_EQ(joining.incoming.size(), 1u);
    EXPECT_TRUE(joining.sent.empty());

    app.joiningChannel = false;
    // The join flag is cleared first, so from here the pause mark alone keeps the packet in the
    // queue.
    app.gamePausedAt = headless.Now();
    headless.Advance(30);
    EXPECT_EQ(joining.incoming.size(), 1u);
    EXPECT_TRUE(joining.sent.empty());
    EXPECT_TRUE(app.game);
}

TEST(MobileAppFrame, AFrameRoutesAtMost256PacketsAndTheRestNextFrame) {
    HeadlessApp headless;
    RecordingConnection& connection = headless.EnterLobby();
    connection.Receive(Numbered(300));
    // Moves the clock to the moment the first keep-alive is due and reads one frame's share: 300 -
    // 256 = 44 packets stay queued. The keep-alive "0" must still go out although the read limit
    // was reached.
    headless.Advance(10);
    EXPECT_EQ(connection.incoming.size(), 44u);
    // The health test and the keep-alive still ran in the full frame.
    EXPECT_EQ(connection.sent, std::vector<std::string>{"0"});
    headless.Step();
    EXPECT_TRUE(connection.incoming.empty());
    EXPECT_TRUE(headless.App().game);
}

TEST(MobileAppFrame, ADeadConnectionIsReportedOnlyOnceItsQueueIsEmpty) {
    HeadlessApp headless;
    RecordingConnection& connection = headless.EnterLobby();
    headless.App().channelName = "Ember";
    connection.Receive(Numbered(300));
    // Dropped with 300 packets still unread. The first frame takes 256 and keeps the game, the
    // second takes the last 44 and then reports the loss. Reporting it earlier would throw away
    // packets that had already arrived.
    connection.Drop();
    headless.Step();
    EXPECT_EQ(connection.incoming.size(), 44u);
    EXPECT_TRUE(headless.App().game);
    headless.Step();
    EXPECT_TRUE(connection.incoming.empty());
    EXPECT_FALSE(headless.App().game);
    EXPECT_TRUE(connection.disposed);
    // The loss shows on the server window's status line, as plain text.
    const auto& notice = headless.App().pages->Notice();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->Text(), "The connection to Ember was interrupted. Retry to reconnect.");
    // The message contains a channel name, so with rich text off any tag characters in that name
    // show as plain characters.
    EXPECT_FALSE(notice->RichText());
}

TEST(MobileAppFrame, ALossOverTheShownLossWindowOnlyReplacesItsMessage) {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    headless.EnterLobby().Drop();
    app.channelName = "Ember";
    headless.Step();
    ASSERT_FALSE(app.game);
    // Kept to compare identity later: equal references mean the same window was used again, not an
    // equal-looking new one.
    const ElementRef window = app.pages->Surface;
    const auto notice = app.pages->Notice();

    // A connection that never connected, its lobby reply overdue, is lost in its first frame, over the same window.
    headless.Runner().GetDevice().SetReachability(NetworkReachability::None);
    app.lobbyDeadline = 0;
    app.game = std::make_shared<GameConnection>(AppTransport(), AppBackendAuthority());
    headless.Step();
    EXPECT_FALSE(app.game);
    EXPECT_EQ(app.pages->Surface, window) << "the window was built again";
    EXPECT_EQ(app.pages->Notice(), notice);
    EXPECT_EQ(notice->Text(), "No network connection. Check Wi-Fi or mobile data, then retry.");
    EXPECT_FALSE(notice->RichText());

    // Once another page has replaced it, a loss shows that window again as a new one would be: enabled (the page
    // waiting on the server had disabled it), on the landscape art, with this loss's reason alone and its buttons.
    window->SetEnabled(false);
    app.pages->Show(false).Add(MobileUi::Element("window"));
    // The reachability changes so that this loss has a different reason from the last one. If the
    // old "No network connection" text survived, the check on the message would catch it.
    headless.Runner().GetDevice().SetReachability(NetworkReachability::LocalNetwork);
    app.channelName = "Ember";
    app.game = std::make_shared<GameConnection>(AppTransport(), AppBackendAuthority());
    headless.Step();
    ASSERT_EQ(app.pages->Surface, window);
    EXPECT_TRUE(window->IsAttached());
    EXPECT_TRUE(window->EnabledSelf());
    EXPECT_TRUE(window->HasClass("account-page"));
    EXPECT_TRUE(app.pages->Root().HasClass("landscape-art"));
    EXPECT_FALSE(app.pages->Root().HasClass("scene"));
    // Counts inside the reused window. A second "window" or "notice-slot" would mean that showing
    // it again had added content on top of the old instead of replacing it.
    EXPECT_EQ(window->QueryAll({}, "window").size(), 1u);
    ASSERT_EQ(window->QueryAll({}, "notice-slot").size(), 1u);
    ASSERT_NE(app.pages->Notice(), nullptr);
    EXPECT_EQ(app.pages->Notice()->Text(), "The connection to Ember was interrupted. Retry to reconnect.");
    EXPECT_TRUE(app.pages->Notice()->IsAttached());
    EXPECT_FALSE(app.pages->Notice()->RichText());
    std::vector<std::string> buttons;
    for (const ui::Button* button : window->QueryAll<ui::Button>({}, "link")) buttons.emplace_back(button->Text());
    EXPECT_EQ(buttons, (std::vector<std::string>{"Sign out", "Retry"}));
}

TEST(MobileAppFrame, AHandlerThatClosesTheGameStopsTheDrain) {
    HeadlessApp headless;
    RecordingConnection& connection = headless.EnterLobby();
    // "fail" closes the game from inside the read loop. One of the three packets is handled and
    // two stay, so the loop has to look at the game again after a packet, not just once before it
    // starts.
    connection.Receive({"fail", "noop 1", "noop 2"});
    headless.Step();
    EXPECT_FALSE(headless.App().game);
    EXPECT_EQ(connection.incoming.size(), 2u);
}

TEST(MobileAppFrame, TheLobbyDeadlineAppliesWhileAReplyOrTheWorldIsAwaited) {
    struct Case {
        const char* state;
        bool awaitingLobbyAction;
        bool foundLobby;
        bool enteringWorld;
        bool survives;
    };
    // The deadline counts in three situations: no character list yet (foundLobby false), a lobby
    // command without its answer, and entering the world. With a list found and neither flag set,
    // the player may stay past it, as the "in the lobby" and "in the world" rows show.
    const Case cases[] = {
        {"before the first character list", false, false, false, false},
        {"in the lobby", false, true, false, true},
        {"lobby command pending", true, true, false, false},
        {"entering the world", false, true, true, false},
        {"in the world", false, true, false, true},
    };
    for (const auto& c : cases) {
        HeadlessApp headless;
        MobileApp& app = headless.App();
        RecordingConnection& connection = headless.Connect();
        app.awaitingLobbyAction = c.awaitingLobbyAction;
        app.foundLobby = c.foundLobby;
        app.enteringWorld = c.enteringWorld;
        // The deadline is 12 s away. The first advance stops at 11.5 s, just short of it, and the
        // second reaches 12.5 s, just beyond.
        app.lobbyDeadline = headless.Now() + 12;
        headless.Advance(11.5);
        EXPECT_TRUE(app.game) << c.state << ", before the deadline";
        headless.Advance(1);
        EXPECT_EQ(app.game != nullptr, c.survives) << c.state;
        EXPECT_EQ(connection.disposed, !c.survives) << c.state;
    }
}

TEST(MobileAppFrame, KeepAliveGoesEveryTenSecondsFromTheJoin) {
    HeadlessApp headless;
    RecordingConnection& connection = headless.EnterLobby();
    // The sends fall at 10, 20 and 30 s after the join. The checks stand at 9.9 s (none), 10 s
    // (one), 19.5 s (still one) and 30 s (three), so a period that drifts or restarts would be
    // noticed.
    headless.Advance(9.9);
    EXPECT_TRUE(connection.sent.empty());
    headless.Advance(0.1);
    EXPECT_EQ(connection.sent, std::vector<std::string>{"0"});
    headless.Advance(9.5);
    EXPECT_EQ(connection.sent.size(), 1u);
    headless.Advance(0.5);
    headless.Advance(10);
    EXPECT_EQ(connection.sent, (std::vector<std::string>{"0", "0", "0"}));
}

TEST(MobileAppResume, AShortPauseOrAPauseInTheLobbySendsNothing) {
    HeadlessApp headless;
    RecordingConnection& lobby = headless.EnterLobby();
    headless.Runner().GetEngine().DeliverPause(true);
    // Three seconds would be long enough to cause a probe in the world, so here it is the lobby
    // that prevents it. The second half turns this round: in the world, but for a mere 1.5 s.
    headless.Advance(3);
    headless.Runner().GetEngine().DeliverPause(false);
    EXPECT_TRUE(lobby.sent.empty());
    // Zero means that no probe is waiting for an answer.
    EXPECT_EQ(headless.App().resumeProbeDeadline, 0);

    HeadlessApp world;
    RecordingConnection& connection = world.EnterWorld();
    world.Runner().GetEngine().DeliverPause(true);
    world.Advance(1.5);
    world.Runner().GetEngine().DeliverPause(false);
    EXPECT_TRUE(connection.sent.empty());
}

TEST(MobileAppResume, ALongPauseInTheWorldProbesTheServer) {
    HeadlessApp headless;
    // The 77 given here comes back in the probe as "req_info 1 77".
    RecordingConnection& connection = headless.EnterWorld(77);
    headless.Runner().GetEngine().DeliverPause(true);
    headless.Advance(3);
    EXPECT_TRUE(connection.sent.empty()) << "paused: nothing is read or sent";
    headless.Runner().GetEngine().DeliverPause(false);
    // No frame runs between the resume and this check, so the keep-alive and the request leave
    // from the resume handler itself.
    EXPECT_EQ(connection.sent, (std::vector<std::string>{"0", "req_info 1 77"}));
    connection.sent.clear();

    // A packet within the 5 s ends the probe.
    headless.Advance(1);
    connection.Receive("noop");
    // Now 6 s after the resume: past the 5 s probe limit, yet before the next keep-alive at 10 s.
    // An empty list therefore means that the probe was not repeated.
    headless.Advance(5);
    EXPECT_EQ(headless.App().resumeProbeDeadline, 0);
    EXPECT_TRUE(connection.sent.empty());
}

TEST(MobileAppResume, SilenceForFiveSecondsShowsTheWaitingNoticeAndAsksOnceMore) {
    HeadlessApp headless;
    RecordingConnection& connection = headless.EnterWorld(77);
    headless.Runner().GetEngine().DeliverPause(true);
    // Together with the 1.5 s pause that sends nothing, this places the limit for a probe between
    // 1.5 and 2.5 s.
    headless.Advance(2.5);
    headless.Runner().GetEngine().DeliverPause(false);
    connection.sent.clear();
    // Stops 0.1 s before the deadline to show that neither the notice nor the repeat comes early;
    // the next advance lands on 5 s.
    headless.Advance(4.9);
    EXPECT_TRUE(connection.sent.empty());
    headless.Advance(0.1);
    EXPECT_EQ(connection.sent, (std::vector<std::string>{"0", "req_info 1 77"}));
    const auto& notice = headless.App().notices->transientNoticeState;
    EXPECT_EQ(notice.Message, "Still waiting for the game server…");
    EXPECT_TRUE(notice.Emphasised);
    headless.Advance(4);  // the next keep-alive is due 10 s after the resume
    EXPECT_EQ(connection.sent.size(), 2u) << "the request is repeated exactly once";
}

TEST(MobileAppLoss, TheMessageNamesTheCauseAndARecentServerText) {
    struct Case {
        bool serverEnded;
        NetworkReachability reachability;
        double noticeAge;
        const char* expected;
    };
    // Picks the sentence by cause: a session the server ended says so, missing reachability gives
    // the network hint, anything else is an interruption. The server's own text is appended on a
    // second line when it is recent: 2 s old is included, 4 s and 10 s are not.
    const Case cases[] = {
        {true, NetworkReachability::LocalNetwork, 10, "Ember · Channel 2 ended the game session."},
        {false, NetworkReachability::Carrier, 10,
         "The connection to Ember · Channel 2 was interrupted. Retry to reconnect."},
        {false, NetworkReachability::None, 10, "No network connection. Check Wi-Fi or mobile data, then retry."},
        {false, NetworkReachability::Carrier, 2,
         "The connection to Ember · Channel 2 was interrupted. Retry to reconnect.\nServer message — Too many "
         "tries."},
        {false, NetworkReachability::Carrier, 4,
         "The connection to Ember · Channel 2 was interrupted. Retry to reconnect."},
    };
    for (const auto& c : cases) {
        HeadlessApp headless;
        MobileApp& app = headless.App();
        RecordingConnection& connection = headless.EnterWorld();
        headless.Runner().GetDevice().SetReachability(c.reachability);
        app.channelName = "Ember · Channel 2";
        app.recentGameNotice = "Too many tries.";
        app.recentGameNoticeAt = headless.Now() - c.noticeAge;
        connection.Drop(c.serverEnded);
        // Asks for the message directly without running a frame, so the connection is still the
        // app's game while the cause is read from it.
        EXPECT_EQ(app.ConnectionLossMessage(headless.Now()), c.expected);
    }
}

TEST(MobileAppLoss, TheMessageFollowsTheLanguage) {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    headless.EnterLobby();
    app.channelName = "Ember";
    // The language changes after the lobby was entered, so the sentence has to be looked up when
    // it is built. The channel name "Ember" goes into it untranslated.
    ASSERT_TRUE(MobileLanguage::Select("fr"));
    EXPECT_EQ(app.ConnectionLossMessage(headless.Now()),
              "La connexion à Ember a été interrompue. Réessayez pour vous reconnecter.");
}

TEST(MobileAppFocus, LosingFocusMutesOnlyWithMuteInBackgroundOn) {
    AudioDevice audio({"dummy"});
    // The device is a local of this test. It is installed before the apps are built and taken out
    // again at the end, before it goes out of scope.
    InstallAppAudio(&audio);
    // The stored value -1 stands for "nothing stored" and is not written to the preferences, so
    // that row checks the default, which mutes just like 1.
    for (const auto& [stored, muted] : {std::pair{-1, true}, std::pair{1, true}, std::pair{0, false}}) {
        HeadlessApp headless;
        if (stored >= 0) headless.Prefs().SetInt("quorvel.options.mute-in-background", stored);
        // Stands for a finger held on the joystick, as the next line does for a skill drag. Both
        // must fall back to -1 whether or not the sound is muted, since the release may not arrive
        // once focus is gone.
        headless.App().movement->joystickPointer = 3;
        headless.App().skillWindow->skillDragPointer = 2;
        headless.Runner().GetEngine().DeliverFocus(false);
        EXPECT_EQ(audio.ListenerPaused(), muted) << stored;
        EXPECT_EQ(headless.App().movement->joystickPointer, -1);
        EXPECT_EQ(headless.App().skillWindow->skillDragPointer, -1);
        headless.Runner().GetEngine().DeliverFocus(true);
        EXPECT_FALSE(audio.ListenerPaused());
    }
    InstallAppAudio(nullptr);
}

TEST(MobileAppFocus, LosingFocusDropsThePendingAttackAndItsRoute) {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    // The three optionals are filled by hand first. Left empty, they would pass the checks below
    // even if losing focus did nothing.
    app.skills->repeatingAttack = Skills::RepeatingAttack{0, {3, 9}};
    app.skills->pendingAttack = Skills::PendingAttack{0, {3, 9}, 2};
    app.movement->walkRoute.emplace();
    headless.Runner().GetEngine().DeliverFocus(false);
    EXPECT_FALSE(app.skills->repeatingAttack);
    EXPECT_FALSE(app.skills->pendingAttack);
    EXPECT_FALSE(app.movement->walkRoute);
}

TEST(MobileAppDestruction, DisposesTheConnectionAndStartsNothingNew) {
    HeadlessApp headless;
    RecordingConnection& connection = headless.EnterLobby();
    headless.Runner().GetEngine().Shutdown();
    // No frame is stepped after Shutdown, so the connection must be disposed of during the
    // shutdown itself.
    EXPECT_TRUE(connection.disposed);
}

TEST(MobileAppDestruction, DestroysTheMarkerPanelAndTheAppsOwnPanel) {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    app.groundItems->groundItemPanel = std::make_shared<ui::Panel>();
    // Weak pointers watch both panels without keeping them alive; expired() then proves that the
    // last owner let go. The app reference must not be used once the object is destroyed.
    const std::weak_ptr<ui::Panel> markers = app.groundItems->groundItemPanel;
    const std::weak_ptr<ui::Element> root = app.panel->RootShared();
    // The runtime's frame goes on after the app: its layout hook must not reach the gone panel.
    app.Object().Destroy();
    headless.Step(2);
    EXPECT_TRUE(markers.expired());
    EXPECT_TRUE(root.expired());
}

TEST(MobileAppDestruction, TheRuntimesPanelLosesOnlyThePagesAndTheTheme) {
    ui::Panel runtimePanel;
    // Installed before the app is built, so the app takes this panel instead of making its own.
    // The inner block destroys the app while the panel lives on, which lets the checks after it
    // see what was left behind.
    InstallAppPanel(&runtimePanel);
    {
        HeadlessApp headless;
        ASSERT_EQ(headless.App().panel, &runtimePanel);
        // Makes sure that there was something to remove; otherwise the empty panel at the end
        // would prove nothing.
        ASSERT_GT(runtimePanel.Root().ChildCount(), 0u);
        ASSERT_FALSE(runtimePanel.Root().StyleSheets().empty());
    }
    InstallAppPanel(nullptr);
    EXPECT_EQ(runtimePanel.Root().ChildCount(), 0u);
    EXPECT_TRUE(runtimePanel.Root().StyleSheets().empty());
}

TEST(MobileAppPanel, TheAppsOwnPanelIsLaidOutEachFrameWithText) {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    auto label = std::make_shared<ui::Label>("Quorvel");
    app.pages->Surface->Add(label);
    headless.Step();
    EXPECT_EQ(app.pages->Surface->WorldBound(), (ui::Rect{0, 0, 1280, 720}));
    // A size above zero means that the text was measured during the frame, not just that the label
    // was attached.
    EXPECT_GT(label->LayoutRect().width, 0);
    EXPECT_GT(label->LayoutRect().height, 0);
}

TEST(MobileAppPanel, ARotationRefitsTheSurfaceInTheNextFrame) {
    struct Case {
        PixelSize screen;
        PixelRect safeArea;
        // In the second row a scale of 2 halves the sizes: 2400 x 1400 becomes 1200 x 700 and x =
        // 80 becomes 40. The safe area's y counts from the bottom of the screen while the panel
        // counts from the top, so the upper inset is 1440 - (40 + 1400) = 0.
        ui::Rect surface;  // panel coordinates
    };
    // 720 × 1280 keeps the scale at 1 (the log-space blend of 9/16 and 16/9); 2560 × 1440 doubles it.
    const Case cases[] = {
        {{720, 1280}, {0, 0, 720, 1280}, {0, 0, 720, 1280}},
        {{2560, 1440}, {80, 40, 2400, 1400}, {40, 0, 1200, 700}},
    };
    for (const auto& c : cases) {
        HeadlessApp headless;
        MobileApp& app = headless.App();
        Device& device = headless.Runner().GetDevice();
        device.SetScreenSize(c.screen);
        device.SetSafeArea(c.safeArea);
        headless.Step();
        // The panel's screen size stays in device pixels; the scale affects just the surface
        // bounds checked next.
        EXPECT_EQ(app.panel->ScreenSize(), (ui::Vec2{float(c.screen.width), float(c.screen.height)}));
        EXPECT_EQ(app.pages->Surface->WorldBound(), c.surface) << c.screen.width;
    }
}

}  // namespace
}  // namespace quorvel
