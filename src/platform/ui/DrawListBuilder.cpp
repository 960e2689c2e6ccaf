/*
 * Walks a styled, laid-out element tree depth first and emits its drawing through one shared
 * Painter into a DrawList. Build sets up the list, the painter and the root clip, and Draw then
 * handles one element and recurses into its children with the narrowed clip and multiplied
 * opacity. The helpers above it draw in the element's local coordinates and rely on Draw having
 * set clip, transform and opacity on the painter first. Output order is paint order, so moving a
 * step changes what covers what.
 */
#include "platform/ui/DrawListBuilder.h"

#include <algorithm>
#include <array>

#include "platform/ui/DrawContext.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Element.h"
#include "platform/ui/ImageGeometry.h"
#include "platform/ui/Painter.h"
#include "platform/ui/TextEngine.h"
#include "platform/ui/Texture.h"

namespace quorvel::ui {
namespace {

// Corner radii in pixels, scaled down together when adjacent ones would overlap (as CSS does).
std::array<float, 4> Radii(const ComputedStyle::Visual& visual, float w, float h) {
    // A percentage refers to the shorter side on both axes, so corners stay circular: 50% of a 200
    // by 40 box is 20 pixels.
    std::array<float, 4> r{};
    float reference = std::min(w, h);
    for (int i = 0; i < 4; ++i) {
        const Length& l = visual.borderRadius[i];
        r[i] = std::max(0.f, l.unit == LengthUnit::Percent ? l.value * reference / 100.f : l.value);
    }
    float f = 1;
    // One factor serves all four corners, taken from the tightest side. A 100 by 40 box with radii
    // of 30 fits its top (60 of 100) but not its left side (60 of 40), so f becomes 2/3 and every
    // radius 20.
    auto limit = [&](float a, float b, float side) {
        if (a + b > side && a + b > 0) f = std::min(f, side / (a + b));
    };
    limit(r[CornerTopLeft], r[CornerTopRight], w);
    limit(r[CornerBottomLeft], r[CornerBottomRight], w);
    limit(r[CornerTopLeft], r[CornerBottomLeft], h);
    limit(r[CornerTopRight], r[CornerBottomRight], h);
    for (float& v : r) v *= f;
    return r;
}

bool AnyRadius(const std::array<float, 4>& r) {
    return std::any_of(r.begin(), r.end(), [](float v) { return v > 0; });
}

void RoundedPath(Painter& p, const Rect& rect, const std::array<float, 4>& r) {
    float x = rect.x, y = rect.y, right = rect.Right(), bottom = rect.Bottom();
    auto corner = [&](Vec2 at, Vec2 next, float radius) {
        if (radius > 0)
            p.ArcTo(at, next, radius);
        else
            p.LineTo(at);
    };
    // The path starts just after the top-left corner and runs clockwise, so the last corner ends
    // where the first edge began. A corner without radius becomes a plain line to its point.
    p.BeginPath();
    p.MoveTo({x + r[CornerTopLeft], y});
    corner({right, y}, {right, y + r[CornerTopRight]}, r[CornerTopRight]);
    corner({right, bottom}, {right - r[CornerBottomRight], bottom}, r[CornerBottomRight]);
    corner({x, bottom}, {x, bottom - r[CornerBottomLeft]}, r[CornerBottomLeft]);
    corner({x, y}, {x + r[CornerTopLeft], y}, r[CornerTopLeft]);
    p.ClosePath();
}

void FillRect(Painter& p, const Rect& rect, Color color) {
    if (rect.Empty() || color.a <= 0) return;
    p.BeginPath();
    p.Rectangle(rect);
    p.Fill(color);
}

void BackgroundImage(Painter& p, const Texture& texture, const Rect& box, const ComputedStyle::Visual& visual) {
    Vec2 size{static_cast<float>(texture.Width()), static_cast<float>(texture.Height())};
    if (size.x <= 0 || size.y <= 0 || box.Empty()) return;
    ImageQuads quads = ComputeImageQuads(box, size, {0, 0, 1, 1}, visual.backgroundSize, visual.backgroundSlice);
    for (int i = 0; i < quads.count; ++i)
        p.DrawImage(&texture, quads.quads[i].destination, quads.quads[i].uv, visual.backgroundTint);
}

void Borders(Painter& p, const Rect& box, const std::array<float, 4>& width, const ComputedStyle::Visual& visual,
             const std::array<float, 4>& radii) {
    if (std::all_of(width.begin(), width.end(), [](float w) { return w <= 0; })) return;
    const auto& c = visual.borderColor;
    if (!AnyRadius(radii)) {
        float w = box.width, h = box.height;
        // Top and bottom take the full width and the sides only the height between them, so
        // translucent corners are not blended twice. With 2 pixel borders on a 100 by 50 box, the
        // left strip is 2 by 46.
        FillRect(p, {box.x, box.y, w, width[SideTop]}, c[SideTop]);
        FillRect(p, {box.x, box.Bottom() - width[SideBottom], w, width[SideBottom]}, c[SideBottom]);
        float middle = h - width[SideTop] - width[SideBottom];
        FillRect(p, {box.x, box.y + width[SideTop], width[SideLeft], middle}, c[SideLeft]);
        FillRect(p, {box.Right() - width[SideRight], box.y + width[SideTop], width[SideRight], middle}, c[SideRight]);
        return;
    }
    // Rounded borders are drawn as one stroke along the middle of the border, in the top side's width and colour.
    float w = width[SideTop] > 0 ? width[SideTop] : *std::max_element(width.begin(), width.end());
    if (c[SideTop].a <= 0) return;
    // A stroke spreads half its width to each side of the path, so the path moves inwards by that
    // half to keep the outer edge on the box. With width 4 and radius 10, the path is inset by 2
    // and has radius 8.
    Rect inset{box.x + w / 2, box.y + w / 2, box.width - w, box.height - w};
    std::array<float, 4> r{};
    for (int i = 0; i < 4; ++i) r[i] = std::max(0.f, radii[i] - w / 2);
    RoundedPath(p, inset, r);
    StrokeStyle style;
    style.width = w;
    p.Stroke(c[SideTop], style);
}

}  // namespace

void DrawListBuilder::Build(Element& root, DrawList& list) {
    list.Clear();
    Rect clip = root.WorldBound();
    Painter painter(list, clip);  // one for the whole tree: its path buffers are reused
    Draw(root, list, painter, 1, clip);
}

void DrawListBuilder::Draw(Element& e, DrawList& list, Painter& painter, float opacity, const Rect& clip) {
    const ComputedStyle& s = *e.computed_;
    // Returning here also leaves out the whole subtree, unlike hidden visibility below.
    if (s.box.display == Display::None) return;
    opacity *= s.visual.opacity;
    if (opacity <= 0 || clip.Empty()) return;
    Rect local = e.LocalRect();
    if (s.text.visibility == Visibility::Visible) {
        // The painter still holds the state of the element drawn before, so all three are set
        // again for each element.
        painter.SetClip(clip);
        painter.SetTransform(e.world_);
        painter.SetOpacity(opacity);
        auto radii = Radii(s.visual, local.width, local.height);
        if (s.visual.backgroundColor.a > 0) {
            if (AnyRadius(radii)) {
                RoundedPath(painter, local, radii);
                painter.Fill(s.visual.backgroundColor);
            } else {
                FillRect(painter, local, s.visual.backgroundColor);
            }
        }
        if (s.visual.backgroundImage) BackgroundImage(painter, *s.visual.backgroundImage, local, s.visual);
        Borders(painter, local, s.box.border, s.visual, radii);
        DrawContext context{list, painter, text_, e.world_, clip, opacity};
        // Content and custom drawing may change the painter's state. Each runs inside its own Save
        // and Restore, so custom drawing starts from this element's state.
        painter.Save();
        e.DrawContent(context);
        painter.Restore();
        if (e.customDraw_) {
            painter.Save();
            e.customDraw_(painter, local);
            painter.Restore();
        }
    }
    // The clip is an upright rectangle in panel space, so a rotated element clips its children to
    // its bounding box. The element's own drawing above used the wider clip.
    Rect childClip = s.visual.overflow == Overflow::Hidden ? clip.Intersect(e.WorldBound()) : clip;
    for (auto& child : e.children_) Draw(*child, list, painter, opacity, childClip);
}

}  // namespace quorvel::ui
