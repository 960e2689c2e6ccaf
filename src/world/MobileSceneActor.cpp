/*
 * Moves one actor's node between cells and gives its sprite, or a plain fallback body when there
 * is none, the matching facing, pose, scale and cloak. Move records where a step starts and ends,
 * Advance interpolates it, and Draw then hands the resulting state to the sprite and the
 * accessories. Draw doesn't advance a move itself, so Advance has to be called for the node to
 * travel. Defeat blocks further timed moves and attacks until Revive, which may be deferred and
 * then completes inside Draw.
 */
#include "world/MobileSceneActor.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "content/MobileContentAssets.h"
#include "platform/core/Random.h"
#include "platform/core/Text.h"
#include "platform/scene/Camera.h"
#include "platform/scene/ModelCache.h"
#include "world/MobileActorVisual.h"
#include "world/MobilePortalEffect.h"
#include "world/SceneSearch.h"

namespace quorvel {

namespace {
constexpr std::int32_t DeathPose = 4;

// Facing code → counter-clockwise step index, and (fairy sector, step) → the facing the fairy drifts towards.
constexpr std::int32_t FairyDirection[8] = {0, 6, 4, 2, 1, 7, 5, 3};
// Row s is row 0 rotated to begin with s, and row 0 undoes FairyDirection. In sector 0, facing 1
// becomes step 6 and reads 1 again; in sector 3 the same step reads 0. Changing either table alone
// breaks this pairing.
constexpr std::int32_t FairyFacing[8][8] = {
    {0, 4, 3, 7, 2, 6, 1, 5}, {1, 5, 0, 4, 3, 7, 2, 6}, {2, 6, 1, 5, 0, 4, 3, 7}, {3, 7, 2, 6, 1, 5, 0, 4},
    {4, 3, 7, 2, 6, 1, 5, 0}, {5, 0, 4, 3, 7, 2, 6, 1}, {6, 1, 5, 0, 4, 3, 7, 2}, {7, 2, 6, 1, 5, 0, 4, 3},
};

// The accessory models by id, for the whole run; a missing one stays missing.
scene::ModelCache& FairyModels() {
    static scene::ModelCache cache;
    return cache;
}
scene::ModelCache& WingModels() {
    static scene::ModelCache cache;
    return cache;
}
scene::ModelCache& ArmorEffectModels() {
    static scene::ModelCache cache;
    return cache;
}

std::shared_ptr<const scene::Model> BuiltInModel(scene::ModelCache& cache, const std::string& path) {
    return cache.Load(path, [](std::string_view at) { return MobileContentAssets::LoadBuiltIn(at, AssetType::Model); });
}

// The height effects over an actor are started at, as for a body without sprite.
constexpr float EffectHeight = MobileSceneActor::StandingHeight;
}  // namespace

// Both body pointers may be null. The idle clock starts at creation, so a new actor waits the full
// delay before resting.
MobileSceneActor::MobileSceneActor(SceneObject& node, MobileActorVisual* sprite, const MobilePlayerAppearance& look,
                                   std::int32_t prototypeVisual, std::int32_t creatureForm, SceneObject* fallbackBody)
    : Transform(node),
      Look(look),
      sprite(sprite),
      fallbackBody(fallbackBody),
      prototypeVisual(prototypeVisual),
      creatureForm(creatureForm),
      idleSince(node.GetEngine().GetTime().RealtimeSinceStartup()) {}

// The idle-rest and cloak timers run on this clock, while moves and the armour interval run on
// FrameTime. A time passed into a method must come from the clock that its stored start time uses.
double MobileSceneActor::RealTime() const { return Transform.GetEngine().GetTime().RealtimeSinceStartup(); }
double MobileSceneActor::FrameTime() const { return Transform.GetEngine().GetTime().UnscaledTime(); }

void MobileSceneActor::ChangeAppearance(const MobilePlayerAppearance& look) {
    if (look == Look) return;
    Look = look;
    if (sprite) {
        sprite->ApplyPlayerAppearance(look);
    } else {
        // Attaching may yield nothing. Look is already stored by then, so the next attempt comes
        // only with a different look.
        sprite = MobileActorVisual::TryAttach(Transform, 1, look.Class, look, -1);
        EnableSprite();
    }
}

void MobileSceneActor::ChangeCreatureForm(std::int32_t form) {
    if (form == creatureForm) return;
    creatureForm = form;
    if (sprite) {
        sprite->ApplyCreatureForm(prototypeVisual, form);
    } else {
        sprite = MobileActorVisual::TryAttach(Transform, 3, prototypeVisual, MobilePlayerAppearance{}, form);
        EnableSprite();
    }
}

// A newly attached sprite has none of the actor's earlier state, so scale, cloak and death pose
// are applied again here. The fallback body is hidden first; ApplyCloak then addresses only the
// sprite and can't show the body again.
void MobileSceneActor::EnableSprite() {
    if (!sprite) return;
    if (fallbackBody) fallbackBody->SetActive(false);
    sprite->SetBodyScale(elite ? EliteScale : 1.0f);
    ApplyCloak();
    if (Defeated) sprite->SetStatePose(DeathPose);
}

void MobileSceneActor::SetElite(bool value) {
    // The fallback body is scaled relative to its current size, so a repeated true must stop here:
    // growing twice would give 1.25 × 1.25 = 1.5625.
    if (value == elite) return;
    elite = value;
    if (sprite) {
        sprite->SetBodyScale(elite ? EliteScale : 1.0f);
    } else if (fallbackBody) {
        // 1.25 × 0.8 is exactly 1, so growing and shrinking again returns the body to its first size.
        const float factor = elite ? EliteScale : 0.8f;
        auto& transform = fallbackBody->GetTransform();
        transform.SetLocalScale(transform.LocalScale() * factor);
        transform.SetLocalPosition(transform.LocalPosition() * factor);
    }
}

void MobileSceneActor::Move(::quorvel::Cell cell, const glm::vec3& position, float seconds, std::optional<double> startsAt) {
    // A defeated actor can still be placed instantly, but it can't walk or glide.
    if (Defeated && seconds > 0) return;
    const double now = FrameTime();
    // Brings the node to where the old move stands now, since the new one starts from the node's
    // position. A turn halfway through a step thus continues without a jump.
    Advance(now);
    // Advance may just have ended the glide and cleared gliding. glideEndsProne outlives it, so an
    // actor left lying by a glide still gets up here.
    if (gliding || glideEndsProne) {
        if (sprite) sprite->SetStatePose(0);
    }
    gliding = false;
    glideEndsProne = false;
    preserveMovementPose = false;
    glideLanding = -1;
    if (seconds > 0) {
        idleSince = std::max(idleSince, RealTime());
        // Must run before Cell is overwritten, because the facing is taken from the old cell
        // towards the new one.
        FaceCell(cell);
    } else if (!(cell == Cell)) {
        // Being placed again on the same cell doesn't interrupt idle rest.
        idleSince = std::max(idleSince, RealTime());
    }
    Cell = cell;
    origin = Transform.GetTransform().LocalPosition();
    destination = position;
    // A start in the past makes the first Advance catch up, and one in the future holds the node
    // at its origin until then.
    moveStartedAt = startsAt.value_or(now);
    duration = seconds;
    if (seconds <= 0) Transform.GetTransform().SetLocalPosition(destination);
}

void MobileSceneActor::Glide(::quorvel::Cell cell, const glm::vec3& position, float seconds, std::int32_t pose,
                             std::int32_t landing) {
    Move(cell, position, seconds);
    // Move clears these fields, so they are set after it. A negative landing leaves the glide pose
    // in place on arrival.
    preserveMovementPose = true;
    gliding = true;
    glideLanding = landing;
    glideEndsProne = landing == DeathPose;
    if (sprite) sprite->SetStatePose(pose);
}

void MobileSceneActor::Advance(double now) {
    if (duration <= 0) return;
    // With a 0.5 second move started at 10.0, a time of 10.2 gives t = 0.4. The clamp keeps a late
    // frame from overshooting the destination.
    const double t = std::clamp((now - moveStartedAt) / duration, 0.0, 1.0);
    Transform.GetTransform().SetLocalPosition(origin + (destination - origin) * static_cast<float>(t));
    if (t < 1) return;
    // A zero duration marks the move as finished: later calls return at once and Draw stops
    // reporting motion.
    duration = 0;
    idleSince = std::max(idleSince, RealTime());
    if (gliding && glideLanding >= 0 && sprite) sprite->SetStatePose(glideLanding);
    glideLanding = -1;
    preserveMovementPose = false;
    gliding = false;
}

// Only the signs of the differences count: from (4, 4) to (7, 3) they are +1 and −1, which gives
// facing 5. The same cell leaves the facing unchanged.
void MobileSceneActor::FaceCell(::quorvel::Cell cell) {
    const int dx = (cell.x > Cell.x) - (cell.x < Cell.x);
    const int dy = (cell.y > Cell.y) - (cell.y < Cell.y);
    if (dx > 0) {
        Direction = dy < 0 ? 5 : dy == 0 ? 1 : 6;
    } else if (dx < 0) {
        Direction = dy < 0 ? 4 : dy == 0 ? 3 : 7;
    } else if (dy != 0) {
        Direction = dy < 0 ? 0 : 2;
    }
}

void MobileSceneActor::PlayAttack(const MobileSceneActor* target, std::int32_t pose, std::int32_t reduction) {
    if (Defeated) return;
    if (target) FaceCell(target->Cell);
    if (sprite) sprite->PlayAttack(pose, reduction);
}

void MobileSceneActor::PlayHitReaction() {
    if (!Defeated && Stationary() && sprite) sprite->PlayHitReaction();
}

// Stops the move where the node stands, without going to the destination. glideEndsProne is left
// alone, so callers that change the pose must decide about it.
void MobileSceneActor::EndMove() {
    duration = 0;
    gliding = false;
    preserveMovementPose = false;
    glideLanding = -1;
}

void MobileSceneActor::SetGesture(std::int32_t pose, bool clearMovement) {
    if (Defeated) return;
    if (clearMovement) {
        // An interrupted glide jumps to its end, while an interrupted walk stays where it is.
        if (gliding) Transform.GetTransform().SetLocalPosition(destination);
        EndMove();
        if (pose == 0) glideEndsProne = false;
    } else {
        // The move goes on under the gesture; the flag keeps Draw from reporting it as walking
        // motion.
        preserveMovementPose = duration > 0;
    }
    idleSince = std::max(idleSince, RealTime());
    if (sprite) sprite->SetStatePose(pose);
}

void MobileSceneActor::ClearGesture(std::int32_t pose) {
    if (sprite) sprite->ClearStatePose(pose);
}

void MobileSceneActor::Defeat(bool removeAfterDeath) {
    // Comes before the early return so that a later call can still request removal of an actor
    // already defeated. A later false doesn't withdraw the request.
    RemoveAfterDeath = RemoveAfterDeath || removeAfterDeath;
    if (Defeated) return;
    Selectable = false;
    Defeated = true;
    // The move ends where the node stands now.
    EndMove();
    // An instant Move is still allowed after defeat, and a flag left set would make it stand the
    // dead actor up.
    glideEndsProne = false;
    if (sprite) sprite->SetStatePose(DeathPose);
}

void MobileSceneActor::Revive(bool waitForAnimation) {
    if (!Defeated) return;
    // Only records the wish; Draw calls again with false once the death animation is over. Without
    // a sprite DeathFinished is true, so the actor revives at once.
    if (waitForAnimation && !DeathFinished()) {
        waitingForRevive = true;
        return;
    }
    waitingForRevive = false;
    Defeated = false;
    RemoveAfterDeath = false;
    Selectable = true;
    idleSince = std::max(idleSince, RealTime());
    if (sprite) sprite->SetStatePose(0);
}

bool MobileSceneActor::DeathFinished() const { return !sprite || sprite->DeathFinished(); }
bool MobileSceneActor::AttackAnimating() const { return sprite && sprite->AttackAnimating(); }

// Taking the later time means the wait can only be extended. A time in the future holds rest off
// until the delay has passed after it.
void MobileSceneActor::DelayIdleRest(double now) { idleSince = std::max(idleSince, now); }

bool MobileSceneActor::CanIdleRest(double now) const {
    return Stationary() && !Defeated && sprite && sprite->CanRestWhileIdle() && now - idleSince >= IdleRestDelay;
}

void MobileSceneActor::UpdateIdleRest(double now, bool enabled) {
    if (enabled && Stationary() && !Defeated && sprite && sprite->CanRestWhileIdle()) {
        sprite->idleResting = now - idleSince >= IdleRestDelay;
        return;
    }
    // While resting isn't possible the start keeps moving forward, so the full delay counts from
    // the moment it becomes possible again.
    idleSince = std::max(idleSince, now);
    if (sprite) sprite->idleResting = false;
}

// A hidden actor is half transparent to its own player and to spectators and fully transparent to
// others, apart from the pulses of UpdateCloak. The first pulse starts right here.
void MobileSceneActor::SetCloak(bool hidden, bool local, bool spectator) {
    translucentCloak = hidden && (local || spectator);
    remoteStealth = hidden && !local && !spectator;
    cloakRevealAt = RealTime();
    // The next UpdateCloak then only records a position, so an old one can't count as movement.
    hasCloakPosition = false;
    CloakAlpha = remoteStealth ? 0 : translucentCloak ? 127 : 255;
    ApplyCloak();
}

void MobileSceneActor::UpdateCloak(double now) {
    if (!remoteStealth) return;
    const glm::vec3 position = Transform.GetTransform().LocalPosition();
    // Movement is measured since the previous update, on the ground axes only, and starts a new
    // pulse no sooner than 3 seconds after the last one began.
    if (hasCloakPosition && now - cloakRevealAt >= 3 &&
        (std::abs(position.x - lastCloakPosition.x) > 0.01f || std::abs(position.z - lastCloakPosition.z) > 0.01f)) {
        cloakRevealAt = now;
    }
    hasCloakPosition = true;
    lastCloakPosition = position;
    // A smoothstep pulse up to half opacity over one second.
    const double b = std::clamp(1 - std::abs(1 - 2 * (now - cloakRevealAt)), 0.0, 1.0);
    // A quarter second in, b is 0.5 and the alpha 64; at half a second it peaks at 127, and from
    // one second on it is 0.
    const auto alpha = static_cast<std::uint8_t>(std::nearbyint(b * b * (3 - 2 * b) * 127));
    if (alpha == CloakAlpha) return;
    CloakAlpha = alpha;
    ApplyCloak();
}

void MobileSceneActor::ApplyCloak() {
    if (sprite) {
        sprite->SetCloakOpacity(CloakAlpha, remoteStealth);
    } else if (fallbackBody) {
        // The fallback body is only switched on or off, so any alpha above 0 shows it.
        fallbackBody->SetActive(CloakAlpha != 0);
    }
}

void MobileSceneActor::SetAfterimages(std::int32_t count, float interval) {
    if (sprite) sprite->ConfigureAfterimages(count, interval);
}

glm::vec3 MobileSceneActor::HeadPoint() const {
    if (sprite) return sprite->HeadPoint();
    const auto& transform = Transform.GetTransform();
    return transform.WorldPosition() + transform.Up() * (elite ? StandingHeight * EliteScale : StandingHeight);
}

bool MobileSceneActor::TryGetScreenBounds(const scene::Camera& camera, ui::Rect& bounds, float& depth) const {
    if (sprite) return sprite->TryGetScreenBounds(camera, bounds, depth);
    // The elite width is 0.19 × 1.25, matching the scale of the body.
    const float halfWidth = elite ? 0.2375f : 0.19f;
    const glm::vec3 right = camera.Right();
    const glm::vec3 low = camera.WorldToScreenPoint(Transform.GetTransform().WorldPosition() - right * halfWidth);
    const glm::vec3 high = camera.WorldToScreenPoint(HeadPoint() + right * halfWidth);
    bounds = {low.x, low.y, high.x - low.x, high.y - low.y};
    depth = low.z;
    // The bounds and depth are already written when this returns false, so callers must go by the
    // result.
    return depth > 0;
}

void MobileSceneActor::SetEquipmentGrades(MobileEquipmentGrade weapon, MobileEquipmentGrade armor) {
    weaponGrade = weapon;
    armorEffect = MobileEquipmentVisuals::ArmorEffect(armor);
}

void MobileSceneActor::DrawAccessories(const scene::Camera& camera, bool showEffects) {
    // An accessory that still has a node is drawn even when no longer wanted, because its draw
    // method is what destroys the node.
    if (fairyVisual || Fairy.Worn) DrawFairy();
    if (wingVisual || WingEffectId > 0) DrawWings(camera, showEffects);
    const bool hideEffects = !showEffects || remoteStealth || translucentCloak || Defeated;
    if (sprite) sprite->DrawWeaponGlow(hideEffects ? MobileEquipmentGrade{} : weaponGrade);
    if (armorVisual || armorEffect != 0) DrawArmorEffect(camera, hideEffects ? 0 : armorEffect);
}

void MobileSceneActor::DrawWings(const scene::Camera& camera, bool showEffects) {
    if (WingEffectId != shownWings) {
        if (wingVisual) wingVisual->Destroy();
        wingVisual = nullptr;
        wingEffect = nullptr;
        // Recorded before loading, so a missing model isn't requested again every frame.
        shownWings = WingEffectId;
        if (WingEffectId > 0) {
            const auto model =
                BuiltInModel(WingModels(), Text::Format("Quorvel/ActorAccessories/{0}/{1}", "Wings", WingEffectId));
            if (model) {
                wingVisual = &model->Instantiate(Transform, glm::vec3(0), glm::quat(1, 0, 0, 0), glm::vec3(1));
                wingEffect = FindInSubtree<MobilePortalEffect>(*wingVisual);
                if (wingEffect) wingEffect->Face(&camera, -1, EffectHeight, false);
            }
        }
    }
    if (!wingEffect) return;
    // The test includes the sprite, so the code after the return below may use it unchecked.
    const bool visible = showEffects && !HasCloak() && !Defeated && sprite && !sprite->HidesWings();
    wingEffect->SetVisible(visible);
    if (!visible) return;

    // Wings slide behind an actor that faces away from the camera, so its body covers their roots.
    const glm::vec3 v = MobileActorVisual::NativeWorldDirection(Direction);
    const glm::vec3 seen = camera.Object().GetTransform().InverseTransformDirection({-v.x, v.y, v.z});
    const float length = std::sqrt(seen.x * seen.x + seen.y * seen.y);
    const float up = length <= 1e-5f ? 0 : seen.y / length;
    // Only the part of the facing that points up the screen counts. Facing straight away gives up
    // = 1 and a shift of 0.18; facing the camera gives −1, which is cut to 0.
    const float s = sprite->WingUsesIdleTurn() ? 0 : std::max(up, 0.0f) * 0.18f;
    wingVisual->GetTransform().SetLocalPosition({v.x * s, -v.y * s, -v.z * s});

    const glm::vec3 w = MobileActorVisual::NativeWorldDirection(sprite->WingScreenDirection());
    const glm::vec3 right = camera.Right();
    const glm::vec3 forward = camera.Forward();
    glm::vec3 ground{forward.x, 0, forward.z};
    const float groundLength = glm::length(ground);
    // A camera looking straight down has no ground direction, and the guard avoids dividing by
    // zero.
    ground = groundLength <= 1e-5f ? glm::vec3(0) : ground / groundLength;
    // Builds the direction from the camera's right and ground axes, then negates x to return to
    // the native convention, the same mirroring as for the camera test above.
    wingEffect->SetOrientedActor({-(w.x * right.x - w.z * ground.x), 0, w.x * right.z - w.z * ground.z});
}

void MobileSceneActor::DrawArmorEffect(const scene::Camera& camera, std::int32_t effect) {
    if (effect != shownArmorEffect) {
        if (armorVisual) armorVisual->Destroy();
        armorVisual = nullptr;
        shownArmorEffect = effect;
        // A changed effect starts in this same call instead of waiting out the old interval.
        nextArmorEffect = 0;
    }
    const double now = FrameTime();
    if (effect == 0 || now < nextArmorEffect) return;
    // Set before loading, so a missing model is tried once per interval, not every frame.
    nextArmorEffect = now + ArmorEffectInterval;
    // The same effect again plays on the nodes the last one played on: nothing is read or built anew.
    if (MobilePortalEffect* player = armorVisual ? FindInSubtree<MobilePortalEffect>(*armorVisual) : nullptr) {
        player->Replay();
        player->Face(&camera, std::nullopt, EffectHeight, false);
        return;
    }
    const auto model = BuiltInModel(ArmorEffectModels(), Text::Format("Quorvel/WorldEffects/{0}", effect));
    if (!model) return;
    if (armorVisual) armorVisual->Destroy();
    armorVisual = &model->Instantiate(Transform, glm::vec3(0), glm::quat(1, 0, 0, 0), glm::vec3(1));
    if (MobilePortalEffect* player = FindInSubtree<MobilePortalEffect>(*armorVisual)) {
        player->HideArmorEmitterAnchors();
        player->Face(&camera, std::nullopt, EffectHeight, false);
    }
}

void MobileSceneActor::DrawFairy() {
    // −1 means no fairy. Morphs 0 to 14 and 66 have their own model and others fall back to 0, so
    // 20 shows model 0.
    const std::int32_t wanted = !Fairy.Worn ? -1 : (Fairy.Morph >= 0 && Fairy.Morph <= 14) || Fairy.Morph == 66 ? Fairy.Morph : 0;
    Engine& engine = Transform.GetEngine();
    quorvel::Transform& node = Transform.GetTransform();
    if (wanted != shownFairy) {
        if (fairyVisual) fairyVisual->Destroy();
        fairyVisual = nullptr;
        shownFairy = wanted;
        if (wanted >= 0) {
            const auto model =
                BuiltInModel(FairyModels(), Text::Format("Quorvel/ActorAccessories/{0}/{1}", "Fairies", wanted));
            if (model) fairyVisual = &model->Instantiate(Transform, glm::vec3(0), glm::quat(1, 0, 0, 0), glm::vec3(1));
        }
        fairySector = engine.GetRandom().Range(0, 8);
        fairyPosition = node.WorldPosition();
        fairyPhase = 0;
    }
    if (!fairyVisual) return;
    const bool active = !remoteStealth && !Defeated;
    fairyVisual->SetActive(active);
    // Phase and position stand still while hidden, so the fairy later flies on from where it
    // vanished.
    if (!active) return;
    const auto delta = static_cast<float>(engine.GetTime().UnscaledDeltaTime());
    // One round takes 2π / 3.6, about 1.75 seconds. Wrapping at a full turn causes no jump in the
    // path.
    fairyPhase = std::fmod(fairyPhase + delta * 3.6f, 2 * std::numbers::pi_v<float>);
    const glm::vec3 k = MobileActorVisual::NativeWorldDirection(
        FairyFacing[fairySector][FairyDirection[std::clamp(Direction, 0, 7)]]);
    const glm::vec3 at = node.WorldPosition();
    // The target runs along a figure of eight, 0.6 wide to each side and 0.3 deep, with its centre
    // 0.2 from the actor in the direction of k. x is negated because native directions are
    // mirrored.
    const float targetX = at.x - (0.2f * k.x + 0.6f * std::cos(fairyPhase));
    const float targetZ = at.z + 0.2f * k.z + 0.3f * std::sin(2 * fairyPhase);
    const float dx = targetX - fairyPosition.x, dz = targetZ - fairyPosition.z;
    const float r = std::sqrt(dx * dx + dz * dz);
    if (r < 0.01f) {
        fairyPosition.x = targetX;
        fairyPosition.z = targetZ;
    } else {
        // Closes a share of r / 10 per sixtieth of a second, at least a tenth, whatever the frame
        // rate. At r = 2 that is 0.2, and a frame twice as long closes 1 − 0.8² = 0.36.
        const float fraction = 1 - std::pow(1 - std::clamp(r / 10, 0.1f, 1.0f), delta * 60);
        fairyPosition.x += dx * fraction;
        fairyPosition.z += dz * fraction;
    }
    fairyPosition.y = at.y + 1.3f * (HeadPoint().y - at.y);
    quorvel::Transform& fairy = fairyVisual->GetTransform();
    fairy.SetWorldPosition(fairyPosition);
    // Below this distance the direction is too short to turn by, so the last rotation stays.
    if (r >= 0.01f) fairy.SetWorldRotation(scene::LookRotation({dx, 0, dz}, {0, 1, 0}));
}

void MobileSceneActor::Draw(const scene::Camera& camera, bool worldFacing, std::int32_t groundMark, double danceAt,
                            bool showEffects) {
    if (sprite) {
        // Glides, and gestures made during a move, count as no motion, so the walk doesn't replace
        // their pose.
        sprite->SetMotion(Direction, duration > 0 && !preserveMovementPose);
        sprite->worldDanceAt = danceAt;
        sprite->FaceCamera(camera, worldFacing);
    }
    if (worldFacing) {
        if (sprite) sprite->DrawGroundMark(groundMark);
        DrawAccessories(camera, showEffects);
    }
    // Completes a deferred Revive after this frame has been drawn.
    if (waitingForRevive && DeathFinished()) Revive(false);
}

}  // namespace quorvel
