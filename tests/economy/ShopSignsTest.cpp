/*
 * Checks the signs that name the shops of players and NPCs: which packets raise, retitle and
 * remove them, how their titles are decoded, and when they are shown over their owners. Most
 * packets go straight to the sign handler, while those that bring an owner into the world or take
 * it out go through the connection, as the signs also depend on who is there. A sign is found by
 * its owner's type and number together.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/MobileApp.h"
#include "app/MobileLanguage.h"
#include "economy/ShopSigns.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "support/HeadlessApp.h"
#include "support/RecordingConnection.h"

namespace quorvel {
namespace {

// In the world as player 77, whose HUD holds the sign layer.
class ShopSignsTest : public testing::Test {
protected:
    ShopSignsTest() : connection(&headless.EnterWorld(77)) {}

    ShopSigns& Signs() { return *headless.App().shopSigns; }
    void Receive(const std::string& packet) { Signs().HandleShopBannerPacket(GamePacket(packet)); }
    // Looks the sign up by type and owner and gives "(none)" where there is none, so that one
    // string comparison covers both presence and title.
    std::string Title(std::int32_t type, std::int32_t owner) {
        const auto found = Signs().worldShopBanners.find({type, owner});
        if (found == Signs().worldShopBanners.end()) return "(none)";
        return found->second->Query<ui::Label>("title")->Text();
    }

    HeadlessApp headless;
    RecordingConnection* connection;
};

TEST_F(ShopSignsTest, SignsComeAndGoWithTheirShops) {
    struct Case {
        std::string packet;
        std::string player;  // the title of player 77's sign afterwards
        std::string npc;     // that of NPC 201's
    };
    // The rows build on one another, so moving one changes what the later ones expect. A packet
    // without a title keeps the old one, 120 letters are cut to 96, and "out 3 201" leaves NPC
    // 201's sign because the type differs. "shop 1 77" is too short to act on, whereas "shop 1 77
    // 0" removes the sign.
    const Case cases[] = {
        {"shop 1 77 1 0 Aria's~u00263F~ potions", "Aria's\u263F potions", "(none)"},
        {"shopi 2 201 1 0 SHOP_UNKNOWN_KEY", "Aria's\u263F potions", "Shop"},
        {"shop 2 201 0 0 Fresh bread", "Aria's\u263F potions", "Fresh bread"},
        {"shop 1 77 1 0", "Aria's\u263F potions", "Fresh bread"},
        {"shop 1 77 1 0 " + std::string(120, 'x'), std::string(96, 'x'), "Fresh bread"},
        {"out 3 201", std::string(96, 'x'), "Fresh bread"},
        {"shop 1 77", std::string(96, 'x'), "Fresh bread"},
        {"shop 1 77 0", "(none)", "Fresh bread"},
        {"shopi 2 201 1 0 Corner%20stall", "(none)", "Corner stall"},
        {"out 2 201", "(none)", "(none)"},
        {"shop 1 0 1 0 Nobody", "(none)", "(none)"},
    };
    for (const auto& c : cases) {
        Receive(c.packet);
        EXPECT_EQ(Title(1, 77), c.player) << c.packet;
        EXPECT_EQ(Title(2, 201), c.npc) << c.packet;
    }
}

TEST_F(ShopSignsTest, UnknownShopKeysReadInTheLanguage) {
    EXPECT_EQ(Signs().LocalizedShopTitle("SHOP_NONE"), "Shop");
    EXPECT_EQ(Signs().LocalizedShopTitle("Open%20late"), "Open late");
    MobileLanguage::Select("fr");
    EXPECT_EQ(Signs().LocalizedShopTitle("SHOP_NONE"), "Boutique");
    EXPECT_EQ(Signs().shopCatalogLanguage, "fr") << "the table is loaded again for the new language";
    // The language is chosen for the whole process, so it is set back for the tests that run after
    // this one. The checks above use EXPECT, which lets this line run even if they fail.
    MobileLanguage::Select("en");
}

TEST_F(ShopSignsTest, ASignFloatsOverItsOwnerWhileTheOwnerIsOnScreen) {
    // An NPC beside the player keeps a shop.
    connection->Receive(Text::Format("in 2 2 2003 {0} {1} 2 100 100 0 0 0 -1 1 0 -1 - 0 -1 0 0 0 0 0 0",
                                     HeadlessApp::EntryCell.x + 2, HeadlessApp::EntryCell.y));
    headless.Step();
    Signs().HandleShopBannerPacket(GamePacket("shopi 2 2003 1 0 Corner%20stall"));
    Receive("shop 1 78 1 0 Elsewhere");
    // This reference is good only while the element lives, so it is not used after the owner has
    // left.
    ui::Element& sign = *Signs().worldShopBanners.at({2, 2003});
    EXPECT_EQ(sign.Name(), "shop-sign-2-2003");
    headless.Step(3);
    EXPECT_TRUE(sign.IsVisible()) << "its owner stands in view";
    EXPECT_EQ(sign.LayoutRect().height, ShopSigns::ShopBannerHeight);
    EXPECT_FALSE(Signs().worldShopBanners.at({1, 78})->IsVisible()) << "nobody 78 is in the world";
    connection->Receive("out 2 2003");
    headless.Step();
    EXPECT_FALSE(Signs().worldShopBanners.contains({2, 2003})) << "its owner has gone";
}

}  // namespace
}  // namespace quorvel
