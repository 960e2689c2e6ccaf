/*
 * Builds the exchange's art button over pictures written to disk for the test, and checks which
 * picture shows through press, release and lost capture, and where a click ends up. Every picture
 * has its own pixel width, so the width of the background texture tells which one is on show. The
 * fixture supplies the files through a mounted folder, and the tests then send pointer events
 * straight to the button.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "economy/Exchange.h"
#include "platform/core/TempDirectory.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/InlineStyle.h"
#include "platform/ui/Texture.h"
#include "platform/ui/controls/Button.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

// A trade art of that width, one pixel high, so the test can tell the normal art from the pressed one.
void WriteArt(const std::filesystem::path& folder, const std::string& name, int width) {
    // Four bytes a pixel, so a width of 3 needs 12 bytes.
    const Snapshot art(width, 1, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * 4, 255));
    const auto png = art.EncodePng();
    TempDirectory::Write(folder / (name + ".png"), std::string(png.begin(), png.end()));
}

// Width of the background art, 0 for none.
int ArtWidth(const ui::Element& element) {
    const ui::StyleValue* value = element.Style().Get(ui::PropertyId::BackgroundImage);
    // A background that holds something other than an image reference counts as no art, which also
    // keeps std::get from throwing.
    if (!value || !std::holds_alternative<ui::ImageRef>(*value)) return 0;
    const auto& texture = std::get<ui::ImageRef>(*value).texture;
    return texture ? texture->Width() : 0;
}

template <class Event>
void Send(ui::Element& element) {
    Event event;
    element.SendEvent(event);
}

// The app started with trade art in a resource overlay: "accept" (2 px) with its pressed art (3 px), "lock" (4 px)
// without one.
class ExchangeArtButtonTest : public testing::Test {
protected:
    ExchangeArtButtonTest()
        : headless([this](HeadlessRunner& runner) {
              const auto folder = art.path() / "Quorvel" / "Exchange";
              std::filesystem::create_directories(folder);
              WriteArt(folder, "accept", 2);
              WriteArt(folder, "accept-pressed", 3);
              WriteArt(folder, "lock", 4);
              // Mounted at the front, so these widths win over other art of the same name.
              runner.GetEngine().GetAssets().Mount(art.path(), Assets::MountPosition::Front);
          }) {}

    // Must stay above headless: members are built in this order and the callback given to headless
    // writes into this folder.
    TempDirectory art;
    HeadlessApp headless;
};

TEST_F(ExchangeArtButtonTest, TheArtStandsForTheLabelAndIsPressedWhileHeld) {
    struct Case {
        const char* art;
        std::string text;
        int normal;
        int pressed;
    };
    // "accept" goes from 2 to 3 while held. "lock" has no pressed art and keeps its 4. "missing"
    // has no art at all, so the label text appears instead.
    const Case cases[] = {{"accept", "", 2, 3}, {"lock", "", 4, 4}, {"missing", "Accept", 0, 0}};
    for (const auto& c : cases) {
        const ButtonRef button = Exchange::ExchangeArtButton(c.art, "Accept", [] {});
        EXPECT_EQ(button->Name(), c.art);
        EXPECT_TRUE(button->HasClass("exchange-art-button"));
        EXPECT_EQ(button->Tooltip(), "Accept");
        EXPECT_EQ(button->Text(), c.text) << c.art;
        EXPECT_EQ(ArtWidth(*button), c.normal) << c.art;
        Send<ui::PointerDownEvent>(*button);
        EXPECT_EQ(ArtWidth(*button), c.pressed) << c.art;
        Send<ui::PointerUpEvent>(*button);
        EXPECT_EQ(ArtWidth(*button), c.normal) << c.art;
        // Pressed a second time, because the release above already restored the normal art and a
        // lost capture would have nothing to undo.
        Send<ui::PointerDownEvent>(*button);
        Send<ui::PointerCaptureOutEvent>(*button);
        EXPECT_EQ(ArtWidth(*button), c.normal) << c.art << ": a lost capture releases the art too";
    }
}

TEST_F(ExchangeArtButtonTest, AClickRunsTheActionAndGoesNoFurther) {
    int actions = 0;
    int reachedParent = 0;
    auto parent = std::make_shared<ui::Element>();
    // Counts the clicks that bubble up from the button.
    parent->RegisterCallback<ui::ClickEvent>([&](ui::ClickEvent&) { ++reachedParent; });
    const ButtonRef button = Exchange::ExchangeArtButton("accept", "Accept", [&] { ++actions; });
    parent->Add(button);
    Send<ui::ClickEvent>(*button);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(reachedParent, 0);
}

}  // namespace
}  // namespace quorvel
