/*
 * Turns filled outlines and stroked polylines into plain triangles. Fills come out as index
 * triples into the caller's polygon, strokes as point triples appended to the output list. A
 * stroke first works out a direction and length per segment, then caps and joins fix the two
 * corners at each segment end, and a last pass fills the quad between those corners. Dashed
 * strokes are cut into short open polylines that go back through the same stroke function with
 * dashing off. Curved caps, dots and round joins are fans whose step count comes from ArcSegments.
 */
#include "platform/ui/PainterGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quorvel::ui {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// Twice the signed area of the triangle o, a, b; swapping a and b flips the sign. The float inputs
// are widened before subtracting so that nearly collinear points keep a usable sign.
double Cross(const Vec2& o, const Vec2& a, const Vec2& b) {
    return (double(a.x) - o.x) * (double(b.y) - o.y) - (double(a.y) - o.y) * (double(b.x) - o.x);
}

float Length(Vec2 v) {
    return std::hypot(v.x, v.y);
}
float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
Vec2 Perpendicular(Vec2 v) {
    return {-v.y, v.x};
}
Vec2 Polar(float angle) {
    return {std::cos(angle), std::sin(angle)};
}

void Triangle(std::vector<Vec2>& out, Vec2 a, Vec2 b, Vec2 c) {
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
}

// A fan around center from angle `start` turning by `sweep`.
void Fan(std::vector<Vec2>& out, Vec2 center, float radius, float start, float sweep, float tolerance) {
    // A negative sweep turns the other way, since ArcSegments takes its absolute value and the
    // angle below keeps its sign.
    int steps = ArcSegments(radius, sweep, tolerance);
    Vec2 previous = center + Polar(start) * radius;
    for (int k = 1; k <= steps; ++k) {
        Vec2 next = center + Polar(start + sweep * k / steps) * radius;
        Triangle(out, center, previous, next);
        previous = next;
    }
}

// The two corners of one segment end, on its +normal and -normal sides.
struct Corners {
    Vec2 plus;
    Vec2 minus;
};

}  // namespace

// Returns the count for the whole sweep. A chord spanning an angle s strays from its circle by
// radius * (1 - cos(s / 2)), which is solved here for s. Radius 10 with tolerance 0.1 gives ratio
// 0.01, a step of about 0.283 and so 23 segments for a full circle. The ratio's lower bound keeps
// the step above zero, and the result is at least 1 even for an empty sweep.
int ArcSegments(float radius, float sweep, float tolerance) {
    float ratio = std::clamp(tolerance / std::max(radius, 1e-6f), 1e-4f, 1.f);
    float step = 2 * std::acos(1 - ratio);
    return std::clamp(static_cast<int>(std::ceil(std::abs(sweep) / step)), 1, 1024);
}

// Indices count from 0 at the polygon's first point, whatever the list already holds, so a caller
// sharing one vertex buffer has to add its own offset. Fewer than three points or a zero area
// append nothing. Triangles keep the orientation of the outline.
void TriangulatePolygon(std::span<const Vec2> polygon, std::vector<std::uint32_t>& indices) {
    auto n = static_cast<std::uint32_t>(polygon.size());
    if (n < 3) return;
    double area = 0;
    for (std::uint32_t i = 0; i < n; ++i) area += Cross({0, 0}, polygon[i], polygon[(i + 1) % n]);
    if (area == 0) return;
    // Multiplying by the sign makes a convex corner positive for both orientations, so the tests
    // below need one form.
    double sign = area > 0 ? 1 : -1;
    auto turn = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        return Cross(polygon[a], polygon[b], polygon[c]) * sign;
    };
    // Convex outlines (circles, rounded rectangles) need no search.
    bool convex = true;
    for (std::uint32_t i = 0; i < n && convex; ++i) convex = turn(i, (i + 1) % n, (i + 2) % n) >= 0;
    if (convex) {
        // A fan from vertex 0: five points give (0,1,2), (0,2,3) and (0,3,4).
        for (std::uint32_t i = 1; i + 1 < n; ++i) indices.insert(indices.end(), {0, i, i + 1});
        return;
    }

    // The vertices not yet cut form a circular list, so removing one is constant time and keeps
    // the outline's order.
    std::vector<std::uint32_t> prev(n), next(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        prev[i] = (i + n - 1) % n;
        next[i] = (i + 1) % n;
    }
    // The removed vertex keeps its own links, but its neighbours no longer lead to it.
    auto unlink = [&](std::uint32_t i) {
        next[prev[i]] = next[i];
        prev[next[i]] = prev[i];
    };
    auto inside = [&](const Vec2& p, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        return Cross(polygon[a], polygon[b], p) * sign >= 0 && Cross(polygon[b], polygon[c], p) * sign >= 0 &&
               Cross(polygon[c], polygon[a], p) * sign >= 0;
    };
    // An ear is a strictly convex corner whose triangle holds no other remaining vertex. Points on
    // an edge count as inside, so the walk covers the list from after c round to a.
    auto isEar = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        if (turn(a, b, c) <= 0) return false;
        for (std::uint32_t v = next[c]; v != a; v = next[v]) {
            const Vec2& p = polygon[v];
            // A vertex where the outline touches itself coincides with a corner without being inside.
            if (p == polygon[a] || p == polygon[b] || p == polygon[c]) continue;
            if (inside(p, a, b, c)) return false;
        }
        return true;
    };

    // Each pass that gets past the continue removes one vertex. The stalled counter allows one
    // fruitless lap before a cut is forced, so the loop ends for any outline.
    std::uint32_t remaining = n, current = 0, stalled = 0;
    while (remaining > 3) {
        std::uint32_t a = prev[current], c = next[current];
        double bend = turn(a, current, c);
        // The bend is an area, so its threshold grows with the square of the corner's extent: an
        // extent of 100 gives 1e-5. The floor of 1 keeps tiny corners from shrinking it to
        // nothing.
        double scale = std::max(std::abs(polygon[a].x - polygon[c].x) + std::abs(polygon[a].y - polygon[c].y), 1.f);
        if (std::abs(bend) <= 1e-9 * scale * scale) {
            unlink(current);  // collinear or a zero-width spike: nothing to fill
        } else if (isEar(a, current, c)) {
            indices.insert(indices.end(), {a, current, c});
            unlink(current);
        } else if (++stalled <= remaining) {
            current = c;
            continue;
        } else {
            // No clean ear (rounding, or an outline that is not simple): cut the first convex corner anyway.
            std::uint32_t v = current;
            while (turn(prev[v], v, next[v]) <= 0 && next[v] != current) v = next[v];
            if (turn(prev[v], v, next[v]) > 0) indices.insert(indices.end(), {prev[v], v, next[v]});
            // The search stops after one lap, so v may be a corner that is not convex; it is then
            // removed without a triangle.
            c = next[v];
            unlink(v);
        }
        --remaining;
        stalled = 0;
        current = c;
    }
    // Three vertices are left, and they are skipped if flat or turned against the outline.
    if (turn(prev[current], current, next[current]) > 0) {
        indices.insert(indices.end(), {prev[current], current, next[current]});
    }
}

namespace {

// Strokes each dash of the polyline as an open polyline of its own.
void StrokeDashes(std::span<const Vec2> points, bool closed, const StrokeStyle& style, float tolerance,
                  std::vector<Vec2>& out) {
    // With dash and gap at zero the nested StrokePolyline call draws the piece solid instead of
    // coming back here.
    StrokeStyle solid = style;
    solid.dash = solid.gap = 0;
    std::vector<Vec2> piece = {points[0]};
    bool inDash = true;
    // This carries over from segment to segment, so the pattern runs on round corners and a dash
    // crossing a vertex keeps that vertex and gets a join there. A line of length 10 with dash 4
    // and gap 2 yields dashes 0 to 4 and 6 to 10.
    float remaining = style.dash;  // still to go in the current dash or gap
    std::size_t count = closed ? points.size() + 1 : points.size();
    for (std::size_t i = 0; i + 1 < count; ++i) {
        Vec2 a = points[i], b = points[(i + 1) % points.size()];
        float length = Length(b - a), along = 0;
        while (along < length) {
            float step = std::min(remaining, length - along);
            along += step;
            remaining -= step;
            Vec2 p = along >= length ? b : a + (b - a) * (along / length);
            if (inDash) piece.push_back(p);
            // The small margin keeps a rounding remainder from becoming a sliver of its own.
            if (remaining <= 1e-5f) {
                if (inDash) StrokePolyline(piece, false, solid, tolerance, out);
                piece.clear();
                inDash = !inDash;
                remaining = inDash ? style.dash : style.gap;
                if (inDash) piece.push_back(p);
            }
        }
    }
    // The last dash may be cut short by the end of the line. A piece holding just its start point
    // is dropped, as it would otherwise be drawn as a dot.
    if (inDash && piece.size() > 1) StrokePolyline(piece, false, solid, tolerance, out);
}

}  // namespace

void StrokePolyline(std::span<const Vec2> points, bool closed, const StrokeStyle& style, float tolerance,
                    std::vector<Vec2>& out) {
    float half = style.width * 0.5f;
    // Written as a negation so that a NaN width is rejected too.
    if (!(half > 0) || points.empty()) return;
    if (style.dash > 0 && style.gap > 0 && points.size() > 1)
        return StrokeDashes(points, closed, style, tolerance, out);
    auto n = points.size();
    // A single point has no direction: a round cap gives a disc, a square cap an axis-aligned
    // square, and other caps draw nothing.
    if (n == 1) {
        if (style.cap == LineCap::Round) Fan(out, points[0], half, 0, 2 * Pi, tolerance);
        if (style.cap == LineCap::Square) {
            Vec2 p = points[0];
            Triangle(out, p + Vec2{-half, -half}, p + Vec2{half, -half}, p + Vec2{half, half});
            Triangle(out, p + Vec2{-half, -half}, p + Vec2{half, half}, p + Vec2{-half, half});
        }
        return;
    }
    std::size_t segments = closed ? n : n - 1;
    std::vector<Vec2> direction(segments);
    std::vector<float> length(segments);
    // Neighbouring points must differ, as each direction is divided by their distance.
    for (std::size_t i = 0; i < segments; ++i) {
        Vec2 delta = points[(i + 1) % n] - points[i];
        length[i] = Length(delta);
        direction[i] = delta * (1 / length[i]);
    }
    std::vector<Corners> starts(segments), ends(segments);

    // Caps.
    if (!closed) {
        float extend = style.cap == LineCap::Square ? half : 0;
        Vec2 d = direction[0], normal = Perpendicular(d) * half, p = points[0] - d * extend;
        starts[0] = {p + normal, p - normal};
        if (style.cap == LineCap::Round) {
            // The half turn starts at the left normal and passes behind the first point; the end
            // cap turns the other way to pass in front of the last.
            Fan(out, points[0], half, std::atan2(normal.y, normal.x), Pi, tolerance);
        }
        d = direction[segments - 1];
        normal = Perpendicular(d) * half;
        p = points[n - 1] + d * extend;
        ends[segments - 1] = {p + normal, p - normal};
        if (style.cap == LineCap::Round) {
            Fan(out, points[n - 1], half, std::atan2(normal.y, normal.x), -Pi, tolerance);
        }
    }

    // Joins.
    std::size_t firstJoin = closed ? 0 : 1;
    // Each join sets the end of the incoming segment and the start of the outgoing one. In a
    // closed line, join 0 takes the last segment as incoming.
    for (std::size_t j = firstJoin; j < (closed ? n : n - 1); ++j) {
        std::size_t in = (j + segments - 1) % segments, outSegment = j % segments;
        Vec2 p = points[j], d0 = direction[in], d1 = direction[outSegment];
        Vec2 n0 = Perpendicular(d0), n1 = Perpendicular(d1);
        float cross = d0.x * d1.y - d0.y * d1.x, dot = Dot(d0, d1);
        if (dot > 0.99999f) {  // straight on
            ends[in] = {p + n0 * half, p - n0 * half};
            starts[outSegment] = {p + n1 * half, p - n1 * half};
            continue;
        }
        float side = cross > 0 ? 1.f : -1.f;  // the inner side of the turn is along side * normal
        Vec2 outer0 = p - n0 * (side * half), outer1 = p - n1 * (side * half);
        Vec2 inner0 = p + n0 * (side * half), inner1 = p + n1 * (side * half);
        // The inner offset lines meet at p + side * half * miter; use that corner when it lies within both
        // segments (half of each, as the segment's other end may cut it too), so nothing is covered twice.
        Vec2 miter = (n0 + n1) * (1 / std::max(1 + dot, 1e-6f));
        // How far the inner corner eats into each segment: half * tan(turn / 2). A right angle at
        // width 4 reaches 2, so both segments must be at least 4 long.
        float reach = half * std::abs(cross) / std::max(1 + dot, 1e-6f);
        bool meets = 1 + dot > 1e-4f && reach <= 0.5f * std::min(length[in], length[outSegment]);
        if (meets) {
            Vec2 corner = p + miter * (side * half);
            // The two quads stop on slanted edges through the corner; these triangles fill what is
            // left between those edges and p.
            Triangle(out, corner, outer0, p);
            Triangle(out, corner, p, outer1);
            inner0 = inner1 = corner;
        }
        ends[in] = side > 0 ? Corners{inner0, outer0} : Corners{outer0, inner0};
        starts[outSegment] = side > 0 ? Corners{inner1, outer1} : Corners{outer1, inner1};

        LineJoin join = style.join;
        // A right angle gives about 1.41 and a 120 degree turn gives 2. Past the limit the join
        // falls back to a bevel.
        float miterRatio = std::sqrt(2 / std::max(1 + dot, 1e-6f));  // miter length over line width
        if (join == LineJoin::Miter && !(miterRatio <= style.miterLimit)) join = LineJoin::Bevel;
        if (join == LineJoin::Round) {
            Vec2 from = outer0 - p, to = outer1 - p, bisector = d0 - d1;
            float start = std::atan2(from.y, from.x);
            float sweep = std::remainder(std::atan2(to.y, to.x) - start, 2 * Pi);
            // On a near U-turn both half turns are almost equally short and rounding may choose
            // the one through the inner side. If the arc's middle points away from the outer side,
            // the sweep is swapped for the opposite way round.
            if (Dot(Polar(start + sweep / 2), bisector) < 0) sweep -= std::copysign(2 * Pi, sweep);
            Fan(out, p, half, start, sweep, tolerance);
        } else {
            Triangle(out, p, outer0, outer1);
            if (join == LineJoin::Miter) Triangle(out, outer0, p - miter * (side * half), outer1);
        }
    }

    // By now caps and joins have filled both corners of every segment end.
    for (std::size_t i = 0; i < segments; ++i) {
        const Corners &a = starts[i], &b = ends[i];
        Triangle(out, a.plus, b.plus, b.minus);
        Triangle(out, a.plus, b.minus, a.minus);
    }
}

}  // namespace quorvel::ui
