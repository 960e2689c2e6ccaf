/*
 * Draws pictures in code and saves them as PNG files, with helpers for colours, shapes, gradients
 * and glows. WritePicture hangs the caller's drawing function on a panel through Canvas, at a
 * multiple of the final size, and passes the panel to Write. Write renders it offscreen, averages
 * the pixels down, optionally cuts them to a disc, converts them to straight alpha and saves the
 * file. Every call to Write shares one GL context and one renderer, created on the first call.
 */
#include "art/ArtKit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "platform/render/HeadlessGlContext.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"

namespace quorvel::art {
namespace {

// Rendered pixels per output pixel along each axis, so 4 averages 16 samples. WritePicture both
// enlarges and shrinks by it, and the two must agree or the file comes out at the wrong size.
constexpr int Supersampling = 4;

}  // namespace

// Alpha is blended like the other channels. t isn't clamped, so values outside 0 to 1 overshoot
// the two colours.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Rgb(int r, int g, int b, float a) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}

// Bits above the lowest 24 are ignored and alpha comes only from `a`: 0xE8B54A gives 232, 181, 74.
Color Hex(std::uint32_t rgb, float a) {
    return Rgb(static_cast<int>(rgb >> 16 & 0xff), static_cast<int>(rgb >> 8 & 0xff), static_cast<int>(rgb & 0xff), a);
}

Color Shade(Color color, float factor) {
    const Color toward = factor < 1 ? Color{0, 0, 0, color.a} : Color{1, 1, 1, color.a};
    return Mix(color, toward, factor < 1 ? 1 - factor : factor - 1);
}

namespace palette {
const Color Ink = Rgb(238, 241, 247);
const Color Night = Rgb(11, 16, 25);
const Color Edge = Rgb(52, 66, 97);
const Color Gold = Rgb(232, 181, 74);
const Color GoldDeep = Rgb(168, 118, 30);
const Color GoldBright = Rgb(255, 210, 122);
}  // namespace palette

void FillRounded(Painter& painter, const Rect& rect, float radius, Color fill) {
    painter.BeginPath();
    painter.RoundedRectangle(rect, radius);
    painter.Fill(fill);
}

void StrokeRounded(Painter& painter, const Rect& rect, float radius, Color color, float width) {
    painter.BeginPath();
    painter.RoundedRectangle(rect, radius);
    painter.Stroke(color, {.width = width});
}

void FillCircle(Painter& painter, Vec2 center, float radius, Color fill) {
    painter.BeginPath();
    painter.Circle(center, radius);
    painter.Fill(fill);
}

void StrokeCircle(Painter& painter, Vec2 center, float radius, Color color, float width) {
    painter.BeginPath();
    painter.Circle(center, radius);
    painter.Stroke(color, {.width = width});
}

void StrokeLine(Painter& painter, Vec2 from, Vec2 to, Color color, float width) {
    painter.BeginPath();
    painter.MoveTo(from);
    painter.LineTo(to);
    painter.Stroke(color, {.width = width, .cap = ui::LineCap::Round});
}

// Each stop is a fraction of the rectangle's height with its colour, and adds a left and a right
// vertex. Stops should come in ascending order, since neighbours in the list are joined into
// bands.
void VerticalGradient(Painter& painter, const Rect& rect, const std::vector<std::pair<float, Color>>& stops) {
    std::vector<ui::MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    for (const auto& [at, color] : stops) {
        const float y = rect.y + rect.height * at;
        vertices.push_back({{rect.x, y}, {0, 0}, color});
        vertices.push_back({{rect.Right(), y}, {0, 0}, color});
    }
    // Written as i + 1 < size because size() - 1 would wrap around for an empty list. Band i joins
    // vertices 2i and 2i + 1 to the next stop's pair with two triangles.
    for (std::uint32_t i = 0; i + 1 < stops.size(); ++i) {
        const std::uint32_t a = 2 * i;
        indices.insert(indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    painter.DrawMesh(nullptr, vertices, indices);
}

// A mesh of concentric ellipses around one centre vertex. Alpha falls as (1 - t)^2.2, so halfway
// out about 22% is left and the last ring is fully transparent, leaving no visible rim.
void Glow(Painter& painter, Vec2 center, Vec2 radius, Color color) {
    constexpr int Segments = 96;
    constexpr int Rings = 12;
    std::vector<ui::MeshVertex> vertices{{center, {0, 0}, color}};
    std::vector<std::uint32_t> indices;
    for (int ring = 1; ring <= Rings; ++ring) {
        const float t = float(ring) / Rings;
        Color c = color;
        c.a = color.a * std::pow(1 - t, 2.2f);
        for (int s = 0; s < Segments; ++s) {
            const float angle = 2 * Pi * s / Segments;
            vertices.push_back(
                {{center.x + std::cos(angle) * radius.x * t, center.y + std::sin(angle) * radius.y * t}, {0, 0}, c});
        }
    }
    // The innermost ring is a fan around vertex 0. The modulo joins segment 95 back to segment 0.
    for (int s = 0; s < Segments; ++s) {
        indices.insert(indices.end(), {0u, std::uint32_t(1 + s), std::uint32_t(1 + (s + 1) % Segments)});
    }
    for (int ring = 1; ring < Rings; ++ring) {
        // Vertex 0 is the centre, so ring r starts at 1 + (r - 1) * 96: ring 1 at 1, ring 2 at 97.
        const std::uint32_t inner = 1 + (ring - 1) * Segments, outer = 1 + ring * Segments;
        for (int s = 0; s < Segments; ++s) {
            const std::uint32_t n = (s + 1) % Segments;
            indices.insert(indices.end(), {inner + s, outer + s, outer + n, inner + s, outer + n, inner + n});
        }
    }
    painter.DrawMesh(nullptr, vertices, indices);
}

Snapshot Write(ui::Panel& panel, const std::filesystem::path& file, int downsample, float round) {
    // Declared before the renderer so that it is constructed first and destroyed last.
    static HeadlessGlContext context;
    static Renderer renderer;
    const Vec2 size = panel.ScreenSize();
    OffscreenTarget target(int(size.x), int(size.y));
    panel.Update(0);
    ui::DrawList list;
    panel.BuildDrawList(list);
    renderer.RenderFrame(target.Target(), list, panel.Scale(), {0, 0, 0, 0});
    const Snapshot shot = Snapshot::Capture(target.Target());
    // Averaged while premultiplied, so that transparent pixels lend no colour to the edges.
    const int width = shot.Width() / downsample, height = shot.Height() / downsample;
    // The integer division above drops any rows and columns left over when the size isn't a
    // multiple of `downsample`.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int k = 0; k < 4; ++k) {
                int sum = 0;
                for (int dy = 0; dy < downsample; ++dy) {
                    for (int dx = 0; dx < downsample; ++dx) {
                        sum += shot.Pixels()[static_cast<std::size_t>(
                            ((y * downsample + dy) * shot.Width() + x * downsample + dx) * 4 + k)];
                    }
                }
                const int count = downsample * downsample;
                // Adding half the count rounds to nearest: with 16 samples, a sum of 24 gives 2
                // rather than 1.
                pixels[static_cast<std::size_t>((y * width + x) * 4 + k)] =
                    static_cast<std::uint8_t>((sum + count / 2) / count);
            }
        }
    }
    // `round` is the disc's radius in output pixels, centred on the picture; zero or less skips
    // the cut.
    if (round > 0) {
        // Still premultiplied: every channel takes the pixel's share of the disc.
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const float distance =
                    std::hypot(float(x) + 0.5f - float(width) / 2, float(y) + 0.5f - float(height) / 2);
                // Gives the disc a soft edge one pixel wide: with a radius of 10, a pixel centre
                // at distance 9.8 keeps 0.7 and one at 10.5 or beyond keeps nothing.
                const float kept = std::clamp(round + 0.5f - distance, 0.0f, 1.0f);
                for (int k = 0; k < 4; ++k) {
                    std::uint8_t& channel = pixels[static_cast<std::size_t>((y * width + x) * 4 + k)];
                    channel = static_cast<std::uint8_t>(std::lround(channel * kept));
                }
            }
        }
    }
    // The framebuffer holds premultiplied colour; PNG wants it straight.
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const int alpha = pixels[i + 3];
        // Zero alpha would divide by zero, and at full alpha straight and premultiplied colour are
        // equal.
        if (alpha == 0 || alpha == 255) continue;
        for (int k = 0; k < 3; ++k) pixels[i + k] = std::uint8_t(std::min(255, pixels[i + k] * 255 / alpha));
    }
    std::filesystem::create_directories(file.parent_path());
    Snapshot written(width, height, std::move(pixels));
    written.SavePng(file.string());
    std::printf("wrote %s\n", file.string().c_str());
    return written;
}

// The size is read from the panel once, here. `draw` runs later, when the panel is drawn, so
// whatever it captures by reference must live until then.
ui::Element& Canvas(ui::Panel& panel, std::function<void(Painter&, const Rect&)> draw) {
    auto canvas = std::make_shared<ui::Element>();
    canvas->Style().SetPosition(ui::Position::Absolute);
    canvas->Style().SetLeft(0);
    canvas->Style().SetTop(0);
    canvas->Style().SetWidth(panel.Size().x);
    canvas->Style().SetHeight(panel.Size().y);
    canvas->SetCustomDraw(std::move(draw));
    return panel.Root().Add(canvas);
}

// One unit is one output pixel here, for the drawing and `round` alike.
Snapshot WritePicture(int size, const std::filesystem::path& file, const std::function<void(Painter&)>& draw,
                      float round) {
    return WritePicture({float(size), float(size)}, 1, file, draw, round);
}

Snapshot WritePicture(Vec2 units, int scale, const std::filesystem::path& file,
                      const std::function<void(Painter&)>& draw, float round) {
    // Units of 64 by 32 at scale 2 give a factor of 8, a 512 by 256 panel and a 128 by 64 file.
    const int factor = scale * Supersampling;
    const Vec2 pixels{units.x * float(factor), units.y * float(factor)};
    ui::Panel panel(pixels, pixels);
    Canvas(panel, [&](Painter& painter, const Rect& r) {
        painter.Save();
        painter.Translate({r.x, r.y});
        painter.Scale({float(factor), float(factor)});
        draw(painter);
        painter.Restore();
    });
    // `round` arrives in drawing units, while Write measures in output pixels. The lambda's
    // references stay valid because Write finishes drawing before this function returns.
    return Write(panel, file, Supersampling, round * float(scale));
}

}  // namespace quorvel::art
