#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "group/Party.h"
#include "group/Raids.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

using Ids = std::vector<std::int32_t>;

TEST(PartyControls, APartyIndexMustNameThePlayerAmongDistinctMembers) {
    struct Case {
        const char* packet;
        std::int32_t self;
        bool valid;
        std::int32_t partyId;
        Ids members;
    };
    const Case cases[] = {
        {"pidx 12 1.80 1.77", 77, true, 12, {80, 77}},
        {"pidx 12 1.77 1.80 1.81", 77, true, 12, {77, 80, 81}},
        {"pidx -1 1.77", 77, true, 0, {}},
        {"pidx -1 1.77 1.80", 77, false, 0, {}},
        {"pidx 0 1.77", 77, false, 0, {}},
        {"pidx -2 1.77", 77, false, 0, {}},
        {"pidx x 1.77", 77, false, 0, {}},
        {"pidx 12 1.80", 77, false, 0, {}},
        {"pidx 12 1.77 1.77", 77, false, 0, {}},
        {"pidx 12 2.77", 77, false, 0, {}},
        {"pidx 12 1.0 1.77", 77, false, 0, {}},
        {"pidx 12 1.77 1.-5", 77, false, 0, {}},
        {"pidx 12 1.77 1.1 1.2 1.3", 77, false, 0, {}},
        {"pidx 12", 77, false, 0, {}},
        {"pidx 12 1.77", 0, false, 0, {}},
    };
    for (const auto& c : cases) {
        std::int32_t partyId = -5;
        Ids members{1};
        EXPECT_EQ(Party::TryOwnPartyIndex(GamePacket(c.packet), c.self, partyId, members), c.valid) << c.packet;
        EXPECT_EQ(partyId, c.partyId) << c.packet;
        EXPECT_EQ(members, c.members) << c.packet;
    }
}

TEST(PartyControls, TheWindowStageKeepsTheOwnPartyAndTheRaidsPingMembers) {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    headless.EnterWorld(77);
    app.HandleGameWindowPacket(GamePacket("pidx 12 1.80 1.77"));
    EXPECT_EQ(app.party->ownPartyId, 12);
    EXPECT_EQ(app.party->ownPartyMembers, (Ids{80, 77}));
    app.HandleGameWindowPacket(GamePacket("pidx 12 1.80"));
    EXPECT_EQ(app.party->ownPartyMembers, (Ids{80, 77})) << "an index without the player changes nothing";
    app.HandleGameWindowPacket(GamePacket("pidx -1 1.77"));
    EXPECT_EQ(app.party->ownPartyId, 0);
    EXPECT_TRUE(app.party->ownPartyMembers.empty());

    app.raids->raidMembership = {77, 90};
    app.HandleGameWindowPacket(GamePacket("raid 2"));
    EXPECT_TRUE(app.party->pingRaidMembers.empty());
    app.HandleGameWindowPacket(GamePacket("raid 1"));
    EXPECT_EQ(app.party->pingRaidMembers, (std::set<std::int32_t>{77, 90}));
}

}  // namespace
}  // namespace quorvel
