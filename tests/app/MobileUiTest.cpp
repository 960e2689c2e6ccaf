/*
 * Checks the builders that the mobile pages are made of, then the page that holds them, then the
 * style sheets they are drawn with. The builder tests need no app, since they only inspect the
 * elements returned. The page tests drive an app's own page through changes of language, safe area
 * and current page, and read the inline styles it wrote. The sheet tests load through the app's
 * assets, where an overlay mounted in front can replace a sheet's text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileLanguage.h"
#include "app/MobilePage.h"
#include "app/MobileUi.h"
#include "platform/assets/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/TempDirectory.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/StyleSheet.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"
#include "platform/ui/controls/TextField.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

TEST(MobileUi, FieldsTakeTheirLengthFromTheirLabel) {
    auto parent = MobileUi::Element("form");
    // The label is matched with its case: "Email" allows 254 characters, while "email" gets the
    // same 128 as "Password". The value typed in is 300 long, so each limit has to cut it.
    const std::pair<const char*, std::size_t> cases[] = {{"Email", 254}, {"email", 128}, {"Password", 128}};
    for (const auto& [label, length] : cases) {
        auto field = MobileUi::Field(*parent, label);
        field->SetValue(std::string(300, 'a'));
        EXPECT_EQ(field->Value().size(), length) << label;
        EXPECT_TRUE(field->HasClass("field"));
        EXPECT_EQ(field->Parent(), parent.get());
    }
}

TEST(MobileUi, ASecretFieldUsesTheDefaultKeyboard) {
    auto parent = MobileUi::Element("");
    // The caller asks for the email keyboard, but the secret flag wins and the field falls back to
    // the default one. The plain field below shows that the same request is otherwise honoured.
    auto secret = MobileUi::Field(*parent, "Password", "", ui::KeyboardKind::Email, true);
    EXPECT_TRUE(secret->IsPassword());
    EXPECT_EQ(secret->GetKeyboardKind(), ui::KeyboardKind::Default);
    auto plain = MobileUi::Field(*parent, "Email", "", ui::KeyboardKind::Email);
    EXPECT_EQ(plain->GetKeyboardKind(), ui::KeyboardKind::Email);
}

TEST(MobileUi, ClassesAreSplitOnSpacesAndActionsAreButtons) {
    // The two spaces in a row must not produce an empty class name, hence exactly two classes.
    auto element = MobileUi::Element("one  two");
    EXPECT_EQ(element->Classes().size(), 2u);
    EXPECT_TRUE(element->HasClass("one") && element->HasClass("two"));
    int clicks = 0;
    auto action = MobileUi::Action(
        "Enter world", [&] { ++clicks; }, "primary");
    EXPECT_TRUE(action->HasClass("button") && action->HasClass("primary"));
    EXPECT_EQ(action->Text(), "Enter world");
}

TEST(MobileUi, TitlebarsCarryTheirCaptionAndOptionalClose) {
    auto plain = MobileUi::BuildTitlebar("Settings");
    EXPECT_TRUE(plain->HasClass("titlebar"));
    EXPECT_FALSE(plain->HasClass("game-titlebar"));
    ASSERT_EQ(plain->ChildCount(), 1u);
    // The cast gives null when the child is no label, and the assertion below stops the test
    // before it is dereferenced.
    auto* title = dynamic_cast<ui::Label*>(&plain->ChildAt(0));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Text(), "Settings");
    // Rich text is off, so a caption containing markup characters is shown as written.
    EXPECT_FALSE(title->RichText());
    EXPECT_EQ(title->GetPickingMode(), ui::PickingMode::Ignore);

    // Passing a close callback is what adds the button and the "game-titlebar" class. The plain
    // titlebar above has neither.
    auto closable = MobileUi::BuildTitlebar("Party", [] {});
    EXPECT_TRUE(closable->HasClass("game-titlebar"));
    auto* close = closable->Query<ui::Button>({}, "window-close");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->Text(), "×");
    EXPECT_EQ(close->Tooltip(), "Close");

    // The native class depends on the third argument alone, as a null callback here shows.
    EXPECT_TRUE(MobileUi::BuildTitlebar("Native", nullptr, true)->HasClass("native-titlebar"));
}

// Window adds the frame to the parent but returns the inner body, so callers fill the scrolled
// part and leave the titlebar fixed above it.
TEST(MobileUi, AWindowHoldsItsBodyInAVerticalScroll) {
    auto parent = MobileUi::Element("page");
    auto body = MobileUi::Window(*parent, "Server list", "server-window");
    ASSERT_EQ(parent->ChildCount(), 1u);
    ui::Element& window = parent->ChildAt(0);
    EXPECT_TRUE(window.HasClass("window") && window.HasClass("server-window"));
    ASSERT_EQ(window.ChildCount(), 2u);
    EXPECT_TRUE(window.ChildAt(0).HasClass("titlebar"));
    EXPECT_EQ(window.ChildAt(0).Query({}, "window-close"), nullptr);
    auto* scroll = dynamic_cast<ui::ScrollView*>(&window.ChildAt(1));
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(scroll->HasClass("window-scroll"));
    EXPECT_EQ(scroll->Mode(), ui::ScrollViewMode::Vertical);
    EXPECT_TRUE(body->HasClass("window-body"));
    // The body must sit inside the scroll view's content. As a sibling of the scroll view it would
    // never scroll.
    EXPECT_TRUE(scroll->Content().IsSelfOrAncestorOf(*body));
}

// Uses the page owned by a running app, without entering the world, so each test decides itself
// which page is shown. The reference is taken from headless, which has to be declared first.
class MobilePageTest : public ::testing::Test {
protected:
    HeadlessApp headless;
    MobilePage& page = *headless.App().pages;
};

TEST_F(MobilePageTest, TheNoticeFollowsTheLanguageOnlyWhenSetAsAPair) {
    ui::Element& surface = page.Show(true);
    auto notice = page.AddNotice(surface);
    // Both languages are stored with the notice, so a refresh can swap the text without the caller
    // setting it again.
    page.SetNotice("Signing in…", "Connexion…");
    EXPECT_EQ(notice->Text(), "Signing in…");
    ASSERT_TRUE(MobileLanguage::Select("fr"));
    page.RefreshLanguage();
    EXPECT_EQ(notice->Text(), "Connexion…");

    // A single text replaces the pair. Had the old pair survived, the refresh after switching to
    // English would bring back "Signing in…" over the server's words.
    page.SetNotice("Server text");
    ASSERT_TRUE(MobileLanguage::Select("en"));
    page.RefreshLanguage();
    EXPECT_EQ(notice->Text(), "Server text");

    page.SetNotice("");
    EXPECT_EQ(notice->Text(), "");
    // Hidden, it keeps its place in its slot: a message appearing later moves nothing.
    EXPECT_NE(notice->Style().Get(ui::PropertyId::Visibility), nullptr) << "hidden inline";
    // Hiding through Display would take the notice out of the layout and let its neighbours move,
    // so only Visibility may be set.
    EXPECT_EQ(notice->Style().Get(ui::PropertyId::Display), nullptr);
    EXPECT_TRUE(notice->Parent()->HasClass("notice-slot"));
}

TEST_F(MobilePageTest, ShowingAPageForgetsTheNoticePair) {
    page.AddNotice(page.Show(true), "a", "b");
    EXPECT_TRUE(page.LocalizedNotice);
    // Showing another page drops the notice together with its language pair. A pair left behind
    // would make a later language refresh write to a label that is no longer on the page.
    ui::Element& next = page.Show(false);
    EXPECT_FALSE(page.LocalizedNotice);
    EXPECT_EQ(page.Notice(), nullptr);
    EXPECT_TRUE(page.Root().HasClass("scene"));
    EXPECT_FALSE(page.Root().HasClass("landscape-art"));
    // A single child means that the earlier page's surface was removed and not just covered.
    EXPECT_EQ(page.Root().ChildCount(), 1u);
    EXPECT_TRUE(next.HasClass("safe-area"));
    EXPECT_EQ(next.GetPickingMode(), ui::PickingMode::Ignore);
}

// An inline length in pixels; a sentinel when the style has none.
float InlineLength(const ui::Element& element, ui::PropertyId id) {
    const ui::StyleValue* value = element.Style().Get(id);
    // The sentinel lies far from any length expected here, so a missing style fails the comparison
    // instead of passing as 0.
    return value ? std::get<ui::Length>(*value).value : -1e9f;
}

TEST_F(MobilePageTest, TheSurfaceFitsTheSafeAreaAndOnlyWhenItChanges) {
    Device& device = headless.Runner().GetDevice();
    ui::Element& surface = page.Show(false);
    auto left = MobileUi::Element("hud-left");
    surface.Add(left);
    device.SetSafeArea({80, 20, 1120, 700});  // 80 px cut out on the left, 20 at the bottom
    page.FitSafeArea();
    EXPECT_FLOAT_EQ(InlineLength(surface, ui::PropertyId::Left), 80);
    // The safe area's second value counts from the bottom of the screen, so its 20 px shorten the
    // surface there and the top stays at 0.
    EXPECT_FLOAT_EQ(InlineLength(surface, ui::PropertyId::Top), 0);
    EXPECT_FLOAT_EQ(InlineLength(surface, ui::PropertyId::Width), 1120);
    EXPECT_FLOAT_EQ(InlineLength(surface, ui::PropertyId::Height), 700);
    // The surface starts 80 px in, and the left HUD part is moved back by the same 80 px to reach
    // the real screen edge.
    EXPECT_FLOAT_EQ(InlineLength(*left, ui::PropertyId::Left), -80);

    // Clearing the style by hand works as a probe: if the next fit wrote anything, the value would
    // be back.
    left->Style().Clear(ui::PropertyId::Left);
    page.FitSafeArea();
    EXPECT_EQ(left->Style().Get(ui::PropertyId::Left), nullptr) << "an unchanged screen writes no style";
    // Unlike FitSafeArea, this writes the styles even though the safe area is the same as before.
    page.RefreshSafeArea();
    EXPECT_NE(left->Style().Get(ui::PropertyId::Left), nullptr);
}

TEST_F(MobilePageTest, AKeptPageShownAgainIsFittedToTheScreenItReturnsTo) {
    Device& device = headless.Runner().GetDevice();
    // Holds shared ownership, because the surface has to outlive the time when another page has
    // taken its place.
    const std::shared_ptr<ui::Element> surface = page.Show(false).Shared();
    auto left = MobileUi::Element("hud-left");
    surface->Add(left);
    surface->Add(MobileUi::Element("dialog"));
    device.SetSafeArea({80, 20, 1120, 700});
    page.FitSafeArea();

    // Shown again while current on the same screen: only what was opened over it goes.
    left->Style().Clear(ui::PropertyId::Left);
    // The list names the children that belong to the page. "dialog" is not in it, so it is removed
    // and one of the two children is left.
    page.ShowAgain(surface, {left});
    EXPECT_EQ(surface->ChildCount(), 1u);
    EXPECT_EQ(left->Style().Get(ui::PropertyId::Left), nullptr) << "an unchanged screen writes no style";

    device.SetSafeArea({40, 20, 1160, 700});
    page.ShowAgain(surface, {left});
    EXPECT_FLOAT_EQ(InlineLength(*surface, ui::PropertyId::Left), 40);
    EXPECT_FLOAT_EQ(InlineLength(*left, ui::PropertyId::Left), -40);

    // Another page took the screen, and the screen changed while this one was away.
    page.Show(true);
    device.SetSafeArea({60, 20, 1140, 700});
    // The page has now already fitted the new area, but to the other surface. Comparing with the
    // last area alone would find no change and leave the returning surface at 40, so it has to be
    // fitted on its own account.
    page.FitSafeArea();
    left->Style().Clear(ui::PropertyId::Left);
    page.ShowAgain(surface, {left});
    EXPECT_EQ(page.Surface, surface);
    EXPECT_FLOAT_EQ(InlineLength(*surface, ui::PropertyId::Left), 60);
    EXPECT_FLOAT_EQ(InlineLength(*left, ui::PropertyId::Left), -60);
}

TEST(MobileStyleSheets, TheThemeAndThePageSheetParseCleanly) {
    HeadlessApp headless;
    std::vector<std::string> warnings;
    // Collects warnings and errors while the sheets are parsed, as a sheet can parse to a valid
    // object and still log complaints. The message is a view, so its text is copied into the list.
    auto previous = Log::SetSink([&](LogLevel level, std::string_view message) {
        if (level >= LogLevel::Warning) warnings.emplace_back(message);
    });
    for (const char* path : {"Quorvel/MobileTheme", "Quorvel/Mobile"}) {
        auto text = headless.Runner().GetEngine().GetAssets().Load(path, AssetType::StyleSheet);
        ASSERT_TRUE(text) << path;
        auto sheet = ui::StyleSheet::Parse(*text, path);
        ASSERT_TRUE(sheet) << path;
    }
    // The sink refers to the local list, so the previous one is put back before that list goes out
    // of scope.
    Log::SetSink(previous);
    EXPECT_TRUE(warnings.empty()) << (warnings.empty() ? "" : warnings.front());
    // The theme is on the document root and the page sheet below it.
    EXPECT_GE(headless.App().panel->Root().StyleSheets().size(), 2u);
    EXPECT_TRUE(headless.App().panel->Root().HasClass("mobile-root"));
}

// Windows that open again take the sheet parsed before; other content for the path is parsed anew.
TEST(MobileStyleSheets, ASheetIsParsedAgainOnlyForAnotherText) {
    HeadlessApp headless;
    constexpr std::string_view Path = "Quorvel/Mobile";
    const auto sheet = MobileUi::LoadStyleSheet(Path);
    ASSERT_TRUE(sheet);
    // Compares pointers: an unchanged text must give back the very same sheet object.
    EXPECT_EQ(MobileUi::LoadStyleSheet(Path), sheet);

    TempDirectory overlay;
    std::filesystem::create_directories(overlay.path() / "Quorvel");
    TempDirectory::Write(overlay.path() / "Quorvel/Mobile.css", ".only { color: red; }");
    Assets& assets = headless.Runner().GetEngine().GetAssets();
    // Mounted in front, the overlay's file is found before the app's own for the same path, so the
    // path stays equal while the text differs.
    ASSERT_TRUE(assets.Mount(overlay.path(), Assets::MountPosition::Front));
    const auto overlaid = MobileUi::LoadStyleSheet(Path);
    ASSERT_TRUE(overlaid);
    EXPECT_EQ(overlaid->Rules().size(), 1u);
    ASSERT_TRUE(assets.Unmount(overlay.path()));
    const auto again = MobileUi::LoadStyleSheet(Path);
    ASSERT_TRUE(again);
    // Compares the number of rules and not the pointer, so it holds whether the first sheet is
    // reused or its text is parsed once more.
    EXPECT_EQ(again->Rules().size(), sheet->Rules().size());
    EXPECT_EQ(MobileUi::LoadStyleSheet("Quorvel/NoSuchSheet"), nullptr);
}

}  // namespace
}  // namespace quorvel
