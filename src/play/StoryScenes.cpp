#include "play/StoryScenes.h"

namespace quorvel {

void StoryScenes::CloseStoryScene() {
    storyOverlay.reset();
    storySlides.clear();
    storyPausedAt.reset();
}

}  // namespace quorvel
