#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/LayoutEngine.h"
#include "platform/ui/StyleEngine.h"

namespace quorvel {
class Time;
}

namespace quorvel::ui {

class DrawList;
class ScheduledItem;
class TextEngine;

// One pointer sample from the platform. Pointer 0 is the mouse (it keeps hovering after release); other ids
// are touches, which stop hovering when lifted.
struct PointerInput {
    static constexpr int MousePointer = 0;

    int pointerId = 0;
    int button = 0;        // 0 primary, 1 secondary, 2 middle
    Vec2 screenPosition;   // pixels, origin bottom-left
    double timestamp = 0;  // seconds
};

// The root of a UI document: owns the root element, scales the panel to the screen, dispatches input,
// runs scheduled callbacks and brings style and layout up to date once per frame.
//
// Scaling: the panel keeps a reference resolution; the scale is a blend, in log space, between the
// width ratio and the height ratio of the screen to it (match 0 follows width, 1 height), and the panel's
// size in panel pixels is the screen size divided by that scale.
class Panel {
public:
    explicit Panel(Vec2 screenSize = {1280, 720}, Vec2 referenceResolution = {1280, 720}, float match = 0.5f);
    ~Panel();
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    Element& Root() { return *root_; }
    const std::shared_ptr<Element>& RootShared() { return root_; }

    // --- scaling and coordinates ---
    void SetScreenSize(Vec2 pixels);
    void SetReferenceResolution(Vec2 resolution, float match);
    Vec2 ScreenSize() const { return screenSize_; }
    float Scale() const { return scale_; }
    Vec2 Size() const { return {screenSize_.x / scale_, screenSize_.y / scale_}; }
    Vec2 ScreenToPanel(Vec2 screen) const;
    Vec2 PanelToScreen(Vec2 panel) const;

    // Topmost element under a panel point whose picking mode is Position (children ignored with their parent
    // undisplayed or hidden); the root itself when nothing else is hit, null outside the panel.
    Element* Pick(Vec2 panelPoint) const;

    // --- input entry points (screen coordinates) ---
    void PointerDown(const PointerInput& input);
    void PointerMove(const PointerInput& input);
    void PointerUp(const PointerInput& input);
    void PointerCancel(const PointerInput& input);
    void Wheel(Vec2 screenPosition, Vec2 delta);
    void KeyDown(const KeyInput& input);
    void KeyUp(const KeyInput& input);
    void TextInput(std::string_view utf8);

    // --- capture and focus ---
    Element* PointerCapture(int pointerId) const;
    // Gives (or with null, releases) the capture; the previous holder gets PointerCaptureOutEvent.
    void CapturePointer(int pointerId, Element* element);
    Element* FocusedElement() const { return focused_; }
    void SetFocus(Element* element);
    // The on-screen keyboard: called with the request when a text input takes focus, with null when none has.
    void SetKeyboardHandler(std::function<void(const KeyboardRequest*)> handler);
    // Controls call this when what they want of the keyboard changes while focused.
    void RefreshKeyboard();
    // Whether the on-screen keyboard is asked for now.
    bool KeyboardShown() const { return keyboardShown_.has_value(); }

    // --- frame ---
    // Runs due scheduled callbacks, then style and layout. `time` is the real time in seconds.
    void Update(double time);
    // Once per frame from the engine: the frame's unscaled time.
    void Update(const Time& time);
    double Now() const { return now_; }
    void BuildDrawList(DrawList& list);
    // Something visible changed since the last BuildDrawList.
    bool NeedsRepaint() const { return repaint_; }
    void MarkRepaint() { repaint_ = true; }

    StyleEngine& Styles() { return styles_; }
    const LayoutEngine& Layout() const { return layout_; }
    // Every text measured with the previous engine is measured again with this one.
    void SetTextEngine(TextEngine* engine);
    TextEngine* Text() const { return text_; }

private:
    friend class Element;
    friend class ScheduledItem;

    struct PointerState {
        std::weak_ptr<Element> capture;
        std::weak_ptr<Element> hover;
        std::weak_ptr<Element> pressed;  // target of the last down, for click
        Vec2 position;
        int buttons = 0;
    };
    struct ClickState {
        std::weak_ptr<Element> target;
        Vec2 position;
        double time = -1e9;
        int count = 0;
    };

    void UpdateScale();
    void ElementDetaching(Element& element);
    void ElementDisabled(Element& element);
    void AddScheduled(std::shared_ptr<ScheduledItem> item);
    void RemoveScheduled(ScheduledItem* item);
    void RunScheduled();

    template <class E>
    void FillPointer(E& event, int pointerId, const PointerState& state, const PointerInput& input);
    PointerState& Pointer(const PointerInput& input, Vec2& delta);
    Element* PointerTarget(const PointerState& state) const;
    void UpdateHover(int pointerId, Element* hovered, const PointerInput& input);
    void EndPointer(int pointerId, const PointerInput& input);

    std::shared_ptr<Element> root_;
    Vec2 screenSize_;
    Vec2 reference_;
    float match_;
    float scale_ = 1;
    double now_ = 0;
    bool repaint_ = true;

    std::map<int, PointerState> pointers_;
    int primaryPointer_ = -1;
    ClickState click_;
    Element* focused_ = nullptr;
    std::function<void(const KeyboardRequest*)> keyboard_;
    std::optional<KeyboardRequest> keyboardShown_;

    std::vector<std::shared_ptr<ScheduledItem>> scheduled_;
    std::vector<std::shared_ptr<ScheduledItem>> running_;  // RunScheduled's copy, kept for its capacity
    StyleEngine styles_;
    LayoutEngine layout_;
    TextEngine* text_ = nullptr;
};

}  // namespace quorvel::ui
