/*
 * Sorts what the game server sends: actor moves go straight to movement, lobby and world-entry
 * replies are answered here, and the rest goes to the world router. The character list arrives as
 * a start, slot lines and an end; slots gather in a separate array that is taken over at the end,
 * after which a remembered character is selected again or the lobby is shown. For game windows, a
 * fixed sequence of feature handlers sees the packet, some of them can claim it, and the notices
 * get what nobody claimed.
 */
#include <algorithm>
#include <array>
#include <string_view>

#include "app/MobileApp.h"
#include "app/MobileNotices.h"
#include "app/MobilePage.h"
#include "app/Settings.h"
#include "combat/Buffs.h"
#include "combat/Equipment.h"
#include "combat/EquipmentWorkshop.h"
#include "combat/Inspection.h"
#include "combat/PlayerSheet.h"
#include "combat/Quicklist.h"
#include "combat/Specialists.h"
#include "content/Encyclopedia.h"
#include "content/MobileInventory.h"
#include "economy/Deliveries.h"
#include "economy/Exchange.h"
#include "economy/FamilyFarm.h"
#include "economy/Miniland.h"
#include "economy/Npc.h"
#include "economy/PersonalShop.h"
#include "economy/Warehouse.h"
#include "group/Arena.h"
#include "group/Party.h"
#include "group/Raids.h"
#include "platform/core/Text.h"
#include "play/Movement.h"
#include "play/QuestLog.h"
#include "play/StoryScenes.h"
#include "play/WorldRouter.h"
#include "social/Chat.h"
#include "social/Community.h"
#include "social/Family.h"
#include "social/Friends.h"
#include "social/InboxPrompt.h"
#include "social/Mentorship.h"

namespace quorvel {

namespace {

// Thirteen pairs use parts 0 to 25. Part 26 takes whatever is left of a longer list and is not
// read.
constexpr std::size_t MaxCompanionParts = 27;
constexpr std::size_t MaxCompanionPairs = 13;

// substr clamps to the length of the text, so a text shorter than the prefix simply compares
// unequal.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool OneOf(const GamePacket& fields, std::initializer_list<std::string_view> headers) {
    return std::ranges::find(headers, std::string_view(fields.Header())) != headers.end();
}

}  // namespace

void MobileApp::HandlePacket(const std::string& packet) {
    const bool teleport = StartsWith(packet, "tp ");
    if (teleport || StartsWith(packet, "mv ")) {
        // Raw moves are never split and reach no other handler.
        if (!inWorld) return;
        MobileActorMove move;
        // The matched prefix is exactly three characters, so substr(3) is valid even when nothing
        // follows it. A move that cannot be read is dropped.
        if (MobileActorMove::TryRead(std::string_view(packet).substr(3), teleport, move))
            movement->ApplyActorMove(move);
        return;
    }

    const GamePacket fields(packet);
    const std::string& header = fields.Header();
    // OK counts only after SendLobby has asked to enter the world; at other times it falls through
    // to the world router. Entry gets a new deadline in place of the one set for the lobby reply.
    if (header == "OK" && enteringWorld) {
        lobbyDeadline = Now() + WorldEntrySeconds;
        SendGame("game_start");
    } else if (header == "fail" || header == "faili") {
        HandleGameFailure(fields);
    } else if (header == "info" && !inWorld && awaitingLobbyAction) {
        // The refusal ends the pending action; with the flag still set, SendLobby would ignore the
        // next command. The lobby is shown before the notice is set, so the text belongs to the
        // new page.
        awaitingLobbyAction = false;
        enteringWorld = false;
        ShowLobby(characterSlot, 0);
        if (pages) pages->SetNotice(packet.size() > 5 ? packet.substr(5) : "The character could not be changed.");
    } else if (header == "clist_start") {
        // Emptied first, so a slot missing from this list does not keep a character from an
        // earlier one.
        incomingCharacters = {};
        listingCharacters = true;
    } else if (header == "clist" && listingCharacters && fields.Count() >= 10) {
        ReadLobbySlot(fields);
    } else if (header == "clist_end" && listingCharacters) {
        FinishCharacterList();
    } else {
        worldRouter->HandleWorldPacket(fields);
    }
}

void MobileApp::ReadLobbySlot(const GamePacket& fields) {
    auto slot = fields.TryInt(1);
    // The slot number becomes an array index below, so a missing or out-of-range one discards the
    // whole line.
    if (!slot || *slot < 0 || *slot >= static_cast<std::int32_t>(LobbySlots)) return;
    LobbyCharacter character;
    character.Slot = *slot;
    character.Name = fields[2];
    character.Gender = fields.Int(4);
    character.Hair = fields.Int(5);
    character.HairColor = fields.Int(6);
    character.Class = fields.Int(8);
    character.Level = fields.Int(9);
    // Count includes the header, so field 10 exists only from a count of 11. Shorter lines are
    // accepted and leave these later details at their defaults.
    if (fields.Count() > 10) character.Gear = MobileWornGear::FromVisualList(fields[10]);
    if (fields.Count() > 14) character.Companions = ReadLobbyCompanions(fields[14]);
    if (fields.Count() >= 18) {
        // The count can't exceed the companions actually read: a value of 3 with two companions
        // becomes 2, and with none it becomes 0.
        character.SummonedCompanions =
            std::clamp(fields.Int(17), 0, static_cast<std::int32_t>(character.Companions.size()));
    }
    incomingCharacters[static_cast<std::size_t>(*slot)] = std::move(character);
}

// Reads number pairs and keeps the second number of each pair whose first part is "0". For
// "0.319.1.45.0.0" the first pair gives 319, the second is skipped for its "1" and the third for
// its zero number, so the result is {319}. An empty list gives one empty part, no complete pair
// and an empty result.
std::vector<std::int32_t> MobileApp::ReadLobbyCompanions(std::string_view list) {
    // At most 27 parts: the last keeps any further dots.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (parts.size() + 1 < MaxCompanionParts) {
        const std::size_t dot = list.find('.', start);
        if (dot == std::string_view::npos) break;
        parts.push_back(list.substr(start, dot - start));
        start = dot + 1;
    }
    parts.push_back(list.substr(start));

    std::vector<std::int32_t> companions;
    for (std::size_t pair = 0; pair < MaxCompanionPairs && 2 * pair + 1 < parts.size(); ++pair) {
        if (parts[2 * pair] != "0") continue;
        auto number = Text::TryParseUInt(parts[2 * pair + 1]);
        // Zero, unreadable numbers and values above 65535 are skipped without stopping the loop,
        // so later pairs still count.
        if (number && *number != 0 && *number <= 0xFFFF) companions.push_back(static_cast<std::int32_t>(*number));
    }
    return companions;
}

void MobileApp::FinishCharacterList() {
    characters = incomingCharacters;
    listingCharacters = false;
    // Must be cleared before the resume below, because SendLobby returns at once while an action
    // is pending.
    awaitingLobbyAction = false;
    // Only the first list of a session picks a slot: the first occupied one, or 0 if all are
    // empty. Later lists keep the current choice.
    if (!foundLobby) {
        auto occupied = std::ranges::find_if(characters, [](const auto& slot) { return slot.has_value(); });
        characterSlot = occupied == characters.end() ? 0 : static_cast<std::int32_t>(occupied - characters.begin());
    }
    foundLobby = true;
    if (resumeCharacter) {
        // Moved out and cleared before it is used, so a resume is tried once and a later list
        // shows the lobby as usual.
        auto [slot, name] = std::move(*resumeCharacter);
        resumeCharacter.reset();
        const bool inRange = slot >= 0 && slot < static_cast<std::int32_t>(LobbySlots);
        const auto* character = inRange ? &characters[static_cast<std::size_t>(slot)] : nullptr;
        // The name has to match as well as the slot, since the slot may now be empty or hold a
        // different character.
        if (character && *character && (*character)->Name == name) {
            characterSlot = slot;
            SendLobby(Text::Format("select {0}", slot), true);
            return;
        }
    }
    ShowLobby(characterSlot, 0);
}

// Passes one packet through the features in a fixed order. The |= operator does not short-circuit,
// so each handler still runs after an earlier one has claimed the packet; writing || with claimed
// on the left would skip them. Handlers called without |= don't affect whether the notices see it.
void MobileApp::HandleGameWindowPacket(const GamePacket& fields) {
    const std::string& header = fields.Header();
    chat->HandleChatPacket(fields);
    settings->HandleCharacterPreferences(fields);
    specialists->HandleSpecialistStatus(fields);
    buffs->HandleBuffPacket(fields);
    equipment->HandleEquipmentPacket(fields);
    party->HandlePartyPacket(fields);
    warehouse->HandleWarehousePacket(fields);
    if (OneOf(fields, {"e_info", "slinfo", "pslinfo"})) inspection->HandleInspectionPacket(fields);
    if (OneOf(fields, {"tc_info", "achvpts"})) playerSheet->HandlePlayerSheetPacket(fields);
    if (StartsWith(header, "itemary_") || OneOf(fields, {"bestiary_loc", "bestiary_loc_end"})) {
        encyclopedia->HandleEncyclopediaPacket(fields);
    }
    bool claimed = raids->HandleRaidPacket(fields);
    party->HandlePartyControlPacket(fields);
    claimed |= party->HandlePartyInvitePacket(fields);
    claimed |= family->HandleFamilyInvitationPacket(fields);
    claimed |= exchange->HandleExchangePacket(fields);
    claimed |= friends->HandleFriendsPacket(fields);
    if (OneOf(fields, {"mentor_list", "mentor_status", "mentor_menu", "mentor_candidates"})) {
        mentorship->HandleMentorshipPacket(fields);
    }
    claimed |= personalShop->HandlePersonalShopPacket(fields);

    if (OneOf(fields, {"qna", "qnai"})) {
        // The specialist reset gets the question first, then the inventory if it exists. A
        // question neither accepts stays unclaimed here and can still reach the handlers further
        // down.
        if (specialists->HandleSpecialistResetQuestion(fields)) {
            claimed = true;
        } else if (gameInventory) {
            claimed |= gameInventory->ReadUseQuestion(
                fields, [this](std::string message, std::string command, std::function<bool()> canAccept) {
                    quicklist->OpenQuicklistUseQuestion(std::move(message), std::move(command), std::move(canAccept));
                });
        }
    } else if (OneOf(fields, {"cmm", "cmt", "cmtd", "gmbr", "gmsg", "ginfo", "fmanage", "fprogress"})) {
        family->HandleFamilyWindowPacket(fields);
    } else if (OneOf(fields, {"inv", "ivn", "gold", "invcap", "item_locks"})) {
        // Creates the inventory on demand, so its contents are received even if the window has not
        // been opened yet.
        EnsureInventory().HandlePacket(fields);
    } else if (OneOf(fields, {"qop", "qsti", "qstqty", "qstchap", "qstlist"})) {
        questLog->HandleQuestLogPacket(fields);
    } else if (header == "scr") {
        // Only the header followed by exactly six "0" fields closes the scene. The count is tested
        // first, which also makes begin() + 1 valid.
        if (fields.Count() == 7 && std::all_of(fields.Fields().begin() + 1, fields.Fields().end(),
                                               [](const std::string& field) { return field == "0"; })) {
            storyScenes->CloseStoryScene();
        }
    } else if (header == "tit") {
        if (fields.Count() == 2) equipment->ReadCharacterClassTitle(fields[1]);
    } else if (header == "inbox") {
        inbox->HandleInboxPacket(fields);
    } else if (header == "cmclock") {
        settings->ReadServerClock(fields);
    } else if (header == "asetinit") {
        settings->ReadAccountOptions(fields);
    }

    community->HandleCommunityPacket(fields);
    specialists->HandleSpecialistWindowPacket(fields);
    claimed |= workshop->HandleEquipmentWorkshopPacket(fields);
    miniland->HandleMinilandPacket(fields);
    familyFarm->HandleFarmPacket(fields);
    warehouse->HandleWarehouseHistoryPacket(fields);
    arena->HandleDuelPacket(fields);
    arena->HandleFamilyArenaPacket(fields);
    claimed |= npc->HandleNpcPacket(fields);
    deliveries->HandleDeliveryPacket(fields);
    // Runs last because it depends on the claims of all the handlers above.
    if (!claimed) notices->HandlePacket(fields, playerId);
}

}  // namespace quorvel
