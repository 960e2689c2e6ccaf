#include "testserver/GameTargets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testserver/GameWorld.h"

namespace quorvel::testserver {
namespace {

using Lines = std::vector<std::string>;

TEST(GameTargets, AnswersTheQueryForKnownNpcsAndMonstersOnly) {
    GameWorld world;
    GameTargets targets;
    targets.SetVitals(3, 2003, {45, 70, {2, 3}});
    struct Case {
        const char* packet;
        Lines answer;
    };
    const Case cases[] = {
        {"ncif 3 2001", {"st 3 2001 2 100 100 0 0"}},
        {"ncif 3 2003", {"st 3 2003 5 45 70 0 0 2 3"}},
        {"ncif 2 101", {"st 2 101 30 100 100 0 0"}},
        {"ncif 3 404", {}},
        {"ncif 1 1001", {}},
        {"ncif 3", {}},
        {"ncif 3 x", {}},
        {"ncif 3 2001 1", {}},
        {"walk 1 2 3 4", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.packet);
        EXPECT_EQ(targets.Answer(world, c.packet), c.answer);
    }
}

}  // namespace
}  // namespace quorvel::testserver
