/*
 * Plays the built-in story scenes in a headless app and checks their slides, fades, music, texts
 * and the end reported to the server. A scene packet opens the overlay, and the frames after it
 * move it on by the clock, so the tests advance time to chosen moments and read the state there.
 * Messages to the server are read from the connection's record, and music from a sink set on the
 * world audio. The last test calls the slide reader directly, without a packet.
 */
#include "play/StoryScenes.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileLanguage.h"
#include "app/MobilePage.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "support/HeadlessApp.h"
#include "world/MobileWorldAudio.h"

namespace quorvel {
namespace {

using Channel = MobileWorldAudio::Channel;
using Action = MobileWorldAudio::Action;

// Our built-in scenes: 1 has three slides (pictures 1, 1, 2) in English and French, 2 one slide without picture
// in English only.
class StoryScenesTest : public ::testing::Test {
protected:
    StoryScenesTest() {
        connection = &headless.EnterWorld(Player);
        // Keeps only tracks started on the story channel, so other sounds cannot disturb the lists
        // compared below.
        App().worldAudio->SetSink([this](const MobileWorldAudio::SoundEvent& event) {
            if (event.Source == Channel::Story && event.What == Action::Play) storyTracks.push_back(event.Number);
        });
    }

    static constexpr std::int32_t Player = 77;
    MobileApp& App() { return headless.App(); }
    StoryScenes& Story() { return *App().storyScenes; }
    void Receive(const std::string& line) {
        connection->Receive(line);
        headless.Step();
    }
    float Opacity(ui::Element& element) {
        const ui::StyleValue* value = element.Style().Get(ui::PropertyId::Opacity);
        // No opacity set on the element means it is fully opaque.
        return value ? std::get<float>(*value) : 1;
    }
    // Counts instead of searching, so an end sent twice is noticed too.
    int Ends(std::int32_t id) {
        return static_cast<int>(std::ranges::count(connection->sent, "guri 3 " + std::to_string(id)));
    }

    HeadlessApp headless;
    RecordingConnection* connection = nullptr;
    std::vector<std::int32_t> storyTracks;
};

TEST_F(StoryScenesTest, SlidesLastFourSecondsWithHalfSecondFadesAndTheEndGoesToTheServer) {
    Receive("scene 1");
    ASSERT_TRUE(Story().StoryOpen());
    ASSERT_EQ(Story().storySlides.size(), 3u);
    EXPECT_EQ(Story().storySlides[0].Picture, Story().storySlides[1].Picture) << "one texture, shared";
    EXPECT_EQ(Story().storyCaption->Text(), "Long ago, the Greenhill Field was a sea of light.");
    EXPECT_EQ(App().pages->Root().Query("story-scene"), Story().storyOverlay.get()) << "over the whole page";
    EXPECT_TRUE(App().worldAudio->worldAudioPausedForStory);
    EXPECT_EQ(storyTracks, std::vector<std::int32_t>{56});

    // A slide starts with the frame that finds the previous one over; frames land on these moments.
    struct Moment {
        double at;  // seconds since the scene opened
        int slide;
        float caption, picture;
    };
    // A fade takes half a second, so 0.25 s after a slide's start or before its end the opacity is
    // 0.25 / 0.5 = 0.5. The caption fades at every change of slide, the picture only when the
    // neighbouring slide has a different one.
    const Moment moments[] = {
        {0.25, 0, 0.5f, 0.5f},  // fading in; nothing before the first slide
        {2.0, 0, 1, 1},
        {3.75, 0, 0.5f, 1},  // the next slide has the same picture: it stays
        {4.0, 1, 0, 1},
        {4.25, 1, 0.5f, 1},
        {7.75, 1, 0.5f, 0.5f},  // the last slide's picture differs
        {8.0, 2, 0, 0},
        {8.25, 2, 0.5f, 0.5f},
        {11.75, 2, 0.5f, 0.5f},
    };
    // Taken once, because the field moves on with each slide while the moments count from the
    // opening.
    const double opened = Story().storySlideStarted;
    for (const Moment& moment : moments) {
        // Advancing to an absolute moment keeps rounding from adding up. The extra microsecond
        // puts the frame just past a limit, so at 4.0 the first slide is already over.
        headless.Advance(opened + moment.at + 1e-6 - headless.Now());
        SCOPED_TRACE(moment.at);
        ASSERT_TRUE(Story().StoryOpen());
        EXPECT_EQ(Story().storySlide, moment.slide);
        EXPECT_NEAR(Opacity(*Story().storyCaption), moment.caption, 1e-3);
        EXPECT_NEAR(Opacity(*Story().storyPicture), moment.picture, 1e-3);
    }
    EXPECT_EQ(storyTracks, (std::vector<std::int32_t>{56, 68})) << "the last slide's music";
    EXPECT_EQ(Ends(1), 0);
    // Three slides of four seconds end at 12 s; at 11.75 s nothing had been sent yet.
    headless.Advance(opened + 12.0 + 1e-6 - headless.Now());
    EXPECT_FALSE(Story().StoryOpen());
    EXPECT_EQ(App().pages->Root().Query("story-scene"), nullptr);
    EXPECT_EQ(Ends(1), 1);
    EXPECT_FALSE(App().worldAudio->worldAudioPausedForStory);
}

TEST_F(StoryScenesTest, TheOpenSceneIsKeptAnotherReplacesItWithoutItsEnd) {
    Receive("scene 1");
    headless.Advance(2);
    Receive("scene 1");
    // Two seconds are still inside the first slide, so the slide number alone would not reveal a
    // restart; the start time does.
    EXPECT_EQ(Story().storySlide, 0);
    EXPECT_NEAR(headless.Now() - Story().storySlideStarted, 2, 0.05) << "not restarted";
    Receive("scene 404");
    EXPECT_EQ(Story().storyId, 1) << "a scene without text changes nothing";
    Receive("scene 2");
    EXPECT_EQ(Story().storyId, 2);
    EXPECT_EQ(Ends(1), 0);
    EXPECT_EQ(storyTracks, (std::vector<std::int32_t>{56, 68})) << "one slide plays the end music at once";
    EXPECT_EQ(Story().storyPicture->GetTexture(), nullptr);
    // 3.9 s lie within the only slide's four seconds, and 3.9 + 0.11 = 4.01 s are past them.
    headless.Advance(3.9);
    EXPECT_TRUE(Story().StoryOpen());
    headless.Advance(0.11);
    EXPECT_FALSE(Story().StoryOpen());
    EXPECT_EQ(Ends(2), 1);
}

TEST_F(StoryScenesTest, AFrenchPlayerGetsTheFrenchTextOrElseTheEnglishOne) {
    MobileLanguage::Select("fr");
    Receive("scene 1");
    EXPECT_EQ(Story().storyCaption->Text(), "Il y a bien longtemps, le champ de Greenhill était une mer de lumière.");
    // Scene 2 has no French text, so the caption falls back to English instead of the scene being
    // dropped.
    Receive("scene 2");
    EXPECT_EQ(Story().storyCaption->Text(), "The road goes on, and so does the story.");
    // The language is chosen through a static call and not through this fixture's app, so it is
    // set back for the tests that follow.
    MobileLanguage::Select("en");
}

TEST_F(StoryScenesTest, APauseHoldsTheSlideWhereItWas) {
    Receive("scene 1");
    headless.Advance(3);
    headless.Runner().GetEngine().DeliverPause(true);
    // A minute would end the whole scene if the clock counted during the pause.
    headless.Advance(60);
    EXPECT_EQ(Story().storySlide, 0);
    headless.Runner().GetEngine().DeliverPause(false);
    headless.Advance(0.5);
    EXPECT_EQ(Story().storySlide, 0) << "3.5 s of the slide have passed";
    // 3 + 0.5 + 0.6 = 4.1 s of running time, just past the first slide's end.
    headless.Advance(0.6);
    EXPECT_EQ(Story().storySlide, 1);
}

TEST_F(StoryScenesTest, CaptionsScaleWithTheWidthAndCentreWithoutPicture) {
    Receive("scene 2");
    ui::Element& overlay = *Story().storyOverlay;
    struct Case {
        float width;
        float font;
    };
    // The size fits a fortieth of the width: 1600 / 40 = 40 and 1200 / 40 = 30. For 480 that would
    // be 12, which is raised to 16.
    for (const Case c : {Case{1600, 40}, Case{480, 16}, Case{1200, 30}}) {
        // With the right edge released, the width set next decides the overlay's size.
        overlay.Style().SetRight(ui::Length::Auto());
        overlay.Style().SetWidth(ui::Length::Px(c.width));
        headless.Step();
        App().panel->Update(headless.Now());
        // Comes after the layout pass, so that it works with the new width and not the previous
        // one.
        Story().UpdateStoryGeometry();
        const ui::StyleValue* font = Story().storyCaption->Style().Get(ui::PropertyId::FontSize);
        ASSERT_NE(font, nullptr);
        EXPECT_FLOAT_EQ(std::get<ui::Length>(*font).value, c.font) << c.width;
    }
    EXPECT_EQ(std::get<ui::Length>(*Story().storyCaption->Style().Get(ui::PropertyId::Bottom)).value, 0)
        << "no picture: the caption fills the screen";
}

TEST(StorySlidesTest, LinesWithoutAPictureNumberAreSkippedAndAMissingPictureDropsTheScene) {
    HeadlessApp headless;
    // A slide is a picture number, a tab and the caption. The first line has no tab and the second
    // no number, so both are skipped; 0 means a slide without picture, and the carriage returns at
    // the line's end are not part of the caption.
    const auto slides = StoryScenes::ReadStorySlides("no tab here\nword\tcaption\n0\tCentred\r\r\n1\tWith picture\n");
    ASSERT_TRUE(slides);
    ASSERT_EQ(slides->size(), 2u);
    EXPECT_EQ((*slides)[0].Text, "Centred");
    EXPECT_EQ((*slides)[0].Picture, nullptr);
    EXPECT_NE((*slides)[1].Picture, nullptr);
    EXPECT_EQ((*slides)[1].Text, "With picture");
    // Unlike a malformed line, which costs only itself, a number without a picture rejects the
    // whole scene, including the good first slide.
    EXPECT_FALSE(StoryScenes::ReadStorySlides("0\tFirst\n7\tThere is no picture 7\n"));
}

}  // namespace
}  // namespace quorvel
