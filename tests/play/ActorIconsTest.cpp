/*
 * Sends icon packets to a headless app and checks the icons that appear over a monster: their rise
 * and fade, their greatest number, their height above other overlays and the packets that are
 * refused. The fixture enters the world and places the monster two cells from the entry cell
 * before each test, so the packets have an actor to refer to. Packets go through Receive, which
 * also steps the app, so the HUD lists can be read right after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "app/MobileApp.h"
#include "economy/ShopSigns.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Image.h"
#include "play/HudLayers.h"
#include "social/Speech.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

constexpr std::int32_t Player = 77;
constexpr std::int32_t Monster = 2003;
constexpr Cell Entry = HeadlessApp::EntryCell;

class ActorIconsTest : public ::testing::Test {
protected:
    ActorIconsTest() : connection(headless.EnterWorld(Player)) {
        Receive(Text::Format("in 3 2 {0} {1} {2} 2 100 100 0 0 0 -1 1 0 -1 - 0 -1 0 0 0 0 0 0", Monster,
                             Entry.x + 2, Entry.y));
    }

    HudLayers& Layers() { return *headless.App().hudLayers; }
    void Receive(const std::string& packet) {
        connection.Receive(packet);
        headless.Step();
    }
    static float Opacity(const ui::Element& element) {
        // The property must already be set on the element and hold a float: the result of Get is
        // dereferenced, and std::get throws for another type.
        return std::get<float>(*element.Style().Get(ui::PropertyId::Opacity));
    }
    static ui::Vec2 Translate(const ui::Element& element) {
        const auto pair = std::get<ui::LengthPair>(*element.Style().Get(ui::PropertyId::Translate));
        return {pair.x.value, pair.y.value};
    }

    // Must stay ahead of connection, whose initializer calls EnterWorld on it.
    HeadlessApp headless;
    RecordingConnection& connection;
};

TEST_F(ActorIconsTest, AnIconRisesThirtyPixelsAndFadesOverItsLife) {
    Receive(Text::Format("icon 3 {0} 1 1", Monster));
    ASSERT_EQ(Layers().actorIcons.size(), 1u);
    // Kept so that the image can still be asked for its parent after its icon has left the list.
    const ImageRef image = Layers().actorIcons.front().Image;
    EXPECT_TRUE(image->IsVisible());
    const float start = Translate(*image).y;
    headless.Advance(0.66);
    EXPECT_FLOAT_EQ(Opacity(*image), 1);
    headless.Advance(0.27);
    // At 0.66 + 0.27 = 0.93 s the icon is halfway between 0.66 s, where it was still opaque, and
    // its end at 1.2 s.
    EXPECT_NEAR(Opacity(*image), 0.5f, 0.01f);
    headless.Advance(0.26);
    EXPECT_NEAR(start - Translate(*image).y, 30 * 1.19 / 1.2, 0.05);
    // Brings the total to 1.2 s, the whole life, after which the icon leaves both the list and its
    // layer.
    headless.Advance(0.01);
    EXPECT_TRUE(Layers().actorIcons.empty());
    EXPECT_EQ(image->Parent(), nullptr);
}

TEST_F(ActorIconsTest, ASeventeenthIconRemovesTheOldest) {
    for (int i = 0; i < 17; ++i) Receive(Text::Format("icon 3 {0} 1 1", Monster));
    EXPECT_EQ(Layers().actorIcons.size(), HudLayers::MaxActorIcons);
    // The layer is counted too, because an icon dropped from the list alone would leave its image
    // on screen.
    EXPECT_EQ(Layers().actorIconLayer->ChildCount(), HudLayers::MaxActorIcons);
}

TEST_F(ActorIconsTest, AShopSignAndASpeechBubbleLiftTheIcon) {
    Receive(Text::Format("icon 3 {0} 1 1", Monster));
    const float plain = Translate(*Layers().actorIcons.back().Image).y;
    auto bubble = std::make_shared<ui::Element>();
    bubble->Style().SetPosition(ui::Position::Absolute);
    bubble->Style().SetHeight(ui::Length::Px(40));
    bubble->Style().SetWidth(ui::Length::Px(40));
    Layers().actorIconLayer->Add(bubble);
    // Entered directly under the monster's key, with an end ten seconds ahead so that the bubble
    // outlasts the test.
    headless.App().speech->worldSpeech[{3, Monster}] = {bubble, headless.Now() + 10};
    headless.App().shopSigns->worldShopBanners[{3, Monster}] = std::make_shared<ui::Element>();
    headless.Step();
    Receive(Text::Format("icon 3 {0} 1 1", Monster));
    // y grows downwards, so a lifted icon has the smaller y. Bubble and sign together raise it by
    // 70 px, 40 of which match the bubble's height.
    EXPECT_NEAR(plain - Translate(*Layers().actorIcons.back().Image).y, 70, 0.5);
}

TEST_F(ActorIconsTest, PacketsOutsideTheirGuardsShowNothing) {
    // These packets differ from the accepted "icon 3 2003 1 1" in one respect each: a changed
    // field, a missing one or one too many.
    for (const std::string packet : {"icon 4 2003 1 1", "icon 3 0 1 1", "icon 3 2003 1 -1", "icon 3 2003 3 1",
                                     "icon 3 2003 1", "icon 3 2003 1 1 0", "icon 3 2003 1 999999"}) {
        SCOPED_TRACE(packet);
        Receive(packet);
        EXPECT_TRUE(Layers().actorIcons.empty());
    }
    // An accepted packet at the end shows that the empty lists above came from the guards and not
    // from icons failing altogether.
    Receive(Text::Format("icon 3 {0} 1 1046", Monster));
    ASSERT_EQ(Layers().actorIcons.size(), 1u);
    EXPECT_NE(Layers().actorIcons.front().Image->GetTexture(), nullptr);
}

}  // namespace
}  // namespace quorvel
