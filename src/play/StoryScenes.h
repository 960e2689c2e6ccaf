#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/UiRefs.h"

namespace quorvel {

class MobileApp;

// Story scenes: slides shown over the world. Loading and playing a scene come with the story scenes; until then
// none opens.
class StoryScenes {
public:
    struct StorySlide {
        std::string Text;
    };

    explicit StoryScenes(MobileApp& app) : app_(app) {}

    std::vector<StorySlide> storySlides;
    ElementRef storyOverlay;
    std::optional<double> storyPausedAt;
    double storySlideStarted = 0;

    bool StoryOpen() const { return storyOverlay != nullptr; }
    void CloseStoryScene();
    void OpenStoryScene(std::int32_t id) {}
    // True while a scene is showing: the world's per-frame work stops there for the frame.
    bool UpdateStoryScene(double now) { return StoryOpen(); }

private:
    [[maybe_unused]] MobileApp& app_;
};

}  // namespace quorvel
