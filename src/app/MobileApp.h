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
#include "app/UiRefs.h"
#include "content/MobileContentTransportSource.h"
#include "net/GameProtocolLogin.h"
#include "net/LauncherApi.h"
#include "platform/async/CancellationSource.h"
#include "platform/async/Task.h"
#include "platform/engine/Component.h"
#include "world/MobileWornGear.h"

namespace quorvel {

class AndroidUpdate;
class Arena;
class Assets;
class Buffs;
class Chat;
class Community;
class Companions;
class Deliveries;
class Encyclopedia;
class Engine;
class Equipment;
class EquipmentWorkshop;
class Exchange;
class Family;
class FamilyFarm;
class Friends;
class GameConnection;
class Gathering;
class GroundItems;
class Guri;
class Hotbar;
class HudLayers;
class InboxPrompt;
class Inspection;
class Journeys;
class JoystickActions;
class Mentorship;
class Miniland;
class MobileAccountScreen;
class MobileDamageNumbers;
class MobileGameWindows;
class MobileInventory;
class MobileMapViews;
class MobileNotices;
class MobilePage;
class MobileWorld;
class MobileWorldAudio;
class Movement;
class Npc;
class Party;
class PersonalShop;
class PlayerActions;
class PlayerAppearance;
class PlayerInvitation;
class PlayerSheet;
class QuestLog;
class Quicklist;
class Raids;
class SceneOverlay;
class SceneTaps;
class Settings;
class ShopSigns;
class SkillWindow;
class Skills;
class Specialists;
class Speech;
class StatusHud;
class StoryScenes;
class TargetHud;
class Timespaces;
class Warehouse;
class WorldFrame;
class WorldInput;
class WorldRouter;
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
    void SendGame(std::string_view packet, std::optional<std::string_view> preceding = std::nullopt);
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
    ElementRef BuildInventoryWindow(std::function<void()> close, ElementRef detailHost);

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
    std::string receivedPacket;  // what UpdateGame reads each packet into, kept for its room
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
    std::unique_ptr<Settings> settings;
    // Features of content and game data.
    std::unique_ptr<Encyclopedia> encyclopedia;
    std::unique_ptr<AndroidUpdate> androidUpdate;
    // Features of the world scene.
    std::unique_ptr<PlayerAppearance> appearance;
    // Features of world play and the HUD.
    std::unique_ptr<Movement> movement;
    std::unique_ptr<WorldRouter> worldRouter;
    std::unique_ptr<WorldFrame> worldFrame;
    std::unique_ptr<WorldInput> worldInput;
    std::unique_ptr<JoystickActions> joystickActions;
    std::unique_ptr<Journeys> journeys;
    std::unique_ptr<StoryScenes> storyScenes;
    std::unique_ptr<SceneTaps> sceneTaps;
    std::unique_ptr<TargetHud> targetHud;
    std::unique_ptr<StatusHud> statusHud;
    std::unique_ptr<PlayerActions> playerActionBar;
    std::unique_ptr<HudLayers> hudLayers;
    std::unique_ptr<SceneOverlay> sceneOverlay;
    std::unique_ptr<QuestLog> questLog;
    // Features of combat and character.
    std::unique_ptr<Skills> skills;
    std::unique_ptr<Buffs> buffs;
    std::unique_ptr<Companions> companions;
    std::unique_ptr<Quicklist> quicklist;
    std::unique_ptr<Hotbar> hotbar;
    std::unique_ptr<SkillWindow> skillWindow;
    std::unique_ptr<Specialists> specialists;
    std::unique_ptr<Inspection> inspection;
    std::unique_ptr<Equipment> equipment;
    std::unique_ptr<EquipmentWorkshop> workshop;
    std::unique_ptr<PlayerSheet> playerSheet;
    // Features of economy and housing.
    std::unique_ptr<Npc> npc;
    std::unique_ptr<PersonalShop> personalShop;
    std::unique_ptr<ShopSigns> shopSigns;
    std::unique_ptr<Deliveries> deliveries;
    std::unique_ptr<Exchange> exchange;
    std::unique_ptr<Warehouse> warehouse;
    std::unique_ptr<GroundItems> groundItems;
    std::unique_ptr<Gathering> gathering;
    std::unique_ptr<Guri> guri;
    std::unique_ptr<Miniland> miniland;
    std::unique_ptr<FamilyFarm> familyFarm;
    // Features of social play.
    std::unique_ptr<Chat> chat;
    std::unique_ptr<Speech> speech;
    std::unique_ptr<Community> community;
    std::unique_ptr<Family> family;
    std::unique_ptr<Friends> friends;
    std::unique_ptr<Mentorship> mentorship;
    std::unique_ptr<PlayerInvitation> playerInvitation;
    std::unique_ptr<InboxPrompt> inbox;
    // Features of group play.
    std::unique_ptr<Party> party;
    std::unique_ptr<Raids> raids;
    std::unique_ptr<Arena> arena;
    std::unique_ptr<Timespaces> timespaces;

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
    // Shows the loss on the server window; over a loss window still shown, only its message changes.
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
    // The loss window, built with the first loss and shown again for the later ones (only its status line changes)
    // until new content brings other art.
    struct KeptLossWindow {
        std::shared_ptr<ui::Element> surface;
        std::vector<std::shared_ptr<ui::Element>> children;
        std::shared_ptr<ui::Element> body;
        std::int32_t contentRevision = 0;
    };
    KeptLossWindow lossWindow_;
    ElementRef LossWindow();
};

}  // namespace quorvel
