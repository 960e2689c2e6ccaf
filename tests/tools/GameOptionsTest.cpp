/*
 * Checks the options GameOptions keeps for each account: what it sends on entry, and how gop and
 * aset packets change them. A gop switches a numbered option and is confirmed with a message,
 * while an aset changes a named setting that the next Enter sends back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testserver/GameOptions.h"

namespace quorvel::testserver {
namespace {

using Lines = std::vector<std::string>;
using ::testing::ElementsAre;
using ::testing::StartsWith;

TEST(GameOptions, EntrySendsTheAccountOptionsAndTheClock) {
    GameOptions options;
    EXPECT_THAT(options.Enter(5), ElementsAre("asetinit mobile.ui.quicklist=1 ui.new_world_map=1 ui.notice_bar=1",
                                              StartsWith("cmclock ")));
    EXPECT_THAT(options.Enter(5)[1], testing::EndsWith(" 3600"));
    options.Answer(5, "aset ui.notice_bar 0");
    EXPECT_EQ(options.Enter(5)[0], "asetinit mobile.ui.quicklist=1 ui.new_world_map=1 ui.notice_bar=0");
}

TEST(GameOptions, ChangesAreKeptAndConfirmedUnlessRefusedOrMalformed) {
    struct Case {
        const char* packet;
        Lines answer;
        std::uint32_t rejections;  // after it, from the state before (bit 8 set)
    };
    // Switching an option off sets its bit in rejections, and switching it on clears it. From 8,
    // option 1 gives 8 + 1 = 9 and option 7 gives 8 + 128 = 136, so the bit does not simply follow
    // the option's number.
    const Case cases[] = {
        {"gop 4 1", {"msgi 0 OPTION_WHISPERS_ENABLED"}, 0},
        {"gop 1 0", {"msgi 0 OPTION_EXCHANGE_REQUESTS_DISABLED"}, 9},
        {"gop 7 0", {"msgi 0 OPTION_PARTNER_AUTO_REVIVAL_DISABLED"}, 136},
        {"gop 0 1", {}, 8},
        {"gop 8 1", {}, 8},
        {"gop 1 2", {}, 8},
        {"gop 1", {}, 8},
        {"gop x 1", {}, 8},
        {"aset ui.other 0", {}, 8},
        {"walk 1 2", {}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.packet);
        // A fresh object for each case, so that all start from option 4 off.
        GameOptions options;
        options.Answer(1, "gop 4 0");
        EXPECT_EQ(options.Answer(1, c.packet), c.answer);
        EXPECT_EQ(options.Of(1)->rejections, c.rejections);
    }

    GameOptions refusing;
    refusing.Enter(1);
    refusing.SetRefusing(true);
    EXPECT_TRUE(refusing.Answer(1, "gop 4 0").empty());
    // While refusing, neither packet changes anything: the setting stays on as Enter sent it.
    refusing.Answer(1, "aset mobile.ui.quicklist 0");
    EXPECT_EQ(refusing.Of(1)->rejections, 0u);
    EXPECT_TRUE(refusing.Of(1)->account.at("mobile.ui.quicklist"));
}

}  // namespace
}  // namespace quorvel::testserver
