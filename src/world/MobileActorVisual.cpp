/*
 * Plays an actor's sprite clips and places them in the scene as a stack of layer renderers on a
 * plane turned to the camera. FaceCamera drives the work: it settles placement and facing, then
 * Refresh picks the animation and frame, UpdateClip the clip, and Draw fills the renderers. Pose
 * and motion setters just change state that the next Refresh reads, while a change of library
 * refreshes at once. Draw leaves behind the renderers, bounds and weapon pointers that the cloak,
 * weapon glow, afterimages and screen bounds work from, so these follow the last drawn frame.
 */
#include "world/MobileActorVisual.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "content/MobileContentAssets.h"
#include "platform/core/Text.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Material.h"
#include "platform/scene/SortingGroup.h"
#include "platform/scene/SpriteRenderer.h"
#include "world/MobileWeaponGlow.h"

namespace quorvel {

namespace {

constexpr ui::Color White{1, 1, 1, 1};
// Valid ground sprite indices are 0 to 6; index 0 is the shadow and takes its own material.
constexpr std::int32_t GroundSpriteCount = 7;

ui::Color Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return ui::Color::FromRgba8(r, g, b); }

// Shared by every actor for the whole run.
std::shared_ptr<scene::Material> spriteMaterial;
std::shared_ptr<scene::Material> groundMaterial;
std::shared_ptr<scene::Material> shadowMaterial;

// Built on first use from the sprite material, so it stays null until an actor has been attached;
// CreateGroundSprite then leaves the renderer's material alone. The shadow copy is taken after
// entity lighting is switched off and so inherits that setting.
std::shared_ptr<scene::Material> GroundMaterial(bool forShadow) {
    if (!groundMaterial && spriteMaterial) {
        groundMaterial = spriteMaterial->Copy();
        groundMaterial->Properties().SetFloat("_ApplyEntityLighting", 0);
        shadowMaterial = groundMaterial->Copy();
    }
    return forShadow ? shadowMaterial : groundMaterial;
}

// The facing whose clip, drawn mirrored, stands in for a missing one; creatures mirror only 3, 4 and 7.
std::int32_t MirrorPartner(std::int32_t facing, bool player) {
    switch (facing) {
        case 1: return player ? 3 : -1;
        case 3: return 1;
        case 4: return 5;
        case 5: return player ? 4 : -1;
        case 6: return player ? 7 : -1;
        case 7: return 6;
        default: return -1;
    }
}

glm::vec4 Rgba(const ui::Color& colour, float alpha) { return {colour.r, colour.g, colour.b, alpha}; }

}  // namespace

// Indexed by direction code: 0 to 3 lie along the axes and 4 to 7 are the diagonals. The diagonals
// are not unit length; NativeWorldDirection normalises them, while FaceCamera needs just their
// angle.
const std::array<glm::vec3, 8> MobileActorVisual::WorldDirections = {{
    {0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1},
}};

// Maps a camera-relative octant to a clip direction. Octant 0 points away from the camera along
// its forward axis and each step adds 45 degrees towards its right, so octant 1 gives direction 5
// and octant 7, which is −45 degrees, gives 4.
const std::array<std::int32_t, 8> MobileActorVisual::ScreenOctants = {0, 5, 1, 6, 2, 7, 3, 4};

const std::array<ui::Color, 10> MobileActorVisual::HairPalette = {
    Rgb(168, 119, 142), Rgb(236, 159, 55), Rgb(91, 131, 196), Rgb(156, 109, 199), Rgb(248, 73, 7),
    Rgb(150, 97, 48),   Rgb(78, 143, 95),  Rgb(113, 96, 85),  Rgb(132, 138, 162), Rgb(249, 74, 74),
};

// Libraries -----------------------------------------------------------------------------------------------------------

std::shared_ptr<const MobileActorClips> MobileActorVisual::LoadLibrary(const std::string& key) {
    return MobileActorClips::Load("Quorvel/Actors/" + key);
}

// Tries the morph library first, and falls through to the normal look when that library cannot be
// loaded. Gear is cleared up front so that a morph or a plain character library comes back without
// any; when gear is set, the returned library is the gear's own body.
std::shared_ptr<const MobileActorClips> MobileActorVisual::LoadPlayerLibrary(const MobilePlayerAppearance& look,
                                                                             std::optional<MobileActorWear>& gear) {
    gear.reset();
    if (look.Morph > 0) {
        if (auto morph = LoadLibrary(Text::Format("morph-{0}-{1}", look.Morph, look.Gender))) return morph;
    }
    gear = MobileActorWear::Load(look);
    if (gear) return gear->Body();
    return LoadLibrary(Text::Format("character-{0}-{1}", look.Class, look.Gender));
}

// A form whose library is missing falls back to the creature's ordinary one, so null means that
// neither the form nor the plain visual could be loaded.
std::shared_ptr<const MobileActorClips> MobileActorVisual::LoadCreatureLibrary(std::int32_t visual, std::int32_t form) {
    if (form > 0) {
        if (auto library = LoadLibrary(Text::Format("creature-form-{0}", form))) return library;
    }
    return LoadLibrary(Text::Format("entity-{0}", visual));
}

// −1 leaves the hair sprites untinted. Any other value outside 0 to 9 takes palette entry 1, which
// keeps the index inside the table.
ui::Color MobileActorVisual::PlayerHairTint(std::int32_t color) {
    if (color == -1) return White;
    return HairPalette[color >= 0 && color <= 9 ? static_cast<std::size_t>(color) : 1];
}

glm::vec3 MobileActorVisual::NativeWorldDirection(std::int32_t facing) {
    const glm::vec3 v = WorldDirections[static_cast<std::size_t>(std::clamp(facing, 0, 7))];
    const float length = glm::length(v);
    return length <= 1e-5f ? glm::vec3(0) : v / length;
}

// The library is loaded before anything is added to the node, so a failed load leaves the actor
// node untouched. Type 1 is a player; any other type is drawn as a creature.
MobileActorVisual* MobileActorVisual::TryAttach(SceneObject& actorNode, std::int32_t type, std::int32_t visual,
                                                const MobilePlayerAppearance& look, std::int32_t creatureForm) {
    std::optional<MobileActorWear> gear;
    auto library = type == 1 ? LoadPlayerLibrary(look, gear) : LoadCreatureLibrary(visual, creatureForm);
    if (!library) return nullptr;
    return &Attach(actorNode, std::move(library), std::move(gear), type == 1, look);
}

// The order matters: the closing Refresh draws the first frame at once, and that needs the hair
// values, the shared material and both child nodes to be in place. The layers hang under their own
// sorting group so that their orders are compared among themselves.
MobileActorVisual& MobileActorVisual::Attach(SceneObject& actorNode, std::shared_ptr<const MobileActorClips> library,
                                             std::optional<MobileActorWear> wear, bool player,
                                             const MobilePlayerAppearance& look) {
    auto& sprite = actorNode.AddComponent<MobileActorVisual>(std::move(library), std::move(wear), player);
    sprite.hairStyle = look.Hair;
    sprite.hairTint = PlayerHairTint(look.HairColor);
    if (!spriteMaterial) spriteMaterial = scene::Material::Create("Quorvel/ActorSprite");
    Engine& engine = actorNode.GetEngine();
    sprite.billboard = &engine.CreateObject("Sprite layers", &actorNode);
    sprite.bodyLayers = &engine.CreateObject("Body layers", sprite.billboard);
    sprite.bodyLayers->AddComponent<scene::SortingGroup>();
    sprite.Refresh(sprite.direction);
    return sprite;
}

MobileActorVisual::MobileActorVisual(std::shared_ptr<const MobileActorClips> library, std::optional<MobileActorWear> wear,
                                     bool player)
    : library(std::move(library)), wear(std::move(wear)), player(player) {
    // Counts up from 1 over the whole run and is not reused before the counter wraps; the weapon
    // glow is created with this number.
    static std::uint32_t identities = 0;
    identity = ++identities;
    // The parameter of the same name has been moved from by now, so the member must be named
    // through this.
    hasRestPose = this->library->HasAnimation(MobileActorClips::RestAnimation);
    hasDancePose = this->library->HasAnimation(MobileActorClips::DanceAnimation);
}

// Defined here, where MobileWeaponGlow is a complete type, as destroying a unique_ptr to it
// requires.
MobileActorVisual::~MobileActorVisual() = default;

// A look that cannot be loaded changes nothing, not even the hair. The hair and gear are set
// before ApplyLibrary because that redraws straight away, even when the library itself is the same
// object as before.
void MobileActorVisual::ApplyPlayerAppearance(const MobilePlayerAppearance& look) {
    std::optional<MobileActorWear> gear;
    auto next = LoadPlayerLibrary(look, gear);
    if (!next) return;
    hairStyle = look.Hair;
    hairTint = PlayerHairTint(look.HairColor);
    wear = std::move(gear);
    ApplyLibrary(std::move(next));
}

void MobileActorVisual::ApplyCreatureForm(std::int32_t visual, std::int32_t form) {
    if (auto next = LoadCreatureLibrary(visual, form)) ApplyLibrary(std::move(next));
}

void MobileActorVisual::ApplyLibrary(std::shared_ptr<const MobileActorClips> next) {
    // The shown direction is relative to the camera, while the stored direction is a world one.
    // Keeping the shown one stops the actor from turning for a frame before FaceCamera runs again;
    // it is read here because it is reset below.
    const std::int32_t kept = shownDirection >= 0 ? shownDirection : direction;
    if (next && next != library) {
        library = std::move(next);
        // The clip points into the library just replaced, so it must not outlive it. Poses that
        // the new library lacks are dropped below for the same change.
        clip = nullptr;
        hasRestPose = library->HasAnimation(MobileActorClips::RestAnimation);
        hasDancePose = library->HasAnimation(MobileActorClips::DanceAnimation);
        idleResting = idleResting && hasRestPose;
        if (stateAnimation >= 0 && !library->HasAnimation(stateAnimation)) stateAnimation = -1;
        if (oneShotAnimation >= 0 && !library->HasAnimation(oneShotAnimation)) oneShotAnimation = -1;
    }
    // These resets defeat the early returns in UpdateClip and ShowFrame, so new hair or gear is
    // drawn even if the clip and frame number stay the same. In that case the animation's clock is
    // kept as well.
    frame = -1;
    shownDirection = -1;
    shownAnimation = -1;
    Refresh(kept);
}

// Animation state -----------------------------------------------------------------------------------------------------

double MobileActorVisual::Now() const { return GetEngine().GetTime().UnscaledTime(); }

// Starting to move ends a dance, a rest or a hit reaction. Other state poses, such as death, and
// attacks carry on and take precedence over the walk in Refresh.
void MobileActorVisual::SetMotion(std::int32_t worldDirection, bool isMoving) {
    moving = isMoving;
    direction = std::clamp(worldDirection, 0, 7);
    if (!moving) return;
    if (stateAnimation == MobileActorClips::DanceAnimation || stateAnimation == MobileActorClips::RestAnimation) {
        stateAnimation = -1;
    }
    if (oneShotAnimation == MobileActorClips::HitAnimation) oneShotAnimation = -1;
}

// A pose of 0 or less, or one the library lacks, clears the state instead. The clock restarts even
// when the same pose is set again, and a running one-shot is cut off so that the new state shows
// at once.
void MobileActorVisual::SetStatePose(std::int32_t pose) {
    stateAnimation = pose > 0 && library->HasAnimation(pose) ? pose : -1;
    stateStartedAt = Now();
    oneShotAnimation = -1;
}

// Clears the state if it is still the given pose, so a late call cannot end a different pose that
// has replaced it.
void MobileActorVisual::ClearStatePose(std::int32_t pose) {
    if (stateAnimation == pose) stateAnimation = -1;
}

// Refused poses return before any state is touched, so the current pose goes on. Walk and idle are
// refused because Refresh chooses those by itself.
void MobileActorVisual::PlayAttack(std::int32_t pose, std::int32_t reductionPercent) {
    if (pose < 0 || pose == MobileActorClips::WalkAnimation || pose == library->IdleAnimation ||
        !library->HasAnimation(pose)) {
        return;
    }
    stateAnimation = -1;
    // Shortens the time per frame for exactly 10 or 20 percent; other values use the normal frame
    // time. A clip of 8 frames at 20 percent lasts 8 × 0.048 = 0.384 seconds.
    StartOneShot(pose, reductionPercent == 10 ? 0.054 : reductionPercent == 20 ? 0.048 : FrameSeconds);
}

// Gives way to an attack in progress, but a hit reaction already running starts over. A one-shot
// ends in Refresh, so an attack whose time has run out still blocks the reaction until the next
// Refresh.
void MobileActorVisual::PlayHitReaction() {
    if (oneShotAnimation >= 0 && oneShotAnimation != MobileActorClips::HitAnimation) return;
    if (!library->HasAnimation(MobileActorClips::HitAnimation)) return;
    stateAnimation = -1;
    StartOneShot(MobileActorClips::HitAnimation, FrameSeconds);
}

void MobileActorVisual::StartOneShot(std::int32_t pose, double frameSeconds) {
    oneShotAnimation = pose;
    oneShotStartedAt = Now();
    oneShotFrameSeconds = frameSeconds;
}

// An actor outside the death pose counts as finished. Just after the pose is set, the clip is
// still the previous one, whose length would give the wrong end time, so the answer is false until
// Refresh has switched to the death clip.
bool MobileActorVisual::DeathFinished() const {
    if (stateAnimation != MobileActorClips::DeathAnimation) return true;
    if (shownAnimation != MobileActorClips::DeathAnimation || !clip) return false;
    return Now() >= stateStartedAt + static_cast<double>(clip->Frames.size()) * FrameSeconds;
}

// Chooses by priority: one-shot, state pose, walk, shared dance, rest, then idle. Must be called
// repeatedly, since the frame is worked out from the elapsed time rather than counted up.
void MobileActorVisual::Refresh(std::int32_t facing) {
    const double now = Now();
    if (oneShotAnimation >= 0) {
        UpdateClip(oneShotAnimation, facing, now);
        // At 0.048 seconds a frame, 0.1 seconds in gives frame 2. With a clip of 6 frames, 0.3
        // seconds gives 6, which is past the end, so the one-shot is cleared and the pose below it
        // is drawn in the same call, without a gap.
        const auto n = static_cast<std::int64_t>(std::floor((now - oneShotStartedAt) / oneShotFrameSeconds));
        if (clip && n < static_cast<std::int64_t>(clip->Frames.size())) {
            ShowFrame(static_cast<std::int32_t>(std::max<std::int64_t>(n, 0)));
            return;
        }
        oneShotAnimation = -1;
    }
    // Frames of this dance are counted from worldDanceAt instead of the actor's own clock, so
    // actors given the same start time and dance clip keep in step, whenever each began to show
    // it.
    const bool dancing = worldDanceAt >= 0 && !moving && stateAnimation < 0 && hasDancePose;
    std::int32_t animation = library->IdleAnimation;
    if (stateAnimation >= 0) {
        animation = stateAnimation;
    } else if (moving) {
        animation = MobileActorClips::WalkAnimation;
    } else if (dancing) {
        animation = MobileActorClips::DanceAnimation;
    } else if (idleResting) {
        animation = MobileActorClips::RestAnimation;
    }
    UpdateClip(animation, facing, now);
    // Read after the clip choice, which restarts the free animation's clock on a new clip.
    const double origin = stateAnimation >= 0 ? stateStartedAt : dancing ? worldDanceAt : startedAt;
    if (!clip) return;
    const auto count = static_cast<std::int64_t>(clip->Frames.size());
    auto n = std::max<std::int64_t>(static_cast<std::int64_t>(std::floor((now - origin) / FrameSeconds)), 0);
    // With 8 frames and n = 10, a looping clip shows frame 2 and any other holds frame 7. Death
    // holds its last frame even if its clip is marked as looping, and the shared dance loops even
    // if its clip is not. The count is at least 1, as reading refuses clips without frames.
    n = dancing || (animation != MobileActorClips::DeathAnimation && clip->Loop) ? n % count : std::min(n, count - 1);
    ShowFrame(static_cast<std::int32_t>(n));
}

// Does nothing while animation and facing stay the same. Otherwise it selects the clip, passes it
// to the gear so that the worn parts follow the same pose, and marks the frame for redrawing if
// the clip or its mirroring changed.
void MobileActorVisual::UpdateClip(std::int32_t animation, std::int32_t facing, double now) {
    if (animation == shownAnimation && facing == shownDirection) return;
    bool flip = false;
    const MobileActorClip* next = SelectClip(animation, facing, flip);
    if (wear) wear->FollowPose(next);
    if (next != clip) {
        const bool walkContinues = animation == MobileActorClips::WalkAnimation &&
                                   shownAnimation == MobileActorClips::WalkAnimation;
        // Turning while walking changes the clip but keeps the clock, so the stride carries on
        // from the same moment instead of jumping back to the first frame.
        if (!walkContinues) startedAt = now;
        clip = next;
        frame = -1;
    }
    // The same clip can serve two facings, once plain and once mirrored. The frame number may then
    // be unchanged, so it is reset to force a redraw.
    if (flip != mirrored) {
        mirrored = flip;
        frame = -1;
    }
    shownDirection = facing;
    shownAnimation = animation;
}

// Looks for the facing's own clip, then the partner's clip mirrored, then a default direction,
// then any direction of the animation. An animation the library lacks is replaced by idle. A
// creature facing 7 without such a clip shows clip 6 mirrored; facing 1 it has no partner and
// shows direction 2.
const MobileActorClip* MobileActorVisual::SelectClip(std::int32_t animation, std::int32_t facing, bool& flip) const {
    const std::int32_t partner = MirrorPartner(facing, player);
    if (const MobileActorClip* own = library->FindClip(animation, facing)) {
        if (wear) {
            // The gear may ask for another direction even though the body has its own clip. Just
            // 3, 4 and 7 offer a mirrored choice here, also for players, whose partners in the
            // other sense (1, 5 and 6) serve solely when the body clip is missing.
            const std::int32_t mirror = facing == 3 || facing == 4 || facing == 7 ? partner : -1;
            const std::int32_t answer = wear->PreferredDirection(animation, facing, mirror);
            if (answer != facing) {
                if (const MobileActorClip* preferred = library->FindClip(animation, answer)) {
                    flip = answer == mirror;
                    return preferred;
                }
            }
        }
        flip = false;
        return own;
    }
    if (partner >= 0) {
        if (const MobileActorClip* mirrored = library->FindClip(animation, partner)) {
            flip = true;
            return mirrored;
        }
    }
    if (animation == library->IdleAnimation || library->HasAnimation(animation)) {
        flip = false;
        if (const MobileActorClip* front = library->FindClip(animation, player ? 0 : 2)) return front;
        if (const MobileActorClip* any = library->FindClip(animation, -1)) return any;
        // Reached when idle itself has no clip. It relies on the library holding at least one
        // clip.
        return &library->Clips.front();
    }
    // Recurses once at most, because the idle animation is accepted by the condition above.
    return SelectClip(library->IdleAnimation, facing, flip);
}

// Drawing ---------------------------------------------------------------------------------------------------------------

void MobileActorVisual::ShowFrame(std::int32_t index) {
    // Setting frame to −1 elsewhere is what makes the next call draw again.
    if (index == frame) return;
    frame = index;
    Draw(index);
}

// Rebuilds the whole picture from one frame. The bounds and weapon pointers are cleared first, so
// a frame without a weapon does not leave the glow attached to a renderer that now shows something
// else. The index must lie within the current clip, which Refresh ensures.
void MobileActorVisual::Draw(std::int32_t index) {
    bodyBounds = {};
    weapon = nullptr;
    weaponPart = nullptr;
    layersDrawn = 0;
    const MobileActorFrame& body = clip->Frames[static_cast<std::size_t>(index)];
    if (!wear) {
        for (const MobileActorLayer& layer : body.Layers) {
            if (layer.HairStyle != -1 && layer.HairStyle != hairStyle) continue;
            DrawLayer(layer, layer.Slot, layer.TintHair || layer.HairStyle >= 0 ? hairTint : White);
        }
    } else {
        const bool hasWig = wear->HasWig();
        // A wig takes the place of the hair and is drawn from the hat slot. It appears either at
        // the hair's turn, in which case the hat's turn is skipped, or at the hat's own turn, in
        // which case the hair's is. In the default order the first way draws slot 3 at the turn of
        // slot 2, and nothing at turn 3.
        const bool wigAtHairTurn = hasWig && wear->DrawWigAtHairTurn(body.PartOrder);
        static constexpr std::uint8_t SlotOrder[8] = {0, 1, 2, 3, 4, 5, 6, 7};
        const std::uint8_t* order = body.PartOrder.size() == 8 ? body.PartOrder.data() : SlotOrder;
        for (int i = 0; i < 8; ++i) {
            const std::int32_t c = order[i];
            // The order comes from the clip's data, so numbers that name no slot are passed over.
            if (c > 7) continue;
            if (c == MobileActorWear::HatSlot && wigAtHairTurn) continue;
            if (c == MobileActorWear::HairSlot && hasWig && !wigAtHairTurn) continue;
            if (c == MobileActorWear::BodySlot) {
                // The body frame may hold several layers, and they share the body's single turn.
                // Their own slot and hair fields are ignored here, since hair comes from the gear.
                for (const MobileActorLayer& layer : body.Layers) DrawLayer(layer, 0, White);
                continue;
            }
            const std::int32_t s = c == MobileActorWear::HairSlot && wigAtHairTurn ? MobileActorWear::HatSlot : c;
            // Worn parts are looked up by the body's frame index, which keeps them in step with
            // it. A part with no sprite for this frame takes up no renderer.
            const MobileActorLayer layer = wear->Layer(s, index);
            if (!layer.Sprite) continue;
            DrawLayer(layer, s,
                      hasWig && s == MobileActorWear::HatSlot ? wear->WigTint
                      : s == MobileActorWear::HairSlot        ? hairTint
                                                              : White);
        }
    }
    // Renderers are kept for reuse, so those left over from a frame with more layers must be
    // emptied or their old sprites would stay visible.
    for (std::size_t i = layersDrawn; i < renderers.size(); ++i) renderers[i]->SetSprite(nullptr);
}

// Returns the renderer at an index, adding one when the list is too short. It appends at the end,
// so callers must ask for indices in sequence from 0. Used for both the body and the afterimages.
scene::SpriteRenderer& MobileActorVisual::LayerRenderer(SceneObject& parent, std::vector<scene::SpriteRenderer*>& list,
                                                        std::size_t index) {
    if (index < list.size()) return *list[index];
    SceneObject& node = GetEngine().CreateObject(Text::Format("Layer {0}", index), &parent);
    auto& renderer = node.AddComponent<scene::SpriteRenderer>();
    // Orders run 0, 3, 6 and so on, which leaves two free orders between neighbouring layers.
    renderer.SetSortingOrder(static_cast<std::int32_t>(3 * index));
    renderer.SetMaterial(spriteMaterial);
    list.push_back(&renderer);
    return renderer;
}

void MobileActorVisual::DrawLayer(const MobileActorLayer& layer, std::int32_t slot, const ui::Color& tint) {
    if (!layer.Sprite) return;
    scene::SpriteRenderer& renderer = LayerRenderer(*bodyLayers, renderers, layersDrawn++);
    if (slot == 7) weaponPart = &renderer;
    if (slot == 6) weapon = &renderer;
    renderer.SetSprite(layer.Sprite);
    renderer.SetColor(Rgba(tint, cloakOpacity / 255.0f));
    renderer.SetFlipX(mirrored);
    // Flipping the sprite turns it over in place, so its offset and the centre of its bounds must
    // change sign too. An offset of 0.25 with a centre at 0.1 puts the bounds at 0.35, or at −0.35
    // when mirrored.
    const glm::vec3 position{mirrored ? -layer.Offset.x : layer.Offset.x, layer.Offset.y, 0};
    renderer.Object().GetTransform().SetLocalPosition(position);
    scene::Bounds bounds = layer.Sprite->LocalBounds();
    if (mirrored) bounds.center.x = -bounds.center.x;
    bounds.center += position;
    // The first layer sets the bounds outright, so the reset value does not count as part of the
    // body.
    if (layersDrawn == 1) {
        bodyBounds = bounds;
    } else {
        bodyBounds.Encapsulate(bounds);
    }
}

// With world facing, the actor is placed and turned for the game view; without it, it is shown as
// a preview in its stored direction. Placement and facing are cached, but Refresh runs on each
// call because it also advances the animation.
void MobileActorVisual::FaceCamera(const scene::Camera& camera, bool worldFacing) {
    const Transform& view = camera.Object().GetTransform();
    const Projection key{view.WorldPosition(), view.WorldRotation(), Object().GetTransform().WorldPosition(), bodyScale,
                         worldFacing};
    if (!worldFacing) {
        // The preview refreshes first because its foot offset is taken from the bounds of the clip
        // now showing.
        const MobileActorClip* before = clip;
        Refresh(direction);
        PlacePreview(camera, key, clip != before);
        return;
    }
    if (!projection || key != *projection) {
        ApplyWorldSpriteProjection(camera, *billboard, key.position);
        ++placements;
    }
    // The facing depends on the actor's direction and the camera's rotation, not on positions, so
    // it is kept while either merely moves. Returning from a preview forces it to be worked out
    // again.
    if (!(projection && direction == facingDirection && key.cameraRotation == projection->cameraRotation &&
          projection->world)) {
        glm::vec3 v = WorldDirections[static_cast<std::size_t>(direction)];
        v.x = -v.x;
        v = view.InverseTransformDirection(v);
        // For an unrotated camera, direction 1 becomes (−1, 0, 0) after the change of sign, an
        // angle of −90 degrees and octant −2. Wrapping makes that 6, and the table gives direction
        // 3. Wrapping also brings −4 and 4, the two results for straight towards the camera, to
        // the same entry.
        const auto octant = static_cast<std::int32_t>(std::nearbyint(std::atan2(v.x, v.z) * 180.0 / 3.14159265358979323846 / 45.0));
        screenDirection = ScreenOctants[static_cast<std::size_t>(((octant + 8) % 8 + 8) % 8)];
        ++facingComputations;
    }
    // Stored after both tests above, since each compares against the previous call's values.
    projection = key;
    facingDirection = direction;
    Refresh(screenDirection);
    DrawAfterimages(camera);
}

void MobileActorVisual::PlacePreview(const scene::Camera& camera, const Projection& key, bool clipChanged) {
    const bool first = !projection;
    if (first || projection->world || clipChanged) {
        const float bottom = bodyBounds.center.y - bodyBounds.extents.y;
        // Measured when the clip changes and not for each frame, so the figure does not bob as its
        // bounds vary. A player's lowest edge is put on the node's position. A creature is raised
        // if it reaches below, but one whose bounds start at 0.3 keeps that gap.
        previewFootOffset = player ? bottom : std::min(bottom, 0.0f);
    } else if (key == *projection) {
        return;
    }
    Transform& plane = billboard->GetTransform();
    const glm::vec3 up = camera.Object().GetTransform().Up();
    // A bottom edge at −0.2 with a scale of 1 moves the plane up by 0.2 along the camera's up
    // axis.
    plane.SetWorldPosition(key.position - up * (previewFootOffset * Object().GetTransform().LossyScale().y));
    plane.SetWorldRotation(key.cameraRotation);
    plane.SetLocalScale(glm::vec3(1));
    ++placements;
    if (!previewShadow) {
        // The shadow follows the width of the body in pixels, within 16 to 58. Bounds 0.8 units
        // wide give 51.2 by 30.72. It is made once and hangs from the actor's node, not the
        // billboard, so it stays flat when the plane turns.
        const float width = std::clamp(2 * bodyBounds.extents.x * MobileActorClips::PixelsPerUnit, 16.0f, 58.0f);
        if (auto* flat = CreateGroundSprite(Object(), 0, -2, width, 0.6f * width, {0, 0, 0, 122 / 255.0f})) {
            previewShadow = &flat->Object();
            previewShadow->GetTransform().SetLocalEulerAngles({90, 0, 0});
        }
    }
    projection = key;
    facingDirection = direction;
}

// Leans and stretches the sprite plane to suit the camera's tilt, and draws it towards the camera
// along the line of sight. Used for the actor and, with their own positions, for its afterimages.
void MobileActorVisual::ApplyWorldSpriteProjection(const scene::Camera& camera, SceneObject& plane,
                                                   const glm::vec3& position) const {
    const Transform& view = camera.Object().GetTransform();
    const glm::vec3 C = view.WorldPosition(), F = view.Forward(), U = view.Up(), R = view.Right();
    const glm::vec3 D = position - C;
    const float depth = glm::dot(D, F), height = glm::dot(D, U);
    // The stretch of the plane, capped. With F.y = −0.5, U.y = 0.866, depth 10 and height 0 it is
    // 9.5 / 8.66, about 1.1, before the cap.
    const float e = std::min((F.y + depth) / (depth * U.y - 0.5f * height * F.y), MaxWorldSpriteStretch);
    // The share of the distance from the camera at which the plane is put. For a camera without
    // roll, the two subtracted products add up to D.y, so the divisor is the clearance plus the
    // camera's height above the actor.
    const float d = 1 - e * DesktopSpriteClearance / (DesktopSpriteClearance - F.y * depth - U.y * height);
    Transform& transform = plane.GetTransform();
    // A zero denominator gives NaN, which no comparison below would catch.
    if (!std::isfinite(e) || !std::isfinite(d) || d > 1 || depth <= 0 || e <= 0 || d <= 0) {
        // Falls back to a plain upright view of the sprite, parallel to the camera, for points
        // behind the camera or where the formula gives no usable plane.
        transform.SetWorldPosition(position);
        transform.SetWorldRotation(view.WorldRotation());
        transform.SetLocalScale(glm::vec3(bodyScale * MobileActorClips::PixelsPerUnit / DesktopPixelsPerWorldUnit));
        return;
    }
    // Up axis of the leaned plane. Its length is the vertical stretch, applied in the scale below
    // because a rotation cannot carry it. The cross product with the camera's right axis gives the
    // plane's normal.
    const glm::vec3 V = (U.y * e) * U + F.y * F;
    const glm::vec3 W = glm::cross(R, V);
    // The scale shrinks by the same factor as the distance, so under perspective the sprite keeps
    // its apparent size after being moved closer.
    const float s = d * bodyScale * MobileActorClips::PixelsPerUnit / DesktopPixelsPerWorldUnit;
    transform.SetWorldPosition(C + d * D);
    transform.SetWorldRotation(scene::LookRotation(W, V));
    transform.SetLocalScale(s * glm::vec3(1, glm::length(V), 1));
}

// Ground marks, cloak, glow -----------------------------------------------------------------------------------------------

std::shared_ptr<const scene::Sprite> MobileActorVisual::GetGroundSprite(std::int32_t index) {
    static std::array<std::shared_ptr<const scene::Sprite>, GroundSpriteCount> sprites;
    if (index < 0 || index >= GroundSpriteCount) return nullptr;
    auto& cached = sprites[static_cast<std::size_t>(index)];
    if (!cached) {
        if (auto texture = MobileContentAssets::LoadTexture(
                Text::Format("Quorvel/Actors/Ground/{0}", static_cast<std::int64_t>(GroundTextureStart) + index))) {
            cached = scene::Sprite::FromTexture(std::move(texture), MobileActorClips::PixelsPerUnit);
        }
    }
    return cached;
}

scene::SpriteRenderer* MobileActorVisual::CreateGroundSprite(SceneObject& parent, std::int32_t index, std::int32_t order,
                                                             float width, float height, const ui::Color& colour) {
    auto sprite = GetGroundSprite(index);
    if (!sprite) return nullptr;
    SceneObject& node = GetEngine().CreateObject(index == 0 ? "Actor shadow" : "Actor ground marker", &parent);
    // The wanted size is in pixels and is divided by the sprite's own size. A 160-pixel-wide image
    // asked for at 80 gets a scale of 0.5, which is 80 / 64 = 1.25 units. The size has to be read
    // before the sprite is moved into the renderer below.
    node.GetTransform().SetLocalScale({width / sprite->rect.z, height / sprite->rect.w, 1});
    auto& renderer = node.AddComponent<scene::SpriteRenderer>();
    renderer.SetSprite(std::move(sprite));
    renderer.SetSortingOrder(order);
    renderer.SetColor({colour.r, colour.g, colour.b, colour.a});
    if (auto material = GroundMaterial(index == 0)) renderer.SetMaterial(std::move(material));
    return &renderer;
}

// The first call creates the shadow, whatever the mark. The marker is created when first needed
// and reused afterwards. Orders −2 and −1 put the shadow below the marker.
void MobileActorVisual::DrawGroundMark(std::int32_t mark) {
    if (!groundMarkEnabled) {
        groundMarkEnabled = true;
        shadow = CreateGroundSprite(*billboard, 0, -2, 64, 32, {0, 0, 0, 127 / 255.0f});
        if (shadow) shadow->SetEnabled(!hideCloakedGround);
    }
    if (mark == currentGroundMark) return;
    currentGroundMark = mark;
    if (mark == GroundMarkNone) {
        if (groundMark) groundMark->SetEnabled(false);
        return;
    }
    if (!groundMark) {
        groundMark = CreateGroundSprite(*billboard, mark, -1, 80, 40, White);
    } else if (auto sprite = GetGroundSprite(mark)) {
        groundMark->Object().GetTransform().SetLocalScale({80 / sprite->rect.z, 40 / sprite->rect.w, 1});
        groundMark->SetSprite(std::move(sprite));
    }
    // A change of mark while the ground is hidden by the cloak must not make the marker visible.
    if (groundMark) groundMark->SetEnabled(!hideCloakedGround);
}

// Recolours the existing renderers at once, because an unchanged frame is not drawn again; later
// draws read the stored opacity. Hiding the ground also suppresses the afterimages.
void MobileActorVisual::SetCloakOpacity(std::uint8_t alpha, bool hideGround) {
    if (alpha != cloakOpacity) {
        cloakOpacity = alpha;
        for (scene::SpriteRenderer* renderer : renderers) ApplyLayerAlpha(*renderer);
    }
    if (hideGround != hideCloakedGround) {
        hideCloakedGround = hideGround;
        if (shadow) shadow->SetEnabled(!hideGround);
        // Ending the cloak brings the marker back just when a mark is set, since a marker switched
        // off earlier still exists.
        if (groundMark) groundMark->SetEnabled(!hideGround && currentGroundMark != GroundMarkNone);
    }
}

void MobileActorVisual::ApplyLayerAlpha(scene::SpriteRenderer& renderer) const {
    glm::vec4 colour = renderer.Color();
    colour.a = cloakOpacity / 255.0f;
    renderer.SetColor(colour);
}

// Nothing is created until a glowing grade arrives. From then on calls are passed on even for a
// grade that does not glow. The weapon pointers come from the last Draw, so call this after
// FaceCamera to match the frame on screen.
void MobileActorVisual::DrawWeaponGlow(MobileEquipmentGrade grade) {
    if (!weaponGlow) {
        if (!grade.IsGlowing() || !spriteMaterial) return;
        weaponGlow = std::make_unique<MobileWeaponGlow>(identity);
    }
    weaponGlow->Draw(weapon, weaponPart, grade, Now());
}

// Afterimages -------------------------------------------------------------------------------------------------------------

void MobileActorVisual::ConfigureAfterimages(std::int32_t count, float intervalMilliseconds) {
    const auto wanted = static_cast<std::size_t>(std::max(count, 0));
    while (afterimages.size() > wanted) {
        afterimages.back().Root->Destroy();
        afterimages.pop_back();
    }
    while (afterimages.size() < wanted) {
        SceneObject& root = GetEngine().CreateObject("Afterimage", &Object());
        root.SetActive(false);
        // Behind the body at the same depth, its layers kept together.
        root.AddComponent<scene::SortingGroup>().SetSortingOrder(-1);
        afterimages.push_back({&root, {}, glm::vec3(0), 0, false});
    }
    for (Afterimage& slot : afterimages) {
        slot.Sampled = false;
        slot.Root->SetActive(false);
    }
    // The index may lie beyond a pool that has just shrunk, so it goes back to the start.
    nextAfterimage = 0;
    const float milliseconds = intervalMilliseconds <= 0 ? 100 : std::clamp(intervalMilliseconds, 16.0f, 1000.0f);
    afterimageInterval = milliseconds / 1000;
    afterimageSampleAt = Now();
}

// Keeps past pictures of the actor in a ring of slots, overwriting the oldest at each interval. It
// runs after Refresh so that the copied renderers already hold the current frame.
void MobileActorVisual::DrawAfterimages(const scene::Camera& camera) {
    if (afterimages.empty()) return;
    if (hideCloakedGround) {
        for (Afterimage& slot : afterimages) {
            slot.Sampled = false;
            slot.Root->SetActive(false);
        }
        return;
    }
    const double now = Now();
    const glm::vec3 here = Object().GetTransform().WorldPosition();
    if (now >= afterimageSampleAt) {
        Afterimage& slot = afterimages[static_cast<std::size_t>(nextAfterimage)];
        slot.Position = here;
        slot.SampledAt = now;
        slot.Sampled = true;
        for (std::size_t i = 0; i < layersDrawn; ++i) {
            const scene::SpriteRenderer& source = *renderers[i];
            scene::SpriteRenderer& copy = LayerRenderer(*slot.Root, slot.Layers, i);
            copy.SetMaterial(source.GetMaterial());
            copy.SetSortingLayer(source.SortingLayer());
            // Moves the copies down by the number of layers without changing their order among
            // themselves: four layers at 0, 3, 6 and 9 become −4, −1, 2 and 5.
            copy.SetSortingOrder(source.SortingOrder() - static_cast<std::int32_t>(layersDrawn));
            copy.SetSprite(source.GetSprite());
            copy.SetFlipX(source.FlipX());
            copy.Object().GetTransform().SetLocalPosition(source.Object().GetTransform().LocalPosition());
        }
        for (std::size_t i = layersDrawn; i < slot.Layers.size(); ++i) slot.Layers[i]->SetSprite(nullptr);
        // Counted from now and not from the missed due time, so a long pause leads to one sample
        // instead of a burst.
        afterimageSampleAt = now + afterimageInterval;
        nextAfterimage = (nextAfterimage + 1) % static_cast<std::int32_t>(afterimages.size());
    }
    const auto count = static_cast<double>(afterimages.size());
    for (Afterimage& slot : afterimages) {
        const glm::vec3 away = slot.Position - here;
        // An afterimage within 0.01 units of the actor is hidden, so none show while it stands
        // where they were taken.
        const bool shown = slot.Sampled && glm::dot(away, away) > 1e-4f;
        slot.Root->SetActive(shown);
        if (!shown) continue;
        // The roots are children of the actor and would move along with it, so they are put back
        // at their sampled world position on each call.
        ApplyWorldSpriteProjection(camera, *slot.Root, slot.Position);
        const double age = std::floor((now - slot.SampledAt) / afterimageInterval);
        // Starts at half the actor's opacity and fades in whole steps. With full opacity and 4
        // slots the values are 0.5, 0.375, 0.25 and 0.125.
        const auto alpha = static_cast<float>(cloakOpacity / 510.0 * std::clamp(1 - age / count, 0.0, 1.0));
        for (scene::SpriteRenderer* layer : slot.Layers) layer->SetColor({1, 1, 1, alpha});
    }
}

// Geometry ------------------------------------------------------------------------------------------------------------------

glm::vec3 MobileActorVisual::HeadPoint() const {
    return billboard->GetTransform().TransformPoint({0, bodyBounds.center.y + bodyBounds.extents.y, 0});
}

// Projects the corners of the body bounds, so the rectangle follows the lean and stretch of the
// billboard. With empty bounds it returns false and leaves the outputs as they were; when the
// depth is not positive it returns false after writing them.
bool MobileActorVisual::TryGetScreenBounds(const scene::Camera& camera, ui::Rect& bounds, float& depth) const {
    if (bodyBounds.extents.x <= 0 && bodyBounds.extents.y <= 0) return false;
    const Transform& plane = billboard->GetTransform();
    auto corner = [&](float sx, float sy) {
        return camera.WorldToScreenPoint(plane.TransformPoint(
            {bodyBounds.center.x + sx * bodyBounds.extents.x, bodyBounds.center.y + sy * bodyBounds.extents.y, 0}));
    };
    const glm::vec3 lowerLeft = corner(-1, -1), upperLeft = corner(-1, 1), lowerRight = corner(1, -1),
                    upperRight = corner(1, 1);
    // The left and right edges can slant on screen, so the outermost corner is taken on each side.
    // The height is measured between opposite corners, from lower left to upper right.
    bounds.x = std::min(lowerLeft.x, upperLeft.x);
    bounds.y = lowerLeft.y;
    bounds.width = std::max(lowerRight.x, upperRight.x) - bounds.x;
    bounds.height = upperRight.y - lowerLeft.y;
    depth = std::min(lowerLeft.z, upperLeft.z);
    return depth > 0;
}

}  // namespace quorvel
