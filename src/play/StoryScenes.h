#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/UiRefs.h"

namespace quorvel {

class MobileApp;

// Story scenes: slides shown over the world.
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

private:
    MobileApp& app_;
};

}  // namespace quorvel
