// World effects: effect models shown for skills, over actors and on cells, played by their effect players and kept
// on the actors they follow until they end or are removed.
#include <string>

#include "content/MobileContentAssets.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/scene/Model.h"
#include "world/MobilePortalEffect.h"
#include "world/MobileWorld.h"
#include "world/SceneSearch.h"

namespace quorvel {

namespace {

// Both ends count: 5000 and 6999 are icon numbers, 4999 and 7000 are not. The range decides which
// folder a model is loaded from and which running effects a new one replaces.
bool IsIconNumber(std::int32_t id) { return id >= 5000 && id <= 6999; }

// Gives no value both when the field has no number and when the number lies outside 0 to 65535, so
// callers reject either case with one test.
std::optional<std::int32_t> EffectNumber(const GamePacket& fields, std::size_t index) {
    const auto number = fields.TryInt(index);
    if (!number || *number < 0 || *number > 65535) return std::nullopt;
    return number;
}

}  // namespace

// Tells an absent duration from a bad one. A packet that ends just before `index` returns true
// with `duration` empty; a value of -1 or more returns true and is stored; anything else returns
// false with `duration` empty. A four-field "eff" therefore shows an effect without a duration.
bool MobileWorld::TryEffectDuration(const GamePacket& fields, std::size_t index, std::optional<std::int32_t>& duration) {
    duration.reset();
    if (fields.Count() == index) return true;
    const auto value = fields.TryInt(index);
    if (!value || *value < -1) return false;
    duration = value;
    return true;
}

// Each branch checks its fields before it touches `worldEffects`, so a packet that fails a check
// leaves the running effects as they were.
void MobileWorld::HandleWorldEffectPacket(const GamePacket& fields) {
    if (!MapShown()) return;
    const std::size_t n = fields.Count();
    if (fields.Is("ct")) {
        if (n >= 8) ShowSkillWorldEffect(fields, 6, false);
    } else if (fields.Is("su")) {
        // The count test also covers the read of field 14, whose values 4, 5 and 6 select the
        // secondary form of the effect.
        if (n >= 16) ShowSkillWorldEffect(fields, 8, fields[14] == "4" || fields[14] == "5" || fields[14] == "6");
    } else if (fields.Is("eff")) {
        if (n != 4 && n != 5) return;
        std::int32_t type = 0;
        MobileSceneActor* actor = nullptr;
        const auto number = EffectNumber(fields, 3);
        std::optional<std::int32_t> duration;
        if (!TryFindActor(fields[1], fields[2], type, actor) || !actor || !number || !TryEffectDuration(fields, 4, duration)) {
            return;
        }
        const std::int32_t owner = fields.Int(2);
        // A new icon replaces whatever icon the actor has: 5003 removes 5001. Another number with
        // a duration removes only an earlier effect of that number that also had one. A duration
        // of 0 still gets this far and then shows nothing, so it ends the matching effect.
        if (IsIconNumber(*number) || duration) {
            // Walking backwards matters because removal erases from the vector: only entries
            // already visited shift. `e` refers into that vector and must not be used after the
            // removal.
            for (std::size_t i = worldEffects.size(); i-- > 0;) {
                const WorldEffect& e = worldEffects[i];
                if (e.Type != type || e.Owner != owner) continue;
                if ((IsIconNumber(e.Id) && IsIconNumber(*number)) || (e.Id == *number && e.Duration)) RemoveWorldEffect(i);
            }
        }
        ShowWorldEffect(type, owner, *number, duration, actor->Transform.GetTransform().WorldPosition(),
                        ActorKey{type, owner}, std::nullopt, false);
    } else if (fields.Is("eff_g")) {
        if (n != 6 && n != 7) return;
        const auto number = EffectNumber(fields, 1);
        const auto owner = fields.TryInt(2), x = fields.TryInt(3), y = fields.TryInt(4);
        std::optional<std::int32_t> duration;
        if (!number || !owner || *owner < 0 || !x || !y || *x < -32768 || *x > 32767 || *y < -32768 || *y > 32767 ||
            (fields[5] != "0" && fields[5] != "1") || !TryEffectDuration(fields, 6, duration)) {
            return;
        }
        // Ground effects are kept under type 0 with the packet's owner number. The earlier one is
        // removed for both values of field 5, so "1" only removes while "0" replaces.
        RemoveWorldEffects(0, *owner);
        if (fields[5] != "0") return;
        // The general case is the middle of the cell, with x mirrored: cell (3, 4) gives x = -3.5
        // and z = 4.5 times GridSpacing. Number 18 with a duration goes through Position instead.
        const glm::vec3 position = *number == 18 && duration
                                       ? Position(*x, *y)
                                       : glm::vec3((static_cast<float>(*x) + 0.5f) * -GridSpacing, 0,
                                                   (static_cast<float>(*y) + 0.5f) * GridSpacing);
        ShowWorldEffect(0, *owner, *number, duration, position, std::nullopt, std::nullopt, false);
    } else if (fields.Is("out")) {
        const auto type = fields.TryInt(1), id = fields.TryInt(2);
        // Requiring a type above 0 keeps this packet from removing ground effects, which are
        // stored under type 0.
        if (n >= 3 && type && *type > 0 && id) RemoveWorldEffects(*type, *id);
    } else if (fields.Is("mapout") || fields.Is("mapclear")) {
        for (std::size_t i = worldEffects.size(); i-- > 0;) RemoveWorldEffect(i);
    }
}

// The caster must be found, since the effect starts at its position and is bound to it. The target
// is optional: without one the effect is still shown, just not aimed.
void MobileWorld::ShowSkillWorldEffect(const GamePacket& fields, std::size_t index, bool secondary) {
    const auto number = EffectNumber(fields, index);
    std::int32_t type = 0, targetType = 0;
    MobileSceneActor* caster = nullptr;
    MobileSceneActor* target = nullptr;
    if (!number || !TryFindActor(fields[1], fields[2], type, caster) || !caster) return;
    std::optional<ActorKey> aim;
    if (TryFindActor(fields[3], fields[4], targetType, target) && target) aim = ActorKey{targetType, fields.Int(4)};
    ShowWorldEffect(type, fields.Int(2), *number, std::nullopt, caster->Transform.GetTransform().WorldPosition(),
                    ActorKey{type, fields.Int(2)}, aim, secondary);
}

// Turns a request into a model instance plus a `worldEffects` entry. It may add nothing, and
// callers are not told.
void MobileWorld::ShowWorldEffect(std::int32_t type, std::int32_t owner, std::int32_t id,
                                  std::optional<std::int32_t> duration, const glm::vec3& position,
                                  std::optional<ActorKey> actor, std::optional<ActorKey> target, bool secondary) {
    const MobileSceneActor* bound = actor ? FindActor(actor->type, actor->id) : nullptr;
    // An empty duration does not equal 0, so effects without one pass. A duration of -1 is refused
    // on a defeated actor, matching RemoveDefeatedActorEffects, which ends such effects.
    if (duration == 0 || (duration == -1 && bound && bound->Defeated) || !content) return;
    const bool icon = !target && bound && IsIconNumber(id);
    // The key includes `icon` because the same number can come from either folder. A model that
    // fails to load or parse leaves an empty entry, so later requests neither read it again nor
    // repeat the warning.
    auto [cached, first] = worldEffectModels_.try_emplace({id, icon});
    if (first) {
        const std::string path = std::string(icon ? WorldEffectIcons : WorldEffects) + std::to_string(id);
        if (const auto bytes = MobileContentAssets::LoadBuiltIn(path, AssetType::Model)) {
            try {
                cached->second = scene::Model::Parse(*bytes, path);
            } catch (const FormatError& error) {
                Log::Warning(path + ": " + error.what());
            }
        }
    }
    if (!cached->second) return;

    SceneObject& node = cached->second->Instantiate(*content, glm::vec3(0), glm::quat(1, 0, 0, 0), glm::vec3(1));
    node.GetTransform().SetWorldPosition(position);
    MobilePortalEffect* visual = FindInSubtree<MobilePortalEffect>(node);
    // UpdateWorldEffects uses `Visual` without a null test, so an instance that has no effect
    // player must never be stored.
    if (!visual) {
        node.Destroy();
        return;
    }
    const float height = bound ? bound->HeadPoint().y - position.y : 0;
    if (const MobileSceneActor* aimed = target ? FindActor(target->type, target->id) : nullptr) {
        const glm::vec3 feet = aimed->Transform.GetTransform().WorldPosition();
        visual->SetTarget(feet, aimed->HeadPoint().y - feet.y);
    }
    visual->SetVisible(VisualEffectsEnabled);
    visual->Face(view, duration, height, secondary);
    // Actors are stored as keys and looked up again on each update, so no actor pointer is held.
    // If the actor was not found here, the effect stays unbound and keeps its starting position.
    worldEffects.push_back({&node, type, owner, id, duration, bound ? actor : std::nullopt, target, visual});
}

// The node pointer is copied first because erasing destroys the entry that holds it. An index past
// the end is ignored.
void MobileWorld::RemoveWorldEffect(std::size_t index) {
    if (index >= worldEffects.size()) return;
    SceneObject* node = worldEffects[index].View;
    worldEffects.erase(worldEffects.begin() + static_cast<std::ptrdiff_t>(index));
    node->SetActive(false);
    node->Destroy();
}

void MobileWorld::RemoveWorldEffects(std::int32_t type, std::int32_t owner) {
    for (std::size_t i = worldEffects.size(); i-- > 0;) {
        if (worldEffects[i].Type == type && worldEffects[i].Owner == owner) RemoveWorldEffect(i);
    }
}

// Matches by looking up the stored key and comparing addresses, so the actor must still be
// findable when this is called. Effects with another duration, or none, play on.
void MobileWorld::RemoveDefeatedActorEffects(const MobileSceneActor& actor) {
    for (std::size_t i = worldEffects.size(); i-- > 0;) {
        const WorldEffect& effect = worldEffects[i];
        if (effect.Duration == -1 && effect.Actor && FindActor(effect.Actor->type, effect.Actor->id) == &actor) {
            RemoveWorldEffect(i);
        }
    }
}

void MobileWorld::UpdateWorldEffects() {
    for (std::size_t i = worldEffects.size(); i-- > 0;) {
        WorldEffect& effect = worldEffects[i];
        // The effect player's own root is the one it deactivates when its lifetime ends.
        if (!effect.Visual->Object().ActiveSelf() || !effect.View->ActiveSelf()) {
            RemoveWorldEffect(i);
            // `effect` no longer refers to this entry once it is removed, so the rest of the step
            // must be skipped.
            continue;
        }
        effect.Visual->SetVisible(VisualEffectsEnabled);
        // When the actor can no longer be found, the effect is not removed but stays at its last
        // position. The target below is treated the same way.
        if (const MobileSceneActor* actor = effect.Actor ? FindActor(effect.Actor->type, effect.Actor->id) : nullptr) {
            effect.View->GetTransform().SetWorldPosition(actor->Transform.GetTransform().WorldPosition());
        }
        if (const MobileSceneActor* target = effect.Target ? FindActor(effect.Target->type, effect.Target->id) : nullptr) {
            const glm::vec3 feet = target->Transform.GetTransform().WorldPosition();
            effect.Visual->SetTarget(feet, target->HeadPoint().y - feet.y);
        }
    }
}

}  // namespace quorvel
