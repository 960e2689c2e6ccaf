/*
 * Starts the application at a given screen size and language and turns its panel into PNG files,
 * checking the page on the way. The constructor prepares device, language and assets before the
 * app's first frame, then gives the panel its size and text engine and settles it. Shot is the
 * usual path: settle, check the expected texts, then Save. Save draws whatever layout the panel
 * has at that moment, so Settle comes first after a change.
 */
#include "support/PageRender.h"

#include <gtest/gtest.h>

#include "app/AppServices.h"
#include "app/MobileLanguage.h"
#include "platform/assets/Assets.h"
#include "platform/core/Preferences.h"
#include "platform/render/GlSceneRenderer.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "support/RenderSupport.h"
#include "support/ScrollerFaults.h"
#include "support/TextFaults.h"

namespace quorvel {

void Click(ui::Element& element) {
    ui::ClickEvent click;
    element.SendEvent(click);
}

// The text must match exactly, and only the first matching button is clicked.
void Press(ui::Element& within, const std::string& text) {
    for (ui::Button* button : within.QueryAll<ui::Button>()) {
        if (button->Text() == text) return Click(*button);
    }
    ADD_FAILURE() << "no " << text;
}

std::string ScreenName(const Screen& screen) {
    return std::string(screen.language) + "_" + std::to_string(screen.width) + "x" + std::to_string(screen.height);
}

// The members are built in the order of their declaration: the shared GL context comes before the
// renderer, and both before the app starts.
PageRender::PageRender(const char* language, int width, int height, bool scene)
    : context_(SharedGlContext()),
      language_(language),
      width_(width),
      height_(height),
      headless_([&](HeadlessRunner& runner) {
          runner.GetDevice().SetScreenSize({width, height});
          runner.GetDevice().SetSafeArea({0, 0, float(width), float(height)});
          AppPreferences().SetString(MobileLanguage::Preference, language);
          // The language is forgotten after the preference is set, so that the app's start looks
          // it up anew.
          MobileLanguage::Forget();
          // A player has our pack of their language installed before entering the world: its texts come with it.
          const auto pack = Assets::FindBuiltInFolder().parent_path() / "packs" / language;
          runner.GetEngine().GetAssets().Mount(pack, Assets::MountPosition::Front);
      }) {
    if (scene) {
        HeadlessRunner& runner = headless_.Runner();
        scene_ =
            std::make_unique<GlSceneRenderer>(runner.GetEngine().GetScene(), runner.GetDevice(), renderer_.Textures());
        renderer_.SetSceneRenderer(scene_.get());
    }
    Panel().SetScreenSize({float(width), float(height)});
    Panel().SetTextEngine(&text_);
    Settle();
}

PageRender::~PageRender() = default;

// The frame may change elements, so the panel is updated after it; the other way round, a drawing
// would show the old layout.
void PageRender::Settle() {
    headless_.Step();
    Panel().Update(headless_.Runner().GetTime());
}

Snapshot PageRender::Save(const std::string& name) {
    OffscreenTarget target(width_, height_);
    ui::DrawList list;
    Panel().BuildDrawList(list);
    renderer_.RenderFrame(target.Target(), list, Panel().Scale(), {0, 0, 0, 1});
    Snapshot snapshot = Snapshot::Capture(target.Target());
    const std::string file = name + "-" + language_ + "-" + std::to_string(width_) + "x" + std::to_string(height_);
    SaveArtifact(snapshot, file);
    // The faults are looked for after the picture is saved, and they do not end the function, so a
    // failing test still leaves its image.
    for (const std::string& fault : TextFaults(Panel())) ADD_FAILURE() << file << ": " << fault;
    for (const std::string& fault : ScrollerFaults(Panel())) ADD_FAILURE() << file << ": " << fault;
    return snapshot;
}

std::vector<ui::Rect> PageRender::PlacesOf(ui::Element& root, const std::string& text) {
    std::vector<ui::Rect> places;
    for (ui::Label* label : root.QueryAll<ui::Label>()) {
        if (label->Text() == text && label->IsDisplayed() && label->IsVisible()) places.push_back(label->WorldBound());
    }
    return places;
}

void PageRender::Shot(const std::string& name, const std::vector<std::string>& texts) {
    Settle();
    Settle();
    // A missing text ends only ExpectOnScreen, not this function, so the picture is saved even
    // then.
    ExpectOnScreen(texts);
    Save(name);
}

void PageRender::ExpectOnScreen(const std::vector<std::string>& texts) {
    const ui::Vec2 size = Panel().Size();
    for (const std::string& text : texts) {
        const std::vector<ui::Rect> places = PlacesOf(Panel().Root(), text);
        ASSERT_FALSE(places.empty()) << "\"" << text << "\" is not shown";
        // When several labels show the text, only the first one found has its place checked.
        const ui::Rect& place = places.front();
        EXPECT_GT(place.width, 0) << text;
        EXPECT_GE(place.x, 0) << text;
        EXPECT_GE(place.y, 0) << text;
        // Half a unit is allowed for rounding: on a panel 1280 wide, a right edge at 1280.4 passes
        // and one at 1281 fails.
        EXPECT_LE(place.Right(), size.x + 0.5f) << text;
        EXPECT_LE(place.Bottom(), size.y + 0.5f) << text;
    }
}

}  // namespace quorvel
