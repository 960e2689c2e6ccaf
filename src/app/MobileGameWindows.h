#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "app/GameMenuPanel.h"
#include "app/UiRefs.h"

namespace quorvel {

// The host of the one open game window over the HUD page, with its tap-outside overlay and close callback.
// Opening a window closes the one before, so each window's close hook runs exactly once.
class MobileGameWindows {
public:
    using ReleaseJoystick = std::function<void()>;
    using ClosePanel = std::function<void(GameMenuPanel)>;
    using CloseAction = std::function<void()>;

    static constexpr std::string_view MenuStyleSheet = "Quorvel/MobileGameMenu";
    static constexpr std::string_view SkillsStyleSheet = "Quorvel/MobileSkills";

    MobileGameWindows(ReleaseJoystick releaseJoystick, ClosePanel closePanel)
        : releaseJoystick_(std::move(releaseJoystick)), closePanel_(std::move(closePanel)) {}

    // None exactly when nothing is open.
    GameMenuPanel Panel() const { return panel_; }
    const ElementRef& Page() const { return page_; }
    const ElementRef& Overlay() const { return overlay_; }

    // Windows open over this HUD page from now on; the page gets the game menu's and skills' style sheets.
    void Attach(ElementRef page);
    // An open window is left as it is: callers close it first.
    void Detach() { page_.reset(); }
    // A bare overlay over the page for that panel; a tap on the overlay itself (outside what it holds) runs the
    // close action, `Close` without one. The caller fills it. Nothing is opened while detached.
    ElementRef OpenOverlay(GameMenuPanel panel, CloseAction close = nullptr);
    // An overlay this host opened before and closed since, shown again for that panel with what it holds and its
    // close action; false while detached.
    bool ShowOverlay(GameMenuPanel panel, const ElementRef& overlay);
    // An overlay holding a titled "game-window" of that width with a close button; returns the window's body.
    ElementRef OpenWindow(GameMenuPanel panel, std::string title, float width, CloseAction close = nullptr);
    // Lays an overlay out as two shop columns, the window in the first; returns both columns.
    static std::pair<ElementRef, ElementRef> PairShop(ui::Element& overlay, ElementRef window);
    // Runs the open window's close hook while the host still describes it, then takes the overlay away.
    void Close();

private:
    ReleaseJoystick releaseJoystick_;
    ClosePanel closePanel_;
    GameMenuPanel panel_ = GameMenuPanel::None;
    ElementRef page_;
    ElementRef overlay_;
};

}  // namespace quorvel
