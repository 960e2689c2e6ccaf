#include "app/MobileGameWindows.h"

#include "app/MobileUi.h"
#include "platform/ui/Element.h"

namespace quorvel {

void MobileGameWindows::Attach(ElementRef page) {
    page_ = std::move(page);
    for (const std::string_view path : {MenuStyleSheet, SkillsStyleSheet}) {
        if (auto sheet = MobileUi::LoadStyleSheet(path)) page_->AddStyleSheet(std::move(sheet));
    }
}

void MobileGameWindows::Close() {
    if (!overlay_) return;
    const GameMenuPanel closing = panel_;
    closePanel_(closing);
    overlay_.reset();
    panel_ = GameMenuPanel::None;
}

}  // namespace quorvel
