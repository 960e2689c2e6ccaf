/*
 * Feeds hand-built SDL events to a DesktopInput and checks what the ui::Panel behind it delivers
 * to one focusable box. The fixture's callbacks append pointer, wheel, key and text events to its
 * members, and the tests read those records after sending their events. The input is judged only
 * by what reaches the box, so a change in layout or hit testing can fail these tests as well as a
 * change in the translation.
 */
#include "platform/device/DesktopInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/ui/Panel.h"

namespace quorvel {
namespace {

using ui::Vec2;

// Common form of the pointer events. One vector of these keeps the order across event types, which
// a vector for each type would lose.
struct Seen {
    std::string kind;
    int pointerId = 0;
    int button = 0;
    Vec2 position;
};

// A 1280 x 720 panel (scale 1 on a 1280 x 720 screen) with a focusable box at (100, 100), 200 x 100.
class DesktopInputTest : public ::testing::Test {
protected:
    DesktopInputTest() {
        box_ = std::make_shared<ui::Element>();
        box_->Style().SetPosition(ui::Position::Absolute);
        box_->Style().SetLeft(100);
        box_->Style().SetTop(100);
        box_->Style().SetWidth(200);
        box_->Style().SetHeight(100);
        box_->SetFocusable(true);
        panel_.Root().Add(box_);
        // The inner lambda is generic, so one recorder fits the four event types it is registered
        // for; each must have pointerId, button and position. It keeps the bare kind pointer,
        // which is fine for string literals.
        auto record = [this](const char* kind) {
            return [this, kind](auto& e) { seen_.push_back({kind, e.pointerId, e.button, e.position}); };
        };
        box_->RegisterCallback<ui::PointerDownEvent>(record("down"));
        box_->RegisterCallback<ui::PointerMoveEvent>(record("move"));
        box_->RegisterCallback<ui::PointerUpEvent>(record("up"));
        box_->RegisterCallback<ui::ClickEvent>(record("click"));
        box_->RegisterCallback<ui::WheelEvent>([this](ui::WheelEvent& e) { wheel_.push_back(e.delta); });
        box_->RegisterCallback<ui::KeyDownEvent>([this](ui::KeyDownEvent& e) { keys_.push_back(e.input); });
        box_->RegisterCallback<ui::TextInputEvent>([this](ui::TextInputEvent& e) { text_ += e.text; });
        panel_.Update(0);
        // With 1 as the second argument a mouse point equals a screen pixel; the high-density test
        // passes 2.
        input_.SetScreen({1280, 720}, {1, 1});
    }

    void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event event{};
        event.type = type;
        // SDL_Event is a union, so only the member that belongs to the type may be filled. A
        // motion event ignores the button argument.
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.x = x;
            event.button.y = y;
            event.button.button = button;
        }
        input_.Handle(event, 1.0);
    }

    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event event{};
        event.type = type;
        // SDL gives touch positions as fractions of the window, unlike mouse points: 0.125 x 1280
        // is 160 and 0.25 x 720 is 180.
        event.tfinger.fingerId = id;
        event.tfinger.x = x;
        event.tfinger.y = y;
        input_.Handle(event, 1.0);
    }

    ui::Panel panel_;
    std::shared_ptr<ui::Element> box_;
    // Takes panel_, so it must stay declared after it: members are built in order of declaration
    // and destroyed in reverse.
    DesktopInput input_{panel_};
    std::vector<Seen> seen_;
    std::vector<Vec2> wheel_;
    std::vector<ui::KeyInput> keys_;
    std::string text_;
};

TEST_F(DesktopInputTest, MouseIsPointerZeroAndAClickArrivesAsDownUpClick) {
    Mouse(SDL_MOUSEMOTION, 150, 120);
    Mouse(SDL_MOUSEBUTTONDOWN, 150, 120);
    // Released 2 points right of and 1 below the press, still inside the box: this counts as a
    // click.
    Mouse(SDL_MOUSEBUTTONUP, 152, 121);
    ASSERT_EQ(seen_.size(), 4u);
    EXPECT_EQ(seen_[0].kind, "move");
    EXPECT_EQ(seen_[1].kind, "down");
    EXPECT_EQ(seen_[2].kind, "up");
    EXPECT_EQ(seen_[3].kind, "click");
    EXPECT_EQ(seen_[1].pointerId, 0);
    EXPECT_EQ(seen_[1].button, 0);
    // Window points (top-left origin) land on the same panel point.
    EXPECT_EQ(seen_[1].position, (Vec2{150, 120}));
}

TEST_F(DesktopInputTest, MouseButtonsMapToPrimarySecondaryMiddle) {
    Mouse(SDL_MOUSEBUTTONDOWN, 150, 150, SDL_BUTTON_RIGHT);
    Mouse(SDL_MOUSEBUTTONDOWN, 150, 150, SDL_BUTTON_MIDDLE);
    ASSERT_EQ(seen_.size(), 2u);
    // SDL numbers middle 2 and right 3, while the panel has right as 1 and middle as 2.
    // Subtracting one from SDL's number would swap the two.
    EXPECT_EQ(seen_[0].button, 1);
    EXPECT_EQ(seen_[1].button, 2);
}

TEST_F(DesktopInputTest, HighDensityWindowsScaleMousePoints) {
    panel_.SetScreenSize({2560, 1440});
    panel_.Update(0);
    input_.SetScreen({2560, 1440}, {2, 2});
    // Point 150 is pixel 300 on this screen, and a panel twice as dense brings it back to 150.
    Mouse(SDL_MOUSEBUTTONDOWN, 150, 120);
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_EQ(seen_[0].position, (Vec2{150, 120}));
}

TEST_F(DesktopInputTest, FingersAreTheirOwnPointersWithSmallReusedIds) {
    Finger(SDL_FINGERDOWN, 9001, 0.125f, 0.25f);  // (160, 180)
    Finger(SDL_FINGERDOWN, 9002, 0.2f, 0.25f);    // (256, 180)
    Finger(SDL_FINGERUP, 9001, 0.125f, 0.25f);
    // Lifting 9001 freed id 1, so 9003 gets 1 and not 3, while 9002 still holds 2. Id 0 stays with
    // the mouse.
    Finger(SDL_FINGERDOWN, 9003, 0.15f, 0.25f);
    // A minimum, since the release may bring a click as well; the last record is read with back()
    // for the same reason.
    ASSERT_GE(seen_.size(), 4u);
    EXPECT_EQ(seen_[0].pointerId, 1);
    EXPECT_EQ(seen_[0].position, (Vec2{160, 180}));
    EXPECT_EQ(seen_[1].pointerId, 2);
    EXPECT_EQ(seen_[2].kind, "up");
    EXPECT_EQ(seen_[2].pointerId, 1);
    EXPECT_EQ(seen_.back().kind, "down");
    EXPECT_EQ(seen_.back().pointerId, 1);
}

TEST_F(DesktopInputTest, WheelScrollsWhereTheMouseIsTowardsTheEndWhenRolledBack) {
    // The wheel event below is sent without a position, so this move is what puts the pointer over
    // the box.
    Mouse(SDL_MOUSEMOTION, 150, 150);
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.preciseY = -1;  // rolled towards the user
    input_.Handle(event, 1.0);
    ASSERT_EQ(wheel_.size(), 1u);
    EXPECT_EQ(wheel_[0], (Vec2{0, 1}));
}

TEST_F(DesktopInputTest, KeysAndCommittedTextGoToTheFocusedElement) {
    panel_.SetFocus(box_.get());
    const std::pair<SDL_Keycode, ui::Key> cases[] = {
        {SDLK_RETURN, ui::Key::Enter},         {SDLK_BACKSPACE, ui::Key::Backspace}, {SDLK_LEFT, ui::Key::Left},
        {SDLK_KP_ENTER, ui::Key::KeypadEnter}, {SDLK_AC_BACK, ui::Key::Back},        {SDLK_a, ui::Key('a')},
    };
    for (auto [code, key] : cases) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = code;
        event.key.keysym.mod = KMOD_LSHIFT;
        input_.Handle(event, 1.0);
        // Stops the test here if nothing arrived, as back() on an empty vector is undefined.
        ASSERT_FALSE(keys_.empty());
        EXPECT_EQ(keys_.back().key, key) << code;
        EXPECT_EQ(keys_.back().modifiers, ui::ModifierShift);
    }
    SDL_Event f1{};
    f1.type = SDL_KEYDOWN;
    f1.key.keysym.sym = SDLK_F1;  // nothing the toolkit knows
    input_.Handle(f1, 1.0);
    // F1 must add nothing, so the count is still one for each case.
    EXPECT_EQ(keys_.size(), std::size(cases));

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // SDL's text field is a fixed array of 32 bytes; these five bytes of UTF-8 and their
    // terminator fit, and must come through unchanged.
    std::strcpy(text.text.text, "\xC3\xA9t\xC3\xA9");
    input_.Handle(text, 1.0);
    EXPECT_EQ(text_, "\xC3\xA9t\xC3\xA9");
}

}  // namespace
}  // namespace quorvel
