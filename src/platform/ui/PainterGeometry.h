#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/Painter.h"

namespace quorvel::ui {

// Triangulates one simple polygon of either orientation (concave, collinear runs and outlines touching
// themselves at vertices allowed) by ear clipping, appending index triples into the polygon.
void TriangulatePolygon(std::span<const Vec2> polygon, std::vector<std::uint32_t>& indices);

// Appends the triangles (three points each) covering a stroked polyline. Segments meet without overlapping
// where the inner corner of a join fits on both segments; caps apply to open polylines. Curved parts deviate
// from true arcs by at most tolerance.
void StrokePolyline(std::span<const Vec2> points, bool closed, const StrokeStyle& style, float tolerance,
                    std::vector<Vec2>& triangles);

// Segments per radian so that chords of a circle of this radius stay within tolerance of it.
int ArcSegments(float radius, float sweep, float tolerance);

}  // namespace quorvel::ui
