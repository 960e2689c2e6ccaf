/*
 * Lays out trees of boxes described by inline styles and compares their world rectangles with
 * expected ones. Css applies the declarations, Build makes the elements depth first, and Layout
 * wraps them in an absolutely positioned container and updates the panel. The table tests run
 * lists of cases through Run, which pairs boxes and expected rectangles by index, so both must
 * keep the same depth-first order. The later tests change a live tree step by step; several
 * compare it with a fresh tree built in the same state, and some also limit how much layout work
 * an update may do.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/StyleSheet.h"

namespace quorvel::ui {
namespace {

// Applies "property: value; ..." as inline style.
void Css(Element& e, std::string_view css) {
    // Handles one declaration per turn. A piece without a colon, such as what follows a trailing
    // semicolon, is skipped, while a declaration the style rejects fails the test. Spaces around
    // names and values are passed on as they are.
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

// A box in a case: its inline style, its children, and for text-like content its number of words.
struct Child {
    // Left implicit so that the tables can write a child as a plain string. The style is only
    // viewed, not copied, so the string must outlive the child; the tables use literals.
    Child(const char* css) : css(css) {}
    Child(const char* css, std::vector<Child> children) : css(css), children(std::move(children)) {}
    std::string_view css;
    std::vector<Child> children;
    // Zero means no measure function, so the box is sized by its style and children alone.
    int words = 0;
};

// Text-like content: words of 30 px on lines of 20 px. At most a width, it takes that width when the words need
// more, and is never narrower than a word.
Child Text(const char* css, int words) {
    Child child(css);
    child.words = words;
    return child;
}

// Returns a function that stands in for text. For five words, 150 px in all, and at most 100 px,
// it takes the width of 100, fits three words to a line and answers 100 x 40. With at most 20 px
// it takes one word's 30 px and needs five lines. Any mode besides these two keeps the given
// width, whatever the words need. The height limits are ignored.
MeasureFunction Words(int count) {
    return [count](float width, MeasureMode mode, float, MeasureMode) {
        constexpr float Word = 30, Line = 20;
        const float natural = Word * static_cast<float>(count);
        float w = width;
        if (mode == MeasureMode::Undefined || (mode == MeasureMode::AtMost && natural <= width))
            w = natural;
        else if (mode == MeasureMode::AtMost)
            w = std::max(width, Word);
        // The small addition keeps a width that rounding left just under a multiple of 30 from
        // losing a word per line. At least one word per line also keeps the division below from
        // dividing by zero.
        int perLine = std::max(1, static_cast<int>(std::floor(w / Word + 1e-4f)));
        // Rounds the number of lines up: five words at three a line make (5 + 2) / 3 = 2 lines.
        return Vec2{w, Line * static_cast<float>((count + perLine - 1) / perLine)};
    };
}

// Gives the tests a 1000 x 1000 panel, larger than nearly all the boxes in them, so that the
// panel's own size seldom plays a part.
class FlexLayout : public ::testing::Test {
protected:
    FlexLayout() : panel({1000, 1000}, {1000, 1000}, 0.5f) {}

    Element& Box(Element& parent, std::string_view css) {
        auto& e = parent.Create<Element>();
        Css(e, css);
        return e;
    }
    // Adds each box before its children, which gives the depth-first order that the expected
    // rectangles follow. The list is appended to and not cleared, so a caller may put the
    // container in first, as Layout does.
    void Build(Element& parent, const std::vector<Child>& children, std::vector<Element*>& boxes) {
        for (const Child& child : children) {
            Element& e = Box(parent, child.css);
            if (child.words > 0) e.SetMeasureFunction(Words(child.words));
            boxes.push_back(&e);
            Build(e, child.children, boxes);
        }
    }
    // A container placed at the root's top-left with the given style and children; answers the container and
    // then every box below it, depth first.
    std::vector<Element*> Layout(std::string_view containerCss, const std::vector<Child>& children) {
        // The fixed position comes first and the case's own style after it. Being absolutely
        // positioned, a container without a width is sized by its content instead of being
        // stretched to the root. An earlier container is not removed here; that is left to the
        // caller.
        container =
            &Box(panel.Root(), std::string("position: absolute; left: 0; top: 0; ") + std::string(containerCss));
        std::vector<Element*> boxes{container};
        Build(*container, children, boxes);
        panel.Update(0);
        return boxes;
    }

    Panel panel;
    Element* container = nullptr;
};

Rect R(float x, float y, float w, float h) {
    return {x, y, w, h};
}

// Allows 0.01 px because the tables write thirds and sevenths to three decimals, for instance
// 85.714 for 600 / 7. The label tells which case and which box failed, since one call serves many
// of them.
void ExpectRect(const Element* e, Rect expected, const std::string& what) {
    const Rect r = e->WorldBound();
    EXPECT_NEAR(r.x, expected.x, 0.01) << what;
    EXPECT_NEAR(r.y, expected.y, 0.01) << what;
    EXPECT_NEAR(r.width, expected.width, 0.01) << what;
    EXPECT_NEAR(r.height, expected.height, 0.01) << what;
}

// Expected boxes are in panel coordinates: the container's, then every box below it, depth first. They were
// measured in Chromium (headless) with the same boxes at the top-left of a page, every element `display: flex;
// box-sizing: border-box; min-width: 0; min-height: 0`, unitless lengths as px and text-like content as inline
// blocks 30 px wide and 20 px high; thirds and sevenths are written exactly where Chromium rounds to 1/64 px.
struct Case {
    const char* name;
    const char* container;
    std::vector<Child> children;
    std::vector<Rect> expected;
};

class FlexLayoutTable : public FlexLayout {
protected:
    // Runs the cases one after another on the same panel. The size check comes first so that the
    // loop cannot read past the expected list; when it fails, this function returns at once and
    // the remaining cases are not run.
    void Run(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            auto boxes = Layout(c.container, c.children);
            ASSERT_EQ(boxes.size(), c.expected.size()) << c.name;
            for (std::size_t i = 0; i < boxes.size(); ++i)
                ExpectRect(boxes[i], c.expected[i], std::string(c.name) + " #" + std::to_string(i));
            // Takes the finished case out of the tree so that it is not laid out again with the
            // next one. The box pointers are not used after this point.
            container->RemoveFromHierarchy();
        }
    }
};

// Goes through the flex properties one at a time: main-axis sharing, justification, alignment,
// wrapping, reversal, margins, positions and limits. Several cases come in pairs that differ in
// one property, so a failure points at the rule concerned. Sizes include padding and border: a 200
// px box with 10 px of padding and a 5 px border stays 200 wide and leaves 170 for its children.
TEST_F(FlexLayoutTable, ExactBoxes) {
    // Shrinking: bases 100 and 200 exceed 200 by 100, weighted 100 x 1 and 200 x 3, so the first
    // loses 100 / 7 and ends at 85.714. Growing: factors that sum to 0.5 hand out only half of
    // 300, 75 each. Stretched lines: heights 10, 0 and 10 leave 80, so each line gains 26.667 and
    // the third starts at 63.333. Reversed lines: two lines of 10 in 50 grow to 25 each, the first
    // at the bottom, with its item at 40. Insets count from inside the border: right 10 gives 195
    // - 10 - 30 = 155.
    Run({
        {"row",
         "flex-direction: row; width: 300; height: 100",
         {"width: 50", "width: 100"},
         {R(0, 0, 300, 100), R(0, 0, 50, 100), R(50, 0, 100, 100)}},
        {"column is the default",
         "width: 300; height: 100",
         {"height: 20", "height: 30"},
         {R(0, 0, 300, 100), R(0, 0, 300, 20), R(0, 20, 300, 30)}},
        {"grow by factor",
         "flex-direction: row; width: 300; height: 10",
         {"flex: 1", "flex: 2"},
         {R(0, 0, 300, 10), R(0, 0, 100, 10), R(100, 0, 200, 10)}},
        {"grow after a fixed item",
         "flex-direction: row; width: 300; height: 10",
         {"width: 60", "flex-grow: 1"},
         {R(0, 0, 300, 10), R(0, 0, 60, 10), R(60, 0, 240, 10)}},
        {"shrink weighted by basis",
         "flex-direction: row; width: 200; height: 10",
         {"width: 100; flex-shrink: 1", "width: 200; flex-shrink: 3"},
         {R(0, 0, 200, 10), R(0, 0, 85.714f, 10), R(85.714f, 0, 114.286f, 10)}},
        {"grow factors below one leave space",
         "flex-direction: row; width: 300; height: 10",
         {"flex: 0.25 1 0", "flex: 0.25 1 0"},
         {R(0, 0, 300, 10), R(0, 0, 75, 10), R(75, 0, 75, 10)}},
        {"max freezes and the rest regrow",
         "flex-direction: row; width: 300; height: 10",
         {"flex: 1; max-width: 50", "flex: 1", "flex: 1"},
         {R(0, 0, 300, 10), R(0, 0, 50, 10), R(50, 0, 125, 10), R(175, 0, 125, 10)}},
        {"min freezes while shrinking",
         "flex-direction: row; width: 100; height: 10",
         {"width: 100; min-width: 80", "width: 100"},
         {R(0, 0, 100, 10), R(0, 0, 80, 10), R(80, 0, 20, 10)}},
        {"justify center",
         "flex-direction: row; width: 300; height: 10; justify-content: center",
         {"width: 50", "width: 50"},
         {R(0, 0, 300, 10), R(100, 0, 50, 10), R(150, 0, 50, 10)}},
        {"justify space-between",
         "flex-direction: row; width: 300; height: 10; justify-content: space-between",
         {"width: 50", "width: 50"},
         {R(0, 0, 300, 10), R(0, 0, 50, 10), R(250, 0, 50, 10)}},
        {"justify space-around",
         "flex-direction: row; width: 300; height: 10; justify-content: space-around",
         {"width: 50", "width: 50"},
         {R(0, 0, 300, 10), R(50, 0, 50, 10), R(200, 0, 50, 10)}},
        {"justify space-evenly",
         "flex-direction: row; width: 300; height: 10; justify-content: space-evenly",
         {"width: 50", "width: 50"},
         {R(0, 0, 300, 10), R(66.667f, 0, 50, 10), R(183.333f, 0, 50, 10)}},
        {"justify flex-end",
         "flex-direction: row; width: 300; height: 10; justify-content: flex-end",
         {"width: 50", "width: 50"},
         {R(0, 0, 300, 10), R(200, 0, 50, 10), R(250, 0, 50, 10)}},
        {"justify space-around: items that overflow stay at the start",
         "flex-direction: row; width: 100; height: 10; justify-content: space-around",
         {"width: 80; flex-shrink: 0", "width: 80; flex-shrink: 0"},
         {R(0, 0, 100, 10), R(0, 0, 80, 10), R(80, 0, 80, 10)}},
        {"justify space-between keeps items that overflow at the start",
         "flex-direction: row; width: 100; height: 10; justify-content: space-between",
         {"width: 80; flex-shrink: 0", "width: 80; flex-shrink: 0"},
         {R(0, 0, 100, 10), R(0, 0, 80, 10), R(80, 0, 80, 10)}},
        {"justify space-evenly, row-reverse: what overflows stays at the start, the left",
         "flex-direction: row-reverse; width: 100; height: 10; justify-content: space-evenly",
         {"width: 80; flex-shrink: 0", "width: 80; flex-shrink: 0"},
         {R(0, 0, 100, 10), R(80, 0, 80, 10), R(0, 0, 80, 10)}},
        {"justify space-around, column-reverse: what overflows stays at the start, the top",
         "flex-direction: column-reverse; width: 10; height: 100; justify-content: space-around",
         {"height: 80; flex-shrink: 0", "height: 80; flex-shrink: 0"},
         {R(0, 0, 10, 100), R(0, 80, 10, 80), R(0, 0, 10, 80)}},
        {"justify space-between, row-reverse: what overflows stays at the flex-start, the right",
         "flex-direction: row-reverse; width: 100; height: 10; justify-content: space-between",
         {"width: 80; flex-shrink: 0", "width: 80; flex-shrink: 0"},
         {R(0, 0, 100, 10), R(20, 0, 80, 10), R(-60, 0, 80, 10)}},
        {"align items and self",
         "flex-direction: row; width: 300; height: 100; align-items: center",
         {"width: 10; height: 20", "width: 10; height: 20; align-self: flex-end", "width: 10; align-self: stretch",
          "width: 10; height: 20; align-self: flex-start"},
         {R(0, 0, 300, 100), R(0, 40, 10, 20), R(10, 80, 10, 20), R(20, 0, 10, 100), R(30, 0, 10, 20)}},
        {"wrap into lines",
         "flex-direction: row; flex-wrap: wrap; width: 100",
         {"width: 40; height: 10", "width: 40; height: 10", "width: 40; height: 10", "width: 40; height: 10",
          "width: 40; height: 10"},
         {R(0, 0, 100, 30), R(0, 0, 40, 10), R(40, 0, 40, 10), R(0, 10, 40, 10), R(40, 10, 40, 10), R(0, 20, 40, 10)}},
        {"wrap with gaps",
         "flex-direction: row; flex-wrap: wrap; width: 100; gap: 10px 20px",
         {"width: 40; height: 10", "width: 40; height: 10", "width: 40; height: 10"},
         {R(0, 0, 100, 30), R(0, 0, 40, 10), R(60, 0, 40, 10), R(0, 20, 40, 10)}},
        {"align-content stretch",
         "flex-direction: row; flex-wrap: wrap; width: 100; height: 100",
         {"width: 60; height: 10", "width: 60", "width: 60; height: 10"},
         {R(0, 0, 100, 100), R(0, 0, 60, 10), R(0, 36.667f, 60, 26.667f), R(0, 63.333f, 60, 10)}},
        {"align-content center",
         "flex-direction: row; flex-wrap: wrap; width: 100; height: 100; align-content: center",
         {"width: 60; height: 10", "width: 60; height: 10"},
         {R(0, 0, 100, 100), R(0, 40, 60, 10), R(0, 50, 60, 10)}},
        {"align-content flex-end",
         "flex-direction: row; flex-wrap: wrap; width: 100; height: 100; align-content: flex-end",
         {"width: 60; height: 10", "width: 60; height: 10"},
         {R(0, 0, 100, 100), R(0, 80, 60, 10), R(0, 90, 60, 10)}},
        {"align-content space-between",
         "flex-direction: row; flex-wrap: wrap; width: 100; height: 100; align-content: space-between",
         {"width: 60; height: 10", "width: 60; height: 10"},
         {R(0, 0, 100, 100), R(0, 0, 60, 10), R(0, 90, 60, 10)}},
        {"align-content space-around",
         "flex-direction: row; flex-wrap: wrap; width: 100; height: 100; align-content: space-around",
         {"width: 60; height: 10", "width: 60; height: 10"},
         {R(0, 0, 100, 100), R(0, 20, 60, 10), R(0, 70, 60, 10)}},
        {"align-content space-evenly",
         "flex-direction: row; flex-wrap: wrap; width: 100; height: 100; align-content: space-evenly",
         {"width: 60; height: 10", "width: 60; height: 10"},
         {R(0, 0, 100, 100), R(0, 26.667f, 60, 10), R(0, 63.333f, 60, 10)}},
        {"align-content space-evenly: lines that overflow stay at the start",
         "flex-direction: row; flex-wrap: wrap; width: 100; height: 10; align-content: space-evenly",
         {"width: 60; height: 10", "width: 60; height: 10"},
         {R(0, 0, 100, 10), R(0, 0, 60, 10), R(0, 10, 60, 10)}},
        {"align-content space-around, wrap-reverse: lines that overflow stay at the start, the top",
         "flex-direction: row; flex-wrap: wrap-reverse; width: 100; height: 10; align-content: space-around",
         {"width: 60; height: 10", "width: 60; height: 10"},
         {R(0, 0, 100, 10), R(0, 10, 60, 10), R(0, 0, 60, 10)}},
        {"align-content space-around, column: lines that overflow stay at the left",
         "flex-wrap: wrap; width: 10; height: 100; align-content: space-around",
         {"height: 60; width: 10", "height: 60; width: 10"},
         {R(0, 0, 10, 100), R(0, 0, 10, 60), R(10, 0, 10, 60)}},
        {"wrap-reverse",
         "flex-direction: row; flex-wrap: wrap-reverse; width: 100; height: 50",
         {"width: 60; height: 10", "width: 60; height: 10"},
         {R(0, 0, 100, 50), R(0, 40, 60, 10), R(0, 15, 60, 10)}},
        {"row-reverse",
         "flex-direction: row-reverse; width: 300; height: 10",
         {"width: 50", "width: 100"},
         {R(0, 0, 300, 10), R(250, 0, 50, 10), R(150, 0, 100, 10)}},
        {"column-reverse",
         "flex-direction: column-reverse; width: 10; height: 100",
         {"height: 20"},
         {R(0, 0, 10, 100), R(0, 80, 10, 20)}},
        {"margins and padding and borders",
         "width: 200; height: 100; padding: 10; border-width: 5",
         {"height: 20; margin: 4px 6px", "height: 10"},
         {R(0, 0, 200, 100), R(21, 19, 158, 20), R(15, 43, 170, 10)}},
        {"auto margins",
         "flex-direction: row; width: 300; height: 100",
         {"width: 50; height: 20; margin-left: auto", "width: 50; height: 20; margin: auto 0"},
         {R(0, 0, 300, 100), R(200, 0, 50, 20), R(250, 40, 50, 20)}},
        {"percentages of the content box",
         "flex-direction: row; width: 400; height: 200; padding: 0 20px",
         {"width: 25%; height: 50%", "flex-basis: 50%; height: 10%; margin-left: 10%"},
         {R(0, 0, 400, 200), R(20, 0, 90, 100), R(146, 0, 180, 20)}},
        {"relative offsets",
         "width: 100; height: 100",
         {"height: 10; top: 5; left: -3", "height: 10; bottom: 2"},
         {R(0, 0, 100, 100), R(-3, 5, 100, 10), R(0, 8, 100, 10)}},
        {"absolute by insets",
         "width: 200; height: 100; padding: 10; border-width: 5",
         {"position: absolute; left: 10; top: 20; width: 30; height: 40",
          "position: absolute; right: 10; bottom: 10; width: 30; height: 40",
          "position: absolute; left: 10; right: 10; top: 50%; height: 10", "height: 7"},
         {R(0, 0, 200, 100), R(15, 25, 30, 40), R(155, 45, 30, 40), R(15, 50, 170, 10), R(15, 15, 170, 7)}},
        {"auto size follows content",
         "flex-direction: row; padding: 5",
         {"width: 30; height: 12", "width: 20; height: 40"},
         {R(0, 0, 60, 50), R(5, 5, 30, 12), R(35, 5, 20, 40)}},
        {"min and max on the container",
         "max-width: 50; min-height: 30",
         {"width: 80; height: 10"},
         {R(0, 0, 50, 30), R(0, 0, 80, 10)}},
        {"display none takes no space",
         "flex-direction: row; width: 100; height: 10",
         {"width: 30; display: none", "width: 30"},
         {R(0, 0, 100, 10), R(0, 0, 0, 0), R(0, 0, 30, 10)}},
    });
}

// Min and max limit an item's hypothetical main size only: the free space and the scaled shrink factors (which
// weigh the content-box base) use the flex base size as it stands.
TEST_F(FlexLayoutTable, FlexBaseSizesStandUnclamped) {
    // In the first case the limited sizes, 50 + 100, exceed 120, so the row shrinks. The bases are
    // 100 and 100, each loses 40, the first is then held at 50 and the second takes the remaining
    // 70; a base cut to 50 beforehand would give 40 and 80. When growing, bases 20 and 60 leave
    // 220 of 300, so the results are 130 and 170. With padding, the weights are 80 and 100: of 50
    // px too many the first loses 22.222. A basis of 5 inside 20 px of padding counts as 20.
    Run({
        {"row shrinking: max-width limits a content-sized item's hypothetical width, not its base",
         "flex-direction: row; width: 120; height: 10",
         {Child{"flex-direction: row; max-width: 50", {"width: 100; flex-shrink: 0"}}, "width: 100"},
         {R(0, 0, 120, 10), R(0, 0, 50, 10), R(0, 0, 100, 10), R(50, 0, 70, 10)}},
        {"row growing: min-width limits a content-sized item's hypothetical width, not its base",
         "flex-direction: row; width: 300; height: 10",
         {Child{"flex-direction: row; min-width: 100; flex-grow: 1", {"width: 20; flex-shrink: 0"}},
          "width: 60; flex-grow: 1"},
         {R(0, 0, 300, 10), R(0, 0, 130, 10), R(0, 0, 20, 10), R(130, 0, 170, 10)}},
        {"column shrinking: max-height limits a content-sized item's hypothetical height, not its base",
         "width: 10; height: 120",
         {Child{"max-height: 50", {"height: 100; flex-shrink: 0"}}, "height: 100"},
         {R(0, 0, 10, 120), R(0, 0, 10, 50), R(0, 0, 10, 100), R(0, 50, 10, 70)}},
        {"column growing: min-height limits a content-sized item's hypothetical height, not its base",
         "width: 10; height: 300",
         {Child{"min-height: 100; flex-grow: 1", {"height: 20; flex-shrink: 0"}}, "height: 60; flex-grow: 1"},
         {R(0, 0, 10, 300), R(0, 0, 10, 130), R(0, 0, 10, 20), R(0, 130, 10, 170)}},
        {"row shrinking: a width above max-width stays the base",
         "flex-direction: row; width: 120; height: 10",
         {"width: 100; max-width: 50", "width: 100"},
         {R(0, 0, 120, 10), R(0, 0, 50, 10), R(50, 0, 70, 10)}},
        {"row growing: a flex basis below min-width stays the base",
         "flex-direction: row; width: 300; height: 10",
         {"flex: 1 1 10px; min-width: 100", "flex: 1 1 50px"},
         {R(0, 0, 300, 10), R(0, 0, 130, 10), R(130, 0, 170, 10)}},
        {"column shrinking: a height above max-height stays the base",
         "width: 10; height: 120",
         {"height: 100; max-height: 50", "height: 100"},
         {R(0, 0, 10, 120), R(0, 0, 10, 50), R(0, 50, 10, 70)}},
        {"row shrinking weighs the content-box base",
         "flex-direction: row; width: 150; height: 10",
         {"width: 100; padding: 0 10px", "width: 100"},
         {R(0, 0, 150, 10), R(0, 0, 77.778f, 10), R(77.778f, 0, 72.222f, 10)}},
        {"column shrinking weighs the content-box base",
         "width: 10; height: 150",
         {"height: 100; padding: 10px 0", "height: 100"},
         {R(0, 0, 10, 150), R(0, 0, 10, 77.778f), R(0, 77.778f, 10, 72.222f)}},
        {"a flex basis below the padding is the padding",
         "flex-direction: row; width: 100; height: 10",
         {"flex-basis: 5; padding: 0 10px; flex-grow: 1", "flex-basis: 30; flex-grow: 1"},
         {R(0, 0, 100, 10), R(0, 0, 45, 10), R(45, 0, 55, 10)}},
    });
}

// A 100 x 100 column that leaves its items' widths to them.
constexpr const char* FitColumn = "width: 100; height: 100; align-items: flex-start";

// A box whose width is neither given nor stretched takes the space it is given, but no more than its content needs
// side by side and no less than at its narrowest; a height that is not given is the content's.
TEST_F(FlexLayoutTable, ShrinkToFit) {
    // The chosen width is the space available, kept between the narrowest and the widest the
    // content asks for. Texts of 120 and 60 px in a 100 px row lose 80 in the ratio 2 to 1 and end
    // at 66.667 and 33.333. In 10 px the same row keeps one word for each text, 60 in all, and the
    // items then share that as 40 and 20. The wrapping column fits two 20 px items into its height
    // of 50, so its lines are 40 and 20 wide, and with the gap of 5 the box is 65.
    Run({
        {"text that needs more than the space takes all of it",
         FitColumn,
         {Child{"", {Text("", 5), Text("", 2)}}},
         {R(0, 0, 100, 100), R(0, 0, 100, 60), R(0, 0, 100, 40), R(0, 40, 100, 20)}},
        {"text whose words fit is as wide as they are",
         FitColumn,
         {Child{"padding: 2", {Text("", 2)}}},
         {R(0, 0, 100, 100), R(0, 0, 64, 24), R(2, 2, 60, 20)}},
        {"text never narrower than a word",
         "width: 20; height: 100; align-items: flex-start",
         {Child{"", {Text("", 5)}}},
         {R(0, 0, 20, 100), R(0, 0, 30, 100), R(0, 0, 30, 100)}},
        {"max-width narrows the box and its text wraps there",
         FitColumn,
         {Child{"max-width: 50", {Text("", 4)}}},
         {R(0, 0, 100, 100), R(0, 0, 50, 80), R(0, 0, 50, 80)}},
        {"min-width widens the box and what it stretches",
         FitColumn,
         {Child{"min-width: 70", {Text("", 2), "width: 10; height: 10; align-self: flex-end"}}},
         {R(0, 0, 100, 100), R(0, 0, 70, 30), R(0, 0, 70, 20), R(60, 20, 10, 10)}},
        {"a wrapping row takes the space when its items need more",
         FitColumn,
         {Child{"flex-direction: row; flex-wrap: wrap",
                {"width: 40; height: 10", "width: 40; height: 10", "width: 40; height: 10"}}},
         {R(0, 0, 100, 100), R(0, 0, 100, 20), R(0, 0, 40, 10), R(40, 0, 40, 10), R(0, 10, 40, 10)}},
        {"a wrapping row whose items fit is as wide as they are",
         FitColumn,
         {Child{"flex-direction: row; flex-wrap: wrap", {"width: 40; height: 10", "width: 40; height: 10"}}},
         {R(0, 0, 100, 100), R(0, 0, 80, 10), R(0, 0, 40, 10), R(40, 0, 40, 10)}},
        {"a wrapping row is never narrower than its widest item",
         "width: 10; height: 100; align-items: flex-start",
         {Child{"flex-direction: row; flex-wrap: wrap", {Text("", 4), Text("", 2)}}},
         {R(0, 0, 10, 100), R(0, 0, 30, 100), R(0, 0, 30, 80), R(0, 80, 30, 40)}},
        {"a row is never narrower than its items' widths",
         FitColumn,
         {Child{"flex-direction: row", {"width: 80; height: 10; flex-shrink: 0", "width: 80; height: 10"}}},
         {R(0, 0, 100, 100), R(0, 0, 160, 10), R(0, 0, 80, 10), R(80, 0, 80, 10)}},
        {"a row's text shrinks to the space",
         FitColumn,
         {Child{"flex-direction: row", {Text("", 4), Text("", 2)}}},
         {R(0, 0, 100, 100), R(0, 0, 100, 40), R(0, 0, 66.667f, 40), R(66.667f, 0, 33.333f, 40)}},
        {"a row's text never narrower than a word each",
         "width: 10; height: 100; align-items: flex-start",
         {Child{"flex-direction: row", {Text("", 4), Text("", 2)}}},
         {R(0, 0, 10, 100), R(0, 0, 60, 80), R(0, 0, 40, 80), R(40, 0, 20, 80)}},
        {"a row's item that cannot grow needs only its flex basis",
         FitColumn,
         {Child{"flex-direction: row",
                {"flex-basis: 20; width: 80; height: 10", "flex-basis: 20; width: 80; height: 10"}}},
         {R(0, 0, 100, 100), R(0, 0, 40, 10), R(0, 0, 20, 10), R(20, 0, 20, 10)}},
        {"a row's item that can grow needs its width",
         FitColumn,
         {Child{"flex-direction: row",
                {"flex-basis: 20; width: 80; height: 10; flex-grow: 1", "width: 10; height: 10"}}},
         {R(0, 0, 100, 100), R(0, 0, 90, 10), R(0, 0, 80, 10), R(80, 0, 10, 10)}},
        {"a row's item that cannot shrink needs its flex basis",
         "width: 10; height: 100; align-items: flex-start",
         {Child{"flex-direction: row", {"flex-basis: 80; width: 20; height: 10; flex-shrink: 0"}}},
         {R(0, 0, 10, 100), R(0, 0, 80, 10), R(0, 0, 80, 10)}},
        {"a row's growing item with a zero basis needs its content",
         FitColumn,
         {Child{"flex-direction: row", {Text("flex: 1 1 0px", 2), "width: 10; height: 10"}}},
         {R(0, 0, 100, 100), R(0, 0, 70, 20), R(0, 0, 60, 20), R(60, 0, 10, 10)}},
        {"a wrapping row needs its widest item in full",
         FitColumn,
         {Child{"flex-direction: row; flex-wrap: wrap",
                {"flex-basis: 20; width: 80; height: 10", "width: 50; height: 10"}}},
         {R(0, 0, 100, 100), R(0, 0, 80, 10), R(0, 0, 20, 10), R(20, 0, 50, 10)}},
        {"a wrapping row breaks at what its items give",
         FitColumn,
         {Child{"flex-direction: row; flex-wrap: wrap",
                {"flex-basis: 80; width: 20; height: 10", "width: 10; height: 10"}}},
         {R(0, 0, 100, 100), R(0, 0, 30, 20), R(0, 0, 30, 10), R(0, 10, 10, 10)}},
        {"a wrapping column with a height is as wide as its lines",
         FitColumn,
         {Child{"flex-wrap: wrap; height: 50; column-gap: 5",
                {"width: 30; height: 20", "width: 40; height: 20", "width: 20; height: 20"}}},
         {R(0, 0, 100, 100), R(0, 0, 65, 50), R(0, 0, 30, 20), R(0, 20, 40, 20), R(45, 0, 20, 20)}},
        {"a box in a row is as tall as its content, past the line",
         "flex-direction: row; width: 100; height: 30; align-items: flex-start",
         {Child{"", {"height: 50", "height: 20"}}},
         {R(0, 0, 100, 30), R(0, 0, 0, 70), R(0, 0, 0, 50), R(0, 50, 0, 20)}},
        {"a centred box taller than the line overflows both ways",
         "flex-direction: row; width: 100; height: 30; align-items: center",
         {Child{"", {"height: 50"}}},
         {R(0, 0, 100, 30), R(0, -10, 0, 50), R(0, -10, 0, 50)}},
        {"an absolutely positioned box fits the space its insets leave",
         "width: 100; height: 100",
         {Child{"position: absolute; left: 30; flex-direction: row; flex-wrap: wrap",
                {"width: 40; height: 10", "width: 40; height: 10", "width: 40; height: 10"}}},
         {R(0, 0, 100, 100), R(30, 0, 70, 30), R(30, 0, 40, 10), R(30, 10, 40, 10), R(30, 20, 40, 10)}},
    });
}

// Without insets an absolutely positioned child sits where it would as the only flex item, from the main-start
// and cross-start that the direction and wrap-reverse choose.
TEST_F(FlexLayoutTable, AbsoluteStaticPositions) {
    // The inner box runs from (10, 10) to (190, 90). A reversed row starts at its right edge, so a
    // 20 px box stands at 170, and a right margin of 2 moves it to 168. Reversed wrapping does the
    // same across the row: with a bottom margin of 3 the box stands at 90 - 3 - 20 = 67. Unlike
    // items in the flow, a single absolute box that is too wide stays centred under space-around:
    // (100 - 150) / 2 = -25. Giving an inset fixes that axis alone; the other still follows the
    // direction.
    Run({
        {"row",
         "flex-direction: row; width: 200; height: 100; padding: 10",
         {"position: absolute; width: 20; height: 20"},
         {R(0, 0, 200, 100), R(10, 10, 20, 20)}},
        {"row-reverse starts at the right",
         "flex-direction: row-reverse; width: 200; height: 100; padding: 10",
         {"position: absolute; width: 20; height: 20"},
         {R(0, 0, 200, 100), R(170, 10, 20, 20)}},
        {"row-reverse flex-end is the left",
         "flex-direction: row-reverse; width: 200; height: 100; padding: 10; justify-content: flex-end",
         {"position: absolute; width: 20; height: 20"},
         {R(0, 0, 200, 100), R(10, 10, 20, 20)}},
        {"column-reverse starts at the bottom",
         "flex-direction: column-reverse; width: 200; height: 100; padding: 10",
         {"position: absolute; width: 20; height: 20"},
         {R(0, 0, 200, 100), R(10, 70, 20, 20)}},
        {"wrap-reverse row starts at the bottom",
         "flex-direction: row; flex-wrap: wrap-reverse; width: 200; height: 100; padding: 10",
         {"position: absolute; width: 20; height: 20"},
         {R(0, 0, 200, 100), R(10, 70, 20, 20)}},
        {"wrap-reverse row flex-end is the top",
         "flex-direction: row; flex-wrap: wrap-reverse; width: 200; height: 100; padding: 10; align-items: flex-end",
         {"position: absolute; width: 20; height: 20"},
         {R(0, 0, 200, 100), R(10, 10, 20, 20)}},
        {"wrap-reverse column starts at the right",
         "flex-wrap: wrap-reverse; width: 200; height: 100; padding: 10",
         {"position: absolute; width: 20; height: 20"},
         {R(0, 0, 200, 100), R(170, 10, 20, 20)}},
        {"both reversed, centred across",
         "flex-direction: column-reverse; flex-wrap: wrap-reverse; width: 200; height: 100; padding: 10; align-items: "
         "center",
         {"position: absolute; width: 20; height: 20"},
         {R(0, 0, 200, 100), R(90, 70, 20, 20)}},
        {"row-reverse keeps the margins",
         "flex-direction: row-reverse; width: 200; height: 100; padding: 10",
         {"position: absolute; width: 20; height: 20; margin: 1px 2px 3px 4px"},
         {R(0, 0, 200, 100), R(168, 11, 20, 20)}},
        {"wrap-reverse keeps the margins",
         "flex-direction: row; flex-wrap: wrap-reverse; width: 200; height: 100; padding: 10",
         {"position: absolute; width: 20; height: 20; margin: 1px 2px 3px 4px"},
         {R(0, 0, 200, 100), R(14, 67, 20, 20)}},
        {"an inset axis ignores the reversal",
         "flex-direction: row-reverse; flex-wrap: wrap-reverse; width: 200; height: 100; padding: 10",
         {"position: absolute; width: 20; height: 20; left: 5"},
         {R(0, 0, 200, 100), R(5, 70, 20, 20)}},
        {"space-between in row-reverse is its flex-start",
         "flex-direction: row-reverse; width: 100; height: 100; justify-content: space-between",
         {"position: absolute; width: 20; height: 20"},
         {R(0, 0, 100, 100), R(80, 0, 20, 20)}},
        {"space-around centres even when it overflows",
         "flex-direction: row; width: 100; height: 100; justify-content: space-around",
         {"position: absolute; width: 150; height: 20"},
         {R(0, 0, 100, 100), R(-25, 0, 150, 20)}},
        {"justify center, align flex-end, within the padding",
         "flex-direction: row; width: 200; height: 100; padding: 10; justify-content: center; align-items: flex-end",
         {"position: absolute; width: 20; height: 20"},
         {R(0, 0, 200, 100), R(90, 70, 20, 20)}},
    });
}

// Text-like content (a label, a button) holds absolutely placed children over its own content.
Child Over(const char* css, int words, std::vector<Child> children) {
    // Setting the word count makes Build install a measure function on the box and then add the
    // children to the same box, so both kinds of content meet in one element.
    Child child(css, std::move(children));
    child.words = words;
    return child;
}

// The text alone decides the size of its box. The absolute child is placed over it and adds
// nothing to that size.
TEST_F(FlexLayoutTable, TextHoldsAbsolutelyPlacedChildren) {
    // Insets count from inside the 1 px border, so left 2 and top 26 land at 3 and 27. In the
    // second case two words and 5 px of padding on each side make a width of 70, the row stretches
    // the box to 100 in height, and the child stands at the padding's inner corner.
    Run({
        {"placed by insets in the padding box",
         "flex-direction: row; width: 200; height: 100",
         {Over("position: relative; width: 60; height: 40; padding: 5; border: 1px", 2,
               {"position: absolute; left: 2; top: 26; width: 38; height: 14"})},
         {R(0, 0, 200, 100), R(0, 0, 60, 40), R(3, 27, 38, 14)}},
        {"sized by the content and at the static position",
         "flex-direction: row; width: 200; height: 100",
         {Over("position: relative; padding: 5", 2, {"position: absolute; width: 8; height: 10"})},
         {R(0, 0, 200, 100), R(0, 0, 70, 100), R(5, 5, 8, 10)}},
    });
}

// Lengths far beyond any screen are laid out as the largest length layout keeps, where shrinking and growing still
// move sizes by single pixels.
TEST_F(FlexLayoutTable, HugeLengthsStillFlex) {
    // In a float, 1e30 less 100 is still 1e30, so without a limit the shrinking could not be
    // computed. Two equal lengths over the limit share the 100 px evenly. In the second case the
    // limited sizes, 30 + 0, are below 100, so the row grows: the first item is held at its
    // maximum of 30 and the other takes the remaining 70.
    Run({
        {"two items far wider than the row share it",
         "flex-direction: row; width: 100; height: 10",
         {"width: 1e30px", "width: 1e30px"},
         {R(0, 0, 100, 10), R(0, 0, 50, 10), R(50, 0, 50, 10)}},
        {"a huge basis grows like any other",
         "flex-direction: row; width: 100; height: 10",
         {"flex: 1 1 1e30px; max-width: 30", "flex: 1 1 0; height: 10"},
         {R(0, 0, 100, 10), R(0, 0, 30, 10), R(30, 0, 70, 10)}},
    });
}

// Whatever a style sheet says, layout ends, and every box it places has a finite position and size.
TEST_F(FlexLayout, ExtremeStyleSheetsEndWithFiniteBoxes) {
    // Each sheet drives another part of the arithmetic to its limits: lengths, percentages of huge
    // lengths, gaps, factors and insets. Products such as 1e30 x 1e30, or the sum of two factors
    // of 3e38, exceed the float range and become infinite, and an infinity less an infinity is not
    // a number.
    const char* const sheets[] = {
        "* { margin: 1e30px; }",
        "* { margin: -1e30px; padding: 1e30px; }",
        "* { width: 1e30%; height: 1e30%; min-width: 1e30px; }",
        "* { flex-direction: row; flex-wrap: wrap; gap: 1e30px; border-width: 1e30px; }",
        "* { flex-shrink: 1e30; width: 1e30px; margin: 1e30px; }",
        "* { flex-grow: 1e30; flex-basis: 1e-30px; flex-direction: row; left: 1e30px; }",
        "* { flex-direction: row; flex-grow: 3e38; flex-shrink: 3e38; }",
        "Element { position: absolute; right: 1e30px; bottom: -1e30px; margin: 1e30px; }",
    };
    // The container's position and size are inline, while the children leave most properties
    // unset, which is where the sheets' values can take effect.
    container = &Box(panel.Root(), "position: absolute; left: 0; top: 0; width: 300; height: 200");
    std::vector<Element*> boxes;
    Build(*container,
          {Child{"", {"height: 20", Text("", 3)}}, Child{"flex-direction: row", {"width: 10", "flex: 1"}}, Text("", 2)},
          boxes);
    for (const char* css : sheets) {
        const auto sheet = StyleSheet::Parse(css, "test");
        // The same tree serves all sheets, one at a time. Each is taken off again at the end of
        // the turn, by its address, so that the next is tested alone and not on top of the ones
        // before.
        panel.Root().AddStyleSheet(sheet);
        panel.Update(0);
        for (const Element* box : boxes) {
            const Rect r = box->WorldBound();
            // False for infinities and for values that are not numbers, so either kind fails the
            // test and prints the sheet responsible.
            EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height))
                << css;
        }
        panel.Root().RemoveStyleSheet(sheet.get());
    }
}

// Counts the layout work of an update as well as its result. Twelve cells of 40 px fit into a 500
// px line, so cells 10 and 20 start on the first and second line; these two report each change of
// their geometry.
TEST_F(FlexLayout, OnlyDirtyPathsAreLaidOutAgain) {
    container = &Box(panel.Root(), "width: 500; flex-direction: row; flex-wrap: wrap");
    std::vector<Element*> cells;
    for (int i = 0; i < 50; ++i) cells.push_back(&Box(*container, "width: 40; height: 40; padding: 2"));
    std::vector<Rect> changes;
    cells[10]->RegisterCallback<GeometryChangedEvent>([&](auto& e) { changes.push_back(e.newRect); });
    cells[20]->RegisterCallback<GeometryChangedEvent>([&](auto& e) { changes.push_back(e.newRect); });
    panel.Update(0);
    // The first layout is itself a change for both watched cells. The list is cleared afterwards,
    // so that what it holds later comes from the width change alone.
    EXPECT_EQ(changes.size(), 2u);
    changes.clear();
    panel.Update(0);
    // An update with nothing changed in between must not compute a single box.
    EXPECT_EQ(panel.Layout().LastStats().computed, 0);
    // Cells 0 to 4 take 200 px, the wide cell 140 and cells 6 to 9 another 160, which fills the
    // 500 px exactly. Cell 10 therefore starts the second line, and cell 20 moves along that line
    // from 320 to 400.
    cells[5]->Style().SetWidth(140);  // cells 10.. move to the next line
    panel.Update(0);
    EXPECT_LE(panel.Layout().LastStats().computed, 4);  // root, container, the changed cell
    ASSERT_EQ(changes.size(), 2u);
    ExpectRect(cells[5], R(200, 0, 140, 40), "changed");
    // The events come in tree order, so the first one belongs to cell 10, and it carries the
    // rectangle the element has after the layout.
    EXPECT_EQ(changes[0], cells[10]->LayoutRect());
    ExpectRect(cells[10], R(0, 40, 40, 40), "reflowed");
}

// Rows of text in a column 400 px wide: the first two rows stand 40 px high, the last follows its content. A text
// whose content changes is laid out with what it changes and no more, and everything lands where a fresh layout of
// the changed tree puts it.
TEST_F(FlexLayout, ContentChangesLandWhereAFreshLayoutPutsThem) {
    // Builds the same tree into whichever panel it is given, so the live tree and the fresh ones
    // differ only in their history. It returns all boxes in creation order for comparison and
    // collects the nine texts separately, since those are what the changes act on.
    auto build = [](Panel& target, const std::vector<int>& words, std::vector<Element*>& texts) {
        std::vector<Element*> boxes;
        auto box = [&](Element& parent, std::string_view css) -> Element& {
            auto& e = parent.Create<Element>();
            Css(e, css);
            boxes.push_back(&e);
            return e;
        };
        Element& column = box(target.Root(), "position: absolute; left: 0; top: 0; width: 400; padding: 4");
        for (int row = 0; row < 3; ++row) {
            Element& line = box(column, row < 2 ? "flex-direction: row; align-items: center; height: 40; gap: 2"
                                                : "flex-direction: row; flex-wrap: wrap; align-items: flex-start");
            for (int i = 0; i < 3; ++i) {
                Element& text = box(line, i == 1 ? "flex-grow: 1; margin: 2" : "padding: 1");
                // Uses the number of texts so far as the index, so the count must be read before
                // the text is added to the list. The word list needs an entry for each of the nine
                // texts.
                text.SetMeasureFunction(Words(words[texts.size()]));
                texts.push_back(&text);
            }
        }
        return boxes;
    };
    // One step of the test: which text changes, how many words it then has, and how much layout
    // work that may cause.
    struct Change {
        const char* name;
        std::size_t text;
        int words;
        int mostComputed;  // flex runs the change may cost
    };
    // Texts are numbered row by row, three to a row, so 7 is the middle one of the last row. Nine
    // words there need 274 px with margins, and the neighbours 62 each: 398 in a row of 392, which
    // wraps. With one word the row needs 158 and is a single line again. The limit of 100 is far
    // above the tree's 13 boxes, so those two steps are mainly about positions.
    const std::vector<Change> changes = {
        {"a longer text in a row of fixed height", 1, 4, 3},
        {"a shorter one beside it", 0, 1, 3},
        {"a text that keeps its size", 4, 2, 3},
        {"a text that wraps its row to more lines", 7, 9, 100},
        {"and back to one line", 7, 1, 100},
    };
    std::vector<int> words(9, 2);
    std::vector<Element*> texts;
    std::vector<Element*> boxes = build(panel, words, texts);
    panel.Update(0);
    for (const Change& change : changes) {
        // The counts are kept from step to step, so the fresh tree below is built with all changes
        // so far, just as the live tree has gone through them.
        words[change.text] = change.words;
        // Setting a new measure function is the only sign of change the layout gets here. This
        // also covers the step that sets the same number of words again.
        texts[change.text]->SetMeasureFunction(Words(change.words));
        panel.Update(0);
        // Read before the comparison tree is made, directly after the update it belongs to.
        EXPECT_LE(panel.Layout().LastStats().computed, change.mostComputed) << change.name;
        Panel fresh({1000, 1000}, {1000, 1000}, 0.5f);
        std::vector<Element*> freshTexts;
        std::vector<Element*> expected = build(fresh, words, freshTexts);
        fresh.Update(0);
        for (std::size_t i = 0; i < boxes.size(); ++i)
            ExpectRect(boxes[i], expected[i]->WorldBound(), std::string(change.name) + " #" + std::to_string(i));
    }
}

// What a box's lengths resolve to is kept across content changes and worked out again when its style changes: each
// change of padding, border, margins, sizes, flex basis, insets or limits, in pixels or percentages, alone or after
// its text changed, lands where a fresh tree puts it.
TEST_F(FlexLayout, LengthsFollowStyleChangesThoughContentChangedBetween) {
    // A row of fixed width holds one box, and the box holds one text. The given style is applied
    // after the default padding and border, so it overrides them, and the box has no size of its
    // own, so both its lengths and its text show in the result.
    auto build = [](Panel& target, const std::string& css, int words) {
        auto& row = target.Root().Create<Element>();
        Css(row, "position: absolute; left: 0; top: 0; width: 300; flex-direction: row; align-items: flex-start");
        auto& box = row.Create<Element>();
        Css(box, "padding: 2; border-width: 1");
        Css(box, css);
        auto& text = box.Create<Element>();
        text.SetMeasureFunction(Words(words));
        return std::vector<Element*>{&row, &box, &text};
    };
    struct Change {
        const char* css;
        int words;
    };
    // The steps build on one another: a declaration stays in force until a later step sets the
    // same property. Percentages refer to the row's 300 px, so a padding of 10% is 30 px on each
    // side. The same style may come twice with another number of words, which changes the content
    // while the lengths stay.
    const std::vector<Change> changes = {
        {"padding: 5", 2},      {"padding: 5", 3},       {"padding: 10%", 3},      {"border-width: 4", 3},
        {"border-width: 4", 1}, {"max-width: 20%", 4},   {"min-width: 50%", 4},    {"padding: 0", 4},
        {"margin: 6", 4},       {"margin-left: 10%", 4}, {"margin-left: auto", 2}, {"max-width: 40", 3},
        {"min-width: 30", 1},   {"width: 25%", 1},       {"width: 70", 5},         {"flex-basis: 90", 5},
        {"flex-basis: 20%", 2}, {"left: 7", 2},          {"top: 10%", 2},          {"height: 15", 2},
        {"min-height: 30", 2},  {"margin-top: 5%", 3},   {"margin: 0", 3},
    };
    std::vector<Element*> live = build(panel, "", 2);
    panel.Update(0);
    for (const Change& change : changes) {
        // The text changes and is laid out first, and the style follows in an update of its own.
        // Lengths kept over the first update would show as wrong rectangles after the second if
        // the style change did not renew them.
        live[2]->SetMeasureFunction(Words(change.words));
        panel.Update(0);
        Css(*live[1], change.css);
        panel.Update(0);
        Panel fresh({1000, 1000}, {1000, 1000}, 0.5f);
        std::vector<Element*> expected = build(fresh, "", 2);
        // Replays all declarations up to and including the current one, since earlier ones still
        // apply to the live box. The end is found by address and not by content, because the list
        // holds equal styles more than once.
        for (const Change& before : changes) {
            Css(*expected[1], before.css);
            if (&before == &change) break;
        }
        // Only the latest number of words matters for the fresh tree, because each new measure
        // function replaces the one before. One update is enough here, as this tree has no earlier
        // layout.
        expected[2]->SetMeasureFunction(Words(change.words));
        fresh.Update(0);
        for (std::size_t i = 0; i < live.size(); ++i)
            ExpectRect(live[i], expected[i]->WorldBound(), std::string(change.css) + " #" + std::to_string(i));
    }
}

// A hundred styles in one pass, more than a pass shares lengths among, between boxes that share one style from a
// sheet: every box takes its own style's lengths, the shared ones included.
TEST_F(FlexLayout, ManyStylesInOnePassEachKeepTheirLengths) {
    // The 100 even boxes take their lengths from this one rule, and the 100 odd ones each get an
    // inline margin of their own. Alternating them means that a shared style is needed again and
    // again between styles that occur once.
    panel.Root().AddStyleSheet(StyleSheet::Parse(".same { height: 4px; margin-left: 3px; }", "test"));
    container = &Box(panel.Root(), "position: absolute; left: 0; top: 0; width: 300");
    std::vector<Element*> boxes;
    for (int i = 0; i < 200; ++i) {
        auto& box = container->Create<Element>();
        if (i % 2 == 0)
            box.AddClass("same");
        else
            Css(box, "height: " + std::to_string(1 + i % 5) + "; margin-left: " + std::to_string(i));
        boxes.push_back(&box);
    }
    panel.Update(0);
    // The container has no height, so the boxes keep theirs and simply stack up. Box 7, for
    // example, has a margin of 7, a width of 293 and a height of 1 + 7 % 5 = 3; the boxes before
    // it are 4, 2, 4, 4, 4, 1 and 4 high, so it stands at y = 23. A box that took another's
    // lengths would also shift those below it.
    float y = 0;
    for (int i = 0; i < 200; ++i) {
        const auto left = static_cast<float>(i % 2 == 0 ? 3 : i);
        const auto height = static_cast<float>(i % 2 == 0 ? 4 : 1 + i % 5);
        ExpectRect(boxes[i], R(left, y, 300 - left, height), "#" + std::to_string(i));
        y += height;
    }
}

// World transforms follow each change that moves a box in the world, though not in its parent: a box above it moving,
// a move to another parent, a box shown again after its parent moved, a transform above it; and a tree laid out
// again where nothing moved keeps them. Each lands where a fresh tree in the same state puts it.
TEST_F(FlexLayout, WorldTransformsFollowEveryChangeThatMovesABox) {
    // Describes everything the steps can change, so that a fresh tree can be built directly in the
    // state that the live tree reached step by step.
    struct State {
        int top = 0;          // margin above the first branch
        bool underB = false;  // the leaf stands in the second branch
        bool shown = true;    // the second branch's inner box
        int shift = 0;        // translation of the first branch's inner box
    };
    // The two branches, the inner box of each, and the leaf that moves between the inner boxes.
    // The tree in the panel owns the elements; these pointers only name them.
    struct Tree {
        Element *a, *a1, *b, *b1, *leaf;
    };
    auto build = [](Panel& target, const State& state) {
        Tree t{};
        auto& column = target.Root().Create<Element>();
        Css(column, "position: absolute; left: 5; top: 5; width: 300; padding: 3");
        t.a = &column.Create<Element>();
        t.a1 = &t.a->Create<Element>();
        t.b = &column.Create<Element>();
        t.b1 = &t.b->Create<Element>();
        // Created under the parent the state names, where the live tree instead gets there by
        // moving the leaf.
        t.leaf = &(state.underB ? t.b1 : t.a1)->Create<Element>();
        Css(*t.a, "flex-direction: row; height: 40; padding: 2");
        Css(*t.a1, "width: 30; height: 30; padding: 4");
        Css(*t.b, "flex-direction: row; height: 50; padding: 6");
        Css(*t.b1, "position: absolute; left: 0; top: 0; width: 0; height: 0");  // where hiding does not move it
        Css(*t.leaf, "width: 10; height: 10");
        t.a->Style().SetMarginTop(Length::Px(static_cast<float>(state.top)));
        t.a1->Style().SetTranslate(Length::Px(static_cast<float>(state.shift)), Length::Px(0));
        t.b1->SetDisplayed(state.shown);
        return t;
    };
    // A step must change the live tree and the state together. If it changed one without the
    // other, the fresh tree would be built in another state and the comparison would be
    // meaningless. Most steps do both in a single expression, assigning to the state inside the
    // call that sets the style.
    struct Change {
        const char* name;
        std::function<void(State&, Tree&)> apply;
    };
    const std::vector<Change> changes = {
        {"laid out again, nothing moved",
         [](State&, Tree& t) {
             // Every box is laid out again but ends where it was, so their world transforms must
             // survive a layout that moves nothing.
             for (Element* e : {t.a, t.a1, t.b, t.b1, t.leaf}) e->MarkDirtyLayout();
         }},
        {"a box above moves",
         [](State& s, Tree& t) { t.a->Style().SetMarginTop(Length::Px(static_cast<float>(s.top = 7))); }},
        {"the leaf goes to the other branch", [](State& s, Tree& t) { t.b1->Add(t.leaf->Shared()), s.underB = true; }},
        {"its box is hidden", [](State& s, Tree& t) { t.b1->SetDisplayed(s.shown = false); }},
        {"the branches move meanwhile",
         [](State& s, Tree& t) { t.a->Style().SetMarginTop(Length::Px(static_cast<float>(s.top = 15))); }},
        {"its box is shown again", [](State& s, Tree& t) { t.b1->SetDisplayed(s.shown = true); }},
        {"the leaf comes back", [](State& s, Tree& t) { t.a1->Add(t.leaf->Shared()), s.underB = false; }},
        {"a box above it is translated",
         [](State& s, Tree& t) {
             t.a1->Style().SetTranslate(Length::Px(static_cast<float>(s.shift = 9)), Length::Px(0));
         }},
    };
    State state;
    Tree tree = build(panel, state);
    panel.Update(0);
    // The order of the steps matters. The leaf joins the second branch before that branch's inner
    // box is hidden, and the margin grows from 7 to 15 while it is hidden. Its parent thus moves
    // from y = 55 to 63 unseen by the hidden box, which must stand at the new place once it is
    // shown again. The last step moves the first inner box and the leaf by 9 px without any change
    // of layout.
    for (const Change& change : changes) {
        change.apply(state, tree);
        panel.Update(0);
        Panel fresh({1000, 1000}, {1000, 1000}, 0.5f);
        const Tree expected = build(fresh, state);
        fresh.Update(0);
        // What a hidden box holds stands nowhere.
        std::vector<std::pair<Element*, Element*>> pairs = {
            {tree.a, expected.a}, {tree.a1, expected.a1}, {tree.b, expected.b}};
        // A shown inner box can be compared along with the leaf, whichever branch holds the leaf.
        if (state.shown) pairs.insert(pairs.end(), {{tree.b1, expected.b1}, {tree.leaf, expected.leaf}});
        if (!state.shown && !state.underB) pairs.push_back({tree.leaf, expected.leaf});
        for (std::size_t i = 0; i < pairs.size(); ++i)
            ExpectRect(pairs[i].first, pairs[i].second->WorldBound(),
                       std::string(change.name) + " #" + std::to_string(i));
    }
}

// A text box's layout places only what it holds over its text (absolutely positioned); what else it holds stands at
// its corner, unplaced. Both follow the text box in the world when it moves.
TEST_F(FlexLayout, WhatATextBoxHoldsFollowsItWhenItMoves) {
    // The first child is an ordinary one and the second absolutely positioned, so the boxes come
    // back as container, text, unplaced child and placed child.
    Child text = Text("", 2);
    text.children = {Child("width: 5; height: 5"), Child("position: absolute; left: 3; top: 4; width: 6; height: 6")};
    auto boxes = Layout("padding: 10", {text});
    // The first turn sets the padding the container already has and checks the starting positions.
    // The second moves the text by 10 px in both directions while nothing inside it changes, so
    // its children can only follow through their parent.
    for (float pad : {10.f, 20.f}) {
        Css(*container, pad == 10 ? "padding: 10" : "padding: 20");
        panel.Update(0);
        const std::string at = "padding " + std::to_string(pad);
        ExpectRect(boxes[1], R(pad, pad, 60, 20), at + " text");
        // The ordinary child has a style of 5 x 5 but is expected with no size at all, because the
        // text's layout passes it over.
        ExpectRect(boxes[2], R(pad, pad, 0, 0), at + " unplaced");
        // The insets 3 and 4 are added to the text's corner, so at a padding of 20 the child
        // stands at (23, 24).
        ExpectRect(boxes[3], R(pad + 3, pad + 4, 6, 6), at + " over the text");
    }
}

// A shrink-to-fit column of rows, each a padded box around a word beside two words of text: every box is measured
// for its size and then placed where that measurement put it, each laid out once.
TEST_F(FlexLayout, BoxesLaidOutAtTheSizeTheyMeasuredAreLaidOutOnce) {
    std::vector<Child> rows;
    // A word of 30 x 20 with its padding makes a box of 50 x 28. The gap of 2 and the second
    // text's 60 bring the row to 112, and three rows are 84 high.
    for (int i = 0; i < 3; ++i)
        rows.push_back(Child("flex-direction: row; align-items: center; column-gap: 2",
                             {Child("padding: 4 10", {Text("", 1)}), Text("", 2)}));
    auto boxes = Layout("", rows);
    // The list holds the container and four boxes for each of the three rows, 13 in all, so at
    // most 14 computations are allowed. Measuring a box and then computing it again for its
    // placement would go over that.
    EXPECT_LE(panel.Layout().LastStats().computed, static_cast<int>(boxes.size()) + 1) << "the root and each box once";
    ExpectRect(boxes[0], R(0, 0, 112, 84), "column");
    for (int i = 0; i < 3; ++i) {
        const float y = 28.f * static_cast<float>(i);
        const std::string row = "row " + std::to_string(i);
        // Each row adds four boxes, namely the row, the padded box, the word in it and the text
        // beside it, so row i starts at index 1 + 4i. The text is centred in the 28 px line, (28 -
        // 20) / 2 = 4 below its top.
        ExpectRect(boxes[1 + 4 * i], R(0, y, 112, 28), row);
        ExpectRect(boxes[2 + 4 * i], R(0, y, 50, 28), row + " box");
        ExpectRect(boxes[3 + 4 * i], R(10, y + 4, 30, 20), row + " word");
        ExpectRect(boxes[4 + 4 * i], R(52, y + 4, 60, 20), row + " text");
    }
}

// A box that does not shrink is first measured inside a shrink-to-fit row whose width is not known yet (its
// percentages count as nothing), then laid out in it once it is: what it measured is reused only where its own
// lengths do not refer to that width. Two words of text-like content, 60 × 20 on one line.
TEST_F(FlexLayoutTable, AMeasurementInAnOwnerOfUnknownSizeIsReusedOnlyWhereItCannotDependOnIt) {
    // Pixel padding means the same in both passes: 60 + 8 wide and 20 + 8 high. With 10% the first
    // pass counts no padding and makes the row 60 x 20. The second then adds 6 px on each side, so
    // the box is 72 wide and sticks out of its row. Its height is stretched to the row's 20, which
    // leaves 8 for the text. Reusing the first measurement would give a box of 60.
    Run({
        {"pixel padding",
         "flex-direction: row",
         {Child("flex-shrink: 0; padding: 4", {Text("", 2)})},
         {R(0, 0, 68, 28), R(0, 0, 68, 28), R(4, 4, 60, 20)}},
        // The row is as wide as the text alone; laid out in it, the box takes 10% of those 60 px on each side.
        {"percentage padding",
         "flex-direction: row",
         {Child("flex-shrink: 0; padding: 10%", {Text("", 2)})},
         {R(0, 0, 60, 20), R(0, 0, 72, 20), R(6, 6, 60, 8)}},
    });
}

// Transforms move a box in the world without changing its layout. The box is laid out at (10, 10);
// the translation adds 5 px across and 50% of its own height of 20 down, which gives (15, 20).
TEST_F(FlexLayout, WorldBoundsFollowTransforms) {
    Element* box = Layout("width: 200; height: 200; padding: 10", {"width: 40; height: 20; translate: 5px 50%"})[1];
    EXPECT_EQ(box->WorldBound(), R(15, 20, 40, 20));
    // The translation is taken away first, so that the rotation is measured alone. The box turns
    // about its centre (30, 20), and 40 x 20 becomes 20 x 40 with its corner at (20, 0).
    box->Style().SetTranslate(0, 0);
    box->Style().SetRotate(90);
    panel.Update(0);
    Rect r = box->WorldBound();
    EXPECT_NEAR(r.x, 20, 1e-3);
    EXPECT_NEAR(r.y, 0, 1e-3);
    EXPECT_NEAR(r.width, 20, 1e-3);
    EXPECT_NEAR(r.height, 40, 1e-3);
    // Local and world coordinates convert both ways through the rotation.
    Vec2 world = box->LocalToWorld({0, 0});
    EXPECT_NEAR(world.x, 40, 1e-3);
    EXPECT_NEAR(world.y, 0, 1e-3);
    Vec2 back = box->WorldToLocal(world);
    EXPECT_NEAR(back.x, 0, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);
}

}  // namespace
}  // namespace quorvel::ui
