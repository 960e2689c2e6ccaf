#include <gtest/gtest.h>

#include <boost/asio/awaitable.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "LobbyLoopback.h"
#include "content/Encyclopedia.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"
#include "testserver/GameEncyclopedia.h"

namespace quorvel {
namespace {

// The encyclopedia against the stand-in over loopback TLS: the window's requests go out on the game channel, the
// stand-in answers from the built-in catalogs and its world, and the pages show what it said.
class EncyclopediaRoadTest : public LobbyLoopback {
protected:
    EncyclopediaRoadTest() { login.entries = {"0:0:0:1.1.Aster"}; }

    quorvel::Encyclopedia& Book() { return *App().encyclopedia; }
    MobileEncyclopediaData& Data() { return *Book().encyclopediaData; }
    bool Shows(const std::string& text) {
        if (!Book().encyclopediaDetail) return false;
        for (ui::Label* label : Book().encyclopediaDetail->Content().QueryAll<ui::Label>()) {
            if (label->Text() == text) return true;
        }
        return false;
    }
};

TEST_F(EncyclopediaRoadTest, TheStandInDescribesMonstersItemsAndBoxes) {
    MakeCharacter();
    Press("Enter world");
    Await([this] { return App().inWorld; }, "the world entry");

    // The bestiary opens on the wisp, whose three parts the stand-in answers.
    Book().OpenEncyclopedia();
    ASSERT_EQ(Book().encyclopediaMonster, 3);
    Await([this] { return !Data().Monsters[3].Pending; }, "the wisp's page");
    EXPECT_TRUE(Received("itemary monster 3"));
    EXPECT_TRUE(Received("itemary monster-icons 3"));
    EXPECT_TRUE(Received("bestiary_loc 3"));
    const MobileEncyclopediaData::Monster& wisp = Data().Monsters[3];
    EXPECT_EQ(wisp.Info.Name, "Ember Wisp");
    EXPECT_EQ(wisp.Drops.size(), 2u);
    EXPECT_EQ(wisp.Skills.size(), 3u) << "the basic attack and two skills";
    ASSERT_EQ(wisp.Locations.size(), 1u) << "the wisp lives on the field";
    EXPECT_EQ(wisp.Locations.begin()->first, 1);
    EXPECT_EQ(wisp.Locations.begin()->second.Cells.size(), 1u);
    EXPECT_TRUE(Shows("Wisp Ember  ×1  ·  40.00%"));

    // The monsters sharing the warding skill.
    Book().encyclopediaSkill = 204;
    Data().UsersBySkill[204] = {};
    Book().RequestEncyclopediaEntry(
        {"itemary skill-users 204"}, [this] { return !Data().UsersBySkill[204].Ready; }, [] {}, true);
    Await([this] { return Data().UsersBySkill[204].Ready; }, "the skill's users");
    EXPECT_EQ(Data().UsersBySkill[204].Monsters.size(), 2u);

    // The codex loads the whole index page after page, then the box's contents and where it comes from.
    Press("Item Codex");
    Await([this] { return Data().IndexReady(); }, "the whole index");
    EXPECT_TRUE(Received("itemary list 0"));
    EXPECT_GT(Data().Index.size(), testserver::GameEncyclopedia::IndexPage) << "more than one page";
    EXPECT_EQ(Book().encyclopediaRows.size(), Data().Index.size());
    Book().SelectEncyclopediaEntry(1010);
    Await([this] { return Data().Items[1010].Ready && Data().Boxes[1010].Ready; }, "the box's pages");
    EXPECT_TRUE(Received("itemary item 1010"));
    EXPECT_TRUE(Received("itemary box 1010"));
    EXPECT_EQ(Data().Boxes[1010].Rewards.size(), 4u);
    ASSERT_EQ(Data().Items[1010].Sources.size(), 1u);
    EXPECT_EQ(Data().Items[1010].Sources.begin()->second.Name, "Ember Wisp");
    EXPECT_TRUE(Shows("Possible rewards"));
    EXPECT_TRUE(Shows("Small Healing Potion ×3"));
    EXPECT_TRUE(Shows("40%"));
    EXPECT_TRUE(App().game);
}

}  // namespace
}  // namespace quorvel
