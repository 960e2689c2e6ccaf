#pragma once

#include <memory>

#include "platform/ui/Element.h"

namespace quorvel::ui {

class ScheduledItem;

enum class ScrollViewMode : std::uint8_t { Vertical, Horizontal, VerticalAndHorizontal };
enum class ScrollerVisibility : std::uint8_t { Auto, AlwaysVisible, Hidden };
// What a drag does past the ends: stretch and spring back, or stop there.
enum class TouchScrollBehavior : std::uint8_t { Elastic, Clamped };

// A viewport onto content larger than itself. Children go into Content(); the offset is how far the content
// is scrolled (0 at the top-left, positive towards the end). Dragging with a finger (or the mouse) scrolls
// once the pointer moved past a small threshold: the scroll view then takes the pointer's capture, so a
// button pressed at the start loses its press, and the click that ends the drag reaches nobody. Released
// with speed the content glides on and slows down; past an end it springs back (elastic) or stops (clamped).
// The wheel scrolls too. Animation runs on the panel's clock.
//
// Structure and style classes: "scroll-view" > "scroll-view-viewport" (clips) > "scroll-view-content";
// "scroller scroller-vertical" and "scroller scroller-horizontal" (overlaid on the right and bottom edges)
// > "scroller-thumb".
class ScrollView : public Element {
public:
    static constexpr float DragThreshold = 8;      // panel pixels before a press becomes a drag
    static constexpr float WheelStep = 18;         // panel pixels per wheel unit
    static constexpr float StopSpeed = 1;          // panel pixels per second below which gliding stops
    static constexpr float ElasticSeconds = 0.1f;  // time constant of the spring back

    explicit ScrollView(ScrollViewMode mode = ScrollViewMode::Vertical);
    ~ScrollView() override;
    std::string_view TypeName() const override { return "ScrollView"; }

    Element& Content() const { return *content_; }
    Element& Viewport() const { return *viewport_; }
    Element& VerticalScroller() const { return *vertical_; }
    Element& HorizontalScroller() const { return *horizontal_; }

    ScrollViewMode Mode() const { return mode_; }
    void SetMode(ScrollViewMode mode);
    ScrollerVisibility VerticalScrollerVisibility() const { return verticalVisibility_; }
    void SetVerticalScrollerVisibility(ScrollerVisibility visibility);
    ScrollerVisibility HorizontalScrollerVisibility() const { return horizontalVisibility_; }
    void SetHorizontalScrollerVisibility(ScrollerVisibility visibility);
    TouchScrollBehavior Behavior() const { return behavior_; }
    void SetBehavior(TouchScrollBehavior behavior) { behavior_ = behavior; }
    // Fraction of the gliding speed kept after one second.
    float DecelerationRate() const { return deceleration_; }
    void SetDecelerationRate(float rate) { deceleration_ = rate; }

    Vec2 ScrollOffset() const { return offset_; }
    // Clamped to the scrollable range; stops any gliding.
    void SetScrollOffset(Vec2 offset);
    // Largest offset: how much the content exceeds the viewport (0 when it fits).
    Vec2 MaxScrollOffset() const;
    // Scrolls the least needed to bring a descendant of the content fully into view.
    void ScrollTo(const Element& descendant);
    Vec2 Velocity() const { return velocity_; }
    bool IsDragging() const { return dragging_; }

protected:
    // After every change of the offset or of the viewport's or content's size.
    virtual void ScrollChanged() {}

private:
    void ApplyMode();
    void Apply(Vec2 offset);
    void Refit();
    void UpdateScrollers();
    bool Scrollable(int axis) const;
    Vec2 Clamp(Vec2 offset) const;
    void StartAnimation();
    void Animate();
    void EndDrag(int pointerId);

    Element* viewport_ = nullptr;
    Element* content_ = nullptr;
    Element* vertical_ = nullptr;
    Element* horizontal_ = nullptr;
    ScrollViewMode mode_;
    ScrollerVisibility verticalVisibility_ = ScrollerVisibility::Auto;
    ScrollerVisibility horizontalVisibility_ = ScrollerVisibility::Auto;
    TouchScrollBehavior behavior_ = TouchScrollBehavior::Elastic;
    float deceleration_ = 0.135f;
    Vec2 offset_;
    Vec2 velocity_;

    // The pointer that may drag: where it went down and the offset then.
    int pointer_ = -1;
    bool dragging_ = false;
    bool swallowClick_ = false;
    Vec2 pressPosition_;
    Vec2 pressOffset_;
    double lastMoveTime_ = 0;
    Vec2 lastMovePosition_;
    std::shared_ptr<ScheduledItem> animation_;
    double animationTime_ = 0;
};

}  // namespace quorvel::ui
