/*
 * Carries a game session from lobby command to teardown: it sends packets, builds the inventory
 * and map views when first needed, reacts to pauses and server failures, and clears state when the
 * session ends. SendLobby allows one pending action at a time, and the packet handlers release it
 * when the reply arrives. ResetGameWindows clears what belongs to the character in play and is
 * shared by world entry and CloseGame, which additionally drops the connection and the lobby
 * state. LeaveGame does the same teardown but lets the connection say goodbye first.
 */
#include <boost/asio/awaitable.hpp>

#include <utility>

#include "app/MobileApp.h"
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
#include "economy/Warehouse.h"
#include "group/Arena.h"
#include "group/Party.h"
#include "group/Raids.h"
#include "group/Timespaces.h"
#include "net/GameConnection.h"
#include "platform/core/Text.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Label.h"
#include "play/HudLayers.h"
#include "play/Journeys.h"
#include "play/MobileMapViews.h"
#include "play/Movement.h"
#include "play/QuestLog.h"
#include "play/StoryScenes.h"
#include "play/TargetHud.h"
#include "play/WorldFrame.h"
#include "social/Chat.h"
#include "social/Community.h"
#include "social/Family.h"
#include "social/Friends.h"
#include "social/Mentorship.h"
#include "social/MobileChatText.h"
#include "social/PlayerInvitation.h"
#include "social/Speech.h"
#include "world/MobileWorld.h"
#include "world/MobileWorldAudio.h"
#include "world/PlayerAppearance.h"

namespace quorvel {

namespace {

// A pause of 1.5 seconds is ignored on return; one of 2 seconds or more wakes the player and
// starts the probe.
constexpr double ShortPauseSeconds = 2;
constexpr double ResumeProbeSeconds = 5;
constexpr std::size_t MaxFailureLength = 512;
constexpr std::int32_t SystemChatChannel = 13;

}  // namespace

// Without a connection the packet is dropped silently, so callers need not test for one unless
// they depend on it being sent.
void MobileApp::SendGame(std::string_view packet, std::optional<std::string_view> preceding) {
    // Handed over now, so packets keep the order in which features send them.
    if (game) game->SendDetached(packet, preceding);
}

// Lets the feature behind a panel clean up once its window is closed. Panels that fall to the
// default have nothing to clean up here; a new panel with state of its own needs a case.
void MobileApp::OnGameWindowClosed(GameMenuPanel panel) {
    switch (panel) {
        case GameMenuPanel::Inventory:
            // The inventory is created on demand and may not exist yet.
            if (gameInventory) gameInventory->Close();
            break;
        case GameMenuPanel::Skills:
            skillWindow->CloseSkillWindow();
            break;
        case GameMenuPanel::Equipment:
            equipment->CloseEquipment();
            break;
        case GameMenuPanel::EquipmentUpgrade:
            workshop->CloseEquipmentWorkshop();
            break;
        case GameMenuPanel::SpecialistUpgrade:
        case GameMenuPanel::SpecialistSeal:
            specialists->CloseSpecialistWindow();
            break;
        case GameMenuPanel::Deliveries:
            deliveries->CloseDeliveryWindow();
            break;
        case GameMenuPanel::PersonalShop:
            personalShop->DismissPersonalShopWindow();
            break;
        case GameMenuPanel::Warehouse:
            warehouse->CloseWarehouseWindow();
            break;
        case GameMenuPanel::WarehouseHistory:
            warehouse->CloseWarehouseHistory();
            break;
        case GameMenuPanel::FamilyFarm:
            familyFarm->CloseFamilyFarmWindow(true);
            break;
        case GameMenuPanel::Encyclopedia:
            encyclopedia->CloseEncyclopedia();
            break;
        case GameMenuPanel::Community:
            community->CloseCommunity();
            break;
        case GameMenuPanel::Friends:
            friends->CloseFriendsWindow();
            break;
        case GameMenuPanel::TimespaceEntry:
            // This entry and the party controls are plain state held by the feature, so dropping
            // the value is the whole cleanup.
            timespaces->timespaceMentorEntry.reset();
            break;
        case GameMenuPanel::Party:
            party->partyControls.reset();
            break;
        case GameMenuPanel::Settings:
            settings->CloseSettings();
            break;
        default:
            break;
    }
}

// Creates the inventory at the first request, which can come from an arriving packet or from
// opening the window. The same object is then kept for later sessions; ResetGameWindows empties it
// but does not destroy it. The player's id is passed as a callback, so it is read when needed and
// stays right after a change of character.
MobileInventory& MobileApp::EnsureInventory() {
    if (!gameInventory) {
        gameInventory = std::make_unique<MobileInventory>(
            [this](const std::string& packet) { SendWindowPacket(packet); }, [this] { return playerId; },
            [this](const MobileInventory::ItemSlot& item) { skillWindow->OpenInventoryShortcut(item); });
    }
    return *gameInventory;
}

void MobileApp::OpenInventory() {
    const ElementRef overlay = gameWindows->OpenOverlay(GameMenuPanel::Inventory);
    // If no overlay is given, nothing is built. This window has no separate host for item details,
    // hence the null.
    if (overlay) overlay->Add(BuildInventoryWindow([this] { gameWindows->Close(); }, nullptr));
}

ElementRef MobileApp::BuildInventoryWindow(MobileInventory::Action close, ElementRef detailHost) {
    MobileInventory& inventory = EnsureInventory();
    // These two hooks are set here and not in EnsureInventory, so an inventory created by a packet
    // has them only once a window is built. Setting them again for each window is harmless.
    inventory.LinkInChat = [this](const MobileInventory::ItemSlot& item) { chat->LinkInventoryItem(item); };
    inventory.InspectItem = [this](const MobileInventory::ItemSlot& item,
                                   std::function<void(const std::string&)> display, ElementRef pointControls,
                                   ElementRef rewardArea) {
        inspection->InspectInventoryItem(item, std::move(display), std::move(pointControls), std::move(rewardArea));
    };
    return inventory.BuildWindow(std::move(close), std::move(detailHost));
}

void MobileApp::AttachGameMenu(ElementRef page) {
    // The old window and any NPC interaction are ended before the new page is attached, so neither
    // carries over to it.
    gameWindows->Close();
    npc->ResetNpcInteractions();
    gameWindows->Attach(std::move(page));
}

std::shared_ptr<ui::ScrollView> MobileApp::QuestScroll(std::string_view classes) {
    auto scroll = MobileUi::VerticalScroll(ui::ScrollerVisibility::Auto);
    MobileUi::AddClasses(*scroll, "game-pane game-scroll");
    MobileUi::AddClasses(*scroll, classes);
    return scroll;
}

// Built at first use and kept from then on; CloseGame only resets it. The callbacks look up the
// connection when they run, so they stay valid when one session ends and another begins.
MobileMapViews& MobileApp::MapViews() {
    if (!mapViews) {
        mapViews = std::make_unique<MobileMapViews>(
            [this](const std::string& packet) {
                if (game) SendGame(packet);
            },
            [this](std::int32_t map, Cell cell) { movement->WalkToMapCell(map, cell, 0); }, [this] { return Now(); });
        mapViews->startJourney = [this](std::int32_t map, Cell cell, const std::vector<MobileJourneyLink>& route) {
            return journeys->StartWorldJourney(map, cell, route);
        };
    }
    return *mapViews;
}

// Pausing records the time, stops a running probe and cancels a ground pickup. Resuming after a
// long enough pause asks the server for the player's info to find out whether the connection still
// answers. With a pause at 100 and a resume at 130, the probe deadline is 135.
void MobileApp::HandleGamePause(bool paused) {
    const double now = Now();
    if (paused) {
        gamePausedAt = now;
        resumeProbeDeadline = 0;
        groundItems->CancelGroundPickup();
        return;
    }
    // The exchange clears the pause time, so a second resume without a new pause does nothing.
    const std::optional<double> pausedAt = std::exchange(gamePausedAt, std::nullopt);
    if (!pausedAt || now - *pausedAt < ShortPauseSeconds || !inWorld || !game) return;
    world->WakePlayer(now);
    nextKeepalive = now + KeepaliveSeconds;
    // The count is taken before the probe is sent, so its reply counts as a packet received since
    // the resume.
    resumePacketCount = game->ReceivedPackets();
    resumeProbeDeadline = now + ResumeProbeSeconds;
    if (game->Active()) SendGame(Text::Format("req_info 1 {0}", playerId), "0");
}

// Before the world is entered, a failure ends the session and the reason is shown on the server
// window. In the world the connection stays open and the message goes to market deliveries, the
// chat or a dialog, in that order of preference.
void MobileApp::HandleGameFailure(const GamePacket& fields) {
    // Decoded first and cleaned afterwards, so the cleaning and the 512 limit apply to the
    // readable text.
    const std::string message =
        MobileChatText::CleanChatText(MobileChatText::DecodeChatText(fields.Join(1)), MaxFailureLength);
    if (!inWorld) {
        ElementRef body = ServerWindow();
        CloseGame();
        // Added after CloseGame, which resets the notices. An empty message is replaced by a
        // general one, so the player still sees why the session ended.
        AddPlainNotice(body, !message.empty() ? message
                                              : MobileLanguage::Text("The channel refused the game session. Retry "
                                                                     "to request a new ticket.",
                                                                     "Le canal a refusé la session de jeu. "
                                                                     "Réessayez pour obtenir un nouveau ticket."));
        return;
    }
    if (message.empty()) return;
    if (deliveries->HandleMarketDeliveryFailure(message)) return;
    // These two can follow ordinary chatting, so they appear as a chat line and don't interrupt
    // play with a dialog.
    if (message.starts_with("You are muted until ") || message == "You are sending messages too quickly.") {
        chat->AddChatLine(message, SystemChatChannel, false, std::nullopt);
        return;
    }
    recentGameNotice = message;
    recentGameNoticeAt = Now();
    notices->QueueDialog(message, std::nullopt, std::nullopt, false, nullptr);
}

// Returns the app to the state before a connection. It can run with no game open, since the
// connection and the map views are tested first.
void MobileApp::CloseGame() {
    resumeProbeDeadline = 0;
    // Clearing this means that a caller who wants to resume a character has to store it after
    // CloseGame, not before.
    resumeCharacter.reset();
    gamePausedAt.reset();
    activeChannel.reset();
    settings->accountOptions.clear();
    notices->SetAnnouncementsEnabled(IsSettingOn("show-notices", 1));
    if (mapViews) mapViews->Reset();
    entryLevelPacket.reset();
    // Runs while game is still set, so a packet sent by a feature during its reset can still go
    // out. When LeaveGame is the caller, game is already null and such packets are dropped.
    ResetGameWindows();
    storyScenes->CloseStoryScene();
    hudLayers->ResetWorldNameplates();
    if (game) {
        game->Dispose();
        game.reset();
    }
    inWorld = false;
    // Makes the next character list choose its starting slot afresh.
    foundLobby = false;
    enteringWorld = false;
    awaitingLobbyAction = false;
    gameUsername.reset();
    recentGameNotice.reset();
    recentGameNoticeAt = 0;
    listingCharacters = false;
    characterSlot = 0;
    world->Hide();
    MobileContentAssets::ReleaseBundles();
    characters = {};
    incomingCharacters = {};
}

Task<void> MobileApp::LeaveGame() {
    // Taking the connection out first keeps CloseGame from disposing of it. The local pointer
    // keeps it alive while Leave is awaited, and all other state is already reset before that wait
    // begins.
    std::shared_ptr<GameConnection> connection = std::exchange(game, nullptr);
    CloseGame();
    if (connection) co_await connection->Leave();
}

// Clears what the features hold about the current character and world. SendLobby also calls it
// with a live connection, so it must not touch the connection, the character list or the lobby
// flags. A feature that gains per-character state needs its reset here, or the next character
// inherits it.
void MobileApp::ResetGameWindows() {
    notices->Reset();
    speech->ClearWorldSpeech();
    equipment->characterClassTitle.reset();
    appearance->localPlayerAppearance.reset();
    appearance->localWornGear.reset();
    settings->serverWallClock.reset();
    settings->ResetCharacterPreferences();
    specialists->specialistPoints.reset();
    buffs->timedBonuses.clear();
    workshop->workshopAttempt.reset();
    worldAudio->Reset();
    gameWindows->Close();
    playerInvitation->ClosePlayerInvitation();
    exchange->ResetExchange();
    npc->ResetNpcInteractions();
    gameWindows->Detach();
    warehouse->ResetWarehouse();
    personalShop->ResetPersonalShop();
    if (gameInventory) gameInventory->Reset();
    equipment->ResetEquipment();
    questLog->ResetQuestLog();
    family->ResetFamilyWindow();
    community->communityUnread = 0;
    friends->ResetFriendsWindow();
    mentorship->ResetMentorship();
    encyclopedia->ResetEncyclopedia();
    inspection->ResetInspection();
    deliveries->ResetDeliveries();
    timespaces->ResetTimespace();
    chat->ResetChatHud();
    party->ResetPartyHud();
    party->ResetPartyControls();
    buffs->ClearBuffs();
    guri->ResetGuriActions();
    gathering->ResetGathering();
    raids->ResetRaid();
    miniland->ResetMiniland();
    arena->ResetArena();
    targetHud->ResetTargetHud();
    playerSheet->playerSheet.reset();
    journeys->StopWorldJourney(std::nullopt);
    groundItems->ClearMapGroundItems();
    companions->controlledCompanions.clear();
    companions->companionCommand.reset();
    skills->CancelAttackApproach();
    skills->activeAttackSkills.clear();
    skills->basicAttacks = {};
    skills->learnedTraining.clear();
    quicklist->ResetQuicklistEditing();
    skills->castExpiresAt = 0;
    skills->awaitingAttackTarget = {};
    quicklist->shortcuts = {};
}

void MobileApp::AddPlainNotice(const ElementRef& body, const std::string& message) {
    if (!body || !pages) return;
    // Rich text is switched off before the text is set, so markup in a server message is shown
    // literally.
    pages->AddNotice(*body)->SetRichText(false);
    pages->SetNotice(message);
}

void MobileApp::SendLobby(const std::string& command, bool entersWorld) {
    // A command sent while another is pending is ignored, not queued. The flag is released by a
    // refusal, by the end of a new character list or by CloseGame.
    if (!game || awaitingLobbyAction) return;
    awaitingLobbyAction = true;
    enteringWorld = entersWorld;
    // Nothing on the page acts until the server has answered; its answer brings a new page.
    if (pages && pages->Surface) pages->Surface->SetEnabled(false);
    // The reset comes before the command is sent, so it can't wipe anything the server sends in
    // reply.
    if (entersWorld) {
        entryLevelPacket.reset();
        ResetGameWindows();
        if (pages) pages->SetNotice("Entering the world…");
    } else if (pages) {
        pages->SetNotice("Saving the character list…");
    }
    lobbyDeadline = Now() + LobbyReplySeconds;
    SendGame(command);
}

}  // namespace quorvel
