#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"

namespace quorvel::ui {
namespace {

// Applies "property: value; ..." as inline style.
void Css(Element& e, std::string_view css) {
    while (!css.empty()) {
        std::size_t end = css.find(';');
        std::string_view decl = css.substr(0, end);
        std::size_t colon = decl.find(':');
        if (colon != std::string_view::npos) {
            EXPECT_TRUE(e.Style().Set(decl.substr(0, colon), decl.substr(colon + 1))) << decl;
        }
        if (end == std::string_view::npos) break;
        css.remove_prefix(end + 1);
    }
}

class FlexLayout : public ::testing::Test {
protected:
    FlexLayout() : panel({1000, 1000}, {1000, 1000}, 0.5f) {}

    Element& Box(Element& parent, std::string_view css) {
        auto& e = parent.Create<Element>();
        Css(e, css);
        return e;
    }
    // A container placed at the root's top-left with the given style, its children from child styles.
    std::vector<Element*> Layout(std::string_view containerCss, std::vector<std::string_view> childCss) {
        container =
            &Box(panel.Root(), std::string("position: absolute; left: 0; top: 0; ") + std::string(containerCss));
        std::vector<Element*> children;
        for (auto css : childCss) children.push_back(&Box(*container, css));
        panel.Update(0);
        return children;
    }

    Panel panel;
    Element* container = nullptr;
};

Rect R(float x, float y, float w, float h) {
    return {x, y, w, h};
}

void ExpectRect(const Element* e, Rect expected, const char* what) {
    const Rect& r = e->LayoutRect();
    EXPECT_NEAR(r.x, expected.x, 0.01) << what;
    EXPECT_NEAR(r.y, expected.y, 0.01) << what;
    EXPECT_NEAR(r.width, expected.width, 0.01) << what;
    EXPECT_NEAR(r.height, expected.height, 0.01) << what;
}

struct Case {
    const char* name;
    const char* container;
    std::vector<std::string_view> children;
    std::vector<Rect> expected;
};

TEST_F(FlexLayout, ExactBoxes) {
    std::vector<Case> cases = {
        {"row",
         "flex-direction: row; width: 300; height: 100",
         {"width: 50", "width: 100"},
         {R(0, 0, 50, 100), R(50, 0, 100, 100)}},
        {"column is the default",
         "width: 300; height: 100",
         {"height: 20", "height: 30"},
         {R(0, 0, 300, 20), R(0, 20, 300, 30)}},
        {"grow by factor",
         "flex-direction: row; width: 300; height: 10",
         {"flex: 1", "flex: 2"},
         {R(0, 0, 100, 10), R(100, 0, 200, 10)}},
        {"grow after a fixed item",
         "flex-direction: row; width: 300; height: 10",
         {"width: 60", "flex-grow: 1"},
         {R(0, 0, 60, 10), R(60, 0, 240, 10)}},
        {"shrink weighted by basis",
         "flex-direction: row; width: 200; height: 10",
         {"width: 100; flex-shrink: 1", "width: 200; flex-shrink: 3"},
         {R(0, 0, 85.714f, 10), R(85.714f, 0, 114.286f, 10)}},
        {"grow factors below one leave space",
         "flex-direction: row; width: 300; height: 10",
         {"flex: 0.25 1 0", "flex: 0.25 1 0"},
         {R(0, 0, 75, 10), R(75, 0, 75, 10)}},
        {"max freezes and the rest regrow",
         "flex-direction: row; width: 300; height: 10",
         {"flex: 1; max-width: 50", "flex: 1", "flex: 1"},
         {R(0, 0, 50, 10), R(50, 0, 125, 10), R(175, 0, 125, 10)}},
        {"min freezes while shrinking",
         "flex-direction: row; width: 100; height: 10",
         {"width: 100; min-width: 80", "width: 100"},
         {R(0, 0, 80, 10), R(80, 0, 20, 10)}},
        {"justify center",
         "flex-direction: row; width: 300; height: 10; justify-content: center",
         {"width: 50", "width: 50"},
         {R(100, 0, 50, 10), R(150, 0, 50, 10)}},
        {"justify space-between",
         "flex-direction: row; width: 300; height: 10; justify-content: space-between",
         {"width: 50", "width: 50"},
         {R(0, 0, 50, 10), R(250, 0, 50, 10)}},
        {"justify space-around",
         "flex-direction: row; width: 300; height: 10; justify-content: space-around",
         {"width: 50", "width: 50"},
         {R(50, 0, 50, 10), R(200, 0, 50, 10)}},
        {"justify space-evenly",
         "flex-direction: row; width: 300; height: 10; justify-content: space-evenly",
         {"width: 50", "width: 50"},
         {R(66.667f, 0, 50, 10), R(183.333f, 0, 50, 10)}},
        {"justify flex-end",
         "flex-direction: row; width: 300; height: 10; justify-content: flex-end",
         {"width: 50", "width: 50"},
         {R(200, 0, 50, 10), R(250, 0, 50, 10)}},
        {"justify space-around centres items that overflow",
         "flex-direction: row; width: 100; height: 10; justify-content: space-around",
         {"width: 80; flex-shrink: 0", "width: 80; flex-shrink: 0"},
         {R(-30, 0, 80, 10), R(50, 0, 80, 10)}},
        {"justify space-between keeps items that overflow at the start",
         "flex-direction: row; width: 100; height: 10; justify-content: space-between",
         {"width: 80; flex-shrink: 0", "width: 80; flex-shrink: 0"},
         {R(0, 0, 80, 10), R(80, 0, 80, 10)}},
        {"align items and self",
         "flex-direction: row; width: 300; height: 100; align-items: center",
         {"width: 10; height: 20", "width: 10; height: 20; align-self: flex-end", "width: 10; align-self: stretch",
          "width: 10; height: 20; align-self: flex-start"},
         {R(0, 40, 10, 20), R(10, 80, 10, 20), R(20, 0, 10, 100), R(30, 0, 10, 20)}},
        {"wrap into lines",
         "flex-direction: row; flex-wrap: wrap; width: 100",
         {"width: 40; height: 10", "width: 40; height: 10", "width: 40; height: 10", "width: 40; height: 10",
          "width: 40; height: 10"},
         {R(0, 0, 40, 10), R(40, 0, 40, 10), R(0, 10, 40, 10), R(40, 10, 40, 10), R(0, 20, 40, 10)}},
        {"wrap with gaps",
         "flex-direction: row; flex-wrap: wrap; width: 100; gap: 10px 20px",
         {"width: 40; height: 10", "width: 40; height: 10", "width: 40; height: 10"},
         {R(0, 0, 40, 10), R(60, 0, 40, 10), R(0, 20, 40, 10)}},
        {"align-content stretch",
         "flex-direction: row; flex-wrap: wrap; width: 100; height: 100",
         {"width: 60; height: 10", "width: 60", "width: 60; height: 10"},
         // Free space is shared equally between the lines (10, 0 and 10 high before).
         {R(0, 0, 60, 10), R(0, 36.667f, 60, 26.667f), R(0, 63.333f, 60, 10)}},
        {"align-content center",
         "flex-direction: row; flex-wrap: wrap; width: 100; height: 100; align-content: center",
         {"width: 60; height: 10", "width: 60; height: 10"},
         {R(0, 40, 60, 10), R(0, 50, 60, 10)}},
        {"align-content flex-end",
         "flex-direction: row; flex-wrap: wrap; width: 100; height: 100; align-content: flex-end",
         {"width: 60; height: 10", "width: 60; height: 10"},
         {R(0, 80, 60, 10), R(0, 90, 60, 10)}},
        {"align-content space-between",
         "flex-direction: row; flex-wrap: wrap; width: 100; height: 100; align-content: space-between",
         {"width: 60; height: 10", "width: 60; height: 10"},
         {R(0, 0, 60, 10), R(0, 90, 60, 10)}},
        {"align-content space-around",
         "flex-direction: row; flex-wrap: wrap; width: 100; height: 100; align-content: space-around",
         {"width: 60; height: 10", "width: 60; height: 10"},
         {R(0, 20, 60, 10), R(0, 70, 60, 10)}},
        {"align-content space-evenly",
         "flex-direction: row; flex-wrap: wrap; width: 100; height: 100; align-content: space-evenly",
         {"width: 60; height: 10", "width: 60; height: 10"},
         {R(0, 26.667f, 60, 10), R(0, 63.333f, 60, 10)}},
        {"align-content space-evenly centres lines that overflow",
         "flex-direction: row; flex-wrap: wrap; width: 100; height: 10; align-content: space-evenly",
         {"width: 60; height: 10", "width: 60; height: 10"},
         {R(0, -5, 60, 10), R(0, 5, 60, 10)}},
        {"wrap-reverse",
         "flex-direction: row; flex-wrap: wrap-reverse; width: 100; height: 50",
         {"width: 60; height: 10", "width: 60; height: 10"},
         {R(0, 40, 60, 10), R(0, 15, 60, 10)}},
        {"row-reverse",
         "flex-direction: row-reverse; width: 300; height: 10",
         {"width: 50", "width: 100"},
         {R(250, 0, 50, 10), R(150, 0, 100, 10)}},
        {"column-reverse", "width: 10; height: 100", {"height: 20"}, {R(0, 0, 10, 20)}},
        {"margins and padding and borders",
         "width: 200; height: 100; padding: 10; border-width: 5",
         {"height: 20; margin: 4px 6px", "height: 10"},
         {R(21, 19, 158, 20), R(15, 43, 170, 10)}},
        {"auto margins",
         "flex-direction: row; width: 300; height: 100",
         {"width: 50; height: 20; margin-left: auto", "width: 50; height: 20; margin: auto 0"},
         {R(200, 0, 50, 20), R(250, 40, 50, 20)}},
        {"percentages of the content box",
         "flex-direction: row; width: 400; height: 200; padding: 0 20px",
         {"width: 25%; height: 50%", "flex-basis: 50%; height: 10%; margin-left: 10%"},
         {R(20, 0, 90, 100), R(146, 0, 180, 20)}},
        {"relative offsets",
         "width: 100; height: 100",
         {"height: 10; top: 5; left: -3", "height: 10; bottom: 2"},
         {R(-3, 5, 100, 10), R(0, 8, 100, 10)}},
        {"absolute by insets",
         "width: 200; height: 100; padding: 10; border-width: 5",
         {"position: absolute; left: 10; top: 20; width: 30; height: 40",
          "position: absolute; right: 10; bottom: 10; width: 30; height: 40",
          "position: absolute; left: 10; right: 10; top: 50%; height: 10", "height: 7"},
         {R(15, 25, 30, 40), R(155, 45, 30, 40), R(15, 50, 170, 10), R(15, 15, 170, 7)}},
        {"absolute without insets sits where content starts",
         "flex-direction: row; width: 200; height: 100; padding: 10; justify-content: center; align-items: flex-end",
         {"position: absolute; width: 20; height: 20"},
         {R(90, 70, 20, 20)}},
        {"auto size follows content",
         "flex-direction: row; padding: 5",
         {"width: 30; height: 12", "width: 20; height: 40"},
         {R(5, 5, 30, 12), R(35, 5, 20, 40)}},
        {"min and max on the container", "max-width: 50; min-height: 30", {"width: 80; height: 10"}, {R(0, 0, 80, 10)}},
        {"display none takes no space",
         "flex-direction: row; width: 100; height: 10",
         {"width: 30; display: none", "width: 30"},
         {R(0, 0, 0, 0), R(0, 0, 30, 10)}},
    };
    for (auto& c : cases) {
        auto children = Layout(c.container, c.children);
        ASSERT_EQ(children.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < children.size(); ++i)
            ExpectRect(children[i], c.expected[i], (std::string(c.name) + " #" + std::to_string(i)).c_str());
        container->RemoveFromHierarchy();
    }
}

TEST_F(FlexLayout, ContainerSizesFromContentWithinItsLimits) {
    Layout("flex-direction: row; padding: 5", {"width: 30; height: 12", "width: 20; height: 40"});
    ExpectRect(container, R(0, 0, 60, 50), "auto");
    container->RemoveFromHierarchy();
    Layout("max-width: 50; min-height: 30", {"width: 80; height: 10"});
    ExpectRect(container, R(0, 0, 50, 30), "clamped");
}

TEST_F(FlexLayout, MeasuredContentWrapsToTheAvailableWidth) {
    // Text-like content: 10 px per character on one line, or wrapped into lines of 20 px.
    auto measure = [](float width, MeasureMode mode, float, MeasureMode) {
        float natural = 250;
        if (mode == MeasureMode::Undefined || width >= natural) return Vec2{natural, 20};
        float lines = std::ceil(natural / std::max(width, 10.f));
        return Vec2{width, 20 * lines};
    };
    auto children = Layout("width: 100; padding: 2", {"align-self: flex-start", "", "flex-direction: row"});
    children[0]->SetMeasureFunction(measure);
    children[1]->SetMeasureFunction(measure);
    auto& inRow = Box(*children[2], "");
    inRow.SetMeasureFunction(measure);
    panel.Update(0);
    ExpectRect(children[0], R(2, 2, 96, 60), "fit-content width, wrapped height");
    ExpectRect(children[1], R(2, 62, 96, 60), "stretched");
    // In a row the item shrinks from its natural width to the line and wraps there.
    ExpectRect(&inRow, R(0, 0, 96, 60), "shrunk in a row");
}

TEST_F(FlexLayout, OnlyDirtyPathsAreLaidOutAgain) {
    container = &Box(panel.Root(), "width: 500; flex-direction: row; flex-wrap: wrap");
    std::vector<Element*> cells;
    for (int i = 0; i < 50; ++i) cells.push_back(&Box(*container, "width: 40; height: 40; padding: 2"));
    std::vector<Rect> changes;
    cells[10]->RegisterCallback<GeometryChangedEvent>([&](auto& e) { changes.push_back(e.newRect); });
    cells[20]->RegisterCallback<GeometryChangedEvent>([&](auto& e) { changes.push_back(e.newRect); });
    panel.Update(0);
    EXPECT_EQ(changes.size(), 2u);
    changes.clear();
    panel.Update(0);
    EXPECT_EQ(panel.Layout().LastStats().computed, 0);
    cells[5]->Style().SetWidth(140);  // cells 10.. move to the next line
    panel.Update(0);
    EXPECT_LE(panel.Layout().LastStats().computed, 4);  // root, container, the changed cell
    ASSERT_EQ(changes.size(), 2u);
    ExpectRect(cells[5], R(200, 0, 140, 40), "changed");
    EXPECT_EQ(changes[0], cells[10]->LayoutRect());
    ExpectRect(cells[10], R(0, 40, 40, 40), "reflowed");
}

TEST_F(FlexLayout, WorldBoundsFollowTransforms) {
    auto children = Layout("width: 200; height: 200; padding: 10", {"width: 40; height: 20; translate: 5px 50%"});
    EXPECT_EQ(children[0]->WorldBound(), R(15, 20, 40, 20));
    children[0]->Style().SetTranslate(0, 0);
    children[0]->Style().SetRotate(90);
    panel.Update(0);
    Rect r = children[0]->WorldBound();
    EXPECT_NEAR(r.x, 20, 1e-3);
    EXPECT_NEAR(r.y, 0, 1e-3);
    EXPECT_NEAR(r.width, 20, 1e-3);
    EXPECT_NEAR(r.height, 40, 1e-3);
    // Local and world coordinates convert both ways through the rotation.
    Vec2 world = children[0]->LocalToWorld({0, 0});
    EXPECT_NEAR(world.x, 40, 1e-3);
    EXPECT_NEAR(world.y, 0, 1e-3);
    Vec2 back = children[0]->WorldToLocal(world);
    EXPECT_NEAR(back.x, 0, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);
}

}  // namespace
}  // namespace quorvel::ui
