#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "platform/render/Snapshot.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Painter.h"

namespace quorvel::ui {
class Element;
class Panel;
}  // namespace quorvel::ui

namespace quorvel::art {

using ui::Color;
using ui::Painter;
using ui::Rect;
using ui::Vec2;

constexpr float Pi = 3.14159265f;

Color Mix(Color a, Color b, float t);
Color Rgb(int r, int g, int b, float a = 1);
// 0xRRGGBB.
Color Hex(std::uint32_t rgb, float a = 1);
// Towards black (factor below 1) or white (above 1), keeping the alpha.
Color Shade(Color color, float factor);

// The client's UI colours, as the theme's style sheet names them.
namespace palette {
extern const Color Ink;         // --ink
extern const Color Night;       // a well darker than --night
extern const Color Edge;        // --panel-edge
extern const Color Gold;        // --gold
extern const Color GoldDeep;    // --gold-deep
extern const Color GoldBright;  // --gold-bright
}  // namespace palette

// One shape each: filled or stroked rounded rectangles and circles, and a line with round caps.
void FillRounded(Painter& painter, const Rect& rect, float radius, Color fill);
void StrokeRounded(Painter& painter, const Rect& rect, float radius, Color color, float width);
void FillCircle(Painter& painter, Vec2 center, float radius, Color fill);
void StrokeCircle(Painter& painter, Vec2 center, float radius, Color color, float width);
void StrokeLine(Painter& painter, Vec2 from, Vec2 to, Color color, float width);

// A vertical gradient through colour stops (position 0 at the top of the rectangle, 1 at the bottom).
void VerticalGradient(Painter& painter, const Rect& rect, const std::vector<std::pair<float, Color>>& stops);
// A soft round glow: the colour at the centre fading to nothing at the radius.
void Glow(Painter& painter, Vec2 center, Vec2 radius, Color color);

// Renders the panel's tree into a PNG of its size, transparent where nothing was drawn. With `downsample` above
// 1 the panel is drawn that many times larger and each block of pixels averaged into one: the painter's edges
// are not anti-aliased, and small pictures need the smoothing. With `round` above 0 only what lies within that
// many written pixels of the picture's centre is kept, with a smooth edge (a portrait cut to its disc). Returns
// the picture as written.
Snapshot Write(ui::Panel& panel, const std::filesystem::path& file, int downsample = 1, float round = 0);
// A custom-drawn element covering the panel.
ui::Element& Canvas(ui::Panel& panel, std::function<void(Painter&, const Rect&)> draw);
// A square picture of `size` pixels drawn by `draw` in a `size` × `size` space, smoothed by supersampling; with
// `round` above 0 cut to a disc of that radius around its centre.
Snapshot WritePicture(int size, const std::filesystem::path& file, const std::function<void(Painter&)>& draw,
                      float round = 0);
// A picture drawn by `draw` in a space of `units`, written `scale` pixels a unit, smoothed by supersampling; with
// `round` above 0 cut to a disc of that many units around its centre.
Snapshot WritePicture(Vec2 units, int scale, const std::filesystem::path& file,
                      const std::function<void(Painter&)>& draw, float round = 0);

}  // namespace quorvel::art
