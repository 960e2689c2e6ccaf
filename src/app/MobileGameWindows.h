#pragma once

#include <functional>
#include <string_view>
#include <utility>

#include "app/GameMenuPanel.h"
#include "app/UiRefs.h"

namespace quorvel {

// The host of the one open game window over the HUD page, with its tap-outside overlay and close callback.
class MobileGameWindows {
public:
    using ReleaseJoystick = std::function<void()>;
    using ClosePanel = std::function<void(GameMenuPanel)>;

    MobileGameWindows(ReleaseJoystick releaseJoystick, ClosePanel closePanel)
        : releaseJoystick_(std::move(releaseJoystick)), closePanel_(std::move(closePanel)) {}

    GameMenuPanel Panel() const { return panel_; }
    const ElementRef& Page() const { return page_; }
    const ElementRef& Overlay() const { return overlay_; }

    static constexpr std::string_view MenuStyleSheet = "Quorvel/MobileGameMenu";
    static constexpr std::string_view SkillsStyleSheet = "Quorvel/MobileSkills";

    // Windows open over this HUD page from now on; the page gets the game menu's and skills' style sheets.
    void Attach(ElementRef page);
    // An open window is left as it is: callers close it first.
    void Detach() { page_.reset(); }
    // Runs the open window's close hook, then forgets the window.
    void Close();

private:
    ReleaseJoystick releaseJoystick_;
    ClosePanel closePanel_;
    GameMenuPanel panel_ = GameMenuPanel::None;
    ElementRef page_;
    ElementRef overlay_;
};

}  // namespace quorvel
