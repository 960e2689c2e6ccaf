#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "combat/MobileHotbar.h"
#include "platform/ui/controls/Label.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

TEST(MobileHotbarTest, ShowsTheSetNumberOutOfThree) {
    MobileHotbar bar([](std::int32_t) {}, [](std::int32_t) {}, [] {});
    EXPECT_EQ(bar.BankLabel()->Text(), "1/3");
    bar.SetBank(2);
    EXPECT_EQ(bar.BankLabel()->Text(), "3/3");
    EXPECT_NE(bar.SlotButton(MobileHotbar::SlotCount - 1), nullptr);
    EXPECT_THROW(bar.SlotButton(MobileHotbar::SlotCount), std::out_of_range);
}

TEST(InspectionTest, ItemsThatCannotBeAskedAboutGetAnEmptyText) {
    HeadlessApp headless;
    for (const std::int32_t vnum : {0, -3, 32768}) {
        std::optional<std::string> shown;
        headless.App().inspection.InspectInventoryItem(
            {.Bag = 1, .Slot = 4, .Vnum = vnum}, [&](const std::string& text) { shown = text; }, nullptr, nullptr);
        EXPECT_EQ(shown, std::string()) << vnum;
    }
    std::optional<std::string> shown;
    headless.App().inspection.InspectInventoryItem(
        {.Bag = 0, .Slot = 4, .Vnum = 0}, [&](const std::string& text) { shown = text; }, nullptr, nullptr);
    EXPECT_FALSE(shown.has_value());
}

}  // namespace
}  // namespace quorvel
