#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/AppServices.h"
#include "app/GameMenuPanel.h"
#include "app/GamePacket.h"
#include "app/MobileAppTables.h"
#include "app/MobileGameWindows.h"
#include "app/MobileNotices.h"
#include "app/MobilePage.h"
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
#include "content/MobileContentTransportSource.h"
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
#include "net/GameProtocolLogin.h"
#include "net/LauncherApi.h"
#include "platform/async/CancellationSource.h"
#include "platform/async/Task.h"
#include "platform/engine/Component.h"
#include "play/HudLayers.h"
#include "play/JoystickActions.h"
#include "play/Journeys.h"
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
#include "social/Mentorship.h"
#include "social/PlayerInvitation.h"
#include "social/Speech.h"
#include "world/MobileDamageNumbers.h"
#include "world/MobileWorld.h"
#include "world/MobileWorldAudio.h"
#include "world/MobileWornGear.h"
#include "world/PlayerAppearance.h"

namespace quorvel {

class Assets;
class Engine;
class GameConnection;
class MobileAccountScreen;
namespace ui {
class Panel;
class ScrollView;
class StyleSheet;
class TextEngine;
}  // namespace ui

// The application object: the one component that owns the connections, the pages and the state of every
// feature. Each feature is an object of its own, owned here by value and reaching the others through the app;
// the session and lobby state shared by the shell lives on the app itself. Main thread only.
class MobileApp : public Component, public MobileAppTables {
public:
    static constexpr std::string_view ObjectName = "Quorvel Mobile";
    static constexpr std::string_view OptionPrefix = "quorvel.options.";
    static constexpr int MaxPacketsPerFrame = 256;
    static constexpr double KeepaliveSeconds = 10;
    static constexpr double RecentNoticeSeconds = 3;
    static constexpr double LobbyReplySeconds = 12;
    static constexpr double WorldEntrySeconds = 20;
    static constexpr std::size_t LobbySlots = 3;

    // One slot of the character list.
    struct LobbyCharacter {
        std::int32_t Slot = 0;
        std::string Name;
        std::int32_t Gender = 0;
        std::int32_t Hair = 0;
        std::int32_t HairColor = 0;
        MobileWornGear Gear;
        std::int32_t Class = 0;
        std::int32_t Level = 0;
        std::vector<std::int32_t> Companions;
        std::int32_t SummonedCompanions = 0;
    };
    using LobbySlotList = std::array<std::optional<LobbyCharacter>, LobbySlots>;

    MobileApp();
    ~MobileApp() override;

    // The start hook: creates the inactive object "Quorvel Mobile", adds the app and activates it.
    static void StartApp(Engine& engine);
    // Starts decoding the sign-in page's art (its landscape and logo), the slowest part of the first frame, so
    // that it can happen while the platform sets up the window.
    static void PrefetchFirstPage(Assets& assets);
    // The integer option "quorvel.options." + key, with the default when absent: true unless it is 0.
    static bool IsSettingOn(std::string_view key, std::int32_t defaultValue);
    // Frame rate and render scale from the preferences.
    static void ApplyDisplaySettings(Engine& engine);

    // Real time since start-up in seconds.
    double Now() const;

    // --- start-up, frame loop and teardown ---
    void UpdateGame();
    void ApplyWorldAudioSettings();
    void ApplyAutoRestSetting();
    void ApplyWorldVisualSettings();
    void RefreshAndroidOrientation();
    // The text a lost connection is reported with, in the current language.
    std::string ConnectionLossMessage(double now) const;

    // --- packet routing ---
    void HandlePacket(const std::string& packet);
    static std::vector<std::int32_t> ReadLobbyCompanions(std::string_view list);
    void HandleGameWindowPacket(const GamePacket& fields);

    // --- sending and the game windows ---
    // Sends through the game connection without waiting for the result; nothing without a connection.
    void SendGame(std::string packet, std::optional<std::string> preceding = std::nullopt);
    void SendWindowPacket(const std::string& packet) { SendGame(packet); }
    void OnGameWindowClosed(GameMenuPanel panel);
    // A new HUD page hosts the game windows: the open one closes and NPC interactions start afresh.
    void AttachGameMenu(ElementRef page);
    // Closes the open game window, or opens the game menu when none is open.
    void ToggleGameMenu();
    // The scroll pane game windows share: automatic scroller, classes "game-pane game-scroll" and the given ones.
    static std::shared_ptr<ui::ScrollView> QuestScroll(std::string_view classes);
    // In the world, shows a message that is not empty as the HUD's status notice for 4 s.
    void ShowPlayerNotice(const std::string& message);

    // --- the inventory ---
    // The inventory model, made on first need with the game-window send, the player id and the quicklist binding.
    MobileInventory& EnsureInventory();
    // The inventory window as the game window Inventory.
    void OpenInventory();
    // The inventory window, its item details shown in `detailHost` when given (a shop's pane), else beside it.
    ElementRef BuildInventoryWindow(MobileInventory::Action close, ElementRef detailHost);

    // --- pause, failures and leaving ---
    void HandleGamePause(bool paused);
    void HandleGameFailure(const GamePacket& fields);
    void CloseGame();
    Task<void> LeaveGame();
    void ResetGameWindows();
    Task<void> RejoinAfterResume(LauncherApi::GameAccount account, GameProtocol::Channel channel, std::int32_t slot,
                                 std::string name);

    // --- account session flow ---
    // Takes the session as the signed-in one and, where the device can remember a sign-in, remembers its
    // refresh token (or forgets the remembered one). ApiException(0) when a token is missing.
    void AcceptSession(const LauncherApi::Session& accepted, bool remember);
    // The account screen's signed-in callback: accepts the session and opens the server list.
    Task<void> EnterLobby(LauncherApi::Session accepted, bool remember);
    // Runs one account or lobby operation at a time with the page disabled and "Please wait…" shown; turns its
    // failures into the page notice. Dropped when another is running or the app is leaving. Never fails.
    Task<void> Run(std::function<Task<void>()> operation);
    // A backend call with the session's access token, refreshed once after a 401; none without a session or
    // after a second 401 (which signs out).
    template <class T>
    Task<std::optional<T>> WithLobbySession(std::function<Task<T>(std::string accessToken)> request);
    Task<void> SignOut();
    // The remembered sign-in at start-up, run inside Run when a refresh token is remembered.
    Task<void> ResumeRememberedSignIn();

    // --- server list, channel discovery and join ---
    // A ticket is used for a join only while it stays valid for longer than this.
    static constexpr double TicketReuseSeconds = 15;
    Task<void> OpenServerList(bool automaticallyJoinSingleChannel = false);
    // The server window on a new landscape page; returns its body.
    ElementRef ServerWindow();
    // A one-time game ticket; none when signed out or when the game account is already connected (409).
    Task<std::optional<LauncherApi::GameTicket>> GetLobbyTicket(std::int32_t accountId);
    Task<void> DiscoverChannels(LauncherApi::GameAccount account, bool automaticallyJoinSingleChannel);
    Task<void> Join(LauncherApi::GameAccount account, LauncherApi::GameTicket ticket, int sessionKey,
                    GameProtocol::Channel channel);
    // Whether a ticket's expiry text (a date and time with offset) lies more than TicketReuseSeconds after `now`;
    // false when it does not parse.
    static bool TicketStillValid(std::string_view expiresAt, std::chrono::system_clock::time_point now);
    // Starts an operation inside Run without waiting for it (button taps).
    void StartRun(std::function<Task<void>()> operation);

    // --- character lobby ---
    void ShowLobby(std::int32_t slot, std::int32_t direction);
    void SendLobby(const std::string& command, bool entersWorld);
    // The drag-to-turn, tap-to-pick area over the carousel; `tap` (may be empty) gets the tap's panel position.
    ElementRef CharacterPreviewTarget(std::function<void(ui::Vec2)> tap);
    void ShowCharacterCreation();
    void ConfirmDeletion(const LobbyCharacter& selected);
    // A new modal page with a window of that title; returns its body.
    ElementRef CharacterDialog(std::string title);
    static std::string ClassName(std::int32_t classId);
    // The creation rule: 4 to 20 UTF-8 bytes, no control character, none of " |.^#()". Checks the trimmed text.
    static bool IsCharacterName(std::string_view name);

    // Lifecycle members.
    static constexpr std::string_view ThemePath = "Quorvel/MobileTheme";
    static constexpr ui::Vec2 ReferenceResolution{1280, 720};
    static constexpr float ScreenMatch = 0.5f;

    LauncherApi api{AppTransport(), AppBackendAuthority()};
    // The UI document: the runtime's panel, or one of the app's own when headless.
    ui::Panel* panel = nullptr;
    MobileWorld* world = nullptr;
    std::unique_ptr<MobileWorldAudio> worldAudio;
    std::unique_ptr<MobileNotices> notices;
    std::unique_ptr<MobileGameWindows> gameWindows;
    std::unique_ptr<MobilePage> pages;
    std::unique_ptr<MobileAccountScreen> accountScreen;
    std::optional<LauncherApi::Session> session;
    std::shared_ptr<GameConnection> game;
    std::unique_ptr<MobileInventory> gameInventory;
    std::unique_ptr<MobileMapViews> mapViews;
    // The map views, made on first use.
    MobileMapViews& MapViews();
    // Made with the first HUD and kept.
    std::unique_ptr<MobileDamageNumbers> damageNumbers;

    // Cancelled when the app is destroyed: flows that outlive a frame stop on it without touching the app.
    CancellationSource lifetime;

    // Session and lobby state.
    bool busy = false;
    bool leaving = false;
    bool inWorld = false;
    LobbySlotList characters;
    LobbySlotList incomingCharacters;
    std::optional<std::string> channelName;
    std::int32_t characterSlot = 0;
    bool listingCharacters = false;
    bool foundLobby = false;
    bool enteringWorld = false;
    bool joiningChannel = false;
    bool awaitingLobbyAction = false;
    std::optional<std::string> gameUsername;
    double lobbyDeadline = 0;
    double nextKeepalive = 0;
    std::optional<std::string> recentGameNotice;
    double recentGameNoticeAt = 0;
    std::optional<double> gamePausedAt;
    double resumeProbeDeadline = 0;
    std::int32_t resumePacketCount = 0;
    std::optional<std::pair<LauncherApi::GameAccount, GameProtocol::Channel>> activeChannel;
    std::optional<std::pair<std::int32_t, std::string>> resumeCharacter;
    std::int32_t playerId = 0;
    bool worldLoaded = false;
    std::optional<GamePacket> entryLevelPacket;

    // Features of the shell.
    Settings settings{*this};
    // Features of content and game data.
    Encyclopedia encyclopedia{*this};
    AndroidUpdate androidUpdate{*this};
    // Features of the world scene.
    PlayerAppearance appearance{*this};
    // Features of world play and the HUD.
    Movement movement{*this};
    WorldRouter worldRouter{*this};
    WorldFrame worldFrame{*this};
    WorldInput worldInput{*this};
    JoystickActions joystickActions{*this};
    Journeys journeys{*this};
    StoryScenes storyScenes{*this};
    SceneTaps sceneTaps{*this};
    TargetHud targetHud{*this};
    StatusHud statusHud{*this};
    PlayerActions playerActionBar{*this};
    HudLayers hudLayers{*this};
    SceneOverlay sceneOverlay{*this};
    QuestLog questLog{*this};
    // Features of combat and character.
    Skills skills{*this};
    Buffs buffs{*this};
    Companions companions{*this};
    Quicklist quicklist{*this};
    Hotbar hotbar{*this};
    SkillWindow skillWindow{*this};
    Specialists specialists{*this};
    Inspection inspection{*this};
    Equipment equipment{*this};
    EquipmentWorkshop workshop{*this};
    PlayerSheet playerSheet{*this};
    // Features of economy and housing.
    Npc npc{*this};
    PersonalShop personalShop{*this};
    ShopSigns shopSigns{*this};
    Deliveries deliveries{*this};
    Exchange exchange{*this};
    Warehouse warehouse{*this};
    GroundItems groundItems{*this};
    Gathering gathering{*this};
    Guri guri{*this};
    Miniland miniland{*this};
    FamilyFarm familyFarm{*this};
    // Features of social play.
    Chat chat{*this};
    Speech speech{*this};
    Community community{*this};
    Family family{*this};
    Friends friends{*this};
    Mentorship mentorship{*this};
    PlayerInvitation playerInvitation{*this};
    // Features of group play.
    Party party{*this};
    Raids raids{*this};
    Arena arena{*this};
    Timespaces timespaces{*this};

protected:
    void OnCreate() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnFocus(bool focused) override;
    void OnPause(bool paused) override;
    void OnDestroy() override;

private:
    void LoadApiPins();
    void CreatePanel();
    // Lays the app's own panel out each frame the way the desktop runtime lays out its own.
    void LayOutOwnPanel();
    // The first-frame step from its first wait on: the update check, then the remembered sign-in.
    Task<void> AwaitUpdateAndResume();
    // The account screen on the root page, showing sign-in.
    void CreateAccountScreen();
    Task<void> RememberedSignIn(std::string token);
    Task<void> ApplyAndroidOrientation(std::int64_t requestedInFrame);
    void ReadLobbySlot(const GamePacket& fields);
    void FinishCharacterList();
    void ReportConnectionLoss();
    // The window's status line showing a text as it is, without rich-text markup.
    void AddPlainNotice(const ElementRef& body, const std::string& message);

    // Where the content update downloads from: the same pinned transport as every backend request.
    MobileContentTransportSource contentSource_{AppTransport()};
    // Headless, the app keeps a panel of its own with fixed-metrics text: nothing is drawn, and layout stays
    // exact without font files. The text engine outlives the panel that measures with it.
    std::unique_ptr<ui::TextEngine> ownText_;
    std::unique_ptr<ui::Panel> ownPanel_;
    std::uint64_t ownPanelLayout_ = 0;
    std::shared_ptr<const ui::StyleSheet> theme_;
    // The server window's and the lobby's style sheet, loaded with the first of their pages.
    std::shared_ptr<const ui::StyleSheet> lobbySheet_;
    void AddLobbyStyles(ui::Element& surface);
};

}  // namespace quorvel
