#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/UiRefs.h"

namespace quorvel {

namespace ui {
class Image;
class Label;
class Texture;
}  // namespace ui

class MobileApp;

// Story scenes: a slide show of captioned pictures over a black screen with its own music, covering the world
// and the HUD. Each slide stays 4 s, captions and pictures fade over half a second, a picture shared by
// neighbouring slides stays up, and the end of the last slide is told to the server ("guri 3 {id}").
class StoryScenes {
public:
    static constexpr std::string_view StoryArt = "Quorvel/StoryScenes/";
    static constexpr double SlideSeconds = 4;
    static constexpr double FadeSeconds = 0.5;
    static constexpr std::int32_t StoryMusicKey = 56;
    static constexpr std::int32_t LastSlideMusicKey = 68;

    struct StorySlide {
        std::string Text;
        std::shared_ptr<const ui::Texture> Picture;  // none for a slide without picture
    };

    explicit StoryScenes(MobileApp& app) : app_(app) {}

    std::vector<StorySlide> storySlides;
    ElementRef storyOverlay;
    std::shared_ptr<ui::Image> storyPicture;
    std::shared_ptr<ui::Label> storyCaption;
    // The caption's shadow, offset by (1, 1) beneath it: the toolkit draws no text shadow of its own.
    std::shared_ptr<ui::Label> storyCaptionShadow;
    std::int32_t storyId = 0;
    std::int32_t storySlide = 0;
    double storySlideStarted = 0;
    std::optional<double> storyPausedAt;

    bool StoryOpen() const { return storyOverlay != nullptr; }
    void OpenStoryScene(std::int32_t id);
    // True while a scene is showing: the world's per-frame work stops there for the frame.
    bool UpdateStoryScene(double now);
    void ShowStorySlide(double now);
    void UpdateStoryGeometry();
    void CloseStoryScene();

    // The slides of a scene text: lines of a picture number, a TAB and the caption; other lines are skipped.
    // None when a named picture does not exist.
    static std::optional<std::vector<StorySlide>> ReadStorySlides(std::string_view text);

private:
    // Applies a change to the caption and to its shadow.
    template <class Change>
    void EachCaption(Change&& change) {
        change(*storyCaptionShadow);
        change(*storyCaption);
    }
    // The scene text in the current language: the content packs, then the built-in text, then the English one.
    std::shared_ptr<const std::string> FindStoryText(std::int32_t id) const;

    MobileApp& app_;
};

}  // namespace quorvel
