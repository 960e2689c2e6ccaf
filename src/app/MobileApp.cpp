/*
 * Ties the features together and drives them from the engine's callbacks. OnCreate sets up trust,
 * content, the panel, the world and the notices; Start adds the pages and begins the sign-in;
 * Update feeds received packets to their handlers, then judges the connection and either advances
 * the world, rejoins after a resume or reports the loss. The features reach one another through
 * the app, so the callbacks built here look them up when they run. OnDestroy undoes the set-up in
 * an order that keeps each object alive while others still refer to it.
 */
#include "app/MobileApp.h"

#include <boost/asio/awaitable.hpp>

#include <algorithm>

#include "app/AppServices.h"
#include "app/MobileAccountScreen.h"
#include "app/MobileGameWindows.h"
#include "app/MobileLanguage.h"
#include "app/MobileNotices.h"
#include "app/MobilePage.h"
#include "app/MobileUi.h"
#include "app/Settings.h"
#include "combat/Buffs.h"
#include "combat/Companions.h"
#include "combat/Equipment.h"
#include "combat/EquipmentWorkshop.h"
#include "combat/Hotbar.h"
#include "combat/Inspection.h"
#include "combat/PlayerSheet.h"
#include "combat/Quicklist.h"
#include "combat/SkillWindow.h"
#include "combat/Skills.h"
#include "combat/Specialists.h"
#include "content/AndroidUpdate.h"
#include "content/Encyclopedia.h"
#include "content/MobileContentAssets.h"
#include "content/MobileInventory.h"
#include "economy/Deliveries.h"
#include "economy/Exchange.h"
#include "economy/FamilyFarm.h"
#include "economy/Gathering.h"
#include "economy/GroundItems.h"
#include "economy/Guri.h"
#include "economy/Miniland.h"
#include "economy/Npc.h"
#include "economy/PersonalShop.h"
#include "economy/ShopSigns.h"
#include "economy/Warehouse.h"
#include "group/Arena.h"
#include "group/Party.h"
#include "group/Raids.h"
#include "group/Timespaces.h"
#include "net/GameConnection.h"
#include "net/MobileTransport.h"
#include "platform/async/Delay.h"
#include "platform/async/Spawn.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"
#include "platform/core/Text.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/StyleSheet.h"
#include "platform/ui/TextEngine.h"
#include "play/HudLayers.h"
#include "play/Journeys.h"
#include "play/JoystickActions.h"
#include "play/MobileMapViews.h"
#include "play/Movement.h"
#include "play/PlayerActions.h"
#include "play/QuestLog.h"
#include "play/SceneOverlay.h"
#include "play/SceneTaps.h"
#include "play/StatusHud.h"
#include "play/StoryScenes.h"
#include "play/TargetHud.h"
#include "play/WorldFrame.h"
#include "play/WorldInput.h"
#include "play/WorldRouter.h"
#include "social/Chat.h"
#include "social/Community.h"
#include "social/Family.h"
#include "social/Friends.h"
#include "social/InboxPrompt.h"
#include "social/Mentorship.h"
#include "social/PlayerInvitation.h"
#include "social/Speech.h"
#include "world/MobileDamageNumbers.h"
#include "world/MobileWorld.h"
#include "world/MobileWorldAudio.h"
#include "world/PlayerAppearance.h"

namespace quorvel {

// Each feature is made with a reference to the app, in the order the features are declared.
MobileApp::MobileApp()
    : settings(std::make_unique<Settings>(*this)),
      encyclopedia(std::make_unique<Encyclopedia>(*this)),
      androidUpdate(std::make_unique<AndroidUpdate>(*this)),
      appearance(std::make_unique<PlayerAppearance>(*this)),
      movement(std::make_unique<Movement>(*this)),
      worldRouter(std::make_unique<WorldRouter>(*this)),
      worldFrame(std::make_unique<WorldFrame>(*this)),
      worldInput(std::make_unique<WorldInput>(*this)),
      joystickActions(std::make_unique<JoystickActions>(*this)),
      journeys(std::make_unique<Journeys>(*this)),
      storyScenes(std::make_unique<StoryScenes>(*this)),
      sceneTaps(std::make_unique<SceneTaps>(*this)),
      targetHud(std::make_unique<TargetHud>(*this)),
      statusHud(std::make_unique<StatusHud>(*this)),
      playerActionBar(std::make_unique<PlayerActions>(*this)),
      hudLayers(std::make_unique<HudLayers>(*this)),
      sceneOverlay(std::make_unique<SceneOverlay>(*this)),
      questLog(std::make_unique<QuestLog>(*this)),
      skills(std::make_unique<Skills>(*this)),
      buffs(std::make_unique<Buffs>(*this)),
      companions(std::make_unique<Companions>(*this)),
      quicklist(std::make_unique<Quicklist>(*this)),
      hotbar(std::make_unique<Hotbar>(*this)),
      skillWindow(std::make_unique<SkillWindow>(*this)),
      specialists(std::make_unique<Specialists>(*this)),
      inspection(std::make_unique<Inspection>(*this)),
      equipment(std::make_unique<Equipment>(*this)),
      workshop(std::make_unique<EquipmentWorkshop>(*this)),
      playerSheet(std::make_unique<PlayerSheet>(*this)),
      npc(std::make_unique<Npc>(*this)),
      personalShop(std::make_unique<PersonalShop>(*this)),
      shopSigns(std::make_unique<ShopSigns>(*this)),
      deliveries(std::make_unique<Deliveries>(*this)),
      exchange(std::make_unique<Exchange>(*this)),
      warehouse(std::make_unique<Warehouse>(*this)),
      groundItems(std::make_unique<GroundItems>(*this)),
      gathering(std::make_unique<Gathering>(*this)),
      guri(std::make_unique<Guri>(*this)),
      miniland(std::make_unique<Miniland>(*this)),
      familyFarm(std::make_unique<FamilyFarm>(*this)),
      chat(std::make_unique<Chat>(*this)),
      speech(std::make_unique<Speech>(*this)),
      community(std::make_unique<Community>(*this)),
      family(std::make_unique<Family>(*this)),
      friends(std::make_unique<Friends>(*this)),
      mentorship(std::make_unique<Mentorship>(*this)),
      playerInvitation(std::make_unique<PlayerInvitation>(*this)),
      inbox(std::make_unique<InboxPrompt>(*this)),
      party(std::make_unique<Party>(*this)),
      raids(std::make_unique<Raids>(*this)),
      arena(std::make_unique<Arena>(*this)),
      timespaces(std::make_unique<Timespaces>(*this)) {}

// Defined here, where the included headers make the feature types complete; deleting them through
// their unique pointers needs that.
MobileApp::~MobileApp() = default;

void MobileApp::StartApp(Engine& engine) {
    SceneObject& object = engine.CreateObject(std::string(ObjectName));
    object.SetActive(false);
    object.AddComponent<MobileApp>();
    object.SetActive(true);
}

void MobileApp::PrefetchFirstPage(Assets& assets) {
    assets.PrefetchTexture(MobilePage::LandscapePath);
    // This is the path AccountPage loads its logo from, so the two must stay the same for the
    // prefetch to be of use.
    assets.PrefetchTexture(MobileAccountScreen::LogoTexture);
}

bool MobileApp::IsSettingOn(std::string_view key, std::int32_t defaultValue) {
    // Settings are stored as integers and any value but 0 counts as on. The default applies while
    // the key has never been saved.
    return AppPreferences().GetInt(std::string(OptionPrefix) + std::string(key), defaultValue) != 0;
}

void MobileApp::ApplyDisplaySettings(Engine& engine) {
    const Preferences& preferences = AppPreferences();
    // The stored value is an index into FrameRates, not a rate. The clamp keeps a damaged
    // preference inside the table: 7 becomes 3 and -1 becomes 0, so the table needs at least four
    // entries.
    const std::int32_t index = std::clamp(preferences.GetInt(std::string(OptionPrefix) + "frame-rate", 1), 0, 3);
    engine.SetTargetFrameRate(FrameRates[static_cast<std::size_t>(index)]);
    // The scale is touched only where the engine offers it, and is held between half and full
    // size: a stored 0.3 gives 0.5.
    if (engine.RenderScaleOffered()) {
        engine.SetRenderScale(
            std::clamp(preferences.GetFloat(std::string(OptionPrefix) + "render-scale", 1.0f), 0.5f, 1.0f));
    }
}

double MobileApp::Now() const {
    // Deadlines, keepalives and story timing all use this one clock, so their values can be
    // compared and subtracted directly.
    return GetEngine().GetTime().RealtimeSinceStartup();
}

void MobileApp::LoadApiPins() {
    // The pins must be in place before the first backend request; without them no backend connection passes.
    std::optional<std::vector<std::uint8_t>> pins;
    // When the asset is missing, pins stays empty and is still handed over, so the transport
    // learns that there are none.
    if (auto bytes = GetEngine().GetAssets().Load("Quorvel/ApiTrust", AssetType::Bytes)) {
        pins.emplace(bytes->begin(), bytes->end());
    }
    // A failure to read the pins is logged and the start goes on, so the app can still show its
    // pages instead of ending here.
    try {
        AppTransport().LoadPins(pins);
    } catch (const std::exception& failure) {
        Log::Warning("The built-in certificate pins could not be read", failure);
    }
}

void MobileApp::CreatePanel() {
    // A panel supplied by the runtime is used as it is. Without one the app makes its own, and
    // then has to give it a text engine and a layout hook, since nobody else updates it. The raw
    // panel pointer covers both cases; ownPanel_ being set is what tells OnDestroy that the panel
    // belongs to the app.
    panel = AppPanel();
    if (!panel) {
        const PixelSize screen = GetEngine().GetDevice().ScreenSize();
        ownText_ = std::make_unique<ui::TextEngine>(ui::TextEngine::FontMode::FixedMetrics);
        ownPanel_ = std::make_unique<ui::Panel>(ui::Vec2{float(screen.width), float(screen.height)});
        ownPanel_->SetTextEngine(ownText_.get());
        ownPanelLayout_ = GetEngine().AddFrameHook(FramePhase::UiLayout, [this] { LayOutOwnPanel(); });
        panel = ownPanel_.get();
    }
    panel->SetReferenceResolution(ReferenceResolution, ScreenMatch);
    panel->Root().AddClass("mobile-root");
    theme_ = MobileUi::LoadStyleSheet(ThemePath);
    if (theme_) panel->Root().AddStyleSheet(theme_);
}

void MobileApp::LayOutOwnPanel() {
    const PixelSize screen = GetEngine().GetDevice().ScreenSize();
    // The size is read again on every layout, so a rotated or resized screen is picked up without
    // a separate event.
    ownPanel_->SetScreenSize({float(screen.width), float(screen.height)});
    ownPanel_->Update(GetEngine().GetTime().RealtimeSinceStartup());
}

void MobileApp::OnCreate() {
    LoadApiPins();
    ApplyDisplaySettings(GetEngine());
    // These pointers refer to the engine's assets and to a member of this app, which is why
    // OnDestroy attaches an empty set before either can go.
    MobileContentAssets::Attach({&GetEngine().GetAssets(), &contentSource_, GetEngine().GetDevice().PlatformName()});
    CreatePanel();
    // The world comes before its audio, which takes a reference to it, and before the settings
    // applied further down, which write straight into it.
    world = &Object().AddComponent<MobileWorld>();
    worldAudio = std::make_unique<MobileWorldAudio>(*world, [this](std::int32_t type, std::int32_t id) {
        // An actor that isn't among the known targets gives 0 as its portrait.
        auto found = targetHud->targetEntities.find(ActorKey{type, id});
        return found == targetHud->targetEntities.end() ? 0 : found->second->Portrait;
    });
    ApplyWorldAudioSettings();
    // The callbacks capture the app and go through its feature pointers at the moment they are
    // called, so a notice always reaches the feature's current state.
    notices = std::make_unique<MobileNotices>(
        GetEngine().GetTime(), [this](const std::string& packet) { SendWindowPacket(packet); },
        [this](const std::string& message, std::int32_t channel) {
            chat->AddChatLine(message, channel, false, std::nullopt);
        },
        [this](std::int32_t id) { equipment->OpenEquipment(Equipment::EquipmentTab::Achievements, id); },
        [this](std::uint64_t id) { community->OpenCommunity(Community::CommunityPage::Raids, id); });
    notices->SetAnnouncementsEnabled(IsSettingOn("show-notices", 1));
    gameWindows = std::make_unique<MobileGameWindows>(
        [this] {
            if (movement->joystickPointer >= 0) movement->ReleaseJoystick(movement->joystickPointer);
        },
        [this](GameMenuPanel panel) { OnGameWindowClosed(panel); });
    // These settings are applied here as well as through their own methods later, because the
    // world has just been created with its own defaults.
    ApplyAutoRestSetting();
    ApplyWorldVisualSettings();
}

void MobileApp::Start() {
    // The first-frame step up to its first wait runs here, so the frame it starts in already shows the sign-in
    // page; a spawned flow would only begin at the next frame's main-loop phase.
    RefreshAndroidOrientation();
    pages = std::make_unique<MobilePage>(panel->Root(), GetEngine().GetDevice());
    // The trickle-down phase lets the root see a press before the element under the pointer does,
    // so a child that stops the event can't keep it from the status display.
    panel->Root().RegisterCallback<ui::PointerDownEvent>(
        [this](ui::PointerDownEvent& event) { statusHud->ToggleStatusExperience(event); }, ui::Phase::TrickleDown);
    worldInput->BindWorldKeys(panel->Root());
    CreateAccountScreen();
    // Spawned last, as the resumed sign-in can then count on the pages and the account screen
    // being there.
    Spawn(GetEngine().GetMainLoop(), AwaitUpdateAndResume(), "MobileApp::AwaitUpdateAndResume");
}

Task<void> MobileApp::AwaitUpdateAndResume() {
    const bool updateRequired = co_await androidUpdate->RequireAndroidUpdate();
    // A required update keeps the page behind its overlay; an app being destroyed starts nothing new.
    if (updateRequired || leaving) co_return;
    co_await ResumeRememberedSignIn();
}

void MobileApp::Update() {
    // The pages don't exist until Start has run.
    if (pages) pages->FitSafeArea();
    UpdateGame();
}

void MobileApp::UpdateGame() {
    // While a channel is being joined or the game is paused, packets stay in the connection's
    // queue and no deadline is judged.
    if (!game || joiningChannel || gamePausedAt) return;
    int routed = 0;
    bool drained = false;
    // A read copies into the room the previous packet left, so a steady stream allocates nothing.
    std::string& packet = receivedPacket;
    while (routed < MaxPacketsPerFrame) {
        // Handling a packet can close the game, so the pointer is checked again before each read
        // and once more after the loop.
        if (!game) return;
        if (!game->TryRead(packet)) {
            drained = true;
            break;
        }
        HandlePacket(packet);
        ++routed;
    }
    if (!game) return;
    // A full frame's worth leaves the rest queued; a dead connection is reported only once its queue is empty.
    if (!drained && !game->Active()) return;

    const double now = Now();
    const bool inTime = now <= lobbyDeadline;
    // The lobby deadline counts in three cases: while a lobby action awaits its answer, before the
    // lobby has been found, and while the world is being entered. Otherwise an active connection
    // is enough, so a deadline long past does no harm to a game in progress.
    const bool healthy = game->Active() && (awaitingLobbyAction ? inTime : ((foundLobby && !enteringWorld) || inTime));
    if (healthy) {
        // A deadline of 0 means no probe is running. After a resume any new packet proves the
        // connection alive and ends the probe. If none arrives in time, the deadline is cleared
        // first, so the notice and the request go out once and not on every following frame.
        if (resumeProbeDeadline != 0) {
            if (game->ReceivedPackets() != resumePacketCount) {
                resumeProbeDeadline = 0;
            } else if (now >= resumeProbeDeadline) {
                resumeProbeDeadline = 0;
                notices->ShowTransient(
                    MobileLanguage::Text("Still waiting for the game server…", "En attente du serveur de jeu…"), 1);
                SendGame(Text::Format("req_info 1 {0}", playerId), "0");
            }
        }
        if (now >= nextKeepalive) {
            // The next one is counted from now and not from the time this one was due, so a long
            // stall is followed by one keepalive instead of a burst.
            nextKeepalive = now + KeepaliveSeconds;
            SendGame("0");
        }
        if (inWorld) worldFrame->UpdateWorld(now);
        return;
    }

    // Rejoining without asking is kept for a connection found dead while the resume probe is still
    // open. It also needs a world to return to, no other operation running, a session, a network,
    // and a known channel and character; if any of these is missing, the loss is reported to the
    // user instead.
    const bool rejoin = !game->Active() && !game->ServerEnded() && resumeProbeDeadline != 0 && inWorld && !busy &&
                        !leaving && session && GetEngine().GetDevice().Reachability() != NetworkReachability::None &&
                        activeChannel && characters[static_cast<std::size_t>(characterSlot)];
    if (rejoin) {
        // Everything the rejoin needs is copied before CloseGame, and captured by value because
        // the operation runs on after this method has returned.
        const auto [account, channel] = *activeChannel;
        const std::int32_t slot = characterSlot;
        std::string name = characters[static_cast<std::size_t>(slot)]->Name;
        ElementRef body = ServerWindow();
        CloseGame();
        AddPlainNotice(body, "");
        // The init captures give the lambda copies of its own of the two structured bindings.
        StartRun([this, account = account, channel = channel, slot, name] {
            return RejoinAfterResume(account, channel, slot, name);
        });
        return;
    }
    ReportConnectionLoss();
}

std::string MobileApp::ConnectionLossMessage(double now) const {
    const std::string channel = channelName.value_or("");
    std::string message;
    // The causes are tested from the most certain to the most general. A session the server ended
    // is named as such even if the network has gone as well; next comes a lost connection on a
    // working network, and last a device without any network.
    if (game && game->ServerEnded()) {
        message = channel + MobileLanguage::Text(" ended the game session.", " a mis fin à la session de jeu.");
    } else if (GetEngine().GetDevice().Reachability() != NetworkReachability::None) {
        message = MobileLanguage::Text("The connection to ", "La connexion à ") + channel +
                  MobileLanguage::Text(" was interrupted. Retry to reconnect.",
                                       " a été interrompue. Réessayez pour vous reconnecter.");
    } else {
        message = MobileLanguage::Text("No network connection. Check Wi-Fi or mobile data, then retry.",
                                       "Aucune connexion réseau. Vérifiez le Wi-Fi ou les données mobiles, puis "
                                       "réessayez.");
    }
    // A server notice is added if it came no more than RecentNoticeSeconds ago, since it may
    // explain the loss; an older one is left out.
    if (recentGameNotice && now - recentGameNoticeAt <= RecentNoticeSeconds) {
        message += "\n" + MobileLanguage::Text("Server message", "Message du serveur") + " — " + *recentGameNotice;
    }
    return message;
}

void MobileApp::ReportConnectionLoss() {
    // The message is composed before CloseGame, because it asks the game whether the server ended
    // the session; afterwards that answer would no longer be available.
    const std::string message = ConnectionLossMessage(Now());
    // A connection lost while the last loss still shows (one that never connected, say) needs no new window.
    if (lossWindow_.body && lossWindow_.body->IsAttached()) {
        CloseGame();
        pages->SetNotice(message);
        return;
    }
    ElementRef body = LossWindow();
    CloseGame();
    AddPlainNotice(body, message);
}

ElementRef MobileApp::LossWindow() {
    KeptLossWindow& kept = lossWindow_;
    // The window is built once and shown again for later losses. A changed content revision makes
    // it build anew, so that the kept window doesn't go on showing art from before the change.
    if (!kept.body || kept.contentRevision != MobileContentAssets::Revision()) {
        ElementRef body = ServerWindow();
        // The children are kept along with the surface, because other pages use the surface in
        // between and ShowAgain has to put this page's own elements back.
        kept = {pages->Surface, pages->Surface->Children(), body, MobileContentAssets::Revision()};
        return body;
    }
    // Its window holds nothing of the last loss but the status line, which the caller puts back with this one's.
    world->Hide();
    pages->ShowAgain(kept.surface, kept.children, true);
    // The caller adds a fresh notice to the body, so the old slot has to go first or the window
    // would show two.
    if (ui::Element* slot = kept.body->Query({}, "notice-slot")) slot->RemoveFromHierarchy();
    return kept.body;
}

void MobileApp::ApplyWorldAudioSettings() {
    worldAudio->SetVolumes(Settings::AudioVolume("music"), Settings::AudioVolume("ambient"),
                           Settings::AudioVolume("effects"));
}

void MobileApp::ApplyAutoRestSetting() {
    world->AutoRestEnabled = IsSettingOn("auto-rest", 1);
}

void MobileApp::ApplyWorldVisualSettings() {
    world->VisualEffectsEnabled = IsSettingOn("show-effects", 1);
    world->CriticalShakeEnabled = IsSettingOn("critical-shake", 1);
}

void MobileApp::RefreshAndroidOrientation() {
    // The current frame number goes along so that the flow can tell whether it starts in the frame
    // that asked for it.
    Spawn(GetEngine().GetMainLoop(), ApplyAndroidOrientation(GetEngine().GetTime().FrameCount()),
          "MobileApp::ApplyAndroidOrientation");
}

Task<void> MobileApp::ApplyAndroidOrientation(std::int64_t requestedInFrame) {
    // Asked for from within a frame's main-loop phase, the flow starts in that same frame: it waits for the next.
    if (GetEngine().GetTime().FrameCount() <= requestedInFrame) co_await Delay(0);
    GetEngine().GetDevice().Android().ApplyLandscapeOrientation();
}

void MobileApp::LateUpdate() {
    // The HUD needs a loaded world, and it isn't drawn while the game is paused or a story scene
    // is open.
    if (inWorld && worldLoaded && !gamePausedAt && !storyScenes->StoryOpen()) worldFrame->DrawWorldHud(Now());
}

void MobileApp::OnFocus(bool focused) {
    // Gaining focus always lifts the pause, whatever the setting says, so sound can't stay muted
    // if the option was switched off in the meantime.
    if (AudioDevice* audio = AppAudio()) audio->SetListenerPaused(!focused && IsSettingOn("mute-in-background", 1));
    if (focused) return;
    // The release of a finger or button may never reach an app without focus, so an approach, a
    // drag or a held joystick is ended here instead of carrying on by itself.
    skills->CancelAttackApproach();
    skillWindow->CancelSkillDrag();
    if (movement->joystickPointer != -1) movement->ReleaseJoystick(movement->joystickPointer);
}

void MobileApp::OnPause(bool paused) {
    HandleGamePause(paused);
    const double now = Now();
    if (paused) {
        // The first pause time is kept if a second pause arrives before the resume, so the whole
        // interval is counted.
        if (storyScenes->StoryOpen() && !storyScenes->storyPausedAt) storyScenes->storyPausedAt = now;
        return;
    }
    RefreshAndroidOrientation();
    if (storyScenes->StoryOpen() && storyScenes->storyPausedAt) {
        // The slide's start is moved on by the length of the pause, which keeps its elapsed time.
        // Started at 10, paused at 14 and resumed at 20, the start becomes 16 and the slide has
        // still run for 4 seconds.
        storyScenes->storySlideStarted += now - *storyScenes->storyPausedAt;
        storyScenes->storyPausedAt.reset();
    }
}

void MobileApp::OnDestroy() {
    // The flag is set before anything is cancelled, so a flow that wakes up because of the
    // cancellation already sees it and starts nothing new.
    leaving = true;
    lifetime.Cancel();
    if (game) game->Dispose();
    groundItems->ClearGroundItemMarkers();
    groundItems->groundItemPanel.reset();
    // The runtime's panel outlives the app: take the pages and the theme off it. The app's own goes with it.
    if (panel) {
        // The keys are unbound while the panel still exists; in the case of the app's own panel it
        // is destroyed a few lines below.
        worldInput->UnbindWorldKeys(panel->Root());
        panel->Root().Clear();
        if (theme_) panel->Root().RemoveStyleSheet(theme_.get());
    }
    // The pages were built on the panel's root, so they go before the panel does.
    pages.reset();
    if (ownPanel_) {
        // The hook calls LayOutOwnPanel, which uses ownPanel_ without a check, so it is removed
        // before the panel. The text engine is left for later, as the panel holds a plain pointer
        // to it.
        GetEngine().RemoveFrameHook(ownPanelLayout_);
        ownPanel_.reset();
        panel = nullptr;
    }
    // The engine's resources go with it.
    MobileContentAssets::Attach({});
}

}  // namespace quorvel
