/*
 * Builds canvas-style paths and turns them into coloured triangles appended to a DrawList. Path
 * calls store points in local coordinates in one array, which the subpaths cut up by their begin
 * index; curves and arcs are flattened as they are added. Fill and Stroke read that array, build
 * triangles in the scratch buffers and hand them to Emit, which applies transform, opacity and
 * clip. Curve precision is thus fixed by the transform in force while the path is built, and
 * positions by the one in force when it is drawn, so set the scale before adding curves.
 */
#include "platform/ui/Painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/ui/PainterGeometry.h"

namespace quorvel::ui {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr float DevicePrecision = 0.1f;  // panel pixels a flattened curve may stray from the true one
// Limits one curve to 2^12 = 4096 segments and ends the recursion when NaN coordinates make the
// flatness test fail at each level.
constexpr int MaxCurveDepth = 12;

Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}

// Adaptive de Casteljau subdivision until the control points lie within tolerance of the chord.
void FlattenCubic(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float tolerance, int depth, std::vector<Vec2>& out) {
    Vec2 chord = p3 - p0;
    // The cross product is the control point's distance from the chord times the chord's length,
    // so the test below compares squares and needs no root or division. With chord (10, 0) and
    // control points 1 above it, d1 = d2 = 10; at tolerance 0.1, 400 <= 0.01 * 100 fails and the
    // curve is split.
    float d1 = std::abs((p1.x - p3.x) * chord.y - (p1.y - p3.y) * chord.x);
    float d2 = std::abs((p2.x - p3.x) * chord.y - (p2.y - p3.y) * chord.x);
    float chordSquared = chord.x * chord.x + chord.y * chord.y;
    bool flat;
    if (chordSquared > 1e-12f) {
        flat = (d1 + d2) * (d1 + d2) <= tolerance * tolerance * chordSquared;
    } else {  // ends together (a loop): flat only when the control points are too
        Vec2 a = p1 - p0, b = p2 - p0;
        flat = std::max(a.x * a.x + a.y * a.y, b.x * b.x + b.y * b.y) <= tolerance * tolerance;
    }
    if (flat || depth >= MaxCurveDepth) {
        // Adds the end point alone: the caller has already stored the start, and in a split the
        // first half's end is the second half's start.
        out.push_back(p3);
        return;
    }
    Vec2 p01 = Lerp(p0, p1, 0.5f), p12 = Lerp(p1, p2, 0.5f), p23 = Lerp(p2, p3, 0.5f);
    Vec2 p012 = Lerp(p01, p12, 0.5f), p123 = Lerp(p12, p23, 0.5f), middle = Lerp(p012, p123, 0.5f);
    // The first half must go before the second, since points are appended in the order they lie
    // along the curve.
    FlattenCubic(p0, p01, p012, middle, tolerance, depth + 1, out);
    FlattenCubic(middle, p123, p23, p3, tolerance, depth + 1, out);
}

// Points this close are one: a segment shorter than this has no direction worth stroking.
bool Near(Vec2 a, Vec2 b) {
    return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f;
}

// The points without repeats (nor, for a closed outline, a last point equal to the first).
void Distinct(std::span<const Vec2> points, bool closed, std::vector<Vec2>& out) {
    out.clear();
    for (Vec2 p : points) {
        // Compares with the last point kept, not the previous input, so a run of tiny steps still
        // advances: with steps of 0.00006 the second point is dropped and the third, 0.00012 away,
        // is kept.
        if (out.empty() || !Near(p, out.back())) out.push_back(p);
    }
    while (closed && out.size() > 1 && Near(out.front(), out.back())) out.pop_back();
}

}  // namespace

// Keeps a reference to the list, which must outlive the painter.
Painter::Painter(DrawList& list, const Rect& clip) : list_(list) {
    state_.clip = clip;
}

void Painter::Save() {
    saved_.push_back(state_);
}

void Painter::Restore() {
    // A Restore without a matching Save changes nothing. The path is not part of the saved state
    // and carries on across both calls.
    if (saved_.empty()) return;
    state_ = saved_.back();
    saved_.pop_back();
}

void Painter::Translate(Vec2 offset) {
    // The new step goes on the right, so it acts on points before the existing transform: after
    // Scale by 2, Translate by 10 moves drawing by 20.
    state_.transform = state_.transform * Transform2D::Translation(offset);
}
void Painter::Rotate(float degrees) {
    state_.transform = state_.transform * Transform2D::Rotation(degrees);
}
void Painter::Scale(Vec2 factors) {
    state_.transform = state_.transform * Transform2D::Scaling(factors);
}

float Painter::Tolerance() const {
    const Transform2D& t = state_.transform;
    // The root of the determinant is the geometric mean of the two axis scales: a scale of (4, 1)
    // gives 2, hence a tolerance of 0.05 local units. The floor below avoids dividing by zero when
    // the transform flattens everything.
    float lengthScale = std::sqrt(std::abs(t.a * t.d - t.b * t.c));
    return DevicePrecision / std::max(lengthScale, 1e-6f);
}

void Painter::BeginPath() {
    points_.clear();
    subpaths_.clear();
}

std::span<const Vec2> Painter::Points(std::size_t subpath) const {
    std::size_t end = subpath + 1 < subpaths_.size() ? subpaths_[subpath + 1].begin : points_.size();
    // The span looks into points_, so it must not be held across a call that adds points.
    return std::span<const Vec2>(points_).subspan(subpaths_[subpath].begin, end - subpaths_[subpath].begin);
}

void Painter::MoveTo(Vec2 point) {
    // A lone point (a MoveTo, or what ClosePath left) is replaced rather than kept as an empty subpath.
    if (!subpaths_.empty() && !subpaths_.back().closed && subpaths_.back().begin + 1 == points_.size()) {
        points_.back() = point;
        return;
    }
    // The begin index is read before the push, so it names the point about to be added.
    subpaths_.push_back({static_cast<std::uint32_t>(points_.size()), false});
    points_.push_back(point);
}

void Painter::LineTo(Vec2 point) {
    // Once any subpath exists, the last one is open and holds at least one point, because
    // ClosePath starts a new one. The drawing calls rely on this when they take points_.back() as
    // the current point.
    if (subpaths_.empty()) return MoveTo(point);
    points_.push_back(point);
}

void Painter::QuadraticCurveTo(Vec2 control, Vec2 to) {
    if (subpaths_.empty()) MoveTo(control);
    Vec2 from = points_.back();
    // The same curve written as a cubic, with its controls two thirds of the way to the
    // quadratic's control. From (0, 0) via (3, 3) to (6, 0) they are (2, 2) and (4, 2).
    BezierCurveTo(from + (control - from) * (2.f / 3), to + (control - to) * (2.f / 3), to);
}

void Painter::BezierCurveTo(Vec2 control1, Vec2 control2, Vec2 to) {
    if (subpaths_.empty()) MoveTo(control1);
    // The start point is passed by value, so points_ may reallocate while the curve is appended.
    FlattenCubic(points_.back(), control1, control2, to, Tolerance(), 0, points_);
}

void Painter::Arc(Vec2 center, float radius, float startAngle, float endAngle, bool counterClockwise) {
    // The negated comparison also turns away a NaN radius; a radius of 0 is accepted and collapses
    // to the centre.
    if (!(radius >= 0) || !std::isfinite(startAngle) || !std::isfinite(endAngle)) return;
    float sweep;
    if (!counterClockwise) {
        // The full turn is tested first because fmod would reduce it to 0. fmod keeps the sign, so
        // from 3π/2 to 0 gives -3π/2, and adding 2π yields the quarter turn π/2.
        sweep = endAngle - startAngle >= 2 * Pi ? 2 * Pi : std::fmod(endAngle - startAngle, 2 * Pi);
        if (sweep < 0) sweep += 2 * Pi;
    } else {
        sweep = startAngle - endAngle >= 2 * Pi ? 2 * Pi : std::fmod(startAngle - endAngle, 2 * Pi);
        if (sweep < 0) sweep += 2 * Pi;
        sweep = -sweep;
    }
    Vec2 start = center + Vec2{std::cos(startAngle), std::sin(startAngle)} * radius;
    LineTo(start);
    int steps = ArcSegments(radius, sweep, Tolerance());
    bool fullCircle = std::abs(sweep) >= 2 * Pi;
    for (int k = 1; k <= steps; ++k) {
        if (k == steps && fullCircle) {  // end exactly where it began, whatever the rounding of sin and cos
            points_.push_back(start);
            break;
        }
        // Computed afresh from k rather than accumulated, so rounding errors do not build up along
        // the arc.
        float angle = startAngle + sweep * k / steps;
        points_.push_back(center + Vec2{std::cos(angle), std::sin(angle)} * radius);
    }
}

void Painter::ArcTo(Vec2 corner, Vec2 to, float radius) {
    if (subpaths_.empty()) MoveTo(corner);
    Vec2 from = points_.back();
    Vec2 v0 = from - corner, v1 = to - corner;
    float l0 = std::hypot(v0.x, v0.y), l1 = std::hypot(v1.x, v1.y);
    float cross = v0.x * v1.y - v0.y * v1.x;
    // Cross divided by both lengths is the sine of the angle between the legs, so the limit does
    // not depend on path size. With parallel legs, an empty leg or no radius there is no arc to
    // fit, and a plain line to the corner is drawn.
    if (!(radius > 0) || l0 == 0 || l1 == 0 || std::abs(cross) <= 1e-6f * l0 * l1) return LineTo(corner);
    v0 = v0 * (1 / l0);
    v1 = v1 * (1 / l1);
    // Rounding can push the dot product just past 1, where acos would return NaN.
    float angle = std::acos(std::clamp(v0.x * v1.x + v0.y * v1.y, -1.f, 1.f));  // between the two legs
    // Distance from the corner to where the arc touches each leg. For a right angle and radius 10
    // it is 10; with the corner at (0, 0) and legs towards (-50, 0) and (0, 50), the centre is
    // (-10, 10) and the arc runs from (-10, 0) to (0, 10).
    float tangent = radius / std::tan(angle / 2);
    Vec2 bisector = v0 + v1;
    float bisectorLength = std::hypot(bisector.x, bisector.y);
    Vec2 center = corner + bisector * (radius / std::sin(angle / 2) / bisectorLength);
    Vec2 t0 = corner + v0 * tangent, t1 = corner + v1 * tangent;
    // Turning one way along the path means sweeping the same way round the centre.
    Arc(center, radius, std::atan2(t0.y - center.y, t0.x - center.x), std::atan2(t1.y - center.y, t1.x - center.x),
        cross > 0);
}

void Painter::ClosePath() {
    if (subpaths_.empty()) return;
    subpaths_.back().closed = true;
    Vec2 start = points_[subpaths_.back().begin];
    // Opens a new subpath at the closed one's start, so later calls have a current point; a
    // following MoveTo replaces it.
    subpaths_.push_back({static_cast<std::uint32_t>(points_.size()), false});
    points_.push_back(start);
}

void Painter::Rectangle(const Rect& rect) {
    Vec2 corners[] = {{rect.x, rect.y}, {rect.Right(), rect.y}, {rect.Right(), rect.Bottom()}, {rect.x, rect.Bottom()}};
    Polygon(corners);
}

void Painter::RoundedRectangle(const Rect& rect, float radius) {
    // Limits the radius to half the shorter side: 30 on a 100 by 20 box becomes 10, making the
    // short ends semicircles.
    float r = std::min({radius, rect.width / 2, rect.height / 2});
    if (!(r > 0)) return Rectangle(rect);
    MoveTo({rect.x + r, rect.y});
    // The straight sides come from the line Arc draws to its start, and the last one from
    // ClosePath.
    Arc({rect.Right() - r, rect.y + r}, r, -Pi / 2, 0);
    Arc({rect.Right() - r, rect.Bottom() - r}, r, 0, Pi / 2);
    Arc({rect.x + r, rect.Bottom() - r}, r, Pi / 2, Pi);
    Arc({rect.x + r, rect.y + r}, r, Pi, 3 * Pi / 2);
    ClosePath();
}

void Painter::Circle(Vec2 center, float radius) {
    // Starts at the arc's own first point; otherwise Arc would draw a line from the previous
    // current point.
    MoveTo(center + Vec2{radius, 0});
    Arc(center, radius, 0, 2 * Pi);
    ClosePath();
}

void Painter::Polygon(std::span<const Vec2> points) {
    if (points.empty()) return;
    MoveTo(points[0]);
    for (std::size_t i = 1; i < points.size(); ++i) LineTo(points[i]);
    ClosePath();
}

void Painter::Emit(std::span<const Vec2> points, std::span<const std::uint32_t> indices, Color color) {
    if (indices.empty()) return;
    // Opacity is multiplied into the alpha before packing, so the premultiplied colour channels
    // are scaled too.
    std::uint32_t packed = color.WithAlpha(color.a * state_.opacity).PackPremultiplied();
    auto first = static_cast<std::uint32_t>(list_.vertices.size());
    for (Vec2 p : points) {
        Vec2 q = state_.transform.Apply(p);
        list_.vertices.push_back({q.x, q.y, 0, 0, packed});
    }
    list_.AddTriangles(nullptr, state_.clip, first, indices.data(), indices.size());
}

void Painter::Fill(Color color) {
    for (std::size_t i = 0; i < subpaths_.size(); ++i) {
        // Open subpaths are treated as closed here, since a filled outline joins its end to its
        // start.
        Distinct(Points(i), true, scratchPoints_);
        scratchIndices_.clear();
        TriangulatePolygon(scratchPoints_, scratchIndices_);
        Emit(scratchPoints_, scratchIndices_, color);
    }
}

void Painter::Stroke(Color color, const StrokeStyle& style) {
    std::vector<Vec2>& triangles = scratchTriangles_;
    triangles.clear();
    for (std::size_t i = 0; i < subpaths_.size(); ++i) {
        // A lone point left behind by ClosePath or a final MoveTo draws nothing.
        if (i > 0 && i + 1 == subpaths_.size() && subpaths_[i].begin + 1 == points_.size()) continue;
        Distinct(Points(i), subpaths_[i].closed, scratchPoints_);
        StrokePolyline(scratchPoints_, subpaths_[i].closed, style, Tolerance(), triangles);
    }
    scratchIndices_.resize(triangles.size());
    // The stroke's triangles share no vertices, so the indices simply count up. Gathering the
    // subpaths first sends the whole stroke out in one Emit.
    for (std::uint32_t i = 0; i < scratchIndices_.size(); ++i) scratchIndices_[i] = i;
    Emit(triangles, scratchIndices_, color);
}

void Painter::DrawImage(const Texture* texture, const Rect& destination, const Rect& uv, Color tint) {
    MeshVertex corners[] = {
        {{destination.x, destination.y}, {uv.x, uv.y}, tint},
        {{destination.Right(), destination.y}, {uv.Right(), uv.y}, tint},
        {{destination.Right(), destination.Bottom()}, {uv.Right(), uv.Bottom()}, tint},
        {{destination.x, destination.Bottom()}, {uv.x, uv.Bottom()}, tint},
    };
    static constexpr std::uint32_t QuadIndices[] = {0, 1, 2, 2, 3, 0};
    DrawMesh(texture, corners, QuadIndices);
}

void Painter::DrawMesh(const Texture* texture, std::span<const MeshVertex> vertices,
                       std::span<const std::uint32_t> indices) {
    std::vector<std::uint32_t> kept;
    kept.reserve(indices.size());
    // One or two leftover indices are ignored: 7 indices give two triangles.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] < vertices.size() && indices[i + 1] < vertices.size() && indices[i + 2] < vertices.size()) {
            kept.insert(kept.end(), {indices[i], indices[i + 1], indices[i + 2]});
        }
    }
    // Returns before any vertex is added, so a mesh with no usable triangle leaves the list
    // unchanged.
    if (kept.empty()) return;
    auto first = static_cast<std::uint32_t>(list_.vertices.size());
    // Unreferenced vertices are copied too, which lets the kept indices stand without renumbering.
    for (const MeshVertex& vertex : vertices) {
        Vec2 q = state_.transform.Apply(vertex.position);
        Color color = vertex.color.WithAlpha(vertex.color.a * state_.opacity);
        list_.vertices.push_back({q.x, q.y, vertex.uv.x, vertex.uv.y, color.PackPremultiplied()});
    }
    list_.AddTriangles(texture, state_.clip, first, kept.data(), kept.size());
}

}  // namespace quorvel::ui
