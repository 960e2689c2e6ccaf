#include "app/MobileGameWindows.h"

namespace quorvel {

void MobileGameWindows::Close() {
    if (!overlay_) return;
    const GameMenuPanel closing = panel_;
    closePanel_(closing);
    overlay_.reset();
    panel_ = GameMenuPanel::None;
}

}  // namespace quorvel
