#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/ui/DrawList.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Transform2D.h"

namespace quorvel::ui {

class Texture;

enum class LineJoin { Miter, Round, Bevel };
enum class LineCap { Butt, Round, Square };

struct StrokeStyle {
    float width = 1;
    LineJoin join = LineJoin::Miter;
    LineCap cap = LineCap::Butt;
    float miterLimit = 10;  // longest miter, in line widths, before it becomes a bevel
    // Dashed when both are above 0: dashes of this length with gaps between, starting at each subpath's
    // start (the last dash cut at its end); each dash gets the caps.
    float dash = 0;
    float gap = 0;
};

struct MeshVertex {
    Vec2 position;
    Vec2 uv;
    Color color;  // straight alpha; packed premultiplied on the way out
};

// Immediate-mode vector drawing into a DrawList for custom-drawn elements. Paths are built in local
// coordinates and mapped by the current transform when filled, stroked or drawn; curves are flattened finely
// enough for the transformed size. Everything drawn goes out with the current clip rectangle (panel pixels,
// not transformed) and the current opacity. Like a canvas, a path stays after Fill or Stroke until BeginPath.
class Painter {
public:
    Painter(DrawList& list, const Rect& clip);

    // Save and Restore keep and bring back the transform, clip and opacity.
    void Save();
    void Restore();
    void SetTransform(const Transform2D& transform) { state_.transform = transform; }
    const Transform2D& Transform() const { return state_.transform; }
    // These act in local coordinates: later drawing is first moved/rotated/scaled, then mapped as before.
    void Translate(Vec2 offset);
    void Rotate(float degrees);  // clockwise on screen
    void Scale(Vec2 factors);
    void SetClip(const Rect& clip) { state_.clip = clip; }
    const Rect& Clip() const { return state_.clip; }
    void SetOpacity(float opacity) { state_.opacity = opacity; }

    void BeginPath();
    void MoveTo(Vec2 point);
    void LineTo(Vec2 point);
    void QuadraticCurveTo(Vec2 control, Vec2 to);
    void BezierCurveTo(Vec2 control1, Vec2 control2, Vec2 to);
    // Joins the current point to the arc's start with a line, then follows the arc from startAngle to endAngle
    // (radians, clockwise on screen unless counterClockwise; a full circle when they are 2π or more apart in the
    // drawing direction).
    void Arc(Vec2 center, float radius, float startAngle, float endAngle, bool counterClockwise = false);
    // A line towards `corner`, rounded into the line from `corner` to `to` with the given radius.
    void ArcTo(Vec2 corner, Vec2 to, float radius);
    void ClosePath();
    void Rectangle(const Rect& rect);
    void RoundedRectangle(const Rect& rect, float radius);
    void Circle(Vec2 center, float radius);
    void Polygon(std::span<const Vec2> points);

    // Fills every subpath of the current path separately (concave and self-touching outlines included); no
    // holes are cut, a subpath inside another is filled over it. Rings are strokes of a closed path.
    void Fill(Color color);
    void Stroke(Color color, const StrokeStyle& style = {});

    // A textured quad; uv is in texture coordinates (0..1, v down), tint multiplies the texture.
    void DrawImage(const Texture* texture, const Rect& destination, const Rect& uv, Color tint);
    // Indexed triangles with per-vertex colour; triangles naming a missing vertex are dropped.
    void DrawMesh(const Texture* texture, std::span<const MeshVertex> vertices, std::span<const std::uint32_t> indices);

private:
    struct State {
        Transform2D transform;
        Rect clip;
        float opacity = 1;
    };
    struct SubPath {
        std::uint32_t begin = 0;  // into points_; runs to the next subpath's begin
        bool closed = false;
    };

    std::span<const Vec2> Points(std::size_t subpath) const;
    float Tolerance() const;  // flattening precision in local units
    void Emit(std::span<const Vec2> points, std::span<const std::uint32_t> indices, Color color);

    DrawList& list_;
    State state_;
    std::vector<State> saved_;
    std::vector<Vec2> points_;
    std::vector<SubPath> subpaths_;
    std::vector<Vec2> scratchPoints_;  // reused between calls so steady drawing does not allocate
    std::vector<Vec2> scratchTriangles_;
    std::vector<std::uint32_t> scratchIndices_;
};

}  // namespace quorvel::ui
