// A status message takes the place kept for it: the controls already on screen stay where the player's finger
// found them, in both languages, at a desktop and a phone screen, drawn with the bundled faces as the client is.
// The lobby's destructive command stands a touch target away from entering the world, and the page takes no tap
// while a lobby command waits for the server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "app/MobileAccountScreen.h"
#include "app/MobileApp.h"
#include "app/MobilePage.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Dropdown.h"
#include "platform/ui/controls/ScrollView.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/controls/Toggle.h"
#include "support/PageRender.h"

namespace quorvel {
namespace {

// Where every control of the page stands, by kind and text.
using Places = std::map<std::string, ui::Rect>;

// Records positions under keys such as "button Sign in". Two controls of the same kind and text
// share a key and the later one wins, as do several windows. Fields, toggles and choices go by
// their label, so typed or chosen values do not matter. The status message is not collected, so
// its appearance alone leaves the map unchanged.
Places ControlPlaces(ui::Element& surface) {
    Places places;
    for (ui::Button* button : surface.QueryAll<ui::Button>()) places["button " + button->Text()] = button->WorldBound();
    for (ui::TextField* field : surface.QueryAll<ui::TextField>())
        places["field " + field->LabelText()] = field->WorldBound();
    for (ui::Toggle* toggle : surface.QueryAll<ui::Toggle>())
        places["toggle " + toggle->LabelText()] = toggle->WorldBound();
    for (ui::Dropdown* choice : surface.QueryAll<ui::Dropdown>())
        places["choice " + choice->LabelText()] = choice->WorldBound();
    for (ui::Element* window : surface.QueryAll({}, "window")) places["window"] = window->WorldBound();
    return places;
}

// One page in one language at one size. The name does more than label the run: a name starting
// with "creation" has the test enter the lobby first, and it also ends up in the saved frame's
// name.
struct Case {
    const char* name;
    const char* language;
    int width;
    int height;
    std::function<void(MobileApp&)> show;
    std::function<void(PageRender&)> act;  // makes a status message appear
    const char* message;                   // the message it shows
};

// GoogleTest finds this by argument lookup and prints the name in its messages, where it would
// otherwise print the struct's raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Taps the first button with exactly this text. FAIL ends only this function, so after a missing
// button the caller goes on and meets the missing message as well.
void TapButton(PageRender& render, const std::string& text) {
    for (ui::Button* button : render.App().pages->Surface->QueryAll<ui::Button>()) {
        if (button->Text() == text) return render.Headless().Tap(*button);
    }
    FAIL() << "no button " << text;
}

// Each of these opens a page with its fields empty, so pressing the page's main button is enough
// to be told what is missing.
const auto SignIn = [](MobileApp& app) { app.accountScreen->ShowSignIn("", std::nullopt); };
const auto Registration = [](MobileApp& app) { app.accountScreen->ShowRegistration("", ""); };
const auto Creation = [](MobileApp& app) { app.ShowCharacterCreation(); };

class PageStabilityTest : public testing::TestWithParam<Case> {};

TEST_P(PageStabilityTest, AStatusMessageMovesNothingOnScreen) {
    const Case& c = GetParam();
    PageRender render(c.language, c.width, c.height);
    // Character creation is reached from the lobby, so the lobby has to be entered before the page
    // is shown.
    if (std::string_view(c.name).starts_with("creation")) render.Headless().EnterLobby();
    c.show(render.App());
    // The places are measured only after the layout has settled. A late layout pass would
    // otherwise look like a movement caused by the message.
    render.Settle();
    render.Settle();
    const Places before = ControlPlaces(*render.App().pages->Surface);
    // Two empty maps would compare equal, and the test would pass without having looked at a
    // single control.
    ASSERT_FALSE(before.empty());

    c.act(render);
    render.Settle();
    // The message must exist before its text is read, and it must be the expected one, since
    // another text could take up a different amount of room.
    ASSERT_TRUE(render.App().pages->Notice());
    EXPECT_EQ(render.App().pages->Notice()->Text(), c.message);
    // Comparing whole maps catches more than movement: a control that is added, removed, renamed
    // or resized fails as well.
    EXPECT_EQ(ControlPlaces(*render.App().pages->Surface), before);
    render.Save(std::string("page-notice-") + c.name);
}

// Sign-in and registration swap their screens between the languages, so each language is laid out
// at both sizes. Creation is shown in English at both.
INSTANTIATE_TEST_SUITE_P(
    Pages, PageStabilityTest,
    testing::Values(Case{"sign-in-en", "en", 1280, 720, SignIn, [](PageRender& r) { TapButton(r, "Sign in"); },
                         "Enter your email address and password."},
                    Case{"sign-in-fr", "fr", 2400, 1080, SignIn, [](PageRender& r) { TapButton(r, "Se connecter"); },
                         "Saisissez votre adresse e-mail et votre mot de passe."},
                    Case{"registration-fr", "fr", 1280, 720, Registration,
                         [](PageRender& r) { TapButton(r, "Envoyer le code de vérification"); },
                         "Le nom d'utilisateur doit contenir entre 8 et 32 lettres, chiffres ou tirets bas."},
                    Case{"registration-en", "en", 2400, 1080, Registration,
                         [](PageRender& r) { TapButton(r, "Send verification code"); },
                         "Use 8–32 letters, numbers, or underscores for the username."},
                    Case{"creation-1280", "en", 1280, 720, Creation, [](PageRender& r) { TapButton(r, "Create"); },
                         "Use a name of 4–20 bytes without spaces or punctuation separators."},
                    Case{"creation-2400", "en", 2400, 1080, Creation, [](PageRender& r) { TapButton(r, "Create"); },
                         "Use a name of 4–20 bytes without spaces or punctuation separators."}),
    [](const testing::TestParamInfo<Case>& info) {
        // Test names may hold only letters, digits and underscores, so "sign-in-en" becomes
        // "sign_in_en". The text is copied first because the case itself is const.
        std::string name = info.param.name;
        for (char& ch : name) {
            if (ch == '-') ch = '_';
        }
        return name;
    });

// The parameter is the screen width; the test derives the height from it, 720 for 1280 and 1080
// otherwise.
class LobbyDockTest : public testing::TestWithParam<int> {};

TEST_P(LobbyDockTest, DeleteStandsATouchTargetAwayAndNothingActsWhileEnteringTheWorld) {
    const int width = GetParam();
    PageRender render("en", width, width == 1280 ? 720 : 1080);
    // The connection keeps what the client sends in a list and is the witness for the last checks.
    // The reference is used only while render is alive.
    RecordingConnection& connection = render.Headless().EnterLobby("Aria");
    render.Settle();
    ui::Element& surface = *render.App().pages->Surface;
    // Searches the page again at each call, so it gives the button shown at that moment. It throws
    // when there is none, because a function returning a reference has no empty result to give and
    // cannot use FAIL.
    const auto button = [&](const std::string& text) -> ui::Button& {
        for (ui::Button* candidate : surface.QueryAll<ui::Button>()) {
            if (candidate->Text() == text) return *candidate;
        }
        throw std::logic_error("no button " + text);
    };
    const ui::Rect enter = button("Enter world").WorldBound();
    const ui::Rect remove = button("Delete").WorldBound();
    // Measures the free gap between the two and not the distance of their left edges: if Enter
    // world ends at 400, Delete may start at 472 at the earliest. The check after it keeps both on
    // one row.
    EXPECT_GE(remove.x - enter.Right(), 72);
    EXPECT_FLOAT_EQ(remove.y, enter.y);
    // The slot's window holds one row: nothing to scroll, so no scroller.
    ui::ScrollView* slot = surface.Query<ui::ScrollView>({}, "window-scroll");
    // A missing scroll view ends the test here, before the pointer is used.
    ASSERT_NE(slot, nullptr);
    EXPECT_FALSE(slot->VerticalScroller().IsDisplayed()) << "overflow " << slot->MaxScrollOffset().y;
    const Places before = ControlPlaces(surface);
    render.Save("lobby-dock");

    // Starts the command. Nothing in this test answers it, so the page stays in its waiting state
    // for all the checks below.
    render.Headless().Tap(button("Enter world"));
    render.Settle();
    EXPECT_EQ(render.App().pages->Notice()->Text(), "Entering the world…");
    EXPECT_EQ(ControlPlaces(surface), before);
    for (const char* text : {"Enter world", "Delete", "‹ Servers", "‹", "›"}) {
        // Looks at the whole chain of parents, so a button counts as disabled also when the page
        // around it was switched off.
        EXPECT_FALSE(button(text).EnabledInHierarchy()) << text;
    }
    // A second tap on either command reaches nothing: one select went out, no deletion was asked.
    render.Headless().Tap(button("Delete"));
    render.Headless().Tap(button("Enter world"));
    // The full list is compared, so one more packet of whatever kind fails. The single "select 0"
    // comes from the first tap.
    EXPECT_EQ(connection.sent, std::vector<std::string>{"select 0"});
    EXPECT_TRUE(render.App().pages->Surface->HasClass("lobby-page"));
    render.Save("lobby-dock-entering");
}

// Only the widths are listed. A new one would get the height 1080 unless the test's rule is
// extended.
INSTANTIATE_TEST_SUITE_P(Screens, LobbyDockTest, testing::Values(1280, 2400));

}  // namespace
}  // namespace quorvel
