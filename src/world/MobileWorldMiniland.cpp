// MobileWorld's miniland furniture: the object packets, footprints on the walk grid, models, the tap pick and the
// placement test.
#include <cmath>
#include <limits>
#include <set>

#include "content/MobileContentAssets.h"
#include "platform/core/Text.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/scene/Camera.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/PhysicsScene.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneMath.h"
#include "world/MobileWorld.h"
#include "world/SceneSearch.h"

namespace quorvel {
namespace {

// Keeps the table of miniland furniture, keyed by slot, in step with the object packets, and
// answers taps and placement tests from it. Packet fields are parsed and range-checked before a
// record is touched. Footprint changes just set occupancyChanged, and Navigation() rebuilds the
// blocked cells when the grid is next asked for, so code that reads occupancy has to go through
// it. Models are spawned from the mlmodel packet, while the other packets fill in records and may
// take a model away. A record outlives its model and stays until ClearMinilandObjects.
constexpr std::int32_t MaxSlot = 32767;
// Shown a quarter turn further than the packet says.
constexpr std::int32_t TurnedModel = 16777782;

// Parses as 64 bits and checks the range before narrowing, so a number too big for 32 bits is
// refused instead of wrapping. Bounds passed in must themselves fit in 32 bits.
std::optional<std::int32_t> InRange(std::string_view text, std::int64_t min, std::int64_t max) {
    const auto value = Text::TryParseLong(text);
    if (!value || *value < min || *value > max) return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

std::optional<std::int32_t> Short(std::string_view text) { return InRange(text, -32768, 32767); }
std::optional<std::int32_t> Byte(std::string_view text) { return InRange(text, 0, 255); }
// Anything but exactly "0" or "1" gives an empty result, which is not the same as false; callers
// must test for a value before reading it.
std::optional<bool> Flag(std::string_view text) {
    if (text == "0") return false;
    if (text == "1") return true;
    return std::nullopt;
}

}  // namespace

// The cell is written once both numbers have parsed, so a failure leaves the caller's value alone.
bool MobileWorld::MinilandCell(std::string_view x, std::string_view y, Cell& cell) {
    const auto cx = Short(x), cy = Short(y);
    if (!cx || !cy) return false;
    cell = {*cx, *cy};
    return true;
}

bool MobileWorld::MinilandSlot(std::string_view value, std::int32_t& slot) {
    const auto parsed = InRange(value, 0, MaxSlot);
    if (!parsed) return false;
    slot = *parsed;
    return true;
}

// Gives the world centre of a footprint that starts at the cell, grows toward higher x and toward
// lower y. For cell (10, 20), 4 wide and 2 high, it covers x 10 to 13 and y 19 to 20, so the
// centre is 12 spacings along negative X and 20 along Z.
glm::vec3 MobileWorld::MinilandModelOrigin(Cell cell, std::int32_t width, std::int32_t height) {
    return {(static_cast<float>(width) * 0.5f + static_cast<float>(cell.x)) * -GridSpacing, 0,
            (static_cast<float>(cell.y) + 1 - static_cast<float>(height) * 0.5f) * GridSpacing};
}

// Adds a record when the slot is new. Code that must not create one uses find instead.
MobileWorld::MinilandObject& MobileWorld::MinilandObjectAt(std::int32_t slot) {
    MinilandObject& object = minilandObjects[slot];
    object.Slot = slot;
    return object;
}

// Drops the model but keeps the record with its footprint. View has to become null here because
// picking walks the subtree of every non-null View.
void MobileWorld::RemoveMinilandModel(MinilandObject& object) {
    if (object.View) {
        object.View->SetActive(false);
        object.View->Destroy();
    }
    object.View = nullptr;
    object.Model = 0;
}

// The pointers lead into the table itself, so they must not be kept past ClearMinilandObjects.
// Records that are no longer placed are included; check Placed.
std::vector<const MobileWorld::MinilandObject*> MobileWorld::MinilandObjects() const {
    std::vector<const MinilandObject*> all;
    for (const auto& [slot, object] : minilandObjects) all.push_back(&object);
    return all;
}

const MobileWorld::MinilandObject* MobileWorld::FindMinilandObject(std::int32_t slot) const {
    const auto found = minilandObjects.find(slot);
    return found == minilandObjects.end() ? nullptr : &found->second;
}

void MobileWorld::ClearMinilandObjects() {
    // The models go first, because the records hold the pointers needed to reach them.
    for (auto& [slot, object] : minilandObjects) RemoveMinilandModel(object);
    minilandObjects.clear();
    navigation.ClearOccupancy();
    // An empty table and an empty grid already agree, so no rebuild is left to do.
    occupancyChanged = false;
}

MobileNavigation& MobileWorld::Navigation() {
    if (occupancyChanged) {
        // Rebuilding from nothing keeps a cell blocked when two footprints share it and just one
        // of them has gone.
        navigation.ClearOccupancy();
        for (const auto& [slot, object] : minilandObjects) {
            if (object.Placed) navigation.BlockArea(object.Cell, object.Width, object.Height);
        }
        occupancyChanged = false;
    }
    return navigation;
}

// Packets -----------------------------------------------------------------------------------------------------------

void MobileWorld::HandleMinilandObjectPacket(const GamePacket& fields) {
    if (fields.Is("mltobj")) {
        struct Entry {
            std::int32_t slot, vnum;
            Cell cell;
        };
        // The whole list is read before the table changes: one malformed entry or a repeated slot
        // drops the packet and leaves the furniture as it was.
        std::vector<Entry> entries;
        std::set<std::int32_t> listed;
        for (std::size_t i = 1; i < fields.Count(); ++i) {
            const auto parts = Text::Split(fields[i], '.');
            // The order is vnum, slot, x, y: "3000.5.10.12" puts vnum 3000 in slot 5 at cell (10,
            // 12).
            if (parts.size() != 4) return;
            Entry entry{};
            const auto vnum = InRange(parts[0], 1, 65535);
            if (!vnum || !MinilandSlot(parts[1], entry.slot) || !MinilandCell(parts[2], parts[3], entry.cell)) return;
            if (!listed.insert(entry.slot).second) return;
            entry.vnum = *vnum;
            entries.push_back(entry);
        }
        occupancyChanged = true;
        // The list is complete, so a slot it doesn't name is taken off the grid. Its record stays
        // with its last width and height.
        for (auto& [slot, object] : minilandObjects) {
            if (listed.contains(slot)) continue;
            object.Placed = false;
            RemoveMinilandModel(object);
        }
        for (const Entry& entry : entries) {
            MinilandObject& object = MinilandObjectAt(entry.slot);
            // This packet carries no size; Width and Height keep what a footprint or model packet
            // last gave them.
            object.Vnum = entry.vnum;
            object.Cell = entry.cell;
            object.Placed = true;
        }
    } else if (fields.Is("mlobjlst")) {
        ReadMinilandObjectList(fields);
    } else if (fields.Is("mlobj")) {
        if (fields.Count() != 10) return;
        // Here the visible flag comes before the slot, the reverse of an mlobjlst entry, hence the
        // swapped first two arguments.
        ReadMinilandFootprint(fields[2], fields[1], fields[3], fields[4], fields[5], fields[6], fields[7], fields[9]);
    } else if (fields.Is("mlmodel")) {
        ReadMinilandModel(fields);
    }
}

void MobileWorld::ReadMinilandObjectList(const GamePacket& fields) {
    for (std::size_t i = 1; i < fields.Count(); ++i) {
        const auto p = Text::Split(fields[i], '.');
        // A bad entry is skipped and the rest still apply, unlike mltobj, where one bad entry
        // rejects them all.
        if (p.size() != 9) continue;
        ReadMinilandFootprint(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[8]);
    }
}

// Returns false with the table untouched when a field is bad. Durability must be a non-negative
// 32-bit number, but it is checked and not stored.
bool MobileWorld::ReadMinilandFootprint(std::string_view slot, std::string_view visible, std::string_view x,
                                        std::string_view y, std::string_view width, std::string_view height,
                                        std::string_view durability, std::string_view warehouse) {
    std::int32_t number = 0;
    Cell cell;
    const auto shown = Flag(visible), stored = Flag(warehouse);
    const auto w = Byte(width), h = Byte(height);
    if (!MinilandSlot(slot, number) || !shown || !MinilandCell(x, y, cell) || !w || !h || !stored ||
        !InRange(durability, 0, std::numeric_limits<std::int32_t>::max())) {
        return false;
    }
    // A size of zero is accepted for a hidden object, while a shown one must cover at least one
    // cell.
    if (*shown && (*w == 0 || *h == 0)) return false;
    MinilandObject& object = MinilandObjectAt(number);
    object.Cell = cell;
    object.Width = *w;
    object.Height = *h;
    object.Warehouse = *stored;
    object.Placed = *shown;
    occupancyChanged = true;
    // Hiding removes the model; showing doesn't create one, as that waits for mlmodel.
    if (!object.Placed) RemoveMinilandModel(object);
    return true;
}

void MobileWorld::ReadMinilandModel(const GamePacket& fields) {
    std::int32_t slot = 0;
    if (fields.Count() < 3 || !MinilandSlot(fields[1], slot)) return;
    if (fields[2] == "1") {
        if (fields.Count() != 3) return;
        // Looks the slot up with find so that a removal for an unknown slot adds no record. Placed
        // and the footprint are left as they are.
        if (auto found = minilandObjects.find(slot); found != minilandObjects.end()) RemoveMinilandModel(found->second);
        return;
    }
    // Twelve fields are required; the thirteenth (rotation) and fourteenth (lowering) are
    // optional.
    if (fields[2] != "0" || fields.Count() < 12 || fields.Count() > 14) return;
    const auto model = InRange(fields[3], 1, std::numeric_limits<std::int32_t>::max());
    Cell cell;
    const auto w = Byte(fields[6]), h = Byte(fields[7]);
    const auto scale = InRange(fields[8], 1, std::numeric_limits<std::int32_t>::max());
    const auto offset = InRange(fields[10], 1, std::numeric_limits<std::int32_t>::max());
    // Fields 9 and 11 have to be integers for the packet to count, though their values aren't
    // used.
    const auto anyInt = [](std::string_view text) { return Text::TryParseInt(text).has_value(); };
    if (!model || !MinilandCell(fields[4], fields[5], cell) || !w || !h || *w == 0 || *h == 0 || !scale ||
        !anyInt(fields[9]) || !offset || !anyInt(fields[11])) {
        return;
    }
    std::int32_t rotation = 0;
    if (fields.Count() >= 13) {
        const auto r = InRange(fields[12], 0, 3);
        if (!r) return;
        rotation = *r;
    }
    // Held in 64 bits because the subtraction below can leave the 32-bit range: 2147483647 minus
    // -2147483648 is 4294967295.
    std::int64_t lowered = 0;
    if (fields.Count() == 14) {
        const auto by = Text::TryParseInt(fields[13]);
        if (!by) return;
        lowered = *by;
    }
    MinilandObject& object = MinilandObjectAt(slot);
    // Must come before Model is assigned, since removal resets Model to 0.
    RemoveMinilandModel(object);
    object.Placed = true;
    object.Model = *model;
    object.Cell = cell;
    object.Width = *w;
    object.Height = *h;
    occupancyChanged = true;
    // The scale arrives in millionths and the height in thousandths: scale 1000000 gives a factor
    // of 1, and offset 500 with lowering 100 then raises the model by 0.4.
    const float scaleFactor = static_cast<float>(*scale) * 0.000001f;
    ShowMinilandModel(object, rotation, scaleFactor,
                      scaleFactor * static_cast<float>(static_cast<std::int64_t>(*offset) - lowered) * 0.001f);
}

void MobileWorld::ShowMinilandModel(MinilandObject& object, std::int32_t rotation, float scale, float rise) {
    // Leaving early here, or when the model can't be loaded, still keeps the record and its
    // blocked cells; there is just no View.
    if (!MapShown() || !content) return;
    auto model = maps_.Load(Text::Format("Quorvel/Miniland/{0}", object.Model),
                            [](std::string_view at) { return MobileContentAssets::Load(at, AssetType::Model); });
    if (!model) return;
    // The remainder wraps the extra turn, so rotation 3 becomes 0.
    if (object.Model == TurnedModel) rotation = (rotation + 1) % 4;
    glm::vec3 at = MinilandModelOrigin(object.Cell, object.Width, object.Height);
    scene::RaycastHit hit;
    // The ray starts at height 16 and reaches down to -14. If it meets no ground, the model stands
    // at height 0 plus its rise.
    const bool found = GetEngine().GetScene().Physics().RayCast({at.x, 16, at.z}, {0, -1, 0}, 30, GroundMask, hit);
    at.y = (found ? hit.point.y : 0.0f) + rise;
    object.View = &model->Instantiate(*content, at, scene::EulerRotation({0, -90.0f * static_cast<float>(rotation), 0}),
                                      glm::vec3(scale));
}

// The editor ----------------------------------------------------------------------------------------------------------

const MobileWorld::MinilandObject* MobileWorld::PickMinilandObject(glm::vec2 viewport, Cell cell) const {
    if (!view) return nullptr;
    const scene::Ray ray = view->ViewportPointToRay(viewport);
    const MinilandObject* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (const auto& entry : minilandObjects) {
        const MinilandObject& object = entry.second;
        if (!object.View) continue;
        // Tests the bounds of each mesh in the model separately and keeps the closest hit over all
        // objects.
        ForEachInSubtree(*object.View, [&](SceneObject& node) {
            const auto* renderer = node.GetComponent<scene::MeshRenderer>();
            float distance = 0;
            if (renderer && scene::IntersectRay(renderer->WorldBounds(), ray, distance) && distance < nearestDistance) {
                nearestDistance = distance;
                nearest = &object;
            }
        });
    }
    if (nearest) return nearest;
    // Also reaches objects that have no model at the moment. With overlapping footprints, the
    // first in table order wins.
    for (const auto& [slot, object] : minilandObjects) {
        if (object.Contains(cell)) return &object;
    }
    return nullptr;
}

bool MobileWorld::MinilandPlacementFits(std::int32_t map, const MinilandObject& item, Cell cell) {
    auto zones = minilandZones.find(map);
    // The zone table is read once per map. A missing file is stored as an empty table, so it isn't
    // looked for again.
    if (zones == minilandZones.end()) {
        std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> read;
        if (auto text = MobileContentAssets::Load(Text::Format("Quorvel/Miniland/{0}-zones", map), AssetType::Text)) {
            for (const std::string& line : Text::Split(*text, '\n')) {
                // Blank-separated: runs of spaces or tabs (and a carriage return at the end) part the fields.
                std::vector<std::string> parts;
                std::string part;
                // The added blank closes the last field, which would otherwise never be pushed.
                for (const char c : line + ' ') {
                    if (c == ' ' || c == '\t' || c == '\r') {
                        if (!part.empty()) parts.push_back(std::exchange(part, {}));
                    } else {
                        part += c;
                    }
                }
                Cell at;
                const auto zone = parts.size() == 3 ? InRange(parts[2], 1, std::numeric_limits<std::int32_t>::max())
                                                    : std::nullopt;
                // Lines without exactly three valid fields are skipped. Zones start at 1, which
                // leaves 0 free to mean no zone in zoneOf.
                if (!zone || !MinilandCell(parts[0], parts[1], at)) continue;
                read[{at.x, at.y}] = *zone;
            }
        }
        zones = minilandZones.emplace(map, std::move(read)).first;
    }
    const auto zoneOf = [&](std::int32_t x, std::int32_t y) {
        const auto found = zones->second.find({x, y});
        return found == zones->second.end() ? 0 : found->second;
    };
    const std::int32_t anchor = zoneOf(cell.x, cell.y);
    const MobileNavigation& grid = Navigation();
    // Covers the same cells as MinilandModelOrigin assumes: an item 2 wide and 3 high at (5, 8)
    // tests x 5 to 6 and y 6 to 8. The 64-bit counters keep the edge sums from overflowing, and
    // the comparison with the narrowed values rejects cells beyond 32 bits.
    for (std::int64_t y = std::int64_t{cell.y} - item.Height + 1; y <= cell.y; ++y) {
        for (std::int64_t x = cell.x; x < std::int64_t{cell.x} + item.Width; ++x) {
            const auto cx = static_cast<std::int32_t>(x), cy = static_cast<std::int32_t>(y);
            if (x != cx || y != cy || !grid.Contains(cx, cy) || grid.IsOccupied(cx, cy)) return false;
            // Without zones each cell must be walkable. With zones, walkability isn't asked; each
            // cell must share the zone of the anchor cell.
            if (zones->second.empty()) {
                if (!grid.IsWalkable(cx, cy)) return false;
            } else if (anchor <= 0 || zoneOf(cx, cy) != anchor) {
                return false;
            }
        }
    }
    // An item with no width or height skips the loops entirely, so it has to be refused here.
    return item.Width > 0 && item.Height > 0;
}

}  // namespace quorvel
