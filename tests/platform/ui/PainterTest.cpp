#include "platform/ui/Painter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "platform/ui/Texture.h"

namespace quorvel::ui {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;
const Rect Screen{0, 0, 1000, 1000};
// Flattened curves stay within 0.1 px of the true ones, so an area bounded by a curve of this length is off by
// at most this much.
double CurveSlack(double length) {
    return length * 0.1;
}

double SignedArea(const DrawList& list, std::uint32_t index) {
    const DrawVertex &a = list.vertices[list.indices[index]], &b = list.vertices[list.indices[index + 1]],
                     &c = list.vertices[list.indices[index + 2]];
    return 0.5 * ((double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x));
}

// Sum of triangle areas; equal to the covered area only when no triangles overlap.
double Area(const DrawList& list) {
    double area = 0;
    for (std::uint32_t i = 0; i + 2 < list.indices.size(); i += 3) area += std::abs(SignedArea(list, i));
    return area;
}

class PainterTest : public ::testing::Test {
protected:
    DrawList list;
    Painter painter{list, Screen};
    Color white{1, 1, 1, 1};

    double StrokeArea(std::initializer_list<Vec2> points, const StrokeStyle& style, bool closed = false) {
        list.Clear();
        painter.BeginPath();
        bool first = true;
        for (Vec2 p : points) {
            if (first)
                painter.MoveTo(p);
            else
                painter.LineTo(p);
            first = false;
        }
        if (closed) painter.ClosePath();
        painter.Stroke(white, style);
        return Area(list);
    }
    double FillArea(std::span<const Vec2> polygon) {
        list.Clear();
        painter.BeginPath();
        painter.Polygon(polygon);
        painter.Fill(white);
        return Area(list);
    }
};

TEST_F(PainterTest, StrokeCoversLengthTimesWidthPlusCaps) {
    struct Case {
        LineCap cap;
        double area;
        double tolerance;
    } cases[] = {
        {LineCap::Butt, 400, 1e-3},
        {LineCap::Square, 400 + 2 * 2 * 4, 1e-3},
        {LineCap::Round, 400 + Pi * 4, CurveSlack(4 * Pi)},
    };
    for (const Case& c : cases) {
        StrokeStyle style{.width = 4, .cap = c.cap};
        EXPECT_NEAR(StrokeArea({{0, 0}, {50, 0}, {100, 0}}, style), c.area, c.tolerance) << int(c.cap);
        EXPECT_NEAR(StrokeArea({{10, 10}, {70, 90}}, style), c.area, c.tolerance) << int(c.cap);  // length 100
    }
}

TEST_F(PainterTest, JoinsFillTheOuterCornerWithoutOverlap) {
    // A right-angle turn, width 10: segments 100 long each.
    struct Case {
        LineJoin join;
        float miterLimit;
        double area;
        double tolerance;
    } cases[] = {
        {LineJoin::Miter, 10, 2000, 1e-3},           // the corner square completes the L exactly
        {LineJoin::Miter, 1.2f, 2000 - 12.5, 1e-3},  // over the limit: bevel
        {LineJoin::Bevel, 10, 2000 - 12.5, 1e-3},    // half the corner square
        {LineJoin::Round, 10, 2000 - 25 + Pi * 25 / 4, CurveSlack(Pi * 5 / 2)},  // a quarter disc instead
    };
    for (const Case& c : cases) {
        StrokeStyle style{.width = 10, .join = c.join, .miterLimit = c.miterLimit};
        EXPECT_NEAR(StrokeArea({{0, 0}, {100, 0}, {100, 100}}, style), c.area, c.tolerance) << int(c.join);
        // Mirrored turn, other direction.
        EXPECT_NEAR(StrokeArea({{0, 0}, {100, 0}, {100, -100}}, style), c.area, c.tolerance) << int(c.join);
    }
}

TEST_F(PainterTest, DashesCoverTheirShareOfTheLine) {
    // 4 on, 4 off along 30 px: dashes at 0-4, 8-12, 16-20, 24-28.
    StrokeStyle dashed{.width = 2, .dash = 4, .gap = 4};
    EXPECT_NEAR(StrokeArea({{0, 0}, {30, 0}}, dashed), 4 * 4 * 2, 1e-3);
    EXPECT_EQ(list.indices.size(), 4u * 6);
    // A dash running round a corner keeps its join; the last dash is cut at the end (21 px: 0-4, 8-12, 16-20).
    dashed.join = LineJoin::Miter;
    EXPECT_NEAR(StrokeArea({{0, 0}, {10, 0}, {10, 11}}, dashed), 3 * 4 * 2, 1e-3);
    dashed.cap = LineCap::Square;  // each dash grows by a width
    EXPECT_NEAR(StrokeArea({{0, 0}, {30, 0}}, dashed), 4 * 6 * 2, 1e-3);
}

TEST_F(PainterTest, ClosedStrokeIsARing) {
    EXPECT_NEAR(StrokeArea({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {.width = 10}, true), 110 * 110 - 90 * 90, 1e-3);
    // A stroked circle is an annulus: 2π x radius x width, its flattened joins never overlapping.
    for (LineJoin join : {LineJoin::Miter, LineJoin::Round, LineJoin::Bevel}) {
        list.Clear();
        painter.BeginPath();
        painter.Circle({100, 100}, 50);
        painter.Stroke(white, {.width = 10, .join = join});
        EXPECT_NEAR(Area(list), 2 * Pi * 50 * 10, CurveSlack(4 * Pi * 50)) << int(join);
    }
    // A sharp turn on short segments still covers at least the segments' own area.
    EXPECT_GT(StrokeArea({{0, 0}, {10, 0}, {0, 1}}, {.width = 8}), 8 * 10);
}

TEST_F(PainterTest, FillsConcaveAndSelfTouchingPolygonsExactly) {
    const std::vector<Vec2> u = {{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}};
    EXPECT_NEAR(FillArea(u), 700, 1e-3);
    std::vector<Vec2> reversed(u.rbegin(), u.rend());
    EXPECT_NEAR(FillArea(reversed), 700, 1e-3);
    // Two squares meeting at one corner, traced as one outline.
    const std::vector<Vec2> touching = {{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}, {0, 10}};
    EXPECT_NEAR(FillArea(touching), 200, 1e-3);
    // A five-pointed star: alternating outer and inner radii; collinear extra points along one edge.
    std::vector<Vec2> star;
    for (int i = 0; i < 10; ++i) {
        float r = i % 2 ? 20.f : 50.f, angle = i * Pi / 5;
        star.push_back({100 + r * std::cos(angle), 100 + r * std::sin(angle)});
    }
    star.insert(star.begin() + 1, (star[0] + star[1]) * 0.5f);
    double expected = 0;
    for (std::size_t i = 0; i < star.size(); ++i) {
        Vec2 a = star[i], b = star[(i + 1) % star.size()];
        expected += 0.5 * (double(a.x) * b.y - double(b.x) * a.y);
    }
    EXPECT_NEAR(FillArea(star), std::abs(expected), 1e-2);
    // A comb with many reflex corners.
    std::vector<Vec2> comb = {{0, 0}};
    for (int i = 0; i < 10; ++i) {
        comb.insert(comb.end(), {{i * 10.f + 5, 40}, {i * 10.f + 10, 0}});
    }
    comb.push_back({100, 50});
    comb.push_back({0, 50});
    EXPECT_NEAR(FillArea(comb), 100 * 50 - 10 * (0.5 * 10 * 40), 1e-2);
}

TEST_F(PainterTest, FillsRandomStarShapedPolygonsExactly) {
    // Vertices at increasing angles (sweeping more than half a turn) with random radii form a simple, usually
    // very concave, polygon.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> radius(1, 100), jitter(0.6f, 1);
    for (int round = 0; round < 200; ++round) {
        int count = 3 + round % 40;
        std::vector<Vec2> polygon;
        float angle = 0;
        for (int i = 0; i < count; ++i) {
            angle += jitter(random) * 2 * Pi / count * 0.99f;
            float r = radius(random);
            polygon.push_back({std::round(r * std::cos(angle) * 4) / 4, std::round(r * std::sin(angle) * 4) / 4});
        }
        double expected = 0;
        for (int i = 0; i < count; ++i) {
            Vec2 a = polygon[i], b = polygon[(i + 1) % count];
            expected += 0.5 * (double(a.x) * b.y - double(b.x) * a.y);
        }
        ASSERT_NEAR(FillArea(polygon), std::abs(expected), 1e-2 + std::abs(expected) * 1e-6) << "round " << round;
    }
}

TEST_F(PainterTest, CirclesAndCurvesFlattenClosely) {
    painter.Circle({100, 100}, 50);
    painter.Fill(white);
    EXPECT_NEAR(Area(list), Pi * 50 * 50, CurveSlack(Pi * 100));

    list.Clear();
    painter.BeginPath();
    painter.MoveTo({0, 0});
    painter.QuadraticCurveTo({50, 100}, {100, 0});  // a parabola 50 high over a 100 base
    painter.ClosePath();
    painter.Fill(white);
    EXPECT_NEAR(Area(list), 2.0 / 3 * 100 * 50, CurveSlack(150));

    list.Clear();
    painter.BeginPath();
    painter.MoveTo({0, 0});
    painter.ArcTo({100, 0}, {100, 100}, 20);  // the right-angle corner rounded off
    painter.LineTo({100, 100});
    painter.ClosePath();
    painter.Fill(white);
    EXPECT_NEAR(Area(list), 5000 - (400 - Pi * 100), CurveSlack(Pi * 10));

    list.Clear();
    painter.BeginPath();
    painter.RoundedRectangle({0, 0, 100, 60}, 10);
    painter.Fill(white);
    EXPECT_NEAR(Area(list), 6000 - (400 - Pi * 100), CurveSlack(Pi * 20));

    list.Clear();
    painter.BeginPath();
    painter.Arc({0, 0}, 10, 0, Pi / 2, true);  // three quarters, the long way round
    painter.ClosePath();
    painter.Fill(white);
    EXPECT_NEAR(Area(list), 0.75 * Pi * 100 + 50, CurveSlack(Pi * 15));
}

TEST_F(PainterTest, TransformMapsGeometryAndOpacityScalesAlpha) {
    painter.Translate({100, 50});
    painter.Scale({2, 2});
    painter.SetOpacity(0.5f);
    painter.Rectangle({0, 0, 10, 10});
    painter.Fill(white);
    EXPECT_NEAR(Area(list), 400, 1e-3);
    EXPECT_EQ(list.vertices[2].x, 120);
    EXPECT_EQ(list.vertices[2].y, 70);
    EXPECT_EQ(list.vertices[0].color, (Color{1, 1, 1, 0.5f}.PackPremultiplied()));

    painter.SetTransform(Transform2D::Translation({5, 5}) * Transform2D::Rotation(90));
    EXPECT_NEAR(painter.Transform().Apply({10, 0}).x, 5, 1e-4);
    EXPECT_NEAR(painter.Transform().Apply({10, 0}).y, 15, 1e-4);
}

TEST_F(PainterTest, MeshesAndImagesKeepTheirAttributes) {
    Texture texture(4, 4, std::vector<std::uint8_t>(64, 255));
    MeshVertex mesh[] = {
        {{0, 0}, {0, 0}, {1, 0, 0, 1}}, {{10, 0}, {1, 0}, {0, 1, 0, 1}}, {{0, 10}, {0, 1}, {0, 0, 1, 0.5f}}};
    std::uint32_t indices[] = {0, 1, 2, 0, 1, 7};  // the second triangle names a missing vertex
    painter.DrawMesh(&texture, mesh, indices);
    ASSERT_EQ(list.vertices.size(), 3u);
    EXPECT_EQ(list.indices.size(), 3u);
    EXPECT_EQ(list.vertices[1].color, (Color{0, 1, 0, 1}.PackPremultiplied()));
    EXPECT_EQ(list.vertices[2].color, (Color{0, 0, 1, 0.5f}.PackPremultiplied()));
    EXPECT_EQ(list.vertices[2].v, 1);

    painter.DrawImage(&texture, {20, 30, 8, 4}, {0.25f, 0.5f, 0.5f, 0.25f}, {1, 1, 1, 1});
    const DrawVertex& corner = list.vertices[3 + 2];
    EXPECT_EQ((Vec2{corner.x, corner.y}), (Vec2{28, 34}));
    EXPECT_EQ((Vec2{corner.u, corner.v}), (Vec2{0.75f, 0.75f}));
    ASSERT_EQ(list.commands.size(), 1u);  // same texture and clip: one command
    EXPECT_EQ(list.commands[0].texture, &texture);
}

TEST_F(PainterTest, CommandsSplitOnTextureAndClip) {
    Texture texture(1, 1, {255, 255, 255, 255});
    painter.Rectangle({0, 0, 10, 10});
    painter.Fill(white);
    painter.Stroke(white);  // same state: merges
    painter.DrawImage(&texture, {0, 0, 5, 5}, {0, 0, 1, 1}, white);
    painter.Save();
    painter.SetClip({0, 0, 50, 50});
    painter.DrawImage(&texture, {0, 0, 5, 5}, {0, 0, 1, 1}, white);
    painter.Restore();
    painter.Fill(white);
    ASSERT_EQ(list.commands.size(), 4u);
    EXPECT_EQ(list.commands[0].texture, nullptr);
    EXPECT_EQ(list.commands[1].texture, &texture);
    EXPECT_EQ(list.commands[2].clip, (Rect{0, 0, 50, 50}));
    EXPECT_EQ(list.commands[3].clip, Screen);
    EXPECT_EQ(list.commands[3].texture, nullptr);
    std::uint32_t total = 0;
    for (const DrawCommand& command : list.commands) total += command.indexCount;
    EXPECT_EQ(total, list.indices.size());
}

}  // namespace
}  // namespace quorvel::ui
