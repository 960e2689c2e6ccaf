/*
 * Checks how style sheets, inline styles and inheritance turn into the computed values of a small
 * element tree. The StyleCascade fixture builds the tree, Load parses a sheet and attaches it to
 * the root, and a test then changes classes, states, parents or inline values. Changes are taken
 * up by panel.Update, so a test updates, directly or through ColorOf, before it reads Computed().
 * Some tests also read the update's counters or compare the addresses of computed values, to pin
 * down how much is redone and which elements share one object. The StyleSheetParse tests do
 * without the fixture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/StyleSheet.h"

namespace quorvel::ui {
namespace {

// Gives type selectors something to match: `Button` in a sheet refers to the name TypeName()
// returns here, which the plain Element objects of the tree do not have.
class Button final : public Element {
public:
    std::string_view TypeName() const override { return "Button"; }
};

Color Rgb(int r, int g, int b) {
    return Color::FromRgba8(r, g, b);
}

// Builds window > body > (button.primary#ok > label, label.note)
class StyleCascade : public ::testing::Test {
protected:
    void SetUp() override {
        window = &panel.Root().Create<Element>();
        window->AddClass("window");
        body = &window->Create<Element>();
        body->AddClass("body");
        button = &body->Create<Button>();
        button->SetName("ok");
        button->AddClass("primary");
        inner = &button->Create<Element>();
        note = &body->Create<Element>();
        note->AddClass("note");
    }
    // An ASSERT in a helper returns from the helper alone. After a parse error the sheet is
    // therefore not attached, but the calling test runs on and its own expectations fail as well.
    void Load(std::string_view css) {
        sheet = StyleSheet::Parse(css, "test");
        ASSERT_TRUE(sheet->Errors().empty()) << sheet->Errors().front().message;
        panel.Root().AddStyleSheet(sheet);
    }
    // Updates first, so that changes made since the last update are in the colour it returns.
    // Tests that count work call Update themselves, since a call of this would be an extra pass
    // and reset what they measure.
    Color ColorOf(Element* e) {
        panel.Update(0);
        return e->Computed().text.color;
    }

    Panel panel;
    // Kept beyond Load because a test can take the sheet off the root again only by its address.
    std::shared_ptr<const StyleSheet> sheet;
    Element* window = nullptr;
    Element* body = nullptr;
    Element* button = nullptr;
    Element* inner = nullptr;
    Element* note = nullptr;
};

// No step hovers over the button, so the #ok:hover rule must stay out of play. With an id it would
// outrank the other rules for the button, and its colour would show at once if the state were
// ignored.
TEST_F(StyleCascade, SelectorKindsMatchAndStopMatchingWhenTheTreeChanges) {
    Load(R"(
        * { color: #010101; }
        Button { color: #020202; }
        .window .primary { color: #030303; }
        .body > .note { color: #040404; }
        #ok:hover { color: #050505; }
        .window Button:disabled { color: #060606; }
        .note:checked { color: #070707; }
    )");
    struct Step {
        const char* what;
        std::function<void()> change;
        Element** element;
        Color expected;
    };
    // The steps build on one another and their order matters. The button can only turn to 6 once
    // "window" is back on its ancestor, because that rule needs both the class and the disabled
    // state. In the "checked state" step `.note:checked` and `.body > .note` tie, a class and a
    // state against two classes, and the later rule wins.
    std::vector<Step> steps = {
        {"universal", [] {}, &window, Rgb(1, 1, 1)},
        {"descendant class beats type", [] {}, &button, Rgb(3, 3, 3)},
        {"child combinator", [] {}, &note, Rgb(4, 4, 4)},
        {"removing the ancestor class unmatches", [this] { window->RemoveClass("window"); }, &button, Rgb(2, 2, 2)},
        {"child combinator needs the direct parent", [this] { window->Add(note->Shared()); }, &note, Rgb(1, 1, 1)},
        {"moved back", [this] { body->Add(note->Shared()); }, &note, Rgb(4, 4, 4)},
        {"checked state", [this] { note->SetChecked(true); }, &note, Rgb(7, 7, 7)},
        {"restored class", [this] { window->AddClass("window"); }, &button, Rgb(3, 3, 3)},
        {"disabled through an ancestor", [this] { body->SetEnabled(false); }, &button, Rgb(6, 6, 6)},
        {"enabled again", [this] { body->SetEnabled(true); }, &button, Rgb(3, 3, 3)},
    };
    for (auto& step : steps) {
        // The change runs before ColorOf updates the panel, so each expectation sees this step on
        // top of all the earlier ones.
        step.change();
        EXPECT_EQ(ColorOf(*step.element), step.expected) << step.what;
    }
}

TEST_F(StyleCascade, SpecificityThenSheetDepthThenSourceOrder) {
    struct Case {
        const char* css;
        Color expected;  // of the button
    };
    // Counting ids, classes and types: in the second case 1,0,0 beats 0,3,0, so no number of
    // classes adds up to an id. In the fourth both selectors come to 0,2,0 and the later rule
    // wins. In the fifth !important goes before specificity. In the last, the list's matching part
    // `.primary` counts 0,1,0 and loses to `Button.primary` with 0,1,1.
    std::vector<Case> cases = {
        {"Button { color: #111111 } Button { color: #222222 }", Rgb(0x22, 0x22, 0x22)},
        {"#ok { color: #111111 } .window .body .primary { color: #222222 }", Rgb(0x11, 0x11, 0x11)},
        {".primary { color: #111111 } Button { color: #222222 }", Rgb(0x11, 0x11, 0x11)},
        {".primary.primary { color: #111111 } .body .primary { color: #222222 }", Rgb(0x22, 0x22, 0x22)},
        {"Button { color: #111111 !important } #ok { color: #222222 }", Rgb(0x11, 0x11, 0x11)},
        {".x, .primary { color: #111111 } Button.primary { color: #222222 }", Rgb(0x22, 0x22, 0x22)},
    };
    for (auto& c : cases) {
        auto s = StyleSheet::Parse(c.css);
        panel.Root().AddStyleSheet(s);
        EXPECT_EQ(ColorOf(button), c.expected) << c.css;
        // Without this the cases would mix: the id rule of the second case would still decide the
        // button's colour in the third.
        panel.Root().RemoveStyleSheet(s.get());
    }
    // A sheet on a deeper element wins at equal specificity, whatever the order of attaching.
    auto deep = StyleSheet::Parse("Button { color: #333333 }");
    // Attached last and still the loser: body is nearer to the button than the root is, and that
    // is compared before the order of rules.
    auto shallow = StyleSheet::Parse("Button { color: #444444 }");
    body->AddStyleSheet(deep);
    panel.Root().AddStyleSheet(shallow);
    EXPECT_EQ(ColorOf(button), Rgb(0x33, 0x33, 0x33));
    // Inline style beats every rule that is not important.
    button->Style().SetColor(Rgb(9, 9, 9));
    EXPECT_EQ(ColorOf(button), Rgb(9, 9, 9));
    // Clearing the one inline property uncovers the value the sheets give, so the inline colour
    // covered it and did not replace it.
    button->Style().Clear(PropertyId::Color);
    EXPECT_EQ(ColorOf(button), Rgb(0x33, 0x33, 0x33));
}

// Colour and font size set on the window pass through body and button, which set neither, down to
// inner. Background and width stay on the window, although they stand in the same rule.
TEST_F(StyleCascade, InheritedPropertiesFlowDownAndOthersDoNot) {
    Load(R"(
        .window { color: red; font-size: 20px; background-color: blue; width: 50px; }
        .note { font-size: 50%; }
        .primary { background-color: inherit; width: initial; }
    )");
    panel.Update(0);
    EXPECT_EQ(inner->Computed().text.color, Rgb(255, 0, 0));
    EXPECT_FLOAT_EQ(inner->Computed().font.size, 20);
    // A percentage font size is taken from the parent's computed size: 50% of the 20 px that body
    // inherits gives 10.
    EXPECT_FLOAT_EQ(note->Computed().font.size, 10);
    // Alpha 0 is the initial, transparent background. The window's blue would have alpha 255 or 1,
    // so a leak down to body shows here.
    EXPECT_EQ(body->Computed().visual.backgroundColor.a, 0);
    EXPECT_EQ(body->Computed().box.width, Length::Auto());
    // `inherit` takes the parent's (transparent) value even for a property that is not inherited.
    EXPECT_EQ(button->Computed().visual.backgroundColor.a, 0);
    // A change at the top reaches descendants that were not dirty themselves.
    window->Style().SetColor(Rgb(0, 255, 0));
    EXPECT_EQ(ColorOf(inner), Rgb(0, 255, 0));
}

// Custom properties are inherited like colour, and the nearest definition wins: the button sees
// --accent from body, not from the window. --edge reaches it through a second var(), so --edge to
// --gap to 6px has to resolve before the margin shorthand can be split.
TEST_F(StyleCascade, CustomPropertiesAndVar) {
    Load(R"(
        .window { --accent: #102030; --gap: 6px; --edge: var(--gap); }
        .body { --accent: #405060; }
        .primary { color: var(--accent); margin: var(--edge) 2px; }
        .note { color: var(--missing, #abcdef); padding-left: var(--missing); }
    )");
    panel.Update(0);
    EXPECT_EQ(button->Computed().text.color, Rgb(0x40, 0x50, 0x60));
    // The shorthand is expanded after substitution: `var(--edge) 2px` becomes `6px 2px`, with 6
    // for top and bottom and 2 for right and left.
    EXPECT_EQ(button->Computed().box.margin[SideTop], Length::Px(6));
    EXPECT_EQ(button->Computed().box.margin[SideRight], Length::Px(2));
    EXPECT_EQ(note->Computed().text.color, Rgb(0xab, 0xcd, 0xef));
    // A var() that cannot be resolved makes the property unset.
    EXPECT_EQ(note->Computed().box.padding[SideLeft], Length::Px(0));
}

// Pins the cost of an update with two counters: elements matched against selectors again, and
// elements whose values were computed again. The expected numbers follow from this tree and these
// three rules, so a change to SetUp or to the sheet changes them.
TEST_F(StyleCascade, OnlyWhatChangedIsRestyled) {
    Load(".window .primary { color: #010203; } .note { color: #040506; } .other { color: #070809; }");
    panel.Update(0);
    ASSERT_EQ(button->Computed().text.color, Rgb(1, 2, 3));
    // A reference to counters that each update rewrites. It is bound once and read after every
    // Update below.
    const auto& stats = panel.Styles().LastStats();
    EXPECT_EQ(stats.matched, 6);  // root, window, body, button, inner, note
    panel.Update(0);
    EXPECT_EQ(stats.computed, 0);
    // A class no selector tests on an ancestor re-matches only its element; the colour it brings is
    // inherited, so its children recompute without matching, and stop where nothing inherited changed.
    body->AddClass("other");
    panel.Update(0);
    EXPECT_EQ(stats.matched, 1);
    // Body's colour becomes 070809. The button and the note are computed again because their
    // parent's inherited colour changed, but both have a rule for their own colour and end up
    // where they were. Nothing new can reach inner through the button, so the pass stops there.
    EXPECT_EQ(stats.computed, 3);  // body, button, note; not inner, as button's values stayed the same
    EXPECT_EQ(inner->Computed().text.color, Rgb(1, 2, 3));
    // A class some selector tests on an ancestor re-matches the whole subtree.
    window->RemoveClass("window");
    panel.Update(0);
    // The window and its four descendants. The root lies above the change and is not matched
    // again.
    EXPECT_EQ(stats.matched, 5);
    EXPECT_EQ(button->Computed().text.color, Rgb(7, 8, 9));  // now inherited from .other on body
    // Inline changes recompute without matching.
    note->Style().SetWidth(10);
    panel.Update(0);
    EXPECT_EQ(stats.matched, 0);
    // Width is not inherited and the note has no children, so the work ends with the note itself.
    EXPECT_EQ(stats.computed, 1);
}

// An element's own values change where they are, and the change reaches layout and paint as a new style would.
TEST_F(StyleCascade, InlineChangesRecomputeAnElementsOwnValuesInPlace) {
    Load(".note { color: #040506; }");
    note->Style().SetWidth(10);
    panel.Update(0);
    // The address stands for the identity of the values object. It is taken after a first inline
    // width has been applied, and the loop expects later widths to be written into that same
    // object.
    const ComputedStyle* const own = &note->Computed();
    EXPECT_EQ(note->LocalRect().width, 10);
    // The repeated 30 sets a value that is already there, which must leave the object, the values
    // and the layout as they are.
    for (const float width : {20.f, 30.f, 30.f}) {
        note->Style().SetWidth(width);
        panel.Update(0);
        EXPECT_EQ(&note->Computed(), own);
        EXPECT_EQ(note->Computed().box.width, Length::Px(width));
        EXPECT_EQ(note->Computed().text.color, Rgb(4, 5, 6));
        // The computed width alone would not show that layout ran. The rectangle proves that a
        // value written in place still reaches it.
        EXPECT_EQ(note->LocalRect().width, width);
    }
}

// Children follow a colour their parent changes every frame: one held alone keeps its values object, twins that
// share one follow together, and values of their own stay theirs.
TEST_F(StyleCascade, ChildrenFollowInheritedValuesTheirParentChangesInline) {
    Load(".note > .mark { width: 4px; } .twin { height: 3px; }");
    auto& mark = note->Create<Element>();
    mark.AddClass("mark");
    auto& a = note->Create<Element>();
    auto& b = note->Create<Element>();
    for (Element* e : {&a, &b}) e->AddClass("twin");
    note->Style().SetColor(Rgb(1, 1, 1));
    panel.Update(0);
    note->Style().SetColor(Rgb(2, 2, 2));
    panel.Update(0);
    // Taken only after the second colour change. The object is expected to stay the same from here
    // on, and nothing is claimed about the first two updates.
    const ComputedStyle* const held = &mark.Computed();
    for (int shade = 3; shade < 6; ++shade) {
        note->Style().SetColor(Rgb(shade, shade, shade));
        panel.Update(0);
        EXPECT_EQ(&mark.Computed(), held);
        for (Element* e : {&mark, &a, &b}) EXPECT_EQ(e->Computed().text.color, Rgb(shade, shade, shade)) << shade;
        EXPECT_EQ(mark.Computed().box.width, Length::Px(4));
        EXPECT_EQ(a.Computed().box.height, Length::Px(3));
        // Equal colours would also hold for two separate objects. Comparing addresses shows that
        // the twins still share after the parent's change.
        EXPECT_EQ(&a.Computed(), &b.Computed());
    }
    // Body is the note's parent and must keep the initial black: a write in place to the note or
    // its children may not touch values that elements outside them use.
    EXPECT_EQ(body->Computed().text.color, Rgb(0, 0, 0));
}

// Sharing needs equal inherited values as well as equal rules. Elements a and b both inherit black
// from body and use one object. Element c matches `.cell` too but inherits 0a0b0c through inner,
// so handing it their object would give it the wrong colour.
TEST_F(StyleCascade, ElementsStyledAlikeShareValuesUntilOneDiffers) {
    Load(".primary { color: #0a0b0c; } .cell { width: 5px; } .wide { width: 9px; }");
    auto& a = body->Create<Element>();
    auto& b = body->Create<Element>();
    auto& c = inner->Create<Element>();  // same rules, but inherits the button's colour
    for (Element* e : {&a, &b, &c}) e->AddClass("cell");
    panel.Update(0);
    EXPECT_EQ(&a.Computed(), &b.Computed());
    EXPECT_GT(panel.Styles().LastStats().shared, 0);
    EXPECT_EQ(c.Computed().text.color, Rgb(0x0a, 0x0b, 0x0c));
    EXPECT_EQ(a.Computed().text.color, Rgb(0, 0, 0));
    struct Step {
        const char* what;
        std::function<void()> change;
        float a, b, c;  // widths
    };
    // The steps add up, and each changes one element while the others must keep their widths.
    // `.wide` and `.cell` have equal specificity, so a takes 9 because `.wide` comes later. Inside
    // the lambdas a and b are the elements, not the floats of Step.
    std::vector<Step> steps = {
        {"inline width on b", [&] { b.Style().SetWidth(7); }, 5, 7, 5},
        {"class on a", [&] { a.AddClass("wide"); }, 9, 7, 5},
        {"inline cleared", [&] { b.Style().ClearAll(); }, 9, 5, 5},
        {"class removed", [&] { a.RemoveClass("wide"); }, 5, 5, 5},
    };
    for (const auto& step : steps) {
        step.change();
        panel.Update(0);
        EXPECT_EQ(a.Computed().box.width, Length::Px(step.a)) << step.what;
        EXPECT_EQ(b.Computed().box.width, Length::Px(step.b)) << step.what;
        EXPECT_EQ(c.Computed().box.width, Length::Px(step.c)) << step.what;
        EXPECT_EQ(c.Computed().text.color, Rgb(0x0a, 0x0b, 0x0c)) << step.what;
    }
}

// Twin rows of cells match alike until one row differs in what a selector can see of a cell's ancestors.
TEST_F(StyleCascade, CellsMatchAlikeOnlyUnderRowsAlike) {
    Load(".hot .x { color: #010101; } #second .x { color: #020202; } .row:disabled .x { color: #030303; }");
    auto own = StyleSheet::Parse(".x { color: #040404; }", "own");
    struct Case {
        const char* what;
        std::function<void(Element&)> change;
        Color second;
    };
    const std::vector<Case> cases = {
        {"rows alike", [](Element&) {}, Rgb(0, 0, 0)},
        {"a class an ancestor part tests", [](Element& row) { row.AddClass("hot"); }, Rgb(1, 1, 1)},
        {"a name", [](Element& row) { row.SetName("second"); }, Rgb(2, 2, 2)},
        {"a state", [](Element& row) { row.SetEnabled(false); }, Rgb(3, 3, 3)},
        {"a sheet of its own", [&](Element& row) { row.AddStyleSheet(own); }, Rgb(4, 4, 4)},
    };
    for (const Case& c : cases) {
        std::vector<Element*> cells;
        for (int i = 0; i < 2; ++i) {
            auto& row = body->Create<Element>();
            row.AddClass("row");
            // Only the second row is changed, and before it has cells, so the cells are under the
            // changed row from the start.
            if (i == 1) c.change(row);
            for (int j = 0; j < 2; ++j) cells.push_back(&row.Create<Element>());
            // The size minus 2 is the index of the first of the two cells just added, so this
            // reaches the current row's cells and not those of the row before.
            for (int j = 0; j < 2; ++j) cells[cells.size() - 2 + j]->AddClass("x");
        }
        // Everything matched again in one update, so that the twins meet in it.
        panel.Root().RemoveStyleSheet(sheet.get());
        panel.Root().AddStyleSheet(sheet);
        panel.Update(0);
        // The cells lie in one list, row after row: indices 0 and 1 belong to the unchanged first
        // row, 2 and 3 to the changed one.
        for (std::size_t i = 0; i < cells.size(); ++i)
            EXPECT_EQ(cells[i]->Computed().text.color, i < 2 ? Rgb(0, 0, 0) : c.second) << c.what << " #" << i;
        // Going in twos takes each row off once, by way of its first cell. The next case then
        // starts with a body that holds none of these rows.
        for (std::size_t i = 0; i < cells.size(); i += 2) cells[i]->Parent()->RemoveFromHierarchy();
    }
}

// A cell of the second of twin rows takes the rules of its own classes, whatever the cell at its place in the
// first row is.
TEST_F(StyleCascade, CellsOfTwinRowsMatchByTheirOwnClassesAtAnyPlace) {
    Load(".x { color: #010101; } .y { color: #020202; }");
    auto own = StyleSheet::Parse(".x { color: #040404; }", "own");
    const Color x = Rgb(1, 1, 1), y = Rgb(2, 2, 2), mine = Rgb(4, 4, 4);
    // A cell written as {"x"} leaves ownSheet false, so the table spells it out only where a sheet
    // is attached.
    struct Cell {
        const char* cls;
        bool ownSheet = false;
    };
    struct Case {
        const char* what;
        std::vector<Cell> first, second;
        std::vector<Color> expected;  // the first row's cells, then the second's
    };
    // In "fewer" the second row's only cell is a y in the place where the first row has an x, and
    // it must still be 2. In the last two cases the cell's own sheet sits deeper than the root's,
    // so its `.x` wins at equal specificity and gives 4 to that one cell alone.
    const std::vector<Case> cases = {
        {"in the same order", {{"x"}, {"y"}}, {{"x"}, {"y"}}, {x, y, x, y}},
        {"swapped", {{"x"}, {"y"}}, {{"y"}, {"x"}}, {x, y, y, x}},
        {"fewer", {{"x"}, {"y"}}, {{"y"}}, {x, y, y}},
        {"more", {{"x"}}, {{"x"}, {"y"}, {"x"}}, {x, x, y, x}},
        {"the first with a sheet of its own", {{"x", true}, {"y"}}, {{"x"}, {"y"}}, {mine, y, x, y}},
        {"the second with a sheet of its own", {{"x"}, {"y"}}, {{"x", true}, {"y"}}, {x, y, mine, y}},
    };
    for (const Case& c : cases) {
        std::vector<Element*> rows, cells;
        for (const auto* row : {&c.first, &c.second}) {
            rows.push_back(&body->Create<Element>());
            rows.back()->AddClass("row");
            for (const Cell& cell : *row) {
                cells.push_back(&rows.back()->Create<Element>());
                cells.back()->AddClass(cell.cls);
                if (cell.ownSheet) cells.back()->AddStyleSheet(own);
            }
        }
        // Taking the sheet off and on again makes the whole tree match anew, so both rows are
        // handled in the same update.
        panel.Root().RemoveStyleSheet(sheet.get());
        panel.Root().AddStyleSheet(sheet);
        panel.Update(0);
        // Stops the test before the loop could index past the end of a table row with the wrong
        // number of colours.
        ASSERT_EQ(cells.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < cells.size(); ++i)
            EXPECT_EQ(cells[i]->Computed().text.color, c.expected[i]) << c.what << " #" << i;
        for (Element* row : rows) row->RemoveFromHierarchy();
    }
}

TEST(StyleSheetParse, MalformedTextLoadsWhatItCanAndReportsLines) {
    std::vector<std::string> logged;
    // The sink writes into the local vector, and SetSink hands back the sink that was in place
    // before.
    auto previous = Log::SetSink([&](LogLevel, std::string_view line) { logged.emplace_back(line); });
    auto sheet = StyleSheet::Parse(
        ".a { color: red; }\n"                   // 1 fine
        ".b { colr: red; width: 10px; }\n"       // 2 unknown property, rest kept
        ".c + .d { color: blue; }\n"             // 3 unsupported selector: rule dropped
        ".e { width: ten; height: 5px }\n"       // 4 bad value
        "@media screen { .f { color: red } }\n"  // 5 at-rule skipped
        "}\n"                                    // 6 stray brace
        ".g { color: #12345 }\n"                 // 7 bad colour
        ".h { margin: 1px 2px 3px 4px 5px; }\n"  // 8 too many values
        ".i { color: green; /* unclosed\n",      // 9
        "broken");
    // Restored ahead of the checks: a failing ASSERT leaves the test at once, and the sink would
    // then refer to a vector that no longer exists.
    Log::SetSink(std::move(previous));
    std::vector<int> lines;
    for (auto& e : sheet->Errors()) lines.push_back(e.line);
    // The ninth line of the text is reported twice, as it leaves both a comment and a block open.
    // One of the two reports comes before all the others, so the list is not sorted by line.
    EXPECT_EQ(lines, (std::vector<int>{9, 2, 3, 4, 5, 6, 7, 8, 9}));
    // A bad declaration costs only itself: g and h stay as rules although their single declaration
    // is wrong. The rule with the unsupported selector and the one inside the at-rule are gone.
    ASSERT_EQ(sheet->Rules().size(), 6u);  // a, b, e, g, h, i
    EXPECT_EQ(sheet->Rules()[1].declarations.size(), 1u);
    EXPECT_EQ(sheet->Rules()[1].declarations[0].id, PropertyId::Width);
    // Only the height of e is left. Its missing semicolon before the closing brace is accepted.
    EXPECT_EQ(sheet->Rules()[2].declarations.size(), 1u);
    EXPECT_EQ(sheet->Rules()[5].declarations.size(), 1u);
    EXPECT_EQ(logged.size(), sheet->Errors().size());
    EXPECT_NE(logged[1].find("broken line 2"), std::string::npos) << logged[1];
}

TEST(StyleSheetParse, ShorthandsExpand) {
    auto sheet = StyleSheet::Parse(
        ".a { padding: 1px 2px 3px; flex: 2; border: 2px #ff0000; border-radius: 4px 5px; gap: 3px 7px; }\n"
        ".b { flex: none; transform-origin: top left; translate: 10px 50%; rotate: 0.25turn; scale: 2; }\n"
        ".c { background-image: url(\"Quorvel/Ui/frame\"); background-slice: 4; opacity: 150%; }");
    ASSERT_TRUE(sheet->Errors().empty()) << sheet->Errors().front().message;
    Panel panel;
    auto& a = panel.Root().Create<Element>();
    a.AddClass("a");
    auto& b = panel.Root().Create<Element>();
    b.AddClass("b");
    auto& c = panel.Root().Create<Element>();
    c.AddClass("c");
    std::vector<std::string> requested;
    // Set before the sheet is attached, so that the request for the image is recorded. Returning
    // null means there is no image, and the other values must still be computed.
    panel.Styles().SetImageLoader([&](const std::string& path) {
        requested.push_back(path);
        return nullptr;
    });
    panel.Root().AddStyleSheet(sheet);
    panel.Update(0);
    const auto& sa = a.Computed();
    // With three values the left side copies the right one: 1 2 3 becomes 1 2 3 2.
    EXPECT_EQ(sa.box.padding, (std::array<Length, 4>{Length::Px(1), Length::Px(2), Length::Px(3), Length::Px(2)}));
    EXPECT_EQ(sa.box.flexGrow, 2);
    EXPECT_EQ(sa.box.flexShrink, 1);
    // A single number for flex sets the growth, with shrink 1 and a basis of 0%, not auto.
    EXPECT_EQ(sa.box.flexBasis, Length::Percent(0));
    EXPECT_EQ(sa.box.border, (std::array<float, 4>{2, 2, 2, 2}));
    EXPECT_EQ(sa.visual.borderColor[SideLeft], Rgb(255, 0, 0));
    // Two radii go to diagonal pairs: 4 to top left and bottom right, 5 to top right and bottom
    // left.
    EXPECT_EQ(sa.visual.borderRadius[CornerBottomRight], Length::Px(4));
    EXPECT_EQ(sa.visual.borderRadius[CornerTopRight], Length::Px(5));
    EXPECT_EQ(sa.box.rowGap, Length::Px(3));
    EXPECT_EQ(sa.box.columnGap, Length::Px(7));
    const auto& sb = b.Computed();
    EXPECT_EQ(sb.box.flexGrow, 0);
    EXPECT_EQ(sb.box.flexShrink, 0);
    EXPECT_EQ(sb.box.flexBasis, Length::Auto());
    EXPECT_EQ(sb.transform.origin, (LengthPair{Length::Percent(0), Length::Percent(0)}));
    EXPECT_EQ(sb.transform.translate, (LengthPair{Length::Px(10), Length::Percent(50)}));
    // Computed angles are in degrees: a quarter turn is 0.25 x 360 = 90.
    EXPECT_FLOAT_EQ(sb.transform.rotate, 90);
    EXPECT_EQ(sb.transform.scale, (Vec2{2, 2}));
    // An opacity of 150% is limited to 1.
    EXPECT_EQ(c.Computed().visual.opacity, 1);
    EXPECT_EQ(c.Computed().visual.backgroundSlice, (Edges{4, 4, 4, 4}));
    // The path arrives without its quotes, and exactly once.
    EXPECT_EQ(requested, (std::vector<std::string>{"Quorvel/Ui/frame"}));
}

}  // namespace
}  // namespace quorvel::ui
