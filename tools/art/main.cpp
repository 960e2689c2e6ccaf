// Draws the client's own built-in art with the UI toolkit and writes it as PNG into a resources folder:
// the landscape behind the account pages and the logo over it. Run by hand when the art changes:
//   build/dev/tools/art/art resources/Quorvel
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/HeadlessGlContext.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Element.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Panel.h"
#include "platform/ui/TextEngine.h"
#include "platform/ui/controls/Label.h"

namespace quorvel {
namespace {

using ui::Color;
using ui::Painter;
using ui::Rect;
using ui::Vec2;

constexpr float Pi = 3.14159265f;

Color Rgb(int r, int g, int b, float a = 1) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}

// A vertical gradient through colour stops (position 0 at the top of the rectangle, 1 at the bottom).
void VerticalGradient(Painter& painter, const Rect& rect, const std::vector<std::pair<float, Color>>& stops) {
    std::vector<ui::MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    for (const auto& [at, color] : stops) {
        const float y = rect.y + rect.height * at;
        vertices.push_back({{rect.x, y}, {0, 0}, color});
        vertices.push_back({{rect.Right(), y}, {0, 0}, color});
    }
    for (std::uint32_t i = 0; i + 1 < stops.size(); ++i) {
        const std::uint32_t a = 2 * i;
        indices.insert(indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    painter.DrawMesh(nullptr, vertices, indices);
}

// A soft round glow: the colour at the centre fading to nothing at the radius.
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
    for (int s = 0; s < Segments; ++s) {
        indices.insert(indices.end(), {0u, std::uint32_t(1 + s), std::uint32_t(1 + (s + 1) % Segments)});
    }
    for (int ring = 1; ring < Rings; ++ring) {
        const std::uint32_t inner = 1 + (ring - 1) * Segments, outer = 1 + ring * Segments;
        for (int s = 0; s < Segments; ++s) {
            const std::uint32_t n = (s + 1) % Segments;
            indices.insert(indices.end(), {inner + s, outer + s, outer + n, inner + s, outer + n, inner + n});
        }
    }
    painter.DrawMesh(nullptr, vertices, indices);
}

// A ridge line of summed waves, filled down to the bottom of the picture.
void Ridge(Painter& painter, const Rect& rect, float base, float height, float seed, Color color) {
    painter.BeginPath();
    painter.MoveTo({rect.x, rect.Bottom()});
    for (float x = 0; x <= rect.width; x += 6) {
        const float u = x / rect.width;
        const float wave = 0.55f * std::sin(u * 5.1f + seed) + 0.3f * std::sin(u * 11.7f + seed * 2.3f) +
                           0.15f * std::sin(u * 29.0f + seed * 4.1f);
        const float peak = std::pow(std::abs(std::sin(u * 2.6f + seed * 0.7f)), 3.0f);
        painter.LineTo({rect.x + x, rect.y + base - height * (0.45f * wave + 0.75f * peak)});
    }
    painter.LineTo({rect.Right(), rect.Bottom()});
    painter.ClosePath();
    painter.Fill(color);
}

void DrawLandscape(Painter& painter, const Rect& r) {
    VerticalGradient(painter, r,
                     {{0.0f, Rgb(14, 18, 38)},
                      {0.32f, Rgb(44, 38, 78)},
                      {0.52f, Rgb(142, 72, 82)},
                      {0.64f, Rgb(226, 128, 74)},
                      {0.72f, Rgb(247, 190, 112)},
                      {1.0f, Rgb(247, 190, 112)}});
    // Stars high up, scattered by a small hash and fading towards the dawn.
    std::uint32_t state = 0x9e3779b9u;
    auto random = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (state & 0xffffff) / float(0x1000000);
    };
    for (int i = 0; i < 220; ++i) {
        const float x = random() * r.width;
        const float depth = random();
        const float y = depth * depth * r.height * 0.42f;
        const float fade = 1 - y / (r.height * 0.42f);
        painter.BeginPath();
        painter.Circle({r.x + x, r.y + y}, 0.7f + random() * 1.1f);
        painter.Fill(Rgb(255, 244, 226, (0.2f + 0.6f * random()) * fade));
    }
    const Vec2 sun{r.x + r.width * 0.28f, r.y + r.height * 0.63f};
    Glow(painter, sun, {r.width * 0.6f, r.height * 0.45f}, Rgb(255, 176, 104, 0.45f));
    Glow(painter, sun, {r.height * 0.22f, r.height * 0.22f}, Rgb(255, 226, 170, 0.75f));
    painter.BeginPath();
    painter.Circle(sun, r.height * 0.045f);
    painter.Fill(Rgb(255, 247, 226));

    Ridge(painter, r, r.height * 0.71f, r.height * 0.12f, 0.4f, Rgb(150, 84, 96, 0.9f));
    Ridge(painter, r, r.height * 0.76f, r.height * 0.14f, 2.1f, Rgb(92, 52, 78));
    VerticalGradient(painter, {r.x, r.y + r.height * 0.68f, r.width, r.height * 0.14f},
                     {{0.0f, Rgb(255, 210, 160, 0)}, {0.6f, Rgb(255, 210, 160, 0.22f)}, {1.0f, Rgb(255, 210, 160, 0)}});
    Ridge(painter, r, r.height * 0.84f, r.height * 0.12f, 4.4f, Rgb(50, 30, 56));
    Ridge(painter, r, r.height * 0.93f, r.height * 0.10f, 6.0f, Rgb(22, 16, 32));
}

// The emblem: a faceted gem on a ring, in the client's golds.
void DrawEmblem(Painter& painter, const Rect& r) {
    const Vec2 c{r.x + r.width / 2, r.y + r.height / 2};
    const float R = std::min(r.width, r.height) / 2;
    painter.BeginPath();
    painter.Circle(c, R * 0.92f);
    painter.Stroke(Rgb(232, 181, 74), {.width = R * 0.07f});
    painter.BeginPath();
    painter.Circle(c, R * 0.78f);
    painter.Stroke(Rgb(168, 118, 30, 0.8f), {.width = R * 0.025f});
    const Vec2 top{c.x, c.y - R * 0.62f}, bottom{c.x, c.y + R * 0.62f};
    const Vec2 left{c.x - R * 0.42f, c.y - R * 0.08f}, right{c.x + R * 0.42f, c.y - R * 0.08f};
    const Vec2 waist{c.x, c.y - R * 0.08f};
    auto facet = [&](std::vector<Vec2> points, Color color) {
        painter.BeginPath();
        painter.Polygon(points);
        painter.Fill(color);
    };
    facet({top, left, waist}, Rgb(255, 226, 150));
    facet({top, waist, right}, Rgb(232, 181, 74));
    facet({left, bottom, waist}, Rgb(190, 132, 40));
    facet({waist, bottom, right}, Rgb(140, 92, 22));
    painter.BeginPath();
    painter.Polygon(std::vector<Vec2>{top, right, bottom, left});
    painter.Stroke(Rgb(255, 240, 200, 0.9f), {.width = R * 0.02f, .join = ui::LineJoin::Round});
}

// Renders the panel's tree into a PNG of its size; transparent where nothing was drawn.
void Write(ui::Panel& panel, const std::filesystem::path& file) {
    static HeadlessGlContext context;
    static Renderer renderer;
    const Vec2 size = panel.ScreenSize();
    OffscreenTarget target(int(size.x), int(size.y));
    panel.Update(0);
    ui::DrawList list;
    panel.BuildDrawList(list);
    renderer.RenderFrame(target.Target(), list, panel.Scale(), {0, 0, 0, 0});
    const Snapshot shot = Snapshot::Capture(target.Target());
    // The framebuffer holds premultiplied colour; PNG wants it straight.
    std::vector<std::uint8_t> straight = shot.Pixels();
    for (std::size_t i = 0; i + 3 < straight.size(); i += 4) {
        const int alpha = straight[i + 3];
        if (alpha == 0 || alpha == 255) continue;
        for (int k = 0; k < 3; ++k) straight[i + k] = std::uint8_t(std::min(255, straight[i + k] * 255 / alpha));
    }
    Snapshot(shot.Width(), shot.Height(), std::move(straight)).SavePng(file.string());
    std::printf("wrote %s\n", file.string().c_str());
}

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

}  // namespace
}  // namespace quorvel

int main(int argc, char** argv) {
    using namespace quorvel;
    if (argc != 2) {
        std::fprintf(stderr, "usage: art <resources/Quorvel folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    ui::TextEngine text;

    {
        ui::Panel panel({1920, 1080}, {1920, 1080});
        panel.SetTextEngine(&text);
        Canvas(panel, [](ui::Painter& painter, const ui::Rect& r) { DrawLandscape(painter, r); });
        Write(panel, folder / "hero-background-cinematic-sunrise.png");
    }
    {
        ui::Panel panel({960, 320}, {960, 320});
        panel.SetTextEngine(&text);
        ui::Element& emblem = Canvas(panel, [](ui::Painter& painter, const ui::Rect& r) {
            DrawEmblem(painter, {16, 36, 248, 248});
        });
        emblem.Style().SetWidth(280);
        auto word = std::make_shared<ui::Label>("QUORVEL");
        word->Style().SetPosition(ui::Position::Absolute);
        word->Style().SetLeft(292);
        word->Style().SetTop(62);
        word->Style().SetFontSize(112);
        word->Style().SetBold(true);
        word->Style().SetColor({1.0f, 0.82f, 0.48f, 1});
        panel.Root().Add(word);
        auto tagline = std::make_shared<ui::Label>("M O B I L E");
        tagline->Style().SetPosition(ui::Position::Absolute);
        tagline->Style().SetLeft(300);
        tagline->Style().SetTop(200);
        tagline->Style().SetFontSize(36);
        tagline->Style().SetColor({0.95f, 0.92f, 0.86f, 0.9f});
        panel.Root().Add(tagline);
        Write(panel, folder / "quorvel-logo.png");
    }
    return 0;
}
