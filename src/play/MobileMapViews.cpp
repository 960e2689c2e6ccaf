/*
 * Keeps the minimap: builds its elements on the HUD page, picks its picture, tracks markers from
 * server packets and turns presses into destinations. Packets and SetPlayer update the marker
 * collections and ask for a repaint; DrawMinimap later reads those collections, so no drawing
 * happens while a packet is handled. Markers tied to one map are dropped when SetPlayer sees a new
 * map, while party ids and quest targets outlive the change. Pictures come through a per-map cache
 * emptied whenever the content revision moves. Attach must run before the notice strip or quest
 * tracker can be added.
 */
#include "play/MobileMapViews.h"

#include <algorithm>
#include <cmath>

#include "app/MobileLanguage.h"
#include "app/MobileLocalizedContent.h"
#include "app/MobileUi.h"
#include "content/MobileContentAssets.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScheduledItem.h"
#include "platform/ui/Texture.h"
#include "platform/ui/controls/Button.h"

namespace quorvel {

namespace {

std::shared_ptr<const ui::Texture> LoadOnce(std::optional<std::shared_ptr<const ui::Texture>>& slot,
                                            const std::string& path) {
    // The slot tests whether a load was tried, not whether it succeeded. A missing picture is
    // remembered as null and not looked for again until the cache entry goes.
    if (!slot) slot = MobileContentAssets::LoadTexture(path);
    return *slot;
}

// A cell from two consecutive fields; none when either does not parse.
std::optional<Cell> ReadCell(const GamePacket& fields, std::size_t first) {
    const auto x = fields.TryInt(first);
    const auto y = fields.TryInt(first + 1);
    if (!x || !y) return std::nullopt;
    return Cell{*x, *y};
}

}  // namespace

std::shared_ptr<const ui::Texture> MobileMapViews::MapArt::Mini() {
    return LoadOnce(mini, path + ".mini");
}
std::shared_ptr<const ui::Texture> MobileMapViews::MapArt::Grid() {
    return LoadOnce(grid, path + ".grid");
}
std::shared_ptr<const ui::Texture> MobileMapViews::MapArt::Terrain() {
    return LoadOnce(terrain, path + ".terrain");
}

MobileMapViews::MobileMapViews(SendPacket sendPacket, SelectDestination selectDestination, RealTime realTime)
    : sendPacket_(std::move(sendPacket)),
      selectDestination_(std::move(selectDestination)),
      realTime_(std::move(realTime)) {
    ReadNames();
}

MobileMapViews::~MobileMapViews() = default;

// Fills names and mapSizes once, from the constructor. Without the text asset both stay empty, and
// MapName and MapSize use their fallbacks.
void MobileMapViews::ReadNames() {
    const auto text = MobileContentAssets::LoadBuiltIn(std::string(ArtPath) + "names", AssetType::Text);
    if (!text) return;
    for (const std::string& line : Text::Split(*text, '\n')) {
        // id, name, width, height: split at the first three tabs only, so the last part keeps any further tab.
        std::vector<std::string> parts;
        std::size_t start = 0;
        // A line "7, tab, Harbour, tab, 120, tab, 80" gives three parts here and "80" as the last
        // one below. A line with fewer than three tabs ends with fewer than four parts and is
        // skipped.
        while (parts.size() < 3) {
            const std::size_t tab = line.find('\t', start);
            if (tab == std::string::npos) break;
            parts.push_back(line.substr(start, tab - start));
            start = tab + 1;
        }
        parts.push_back(line.substr(start));
        if (parts.size() != 4) continue;
        const auto id = Text::TryParseInt(parts[0]);
        if (!id) continue;
        // Name and size are taken independently: a line with an empty name still supplies a size,
        // and one with an unreadable size still supplies a name.
        if (!parts[1].empty()) names[*id] = parts[1];
        const auto width = Text::TryParseInt(parts[2]);
        const auto height = Text::TryParseInt(parts[3]);
        // Sizes must be positive because MinimapPoint divides by them.
        if (width && height && *width > 0 && *height > 0) mapSizes[*id] = {*width, *height};
    }
}

// Gives the cache entry for a map, creating it with its path only; the pictures load when first
// asked for. Don't hold the reference across another call, as a changed content revision clears
// the cache and leaves it dangling.
MobileMapViews::MapArt& MobileMapViews::ArtFor(std::int32_t map) {
    if (MobileContentAssets::Revision() != artRevision) {
        art.clear();
        artRevision = MobileContentAssets::Revision();
    }
    auto [found, added] = art.try_emplace(map);
    if (added) found->second.path = std::string(ArtPath) + std::to_string(map);
    return found->second;
}

MobileMapViews::GridSize MobileMapViews::MapSize(std::int32_t map) {
    if (const auto known = mapSizes.find(map); known != mapSizes.end()) return known->second;
    // The grid picture has one pixel per cell, so its pixel size serves as the map's size when the
    // names asset gives none.
    if (const auto grid = ArtFor(map).Grid()) return {grid->Width(), grid->Height()};
    return {DefaultMapSize, DefaultMapSize};
}

// Tries the localized message first, then the names asset, then a numbered text such as "Map 7",
// so the title is not left empty for an unknown map.
std::string MobileMapViews::MapName(std::int32_t map) {
    std::string localized = MobileLocalizedContent::Message(Text::Format("MAP_NAME_{0}", map));
    if (!localized.empty()) return localized;
    if (const auto known = names.find(map); known != names.end()) return known->second;
    return Text::Format(MobileLanguage::Text("Map {0}", "Carte {0}"), map);
}

// Turns a point inside the drawn map into a cell. With 160 cells drawn 200 wide, 100 gives 100 *
// 160 / 200 = cell 80; the far edge at 200 gives 160 and is held to 159.
Cell MobileMapViews::CellAt(ui::Vec2 position, ui::Vec2 drawSize, GridSize grid) {
    // Computed in double: a map as wide as an int32 allows still gives a cell inside it.
    auto axis = [](float at, float size, std::int32_t cells) {
        // Written as a negated comparison so that a NaN size also ends here, as does an element
        // not laid out yet with size 0.
        if (cells <= 0 || !(size > 0)) return 0;
        const double cell = std::floor(static_cast<double>(at) * cells / size);
        // Points left of or above the map, and NaN, become cell 0 before the cast, which is
        // undefined for values an int32 can't hold.
        if (!(cell >= 0)) return 0;
        return static_cast<std::int32_t>(std::min(cell, static_cast<double>(cells - 1)));
    };
    return {axis(position.x, drawSize.x, grid.width), axis(position.y, drawSize.y, grid.height)};
}

void MobileMapViews::Attach(const ElementRef& hudPage) {
    // Attaching again replaces the earlier minimap. What was added to the old side column goes
    // with it and has to be attached anew.
    if (minimap) minimap->RemoveFromHierarchy();
    page = hudPage;
    if (auto sheet = MobileUi::LoadStyleSheet(StyleSheetPath)) page->AddStyleSheet(std::move(sheet));

    // These containers let touches through to the game underneath; the title button and the map
    // image are the parts that react.
    auto passThrough = [](std::string_view classes) {
        ElementRef element = MobileUi::Element(classes);
        element->SetPickingMode(ui::PickingMode::Ignore);
        return element;
    };
    minimap = passThrough("mobile-minimap");
    minimapSide = passThrough("mobile-minimap-side");
    ElementRef header = passThrough("mobile-minimap-header");
    ElementRef frame = passThrough("mobile-minimap-frame");
    minimapName = MobileUi::Action("", [this] { OpenWorld(); }, "mobile-minimap-name");
    minimapName->SetName("minimap-title");
    // Map names come from content and are shown literally, so markup characters in one are not
    // interpreted.
    minimapName->SetRichText(false);
    header->Add(minimapName);
    minimapImage = MobileUi::Element("mobile-minimap-image");
    minimapImage->SetCustomDraw([this](ui::Painter& painter, const ui::Rect& rect) { DrawMinimap(painter, rect); });
    frame->Add(minimapImage);
    minimap->Add(minimapSide);
    minimap->Add(header);
    minimap->Add(frame);

    BindMinimapPress(*minimapImage);
    page->Add(minimap);
    ShowOnNewMap();
}

// Closes the world view and abandons a press in progress before resizing, so a finger still down
// from the old map can't choose a cell on the new one.
void MobileMapViews::ShowOnNewMap() {
    CloseWorld();
    CancelMinimapPress();
    ApplyMinimapSize();
    RefreshMinimap();
}

void MobileMapViews::AttachNoticeStrip(const ElementRef& strip) {
    // Inserted at the front while the quest tracker is appended, so the strip stays above it
    // whichever is attached first.
    if (minimapSide) minimapSide->Insert(0, strip);
}

void MobileMapViews::AttachQuestTracker(const ElementRef& tracker) {
    if (minimapSide) minimapSide->Add(tracker);
}

void MobileMapViews::ShowPublicMinimap(bool visible) {
    if (minimap) minimap->SetDisplayed(visible);
}

void MobileMapViews::ApplyMinimapSize() {
    if (!minimapImage) return;
    const float side = expanded ? ExpandedMinimapSide : MinimapSide;
    minimapImage->Style().SetWidth(ui::Length::Px(side));
    minimapImage->Style().SetHeight(ui::Length::Px(side));
    RedrawMinimap();
}

void MobileMapViews::RefreshMinimap() {
    if (minimapName) minimapName->SetText(MapName(playerMap));
    if (!minimapImage) return;
    std::shared_ptr<const ui::Texture> picture;
    if (playerMap > 0) {
        MapArt& mapArt = ArtFor(playerMap);
        picture = mapArt.Mini();
        // The detailed grid stands in when a map has no mini picture. With neither, or with no map
        // known, a null picture replaces the previous background.
        if (!picture) picture = mapArt.Grid();
    }
    minimapImage->Style().SetBackgroundImage(std::move(picture));
}

void MobileMapViews::RedrawMinimap() {
    if (minimapImage) minimapImage->MarkDirtyRepaint();
}

void MobileMapViews::SetPlayer(std::int32_t map, Cell cell) {
    if (map == playerMap && cell == playerCell) return;
    if (map == playerMap) {
        playerCell = cell;
        // On the same map only the world view's position or layers need work; tiles and the title
        // stay as they are.
        if (followPlayer) {
            UpdateWorldViewport();
        } else {
            RedrawWorldLayers();
        }
    } else {
        // The new map must be stored first, since RefreshMinimap reads playerMap for the title and
        // picture.
        playerMap = map;
        playerCell = cell;
        ClearLocalMarkers();
        RefreshMinimap();
        RebuildTiles();
    }
    RedrawMinimap();
}

void MobileMapViews::SetPlayerDirection(std::int32_t direction) {
    // The direction indexes PlayerAngles when drawing, so values outside 0 to 7 are dropped and
    // the last good one stays.
    if (direction < 0 || direction > 7 || direction == playerDirection) return;
    playerDirection = direction;
    RedrawMinimap();
}

// Drops what belongs to one map's cells and actors. Party ids stay because they name people, and
// quest targets stay because each carries its own map.
void MobileMapViews::ClearLocalMarkers() {
    ClearPartyPingState();
    localPortals.clear();
    timespaces.clear();
    markerActors.clear();
    shopOwners.clear();
}

void MobileMapViews::CancelMinimapPress() {
    if (longPress) longPress->Pause();
    longPress.reset();
    // -1 means no pointer is tracked; the move, up and cancel handlers then ignore late events of
    // the old press.
    minimapPointer = -1;
}

void MobileMapViews::ExpandMinimap() {
    // Marks the press as used, so letting go after the size change doesn't also choose a
    // destination.
    minimapHeld = true;
    expanded = !expanded;
    ApplyMinimapSize();
}

void MobileMapViews::BindMinimapPress(ui::Element& image) {
    // The image owns these callbacks, so it outlives every call of theirs.
    ui::Element* self = &image;
    image.RegisterCallback<ui::PointerDownEvent>([this, self](ui::PointerDownEvent& event) {
        // One press at a time: a second finger or another button is ignored until the tracked
        // pointer is released or cancelled.
        if (minimapPointer >= 0 || event.button != 0) return;
        minimapPointer = event.pointerId;
        minimapPress = event.position;
        minimapPressTimestamp = std::llround(event.timestamp * 1000);
        minimapPressTime = Now();
        minimapHeld = false;
        minimapDragged = false;
        // Capture keeps the move and release coming here even when the pointer leaves the image.
        self->CapturePointer(event.pointerId);
        longPress = self->Schedule([this] { ExpandMinimap(); }, MinimapHoldMilliseconds / 1000.0);
    });
    image.RegisterCallback<ui::PointerMoveEvent>([this](ui::PointerMoveEvent& event) {
        if (event.pointerId != minimapPointer || minimapDragged) return;
        const ui::Vec2 step = event.position - minimapPress;
        // Small movements still count as a tap or hold. Past the limit the press is a drag for
        // good: the hold timer stops, and the release neither resizes nor selects.
        if (step.x * step.x + step.y * step.y < DragDistanceSquared) return;
        minimapDragged = true;
        if (longPress) longPress->Pause();
    });
    image.RegisterCallback<ui::PointerUpEvent>([this, self](ui::PointerUpEvent& event) {
        if (event.pointerId != minimapPointer) return;
        if (!minimapHeld && !minimapDragged) {
            const bool longByEvents = std::llround(event.timestamp * 1000) - minimapPressTimestamp >=
                                      MinimapHoldMilliseconds;
            const bool longByClock = Now() - minimapPressTime >= MinimapHoldMilliseconds / 1000.0;
            // The scheduled item may not have run yet when the finger lifts after a long hold.
            // Measuring by event times and by the clock catches that, and ExpandMinimap sets
            // minimapHeld, which blocks the selection below.
            if (longByEvents || longByClock) ExpandMinimap();
        }
        const ui::Rect bounds = self->WorldBound();
        if (!minimapHeld && !minimapDragged && playerMap > 0 && bounds.Contains(event.position) &&
            selectDestination_) {
            const ui::Vec2 local = event.position - ui::Vec2{bounds.x, bounds.y};
            selectDestination_(playerMap, CellAt(local, {bounds.width, bounds.height}, MapSize(playerMap)));
        }
        // Forget the pointer before releasing it: a capture-out event raised by the release then
        // no longer matches.
        CancelMinimapPress();
        self->ReleasePointer(event.pointerId);
    });
    image.RegisterCallback<ui::PointerCancelEvent>([this](ui::PointerCancelEvent& event) {
        if (event.pointerId == minimapPointer) CancelMinimapPress();
    });
    image.RegisterCallback<ui::PointerCaptureOutEvent>([this](ui::PointerCaptureOutEvent& event) {
        if (event.pointerId == minimapPointer) CancelMinimapPress();
    });
}

void MobileMapViews::HandlePacket(const GamePacket& fields) {
    HandleMinimapMarkers(fields);
    HandleWorldPacket(fields);
}

void MobileMapViews::HandleMinimapMarkers(const GamePacket& fields) {
    const std::string& header = fields.Header();
    const std::size_t count = fields.Count();
    if (header == "gp") {
        if (count <= 2) return;
        const auto cell = ReadCell(fields, 1);
        if (!cell) return;
        // Repeated portals leave the set unchanged and cost no repaint.
        if (localPortals.insert({cell->x, cell->y}).second) RedrawMinimap();
    } else if (header == "wp") {
        if (count <= 4) return;
        const auto cell = ReadCell(fields, 1);
        const auto id = fields.TryInt(3);
        const auto kind = fields.TryInt(4);
        if (!cell || !id || !kind) return;
        // Kinds 8 and up draw as hero, 0, 1 and 5 as plain, and the rest, such as 3, as completed.
        const MinimapGlyph glyph = *kind >= 8                                 ? MinimapGlyph::HeroTimespace
                                   : *kind == 0 || *kind == 1 || *kind == 5 ? MinimapGlyph::Timespace
                                                                              : MinimapGlyph::CompletedTimespace;
        const std::pair<Cell, MinimapGlyph> stone{*cell, glyph};
        auto [found, added] = timespaces.try_emplace(*id, stone);
        if (!added && found->second == stone) return;
        found->second = stone;
        RedrawMinimap();
    } else if (header == "in") {
        if (count <= 6) return;
        const auto type = fields.TryInt(1);
        if (type != 1 && type != 2) return;
        // The two actor types place their fields differently: type 1 has its id in field 4 and
        // cell in 5 and 6, type 2 its id in 3 and cell in 4 and 5.
        const auto id = fields.TryInt(*type == 1 ? 4 : 3);
        const auto cell = ReadCell(fields, *type == 1 ? 5 : 4);
        if (!id || !cell) return;
        MoveMarkerActor({*type, *id}, *cell, true);
    } else if (header == "out") {
        if (count <= 2) return;
        const auto type = fields.TryInt(1);
        const auto id = fields.TryInt(2);
        if (!type || !id) return;
        const ActorKey actor{*type, *id};
        // Must be worked out before the erasures, because HasActorMarker reads shopOwners.
        const bool marked = HasActorMarker(actor) && markerActors.contains(actor);
        shopOwners.erase(actor);
        markerActors.erase(actor);
        if (marked) RedrawMinimap();
    } else if (header == "pidx") {
        if (count <= 1) return;
        // The list is replaced whole. Entries look like "1.204", which adds id 204; other prefixes
        // are skipped, and "-1" in field 1 leaves the party empty.
        partyIds.clear();
        if (fields[1] != "-1") {
            for (std::size_t i = 2; i < count; ++i) {
                const std::string& entry = fields[i];
                if (!entry.starts_with("1.")) continue;
                if (const auto id = Text::TryParseInt(std::string_view(entry).substr(2))) partyIds.insert(*id);
            }
        }
        RedrawMinimap();
    } else if (header == "shop" || header == "shopi") {
        if (count <= 4) return;
        const auto type = fields.TryInt(1);
        if (type != 1 && type != 2) return;
        const auto id = fields.TryInt(2);
        if (!id) return;
        const ActorKey actor{*type, *id};
        // For type 1 a "0" in field 3 removes the shop; otherwise it is added. The result says
        // whether the set really changed, which decides about the repaint.
        const bool changed = *type == 1 && fields[3] == "0" ? shopOwners.erase(actor) > 0
                                                             : shopOwners.insert(actor).second;
        if (changed && markerActors.contains(actor)) RedrawMinimap();
    } else if (header == "c_map" || header == "mapout") {
        ClearPartyPingState();
    } else if (header == "mapclear") {
        ClearPartyPingState();
        localPortals.clear();
        timespaces.clear();
        RedrawMinimap();
    } else if (header == "target") {
        if (count <= 4) return;
        const auto cell = ReadCell(fields, 1);
        const auto map = fields.TryInt(3);
        const auto id = fields.TryInt(4);
        // The upper bound can't be settled here, as the target may lie on another map;
        // TryGetQuestDestination checks it against the player's map.
        if (!cell || !map || !id || cell->x < 0 || cell->y < 0 || *map <= 0 || *id <= 0) return;
        questTargets[*id] = {*map, *cell, 0};
        RedrawMinimap();
    } else if (header == "targetoff") {
        if (count <= 4) return;
        const auto id = fields.TryInt(4);
        if (id && questTargets.erase(*id) > 0) RedrawMinimap();
    } else if (header == "party_ping") {
        ReadPartyPing(fields);
    }
}

void MobileMapViews::MoveActor(std::int32_t type, std::int32_t id, Cell cell) {
    if (type == 1 || type == 2) MoveMarkerActor({type, id}, cell, false);
}

void MobileMapViews::MoveMarkerActor(ActorKey actor, Cell cell, bool spawned) {
    const auto known = markerActors.find(actor);
    if (known != markerActors.end() && known->second == cell) return;
    // A move for an actor not seen spawning is ignored, so a late move after "out" or a map change
    // doesn't bring its marker back.
    if (known == markerActors.end() && !spawned) return;
    markerActors[actor] = cell;
    if (HasActorMarker(actor)) RedrawMinimap();
}

// Other actors are still tracked in markerActors without being drawn, so their cell is known if
// they open a shop or join the party later.
bool MobileMapViews::HasActorMarker(ActorKey actor) const {
    return shopOwners.contains(actor) || (actor.type == 1 && partyIds.contains(actor.id));
}

bool MobileMapViews::TryGetQuestDestination(Cell& cell) {
    if (playerMap <= 0 || questTargets.empty()) return false;
    const GridSize size = MapSize(playerMap);
    for (const auto& [id, target] : questTargets) {
        // Takes the first target on the player's map that fits inside it; targets elsewhere wait
        // until the player gets there.
        if (target.Map != playerMap || target.Cell.x >= size.width || target.Cell.y >= size.height) continue;
        cell = target.Cell;
        return true;
    }
    return false;
}

// The half cell puts the marker at the middle of its cell: cell 10 of 100 drawn 200 wide gives
// 10.5 * 200 / 100 = 21, which CellAt turns back into 10.
ui::Vec2 MobileMapViews::MinimapPoint(Cell cell, ui::Vec2 drawSize) {
    const GridSize size = MapSize(playerMap);
    return {static_cast<float>((cell.x + 0.5) * drawSize.x / size.width),
            static_cast<float>((cell.y + 0.5) * drawSize.y / size.height)};
}

void MobileMapViews::DrawMinimap(ui::Painter& painter, const ui::Rect& rect) {
    // Loaded at the first draw and kept even when null, so a missing atlas means no markers rather
    // than a load per repaint.
    if (!markerAtlas) markerAtlas = MobileContentAssets::LoadBuiltInTexture(MarkerAtlasPath);
    if (!*markerAtlas || playerMap <= 0 || !minimapImage) return;
    const ui::Rect content = minimapImage->ContentRect();
    const ui::Vec2 origin{content.x, content.y};
    const ui::Vec2 size{content.width, content.height};
    const float scale = expanded ? 2.0f : 1.0f;
    auto at = [&](Cell cell) { return origin + MinimapPoint(cell, size); };

    // Later markers cover earlier ones, so the order matters: the player is drawn above portals,
    // shops and party, and the quest diamond above the player.
    for (const auto& [x, y] : localPortals) {
        DrawGlyph(painter, at({x, y}), MinimapGlyph::Portal, scale, WhiteMarker, 0);
    }
    for (const auto& [id, stone] : timespaces) DrawGlyph(painter, at(stone.first), stone.second, scale, WhiteMarker, 0);
    for (const ActorKey& owner : shopOwners) {
        if (const auto cell = markerActors.find(owner); cell != markerActors.end()) {
            DrawGlyph(painter, at(cell->second), MinimapGlyph::Shop, scale, WhiteMarker, 0);
        }
    }
    for (const std::int32_t id : partyIds) {
        const auto cell = markerActors.find(ActorKey{1, id});
        // A party member on the player's own cell is left out.
        if (cell == markerActors.end() || cell->second == playerCell) continue;
        DrawGlyph(painter, at(cell->second), MinimapGlyph::Character, scale, PartyMarker, 0);
    }
    for (const MapMarker& member : members) {
        if (member.Kind != 2 || member.Map != playerMap) continue;
        DrawGlyph(painter, at(member.Cell), MinimapGlyph::Character, scale, {70 / 255.f, 140 / 255.f, 1, 1}, 0);
    }
    DrawGlyph(painter, at(playerCell), MinimapGlyph::Player, scale, WhiteMarker,
              PlayerAngles[static_cast<std::size_t>(playerDirection)]);
    Cell quest;
    if (TryGetQuestDestination(quest)) {
        // A dark diamond under a slightly smaller bright one leaves a rim, 1 wide normally and 2
        // when expanded.
        DrawDiamond(painter, at(quest), 4 * scale, {26 / 255.f, 16 / 255.f, 0, 1});
        DrawDiamond(painter, at(quest), 3 * scale, {1, 206 / 255.f, 74 / 255.f, 1});
    }
}

// Draws one atlas frame centred on the point, sized by its pixels times scale: a frame 16 wide at
// scale 2 covers 32. The atlas must be non-null, which DrawMinimap checks beforehand.
void MobileMapViews::DrawGlyph(ui::Painter& painter, ui::Vec2 point, MinimapGlyph glyph, float scale, ui::Color tint,
                               float angle) {
    const ui::Texture& atlas = **markerAtlas;
    const auto& [x, y, w, h] = MarkerFrames[static_cast<std::size_t>(glyph)];
    const float atlasWidth = static_cast<float>(atlas.Width());
    const float atlasHeight = static_cast<float>(atlas.Height());
    const float halfWidth = 0.5f * scale * static_cast<float>(w);
    const float halfHeight = 0.5f * scale * static_cast<float>(h);
    // Texture rows run downward here, so the frame's top row is at v = y / height.
    const float u0 = static_cast<float>(x) / atlasWidth, u1 = static_cast<float>(x + w) / atlasWidth;
    const float v0 = static_cast<float>(y) / atlasHeight, v1 = static_cast<float>(y + h) / atlasHeight;
    const float radians = angle * 3.14159265358979f / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians);
    auto corner = [&](float cx, float cy, float u, float v) {
        // Rotates around the centre. At 90 degrees the top-left corner (-h, -h) lands on (h, -h),
        // so positive angles turn clockwise with y running down.
        return ui::MeshVertex{{point.x + cx * c - cy * s, point.y + cx * s + cy * c}, {u, v}, tint};
    };
    const ui::MeshVertex vertices[4] = {corner(-halfWidth, -halfHeight, u0, v0), corner(halfWidth, -halfHeight, u1, v0),
                                        corner(halfWidth, halfHeight, u1, v1), corner(-halfWidth, halfHeight, u0, v1)};
    // Two triangles sharing the diagonal from the top-left to the bottom-right corner.
    static constexpr std::uint32_t Indices[6] = {0, 1, 2, 2, 3, 0};
    painter.DrawMesh(&atlas, vertices, Indices);
}

void MobileMapViews::DrawDiamond(ui::Painter& painter, ui::Vec2 point, float radius, ui::Color color) {
    const ui::Vec2 points[4] = {point + ui::Vec2{0, radius}, point + ui::Vec2{radius, 0}, point - ui::Vec2{0, radius},
                                point - ui::Vec2{radius, 0}};
    painter.BeginPath();
    painter.Polygon(points);
    painter.Fill(color);
}

// Clears what one session gathered, so the next starts without the old player, party, quests or
// world layout. Names and map sizes come from content and are kept.
void MobileMapViews::Reset() {
    CloseWorld();
    CancelMinimapPress();
    ClearPartyPingState();
    // The minimap stays built on the HUD page for its next session, shown as it was built.
    if (minimap) minimap->SetDisplayed(true);
    expanded = false;
    art.clear();
    playerMap = 0;
    playerCell = {};
    playerDirection = 2;
    ClearLocalMarkers();
    partyIds.clear();
    questTargets.clear();
    layout.clear();
    roads.clear();
    worldWarps.clear();
    discovered.clear();
    members.clear();
    travelUnlocked = false;
    receivingLayout = false;
    haveLayout = false;
}

}  // namespace quorvel
