#pragma once

#include <memory>

#include "platform/ui/Geometry.h"

namespace quorvel {

namespace ui {
class Button;
class Panel;
class Texture;
}  // namespace ui

// A page that draws one of each kind of UI content at fixed places on a 1280 x 720 panel, for screenshot tests,
// the render benchmark and checks by hand: a header bar with a label, a button that counts its clicks, an image
// of four coloured quadrants, a circle drawn by the painter, a clipping box whose child overflows it, a
// half-transparent veil, and a vertical scroll view scrolled part way down its content, with its scroller
// shown. Its constants say where each thing is, in panel pixels.
class FixturePage {
public:
    static constexpr ui::Color Page = {0.125f, 0.19f, 0.25f, 1};  // #203040
    static constexpr ui::Color Header = {0.75f, 0.19f, 0.19f, 1};
    static constexpr ui::Color ButtonFill = {0.19f, 0.63f, 0.31f, 1};
    static constexpr ui::Color Circle = {1, 0.85f, 0, 1};
    static constexpr ui::Color Overflowing = {0.8f, 0, 0.8f, 1};
    static constexpr ui::Color Veil = {1, 1, 1, 0.5f};
    static constexpr ui::Color ScrollContent = {0.2f, 0.4f, 0.9f, 1};
    static constexpr ui::Color ScrollMarker = {1, 0.5f, 0, 1};
    static constexpr ui::Color ScrollerTrack = {0.3f, 0.3f, 0.3f, 1};
    static constexpr ui::Color ScrollerThumb = {0.85f, 0.85f, 0.85f, 1};

    static constexpr ui::Rect HeaderRect{0, 0, 1280, 80};
    static constexpr ui::Rect TitleRect{24, 16, 600, 48};
    static constexpr ui::Rect ButtonRect{100, 200, 240, 80};
    static constexpr ui::Rect ImageRect{400, 200, 128, 128};
    static constexpr ui::Rect CircleRect{600, 200, 200, 200};  // circle of radius 80 at its centre
    static constexpr ui::Rect ClipRect{900, 200, 200, 200};    // its child reaches 50 px past every side
    static constexpr ui::Rect VeilRect{100, 500, 300, 100};
    // The scroll view's content is ScrollContentHeight tall with a marker band at MarkerRect (content
    // coordinates), scrolled down by ScrollOffset; the scroller, ScrollerWidth wide, lies over its right edge.
    static constexpr ui::Rect ScrollRect{600, 460, 300, 200};
    static constexpr float ScrollContentHeight = 600;
    static constexpr ui::Rect MarkerRect{0, 200, 300, 50};
    static constexpr float ScrollOffset = 150;
    static constexpr float ScrollerWidth = 10;

    // Builds the page in the panel's root and lays it out once, as the scroll view takes its offset within
    // the range layout gives it.
    explicit FixturePage(ui::Panel& panel);

    ui::Button& Button() { return *button_; }
    int Clicks() const { return clicks_; }

private:
    std::shared_ptr<ui::Texture> quadrants_;
    std::shared_ptr<ui::Button> button_;
    int clicks_ = 0;
};

}  // namespace quorvel
