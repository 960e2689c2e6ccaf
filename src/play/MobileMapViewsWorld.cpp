// The world map window of the map views: the layout the server streams while it is open, discovered maps,
// roads, floors, other players, and the gestures that pan, pinch and pick.
#include <algorithm>
#include <cmath>

#include "app/MobileLanguage.h"
#include "app/MobileUi.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Texture.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "play/JourneyPlanner.h"
#include "play/MobileMapViews.h"
#include "world/MobileWorld.h"

namespace quorvel {

namespace {

// Keeps a plane of maps in step with "wmap_" packets and shows it in a window that can be panned,
// zoomed and tapped. Packets fill the layout, discovered maps, roads, warps and members;
// RebuildTiles turns these into one tile per origin, and UpdateWorldViewport places the tiles
// through centre and zoom. Drawing and picking share that transform, in which one map cell is one
// plane unit. Opening sends "wmap_open" and closing sends "wmap_close", but the layout is kept
// between openings. Two rules hold it together: every map in worldTiles is also in layout, and
// selectedMap is 0 or a shown tile whenever the footer reads it.
constexpr ui::Color RoadColor{138 / 255.f, 59 / 255.f, 42 / 255.f, 1};
constexpr ui::Color WarpColor{94 / 255.f, 190 / 255.f, 245 / 255.f, 210 / 255.f};
constexpr ui::Color DotRim{10 / 255.f, 10 / 255.f, 20 / 255.f, 1};
constexpr ui::Color SelectionColor{1, 120 / 255.f, 60 / 255.f, 1};
// Zoom factor for one unit of wheel movement.
constexpr float WheelStep = 1.12f;

// Kind 1 is gold and anything else blue; the member packet lets only kinds 1 and 2 through.
ui::Color MemberColor(std::int32_t kind) {
    return kind == 1 ? ui::Color{1, 215 / 255.f, 0, 1} : ui::Color{70 / 255.f, 140 / 255.f, 1, 1};
}

// The pieces of one field split at "."; none when the count differs or a piece does not parse.
template <std::size_t N>
std::optional<std::array<std::int32_t, N>> ReadParts(std::string_view field) {
    // With four pieces expected, "12.100.-40.0" reads as 12, 100, -40 and 0, while "12.100.40" is
    // refused as a whole, so callers never see a half-read record.
    const std::vector<std::string> parts = Text::Split(field, '.');
    if (parts.size() != N) return std::nullopt;
    std::array<std::int32_t, N> values{};
    for (std::size_t i = 0; i < N; ++i) {
        const auto value = Text::TryParseInt(parts[i]);
        if (!value) return std::nullopt;
        values[i] = *value;
    }
    return values;
}

// An ordered key for the set of origins and for shownFloors.
std::pair<std::int32_t, std::int32_t> Key(Cell cell) {
    return {cell.x, cell.y};
}

}  // namespace

// Returns true for every "wmap_" header, even one that is malformed or unknown, and false only
// when the packet belongs to someone else.
bool MobileMapViews::HandleWorldPacket(const GamePacket& fields) {
    const std::string& header = fields.Header();
    if (!header.starts_with("wmap_")) return false;
    const std::size_t count = fields.Count();
    if (header == "wmap_lay") {
        if (count < 2) return true;
        // A layout may span several packets. Only the first one discards the previous layout, and
        // the following ones add to it until "wmap_end".
        if (!receivingLayout) {
            receivingLayout = true;
            haveLayout = false;
            layout.clear();
            roads.clear();
            worldWarps.clear();
            // Needed right after clearing: tiles left over from the old layout would make the
            // layout.at lookups throw.
            RebuildTiles();
        }
        for (std::size_t i = 2; i < count; ++i) {
            const auto tile = ReadParts<4>(fields[i]);
            // A bad entry is skipped alone and the rest of the packet still counts. A map listed
            // twice keeps its last placement.
            if (!tile || (*tile)[0] <= 0) continue;
            layout[(*tile)[0]] = {(*tile)[0], {(*tile)[1], (*tile)[2]}, (*tile)[3]};
        }
    } else if (header == "wmap_end") {
        receivingLayout = false;
        haveLayout = true;
        // Tiles are built once here rather than after each layout packet.
        RebuildTiles();
    } else if (header == "wmap_por") {
        for (std::size_t i = 1; i < count; ++i) {
            const auto road = ReadParts<6>(fields[i]);
            if (!road) continue;
            const auto& [sm, sx, sy, dm, dx, dy] = *road;
            // Roads accumulate over packets and are emptied together with the layout.
            roads.push_back({{sm, {sx, sy}, 0}, {dm, {dx, dy}, 0}});
        }
        RedrawWorldLayers();
    } else if (header == "wmap_warp") {
        // Warps count only between the first layout packet and "wmap_end", the span in which the
        // old list has already been cleared.
        if (!receivingLayout) return true;
        for (std::size_t i = 1; i < count; ++i) {
            if (const auto warp = JourneyPlanner::TryReadWorldWarp(fields[i])) worldWarps.push_back(*warp);
        }
    } else if (header == "wmap_disc" || header == "wmap_disc_add") {
        for (std::size_t i = 1; i < count; ++i) {
            const auto map = Text::TryParseInt(fields[i]);
            if (map && *map > 0) discovered.insert(*map);
        }
        // The full list waits for "wmap_disc_end" before rebuilding, whereas an addition stands
        // alone and shows at once.
        if (header == "wmap_disc_add") RebuildTiles();
    } else if (header == "wmap_disc_end") {
        RebuildTiles();
    } else if (header == "wmap_mem") {
        // Members live only while the window is open: a list that arrives after it closed would otherwise
        // leave its markers on the minimap until the next opening.
        if (!overlay) return true;
        // Each packet is a complete list, so members missing from it disappear.
        members.clear();
        for (std::size_t i = 1; i < count; ++i) {
            const auto member = ReadParts<5>(fields[i]);
            // The second piece is not used; the others are kind, map, x and y.
            if (!member || ((*member)[0] != 1 && (*member)[0] != 2)) continue;
            members.push_back({(*member)[2], {(*member)[3], (*member)[4]}, (*member)[0]});
        }
        RedrawMinimap();
        // The classic window has an overlay but no marker layer.
        if (worldMarkers) worldMarkers->MarkDirtyRepaint();
    } else if (header == "wmap_unlock") {
        if (count < 2) return true;
        travelUnlocked = fields[1] == "1";
        RefreshWorldFooter();
    }
    return true;
}

// Builds either the classic picture or the full map and does nothing when a window is open or
// there is no page. The full map shows the layout kept from before until a new one arrives.
void MobileMapViews::OpenWorld() {
    if (overlay || !page) return;
    overlay = MobileUi::Element("mobile-world-overlay modal-page");
    ElementRef window = MobileUi::Element("window mobile-world-window");
    const std::string title =
        UseNewWorldMap ? MobileLanguage::Text("World map", "Carte du monde") : MapName(playerMap);
    window->Add(MobileUi::BuildTitlebar(title, [this] { CloseWorld(); }));
    // This branch leaves worldViewport null, which is how the other methods know to stay idle and
    // how CloseWorld knows that no "wmap_open" was sent.
    if (!UseNewWorldMap) {
        ElementRef picture = MobileUi::Element("mobile-classic-map");
        picture->SetPickingMode(ui::PickingMode::Ignore);
        if (playerMap > 0) {
            MapArt& mapArt = ArtFor(playerMap);
            auto texture = mapArt.Mini();
            if (!texture) texture = mapArt.Grid();
            picture->Style().SetBackgroundImage(std::move(texture));
            picture->Style().SetBackgroundSize(ui::ScaleMode::Fit);
        }
        window->Add(picture);
        overlay->Add(window);
        page->Add(overlay);
        return;
    }

    worldViewport = MobileUi::Element("mobile-world-canvas");
    worldViewport->SetName("world-canvas");
    // Makes a layer that lets pointers through to the canvas, so all gestures arrive in one place.
    auto layer = [this](std::function<void(ui::Painter&)> draw) {
        ElementRef element = MobileUi::Element("mobile-world-layer");
        element->SetPickingMode(ui::PickingMode::Ignore);
        if (draw) element->SetCustomDraw([draw](ui::Painter& painter, const ui::Rect&) { draw(painter); });
        worldViewport->Add(element);
        return element;
    };
    // Layers are added from bottom to top: roads, tiles, then markers.
    worldRoads = layer([this](ui::Painter& painter) { DrawRoads(painter); });
    tileLayer = layer({});
    worldMarkers = layer([this](ui::Painter& painter) { DrawWorldMarkers(painter); });
    BindWorldGestures(*worldViewport);
    // The canvas has no size until it is laid out, and both the minimum zoom and the middle of the
    // view depend on it.
    worldViewport->RegisterCallback<ui::GeometryChangedEvent>([this](ui::GeometryChangedEvent&) { UpdateWorldViewport(); });
    window->Add(worldViewport);

    ElementRef footer = MobileUi::Element("mobile-world-footer");
    worldStatus = MobileUi::Text("", "mobile-world-status");
    worldStatus->SetRichText(false);
    footer->Add(worldStatus);
    floorButton = MobileUi::Action("Floor", [this] { NextFloor(); }, "mobile-map-button");
    footer->Add(floorButton);
    footer->Add(MobileUi::Action("Recentre", [this] {
        followPlayer = true;
        UpdateWorldViewport();
    }, "mobile-map-button"));
    walkButton = MobileUi::Action("Walk here", [this] { WalkToSelection(); }, "mobile-map-button");
    footer->Add(walkButton);
    AddWorldJourneyOptions(*footer);
    window->Add(footer);
    overlay->Add(window);
    page->Add(overlay);

    // The view is reset before RebuildTiles, which reads the selection and remembered floors and
    // clamps the zoom.
    zoom = 1;
    followPlayer = true;
    selectedMap = 0;
    shownFloors.clear();
    // Comes after the footer is built, because it ends in RefreshWorldFooter, which uses the
    // buttons and status label unchecked.
    RebuildTiles();
    // Sent once the overlay exists, since member lists are dropped without one.
    Send("wmap_open");
}

void MobileMapViews::CloseWorld() {
    if (!overlay) return;
    // Noted before the references are reset; only the full map has announced itself and needs the
    // closing packet.
    const bool worldMap = worldViewport != nullptr;
    overlay->RemoveFromHierarchy();
    overlay.reset();
    journeyPrompt.reset();
    worldViewport.reset();
    worldRoads.reset();
    tileLayer.reset();
    worldMarkers.reset();
    worldStatus.reset();
    floorButton.reset();
    walkButton.reset();
    journeyKind.reset();
    // With no tiles left HasTile is false for every map, so nothing can be walked to or drawn
    // until the next opening.
    worldTiles.clear();
    tileOrder.clear();
    mapPointers.clear();
    members.clear();
    // The minimap shows members too, so it is redrawn after they are cleared.
    RedrawMinimap();
    if (worldMap) Send("wmap_close");
}

// Maps 7 on floor 1, 3 on floor 0 and 5 on floor 1 come back as 3, 5, 7. This fixed order is what
// NextFloor steps through and the footer numbers.
std::vector<MobileMapViews::MapTile> MobileMapViews::FloorsAt(Cell origin) const {
    std::vector<MapTile> floors;
    for (const auto& [map, tile] : layout) {
        if (tile.Origin == origin && discovered.contains(map)) floors.push_back(tile);
    }
    std::stable_sort(floors.begin(), floors.end(), [](const MapTile& a, const MapTile& b) {
        return a.Floor != b.Floor ? a.Floor < b.Floor : a.Map < b.Map;
    });
    return floors;
}

// Recreates the tiles from layout and discovered, then refreshes everything that depends on them.
// Call it after any change to either one or to shownFloors; with no full map open it does nothing.
void MobileMapViews::RebuildTiles() {
    if (!worldViewport) return;
    tileLayer->Clear();
    worldTiles.clear();
    tileOrder.clear();

    // Bounds in 64-bit: origins and sizes come from the server and may sit anywhere in the int32 range.
    bool any = false;
    std::int64_t minX = 0, minY = 0, maxX = 0, maxY = 0;
    // The bounds cover undiscovered maps as well, so they do not shift as areas are found.
    for (const auto& [map, tile] : layout) {
        const GridSize size = MapSize(map);
        // An origin of 2147483000 with a width of 1000 already passes the int32 limit.
        const std::int64_t right = std::int64_t{tile.Origin.x} + size.width;
        const std::int64_t bottom = std::int64_t{tile.Origin.y} + size.height;
        minX = any ? std::min<std::int64_t>(minX, tile.Origin.x) : tile.Origin.x;
        minY = any ? std::min<std::int64_t>(minY, tile.Origin.y) : tile.Origin.y;
        maxX = any ? std::max(maxX, right) : right;
        maxY = any ? std::max(maxY, bottom) : bottom;
        any = true;
    }
    layoutBounds = {static_cast<float>(minX), static_cast<float>(minY), static_cast<float>(maxX - minX),
                    static_cast<float>(maxY - minY)};

    std::set<std::pair<std::int32_t, std::int32_t>> origins;
    for (const auto& [map, tile] : layout) {
        // Maps stacked as floors share an origin, and the set reduces them to one tile.
        if (discovered.contains(map)) origins.insert(Key(tile.Origin));
    }
    for (const auto& origin : origins) {
        const std::vector<MapTile> group = FloorsAt({origin.first, origin.second});
        auto has = [&](std::int32_t map) {
            return std::any_of(group.begin(), group.end(), [map](const MapTile& t) { return t.Map == map; });
        };
        // The group holds at least the discovered map that supplied this origin, so front is
        // valid.
        std::int32_t shown = group.front().Map;
        // The floor shown before wins, then the player's own floor, then the lowest. A remembered
        // floor that is no longer in the group is ignored.
        if (const auto remembered = shownFloors.find(origin); remembered != shownFloors.end() && has(remembered->second)) {
            shown = remembered->second;
        } else if (has(playerMap)) {
            shown = playerMap;
        }
        shownFloors[origin] = shown;
        ElementRef tile = MobileUi::Element("mobile-world-tile");
        tile->SetPickingMode(ui::PickingMode::Ignore);
        tile->Style().SetPosition(ui::Position::Absolute);
        tileLayer->Add(tile);
        // Only the shown floor is entered, so roads and markers on hidden floors of the same
        // origin are not drawn.
        worldTiles[shown] = tile;
        tileOrder.push_back(shown);
    }
    // The selected map may have left the layout or be on a hidden floor, and the footer looks it
    // up without checking.
    if (!HasTile(selectedMap)) selectedMap = 0;
    UpdateWorldViewport();
    RefreshWorldFooter();
}

// The result always lies between 0.05 and 1, which keeps the clamps against 1 valid. A 400 by 300
// view over bounds of 1000 by 500 fits at 0.4, and the 0.9 margin makes it 0.36. An empty layout
// pins the zoom to 1.
float MobileMapViews::MinimumZoom() const {
    if (layoutBounds.Empty()) return 1;
    if (!worldViewport) return 0.05f;
    const ui::Rect view = worldViewport->LayoutRect();
    if (view.Empty()) return 0.05f;
    const float fit = std::min(view.width / layoutBounds.width, view.height / layoutBounds.height);
    return std::clamp(0.9f * fit, 0.05f, 1.0f);
}

// Cell 5 of a map with origin 100 gives 105.5. Adding in double avoids integer overflow, and a map
// missing from the layout is treated as lying at the origin.
ui::Vec2 MobileMapViews::CellCentre(std::int32_t map, Cell cell) const {
    const auto tile = layout.find(map);
    const Cell origin = tile != layout.end() ? tile->second.Origin : Cell{};
    return {static_cast<float>(static_cast<double>(origin.x) + cell.x + 0.5),
            static_cast<float>(static_cast<double>(origin.y) + cell.y + 0.5)};
}

// Puts centre in the middle of the canvas, with zoom as pixels per cell. WorldPosition is the
// exact inverse, and the two must change together or taps would land beside what is drawn.
ui::Vec2 MobileMapViews::ViewPosition(ui::Vec2 plane) const {
    const ui::Rect view = worldViewport ? worldViewport->LayoutRect() : ui::Rect{};
    return (plane - centre) * zoom + ui::Vec2{view.width / 2, view.height / 2};
}

ui::Vec2 MobileMapViews::WorldPosition(ui::Vec2 point) const {
    const ui::Rect view = worldViewport ? worldViewport->LayoutRect() : ui::Rect{};
    return (point - ui::Vec2{view.width / 2, view.height / 2}) * (1 / zoom) + centre;
}

// Every change to centre, zoom, selection or canvas size ends here to take effect on the tiles.
void MobileMapViews::UpdateWorldViewport() {
    if (!worldViewport) return;
    // While following, this overwrites centre, so panning and zooming must turn followPlayer off
    // first. If the player's floor is not shown, the middle of the layout is used.
    if (followPlayer) {
        centre = HasTile(playerMap) ? CellCentre(playerMap, playerCell)
                                    : ui::Vec2{layoutBounds.x + layoutBounds.width / 2,
                                               layoutBounds.y + layoutBounds.height / 2};
    }
    // The minimum depends on the canvas and bounds, either of which may have changed since zoom
    // was set.
    zoom = std::clamp(zoom, MinimumZoom(), 1.0f);
    for (const auto& [map, tile] : worldTiles) {
        const MapTile& placed = layout.at(map);
        const GridSize size = MapSize(map);
        const ui::Vec2 at = ViewPosition({static_cast<float>(placed.Origin.x), static_cast<float>(placed.Origin.y)});
        tile->Style().SetLeft(ui::Length::Px(at.x));
        tile->Style().SetTop(ui::Length::Px(at.y));
        tile->Style().SetWidth(ui::Length::Px(zoom * static_cast<float>(size.width)));
        tile->Style().SetHeight(ui::Length::Px(zoom * static_cast<float>(size.height)));
        const bool selected = map == selectedMap;
        tile->EnableClass("mobile-world-selected", selected);
        MapArt& mapArt = ArtFor(map);
        // Only the selected tile asks for its terrain picture; without one it falls back to the
        // grid picture like the others.
        std::shared_ptr<const ui::Texture> picture = selected ? mapArt.Terrain() : nullptr;
        if (!picture) picture = mapArt.Grid();
        tile->Style().SetBackgroundImage(std::move(picture));
    }
    RedrawWorldLayers();
}

void MobileMapViews::RedrawWorldLayers() {
    if (worldRoads) worldRoads->MarkDirtyRepaint();
    if (worldMarkers) worldMarkers->MarkDirtyRepaint();
}

void MobileMapViews::RefreshWorldFooter() {
    if (!worldViewport) return;
    // Both buttons start hidden and are shown only by the cases below, so no early return leaves a
    // stale one visible.
    floorButton->SetDisplayed(false);
    walkButton->SetDisplayed(false);
    RefreshJourneyOption();
    if (selectedMap == 0) {
        worldStatus->SetText(!haveLayout           ? "Loading world map…"
                             : !worldTiles.empty() ? "Tap a discovered area."
                                                   : "No areas discovered yet.");
        return;
    }
    const std::vector<MapTile> floors = FloorsAt(layout.at(selectedMap).Origin);
    if (floors.size() > 1) {
        // The selected map is a shown tile and therefore in this list; as the second of three
        // floors it reads "Floor 2/3".
        const auto at = std::find_if(floors.begin(), floors.end(), [this](const MapTile& t) { return t.Map == selectedMap; });
        floorButton->SetText(Text::Format("Floor {0}/{1}", static_cast<std::int64_t>(at - floors.begin()) + 1,
                                          static_cast<std::int64_t>(floors.size())));
        floorButton->SetDisplayed(true);
    }
    if (travelUnlocked) {
        if (selectedMap == playerMap) {
            walkButton->SetText(MobileLanguage::Text("Walk here", "Marcher ici"));
            // Travelling to another map also needs a finished layout, because the route is planned
            // over its roads.
            walkButton->SetDisplayed(true);
        } else if (haveLayout) {
            walkButton->SetText(MobileLanguage::Text("Travel here", "Voyager ici"));
            walkButton->SetDisplayed(true);
        }
    }
    worldStatus->SetText(Text::Format("{0}  ({1}, {2})", MapName(selectedMap), selectedCell.x, selectedCell.y));
}

// Selects the tile and cell under a point of the canvas. A tap on empty space clears the
// selection.
void MobileMapViews::SelectAt(ui::Vec2 position) {
    const ui::Vec2 point = WorldPosition(position);
    selectedMap = 0;
    for (const std::int32_t map : tileOrder) {
        const MapTile& tile = layout.at(map);
        const GridSize size = MapSize(map);
        const double x = point.x - static_cast<double>(tile.Origin.x);
        const double y = point.y - static_cast<double>(tile.Origin.y);
        // Also skips a map of zero size, which would give the clamps below an upper limit of -1.
        if (x < 0 || y < 0 || x >= size.width || y >= size.height) continue;
        // The loop does not stop at the first hit: where tiles overlap, the one added last wins.
        selectedMap = map;
        // A point at 105.7 over an origin of 100 lies 5.7 cells in, which is cell 5.
        selectedCell = {std::clamp(static_cast<std::int32_t>(std::floor(x)), 0, size.width - 1),
                        std::clamp(static_cast<std::int32_t>(std::floor(y)), 0, size.height - 1)};
    }
    UpdateWorldViewport();
    RefreshWorldFooter();
}

void MobileMapViews::NextFloor() {
    if (!HasTile(selectedMap)) return;
    const Cell origin = layout.at(selectedMap).Origin;
    const std::vector<MapTile> floors = FloorsAt(origin);
    if (floors.size() <= 1) return;
    const auto at = std::find_if(floors.begin(), floors.end(), [this](const MapTile& t) { return t.Map == selectedMap; });
    // The last floor wraps round to the first.
    const MapTile& next = at == floors.end() || at + 1 == floors.end() ? floors.front() : *(at + 1);
    selectedMap = next.Map;
    const GridSize size = MapSize(selectedMap);
    // The next floor may be smaller than the one the cell was picked on.
    selectedCell = {std::clamp(selectedCell.x, 0, size.width - 1), std::clamp(selectedCell.y, 0, size.height - 1)};
    // Recorded before rebuilding; otherwise RebuildTiles would show the old floor again and then
    // clear the selection, as its map would have no tile.
    shownFloors[Key(origin)] = selectedMap;
    RebuildTiles();
}

void MobileMapViews::WalkToSelection() {
    if (!travelUnlocked || !HasTile(selectedMap)) return;
    // On the player's own map the window closes before the walk is requested. Any other map goes
    // through the travel prompt, which leaves the window open.
    if (selectedMap == playerMap) {
        const std::int32_t map = selectedMap;
        const Cell cell = selectedCell;
        CloseWorld();
        if (selectDestination_) selectDestination_(map, cell);
        return;
    }
    RequestWorldJourney();
}

// Keeps the plane point under oldPosition beneath newPosition. With a view 400 wide, centre 100
// and zoom 0.5, position 300 is plane 300; a ratio of 1.5 makes the zoom 0.75 and the centre 300 -
// 100 / 0.75, about 166.7, which maps 300 back to 300.
void MobileMapViews::ZoomAt(ui::Vec2 oldPosition, ui::Vec2 newPosition, float ratio) {
    // Must be read before zoom changes, since it relies on the old transform.
    const ui::Vec2 noted = WorldPosition(oldPosition);
    followPlayer = false;
    zoom = std::clamp(zoom * ratio, MinimumZoom(), 1.0f);
    const ui::Rect view = worldViewport->LayoutRect();
    centre = noted - (newPosition - ui::Vec2{view.width / 2, view.height / 2}) * (1 / zoom);
    UpdateWorldViewport();
}

void MobileMapViews::BindWorldGestures(ui::Element& viewport) {
    ui::Element* self = &viewport;
    auto distance = [](ui::Vec2 a, ui::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); };
    auto pan = [this](ui::Vec2 step) {
        followPlayer = false;
        // Screen pixels become cells by dividing by zoom: 20 pixels at 0.5 move the centre 40
        // cells, against the finger so that the map follows it.
        centre = centre - step * (1 / zoom);
        UpdateWorldViewport();
    };
    viewport.RegisterCallback<ui::PointerDownEvent>([this, self](ui::PointerDownEvent& event) {
        // At most two pointers are tracked, which the pinch code relies on when it looks for the
        // other one.
        if (event.button != 0 || mapPointers.size() >= 2) return;
        if (mapPointers.empty()) {
            gestureOrigin = event.localPosition;
            mapDragged = false;
        } else {
            // A second finger rules out a tap, so lifting either one after a pinch selects nothing
            // and the remaining finger goes on panning.
            mapDragged = true;
        }
        mapPointers[event.pointerId] = event.localPosition;
        self->CapturePointer(event.pointerId);
    });
    viewport.RegisterCallback<ui::PointerMoveEvent>([this, distance, pan](ui::PointerMoveEvent& event) {
        const auto tracked = mapPointers.find(event.pointerId);
        if (tracked == mapPointers.end()) return;
        const ui::Vec2 previous = tracked->second;
        const ui::Vec2 now = event.localPosition;
        // Stored even if the move is ignored below, so the next step is measured from here and the
        // map does not jump.
        tracked->second = now;
        if (mapPointers.size() == 2) {
            const auto other = std::find_if(mapPointers.begin(), mapPointers.end(),
                                            [&](const auto& entry) { return entry.first != event.pointerId; });
            const ui::Vec2 fixed = other->second;
            const float before = distance(previous, fixed);
            // Fingers nearly together would give a huge or undefined ratio.
            if (before < GestureDistance) return;
            // With one finger still at x 100 and the other moving from 200 to 220, the ratio is
            // 1.2 and the midpoint goes from 150 to 160, so a pinch zooms and pans at once.
            ZoomAt((previous + fixed) * 0.5f, (now + fixed) * 0.5f, distance(now, fixed) / before);
            return;
        }
        if (mapDragged) {
            pan(now - previous);
        } else if (distance(now, gestureOrigin) >= GestureDistance) {
            mapDragged = true;
            // The first step covers the whole distance since the press, so the map catches up with
            // the finger after the threshold.
            pan(now - gestureOrigin);
        }
    });
    viewport.RegisterCallback<ui::PointerUpEvent>([this, self](ui::PointerUpEvent& event) {
        const auto tracked = mapPointers.find(event.pointerId);
        if (tracked != mapPointers.end()) {
            // Erased before the release below, so a capture-out event for this pointer finds
            // nothing left to remove.
            mapPointers.erase(tracked);
            // A captured pointer can be lifted outside the canvas, which is not a selection.
            if (!mapDragged && self->LocalRect().Contains(event.localPosition)) SelectAt(event.localPosition);
        }
        self->ReleasePointer(event.pointerId);
    });
    viewport.RegisterCallback<ui::PointerCancelEvent>(
        [this](ui::PointerCancelEvent& event) { mapPointers.erase(event.pointerId); });
    // Without this a lost pointer would stay counted, and the next single finger would be taken
    // for a pinch.
    viewport.RegisterCallback<ui::PointerCaptureOutEvent>(
        [this](ui::PointerCaptureOutEvent& event) { mapPointers.erase(event.pointerId); });
    viewport.RegisterCallback<ui::WheelEvent>([this](ui::WheelEvent& event) {
        const float steps = std::clamp(event.delta.y, -3.0f, 3.0f);
        // A wheel delta of 10 is limited to 3 and gives 1.12 to the power of -3, about 0.71, so
        // one fast scroll cannot jump across the whole range.
        ZoomAt(event.localPosition, event.localPosition, std::pow(WheelStep, -steps));
        event.StopPropagation();
    });
}

void MobileMapViews::DrawDot(ui::Painter& painter, ui::Vec2 point, float radius, ui::Color color) {
    painter.BeginPath();
    // The rim is a larger disc painted first, leaving 1.4 pixels visible around the dot.
    painter.Circle(point, radius + 1.4f);
    painter.Fill(DotRim);
    painter.BeginPath();
    painter.Circle(point, radius);
    painter.Fill(color);
}

void MobileMapViews::DrawRoads(ui::Painter& painter) {
    // Only the part of a line over the viewport is drawn (from a dash boundary, so the dashes stay where they
    // would be): a road between far-apart cells would otherwise make millions of dashes nobody sees.
    const ui::Rect view = worldViewport ? worldViewport->LocalRect() : ui::Rect{};
    auto dashed = [&](ui::Vec2 from, ui::Vec2 to, ui::Color color, float width, float dash, float every) {
        const double dx = static_cast<double>(to.x) - from.x, dy = static_cast<double>(to.y) - from.y;
        const double length = std::hypot(dx, dy);
        // Written as a negated comparison so that NaN is refused along with lines shorter than a
        // pixel.
        if (!(length >= 1) || !std::isfinite(length)) return;
        // Liang-Barsky against the viewport grown by a dash, in distances along the line.
        double enter = 0, leave = length;
        const double margin = every;
        // Narrows the visible span by one edge. For a line from x -100 to 100 and a left edge at
        // -8, room is -92 and towards -200, so enter becomes 92. A line parallel to the edge is
        // either wholly inside it or rejected.
        auto clip = [&](double towards, double room) {
            if (towards == 0) return room >= 0;
            const double at = room / towards * length;
            if (towards < 0) {
                enter = std::max(enter, at);
            } else {
                leave = std::min(leave, at);
            }
            return true;
        };
        if (!clip(-dx, from.x - (view.x - margin)) || !clip(dx, view.Right() + margin - from.x) ||
            !clip(-dy, from.y - (view.y - margin)) || !clip(dy, view.Bottom() + margin - from.y) || enter >= leave) {
            return;
        }
        // Rounds down to a whole dash period: 92 with a period of 8 starts at 88. The margin of
        // one period keeps that extra piece off screen.
        enter = std::floor(enter / every) * every;
        auto along = [&](double d) {
            return ui::Vec2{static_cast<float>(from.x + dx * d / length), static_cast<float>(from.y + dy * d / length)};
        };
        painter.BeginPath();
        painter.MoveTo(along(enter));
        painter.LineTo(along(leave));
        ui::StrokeStyle style;
        style.width = width;
        style.dash = dash;
        style.gap = every - dash;
        painter.Stroke(color, style);
    };
    for (const MapRoad& road : roads) {
        // Both ends need a shown tile, so a road leading to an undiscovered map or hidden floor is
        // left out.
        if (!HasTile(road.Source.Map) || !HasTile(road.Destination.Map)) continue;
        dashed(ViewPosition(CellCentre(road.Source.Map, road.Source.Cell)),
               ViewPosition(CellCentre(road.Destination.Map, road.Destination.Cell)), RoadColor, 2, 4, 8);
    }
    if (!quickestJourney) return;
    for (const MobileJourneyLink& warp : worldWarps) {
        // Warps appear only in quickest mode, under the same rule as roads, and the dot marks the
        // end they start from.
        if (!HasTile(warp.Map) || !HasTile(warp.Destination)) continue;
        const ui::Vec2 from = ViewPosition(CellCentre(warp.Map, warp.Source));
        dashed(from, ViewPosition(CellCentre(warp.Destination, warp.Arrival)), WarpColor, 1.6f, 5, 9);
        painter.BeginPath();
        painter.Circle(from, 2.8f);
        painter.Fill(WarpColor);
    }
}

void MobileMapViews::DrawWorldMarkers(ui::Painter& painter) {
    for (const MapMarker& member : members) {
        if (HasTile(member.Map)) DrawDot(painter, ViewPosition(CellCentre(member.Map, member.Cell)), 4, MemberColor(member.Kind));
    }
    if (HasTile(playerMap)) DrawDot(painter, ViewPosition(CellCentre(playerMap, playerCell)), 4.5f, {1, 1, 1, 1});
    // Drawn last so that the selection stays visible on top of the player or a member in the same
    // cell.
    if (HasTile(selectedMap)) DrawDot(painter, ViewPosition(CellCentre(selectedMap, selectedCell)), 3.5f, SelectionColor);
}

void MobileMapViews::AddWorldJourneyOptions(ui::Element& footer) {
    journeyKind = MobileUi::Action("", [this] {
        quickestJourney = !quickestJourney;
        // The footer refresh also rewrites this button's label; the roads need their own repaint
        // because the warps appear or vanish with the mode.
        RefreshWorldFooter();
        if (worldRoads) worldRoads->MarkDirtyRepaint();
    }, "mobile-map-button");
    footer.Add(journeyKind);
}

void MobileMapViews::RefreshJourneyOption() {
    if (!journeyKind) return;
    journeyKind->SetText(quickestJourney ? MobileLanguage::Text("Quickest", "Plus rapide")
                                         : MobileLanguage::Text("On foot", "À pied"));
    // The choice matters only for a trip to another map, so it is hidden in every other case.
    journeyKind->SetDisplayed(travelUnlocked && haveLayout && selectedMap != 0 && selectedMap != playerMap);
}

std::optional<std::vector<MobileJourneyLink>> MobileMapViews::PlanWorldJourney(std::int32_t targetMap, Cell target) {
    // A map can be used only if it is placed, discovered and has content; the same test is handed
    // on for the links between the two ends.
    const auto available = [this](std::int32_t map) {
        return layout.contains(map) && discovered.contains(map) && MobileWorld::HasMapContent(map);
    };
    // With either end unavailable, planning stops before any links are built.
    if (!available(playerMap) || !available(targetMap)) return std::nullopt;
    std::vector<MobileJourneyLink> roadLinks;
    roadLinks.reserve(roads.size());
    for (const MapRoad& road : roads) {
        // Roads are converted to the link type of the warps, with zero in the last three values,
        // so the planner receives both in one form.
        roadLinks.emplace_back(road.Source.Map, road.Source.Cell, road.Destination.Map, road.Destination.Cell, 0, 0, 0);
    }
    return JourneyPlanner::PlanWorldJourney(
        JourneyPlanner::JourneyLinks(roadLinks, worldWarps, quickestJourney, available), playerMap, playerCell,
        targetMap, target);
}

void MobileMapViews::RequestWorldJourney() {
    if (!overlay) return;
    // The confirm button captures these copies and the route, so it starts exactly the trip
    // described in the prompt even if the selection or layout changes meanwhile.
    const std::int32_t map = selectedMap;
    const Cell cell = selectedCell;
    const std::optional<std::vector<MobileJourneyLink>> route = PlanWorldJourney(map, cell);
    if (!route) {
        if (worldStatus) {
            worldStatus->SetText(MobileLanguage::Text("No route through discovered areas.",
                                                      "Aucun itinéraire dans les zones découvertes."));
        }
        return;
    }
    // A second request replaces the open prompt instead of stacking another on it.
    if (journeyPrompt) journeyPrompt->RemoveFromHierarchy();
    journeyPrompt = MobileUi::Element("game-menu-overlay");
    ElementRef window = MobileUi::Element("window game-window");
    window->Style().SetWidth(ui::Length::Px(400));
    ElementRef body = MobileUi::Element("game-window-body");
    const auto wrapped = [](std::string text) {
        auto label = MobileUi::PlainText(std::move(text), "");
        label->Style().SetWhiteSpace(ui::WhiteSpace::Normal);
        return label;
    };
    body->Add(wrapped(MobileLanguage::Text("Travel to ", "Voyager jusqu'à ") + MapName(map) + MobileLanguage::Text("?", " ?") +
                      "\n" + JourneyPlanner::RouteSummary(*route)));
    LabelRef error = wrapped("");
    body->Add(error);
    ElementRef actions = MobileUi::Element("actions");
    // The raw pointer is enough because the label sits in the same prompt body as the button that
    // uses it.
    ui::Label* errorLabel = error.get();
    actions->Add(MobileUi::Action(MobileLanguage::Text("Travel", "Voyager"), [this, map, cell, route = *route, errorLabel] {
        // Without a startJourney handler, or when it refuses, the prompt stays open with the
        // message so the player can try again or cancel. On success, closing the window removes
        // the prompt with it.
        if (startJourney && startJourney(map, cell, route)) {
            CloseWorld();
            return;
        }
        errorLabel->SetText(MobileLanguage::Text(
            "Travel is unavailable here. Check your gold and current activity.",
            "Le voyage est indisponible ici. Vérifiez votre or et votre activité actuelle."));
    }, "mobile-map-button"));
    actions->Add(MobileUi::Action(MobileLanguage::Text("Cancel", "Annuler"), [this] {
        if (journeyPrompt) journeyPrompt->RemoveFromHierarchy();
        journeyPrompt.reset();
    }, "mobile-map-button"));
    body->Add(actions);
    window->Add(body);
    journeyPrompt->Add(window);
    overlay->Add(journeyPrompt);
}

}  // namespace quorvel
