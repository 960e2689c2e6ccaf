// MobileWorld's lobby carousel: the stage behind the character screens, its characters and companions, the spin-in
// and the drag that turns the middle character.
#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "content/MobileContentAssets.h"
#include "content/MobileItems.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Model.h"
#include "platform/scene/SceneMath.h"
#include "world/MobileActorVisual.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

constexpr std::string_view StagePath = "Quorvel/Maps/CharacterSelection";
constexpr glm::vec3 LobbyFocus{0, 0.8f, -1.5f};
// The camera sits 7.6 above and 10.4 behind LobbyFocus, so it looks down at about 36 degrees.
constexpr glm::vec3 LobbyCameraPosition{0, 8.4f, -11.9f};
constexpr float LobbyVerticalFieldOfView = 39;
constexpr float WidestAspect = 16.0f / 9.0f;
constexpr float LobbyNearPlane = 0.1f;
constexpr float LobbyFarPlane = 58;

// Narrow screens keep the width of view a 16:9 screen has at 39 degrees; wider ones keep the 39 degrees.
float LobbyFieldOfView(float aspect) {
    const float horizontal = 2 * std::atan(std::tan(glm::radians(LobbyVerticalFieldOfView) / 2) * WidestAspect);
    // An aspect of 0 or less counts as 16:9, which also avoids dividing by zero. At 4:3 the
    // vertical angle becomes about 50.5 degrees, which keeps the horizontal one at about 64.4.
    const float limited = std::min(aspect > 0 ? aspect : WidestAspect, WidestAspect);
    return glm::degrees(2 * std::atan(std::tan(horizontal / 2) / limited));
}

}  // namespace

// The stage node outlives the carousel and is only switched on or off, so the pointer alone does
// not show that the lobby is up.
bool MobileWorld::CarouselShown() const {
    return lobbyBackdrop && lobbyBackdrop->ActiveSelf() && content && view && !followAvatar;
}

void MobileWorld::ShowCharacterCarousel(const std::vector<MobilePlayerAppearance>& slots, std::int32_t selected,
                                        std::int32_t direction, const std::vector<std::int32_t>& companions,
                                        std::int32_t summonedCompanions) {
    ClearScene();
    if (!lobbyBackdrop) {
        // Under the world's own node, not the content, so that rebuilding the carousel keeps it.
        auto bytes = MobileContentAssets::Load(StagePath, AssetType::Model);
        if (bytes) {
            try {
                lobbyBackdrop = &scene::Model::Parse(*bytes, "Character selection")
                                     ->Instantiate(Object(), {0, 0, 0}, glm::quat(1, 0, 0, 0), {1, 1, 1});
            } catch (const std::exception& error) {
                Log::Warning(std::string("The lobby stage is unusable: ") + error.what());
            }
        }
        // An empty node stands in when the stage cannot be used. The pointer is then set, so the
        // load is not tried again on the next call, and LobbySlotPosition can fall back to fixed
        // places.
        if (!lobbyBackdrop) lobbyBackdrop = &GetEngine().CreateObject("Character selection", &Object());
    }
    lobbyBackdrop->SetActive(true);
    // Has to come before the camera setup, which uses `view` without a null test.
    EnsureScene(LobbyBackground);

    focus = LobbyFocus;
    followAvatar = false;
    view->SetFieldOfView(LobbyFieldOfView(view->Aspect()));
    view->SetNearClip(LobbyNearPlane);
    view->SetFarClip(LobbyFarPlane);
    PlaceCamera(LobbyCameraPosition, scene::LookRotation(focus - LobbyCameraPosition));

    const auto n = static_cast<std::int32_t>(slots.size());
    // One slot fills only the middle. With two, both sides resolve to the same other slot, so that
    // character stands left and right.
    const std::vector<std::int32_t> sides = n > 1 ? std::vector<std::int32_t>{-1, 0, 1} : std::vector<std::int32_t>{0};
    for (const std::int32_t side : n > 0 ? sides : std::vector<std::int32_t>{}) {
        // Wraps around the ends: with 4 slots and slot 0 selected, the left side is (0 + 4 - 1) %
        // 4 = 3. The second addition and remainder keep the index in range even for a negative
        // `selected`.
        const std::int32_t index = (((selected + n + side) % n) + n) % n;
        const MobilePlayerAppearance& look = slots[static_cast<std::size_t>(index)];
        // A negative class leaves the place empty. This can be the middle one, so `avatar` may be
        // null while the carousel is shown.
        if (look.Class < 0) continue;
        std::unique_ptr<MobileSceneActor> actor = Actor(1, index, look.Class, look, -1);
        actor->Move({0, 0}, LobbySlotPosition(side), 0);
        if (const std::int32_t visual = MobileItems::VisualOf(look.Gear.Fairy); visual >= 0) {
            actor->Fairy = MobileFairyState{true, 0, 0, visual};
        }
        if (side == 0) {
            avatar = std::move(actor);
        } else {
            // Side characters get their facing once, here; `yaw` does not turn them.
            actor->Direction = PreviewDirections[0];
            lobbySideCharacters.push_back(std::move(actor));
        }
    }

    // The stage has places for as many companions as a character keeps; any beyond them are not shown.
    const std::size_t shown = std::min(companions.size(), LobbyCompanionPositions.size());
    for (std::size_t i = 0; i < shown; ++i) {
        // At most two summoned companions stand beside the character. With one summoned out of
        // three, the first goes to x = -1.03 and the other two take their own places from the
        // table.
        const bool beside = static_cast<std::int32_t>(i) < std::min(summonedCompanions, 2);
        const glm::vec2 at = beside ? glm::vec2(i == 0 ? -1.03f : 1.03f, -0.25f) : LobbyCompanionPositions[i];
        std::unique_ptr<MobileSceneActor> companion =
            Actor(2, static_cast<std::int32_t>(i) + 1, companions[i], MobilePlayerAppearance{}, -1);
        companion->Transform.GetTransform().SetLocalScale(glm::vec3(LobbyCompanionScale));
        companion->Move({0, 0}, {at.x, 0, at.y}, 0);
        lobbyCompanions.push_back(std::move(companion));
    }

    // The sign of `direction` sets the side the spin starts from, and 0 gives no spin. Both values
    // are set before drawing because the facing is derived from `yaw`.
    yaw = static_cast<float>(direction) * SpinInYaw;
    rotationSpeed = static_cast<float>(direction) * SpinInSpeed;
    DrawCharacterPreview();
}

// The middle is the origin. The sides follow the stage's stone nodes when it has them, and
// LobbySideAt uses the same positions, so the area that can be picked moves with the stones.
glm::vec3 MobileWorld::LobbySlotPosition(std::int32_t side) const {
    if (side == 0) return {0, 0, 0};
    if (lobbyBackdrop) {
        if (const SceneObject* stone = lobbyBackdrop->FindChild(side < 0 ? "Left stone" : "Right stone")) {
            return stone->GetTransform().WorldPosition();
        }
    }
    return {static_cast<float>(side) * 4.65f, 0.44f, 5.9f};
}

// Maps any angle, negative ones included, to the nearest of eight facings: -30 wraps to 330, which
// is 7.33 steps and gives 7.
std::int32_t MobileWorld::PreviewDirection(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0) wrapped += 360;
    // Halves go to the even step, as the turn table was laid out.
    const auto step = static_cast<std::int32_t>(std::nearbyint(wrapped / 45));
    // The remainder is needed because angles near a full turn round up to 8: 350 / 45 is 7.78,
    // which becomes 8 and then 0.
    return PreviewDirections[static_cast<std::size_t>(step % 8)];
}

// The middle character and the companions share one facing taken from `yaw`, so they turn
// together. Companions are drawn without accessories.
void MobileWorld::DrawCharacterPreview() {
    if (!view) return;
    auto draw = [this](MobileSceneActor& actor, bool accessories) {
        actor.Draw(*view, false, MobileActorVisual::GroundMarkNone, -1, true);
        if (accessories) actor.DrawAccessories(*view, VisualEffectsEnabled);
    };
    for (const auto& side : lobbySideCharacters) draw(*side, true);
    const std::int32_t facing = PreviewDirection(yaw);
    if (avatar) {
        avatar->Direction = facing;
        draw(*avatar, true);
    }
    for (const auto& companion : lobbyCompanions) {
        companion->Direction = facing;
        draw(*companion, false);
    }
}

// A drag stops the spin-in by clearing its speed, then turns on from the angle reached so far.
void MobileWorld::RotateCharacter(float amount) {
    rotationSpeed = 0;
    yaw += amount * YawPerPixel;
    if (avatar && CarouselShown()) DrawCharacterPreview();
}

void MobileWorld::UpdateCharacterPreview(const MobilePlayerAppearance& look) {
    if (!CarouselShown() || !avatar) return;
    avatar->ChangeAppearance(look);
    DrawCharacterPreview();
}

// Returns -1 for left, 1 for right and 0 for neither. `point` is a fraction of the view; it is
// scaled to pixels for the character bounds and used as it is against viewport positions.
// Characters are tried first, then the stone on that half.
std::int32_t MobileWorld::LobbySideAt(ui::Vec2 point) const {
    if (!CarouselShown()) return 0;
    const PixelRect rect = view->GetPixelRect();
    const ui::Vec2 screen{rect.x + point.x * rect.width, rect.y + point.y * rect.height};
    for (const auto& side : lobbySideCharacters) {
        ui::Rect bounds;
        float depth = 0;
        if (side->TryGetScreenBounds(*view, bounds, depth) && bounds.Contains(screen)) {
            // The side is read from the position, not the list index, because a skipped slot can
            // leave only one entry.
            return side->Transform.GetTransform().WorldPosition().x < 0 ? -1 : 1;
        }
    }
    const std::int32_t side = point.x < 0.5f ? -1 : 1;
    const glm::vec3 stone = LobbySlotPosition(side);
    const glm::vec3 v = view->WorldToViewportPoint(stone - glm::vec3(0, 0.3f, 0));
    // Projecting a point one world unit to the right gives the half width allowed around the
    // stone, so the area scales with its distance from the camera. Vertically it runs from 0.3
    // below the stone to 0.23 above.
    const float r = view->WorldToViewportPoint(stone + view->Right()).x;
    const float t = view->WorldToViewportPoint(stone + glm::vec3(0, 0.23f, 0)).y;
    return std::abs(point.x - v.x) <= r - v.x && point.y >= v.y && point.y <= t ? side : 0;
}

}  // namespace quorvel
