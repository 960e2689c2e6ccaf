// The update prompt as the desktop runtime draws it over the sign-in page, in each language: its texts are
// checked in the laid-out tree and the frame is saved as a build artifact for people to look at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobilePage.h"
#include "content/AndroidUpdate.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "support/PageRender.h"

namespace quorvel {
namespace {

struct Shot {
    const char* language;
    std::vector<std::string> texts;
    std::string status;  // shown as after a failed attempt; empty: hidden
};

class AndroidUpdateScreenshotTest : public testing::TestWithParam<Shot> {};

TEST_P(AndroidUpdateScreenshotTest, ThePromptCoversThePageWithItsTextsOnScreen) {
    const Shot& shot = GetParam();
    PageRender render(shot.language, 1280, 720);
    MobileApp& app = render.App();
    // As the first frame leaves it when an update is required: the sign-in page disabled behind the prompt.
    app.pages->Surface->SetEnabled(false);
    app.androidUpdate->ShowAndroidUpdate({121, "2.1.0 (121)", 48213004, std::string(64, 'a'), std::string(64, 'b')});
    ui::Element& overlay = *app.panel->Root().Query({}, "android-update-overlay");
    if (!shot.status.empty()) {
        auto& status = *overlay.Query<ui::Label>({}, "notice");
        status.SetText(shot.status);
        status.SetDisplayed(true);
    }
    render.Settle();

    const ui::Vec2 size = render.Panel().Size();
    const ui::Rect overlayBound = overlay.WorldBound();
    EXPECT_NEAR(overlayBound.width, size.x, 0.5f);
    EXPECT_NEAR(overlayBound.height, size.y, 0.5f);
    const ui::Rect window = overlay.Query({}, "android-update-window")->WorldBound();
    EXPECT_GE(window.x, 0);
    EXPECT_GE(window.y, 0);
    EXPECT_LE(window.Right(), size.x);
    EXPECT_LE(window.Bottom(), size.y);
    std::vector<std::string> shown;
    for (ui::Label* label : overlay.QueryAll<ui::Label>()) {
        if (!label->IsDisplayed()) continue;
        const ui::Rect bound = label->WorldBound();
        EXPECT_GT(bound.width, 0) << label->Text();
        EXPECT_GE(bound.x, window.x) << label->Text();
        EXPECT_LE(bound.Right(), window.Right() + 0.5f) << label->Text();
        shown.push_back(label->Text());
    }
    EXPECT_EQ(shown, shot.texts);
    // The one button sits at the end of its row, under the texts.
    const ui::Rect button = overlay.Query<ui::Button>({}, "primary")->WorldBound();
    const ui::Rect actions = overlay.Query({}, "actions")->WorldBound();
    EXPECT_GT(button.x, actions.x + actions.width / 2);
    EXPECT_LE(button.Right(), actions.Right());

    render.Save(shot.status.empty() ? "android-update" : "android-update-failed");
}

INSTANTIATE_TEST_SUITE_P(
    Languages, AndroidUpdateScreenshotTest,
    testing::Values(
        Shot{"en", {"An update is available", "Version 2.1.0 (121)", "Install the update to continue.", "Update"}, ""},
        Shot{"fr",
             {"Une mise à jour est disponible", "Version 2.1.0 (121)", "Installez la mise à jour pour continuer.",
              "Mettre à jour"},
             ""},
        Shot{"fr",
             {"Une mise à jour est disponible", "Version 2.1.0 (121)", "Installez la mise à jour pour continuer.",
              "Impossible d'installer la mise à jour. Réessayez.", "Mettre à jour"},
             "Impossible d'installer la mise à jour. Réessayez."}),
    [](const testing::TestParamInfo<Shot>& info) {
        return std::string(info.param.language) + (info.param.status.empty() ? "" : "_failed");
    });

}  // namespace
}  // namespace quorvel
