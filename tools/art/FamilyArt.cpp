/*
 * Draws small vector pictures with a Painter and saves each as a PNG through WritePicture: a
 * status sheet, a strip of class badges, nine progress badges and two presence marks.
 * WriteFamilyArt is the entry point; it creates both folders first and then passes a drawing
 * callback for each picture. The progress badges come from a table that pairs a file number with a
 * colour group and a glyph function. The helpers lay shapes from back to front, so the order of
 * the calls decides what stays visible.
 */
#include "art/FamilyArt.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "art/ArtKit.h"

namespace quorvel::art {
namespace {

using namespace palette;

// The two marks sit in the sheet's bottom right corner: 170 + 18 = 188 leaves one unit before the
// offline mark at 189, which ends at 207 of 208, and 389 + 18 = 407 of 408.
constexpr Vec2 StatusSheet{208, 408};
constexpr float StatusTop = 389;
constexpr float StatusSize = 18;
constexpr float OnlineLeft = 170;
constexpr float OfflineLeft = 189;
// A step of 16 with a badge of 12 leaves 4 units between neighbours, so the fifth badge covers x
// 64 to 76 of the 80 wide strip.
constexpr float ClassStep = 16;
constexpr float ClassSize = 12;

// A round presence mark: a lit green gem, or a dark grey one, in a box of `size` at `origin`.
void DrawPresence(Painter& painter, Vec2 origin, float size, bool online) {
    const Vec2 centre{origin.x + size / 2, origin.y + size / 2};
    // With half of the 0.08 × size rim the mark reaches 0.42 × size from the centre and stays
    // inside its box; at size 18 that is 7.56 of 9 units.
    const float radius = size * 0.38f;
    // The glow comes first, so the disc covers its middle and a soft halo remains.
    if (online) Glow(painter, centre, {size / 2, size / 2}, Rgb(120, 255, 150, 0.45f));
    painter.BeginPath();
    painter.Circle(centre, radius);
    painter.Fill(online ? Rgb(62, 200, 96) : Rgb(84, 90, 104));
    painter.BeginPath();
    // The highlight sits up and left; its farthest point is about 0.77 of the radius from the
    // centre, so it stays on the disc.
    painter.Circle({centre.x - radius * 0.3f, centre.y - radius * 0.3f}, radius * 0.35f);
    painter.Fill(online ? Rgb(200, 255, 210, 0.8f) : Rgb(150, 156, 168, 0.6f));
    painter.BeginPath();
    painter.Circle(centre, radius);
    painter.Stroke(online ? Rgb(20, 70, 34) : Rgb(30, 34, 42), {.width = size * 0.08f});
}

// A class badge: a coloured disc with the class's mark in ink (adventurer star, swordsman blade, archer arrow,
// mage orb, martial artist fist).
void DrawClass(Painter& painter, int index) {
    // The index must be 0 to 4 and is not checked: it selects the colour, the column in the strip
    // and the mark.
    const std::array<Color, 5> Colors{Rgb(150, 128, 90), Rgb(170, 60, 52), Rgb(60, 140, 80), Rgb(80, 80, 170),
                                      Rgb(200, 130, 40)};
    const float x = ClassStep * static_cast<float>(index);
    const Vec2 c{x + ClassSize / 2, ClassSize / 2};
    painter.BeginPath();
    painter.Circle(c, 5.6f);
    painter.Fill(Colors[static_cast<std::size_t>(index)]);
    // This path serves whichever case follows; a case that draws a second shape has to begin
    // another one.
    painter.BeginPath();
    switch (index) {
        case 0:
            painter.Polygon(std::vector<Vec2>{{c.x, c.y - 3.5f},
                                              {c.x + 1, c.y - 1},
                                              {c.x + 3.5f, c.y - 1},
                                              {c.x + 1.5f, c.y + 0.8f},
                                              {c.x + 2.2f, c.y + 3.4f},
                                              {c.x, c.y + 2},
                                              {c.x - 2.2f, c.y + 3.4f},
                                              {c.x - 1.5f, c.y + 0.8f},
                                              {c.x - 3.5f, c.y - 1},
                                              {c.x - 1, c.y - 1}});
            painter.Fill(Ink);
            break;
        case 1:
            painter.Polygon(std::vector<Vec2>{
                {c.x + 3, c.y - 3.6f}, {c.x + 3.6f, c.y - 3}, {c.x - 2, c.y + 2.6f}, {c.x - 2.6f, c.y + 2}});
            painter.Fill(Ink);
            break;
        case 2:
            painter.MoveTo({c.x - 3, c.y + 3});
            painter.LineTo({c.x + 3, c.y - 3});
            painter.Stroke(Ink, {.width = 1.1f});
            // The shaft is an open line that is stroked, so the arrowhead needs its own path to be
            // filled.
            painter.BeginPath();
            painter.Polygon(std::vector<Vec2>{{c.x + 3.8f, c.y - 3.8f}, {c.x + 3.2f, c.y}, {c.x, c.y - 3.2f}});
            painter.Fill(Ink);
            break;
        case 3:
            painter.Circle(c, 2.4f);
            painter.Fill(Rgb(210, 220, 255));
            break;
        default:
            painter.RoundedRectangle({c.x - 2.8f, c.y - 2.4f, 5.6f, 4.8f}, 1.4f);
            painter.Fill(Ink);
            break;
    }
    // The rim goes on last to cover the disc's edge and the arrow's tip near it. Radius 5.6 plus
    // half of 0.8 gives 6, exactly half of ClassSize.
    painter.BeginPath();
    painter.Circle(c, 5.6f);
    painter.Stroke(Gold, {.width = 0.8f});
}

// The progress icons are badges of 32 units, written at 2 pixels a unit.
constexpr float BadgeUnits = 32;
// Half of BadgeUnits, written out. The glyphs below also use literal coordinates in this 32 unit
// square, so a new badge size means redrawing them.
constexpr Vec2 BadgeCentre{16, 16};

void Shape(Painter& painter, std::vector<Vec2> points, Color fill) {
    painter.BeginPath();
    painter.Polygon(points);
    painter.Fill(fill);
}

// A blade from `hilt` towards `tip`, with a cross-guard and a grip behind the hilt.
void Sword(Painter& painter, Vec2 hilt, Vec2 tip) {
    // Hilt and tip must differ, since the direction is divided by their distance. For hilt (10,
    // 22) and tip (25, 7) the length is about 21.2, unit is (0.71, -0.71) and side is (0.71,
    // 0.71).
    const Vec2 along{tip.x - hilt.x, tip.y - hilt.y};
    const float length = std::hypot(along.x, along.y);
    const Vec2 unit{along.x / length, along.y / length};
    const Vec2 side{-unit.y, unit.x};
    // Turns a distance along the blade and one across it into picture coordinates, so the same
    // shape fits any direction. With the hilt and tip above, at(-4.6, 0) is about (6.7, 25.3), the
    // grip's far end.
    const auto at = [&](float forward, float across) {
        return Vec2{hilt.x + unit.x * forward + side.x * across, hilt.y + unit.y * forward + side.y * across};
    };
    Shape(painter, {at(0, -1.3f), at(length - 2.6f, -1.3f), at(length, 0), at(length - 2.6f, 1.3f), at(0, 1.3f)},
          Rgb(222, 228, 238));
    StrokeLine(painter, at(0, -3.6f), at(0, 3.6f), GoldBright, 1.8f);
    StrokeLine(painter, at(-0.6f, 0), at(-4.6f, 0), Rgb(120, 72, 40), 2);
}

// A five-pointed star of outer radius `radius` around `centre`.
void Star(Painter& painter, Vec2 centre, float radius, Color fill) {
    std::vector<Vec2> points;
    // Ten corners, 36 degrees apart, alternate between the outer radius and 0.45 of it. y grows
    // downwards, so -Pi / 2 puts the first at the top: for radius 10 around (16, 16) they start at
    // (16, 6) and about (18.6, 12.4).
    for (int i = 0; i < 10; ++i) {
        const float angle = -Pi / 2 + Pi * static_cast<float>(i) / 5;
        const float r = i % 2 == 0 ? radius : radius * 0.45f;
        points.push_back({centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)});
    }
    Shape(painter, points, fill);
}

// A person's head and shoulders, `scale` 1 being a full badge's figure.
void Figure(Painter& painter, Vec2 head, float scale, Color fill) {
    // The head ends 3.4 × scale below its centre and the shoulders start at 4.5 × scale, which
    // keeps a narrow gap between them.
    FillCircle(painter, head, 3.4f * scale, fill);
    painter.BeginPath();
    painter.MoveTo({head.x - 6 * scale, head.y + 11 * scale});
    painter.QuadraticCurveTo({head.x - 6 * scale, head.y + 4.5f * scale}, {head.x, head.y + 4.5f * scale});
    painter.QuadraticCurveTo({head.x + 6 * scale, head.y + 4.5f * scale}, {head.x + 6 * scale, head.y + 11 * scale});
    painter.ClosePath();
    painter.Fill(fill);
}

// The blades run along the badge's diagonals and cross at its centre (16, 16), where the second
// sword covers the first.
void DrawHunt(Painter& painter) {
    Sword(painter, {10, 22}, {25, 7});
    Sword(painter, {22, 22}, {7, 7});
}

void DrawGather(Painter& painter) {
    painter.BeginPath();
    painter.MoveTo({9, 24});
    // The second curve ends on the first point, so the leaf closes without ClosePath.
    painter.QuadraticCurveTo({7, 9}, {24, 7});
    painter.QuadraticCurveTo({26, 22}, {9, 24});
    painter.Fill(Rgb(104, 200, 96));
    StrokeLine(painter, {8, 26}, {21, 11}, Rgb(30, 92, 40), 1.3f);
    StrokeLine(painter, {14, 19}, {13, 13}, Rgb(30, 92, 40), 0.9f);
    StrokeLine(painter, {17, 16}, {21, 16}, Rgb(30, 92, 40), 0.9f);
}

void DrawDelivery(Painter& painter) {
    FillRounded(painter, {8, 10, 16, 13}, 1.5f, Rgb(176, 124, 70));
    // The lid overlaps the top 2 units of the box and stands out 1 unit on each side.
    FillRounded(painter, {7, 8, 18, 4}, 1, Rgb(204, 152, 92));
    StrokeLine(painter, {16, 8}, {16, 23}, Rgb(240, 222, 180), 2);
    StrokeRounded(painter, {8, 10, 16, 13}, 1.5f, Rgb(92, 58, 30), 0.8f);
}

void DrawFounding(Painter& painter) {
    StrokeLine(painter, {10, 6}, {10, 27}, Rgb(150, 104, 60), 1.8f);
    FillCircle(painter, {10, 5.5f}, 1.4f, GoldBright);
    // The corner at (21, 12.5) is pulled in from x 25 and gives the flag its notched end.
    Shape(painter, {{11, 7}, {25, 8}, {21, 12.5f}, {25, 17}, {11, 17}}, Rgb(196, 58, 52));
    Star(painter, {16.5f, 12}, 2.6f, GoldBright);
}

void DrawLevel(Painter& painter) {
    Star(painter, BadgeCentre, 10, GoldBright);
    Star(painter, BadgeCentre, 5, Rgb(255, 240, 196));
}

void DrawMembers(Painter& painter) {
    Figure(painter, {11, 11}, 0.85f, Rgb(150, 180, 230));
    Figure(painter, {21, 11}, 0.85f, Rgb(150, 180, 230));
    // The front figure is drawn last so that it overlaps the two behind it.
    Figure(painter, {16, 13}, 1, Ink);
}

void DrawExperience(Painter& painter) {
    // Kept in a variable because the same outline is first filled and then stroked.
    const std::vector<Vec2> arrow{{16, 5}, {25, 15}, {20, 15}, {20, 26}, {12, 26}, {12, 15}, {7, 15}};
    Shape(painter, arrow, Rgb(110, 220, 140));
    painter.BeginPath();
    painter.Polygon(arrow);
    painter.Stroke(Rgb(30, 96, 52), {.width = 1, .join = ui::LineJoin::Round});
}

void DrawStorage(Painter& painter) {
    FillRounded(painter, {7, 13, 18, 12}, 1.5f, Rgb(150, 96, 52));
    FillRounded(painter, {7, 8, 18, 6}, 2.5f, Rgb(178, 118, 64));
    // The band hides the seam where lid and body overlap, and the clasp then covers the band.
    StrokeLine(painter, {7, 14}, {25, 14}, GoldDeep, 1.4f);
    FillRounded(painter, {14.2f, 12, 3.6f, 5}, 0.8f, GoldBright);
    StrokeRounded(painter, {7, 8, 18, 17}, 2, Rgb(80, 48, 24), 0.8f);
}

void DrawGold(Painter& painter) {
    FillCircle(painter, {18, 18}, 7.5f, GoldDeep);
    FillCircle(painter, {14, 14}, 8, Gold);
    StrokeCircle(painter, {14, 14}, 5.5f, GoldBright, 1.2f);
    Star(painter, {14, 14}, 3.2f, GoldBright);
}

// One badge per progress icon number; the tab it belongs to picks the badge's colour.
struct ProgressIcon {
    // Becomes the file name, so 4 is written as 4.png.
    int number;
    int tab;  // 0 missions, 1 achievements, 2 bonuses
    void (*glyph)(Painter&);
};

constexpr ProgressIcon ProgressIcons[] = {
    {1, 0, DrawHunt},    {2, 0, DrawGather},     {3, 0, DrawDelivery}, {4, 1, DrawFounding}, {5, 1, DrawLevel},
    {6, 1, DrawMembers}, {7, 2, DrawExperience}, {8, 2, DrawStorage},  {9, 2, DrawGold},
};

void DrawProgressBadge(Painter& painter, const ProgressIcon& icon) {
    const std::array<Color, 3> Grounds{Rgb(120, 46, 40), Rgb(54, 62, 128), Rgb(28, 96, 92)};
    // The tab is an unchecked index, so a table row may hold only 0, 1 or 2.
    const Color ground = Grounds[static_cast<std::size_t>(icon.tab)];
    const Rect badge{1, 1, BadgeUnits - 2, BadgeUnits - 2};
    FillRounded(painter, badge, 5, ground);
    Glow(painter, {16, 8}, {15, 10}, Rgb(255, 255, 255, 0.22f));
    icon.glyph(painter);
    // The rim follows the glyph to keep the border unbroken. Centred 1 unit in and 1.4 wide, it
    // stops 0.3 units short of the picture's edge.
    StrokeRounded(painter, badge, 5, Gold, 1.4f);
}

}  // namespace

void WriteFamilyArt(const std::filesystem::path& folder) {
    const std::filesystem::path family = folder / "Family";
    const std::filesystem::path friends = folder / "Friends";
    // Folders that already exist are accepted; a failure throws before any picture is written.
    std::filesystem::create_directories(family);
    std::filesystem::create_directories(friends);
    WritePicture(StatusSheet, 1, family / "status.png", [](Painter& painter) {
        DrawPresence(painter, {OnlineLeft, StatusTop}, StatusSize, true);
        DrawPresence(painter, {OfflineLeft, StatusTop}, StatusSize, false);
    });
    WritePicture({ClassStep * 5, ClassSize}, 1, family / "classes.png", [](Painter& painter) {
        for (int index = 0; index < 5; ++index) DrawClass(painter, index);
    });
    for (const ProgressIcon& icon : ProgressIcons) {
        // 32 units at scale 2 give 64 × 64 pixels. Holding icon by reference works because it
        // refers to the table at namespace scope.
        WritePicture({BadgeUnits, BadgeUnits}, 2, family / (std::to_string(icon.number) + ".png"),
                     [&icon](Painter& painter) { DrawProgressBadge(painter, icon); });
    }
    // DrawPresence derives its sizes from the box, so the sheet's mark is reused here at 24 units,
    // or 48 × 48 pixels.
    WritePicture({24, 24}, 2, friends / "online.png", [](Painter& p) { DrawPresence(p, {0, 0}, 24, true); });
    WritePicture({24, 24}, 2, friends / "offline.png", [](Painter& p) { DrawPresence(p, {0, 0}, 24, false); });
}

}  // namespace quorvel::art
