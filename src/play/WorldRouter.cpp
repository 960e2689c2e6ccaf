/*
 * Sends each packet through an ordered table of gated handlers, then applies the router's own
 * headers to the app's state. Steps holds the table and Route walks it, asking Open before each
 * step; of the handlers listed, HandleOwnHeader alone can end the routing. An "at" leads to
 * EnterWorld, which switches enteringWorld to inWorld, so steps after it already see the new state
 * for that same packet. Spawns go to PlaceActor and on to PlaceWorldPlayer for players. The
 * features live in MobileApp, and the handlers share its flags and player id.
 */
#include "play/WorldRouter.h"

#include <utility>

#include "app/MobileApp.h"
#include "app/MobilePage.h"
#include "combat/Companions.h"
#include "combat/Quicklist.h"
#include "combat/Skills.h"
#include "economy/Gathering.h"
#include "economy/GroundItems.h"
#include "economy/Guri.h"
#include "economy/Miniland.h"
#include "economy/ShopSigns.h"
#include "economy/Warehouse.h"
#include "group/Timespaces.h"
#include "play/HudLayers.h"
#include "play/Journeys.h"
#include "play/MobileMapViews.h"
#include "play/Movement.h"
#include "play/SceneOverlay.h"
#include "play/StatusHud.h"
#include "play/StoryScenes.h"
#include "play/TargetHud.h"
#include "play/WorldFrame.h"
#include "world/MobileDamageNumbers.h"
#include "world/MobileWorld.h"
#include "world/MobileWorldAudio.h"
#include "world/MobileWornGear.h"
#include "world/PlayerAppearance.h"

namespace quorvel {

namespace {

using Style = MobileDamageNumbers::Style;

bool Either(const GamePacket& fields, std::string_view first, std::string_view second) {
    return fields.Is(first) || fields.Is(second);
}

// The look of the chosen lobby slot, every number 0 for an empty slot.
MobilePlayerAppearance LobbyLook(const MobileApp& app) {
    // The cast turns a negative slot into a huge index, so it fails the range check and yields the
    // empty look as well.
    const auto slot = static_cast<std::size_t>(app.characterSlot);
    if (slot >= app.characters.size() || !app.characters[slot]) return {};
    const MobileApp::LobbyCharacter& character = *app.characters[slot];
    return MobilePlayerAppearance{.Class = character.Class,
                                  .Gender = character.Gender,
                                  .Hair = character.Hair,
                                  .HairColor = character.HairColor,
                                  .Morph = 0,
                                  .Gear = character.Gear};
}

// Offers the packet to the handler of one of the app's features; routing goes on.
template <auto Feature, auto Handle>
bool Offer(MobileApp& app, const GamePacket& fields) {
    ((*(app.*Feature)).*Handle)(fields);
    // What the handler itself returns is dropped. The feature is dereferenced without a check, so
    // it must exist whenever the gate of its step is open.
    return false;
}

}  // namespace

// Built once, on the first call. The order is part of the behaviour: TargetHud, for one, sees a
// spawn before the nameplates that read its entities, and both run before the router places the
// actor.
const std::vector<WorldRouter::Step>& WorldRouter::Steps() {
    static const std::vector<Step> steps{
        {Gate::Entering,
         {{"entryLevelPacket",
           [](MobileApp& app, const GamePacket& fields) {
               // The status HUD's own step opens only in the world, so the level would be lost
               // during entry. The latest one is kept for EnterWorld to replay.
               if (fields.Is("lev")) app.entryLevelPacket = fields;
               return false;
           }}}},
        {Gate::EnteringNotInWorld,
         {{"MobileMapViews::HandlePacket",
           [](MobileApp& app, const GamePacket& fields) {
               // Covers target marks that arrive before the map does. This gate excludes inWorld
               // because the in-world step below also offers the packet to the map views, which
               // would otherwise get it twice.
               if (Either(fields, "target", "targetoff")) app.MapViews().HandlePacket(fields);
               return false;
           }}}},
        {Gate::EnteringOrInWorld,
         {{"HandleGameWindowPacket",
           [](MobileApp& app, const GamePacket& fields) {
               app.HandleGameWindowPacket(fields);
               return false;
           }},
          {"HandleAttackSkillPacket", Offer<&MobileApp::skills, &Skills::HandleAttackSkillPacket>},
          {"HandlePlayerAppearancePacket",
           Offer<&MobileApp::appearance, &PlayerAppearance::HandlePlayerAppearancePacket>}}},
        {Gate::InWorld,
         {{"HandleStatusPacket", Offer<&MobileApp::statusHud, &StatusHud::HandleStatusPacket>},
          {"HandleTargetPacket", Offer<&MobileApp::targetHud, &TargetHud::HandleTargetPacket>},
          {"HandleTimespacePacket", Offer<&MobileApp::timespaces, &Timespaces::HandleTimespacePacket>},
          {"HandleGuriActionPacket", Offer<&MobileApp::guri, &Guri::HandleGuriActionPacket>},
          {"HandleGatheringPacket", Offer<&MobileApp::gathering, &Gathering::HandleGatheringPacket>},
          {"HandleSceneOverlayPacket", Offer<&MobileApp::sceneOverlay, &SceneOverlay::HandleSceneOverlayPacket>},
          {"MobileWorld::HandleActorPresentationPacket",
           Offer<&MobileApp::world, &MobileWorld::HandleActorPresentationPacket>},
          {"HandleActorIconPacket", Offer<&MobileApp::hudLayers, &HudLayers::HandleActorIconPacket>},
          {"HandleCompanionControlPacket", Offer<&MobileApp::companions, &Companions::HandleCompanionControlPacket>},
          {"HandleGroundItemPacket", Offer<&MobileApp::groundItems, &GroundItems::HandleGroundItemPacket>},
          {"HandleShopBannerPacket", Offer<&MobileApp::shopSigns, &ShopSigns::HandleShopBannerPacket>},
          {"MobileWorld::HandlePortalPacket", Offer<&MobileApp::world, &MobileWorld::HandlePortalPacket>},
          {"MobileWorld::HandleWorldEffectPacket", Offer<&MobileApp::world, &MobileWorld::HandleWorldEffectPacket>},
          {"MobileMapViews::HandlePacket",
           [](MobileApp& app, const GamePacket& fields) {
               // Unlike the features reached through Offer, the map views may not exist yet, so
               // the pointer is tested.
               if (app.mapViews) app.mapViews->HandlePacket(fields);
               return false;
           }}}},
        {Gate::EnteringOrInWorld,
         {{"HandleWorldNameplatePacket", Offer<&MobileApp::hudLayers, &HudLayers::HandleWorldNameplatePacket>}}},
        {Gate::Always,
         {{"own headers",
           [](MobileApp& app, const GamePacket& fields) { return app.worldRouter->HandleOwnHeader(fields); }}}},
        {Gate::InWorld,
         {{"MobileWorldAudio::HandlePacket",
           [](MobileApp& app, const GamePacket& fields) {
               // Comes after the own headers, so the "at" that enters the world is heard with the
               // new player id already set. Packets that HandleOwnHeader ends do not get here.
               app.worldAudio->HandlePacket(fields, app.playerId, app.movement->stepEndsAt);
               return false;
           }}}},
    };
    return steps;
}

bool WorldRouter::Open(const MobileApp& app, Gate gate) {
    switch (gate) {
        case Gate::Entering:
            return app.enteringWorld;
        case Gate::EnteringNotInWorld:
            return app.enteringWorld && !app.inWorld;
        case Gate::EnteringOrInWorld:
            return app.enteringWorld || app.inWorld;
        case Gate::InWorld:
            return app.inWorld;
        case Gate::Always:
            return true;
    }
    // Reached only by a value outside the enum; such a step stays closed.
    return false;
}

void WorldRouter::Route(MobileApp& app, const GamePacket& fields, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        // The gate is not asked again between the routes of one step: a handler that changes the
        // flags affects the steps after its own.
        if (!Open(app, step.gate)) continue;
        for (const auto& route : step.routes) {
            if (route.handle(app, fields)) return;
        }
    }
}

// Returning true keeps the packet from world audio. That happens for headers that arrive in a
// state they do not apply to, and for "infoi" in the world; a packet that was acted on returns
// false and goes on.
bool WorldRouter::HandleOwnHeader(const GamePacket& fields) {
    const std::size_t n = fields.Count();
    if (fields.Is("at")) {
        if (n <= 4) return false;
        if (!app_.enteringWorld && !app_.inWorld) return true;
        EnterWorld(fields);
    } else if (fields.Is("ct")) {
        if (!app_.inWorld) return true;
        // More than 7 fields are required because field 7 must be present; the last argument is
        // optional and falls back to 0 unless field 8 exists.
        if (n > 7) {
            app_.world->PlayAttack(fields.Int(1), fields.Int(2), fields.Int(3), fields.Int(4), app_.playerId,
                                   fields.Int(5), n >= 9 ? fields.Int(8) : 0);
        }
    } else if (fields.Is("su")) {
        if (!app_.inWorld) return true;
        // The longer form carries the amount in field 13 and the hit mode in field 14, which
        // ShowStrikeNumber reads once the attack has been started.
        if (n > 15) {
            app_.world->PlayAttack(fields.Int(1), fields.Int(2), fields.Int(3), fields.Int(4), app_.playerId,
                                   fields.Int(7), n >= 17 ? fields.Int(16) : 0);
            ShowStrikeNumber(fields);
        }
    } else if (Either(fields, "dm", "rc")) {
        if (!app_.inWorld) return true;
        const auto amount = fields.TryInt(3);
        // Takes exactly four fields and a readable amount. These numbers appear without the delay
        // used for strikes, as no attack animation is started here.
        if (n == 4 && amount && app_.damageNumbers) {
            app_.damageNumbers->Add(fields.Int(1), fields.Int(2), *amount, fields.Is("rc") ? Style::Recovery : Style::Red,
                                    0, false);
        }
    } else if (fields.Is("in")) {
        if (!app_.inWorld) return true;
        if (n > 6) PlaceActor(fields);
    } else if (fields.Is("out")) {
        if (!app_.inWorld) return true;
        if (n >= 3) app_.world->RemoveActor(fields.Int(1), fields.Int(2));
    } else if (fields.Is("sr")) {
        ReadCooldown(fields);
    } else if (fields.Is("cond")) {
        ReadCondition(fields);
    } else if (fields.Is("rest")) {
        if (!app_.inWorld) return true;
        // Rest applies to the player alone: type 1 and the player's own id. An unreadable id
        // compares unequal and is ignored.
        if (n == 4 && fields[1] == "1" && fields.TryInt(2) == app_.playerId) {
            app_.movement->ApplyPlayerRest(fields[3] == "1");
        }
    } else if (Either(fields, "qset", "qslot")) {
        if (!app_.enteringWorld && !app_.inWorld) return true;
        app_.quicklist->ReadQuicklistPacket(fields);
    } else if (fields.Is("infoi")) {
        if (app_.inWorld) {
            // World audio hears it here, once, and nothing after.
            app_.worldAudio->HandlePacket(fields, app_.playerId, app_.movement->stepEndsAt);
            return true;
        }
        // Outside the world the packet counts as a refusal only while a lobby request is waiting
        // for its answer.
        if (app_.awaitingLobbyAction) RefuseInLobby();
    } else if (fields.Is("scene")) {
        if (!app_.inWorld) return true;
        const auto id = fields.TryInt(1);
        if (n == 2 && id) app_.storyScenes->OpenStoryScene(*id);
    }
    return false;
}

// Runs for the first entry and again for each later map, since "at" is accepted in both states.
// What belongs to one map is reset each time; what lasts for the session is reset on the first map
// alone.
void WorldRouter::EnterWorld(const GamePacket& fields) {
    const double now = app_.Now();
    app_.storyScenes->CloseStoryScene();
    app_.warehouse->ResetWarehouse();
    app_.guri->ResetGuriActions();
    app_.miniland->ResetMiniland();

    // Has to be read before inWorld is set below; afterwards every entry would look like a map
    // change.
    const bool firstMap = !app_.inWorld;
    if (firstMap) {
        app_.worldFrame->enteredAt = now;
        app_.worldFrame->nextPulse = now + WorldFrame::PulseSeconds;
        app_.skills->cooldowns.clear();
        app_.movement->moveSpeed = 0;
        app_.quicklist->bank = 0;
        // The player stands still with speed 0 until a "cond" packet brings the real values
        // through ReadCondition. A map change keeps the current ones.
        app_.movement->canMove = false;
        app_.movement->attackBlocked = false;
    }

    app_.playerId = fields.Int(1);
    app_.journeys->worldMapId = fields.Int(2);
    app_.movement->ResetPlayerRest();
    // Counts every entry, also one into the map the player is already on, where worldMapId alone
    // would not change.
    ++app_.journeys->worldMapEntryRevision;

    const Cell cell{fields.Int(3), fields.Int(4)};
    app_.movement->ResetWalkPrediction(cell, false);

    // The flags change together with the id and before the map and HUD are built, so code called
    // from here on finds the player in the world.
    app_.enteringWorld = false;
    app_.awaitingLobbyAction = false;
    app_.inWorld = true;
    // Companions are tracked again from the spawns on the new map, see PlaceActor.
    app_.companions->controlledCompanions.clear();
    app_.companions->companionCommand.reset();

    app_.targetHud->ResetTargetHud();

    const MobilePlayerAppearance look = app_.appearance->MapPlayerAppearance(LobbyLook(app_));
    // The direction is optional: a packet of five fields ends with the cell and gets
    // DefaultDirection.
    const std::int32_t direction = fields.Count() >= 6 ? fields.Int(5) : DefaultDirection;
    app_.worldLoaded = app_.world->ShowMap(app_.journeys->worldMapId, app_.playerId, look, cell, direction);

    // Comes before the portrait and the level below, which both go to the status HUD.
    app_.worldFrame->ShowHud(firstMap);

    app_.statusHud->statusClass = look.Class;
    app_.statusHud->statusGender = look.Gender;
    app_.statusHud->statusMorph = look.Morph;
    app_.statusHud->RefreshStatusPortrait();

    // A "lev" that came while entering reaches the status HUD now that it exists; it has passed the window stage.
    if (std::optional<GamePacket> level = std::exchange(app_.entryLevelPacket, std::nullopt)) {
        // The exchange has emptied the stored packet, so a later map change does not replay an old
        // level.
        app_.statusHud->HandleStatusPacket(*level);
    }
}

// The caller has checked for more than 6 fields, which covers the type, number, id, cell and
// direction read for every actor that is not a player. Players have another layout and leave at
// once.
void WorldRouter::PlaceActor(const GamePacket& fields) {
    const std::int32_t type = fields.Int(1);
    if (type == 1) {
        PlaceWorldPlayer(fields);
        return;
    }
    // What lies on the ground is drawn as its marker alone; as an actor it would stand there as a body.
    if (type == GroundItems::ActorType) return;
    const std::size_t n = fields.Count();
    // -1 stands for no form; it also replaces a field 15 that is missing or unreadable.
    std::int32_t creatureForm = -1;
    bool elite = false;
    std::optional<std::int32_t> owner;
    bool isCompanion = false;
    if (type == 3) {
        if (n > 15) creatureForm = fields.TryInt(15).value_or(-1);
        elite = n > 19 && fields[19] == "elite";
    } else if (type == 2) {
        const auto kind = fields.TryInt(11);
        const auto ownerId = fields.TryInt(12);
        if (n >= 13 && kind && *kind != 0 && ownerId) {
            // Any kind but 0 with a readable id gives an owner. Counting as a companion asks for
            // more: 17 fields, kind 1 or 3, and something other than "-" in field 16.
            owner = ownerId;
            isCompanion = n >= 17 && (fields[11] == "1" || fields[11] == "3") && fields[16] != "-";
        }
    }
    const std::int32_t id = fields.Int(3);
    app_.world->PlaceActor(type, id, fields.Int(4), fields.Int(5), fields.Int(2), fields.Int(6), owner, isCompanion,
                           creatureForm, elite);
    // An owner is set only when field 11 exists, so reading it here stays in range. Kind 3 is
    // tracked even with "-" in field 16, while kind 1 with "-" is placed but not tracked.
    if (owner && *owner == app_.playerId && (isCompanion || fields[11] == "3")) {
        app_.companions->TrackCompanion(id, fields.Int(2));
    }
}

void WorldRouter::PlaceWorldPlayer(const GamePacket& fields) {
    const auto id = fields.TryInt(4);
    // Field 23 is the last one read below, so shorter packets are refused whole and no half-read
    // look is shown.
    if (fields.Count() <= 23 || !id || *id == 0) return;
    const MobilePlayerAppearance look{.Class = fields.Int(12),
                                      .Gender = fields.Int(9),
                                      .Hair = fields.Int(10),
                                      .HairColor = fields.Int(11),
                                      .Morph = fields.Int(23),
                                      .Gear = MobileWornGear::FromSpawn(fields[13])};
    const bool resting = fields[16] == "1";
    // ShowMap already received the player's id and cell, so the body is not placed again and the
    // position in the packet is ignored. Look and rest are applied to what stands there.
    if (*id == app_.playerId) {
        app_.appearance->localWornGear = look.Gear;
        app_.targetHud->UpdateLocalPlayerAppearance(*id, look);
        app_.world->SetPlayerInitialRest(*id, resting);
        app_.movement->ApplyPlayerRest(resting);
        return;
    }
    app_.world->PlacePlayerActor(*id, fields.Int(5), fields.Int(6), fields.Int(7), look, resting);
}

// The colour follows the attacker's type, the text follows the hit mode. A strike by the player
// with mode 3 and amount 250 shows a blue 250 that shakes; the same strike from another player
// does not shake.
void WorldRouter::ShowStrikeNumber(const GamePacket& fields) {
    const auto amount = fields.TryInt(13);
    const auto hitMode = fields.TryInt(14);
    if (!app_.damageNumbers || !amount || !hitMode) return;
    const std::int32_t attacker = fields.Int(1);
    const Style style = attacker == 2 ? Style::Gold : attacker == 3 ? Style::Red : Style::Blue;
    const bool shake = attacker == 1 && fields.Int(2) == app_.playerId && (*hitMode == 3 || *hitMode == 6);
    switch (*hitMode) {
        case 0:
        case 3:
        case 5:
        case 6:
            app_.damageNumbers->Add(fields.Int(3), fields.Int(4), *amount, style, StrikeNumberDelay, shake);
            break;
        // These two modes show a result in place of an amount. Modes not listed show nothing.
        case -2:
        case 1:
            app_.damageNumbers->AddResult(fields.Int(3), fields.Int(4), *hitMode, style, StrikeNumberDelay);
            break;
        default:
            break;
    }
}

// Knows two forms. "sr -10 4 25" starts slot 4: received at time 100, its cooldown ends at 102.5,
// as the last field counts tenths of a second. "sr 4" ends that slot's cooldown at once.
void WorldRouter::ReadCooldown(const GamePacket& fields) {
    if (fields.Count() == 4 && fields[1] == "-10") {
        const auto slot = fields.TryInt(2);
        const auto tenths = fields.TryInt(3);
        if (slot && *slot >= 0 && tenths && *tenths >= 0) app_.skills->cooldowns[*slot] = app_.Now() + *tenths * 0.1;
    } else if (fields.Count() == 2) {
        if (const auto slot = fields.TryInt(1)) app_.skills->cooldowns.erase(*slot);
    }
}

void WorldRouter::ReadCondition(const GamePacket& fields) {
    // Conditions of other actors are ignored; movement here is the player's alone.
    if (fields.Count() <= 5 || fields[1] != "1" || fields.TryInt(2) != app_.playerId) return;
    Movement& movement = *app_.movement;
    movement.attackBlocked = fields[3] != "0";
    if (movement.attackBlocked) app_.skills->CancelAttackApproach();
    // Mind the opposite senses: "0" in field 4 lets the player move, and "0" in field 3 means
    // attacks are not blocked.
    movement.canMove = fields[4] == "0";
    const std::int32_t speed = fields.Int(5);
    // Compares with the old speed, so it must stay above the assignment. A change from 12 to 14
    // drops the route, while a repeated 12 lets the walk go on.
    if (!movement.canMove || speed != movement.moveSpeed) movement.walkRoute.reset();
    movement.moveSpeed = speed;
}

void WorldRouter::RefuseInLobby() {
    // Clearing both flags closes the entering gates, so packets that still arrive are not taken
    // for a world entry, and a second "infoi" is not read as another refusal.
    app_.awaitingLobbyAction = false;
    app_.enteringWorld = false;
    app_.ShowLobby(app_.characterSlot, 0);
    if (app_.pages) app_.pages->SetNotice("Quorvel refused the character request. Check the name or choose another slot.");
}

}  // namespace quorvel
