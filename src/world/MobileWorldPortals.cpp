// Portals and time-space stones: their effect models on their cells, and the questions movement, taps and journeys
// ask of them.
#include <algorithm>
#include <string>

#include "content/MobileContentAssets.h"
#include "platform/core/Text.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Model.h"
#include "world/MobileActorVisual.h"
#include "world/MobilePortalEffect.h"
#include "world/MobileWorld.h"
#include "world/SceneSearch.h"

namespace quorvel {

// Keeps a table of the portals and time-space stones on the map, with their effect models, and
// answers movement, tap and journey questions from it. HandlePortalPacket turns a packet into a
// key and an effect number, and ShowPortal adds, updates or replaces the entry under that key. An
// entry is kept even when it has no model, so the cell queries work without one, while tapping
// needs a live effect. A c_map packet decides how later gp packets are keyed, so it has to be
// handled before them.
std::int32_t MobileWorld::PortalEffectFor(std::int32_t type) {
    switch (type) {
        case -2: return -1;
        case -1: return 819;
        case 0: return 810;
        case 1: return 811;
        case 2: return 812;
        case 3: return -1;
        case 4: return 813;
        case 5: return 814;
        case 6: return 817;
        case 7: return 818;
        case 8: return 832;
        case 20: return -1;
        default: return 800;
    }
}

void MobileWorld::HandlePortalPacket(const GamePacket& fields) {
    if (!MapShown()) return;
    if (fields.Is("c_map")) {
        if (fields.Count() >= 4) portalMapInstanced = fields[3] == "1";
        return;
    }
    if (fields.Is("mapout") || fields.Is("mapclear")) {
        ClearPortals();
        return;
    }
    if (fields.Is("gp")) {
        if (fields.Count() < 6) return;
        const auto x = fields.TryInt(1), y = fields.TryInt(2), destination = fields.TryInt(3), type = fields.TryInt(4),
                   id = fields.TryInt(5);
        if (!x || !y || !destination || !type || !id) return;
        // Outside an instanced map a non-negative id names the portal, so a later packet with that
        // id replaces it even at another cell. Otherwise destination and cell form the key, and
        // portals that share an id stay apart.
        const PortalKey key = !portalMapInstanced && *id >= 0 ? PortalKey{false, *id, 0, 0}
                                                               : PortalKey{false, *destination, *x, *y};
        ShowPortal(key, {*x, *y}, PortalEffectFor(*type), *destination, *type, {0, 0});
        return;
    }
    if (fields.Is("wp")) {
        if (fields.Count() < 5) return;
        const auto x = fields.TryInt(1), y = fields.TryInt(2), stone = fields.TryInt(3), kind = fields.TryInt(4);
        if (!x || !y || !stone || !kind) return;
        std::pair<std::int32_t, std::int32_t> levels{0, 0};
        if (fields.Count() >= 7) {
            const auto min = fields.TryInt(5), max = fields.TryInt(6);
            // A maximum of 0 is accepted beside any minimum, so 20 and 0 are kept. A pair such as
            // 20 and 10 falls back to 0 and 0, and the stone is still shown.
            if (min && *min >= 0 && max && (*max == 0 || *max >= *min)) levels = {*min, *max};
        }
        ShowPortal({true, *stone, 0, 0}, {*x, *y}, *kind > 7 ? 816 : 815, 0, 0, levels);
    }
}

void MobileWorld::ShowPortal(const PortalKey& key, Cell cell, std::int32_t effect, std::int32_t destination,
                             std::int32_t portalType, std::pair<std::int32_t, std::int32_t> levels) {
    if (const auto known = portalViews.find(key); known != portalViews.end()) {
        PortalView& view = known->second;
        // A repeated packet must not restart the effect, so an unchanged portal only takes the new
        // levels. Any other difference destroys the model and builds the entry anew.
        if (view.Cell == cell && view.EffectId == effect && view.Destination == destination && view.Type == portalType) {
            view.Levels = levels;
            return;
        }
        if (view.Root) view.Root->Destroy();
        portalViews.erase(known);
    }

    PortalView view{cell, effect, destination, portalType, levels};
    std::shared_ptr<const scene::Model> model;
    // A negative effect number means no model is loaded; the entry is still stored.
    if (effect >= 0) {
        // Cached models belong to the environment they were loaded under, so the cache is emptied
        // when that changes.
        if (portalEnvironment_ != MobileContentAssets::Environments()) {
            portalEffects_.Clear();
            portalEnvironment_ = MobileContentAssets::Environments();
        }
        model = portalEffects_.Load(std::string(PortalEffects) + std::to_string(effect), [](std::string_view path) {
            return MobileContentAssets::LoadBuiltIn(path, AssetType::Model);
        });
    }
    if (model && content) {
        const std::string name = key.isTimespace ? Text::Format("Time-Space {0}", key.number)
                                                 : Text::Format("Portal {0},{1}", cell.x, cell.y);
        SceneObject& root = GetEngine().CreateObject(name, content);
        root.GetTransform().SetWorldPosition(Position(cell.x, cell.y));
        view.Root = &root;
        view.Effect = &model->Instantiate(root, glm::vec3(0), glm::quat(1, 0, 0, 0), glm::vec3(1));
        // The local view hides the camera member of the same name; this->view is the camera.
        if (auto* player = FindInSubtree<MobilePortalEffect>(*view.Effect)) player->Face(this->view, std::nullopt, 0, false);
        if (key.isTimespace) {
            view.Marker = MobileActorVisual::TryAttach(root, 2, StoneMarkerVisual, {}, -1);
            if (view.Marker && this->view) view.Marker->FaceCamera(*this->view, true);
        }
    }
    // An old entry under this key was erased above, which matters because emplace would not
    // overwrite it.
    portalViews.emplace(key, view);
}

void MobileWorld::ClearPortals() {
    for (auto& [key, view] : portalViews) {
        // Has to happen before the table is cleared, as the entries hold the pointers to the
        // roots.
        if (view.Root) view.Root->Destroy();
    }
    portalViews.clear();
}

bool MobileWorld::TryPickPortal(glm::vec2 viewport, Cell& cell, bool& isTimespace, std::int32_t& destinationMap) const {
    if (!view || !MapShown()) return false;
    const PixelRect rect = view->GetPixelRect();
    const glm::vec2 cursor{rect.x + viewport.x * rect.width, rect.y + viewport.y * rect.height};
    // A 1080 pixel wide view gives a reach of 30 pixels; the result stays between 22 and 52.
    const float tolerance = std::clamp(static_cast<float>(rect.width) / 36, 22.0f, 52.0f);
    float best = tolerance * tolerance;
    bool found = false;
    for (const auto& [key, portal] : portalViews) {
        // Entries without a model are passed over. Root is set whenever Effect is, so it can be
        // used below without a test.
        if (!portal.Effect || !portal.Effect->ActiveInHierarchy()) continue;
        const glm::vec3 screen =
            view->WorldToScreenPoint(portal.Root->GetTransform().WorldPosition() + glm::vec3(0, PortalPickLift, 0));
        if (screen.z <= 0) continue;
        float distance = glm::dot(glm::vec2(screen) - cursor, glm::vec2(screen) - cursor);
        ui::Rect bounds;
        float depth = 0;
        if (portal.Marker && portal.Marker->TryGetScreenBounds(*view, bounds, depth) &&
            bounds.Contains({cursor.x, cursor.y})) {
            // A tap anywhere on the stone's marker counts as a direct hit, however far it is from
            // the projected point.
            distance = 0;
        }
        // The outputs are written along with found, so they stay untouched when nothing is picked.
        // A distance equal to the reach doesn't count.
        if (distance < best) {
            best = distance;
            cell = portal.Cell;
            isTimespace = key.isTimespace;
            destinationMap = portal.Destination;
            found = true;
        }
    }
    return found;
}

// The radius is passed already squared: for a reach of 2 cells, pass 4.
std::optional<Cell> MobileWorld::NearestPortal(glm::vec2 position, float radiusSquared) const {
    std::optional<Cell> taken;
    float best = radiusSquared;
    for (const auto& [key, portal] : portalViews) {
        // Skips stones and the three types for which PortalEffectFor gives no effect.
        if (key.isTimespace || portal.Type == -2 || portal.Type == 3 || portal.Type == 20) continue;
        const glm::vec2 d = glm::vec2(static_cast<float>(portal.Cell.x), static_cast<float>(portal.Cell.y)) - position;
        const float distance = glm::dot(d, d);
        // A portal exactly on the radius is accepted as long as none has been taken yet.
        if (distance < best || (distance == best && !taken)) {
            best = distance;
            taken = portal.Cell;
        }
    }
    return taken;
}

// Requires type -1 and a match of both cell and destination, so another portal on the same cell
// doesn't count.
bool MobileWorld::HasJourneyPortal(Cell cell, std::int32_t destination) const {
    return std::any_of(portalViews.begin(), portalViews.end(), [&](const auto& entry) {
        return !entry.first.isTimespace && entry.second.Type == -1 && entry.second.Cell == cell &&
               entry.second.Destination == destination;
    });
}

bool MobileWorld::TryGetTimespaceLevels(Cell cell, std::pair<std::int32_t, std::int32_t>& levels) const {
    for (const auto& [key, portal] : portalViews) {
        if (key.isTimespace && portal.Cell == cell) {
            levels = portal.Levels;
            return true;
        }
    }
    // A stone may itself carry 0 and 0, so the return value, not the levels, tells whether there
    // is one.
    levels = {0, 0};
    return false;
}

bool MobileWorld::HasTimespaceStone(Cell cell) const {
    std::pair<std::int32_t, std::int32_t> levels;
    return TryGetTimespaceLevels(cell, levels);
}

bool MobileWorld::HasMapContent(std::int32_t mapId) {
    if (mapId <= 0) return false;
    const std::string model = Text::Format("Quorvel/Maps/{0}", mapId);
    const std::string grid = model + ".grid";
    // The model and its grid must both come from the same source; one from each is not enough.
    if (MobileContentAssets::Contains(model) && MobileContentAssets::Contains(grid)) return true;
    return MobileContentAssets::LoadBuiltIn(model, AssetType::Model) && MobileContentAssets::LoadBuiltIn(grid, AssetType::Bytes);
}

// Turns the markers toward the camera as it is now, so it must run again after the camera moves.
void MobileWorld::DrawTimespaceMarkers() {
    if (!view) return;
    for (auto& [key, portal] : portalViews) {
        if (portal.Marker) portal.Marker->FaceCamera(*view, true);
    }
}

}  // namespace quorvel
