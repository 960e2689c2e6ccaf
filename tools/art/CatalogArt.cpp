/*
 * Draws the catalog's pictures from vector shapes and writes them as PNG files: item icons,
 * monster and NPC portraits, skill icons, and target and buff badges. The writer at the end walks
 * the catalogs and gives WritePicture a callback for each picture; the callback picks a drawing by
 * the entry's Art value and takes its colours from the entry. Small helpers build a path and paint
 * it, usually with an edge in a darker shade of the fill, and the drawings are composed from them.
 * Coordinates are literals in the space of their picture, 64, 128 or 48 units wide. Later shapes
 * cover earlier ones, so the order of calls is the layering.
 */
#include "art/CatalogArt.h"

#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "art/ActorArt.h"
#include "art/ArtKit.h"
#include "catalogs/CatalogData.h"

namespace quorvel::art {
namespace {

using catalogs::Art;

// The item drawings use literal coordinates around the centre 32, 32. This constant sets the
// picture's size and the pivot for Turned, but it does not scale the drawings, so changing it
// alone would leave them off centre.
constexpr int IconSize = 64;
// Portraits are laid out around 64, 64, again with literals; DrawBust receives the size as an
// argument.
constexpr int PortraitSize = 128;
// Badges are laid out around 24, 24.
constexpr int BadgeSize = 48;

// The dark of eyes, nostrils and mask slits. It is separate from palette::Ink, which needs its
// namespace named.
const Color Ink = Rgb(28, 22, 30);

// Shade keeps the alpha, so a translucent fill such as the potion glass gets an equally
// translucent edge.
Color Edge(Color fill) {
    return Shade(fill, 0.5f);
}

// Works on the path the caller has already built and uses it twice. The fill comes first so that
// it does not cover the inner part of the line.
void Outline(Painter& p, Color fill, Color line, float width = 1.6f) {
    p.Fill(fill);
    p.Stroke(line, {.width = width, .join = ui::LineJoin::Round, .cap = ui::LineCap::Round});
}

// Starts its own path, so a path the caller was still building is lost. The edge colour is derived
// from the fill; callers that want another line colour use Outline directly.
void Shape(Painter& p, std::vector<Vec2> points, Color fill, float width = 1.6f) {
    p.BeginPath();
    p.Polygon(points);
    Outline(p, fill, Edge(fill), width);
}

// The points start at the right and, as y grows downwards, run clockwise on screen. The first
// point is not repeated at the end. With 48 segments they lie 7.5 degrees apart; with 6 the result
// is a hexagon, which the Cellon case uses on purpose.
std::vector<Vec2> Ellipse(Vec2 c, float rx, float ry, int segments = 48) {
    std::vector<Vec2> points;
    for (int i = 0; i < segments; ++i) {
        // Both operands are converted before dividing; integer division would give 0 for each i
        // and put all points in one place.
        const float a = 2 * Pi * float(i) / float(segments);
        points.push_back({c.x + std::cos(a) * rx, c.y + std::sin(a) * ry});
    }
    return points;
}

void Oval(Painter& p, Vec2 c, float rx, float ry, Color fill, float width = 1.6f) {
    Shape(p, Ellipse(c, rx, ry), fill, width);
}

// Fills the current path, outlined in a darker shade when `width` is above 0.
void Finish(Painter& p, Color fill, float width) {
    // A width of 0 gives a flat shape without an edge, used for details such as pupils, studs and
    // inner flames.
    if (width > 0)
        Outline(p, fill, Edge(fill), width);
    else
        p.Fill(fill);
}

void Disc(Painter& p, Vec2 c, float r, Color fill, float width = 1.6f) {
    p.BeginPath();
    p.Circle(c, r);
    Finish(p, fill, width);
}

void Box(Painter& p, const Rect& r, float radius, Color fill, float width = 1.6f) {
    p.BeginPath();
    p.RoundedRectangle(r, radius);
    Outline(p, fill, Edge(fill), width);
}

void Line(Painter& p, Vec2 a, Vec2 b, Color color, float width) {
    p.BeginPath();
    p.MoveTo(a);
    p.LineTo(b);
    p.Stroke(color, {.width = width, .cap = ui::LineCap::Round});
}

// A soft white shine on a rounded surface.
void Shine(Painter& p, Vec2 c, float rx, float ry, float alpha = 0.45f) {
    p.BeginPath();
    p.Polygon(Ellipse(c, rx, ry));
    p.Fill(Rgb(255, 255, 255, alpha));
}

// A star of `points` tips between the two radii.
std::vector<Vec2> Star(Vec2 c, float outer, float inner, int points, float turn = 0) {
    std::vector<Vec2> out;
    for (int i = 0; i < points * 2; ++i) {
        // Even steps are tips and odd ones notches, half a tip's spacing apart. Subtracting a
        // quarter turn puts the first tip straight up. With 5 points the tips are 72 degrees apart
        // and the notches 36 degrees from them. The turn is in radians, while Turned takes
        // degrees.
        const float a = Pi * float(i) / float(points) - Pi / 2 + turn;
        const float r = i % 2 == 0 ? outer : inner;
        out.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    return out;
}

void Sparkle(Painter& p, Vec2 c, float r) {
    p.BeginPath();
    // The inner radius is 0.28 of the outer, so a sparkle of radius 6 has notches at 1.68 and
    // reads as a thin four-pointed glint.
    p.Polygon(Star(c, r, r * 0.28f, 4));
    p.Fill(Rgb(255, 252, 236, 0.95f));
}

// Drawing in a frame turned clockwise about the picture's centre.
template <class Draw>
void Turned(Painter& p, float degrees, float size, Draw draw) {
    // The calls apply to a point in reverse order: it is moved so that the centre is the origin,
    // turned, then moved back. With size 64 and 45 degrees, a sword tip at 32, 4 lands at about
    // 51.8, 12.2, towards the upper right corner. Restore ends the turn, so later shapes use plain
    // coordinates again and successive turns do not add up.
    p.Save();
    p.Translate({size / 2, size / 2});
    p.Rotate(degrees);
    p.Translate({-size / 2, -size / 2});
    draw();
    p.Restore();
}

// The scale works around c: the tip is 26 * s above it and the base 26 * s below, so s = 1 at 32,
// 32 covers y 6 to 58. The left side's control points differ from the right's, which makes the
// flame slightly lopsided. The edge width is not multiplied by s.
void Flame(Painter& p, Vec2 c, float s, Color fill, float width) {
    p.BeginPath();
    p.MoveTo({c.x, c.y - 26 * s});
    p.BezierCurveTo({c.x + 12 * s, c.y - 12 * s}, {c.x + 20 * s, c.y}, {c.x + 14 * s, c.y + 14 * s});
    p.QuadraticCurveTo({c.x + 8 * s, c.y + 26 * s}, {c.x, c.y + 26 * s});
    p.QuadraticCurveTo({c.x - 8 * s, c.y + 26 * s}, {c.x - 14 * s, c.y + 14 * s});
    p.BezierCurveTo({c.x - 20 * s, c.y}, {c.x - 10 * s, c.y - 10 * s}, {c.x, c.y - 26 * s});
    p.ClosePath();
    Finish(p, fill, width);
}

// Reaches 20 * s above c, 21 * s below and 14 * s to either side. The control points on both sides
// of each join lie on one line, so the outline is smooth except at the sharp tip.
void Droplet(Painter& p, Vec2 c, float s, Color fill, float width) {
    p.BeginPath();
    p.MoveTo({c.x, c.y - 20 * s});
    p.BezierCurveTo({c.x + 6 * s, c.y - 8 * s}, {c.x + 14 * s, c.y}, {c.x + 14 * s, c.y + 8 * s});
    p.BezierCurveTo({c.x + 14 * s, c.y + 16 * s}, {c.x + 7 * s, c.y + 21 * s}, {c.x, c.y + 21 * s});
    p.BezierCurveTo({c.x - 7 * s, c.y + 21 * s}, {c.x - 14 * s, c.y + 16 * s}, {c.x - 14 * s, c.y + 8 * s});
    p.BezierCurveTo({c.x - 14 * s, c.y}, {c.x - 6 * s, c.y - 8 * s}, {c.x, c.y - 20 * s});
    p.ClosePath();
    Finish(p, fill, width);
}

// The flat underside is one quadratic curve whose control point at 26 * s pulls it down to 20 * s
// below c. At the slime's scale of 1.8 around y 76, the body covers about y 36 to 112, and the
// face has to fit inside that.
void Blob(Painter& p, Vec2 c, float s, Color fill, float width) {
    p.BeginPath();
    p.MoveTo({c.x - 22 * s, c.y + 14 * s});
    p.BezierCurveTo({c.x - 24 * s, c.y - 6 * s}, {c.x - 12 * s, c.y - 22 * s}, {c.x, c.y - 22 * s});
    p.BezierCurveTo({c.x + 12 * s, c.y - 22 * s}, {c.x + 24 * s, c.y - 6 * s}, {c.x + 22 * s, c.y + 14 * s});
    p.QuadraticCurveTo({c.x, c.y + 26 * s}, {c.x - 22 * s, c.y + 14 * s});
    p.ClosePath();
    Outline(p, fill, Edge(fill), width);
}

// A straight blade pointing up, hilt down; `tip` is where the point starts.
void Blade(Painter& p, Color blade, Color hilt, float tip) {
    // The shoulders follow the tip while the lower end stays at y 42, so a tip of 4 gives a sword
    // blade 38 long and a tip of 18 a dagger blade of 24. The hilt is the same for both.
    Shape(p, {{28, tip + 9}, {32, tip}, {36, tip + 9}, {36, 42}, {28, 42}}, blade);
    Line(p, {32, tip + 7}, {32, 40}, Shade(blade, 1.4f), 1.2f);
    // The guard covers y 41 to 46 and is drawn after the blade, so it hides the blade's cut end.
    Box(p, {19, 41, 26, 5}, 2, hilt);
    Box(p, {29.5f, 46, 5, 11}, 1.5f, Shade(hilt, 0.8f));
    Disc(p, {32, 59.5f}, 3.2f, hilt);
}

// The sleeved body is 24 wide, x 20 to 44, and the sleeveless one 30 wide, x 17 to 47. The belts
// drawn by the Tunic and Vest cases match these widths, so an outline and its belt must change
// together.
void Torso(Painter& p, Color fill, Color accent, bool sleeves) {
    if (sleeves) {
        Shape(p, {{22, 10}, {27, 8}, {32, 13}, {37, 8}, {42, 10}, {55, 22}, {49, 30}, {44, 26}, {44, 56},
                  {20, 56}, {20, 26}, {15, 30}, {9, 22}},
              fill);
    } else {
        Shape(p, {{22, 8}, {28, 8}, {32, 14}, {36, 8}, {42, 8}, {47, 16}, {47, 56}, {17, 56}, {17, 16}}, fill);
    }
    Line(p, {27, 8.5f}, {32, 16}, accent, 2);
    Line(p, {37, 8.5f}, {32, 16}, accent, 2);
}

// An item's picture, and a skill's token, in their two colours.
void DrawArt(Painter& p, Art art, std::uint32_t color, std::uint32_t accent) {
    // These two are opaque. Cases that need a translucent colour go back to the raw value and give
    // Hex an alpha, which is why the function takes the numbers and not ready colours.
    const Color c = Hex(color), a = Hex(accent);
    switch (art) {
    case Art::Sword:
        Turned(p, 45, IconSize, [&] { Blade(p, c, a, 4); });
        break;
    case Art::Dagger:
        Turned(p, 45, IconSize, [&] { Blade(p, c, a, 18); });
        break;
    case Art::BladeSkin:
        // The glow goes first to lie behind the blade. The sparkles are drawn outside the turn, so
        // their positions are plain icon coordinates.
        Glow(p, {32, 32}, {30, 30}, Hex(accent, 0.8f));
        Turned(p, 45, IconSize, [&] { Blade(p, c, a, 4); });
        Sparkle(p, {14, 16}, 6);
        Sparkle(p, {50, 44}, 5);
        Sparkle(p, {46, 12}, 3.5f);
        break;
    case Art::Bow:
        Turned(p, 20, IconSize, [&] {
            Line(p, {22, 7}, {22, 57}, a, 1.3f);
            p.BeginPath();
            p.MoveTo({22, 6});
            // The curve goes only halfway to its control point: x 54 bends the stave to x 38,
            // where the grip box from 35 to 40.5 sits.
            p.QuadraticCurveTo({54, 32}, {22, 58});
            // Stroking one path twice gives an outlined line: 4.2 over 7 leaves a dark rim of 1.4
            // on either side. Ring and Bracelet do the same with their own widths.
            p.Stroke(Edge(c), {.width = 7, .cap = ui::LineCap::Round});
            p.Stroke(c, {.width = 4.2f, .cap = ui::LineCap::Round});
            Box(p, {35, 25, 5.5f, 14}, 2, Shade(c, 0.6f));
        });
        break;
    case Art::Wand:
        Turned(p, 45, IconSize, [&] {
            Shape(p, {{30.5f, 20}, {33.5f, 20}, {34.5f, 59}, {29.5f, 59}}, c);
            Glow(p, {32, 13}, {14, 14}, Hex(accent, 0.7f));
            Disc(p, {32, 13}, 6, a);
            Shine(p, {30, 11}, 2.2f, 1.6f, 0.7f);
        });
        break;
    case Art::Club:
        Turned(p, 45, IconSize, [&] {
            Shape(p, {{29.5f, 59}, {34.5f, 59}, {40.5f, 18}, {37, 5}, {27, 5}, {23.5f, 18}}, c);
            Line(p, {29.5f, 50}, {34.5f, 50}, a, 2.2f);
            Line(p, {29.2f, 54}, {34.8f, 54}, a, 2.2f);
            Shine(p, {29, 16}, 2, 6, 0.3f);
        });
        break;
    case Art::Tunic:
        Torso(p, c, a, true);
        Box(p, {20, 40, 24, 4}, 1, a, 1.2f);
        break;
    case Art::Vest:
        Torso(p, c, a, false);
        for (float y = 22; y < 50; y += 5) {
            // Rows are 5 apart, so y alternates between even and odd, and odd rows start 2.5
            // further right to stagger the studs: row 22 starts at x 21, row 27 at 23.5. Both
            // kinds of row hold five studs before x reaches 44.
            for (float x = 21 + (int(y) % 2 ? 2.5f : 0); x < 44; x += 5) Disc(p, {x, y}, 1.3f, Shade(c, 1.25f), 0);
        }
        Box(p, {17, 51, 30, 5}, 1, a, 1.2f);
        break;
    case Art::Hat:
        // The brim comes first so that the crown, whose base lies on the brim's centre line,
        // stands in front of its far half.
        Oval(p, {32, 42}, 29, 9, c);
        p.BeginPath();
        p.MoveTo({18, 42});
        p.BezierCurveTo({17, 14}, {47, 14}, {46, 42});
        p.ClosePath();
        Outline(p, Shade(c, 1.08f), Edge(c));
        Box(p, {18.5f, 33, 27, 5.5f}, 2, a, 1.2f);
        break;
    case Art::Gloves:
        for (int i = 0; i < 4; ++i) {
            // The two outer fingers start 4 lower. All four have the same length and end at y 31
            // or 35, below the palm's top at 24, so the palm drawn next hides their lower ends.
            const float shorter = i == 0 || i == 3 ? 4.f : 0.f;
            Box(p, {19.5f + 6.2f * float(i), 9 + shorter, 5.6f, 22}, 2.8f, c);
        }
        Box(p, {19, 24, 26, 24}, 7, c);
        Turned(p, -35, IconSize, [&] { Box(p, {6, 30, 7, 16}, 3.5f, c); });
        Box(p, {18, 44, 28, 13}, 3, a);
        break;
    case Art::Boots:
        Shape(p, {{20, 6}, {38, 6}, {38, 36}, {50, 40}, {57, 47}, {57, 55}, {18, 55}, {20, 36}}, c);
        Box(p, {16, 51, 42, 6}, 2, a);
        Box(p, {19, 5, 20, 7}, 2, Shade(c, 1.2f), 1.2f);
        Shine(p, {26, 22}, 2.5f, 8, 0.22f);
        break;
    case Art::Mask:
        Shape(p, {{11, 7}, {24, 19}, {40, 19}, {53, 7}, {55, 30}, {45, 46}, {32, 57}, {19, 46}, {9, 30}}, c);
        Shape(p, {{19, 38}, {32, 35}, {45, 38}, {41, 48}, {32, 56}, {23, 48}}, a, 1.2f);
        Shape(p, {{16, 27}, {28, 29}, {26, 33}, {18, 31}}, Ink, 1);
        Shape(p, {{48, 27}, {36, 29}, {38, 33}, {46, 31}}, Ink, 1);
        Disc(p, {32, 53}, 2.6f, Ink, 0);
        break;
    case Art::Necklace:
        p.BeginPath();
        p.MoveTo({11, 8});
        // The curve's lowest point is y 34, halfway between its ends at 8 and the control point at
        // 60. The pendant's top at 33 meets it there, so the two must move together.
        p.QuadraticCurveTo({32, 60}, {53, 8});
        p.Stroke(c, {.width = 3, .cap = ui::LineCap::Round, .dash = 2.6f, .gap = 1.6f});
        Shape(p, {{32, 33}, {40, 44}, {32, 57}, {24, 44}}, a);
        Shine(p, {29.5f, 41}, 1.8f, 3, 0.6f);
        break;
    case Art::Ring:
        p.BeginPath();
        p.Circle({32, 39}, 16);
        p.Stroke(Edge(c), {.width = 8.5f});
        p.Stroke(c, {.width = 5.5f});
        Disc(p, {32, 21}, 7.5f, Shade(c, 0.85f));
        Shape(p, {{32, 12}, {39.5f, 21}, {32, 29}, {24.5f, 21}}, a);
        Shine(p, {30, 18}, 1.8f, 2.6f, 0.7f);
        break;
    case Art::Bracelet:
        p.BeginPath();
        p.Polygon(Ellipse({32, 36}, 24, 14));
        p.Stroke(Edge(c), {.width = 10, .join = ui::LineJoin::Round});
        p.Stroke(c, {.width = 7, .join = ui::LineJoin::Round});
        // The middle gem sits at the band's lowest point, 36 + 14 = 50.
        for (const Vec2 gem : {Vec2{19, 46}, Vec2{32, 50}, Vec2{45, 46}}) Disc(p, gem, 3.6f, a, 1.2f);
        break;
    case Art::Fairy:
        Glow(p, {32, 32}, {30, 30}, Hex(accent, 0.75f));
        // One wing above the centre is drawn four times: 40 degrees either side of straight up,
        // and 140, which is 40 either side of straight down. The wings start 1 unit from the
        // centre, and the body disc drawn afterwards hides where they meet.
        for (const float turn : {-40.f, 40.f, -140.f, 140.f}) {
            Turned(p, turn, IconSize, [&] {
                p.BeginPath();
                p.Polygon(Ellipse({32, 18}, 7, 13));
                p.Fill(Rgb(255, 255, 255, 0.55f));
                p.Stroke(Rgb(255, 255, 255, 0.8f), {.width = 1});
            });
        }
        Disc(p, {32, 32}, 8.5f, c);
        Shine(p, {29.5f, 29.5f}, 3, 2.4f, 0.7f);
        Sparkle(p, {14, 50}, 4);
        Sparkle(p, {52, 14}, 4);
        break;
    case Art::Amulet:
        Line(p, {18, 5}, {30, 27}, Shade(c, 0.6f), 2);
        Line(p, {46, 5}, {34, 27}, Shade(c, 0.6f), 2);
        Disc(p, {32, 41}, 15, c);
        Disc(p, {32, 41}, 10, Shade(c, 0.8f), 1.2f);
        p.BeginPath();
        p.Polygon(Star({32, 41}, 8, 3.4f, 4));
        Outline(p, a, Edge(a), 1);
        Shine(p, {27, 35}, 3, 2, 0.45f);
        break;
    case Art::Card:
        Box(p, {14, 5, 36, 54}, 4, c);
        p.BeginPath();
        p.RoundedRectangle({18.5f, 9.5f, 27, 45}, 2);
        p.Stroke(a, {.width = 1.4f});
        p.BeginPath();
        p.Polygon(Star({32, 32}, 12, 3.5f, 4));
        Outline(p, a, Edge(a), 1.2f);
        Disc(p, {32, 32}, 2.5f, Shade(c, 0.7f), 0);
        break;
    case Art::Robe:
        Shape(p, {{24, 6}, {40, 6}, {47, 14}, {59, 30}, {53, 35}, {46, 27}, {51, 58}, {13, 58}, {18, 27}, {11, 35},
                  {5, 30}, {17, 14}},
              c);
        Shape(p, {{19, 21}, {23, 17}, {47, 45}, {43, 49}}, a, 1.2f);
        Line(p, {26, 6.5f}, {32, 14}, a, 2);
        Line(p, {38, 6.5f}, {32, 14}, a, 2);
        break;
    case Art::PartyHat: {
        Shape(p, {{32, 7}, {51, 55}, {13, 55}}, c);
        // Half the cone's width at height y: it grows from 0 at the tip, y 7, to 19 at the base,
        // 48 units lower. At y 22 it is about 5.9, so that stripe's top edge runs from 26.1 to
        // 37.9 and follows the slanted sides. The numbers repeat the cone's corners above.
        auto x = [](float y) { return 19.f * (y - 7) / 48; };
        for (const float y : {22.f, 36.f}) {
            p.BeginPath();
            const float low = y + 6;
            p.Polygon(std::vector<Vec2>{{32 - x(y), y}, {32 + x(y), y}, {32 + x(low), low}, {32 - x(low), low}});
            p.Fill(a);
        }
        Box(p, {11, 52, 42, 7}, 3, a);
        Disc(p, {32, 7}, 5.5f, a);
        break;
    }
    case Art::Potion:
        Disc(p, {32, 40}, 17, Hex(accent, 0.9f));
        p.BeginPath();
        p.MoveTo({15.5f, 42});
        for (int i = 0; i <= 24; ++i) {
            // The angle runs from 0.04 to 0.96 of a half turn, and the negated cosine makes it go
            // from left to right through the bottom. Both ends lie at about y 42, so closing the
            // path draws the level surface of the liquid. The radius 16.2 stays just inside the
            // glass at 17.
            const float t = Pi * 0.04f + (Pi * 0.92f) * float(i) / 24.f;
            p.LineTo({32 + std::cos(t) * -16.2f, 40 + std::sin(t) * 16.2f});
        }
        p.ClosePath();
        p.Fill(c);
        // The liquid overlaps the inner part of the glass's edge, so the edge is stroked again
        // over it. The circle has to be rebuilt because the current path is now the liquid's.
        p.BeginPath();
        p.Circle({32, 40}, 17);
        p.Stroke(Edge(c), {.width = 1.6f});
        Box(p, {27, 12, 10, 13}, 2, Hex(accent, 0.9f));
        Box(p, {25.5f, 6, 13, 8}, 2.5f, Hex(0x9a6a3a));
        Shine(p, {25, 34}, 3, 5, 0.6f);
        break;
    case Art::Bread:
        Oval(p, {32, 38}, 26, 16, c);
        Oval(p, {32, 33}, 22, 10, Shade(c, 1.12f), 0.8f);
        for (const float x : {20.f, 30.f, 40.f}) Line(p, {x, 38}, {x + 6, 28}, a, 2.2f);
        break;
    case Art::Box:
        Box(p, {12, 27, 40, 30}, 2, c);
        Box(p, {9, 19, 46, 10}, 2, Shade(c, 1.15f));
        // The ribbon runs from the lid's top at 19 to the box's bottom at 57, and its radius of 0
        // keeps the ends flush with both.
        Box(p, {29, 19, 6, 38}, 0, a, 1.2f);
        Oval(p, {24.5f, 14}, 6.5f, 4.5f, a, 1.2f);
        Oval(p, {39.5f, 14}, 6.5f, 4.5f, a, 1.2f);
        Disc(p, {32, 16}, 3.2f, Shade(a, 0.85f), 1.2f);
        break;
    case Art::Cellon: {
        const Vec2 center{32, 32};
        const Vec2 rim[] = {{32, 6}, {51, 19}, {51, 43}, {32, 58}, {13, 43}, {13, 19}};
        for (int i = 0; i < 6; ++i) {
            p.BeginPath();
            // One facet is the triangle between the centre and two neighbouring rim corners. The
            // remainder joins the last corner back to the first: i = 5 uses rim[5] and rim[0].
            p.Polygon(std::vector<Vec2>{center, rim[i], rim[(i + 1) % 6]});
            // Odd facets are dark at 0.8. Of the even ones, 0 and 2 get 1.18 and 4 keeps the plain
            // colour, so the light seems to come from one side.
            p.Fill(Shade(c, i % 2 ? 0.8f : (i < 3 ? 1.18f : 1.0f)));
        }
        p.BeginPath();
        // Six segments give a hexagon with a corner pointing right, while the rim has its corners
        // at top and bottom. The corners of the bright middle therefore point at the rim's sides.
        p.Polygon(Ellipse(center, 9, 9, 6));
        p.Fill(Shade(c, 1.3f));
        p.BeginPath();
        p.Polygon(std::vector<Vec2>(std::begin(rim), std::end(rim)));
        p.Stroke(Edge(c), {.width = 1.6f, .join = ui::LineJoin::Round});
        Sparkle(p, {24, 18}, 5);
        Shine(p, {26, 22}, 2, 4, 0.35f);
        break;
    }
    case Art::Knapsack:
        // The handle is drawn first, so the bag and its flap cover the ends of the strap at y 18.
        p.BeginPath();
        p.MoveTo({22, 18});
        p.QuadraticCurveTo({32, 2}, {42, 18});
        p.Stroke(Shade(c, 0.6f), {.width = 3.2f, .cap = ui::LineCap::Round});
        Box(p, {12, 18, 40, 40}, 9, c);
        Box(p, {20, 41, 24, 12}, 3, Shade(c, 1.12f), 1.2f);
        Box(p, {14, 15, 36, 19}, 7, Shade(c, 0.85f));
        Box(p, {28, 27, 8, 8}, 1.5f, a, 1.2f);
        break;
    case Art::Jelly:
        Blob(p, {32, 36}, 1.0f, Hex(color, 0.95f), 1.6f);
        Shine(p, {24, 26}, 5, 3.5f, 0.75f);
        Disc(p, {40, 42}, 2, Shade(c, 0.8f), 0);
        break;
    case Art::Tusk:
        p.BeginPath();
        p.MoveTo({14, 55});
        p.QuadraticCurveTo({12, 14}, {53, 7});
        p.QuadraticCurveTo({26, 22}, {26, 55});
        p.ClosePath();
        Outline(p, c, Edge(c));
        Box(p, {12, 50, 16, 8}, 2, a);
        break;
    case Art::Ember:
        Glow(p, {32, 36}, {28, 28}, Hex(color, 0.6f));
        Flame(p, {32, 32}, 1.0f, c, 1.6f);
        // The inner flame covers about y 26 to 54, inside the outer one's 6 to 58.
        Flame(p, {32, 40}, 0.55f, a, 0);
        break;
    case Art::Letter:
        Box(p, {7, 16, 50, 34}, 2, c);
        p.BeginPath();
        p.MoveTo({8, 17});
        p.LineTo({32, 37});
        p.LineTo({56, 17});
        p.Stroke(Shade(c, 0.6f), {.width = 1.6f, .join = ui::LineJoin::Round});
        Disc(p, {32, 37}, 6, a);
        break;
    case Art::MapScrap:
        Shape(p, {{10, 12}, {22, 8}, {30, 12}, {44, 7}, {54, 12}, {56, 28}, {52, 40}, {56, 54}, {40, 57},
                  {28, 53}, {14, 57}, {8, 44}, {12, 30}},
              c);
        p.BeginPath();
        p.MoveTo({16, 46});
        p.BezierCurveTo({24, 30}, {34, 46}, {42, 24});
        p.Stroke(a, {.width = 2, .cap = ui::LineCap::Round, .dash = 3, .gap = 2.5f});
        Line(p, {40, 16}, {48, 24}, a, 2.8f);
        Line(p, {48, 16}, {40, 24}, a, 2.8f);
        break;
    case Art::Bench:
        // Legs and back posts come before the planks, which cover their upper ends: the seat spans
        // y 27 to 35 over legs that start at 33, and the backrest y 11 to 18 over posts that start
        // at 17.
        Box(p, {11, 33, 5, 21}, 1.5f, a);
        Box(p, {48, 33, 5, 21}, 1.5f, a);
        Box(p, {13, 17, 4, 12}, 1, a);
        Box(p, {47, 17, 4, 12}, 1, a);
        Box(p, {7, 11, 50, 7}, 2, c);
        Box(p, {5, 27, 54, 8}, 2, Shade(c, 1.08f));
        break;
    case Art::FlowerPot: {
        // The leaf green is fixed; the catalog's two colours go to the pot and the blossoms.
        const Color leaf = Hex(0x4f9a3a);
        Line(p, {32, 32}, {24, 18}, leaf, 2);
        Line(p, {32, 32}, {36, 13}, leaf, 2);
        Line(p, {32, 32}, {43, 22}, leaf, 2);
        Turned(p, -30, IconSize, [&] { Oval(p, {22, 30}, 7, 3.5f, leaf, 1.2f); });
        Turned(p, 30, IconSize, [&] { Oval(p, {42, 30}, 7, 3.5f, leaf, 1.2f); });
        for (const Vec2 f : {Vec2{24, 17}, Vec2{36, 12}, Vec2{43, 21}}) {
            p.BeginPath();
            p.Polygon(Star(f, 6.5f, 3.5f, 5));
            Outline(p, a, Edge(a), 1);
            Disc(p, f, 2, Hex(0xf2c94c), 0);
        }
        // The pot is drawn last so that its rim, y 31 to 38, hides the point at 32, 32 where the
        // stems meet.
        Shape(p, {{16, 35}, {48, 35}, {44, 58}, {20, 58}}, c);
        Box(p, {13, 31, 38, 7}, 2, Shade(c, 1.1f));
        break;
    }
    case Art::Kiln:
        // A domed oven with a chimney, embers glowing in its mouth.
        Box(p, {27, 5, 10, 14}, 1, Shade(c, 0.8f));
        // The dome rises to y 15 and covers the chimney's foot, which reaches down to 19.
        Shape(p, {{10, 54}, {10, 36}, {17, 22}, {32, 15}, {47, 22}, {54, 36}, {54, 54}}, c);
        for (const float y : {30.0f, 41.0f}) Line(p, {13, y}, {51, y}, Shade(c, 0.8f), 1.2f);
        // The mouth follows the brick lines and interrupts the lower one at y 41.
        Shape(p, {{22, 54}, {22, 42}, {32, 34}, {42, 42}, {42, 54}}, Shade(c, 0.4f));
        Glow(p, {32, 48}, {11, 8}, Hex(accent, 0.7f));
        Flame(p, {32, 49}, 0.45f, a, 0);
        Box(p, {6, 53, 52, 6}, 1.5f, Shade(c, 0.7f));
        break;
    case Art::Coupon: {
        // A ticket with a torn stub and a star.
        Box(p, {6, 17, 52, 30}, 3, c);
        p.BeginPath();
        // The perforation at x 42 splits the ticket, x 6 to 58, into two parts. The star at 24 and
        // the disc at 50 are the middles of those parts, so they depend on this line's place.
        p.MoveTo({42, 19});
        p.LineTo({42, 45});
        p.Stroke(Shade(c, 0.6f), {.width = 1.4f, .cap = ui::LineCap::Round, .dash = 2.5f, .gap = 2.5f});
        p.BeginPath();
        p.Polygon(Star({24, 32}, 9, 4.2f, 5));
        Outline(p, a, Edge(a), 1.2f);
        Disc(p, {50, 32}, 3, a, 1);
        break;
    }
    // Art also has kinds for monsters and badges, which other functions draw. Here they add
    // nothing: an item icon stays empty and a skill icon shows just its plate.
    default:
        break;
    }
}

void PortraitBackground(Painter& p, Color tint) {
    p.BeginPath();
    // The same circle as the ring's path, so the ring drawn later covers the disc's rim.
    p.Circle({64, 64}, 61);
    p.Fill(Mix(Rgb(24, 28, 44), tint, 0.18f));
    Glow(p, {64, 52}, {58, 58}, Mix(Rgb(120, 130, 170, 0.5f), tint, 0.4f));
}

// The gold ring around a portrait, over what the portrait shows; the picture is cut just outside it.
constexpr float PortraitRound = 63.5f;
// A width of 4 on radius 61 covers 59 to 63. The cut at 63.5 leaves half a unit beyond it, so the
// ring keeps its outer edge; a wider ring needs a larger PortraitRound.
void PortraitRing(Painter& p) {
    p.BeginPath();
    p.Circle({64, 64}, 61);
    p.Stroke(Rgb(232, 181, 74), {.width = 4});
}

// Layers a portrait as background, figure and ring. A kind without a case still gets the
// background and the ring.
void DrawMonster(Painter& p, const catalogs::MonsterData& monster) {
    const Color c = Hex(monster.color), a = Hex(monster.accent);
    PortraitBackground(p, c);
    switch (monster.art) {
    case Art::Slime:
        Oval(p, {64, 104}, 38, 7, Rgb(0, 0, 0, 0.25f), 0);
        Blob(p, {64, 76}, 1.8f, c, 3);
        Shine(p, {46, 56}, 9, 6, 0.6f);
        for (const float x : {52.f, 76.f}) {
            Oval(p, {x, 76}, 7, 9, Rgb(255, 255, 255), 1.5f);
            Disc(p, {x + 1.5f, 78}, 4, Ink, 0);
        }
        p.BeginPath();
        p.MoveTo({56, 92});
        p.QuadraticCurveTo({64, 98}, {72, 92});
        p.Stroke(a, {.width = 3, .cap = ui::LineCap::Round});
        break;
    case Art::Boar: {
        const Color thorn = Hex(0x3f6a2a);
        for (int i = 0; i < 5; ++i) {
            const float x = 40 + 12 * float(i);
            // Thorns stand at x 40 to 88, with tips alternating between y 30 and 24. The head
            // drawn after them reaches up to y 42 and hides the inner thorns' bases at 50.
            Shape(p, {{x - 6, 50}, {x, 30 - float(i % 2) * 6}, {x + 6, 50}}, thorn, 1.5f);
        }
        Shape(p, {{30, 56}, {36, 30}, {50, 48}}, Shade(c, 0.8f), 2);
        Shape(p, {{98, 56}, {92, 30}, {78, 48}}, Shade(c, 0.8f), 2);
        Oval(p, {64, 72}, 36, 30, c, 2.5f);
        Oval(p, {64, 90}, 17, 12, Shade(c, 1.25f), 2);
        Disc(p, {58, 90}, 2.6f, Ink, 0);
        Disc(p, {70, 90}, 2.6f, Ink, 0);
        p.BeginPath();
        // The two tusks mirror each other about x 64: 47 pairs with 81, 40 with 88. A change to
        // one needs the same distance from 64 in the other.
        p.MoveTo({47, 94});
        p.QuadraticCurveTo({40, 84}, {42, 72});
        p.LineTo({50, 90});
        p.ClosePath();
        Outline(p, a, Edge(a), 1.5f);
        p.BeginPath();
        p.MoveTo({81, 94});
        p.QuadraticCurveTo({88, 84}, {86, 72});
        p.LineTo({78, 90});
        p.ClosePath();
        Outline(p, a, Edge(a), 1.5f);
        for (const float x : {50.f, 78.f}) {
            Disc(p, {x, 66}, 4, Ink, 0);
            Disc(p, {x + 1.3f, 64.5f}, 1.4f, Rgb(255, 255, 255), 0);
        }
        break;
    }
    case Art::Wisp:
        Glow(p, {64, 70}, {56, 56}, Hex(monster.color, 0.75f));
        Flame(p, {64, 66}, 1.8f, c, 2.5f);
        Flame(p, {64, 82}, 1.0f, a, 0);
        for (const float x : {54.f, 74.f}) {
            Oval(p, {x, 76}, 4, 6, Ink, 0);
            Disc(p, {x + 1, 74}, 1.5f, Rgb(255, 255, 255), 0);
        }
        Sparkle(p, {30, 40}, 6);
        Sparkle(p, {98, 92}, 5);
        break;
    case Art::Lamb: {
        // A woolly fleece of small curls around a dark face with floppy ears.
        Oval(p, {64, 106}, 36, 6, Rgb(0, 0, 0, 0.22f), 0);
        for (int i = 0; i < 10; ++i) {
            // 0.6283 is a tenth of a full turn in radians, so ten curls close the ring. Another
            // number of curls needs another step.
            const float t = static_cast<float>(i) * 0.6283f;
            Disc(p, {64 + 30 * std::cos(t), 74 + 24 * std::sin(t)}, 13, Shade(c, 0.94f), 1.5f);
        }
        // This oval has the radii on which the curls are centred and no edge. It covers their
        // inner halves and leaves a row of bumps around the body.
        Oval(p, {64, 74}, 30, 24, c, 0);
        Shape(p, {{44, 62}, {30, 72}, {44, 74}}, Shade(a, 1.2f), 1.5f);
        Shape(p, {{84, 62}, {98, 72}, {84, 74}}, Shade(a, 1.2f), 1.5f);
        Oval(p, {64, 72}, 17, 21, a, 2);
        for (const float x : {57.f, 71.f}) {
            Disc(p, {x, 68}, 3.4f, Rgb(255, 255, 255), 0);
            Disc(p, {x + 0.8f, 68.5f}, 1.8f, Ink, 0);
        }
        Oval(p, {64, 84}, 6, 4, Shade(a, 1.5f), 0);
        // The forelock comes after the face so that it overlaps the face's top at y 51.
        for (const float x : {56.f, 64.f, 72.f}) Disc(p, {x, 50}, 6, Shade(c, 1.03f), 1.2f);
        break;
    }
    case Art::Hen: {
        // A round speckled body, a red comb and wattle, a yellow beak.
        const Color red = Hex(0xd83a2a);
        Oval(p, {64, 106}, 30, 6, Rgb(0, 0, 0, 0.22f), 0);
        // The tail goes first so that the body covers its root at 88, 70. The hen faces left,
        // hence the single eye and the beak at low x.
        Shape(p, {{88, 70}, {108, 50}, {104, 78}}, Shade(c, 0.8f), 2);
        Oval(p, {62, 80}, 30, 24, c, 2.5f);
        for (const Vec2 speck : {Vec2{50, 78}, Vec2{62, 90}, Vec2{74, 76}, Vec2{56, 68}, Vec2{80, 88}}) {
            Disc(p, speck, 2.6f, Rgb(250, 244, 230), 0);
        }
        Disc(p, {48, 54}, 16, c, 2.5f);
        for (const float x : {40.f, 47.f, 54.f}) Disc(p, {x, 38}, 5, red, 1.2f);
        Shape(p, {{32, 54}, {20, 58}, {32, 62}}, a, 1.5f);
        Oval(p, {36, 68}, 4, 6, red, 1.2f);
        Disc(p, {44, 52}, 3, Ink, 0);
        Disc(p, {45, 51}, 1, Rgb(255, 255, 255), 0);
        Shape(p, {{56, 100}, {54, 110}, {60, 110}}, a, 1.2f);
        Shape(p, {{70, 100}, {68, 110}, {74, 110}}, a, 1.2f);
        break;
    }
    // The three kinds share a case because the figure comes from the vnum and not from the art
    // value. A vnum without a look leaves the background and ring alone.
    case Art::Warden:
    case Art::Innkeeper:
    case Art::Smith:
        // An NPC as its sprite shows it.
        if (const std::optional<ActorLook> look = NpcLook(monster.vnum)) DrawBust(p, *look, PortraitSize);
        break;
    default:
        break;
    }
    // Drawn after the figure so that parts reaching past the background's rim pass under the gold.
    PortraitRing(p);
}

void DrawBadge(Painter& p, const catalogs::IconData& icon) {
    const Color c = Hex(icon.color), a = Hex(icon.accent);
    const Vec2 mid{24, 24};
    // Buffs get a rounded square and all other badges a disc, so the two can be told apart by
    // outline alone.
    const bool buff = icon.buffCard > 0;
    if (buff)
        Box(p, {3, 3, 42, 42}, 8, c, 2.5f);
    else
        Disc(p, mid, 21, c, 2.5f);
    // Here the shine lies under the symbol, which stays unveiled; DrawSkill puts its shine on top.
    Shine(p, {19, 15}, 9, 5, 0.25f);
    switch (icon.art) {
    case Art::RaceOoze:
        Droplet(p, {24, 25}, 0.8f, a, 0);
        break;
    case Art::RaceBeast:
        Oval(p, {24, 30}, 8, 6.5f, a, 0);
        for (const Vec2 toe : {Vec2{14, 21}, Vec2{20, 15}, Vec2{28, 15}, Vec2{34, 21}}) Disc(p, toe, 3.4f, a, 0);
        break;
    case Art::RaceSpirit:
        p.BeginPath();
        p.Polygon(Star(mid, 15, 5, 4));
        p.Fill(a);
        break;
    case Art::RaceFolk:
        Disc(p, {24, 17}, 6.5f, a, 0);
        p.BeginPath();
        p.MoveTo({11, 38});
        p.QuadraticCurveTo({12, 26}, {24, 26});
        p.QuadraticCurveTo({36, 26}, {37, 38});
        p.ClosePath();
        p.Fill(a);
        break;
    case Art::RacePlayer:
        p.BeginPath();
        p.Polygon(Star(mid, 15, 6.5f, 5));
        p.Fill(a);
        break;
    case Art::Element:
        // The symbol depends on the icon's number, as all elements share one art value: 17101 is a
        // flame, 17102 a drop, 17103 a sun, 17104 a moon, and any other number a ring. Renumbering
        // these icons changes their pictures. The symbol colours are fixed, and the accent is not
        // used.
        switch (icon.id - 17100) {
        case 1:
            Flame(p, {24, 25}, 0.58f, Rgb(255, 236, 180), 0);
            break;
        case 2:
            Droplet(p, {24, 25}, 0.72f, Rgb(220, 240, 255), 0);
            break;
        case 3:
            p.BeginPath();
            p.Polygon(Star(mid, 16, 9, 8));
            p.Fill(Rgb(255, 252, 220));
            // A disc in the badge's own colour looks like a hole. At radius 7 it leaves a band of
            // 2 inside the star's notches at 9.
            Disc(p, mid, 7, c, 0);
            break;
        case 4:
            Disc(p, mid, 12, Rgb(230, 220, 250), 0);
            // The second disc, in the badge's colour and shifted to the upper right, covers most
            // of the first and leaves a crescent at the lower left.
            Disc(p, {30, 20}, 11, c, 0);
            break;
        default:
            p.BeginPath();
            p.Circle(mid, 10);
            p.Stroke(Rgb(245, 245, 245), {.width = 4});
            break;
        }
        break;
    case Art::BuffBlessing:
        p.BeginPath();
        p.Polygon(Star(mid, 16, 7, 5));
        // The line takes the accent itself instead of a darkened fill, because the fill is a fixed
        // pale colour.
        Outline(p, Rgb(255, 250, 225), a, 1.5f);
        break;
    case Art::BuffPoison:
        Droplet(p, {21, 26}, 0.7f, a, 0);
        Disc(p, {34, 14}, 3.2f, a, 0);
        Disc(p, {36, 24}, 2.2f, a, 0);
        break;
    case Art::BuffHaste:
        for (const float x : {14.f, 25.f}) {
            p.BeginPath();
            p.MoveTo({x, 12});
            p.LineTo({x + 10, 24});
            p.LineTo({x, 36});
            p.Stroke(Rgb(240, 252, 255), {.width = 5, .join = ui::LineJoin::Round, .cap = ui::LineCap::Round});
        }
        break;
    case Art::BuffGuard:
        p.BeginPath();
        p.MoveTo({24, 9});
        p.LineTo({37, 14});
        p.QuadraticCurveTo({37, 32}, {24, 40});
        p.QuadraticCurveTo({11, 32}, {11, 14});
        p.ClosePath();
        Outline(p, Rgb(235, 240, 248), a, 2);
        break;
    default:
        break;
    }
}

// A skill's icon: its weapon or token drawn as the item art over a round plate in the skill's colours.
void DrawSkill(Painter& p, const catalogs::SkillData& skill) {
    const Color c = Hex(skill.color);
    Disc(p, {32, 32}, 29, Rgb(30, 34, 48, 0.92f), 0);
    p.BeginPath();
    p.Circle({32, 32}, 28);
    p.Stroke(Shade(c, 0.8f), {.width = 3});
    // Shrinks the item drawing about the centre to fit inside the ring: x becomes 32 + 0.78 * (x -
    // 32), so 0 goes to about 7 and 64 to about 57. Turns inside DrawArt still pivot on the
    // plate's centre, as they work in this scaled frame. Restore has to come before the shine,
    // whose coordinates are unscaled.
    p.Save();
    p.Translate({32, 32});
    p.Scale({0.78f, 0.78f});
    p.Translate({-32, -32});
    DrawArt(p, skill.art, skill.color, skill.accent);
    p.Restore();
    Shine(p, {24, 17}, 10, 5, 0.18f);
}

}  // namespace

// File names come from catalog numbers: an item's vnum, a monster's portrait, a skill's icon, a
// badge's id. Entries of one catalog that share a number also share a path.
void WriteCatalogArt(const std::filesystem::path& folder) {
    for (const auto& item : catalogs::Items()) {
        WritePicture(IconSize, folder / "Items/Icons" / (std::to_string(item.vnum) + ".png"),
                     [&](Painter& p) { DrawArt(p, item.art, item.color, item.accent); });
    }
    for (const auto& monster : catalogs::Monsters()) {
        // Draws the portrait anew for the folder it is given. A monster with both an NPC look and
        // a party icon is therefore drawn three times, and the two conditions below are
        // independent of each other.
        const auto portrait = [&](const std::filesystem::path& where) {
            WritePicture(
                PortraitSize, where / (std::to_string(monster.portrait) + ".png"),
                [&](Painter& p) { DrawMonster(p, monster); }, PortraitRound);
        };
        portrait(folder / "Target");
        // NPC conversations, a companion's party row and the farm window show the same portrait by the same number.
        if (NpcLook(monster.vnum)) portrait(folder / "Npc/Portraits");
        if (catalogs::HasPartyIcon(monster)) portrait(folder / "Party/Icons");
    }
    for (const auto& skill : catalogs::Skills()) {
        // Skills without a positive icon number have no picture of their own; without this test
        // they would be written under names such as 0.png.
        if (skill.icon <= 0) continue;
        WritePicture(IconSize, folder / "Combat/Icons" / (std::to_string(skill.icon) + ".png"),
                     [&](Painter& p) { DrawSkill(p, skill); });
    }
    for (const auto& icon : catalogs::TargetIcons()) {
        const std::string file = std::to_string(icon.id) + ".png";
        const auto draw = [&](Painter& p) { DrawBadge(p, icon); };
        // The Target folder also holds the monster portraits, and Party/Icons some of them. Badges
        // are written later under plain numbers too, so an icon id must not equal a portrait
        // number used in the same folder.
        WritePicture(BadgeSize, folder / "Target" / file, draw);
        // Buff icons serve the buff strips and party rows too, through the party icon catalog.
        if (icon.buffCard > 0) WritePicture(BadgeSize, folder / "Party/Icons" / file, draw);
    }
}

}  // namespace quorvel::art
