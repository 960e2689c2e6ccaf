/*
 * Checks the two helpers that put an image or a caption at a fixed box inside a cell. Each test
 * places one element, updates the panel so that layout runs, and compares the box; it then picks a
 * point inside that box to see that the cell beneath still gets the tap.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/PlacedElements.h"
#include "platform/ui/Atom.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"

namespace quorvel {
namespace {

// A cell of 200 × 100 pixels at the panel's top-left corner, laid out.
class PlacedElementsTest : public testing::Test {
protected:
    PlacedElementsTest() {
        cell->Style().SetWidth(ui::Length::Px(200));
        cell->Style().SetHeight(ui::Length::Px(100));
        panel.Root().Add(cell);
    }

    ui::Panel panel{{1280, 720}};
    ElementRef cell = std::make_shared<ui::Element>();
};

TEST_F(PlacedElementsTest, AnIconTakesItsBoxEvenWithoutTextureAndLetsTapsReachTheCell) {
    const ImageRef icon = PlacedElements::TargetImage(*cell, nullptr, 4, 6, 32, 16);
    panel.Update(0.0);
    EXPECT_EQ(icon->Parent(), cell.get());
    EXPECT_EQ(icon->LayoutRect(), (ui::Rect{4, 6, 32, 16}));
    EXPECT_EQ(icon->GetScaleMode(), ui::ScaleMode::Stretch);
    // The point lies inside the icon, which spans 4 to 36 across and 6 to 22 down, yet the pick
    // must pass through to the cell.
    EXPECT_EQ(panel.Pick({20, 14}), cell.get());
}

TEST_F(PlacedElementsTest, ACaptionIsPlainTextWithItsClassesInOrder) {
    const LabelRef caption = PlacedElements::TargetLabel(*cell, 74, 5, 112, 17, "target-name  npc-shop");
    panel.Update(0.0);
    EXPECT_EQ(caption->LayoutRect(), (ui::Rect{74, 5, 112, 17}));
    EXPECT_FALSE(caption->RichText());
    EXPECT_EQ(caption->Text(), "");
    std::vector<std::string> classes;
    for (const ui::Atom name : caption->Classes()) classes.push_back(name.Text());
    // Only the last three classes are compared, since the label may carry classes of its own
    // before them. The double space in the argument must not produce an empty class.
    const std::vector<std::string> added(classes.end() - 3, classes.end());
    EXPECT_EQ(added, (std::vector<std::string>{"target-label", "target-name", "npc-shop"}));
    EXPECT_EQ(panel.Pick({100, 10}), cell.get());
}

}  // namespace
}  // namespace quorvel
