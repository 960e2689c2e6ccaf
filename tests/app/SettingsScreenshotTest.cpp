// Each page of the settings window as the desktop runtime draws it, in each language at a desktop and a phone
// screen, in the world with the server's clock and the character's preferences known. The controls each page
// holds are checked in the laid-out tree, and the frames are saved as build artifacts for people to look at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppServices.h"
#include "app/GamePacket.h"
#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobilePage.h"
#include "app/Settings.h"
#include "platform/core/Preferences.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Toggle.h"
#include "support/PageRender.h"

namespace quorvel {
namespace {

// What each page shows, by language: texts with an English and a French form, and English-only ones.
struct PageTexts {
    std::vector<std::string> english;
    std::vector<std::string> french;
};

const PageTexts Pages[] = {
    {{"Frame rate limit", "60 FPS", "3D render scale", "100%"}, {"Frame rate limit", "60 FPS", "3D render scale"}},
    {{"Music", "38%", "Ambient sounds", "Sound effects", "Mute the game in the background"},
     {"Music", "Ambient sounds", "Sound effects", "Mute the game in the background"}},
    {{"Show the announcement bar (top)", "Display new map", "Show the skill shortcuts"},
     {"Show the announcement bar (top)", "Afficher la nouvelle carte", "Show the skill shortcuts"}},
    {{"Weather and daylight", "Reduced", "Show skill and world effects", "Shake the camera on critical hits"},
     {"Météo et lumière du jour", "Réduit", "Show skill and world effects"}},
    {{"Tap the scene to walk", "Swap primary and secondary attack buttons", "Automatically sit after 2 seconds"},
     {"Tap the scene to walk", "Inverser les boutons d'attaque principale et secondaire",
      "S'asseoir automatiquement après 2 secondes"}},
    {{"Allow trade requests", "Allow whispers", "Automatically revive QelMates"},
     {"Allow trade requests", "Allow whispers", "Automatically revive partners"}},
};

class SettingsScreenshotTest : public testing::TestWithParam<Screen> {};

TEST_P(SettingsScreenshotTest, EachPageShowsItsControls) {
    const Screen& screen = GetParam();
    PageRender render(screen.language, screen.width, screen.height);
    MobileApp& app = render.App();
    render.Headless().EnterWorld(77);
    app.AttachGameMenu(app.pages->Surface);
    app.HandleGameWindowPacket(GamePacket("cmclock 1798502400 3600"));
    app.HandleGameWindowPacket(GamePacket("stat 1000 1000 500 500 0 8"));
    AppPreferences().SetFloat(std::string(MobileApp::OptionPrefix) + "music", 0.375f);
    app.settings->OpenSettings();
    const bool french = std::string(screen.language) == "fr";
    const ui::Vec2 size = render.Panel().Size();
    for (std::size_t page = 0; page < MobileApp::SettingsPages.size(); ++page) {
        SCOPED_TRACE(MobileApp::SettingsPages[page]);
        app.settings->SelectSettingsPage(page);
        render.Settle();
        render.Settle();
        const ui::Element* window = app.gameWindows->Overlay()->Query({}, "game-window");
        ASSERT_TRUE(window);
        EXPECT_GE(window->WorldBound().y, 0);
        EXPECT_LE(window->WorldBound().Bottom(), size.y + 0.5f);
        for (const std::string& text : french ? Pages[page].french : Pages[page].english) {
            EXPECT_FALSE(PageRender::PlacesOf(render.Panel().Root(), text).empty())
                << "\"" << text << "\" is not shown";
        }
        EXPECT_FALSE(
            PageRender::PlacesOf(render.Panel().Root(), french ? "Heure du serveur  01:00" : "Server time  01:00")
                .empty());
        std::string name(MobileApp::SettingsPages[page]);
        for (char& c : name) c = c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        render.Save("settings-" + name);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, SettingsScreenshotTest, testing::ValuesIn(Screens),
                         [](const testing::TestParamInfo<Screen>& info) { return ScreenName(info.param); });

}  // namespace
}  // namespace quorvel
