/*
 * Checks that asking about an item whose vnum is outside the accepted range answers at once with
 * an empty text, and that a call with bag 0 and vnum 0 gives no answer.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "combat/Inspection.h"
#include "platform/ui/controls/Label.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

TEST(InspectionTest, ItemsThatCannotBeAskedAboutGetAnEmptyText) {
    HeadlessApp headless;
    for (const std::int32_t vnum : {0, -3, 32768}) {
        // The optional tells a callback that ran with an empty text from one that never ran.
        std::optional<std::string> shown;
        headless.App().inspection->InspectInventoryItem(
            {.Bag = 1, .Slot = 4, .Vnum = vnum}, [&](const std::string& text) { shown = text; }, nullptr, nullptr);
        EXPECT_EQ(shown, std::string()) << vnum;
    }
    std::optional<std::string> shown;
    headless.App().inspection->InspectInventoryItem(
        {.Bag = 0, .Slot = 4, .Vnum = 0}, [&](const std::string& text) { shown = text; }, nullptr, nullptr);
    EXPECT_FALSE(shown.has_value());
}

}  // namespace
}  // namespace quorvel
