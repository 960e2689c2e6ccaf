/*
 * Plays a captioned slide show over the world. OpenStoryScene parses the scene text, drops held
 * input, builds the overlay and shows slide 0; UpdateStoryScene then has to be called with the
 * current time to fade, advance and finally close it. The overlay pointer doubles as the open
 * flag, so the labels and picture exist exactly as long as it does. Times come from the caller's
 * clock, the same one app.Now() reads at opening.
 */
#include "play/StoryScenes.h"

#include <algorithm>
#include <cmath>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileLanguage.h"
#include "app/MobileLocalizedContent.h"
#include "app/MobilePage.h"
#include "app/MobileUi.h"
#include "combat/Skills.h"
#include "content/MobileContentAssets.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/Texture.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "play/Movement.h"
#include "world/MobileWorldAudio.h"

namespace quorvel {

namespace {

// Compares texture pointers, not picture numbers, so two slides match only when they hold the same
// texture object. Two slides without a picture match as well, which is why UpdateStoryScene also
// checks that there is a picture.
bool SamePicture(const StoryScenes::StorySlide& a, const StoryScenes::StorySlide& b) {
    return a.Picture == b.Picture;
}

}  // namespace

std::optional<std::vector<StoryScenes::StorySlide>> StoryScenes::ReadStorySlides(std::string_view text) {
    std::vector<StorySlide> slides;
    for (const std::string& whole : Text::Split(text, '\n')) {
        const std::string_view line = whole;
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) continue;
        const auto picture = Text::TryParseInt(line.substr(0, tab));
        // A first field that is no number skips the line, while 0 or a negative number gives a
        // slide with a caption only.
        if (!picture) continue;
        std::string_view caption = line.substr(tab + 1);
        while (caption.ends_with('\r')) caption.remove_suffix(1);
        StorySlide slide{std::string(caption), nullptr};
        if (*picture > 0) {
            slide.Picture = MobileContentAssets::LoadBuiltInTexture(std::string(StoryArt) + std::to_string(*picture));
            // One missing picture rejects the whole scene, not just its slide.
            if (!slide.Picture) return std::nullopt;
        }
        slides.push_back(std::move(slide));
    }
    return slides;
}

std::shared_ptr<const std::string> StoryScenes::FindStoryText(std::int32_t id) const {
    if (auto text = MobileLocalizedContent::Story(id)) return text;
    const std::string base = std::string(StoryArt) + std::to_string(id);
    if (MobileLanguage::IsFrench()) {
        if (auto text = MobileContentAssets::LoadBuiltIn(base + "-FR", AssetType::Text)) return text;
    }
    return MobileContentAssets::LoadBuiltIn(base + "-EN", AssetType::Text);
}

void StoryScenes::OpenStoryScene(std::int32_t id) {
    // Asking again for the running scene changes nothing, so its slide and timer are kept.
    if (id <= 0 || (StoryOpen() && id == storyId)) return;
    const auto text = FindStoryText(id);
    if (!text) return;
    // The running scene is closed only once the new text is found; if its slides then cannot be
    // read, no scene is left showing. Closing also clears storySlides and storyId, so both have to
    // be set after this.
    CloseStoryScene();
    auto slides = ReadStorySlides(*text);
    if (!slides || slides->empty()) return;
    storySlides = std::move(*slides);

    MobileApp& app = app_;
    app.gameWindows->Close();
    // The stick, the repeating and pending attacks and the walk route are cleared here, so none of
    // them is still set while the overlay covers the world.
    if (app.movement->joystickPointer >= 0) app.movement->ReleaseJoystick(app.movement->joystickPointer);
    app.skills->repeatingAttack.reset();
    app.skills->pendingAttack.reset();
    app.movement->walkRoute.reset();

    storyId = id;
    storySlide = 0;
    storyPausedAt.reset();

    storyOverlay = MobileUi::Element("world-tap");
    storyOverlay->SetName("story-scene");
    storyOverlay->Style().SetBackgroundColor(ui::Color{0, 0, 0, 1});
    storyOverlay->Style().SetOverflow(ui::Overflow::Hidden);
    storyPicture = std::make_shared<ui::Image>();
    storyPicture->SetName("story-picture");
    storyPicture->SetPickingMode(ui::PickingMode::Ignore);
    storyPicture->SetScaleMode(ui::ScaleMode::Stretch);
    storyPicture->Style().SetPosition(ui::Position::Absolute);
    storyPicture->Style().SetLeft(ui::Length::Px(0));
    storyPicture->Style().SetRight(ui::Length::Px(0));
    storyCaptionShadow = MobileUi::PlainText("", "story-caption-shadow");
    storyCaption = MobileUi::PlainText("", "story-caption");
    storyCaption->SetName("story-caption");
    // EachCaption dereferences both labels, so it can run only after both have been created.
    EachCaption([](ui::Label& label) {
        label.SetPickingMode(ui::PickingMode::Ignore);
        ui::InlineStyle& caption = label.Style();
        caption.SetPosition(ui::Position::Absolute);
        caption.SetLeft(ui::Length::Percent(5));
        caption.SetRight(ui::Length::Percent(5));
        caption.SetWhiteSpace(ui::WhiteSpace::Normal);
        caption.SetTextAlign(ui::TextAlign::Center);
        caption.SetVerticalAlign(ui::TextVerticalAlign::Middle);
    });
    storyCaption->Style().SetColor(ui::Color{1, 1, 1, 1});
    storyCaptionShadow->Style().SetColor(ui::Color{1 / 3.0f, 1 / 3.0f, 1 / 3.0f, 1});
    storyCaptionShadow->Style().SetTranslate(ui::Length::Px(1), ui::Length::Px(1));
    // The adding order is the drawing order: picture, then shadow, then caption on top.
    storyOverlay->Add(storyPicture);
    storyOverlay->Add(storyCaptionShadow);
    storyOverlay->Add(storyCaption);
    storyOverlay->RegisterCallback<ui::GeometryChangedEvent>([this](ui::GeometryChangedEvent&) { UpdateStoryGeometry(); });
    app.pages->AddFullscreenOverlay(storyOverlay);

    app.worldAudio->PauseForStory(true);
    // A scene of one slide begins on its last slide, so it gets the closing music at once;
    // UpdateStoryScene switches the music only when it advances.
    app.worldAudio->PlayStoryMusic(storySlides.size() == 1 ? LastSlideMusicKey : StoryMusicKey);
    ShowStorySlide(app.Now());
}

void StoryScenes::ShowStorySlide(double now) {
    storySlideStarted = now;
    const StorySlide& slide = storySlides[static_cast<std::size_t>(storySlide)];
    EachCaption([&](ui::Label& label) {
        label.SetText(slide.Text);
        label.Style().SetOpacity(0);
    });
    storyPicture->SetTexture(slide.Picture);
    // When the previous slide shares this picture, it starts fully visible instead of flashing to
    // black for a moment.
    const bool kept = storySlide > 0 && SamePicture(storySlides[static_cast<std::size_t>(storySlide) - 1], slide);
    storyPicture->Style().SetOpacity(kept ? 1 : 0);
    // The layout depends on whether the slide has a picture, and a slide change alone does not
    // resize the overlay, so it is worked out again here.
    UpdateStoryGeometry();
}

bool StoryScenes::UpdateStoryScene(double now) {
    if (!StoryOpen()) return false;
    // A paused scene still blocks the world but neither fades nor advances. Slide time is measured
    // from storySlideStarted, so a resume has to move that forward by the length of the pause to
    // continue at the same point.
    if (storyPausedAt) return true;
    double t = now - storySlideStarted;
    if (t >= SlideSeconds) {
        // At most one slide is passed per call and the next one starts at now, so a long frame
        // cannot skip a slide.
        ++storySlide;
        if (storySlide >= static_cast<std::int32_t>(storySlides.size())) {
            // Closing resets storyId to 0, so the id is copied first for the message to the
            // server.
            const std::int32_t ended = storyId;
            CloseStoryScene();
            app_.SendGame(Text::Format("guri 3 {0}", ended));
            return true;
        }
        if (storySlide == static_cast<std::int32_t>(storySlides.size()) - 1) {
            app_.worldAudio->PlayStoryMusic(LastSlideMusicKey);
        }
        ShowStorySlide(now);
        t = 0;
    }
    // Rises over the first half second and falls over the last: t = 0.25 gives 0.5, t = 2 gives 1
    // and t = 3.75 gives 0.5. The factor 2 is 1 / FadeSeconds, so the two must change together.
    const float fade = static_cast<float>(std::clamp(2 * std::min(t, SlideSeconds - t), 0.0, 1.0));
    EachCaption([fade](ui::Label& label) { label.Style().SetOpacity(fade); });
    const auto index = static_cast<std::size_t>(storySlide);
    const StorySlide& slide = storySlides[index];
    // While fading in, the previous slide matters; afterwards the next one does. In the middle of
    // a slide the choice has no effect, because fade is 1 there.
    const StorySlide* neighbour = t < FadeSeconds ? (index > 0 ? &storySlides[index - 1] : nullptr)
                                                  : (index + 1 < storySlides.size() ? &storySlides[index + 1] : nullptr);
    const bool kept = slide.Picture && neighbour && SamePicture(*neighbour, slide);
    storyPicture->Style().SetOpacity(kept ? 1 : fade);
    return true;
}

void StoryScenes::UpdateStoryGeometry() {
    if (!storyOverlay) return;
    const float width = storyOverlay->LayoutRect().width, height = storyOverlay->LayoutRect().height;
    // Before the first layout the overlay has no size; the geometry callback runs this again once
    // it has one.
    if (width <= 0 || height <= 0) return;
    // Scales from 20 px at a width of 800, but never below 16: a width of 1600 gives 40, and 640
    // or less gives 16.
    const float font = std::max(16.0f, width * 20 / 800);
    EachCaption([font](ui::Label& label) { label.Style().SetFontSize(font); });
    const std::shared_ptr<const ui::Texture>& texture = storyPicture->GetTexture();
    if (texture && texture->Height() > 0) {
        // Picture heights are relative to a screen 600 high: on a 900 px overlay a 400 px texture
        // becomes 600 px high and starts at 150.
        const float pictureHeight = height * static_cast<float>(texture->Height()) / 600;
        storyPicture->Style().SetHeight(ui::Length::Px(pictureHeight));
        storyPicture->Style().SetTop(ui::Length::Px((height - pictureHeight) / 2));
        EachCaption([height](ui::Label& label) {
            label.Style().SetTop(ui::Length::Auto());
            // The bottom edge is fixed and the top is free, so a wrapped caption grows upwards. A
            // height of 900 puts it 100 px above the lower edge.
            label.Style().SetBottom(ui::Length::Px(height * 60 / 600 + 10));
        });
    } else {
        storyPicture->Style().SetHeight(ui::Length::Px(0));
        // Without a picture the labels span the full height, and their middle alignment centres
        // the text on the black screen.
        EachCaption([](ui::Label& label) {
            label.Style().SetTop(ui::Length::Px(0));
            label.Style().SetBottom(ui::Length::Px(0));
        });
    }
}

void StoryScenes::CloseStoryScene() {
    if (storyOverlay) storyOverlay->RemoveFromHierarchy();
    storyOverlay.reset();
    storyPicture.reset();
    storyCaption.reset();
    storyCaptionShadow.reset();
    storyId = 0;
    storySlides.clear();
    storyPausedAt.reset();
    if (app_.worldAudio) {
        app_.worldAudio->StopStoryMusic();
        app_.worldAudio->PauseForStory(false);
    }
}

}  // namespace quorvel
