// The sign-in page as the desktop runtime draws it, in each language at a desktop and a phone screen: its texts
// are checked in the laid-out tree, and the frame is saved as a build artifact for people to look at.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MobileAccountScreen.h"
#include "app/MobileApp.h"
#include "app/MobileLanguage.h"
#include "app/MobilePage.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Dropdown.h"
#include "platform/ui/controls/TextField.h"
#include "support/PageRender.h"
#include "support/RenderSupport.h"

namespace quorvel {
namespace {

// Draws the sign-in page through PageRender and judges it twice, first by the rectangles of its
// texts in the laid-out tree and then by one pixel of the saved frame. Each Shot pairs a language
// and screen size with the texts that must appear, and the parameterized test runs once per Shot.
// A separate test takes a single French render through the registration form, the reset form and
// the open language list, settling after each change before it measures or saves.
struct Shot {
    const char* language;
    int width;
    int height;
    std::vector<std::string> texts;  // each shown somewhere on the page
};

const std::vector<std::string> EnglishTexts = {"Sign in",          "Email",          "Password", "Remember me",
                                               "Forgot password?", "Create account", "English"};
// French has both "Connexion" and "Se connecter" where the English list has the single "Sign in",
// so this list is one entry longer.
const std::vector<std::string> FrenchTexts = {
    "Connexion",    "Adresse e-mail",  "Mot de passe", "Se souvenir de moi", "Mot de passe oublié ?",
    "Se connecter", "Créer un compte", "Français"};

class AccountScreenshotTest : public testing::TestWithParam<Shot> {};

TEST_P(AccountScreenshotTest, TheSignInPageShowsItsTextsOnScreen) {
    const Shot& shot = GetParam();
    PageRender render(shot.language, shot.width, shot.height);
    ui::Panel& panel = render.Panel();

    const ui::Vec2 size = panel.Size();
    const ui::Rect screen{0, 0, size.x, size.y};
    for (const std::string& text : shot.texts) {
        const std::vector<ui::Rect> places = PageRender::PlacesOf(panel.Root(), text);
        // The assertion ends the test on a missing text, because front() on an empty vector would
        // be undefined. Where a text appears several times, only its first place is checked.
        ASSERT_FALSE(places.empty()) << "\"" << text << "\" is not shown";
        const ui::Rect& place = places.front();
        EXPECT_GT(place.width, 0) << text;
        EXPECT_GT(place.height, 0) << text;
        EXPECT_GE(place.x, screen.x) << text;
        EXPECT_GE(place.y, screen.y) << text;
        // The right and bottom edges get half a unit of slack, the left and top none: on a panel
        // 1280 wide, a right edge at 1280.4 passes and one at 1280.6 fails.
        EXPECT_LE(place.Right(), screen.Right() + 0.5f) << text;
        EXPECT_LE(place.Bottom(), screen.Bottom() + 0.5f) << text;
    }

    const Snapshot snapshot = render.Save("account-sign-in");

    // The main action is drawn in the page's gold (red and green well above blue), behind its label.
    ui::Button* button = nullptr;
    for (ui::Button* candidate : panel.Root().QueryAll<ui::Button>()) {
        if (candidate->HasClass("primary")) button = candidate;
    }
    ASSERT_TRUE(button);
    const ui::Rect bound = button->WorldBound();
    const float scale = panel.Scale();
    // Bounds are in panel units and the snapshot in pixels, hence the scale. With a button at x
    // 100, y 200, height 40 and scale 1.5, the sample is pixel (159, 330), six units in from the
    // left edge at half height.
    const Rgba8 edge = snapshot.At(int((bound.x + 6) * scale), int((bound.y + bound.height / 2) * scale));
    EXPECT_GT(edge.r, 140);
    EXPECT_GT(edge.g, 90);
    EXPECT_LT(edge.b, 70);
}

INSTANTIATE_TEST_SUITE_P(Languages, AccountScreenshotTest,
                         testing::Values(Shot{"en", 1280, 720, EnglishTexts}, Shot{"fr", 1280, 720, FrenchTexts},
                                         Shot{"en", 2400, 1080, EnglishTexts}, Shot{"fr", 2400, 1080, FrenchTexts}),
                         [](const testing::TestParamInfo<Shot>& info) {
                             // Gives names such as "fr_2400x1080"; GoogleTest needs them unique
                             // and made of letters, digits and underscores.
                             return std::string(info.param.language) + "_" + std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST(AccountScreenshots, TheLongestFormsFitAPhoneScreenInFrench) {
    PageRender render("fr", 2400, 1080);
    // Looks the window up anew on each call, so no pointer is kept across a change of form. A
    // missing window counts as not fitting, and only the top and bottom edges are compared.
    const auto windowFits = [&] {
        const ui::Element* window = render.App().pages->Surface->Query({}, "account-window");
        const ui::Vec2 size = render.Panel().Size();
        return window && window->WorldBound().y >= 0 && window->WorldBound().Bottom() <= size.y + 0.5f;
    };
    render.App().accountScreen->ShowRegistration("", "");
    render.Settle();
    EXPECT_TRUE(windowFits());
    render.Save("account-registration");
    render.App().accountScreen->ShowReset(true);
    render.Settle();
    EXPECT_TRUE(windowFits());
    render.Save("account-reset");
    render.App().pages->Surface->Query<ui::Dropdown>("account-language")->Open();
    render.Settle();
    render.Settle();
    render.Save("account-language-open");
}

}  // namespace
}  // namespace quorvel
