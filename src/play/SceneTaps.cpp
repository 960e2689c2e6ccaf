/*
 * Resolves a tap on the world into one action by offering it to handlers in a fixed order, where
 * the first that takes it ends the search. TapScene runs that order and hands a tap that lands on
 * an actor to TapSceneActor. There a first tap selects, and a matching second one casts or walks
 * over to open something. The two methods share lastSceneTap, which pairs the taps and is reset
 * when a tap reaches the scene but misses every actor. Walking interactions pass two callbacks to
 * the movement code: one that tells whether the goal still holds and one that opens it.
 */
#include "play/SceneTaps.h"

#include "app/MobileApp.h"
#include "app/Settings.h"
#include "combat/Companions.h"
#include "combat/Skills.h"
#include "economy/Gathering.h"
#include "economy/Guri.h"
#include "economy/Miniland.h"
#include "economy/Npc.h"
#include "economy/ShopSigns.h"
#include "group/Timespaces.h"
#include "play/Journeys.h"
#include "play/Movement.h"
#include "play/TargetHud.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

// Two clock readings 0.4 s apart may differ by a rounding error more.
constexpr double ClockSlack = 1e-9;

}  // namespace

void SceneTaps::TapScene(glm::vec2 viewport, ActorKey pressed) {
    MobileApp& app = app_;
    MobileWorld& world = *app.world;
    const ui::Vec2 point{viewport.x, viewport.y};
    if (app.guri->TrySelectGuriDestination(point)) return;
    if (world.GuriPlayerMovementBlocked()) return;
    if (app.miniland->TapMinilandEditor(point)) return;
    if (app.companions->TryCommandCompanion(point)) return;
    // From here on a running journey is stopped, whatever the tap turns out to hit; the commands
    // above return first and leave it running.
    app.journeys->StopWorldJourney(std::nullopt);

    if (const ActorKey actor = TappedActor(viewport, pressed); actor.id != 0) {
        app.gathering->CancelGatheringApproach();
        TapSceneActor(actor.type, actor.id, false);
        return;
    }
    // Forgetting the last tap here keeps actor, ground, same actor within 0.4 s from counting as a
    // double tap.
    lastSceneTap = {};
    if (app.miniland->TapMinilandObject(point) || app.gathering->TryGatheringTap(point)) return;
    // Cancelled only after TryGatheringTap has declined, so a tap it accepts keeps its approach.
    app.gathering->CancelGatheringApproach();

    Cell portal;
    bool stone = false;
    std::int32_t destination = 0;
    if (world.TryPickPortal(viewport, portal, stone, destination)) {
        if (stone) {
            app.movement->ApproachWorldInteraction(
                portal, [&world, portal] { return world.HasTimespaceStone(portal); },
                [&app, portal] { app.timespaces->InspectTimespaceStone(portal); });
        } else {
            app.movement->WalkToMapCell(app.journeys->worldMapId, portal, 1);
        }
        return;
    }
    // Deselects even when walking by tap is off; a portal or stone tap has returned by now and
    // keeps the target.
    app.targetHud->SetTarget(0, 0);
    Cell ground;
    if (app.settings->ReadOption("tap-to-walk", false) && world.TryPickGroundCell(viewport, ground)) {
        app.movement->WalkToMapCell(app.journeys->worldMapId, ground, 0);
    }
}

ActorKey SceneTaps::TappedActor(glm::vec2 viewport, ActorKey pressed) const {
    const MobileWorld& world = *app_.world;
    return world.CanPickActor(pressed) ? pressed : world.PickActor(viewport);
}

void SceneTaps::TapSceneActor(std::int32_t type, std::int32_t id, bool banner) {
    MobileApp& app = app_;
    const double now = app.Now();
    const ActorKey key{type, id};
    // Both taps must name the same actor and come from the same source, sign or scene. The slack
    // matters at the limit: taps at 10.0 and 10.4 differ by slightly more than 0.4 in doubles and
    // would otherwise miss.
    const bool doubleTap = lastSceneTap.actor == key && lastSceneTap.banner == banner &&
                           lastSceneTap.actor != ActorKey{} && now - lastSceneTap.time <= DoubleTapSeconds + ClockSlack;
    if (!doubleTap) {
        lastSceneTap = {key, banner, now};
        app.targetHud->SetTarget(type, id);
        return;
    }
    // A used pair is cleared, so a third quick tap starts a new pair instead of acting again.
    lastSceneTap = {};
    app.targetHud->SetTarget(type, id);
    if (type == 3) {
        app.skills->Cast(0);
        return;
    }
    MobileWorld& world = *app.world;
    // Without a sign tap, only type 2 and a type 1 actor with a shop go further; for others the
    // double tap just selects.
    if (!banner && type != 2 && !(type == 1 && world.PlayerHasShop(id))) return;
    Cell cell;
    if (!world.TryGetInteractionCell(type, id, cell)) return;
    app.movement->ApproachWorldInteraction(
        cell,
        [&app, &world, key, cell, banner] {
            // Looked up afresh, since the actor may have left or moved during the walk. A cell
            // other than the one tapped fails the check, and so does a type 1 actor whose shop and
            // tapped banner are both gone.
            Cell now;
            if (!world.TryGetInteractionCell(key.type, key.id, now) || !(now == cell)) return false;
            return key.type != 1 || world.PlayerHasShop(key.id) ||
                   (banner && app.shopSigns->worldShopBanners.contains(key));
        },
        [&app, key, banner] {
            if (banner || key.type == 1) {
                app.npc->OpenShopFromBanner(key.type, key.id);
            } else {
                app.npc->OpenNpcInteraction(key.id);
            }
        });
}

}  // namespace quorvel
