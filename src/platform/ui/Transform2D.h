#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/ui/Geometry.h"

namespace quorvel::ui {

// 2D affine transform in panel space (y down): x' = a x + c y + e, y' = b x + d y + f.
struct Transform2D {
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    static Transform2D Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Transform2D Scaling(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    // Clockwise on screen for positive degrees, as y points down.
    static Transform2D Rotation(float degrees) {
        float r = degrees * std::numbers::pi_v<float> / 180.f;
        float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    // this * other: other applies first.
    Transform2D operator*(const Transform2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.e + c * o.f + e, b * o.e + d * o.f + f};
    }
    Transform2D Inverse() const {
        float det = a * d - b * c;
        if (det == 0) return {0, 0, 0, 0, 0, 0};  // collapsed (scale 0): nothing maps back
        float id = 1 / det;
        return {d * id, -b * id, -c * id, a * id, (c * f - d * e) * id, (b * e - a * f) * id};
    }
    bool IsTranslation() const { return a == 1 && b == 0 && c == 0 && d == 1; }
    // Bounds of a transformed rectangle.
    Rect Bounds(const Rect& r) const {
        if (IsTranslation()) return {r.x + e, r.y + f, r.width, r.height};
        Vec2 p[4] = {Apply({r.x, r.y}), Apply({r.Right(), r.y}), Apply({r.Right(), r.Bottom()}),
                     Apply({r.x, r.Bottom()})};
        float l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
        for (auto& q : p) l = std::min(l, q.x), t = std::min(t, q.y), rr = std::max(rr, q.x), bb = std::max(bb, q.y);
        return {l, t, rr - l, bb - t};
    }
    friend bool operator==(const Transform2D&, const Transform2D&) = default;
};

}  // namespace quorvel::ui
