// The world HUD's overlays as the desktop runtime draws them over the field: nameplates under a game master, a
// player of a family and party, a companion with its owner, the player's own companion on the player's cell and a
// monster; a hit floating over the monster, the monster's strike back over the character and a critical hit's word;
// an item icon rising over the monster. The frames are saved as build artifacts at a desktop and a wide phone screen.
#include <gtest/gtest.h>

#include <string>

#include "app/MobileApp.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "play/HudLayers.h"
#include "play/JoystickActions.h"
#include "support/PageRender.h"
#include "world/MobileDamageNumbers.h"

namespace quorvel {
namespace {

constexpr std::int32_t Player = 77;
constexpr Cell Entry = HeadlessApp::EntryCell;

class CombatHudScreenshotTest : public testing::TestWithParam<Screen> {};

TEST_P(CombatHudScreenshotTest, NameplatesNumbersAndIconsOverTheField) {
    const Screen screen = GetParam();
    PageRender render(screen.language, screen.width, screen.height, true);
    MobileApp& app = render.App();
    RecordingConnection& connection = render.Headless().EnterWorld(Player);
    connection.Receive(Text::Format("c_info Aria - -1 3 Dawnward {0} 0 0 0 0 0 9 0 0 12", Player));
    connection.Receive(
        Text::Format("in 3 2 2003 {0} {1} 2 100 100 0 0 0 -1 1 0 -1 - 0 -1 0 0 0 0 0 0", Entry.x + 3, Entry.y));
    connection.Receive(
        Text::Format("in 1 Nyx - 501 {0} {1} 2 2 1 0 0 3 -1 64 32 0 0 0 2 0 0 0 5 -1 - 6 0", Entry.x - 3, Entry.y + 1));
    connection.Receive(Text::Format("in 1 Bryn - 502 {0} {1} 2 0 0 0 0 1 -1 64 32 0 44 0 2 0 0 0 5 8 Stone^Keep 14 0",
                                    Entry.x + 1, Entry.y + 3));
    connection.Receive(
        Text::Format("in 2 310 903 {0} {1} 2 100 100 0 0 1 502 0 -1 0 Pip 0 0 0 0 0 0", Entry.x - 1, Entry.y + 3));
    connection.Receive(
        Text::Format("in 2 310 904 {0} {1} 2 100 100 0 0 1 {2} 0 -1 0 Pebble 0 0 0 0 0 0", Entry.x, Entry.y, Player));
    connection.Receive("gidx 1 502 8 Stone^Keep 30");
    render.Settle();
    connection.Receive(Text::Format("su 1 {0} 3 2003 200 8 0 0 0 0 1 60 1204 0 0 0", Player));
    connection.Receive(Text::Format("su 3 2003 1 {0} 300 0 0 0 0 0 1 88 57 0 0 0", Player));
    connection.Receive("su 1 502 3 2003 200 8 0 0 0 0 1 60 0 1 0 0");
    connection.Receive("icon 3 2003 1 1");
    render.Settle();
    render.Headless().Advance(0.5);
    render.Settle();

    HudLayers& layers = *app.hudLayers;
    for (const ActorKey key :
         {ActorKey{1, Player}, ActorKey{3, 2003}, ActorKey{1, 501}, ActorKey{1, 502}, ActorKey{2, 903}}) {
        SCOPED_TRACE(key.type * 10000 + key.id);
        ASSERT_TRUE(layers.worldNameplates.contains(key));
        EXPECT_TRUE(layers.worldNameplates.at(key)->View->IsVisible());
    }
    EXPECT_EQ(layers.worldNameplates.at({2, 903})->Owner->Text(), "Bryn");
    // The player's own companion on the player's cell reads under the player's lines, hiding none of them.
    const ui::Rect own = layers.worldNameplates.at({1, Player})->View->WorldBound();
    const ui::Rect pebble = layers.worldNameplates.at({2, 904})->View->WorldBound();
    EXPECT_TRUE(own.Intersect(pebble).Empty()) << "the companion's plate lies over the player's";
    EXPECT_EQ(layers.worldNameplates.at({1, 501})->Pseudonym->Text(), "[GM]Nyx");
    ASSERT_EQ(app.damageNumbers->numbers.size(), 3u);
    for (const auto& number : app.damageNumbers->numbers) EXPECT_TRUE(number.Element->IsVisible());
    ASSERT_EQ(layers.actorIcons.size(), 1u);
    EXPECT_TRUE(layers.actorIcons.front().Image->IsVisible());

    EXPECT_NE(app.joystickActions->joystickLootIcon->GetTexture(), nullptr);
    EXPECT_GT(app.joystickActions->joystickLootIcon->LayoutRect().width, 40);

    render.Save("combat-hud");
}

INSTANTIATE_TEST_SUITE_P(Screens, CombatHudScreenshotTest,
                         testing::Values(Screen{"en", 1280, 720}, Screen{"en", 2400, 1080}),
                         [](const auto& info) { return ScreenName(info.param); });

}  // namespace
}  // namespace quorvel
