#include <gtest/gtest.h>

#include "platform/ui/Element.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "play/TargetHud.h"

namespace quorvel {
namespace {

TEST(TargetHudTest, PiecesJoinTheirParentAndIgnoreTaps) {
    auto parent = std::make_shared<ui::Element>();
    const auto image = TargetHud::TargetImage(*parent, nullptr, 4, 6, 32, 16);
    EXPECT_EQ(image->GetScaleMode(), ui::ScaleMode::Stretch);
    EXPECT_EQ(image->GetPickingMode(), ui::PickingMode::Ignore);
    EXPECT_EQ(image->Parent(), parent.get());

    const auto label = TargetHud::TargetLabel(*parent, 0, 0, 80, 20, "target-name");
    EXPECT_FALSE(label->RichText());
    EXPECT_TRUE(label->HasClass("target-label"));
    EXPECT_TRUE(label->HasClass("target-name"));
    EXPECT_EQ(label->GetPickingMode(), ui::PickingMode::Ignore);
    EXPECT_EQ(label->Parent(), parent.get());
}

}  // namespace
}  // namespace quorvel
