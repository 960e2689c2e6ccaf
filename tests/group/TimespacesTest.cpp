#include <gtest/gtest.h>

#include <string>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileUi.h"
#include "group/Timespaces.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

// What happens to an expected operation with a recovery ten seconds on.
struct RecoveryCase {
    const char* name;
    bool attachPage;
    bool withRecovery;
    // Between the expectation and its deadline: the answer arrives, or a newer operation takes its place.
    bool answered;
    bool replaced;
    int recoveries;
    const char* pendingAfter;  // the operation still expected afterwards, "" for none
};

class TimespaceRecovery : public ::testing::TestWithParam<RecoveryCase> {};

TEST_P(TimespaceRecovery, RunsOnlyForTheSameOperationOnTheShownPage) {
    const RecoveryCase& c = GetParam();
    HeadlessApp headless;
    MobileApp& app = headless.App();
    if (c.attachPage) {
        auto page = MobileUi::Element("hud");
        app.panel->Root().Add(page);
        app.gameWindows->Attach(page);
    }
    Timespaces& timespaces = *app.timespaces;
    int recoveries = 0;
    const double start = headless.Now();
    timespaces.ExpectTimespaceOperation("finish",
                                        c.withRecovery ? std::function<void()>([&] { ++recoveries; }) : nullptr, true);
    ASSERT_TRUE(timespaces.timespaceOperation);
    EXPECT_EQ(timespaces.timespaceOperation->Action, "finish");
    EXPECT_DOUBLE_EQ(timespaces.timespaceOperation->ExpiresAt, start + 10);
    EXPECT_TRUE(timespaces.timespaceOperation->AskMentor);

    headless.Advance(5);
    if (c.answered) timespaces.timespaceOperation.reset();
    if (c.replaced) timespaces.ExpectTimespaceOperation("inspect", nullptr, false);
    headless.Advance(4.9);
    EXPECT_EQ(recoveries, 0);
    headless.Advance(0.2);
    EXPECT_EQ(recoveries, c.recoveries);
    EXPECT_EQ(timespaces.timespaceOperation ? timespaces.timespaceOperation->Action : "", c.pendingAfter);
    headless.Advance(20);
    EXPECT_EQ(recoveries, c.recoveries) << "the recovery runs at most once";
}

INSTANTIATE_TEST_SUITE_P(Cases, TimespaceRecovery,
                         ::testing::Values(RecoveryCase{"unanswered", true, true, false, false, 1, ""},
                                           RecoveryCase{"answered", true, true, true, false, 0, ""},
                                           RecoveryCase{"replaced", true, true, false, true, 0, "inspect"},
                                           RecoveryCase{"withoutPage", false, true, false, false, 0, "finish"},
                                           RecoveryCase{"withoutRecovery", true, false, false, false, 0, "finish"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TimespaceRecovery, ADetachedHudPageNeverRecovers) {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    auto page = MobileUi::Element("hud");
    app.panel->Root().Add(page);
    app.gameWindows->Attach(page);
    int recoveries = 0;
    app.timespaces->ExpectTimespaceOperation(
        "finish", [&] { ++recoveries; }, false);
    app.panel->Root().Remove(*page);
    headless.Advance(11);
    EXPECT_EQ(recoveries, 0);
}

}  // namespace
}  // namespace quorvel
