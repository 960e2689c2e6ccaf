/*
 * Small value types for points, rectangles and colours that the UI code passes by value. The
 * functions compute fresh results from their operands and change nothing, so order of calls does
 * not matter.
 */
#pragma once

#include <algorithm>
#include <cstdint>

namespace quorvel::ui {

struct Vec2 {
    float x = 0;
    float y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2, Vec2) = default;
};

// Axis-aligned rectangle in panel coordinates (origin top-left, y down).
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    float Right() const { return x + width; }
    float Bottom() const { return y + height; }
    // The left and top edges are inside, the right and bottom edges outside. A point on the border
    // between two touching rectangles thus belongs to one of them: x 0 with width 10 holds 0 but
    // not 10.
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < Right() && p.y < Bottom(); }
    bool Empty() const { return width <= 0 || height <= 0; }
    Rect Intersect(const Rect& o) const {
        float l = std::max(x, o.x), t = std::max(y, o.y);
        float r = std::min(Right(), o.Right()), b = std::min(Bottom(), o.Bottom());
        // Disjoint inputs would give negative sizes, so they are clamped to zero: spans 0..10 and
        // 20..30 give l = 20, r = 10 and width 0, which Empty() reports.
        return {l, t, std::max(0.f, r - l), std::max(0.f, b - t)};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Straight (not premultiplied) RGBA colour with components in 0..1.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    static Color FromRgba8(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    }
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Premultiplied RGBA8 packed little-endian as R | G<<8 | B<<16 | A<<24, the vertex colour format.
    std::uint32_t PackPremultiplied() const {
        auto q = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
        // Clamped before it scales the channels; otherwise an alpha of 2 would turn a red of 0.5
        // into 1.
        float alpha = std::clamp(a, 0.f, 1.f);
        return q(r * alpha) | q(g * alpha) << 8 | q(b * alpha) << 16 | q(alpha) << 24;
    }
    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace quorvel::ui
