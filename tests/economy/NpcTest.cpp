/*
 * Checks when an NPC conversation may be asked for, which dialogues spawned NPCs offer, and when
 * giving up a shop is reported to the server. Packets go straight to the NPC handler and state is
 * set by hand, so no frames have to pass. The panel is a bare element on a page, and closing it
 * must both clear Npc's reference and take the element off the page.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileUi.h"
#include "economy/Exchange.h"
#include "economy/Npc.h"
#include "economy/PersonalShop.h"
#include "platform/ui/Element.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

using Packets = std::vector<std::string>;

class NpcTest : public testing::Test {
protected:
    NpcTest() : connection(headless.EnterWorld(77)) { connection.sent.clear(); }

    MobileApp& App() { return headless.App(); }
    // The return type is qualified because this method's own name hides the class inside the
    // fixture.
    quorvel::Npc& Npc() { return *App().npc; }
    bool Receive(const std::string& packet) { return Npc().HandleNpcPacket(GamePacket(packet)); }
    // An NPC panel shown on a page, as the conversation would show it.
    void ShowPanel() {
        Npc().npcOverlay = MobileUi::Element("npc");
        page->Add(Npc().npcOverlay);
    }

    HeadlessApp headless;
    RecordingConnection& connection;
    ElementRef page = MobileUi::Element("hud");
};

TEST_F(NpcTest, AConversationIsAskedForOnlyInTheWorldOutsideATrade) {
    struct Case {
        bool inWorld;
        std::int32_t tradingWith;
        std::int32_t npc;
        bool asks;
    };
    // One condition fails per refused row: outside the world, a trade with peer 9, NPC id 0. A
    // refusal must leave the earlier id 5 and its panel untouched.
    const Case cases[] = {{true, 0, 2001, true}, {false, 0, 2001, false}, {true, 9, 2001, false}, {true, 0, 0, false}};
    for (const auto& c : cases) {
        App().inWorld = c.inWorld;
        App().exchange->exchangePeer = c.tradingWith;
        Npc().npcInteractionId = 5;
        ShowPanel();
        connection.sent.clear();
        Npc().OpenNpcInteraction(c.npc);
        EXPECT_EQ(connection.sent, c.asks ? Packets{"npc_req 2 2001"} : Packets{}) << c.npc;
        EXPECT_EQ(Npc().npcInteractionId, c.asks ? 2001 : 5);
        EXPECT_EQ(Npc().npcOverlay == nullptr, c.asks) << "the panel before closes";
        EXPECT_EQ(page->ChildCount(), c.asks ? 0u : 1u);
        // A refused request leaves its panel on the page, which would be counted in the next
        // round.
        page->Clear();
    }
}

TEST_F(NpcTest, SpawnsOfferTheirDialoguesUntilTheyLeave) {
    // The fourth field is the NPC's id and the tenth its dialogue, so 2001 maps to 305. The result
    // is false even for a spawn that is recorded.
    EXPECT_FALSE(Receive("in 2 0 2001 10 12 0 0 0 305"));
    EXPECT_FALSE(Receive("in 2 0 2002 10 12 0 0 0 x"));    // no dialogue number
    EXPECT_FALSE(Receive("in 3 0 2003 10 12 0 0 0 306"));  // a monster
    EXPECT_FALSE(Receive("in 2 0 2004 10 12 0 0 307"));    // too short
    Receive("in 2 0 2005 10 12 0 0 0 308");
    EXPECT_EQ(Npc().npcSpawnDialogs, (std::map<std::int32_t, std::int32_t>{{2001, 305}, {2005, 308}}));

    Npc().npcInteractionId = 2001;
    ShowPanel();
    EXPECT_FALSE(Receive("out 2 2005"));
    EXPECT_TRUE(Npc().npcOverlay) << "another NPC leaving keeps the conversation";
    EXPECT_FALSE(Receive("out 3 2001"));
    EXPECT_TRUE(Npc().npcOverlay);
    EXPECT_FALSE(Receive("out 2 2001"));
    EXPECT_FALSE(Npc().npcOverlay);
    EXPECT_EQ(page->ChildCount(), 0u);
    EXPECT_EQ(Npc().npcInteractionId, 0);
    // 2005 was already forgotten at its own out packet, although the conversation with 2001 stayed
    // open then.
    EXPECT_TRUE(Npc().npcSpawnDialogs.empty());

    Receive("in 2 0 2001 10 12 0 0 0 305");
    // The interaction id is still 0 from the departure above, so mapclear has to close the panel
    // whatever the id.
    ShowPanel();
    Receive("mapclear");
    EXPECT_TRUE(Npc().npcSpawnDialogs.empty());
    EXPECT_FALSE(Npc().npcOverlay);
}

TEST_F(NpcTest, GivingUpAShopBeingPreparedTellsTheServer) {
    struct Case {
        bool window;
        bool open;
        bool submitting;
        bool tells;
    };
    // The server is told just when a window exists that is neither open as a shop nor being
    // submitted. The body is gone afterwards in all four rows.
    const Case cases[] = {{true, false, false, true},
                          {false, false, false, false},
                          {true, true, false, false},
                          {true, false, true, false}};
    for (const auto& c : cases) {
        PersonalShop& shop = *App().personalShop;
        shop.personalShopBody = c.window ? MobileUi::Element("shop") : nullptr;
        shop.personalShopOpen = c.open;
        shop.personalShopSubmitting = c.submitting;
        connection.sent.clear();
        shop.DismissPersonalShopWindow();
        EXPECT_EQ(connection.sent, c.tells ? Packets{"m_shop 1"} : Packets{}) << c.window << c.open << c.submitting;
        EXPECT_FALSE(shop.personalShopBody);
    }
}

}  // namespace
}  // namespace quorvel
