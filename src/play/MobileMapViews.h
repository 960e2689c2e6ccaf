#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/GamePacket.h"
#include "app/UiRefs.h"
#include "platform/ui/Geometry.h"
#include "play/MobileJourneyLink.h"
#include "world/ActorKey.h"
#include "world/Cell.h"

namespace quorvel::ui {
class Painter;
class ScheduledItem;
class Texture;
}  // namespace quorvel::ui

namespace quorvel {

// Every map view: the minimap in the HUD's top corner with its markers and gestures (tap to walk, hold to
// enlarge), the world map window with its layout, roads and floors, and the party pings drawn on the minimap.
// Main thread only.
class MobileMapViews {
public:
    static constexpr std::string_view ArtPath = "Quorvel/Navigation/";
    static constexpr std::string_view StyleSheetPath = "Quorvel/MobileNavigation";
    static constexpr std::string_view MarkerAtlasPath = "Quorvel/Navigation/markers";
    static constexpr std::int32_t DefaultMapSize = 128;
    static constexpr int MinimapHoldMilliseconds = 450;
    static constexpr float MinimapSide = 124;
    static constexpr float ExpandedMinimapSide = 248;
    // A press that moves this far (squared, in pixels) is a drag, never a tap.
    static constexpr float DragDistanceSquared = 100;
    // Pinch and drag thresholds of the world map, in pixels.
    static constexpr float GestureDistance = 8;
    static constexpr double PingLifetime = 8;
    static constexpr double PingTickSeconds = 0.08;
    static constexpr double PingPulseSeconds = 1.1;

    enum class MinimapGlyph : std::int32_t {
        Portal = 0,
        Timespace = 1,
        CompletedTimespace = 2,
        HeroTimespace = 3,
        Shop = 4,
        Character = 5,
        Player = 6,
    };
    // Atlas rectangles (x, y, width, height) of each glyph, from the atlas's top-left corner.
    static constexpr std::array<std::array<int, 4>, 7> MarkerFrames{{
        {45, 0, 7, 9},
        {54, 0, 8, 9},
        {54, 10, 8, 9},
        {63, 10, 8, 9},
        {62, 0, 9, 9},
        {0, 13, 5, 5},
        {12, 13, 10, 5},
    }};
    // The player glyph's rotation by direction code, clockwise on screen from pointing west.
    static constexpr std::array<float, 8> PlayerAngles{90, 180, 270, 0, 45, 135, 225, -45};
    static constexpr ui::Color WhiteMarker{1, 1, 1, 1};
    static constexpr ui::Color PartyMarker{1, 1, 0, 1};

    struct GridSize {
        std::int32_t width = 0;
        std::int32_t height = 0;
        friend bool operator==(const GridSize&, const GridSize&) = default;
    };
    struct MapMarker {
        std::int32_t Map = 0;
        ::quorvel::Cell Cell;
        std::int32_t Kind = 0;
        friend bool operator==(const MapMarker&, const MapMarker&) = default;
    };
    struct MapTile {
        std::int32_t Map = 0;
        ::quorvel::Cell Origin;  // where the map's top-left cell lies on the world plane
        std::int32_t Floor = 0;
        friend bool operator==(const MapTile&, const MapTile&) = default;
    };
    struct MapRoad {
        MapMarker Source;
        MapMarker Destination;
        friend bool operator==(const MapRoad&, const MapRoad&) = default;
    };
    // The pictures of one map, each loaded on first use and remembered even when absent.
    struct MapArt {
        std::string path;
        std::optional<std::shared_ptr<const ui::Texture>> mini;
        std::optional<std::shared_ptr<const ui::Texture>> grid;
        std::optional<std::shared_ptr<const ui::Texture>> terrain;
        std::shared_ptr<const ui::Texture> Mini();
        std::shared_ptr<const ui::Texture> Grid();
        std::shared_ptr<const ui::Texture> Terrain();
    };
    struct PartyPing {
        std::int32_t kind = 0;
        ::quorvel::Cell cell;
        double received = 0;
        std::string sender;
    };

    using SendPacket = std::function<void(const std::string&)>;
    using SelectDestination = std::function<void(std::int32_t map, Cell cell)>;
    using RealTime = std::function<double()>;

    // `sendPacket` reaches the game connection when there is one, `selectDestination` walks the player to a
    // cell of the map, `realTime` is the real time since start-up in seconds.
    explicit MobileMapViews(SendPacket sendPacket = {}, SelectDestination selectDestination = {},
                            RealTime realTime = {});
    ~MobileMapViews();
    MobileMapViews(const MobileMapViews&) = delete;
    MobileMapViews& operator=(const MobileMapViews&) = delete;

    // --- the object and the minimap ---
    // The world map described by the new design when true, the classic one when false.
    bool UseNewWorldMap = true;
    std::map<std::int32_t, MapArt> art;
    std::int32_t artRevision = 0;
    std::map<std::int32_t, std::string> names;
    std::map<std::int32_t, GridSize> mapSizes;
    ElementRef page;
    ElementRef minimap;
    ElementRef minimapSide;
    ElementRef minimapImage;
    ButtonRef minimapName;

    std::shared_ptr<ui::ScheduledItem> longPress;
    int minimapPointer = -1;
    ui::Vec2 minimapPress;
    std::int64_t minimapPressTimestamp = 0;  // milliseconds
    double minimapPressTime = 0;
    bool minimapHeld = false;
    bool minimapDragged = false;
    bool expanded = false;

    std::int32_t playerMap = 0;
    Cell playerCell;
    std::int32_t playerDirection = 2;

    std::set<std::pair<std::int32_t, std::int32_t>> localPortals;
    std::map<std::int32_t, std::pair<Cell, MinimapGlyph>> timespaces;
    std::map<ActorKey, Cell> markerActors;
    std::set<ActorKey> shopOwners;
    std::set<std::int32_t> partyIds;
    std::map<std::int32_t, MapMarker> questTargets;
    std::optional<std::shared_ptr<const ui::Texture>> markerAtlas;

    // The minimap on a new HUD page, the one on the page before taken away.
    void Attach(const ElementRef& hudPage);
    // A new map: the world map and a press on the minimap end, and the minimap draws the map entered.
    void ShowOnNewMap();
    // Puts an element at the top of the minimap's side column.
    void AttachNoticeStrip(const ElementRef& strip);
    // Puts the quest tracker at the end of the minimap's side column.
    void AttachQuestTracker(const ElementRef& tracker);
    void SetPlayer(std::int32_t map, Cell cell);
    void SetPlayerDirection(std::int32_t direction);
    void ShowPublicMinimap(bool visible);
    // Every in-world packet: the minimap's markers, then the world map's own packets.
    void HandlePacket(const GamePacket& fields);
    void HandleMinimapMarkers(const GamePacket& fields);
    // An actor the server moved or teleported.
    void MoveActor(std::int32_t type, std::int32_t id, Cell cell);
    void Reset();

    GridSize MapSize(std::int32_t map);
    std::string MapName(std::int32_t map);
    static Cell CellAt(ui::Vec2 position, ui::Vec2 drawSize, GridSize grid);
    bool TryGetQuestDestination(Cell& cell);
    MapArt& ArtFor(std::int32_t map);

    // --- the world map ---
    std::map<std::int32_t, MapTile> layout;
    std::set<std::int32_t> discovered;
    std::vector<MapRoad> roads;
    std::vector<MapMarker> members;
    std::vector<MobileJourneyLink> worldWarps;
    bool receivingLayout = false;
    bool haveLayout = false;
    bool travelUnlocked = false;
    bool quickestJourney = false;

    ElementRef overlay;
    ElementRef worldViewport;
    ElementRef worldRoads;
    ElementRef tileLayer;
    ElementRef worldMarkers;
    LabelRef worldStatus;
    ButtonRef floorButton;
    ButtonRef walkButton;
    ButtonRef journeyKind;
    ElementRef journeyPrompt;

    std::map<std::int32_t, ElementRef> worldTiles;
    std::vector<std::int32_t> tileOrder;  // maps of worldTiles in the order their elements were added
    std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> shownFloors;
    ui::Rect layoutBounds;
    ui::Vec2 centre;
    float zoom = 1;
    bool followPlayer = true;
    std::int32_t selectedMap = 0;
    Cell selectedCell;
    std::map<int, ui::Vec2> mapPointers;
    ui::Vec2 gestureOrigin;
    bool mapDragged = false;

    void OpenWorld();
    void CloseWorld();
    void RebuildTiles();
    void UpdateWorldViewport();
    void RefreshWorldFooter();
    void SelectAt(ui::Vec2 position);
    void NextFloor();
    void WalkToSelection();
    void ZoomAt(ui::Vec2 oldPosition, ui::Vec2 newPosition, float ratio);
    float MinimumZoom() const;
    ui::Vec2 CellCentre(std::int32_t map, Cell cell) const;
    ui::Vec2 ViewPosition(ui::Vec2 plane) const;
    ui::Vec2 WorldPosition(ui::Vec2 view) const;
    // The discovered tiles whose origin is exactly this one, by floor, then map.
    std::vector<MapTile> FloorsAt(Cell origin) const;
    // The travel option of the world map's footer: walking roads only, or roads and teleports.
    void AddWorldJourneyOptions(ui::Element& footer);
    void RefreshJourneyOption();
    // The route from the player's cell to `target` on `targetMap` through the available maps; none without one.
    std::optional<std::vector<MobileJourneyLink>> PlanWorldJourney(std::int32_t targetMap, Cell target);
    // The travel prompt for the selection on another map: the route's size and cost, confirm or cancel.
    void RequestWorldJourney();
    // Hands a confirmed route to the journey runner; false when it refuses to start.
    std::function<bool(std::int32_t map, Cell cell, const std::vector<MobileJourneyLink>& route)> startJourney;

    // --- party pings ---
    std::map<std::uint32_t, PartyPing> minimapPings;
    ElementRef pingLayer;
    std::shared_ptr<ui::ScheduledItem> animatePings;
    ElementRef pingInput;
    ButtonRef cancelPing;
    std::function<bool()> allowPing;
    std::int32_t pingKind = 0;
    int pingPointer = -1;
    ui::Vec2 pingPress;

    static std::string PartyPingName(std::int32_t kind);
    static ui::Color PingColor(std::int32_t kind);
    bool ArmPartyPing(std::int32_t kind, std::function<bool()> permission);
    void CancelPartyPing();
    void ClearPartyPingState();
    void ReadPartyPing(const GamePacket& fields);

private:
    void ReadNames();
    void CancelMinimapPress();
    void BindMinimapPress(ui::Element& image);
    void ExpandMinimap();
    void ApplyMinimapSize();
    void RefreshMinimap();
    void RedrawMinimap();
    void ClearLocalMarkers();
    void MoveMarkerActor(ActorKey actor, Cell cell, bool spawned);
    bool HasActorMarker(ActorKey actor) const;
    void DrawMinimap(ui::Painter& painter, const ui::Rect& rect);
    void DrawGlyph(ui::Painter& painter, ui::Vec2 point, MinimapGlyph glyph, float scale, ui::Color tint,
                   float angle);
    static void DrawDiamond(ui::Painter& painter, ui::Vec2 point, float radius, ui::Color color);
    ui::Vec2 MinimapPoint(Cell cell, ui::Vec2 drawSize);

    bool HandleWorldPacket(const GamePacket& fields);
    void BindWorldGestures(ui::Element& viewport);
    void DrawRoads(ui::Painter& painter);
    void DrawWorldMarkers(ui::Painter& painter);
    static void DrawDot(ui::Painter& painter, ui::Vec2 point, float radius, ui::Color color);
    bool HasTile(std::int32_t map) const { return worldTiles.contains(map); }
    void RedrawWorldLayers();

    void AttachPartyPingLayer();
    void TickPartyPings();
    void HoverPartyPing(ui::Vec2 local);
    void DrawPartyPings(ui::Painter& painter, const ui::Rect& rect);
    ui::Vec2 PingPosition(Cell cell, ui::Vec2 layerSize);
    double Now() const { return realTime_ ? realTime_() : 0; }
    void Send(const std::string& packet) const {
        if (sendPacket_) sendPacket_(packet);
    }

    SendPacket sendPacket_;
    SelectDestination selectDestination_;
    RealTime realTime_;
    ElementRef pingHoverElement_;  // the image the hover handlers are on
    std::array<std::uint32_t, 4> pingHandlers_{};
    std::array<std::uint32_t, 2> pingHoverHandlers_{};
};

}  // namespace quorvel
