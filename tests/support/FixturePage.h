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
// of four coloured quadrants, a circle drawn by the painter, a clipping box whose child overflows it, and a
// half-transparent veil. Its constants say where each thing is, in panel pixels.
class FixturePage {
public:
    static constexpr ui::Color Page = {0.125f, 0.19f, 0.25f, 1};  // #203040
    static constexpr ui::Color Header = {0.75f, 0.19f, 0.19f, 1};
    static constexpr ui::Color ButtonFill = {0.19f, 0.63f, 0.31f, 1};
    static constexpr ui::Color Circle = {1, 0.85f, 0, 1};
    static constexpr ui::Color Overflowing = {0.8f, 0, 0.8f, 1};
    static constexpr ui::Color Veil = {1, 1, 1, 0.5f};

    static constexpr ui::Rect HeaderRect{0, 0, 1280, 80};
    static constexpr ui::Rect TitleRect{24, 16, 600, 48};
    static constexpr ui::Rect ButtonRect{100, 200, 240, 80};
    static constexpr ui::Rect ImageRect{400, 200, 128, 128};
    static constexpr ui::Rect CircleRect{600, 200, 200, 200};  // circle of radius 80 at its centre
    static constexpr ui::Rect ClipRect{900, 200, 200, 200};    // its child reaches 50 px past every side
    static constexpr ui::Rect VeilRect{100, 500, 300, 100};

    // Builds the page in the panel's root.
    explicit FixturePage(ui::Panel& panel);

    ui::Button& Button() { return *button_; }
    int Clicks() const { return clicks_; }

private:
    std::shared_ptr<ui::Texture> quadrants_;
    std::shared_ptr<ui::Button> button_;
    int clicks_ = 0;
};

}  // namespace quorvel
