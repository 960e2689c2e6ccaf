/*
 * Scrolls a content element inside a clipping viewport by translating it, and sizes the thumbs to
 * match. Wheel, drag, animation and code all end in Apply, the one place that changes offset_. A
 * press becomes a drag once it passes DragThreshold; moves then gather velocity_, and EndDrag
 * hands over to Animate, which glides on and springs back from past an end until nothing moves.
 * SetScrollOffset clamps its target and stops such motion. Subclasses follow along through
 * ScrollChanged.
 */
#include "platform/ui/controls/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Panel.h"
#include "platform/ui/ScheduledItem.h"

namespace quorvel::ui {
namespace {

// Seconds without movement before a release that count as "the finger had stopped": no gliding.
constexpr double StillSeconds = 0.1;
// Overscroll shows less than the finger moved, never more than the viewport.
float Rubber(float over, float viewSize) {
    // With a viewport of 200, pulling 100 too far shows (1 - 1 / 1.275) * 200, about 43. An empty
    // viewport would divide by zero.
    if (viewSize <= 0) return 0;
    return (1 - 1 / (over * 0.55f / viewSize + 1)) * viewSize;
}
float& Axis(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Axis(const Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

Element& MakePart(Element& parent, std::string_view classes) {
    auto& part = parent.Create<Element>();
    part.AddClass(classes);
    return part;
}

}  // namespace

ScrollView::ScrollView(ScrollViewMode mode) : mode_(mode) {
    AddClass("scroll-view");
    viewport_ = &MakePart(*this, "scroll-view-viewport");
    viewport_->Style().SetOverflow(Overflow::Hidden);
    viewport_->Style().SetFlexGrow(1);
    content_ = &MakePart(*viewport_, "scroll-view-content");
    // Without this the flex layout could squeeze the content into the viewport, leaving nothing to
    // scroll.
    content_->Style().SetFlexShrink(0);
    vertical_ = &MakePart(*this, "scroller scroller-vertical");
    horizontal_ = &MakePart(*this, "scroller scroller-horizontal");
    // Scrollers lie over the right and bottom edges; their thumbs span the scroller's thickness.
    for (Element* scroller : {vertical_, horizontal_}) {
        // Scrollers only show the position; presses on them go to what lies below.
        scroller->SetPickingMode(PickingMode::Ignore);
        auto& style = scroller->Style();
        style.SetPosition(Position::Absolute);
        style.SetRight(0);
        style.SetBottom(0);
        auto& thumb = MakePart(*scroller, "scroller-thumb");
        thumb.SetPickingMode(PickingMode::Ignore);
        thumb.Style().SetPosition(Position::Absolute);
        if (scroller == vertical_) {
            style.SetTop(0);
            thumb.Style().SetLeft(0);
            thumb.Style().SetRight(0);
        } else {
            style.SetLeft(0);
            thumb.Style().SetTop(0);
            thumb.Style().SetBottom(0);
        }
    }
    // Needs all the parts above, as UpdateScrollers reads the viewport and content and takes each
    // thumb as its scroller's first child.
    ApplyMode();

    auto refit = [this](GeometryChangedEvent&) { Refit(); };
    viewport_->RegisterCallback<GeometryChangedEvent>(refit);
    content_->RegisterCallback<GeometryChangedEvent>(refit);

    RegisterCallback<WheelEvent>([this](WheelEvent& e) {
        Vec2 delta = e.delta * WheelStep;
        // Lets a wheel that only turns vertically move a horizontal view.
        if (mode_ == ScrollViewMode::Horizontal && delta.x == 0) delta = {delta.y, 0};
        Vec2 target = Clamp(offset_ + delta);
        if (target == offset_) return;  // at the end: let an outer scroll view have it
        SetScrollOffset(target);
        e.StopPropagation();
    });

    // Presses anywhere inside are watched on the way down, so buttons in the content do not hide them.
    RegisterCallback<PointerDownEvent>(
        [this](PointerDownEvent& e) {
            // The first pointer owns the gesture; further ones are ignored until it is released or
            // cancelled.
            if (e.button != 0 || pointer_ >= 0) return;
            pointer_ = e.pointerId;
            dragging_ = false;
            swallowClick_ = false;
            pressPosition_ = lastMovePosition_ = e.position;
            pressOffset_ = offset_;
            lastMoveTime_ = e.timestamp;
            velocity_ = {};  // a press stops gliding; springing back waits for the release
            // Past an end the animation is left running; it is paused once a drag starts.
            if (Clamp(offset_) == offset_ && animation_) animation_->Pause();
        },
        Phase::TrickleDown);
    RegisterCallback<PointerMoveEvent>(
        [this](PointerMoveEvent& e) {
            if (e.pointerId != pointer_) return;
            if (!dragging_) {
                Vec2 d = e.position - pressPosition_;
                // Only axes that scroll count, so sideways movement in a vertical view does not
                // start a drag.
                bool past = (Scrollable(0) && std::abs(d.x) > DragThreshold) ||
                            (Scrollable(1) && std::abs(d.y) > DragThreshold);
                if (!past) return;
                dragging_ = true;
                pressPosition_ = e.position;  // the content follows from here, without a jump
                pressOffset_ = offset_;
                if (animation_) animation_->Pause();
                // From here the moves keep coming even when the pointer leaves the view.
                CapturePointer(e.pointerId);
            }
            double dt = e.timestamp - lastMoveTime_;
            // Events with equal timestamps would divide by zero.
            if (dt > 0) {
                Vec2 moved = e.position - lastMovePosition_;
                // The sign is turned because the offset grows as the finger moves up or left.
                // Moving up 10 in 0.01 s is a speed of 1000.
                Vec2 speed{static_cast<float>(-moved.x / dt), static_cast<float>(-moved.y / dt)};
                // Leans on the newest move but evens out jitter: from rest, a speed of 1000 gives
                // 800, then 960.
                velocity_ = velocity_ * 0.2f + speed * 0.8f;
            }
            lastMoveTime_ = e.timestamp;
            lastMovePosition_ = e.position;
            // Measured from the start of the drag, not from the last move, so clamping and rubber
            // do not add up and moving the finger back retraces the path.
            Vec2 raw = pressOffset_ - (e.position - pressPosition_);
            Vec2 max = MaxScrollOffset();
            Vec2 shown = offset_;
            for (int axis = 0; axis < 2; ++axis) {
                if (!Scrollable(axis)) continue;
                float r = Axis(raw, axis), hi = Axis(max, axis);
                float view = Axis(Vec2{viewport_->ContentRect().width, viewport_->ContentRect().height}, axis);
                // Clamped stops dead at the ends; otherwise the part beyond an end goes through
                // Rubber. With a viewport of 200 and an end at 500, a raw 600 shows as about 543.
                if (behavior_ == TouchScrollBehavior::Clamped)
                    Axis(shown, axis) = std::clamp(r, 0.f, hi);
                else
                    Axis(shown, axis) = r < 0 ? -Rubber(-r, view) : r > hi ? hi + Rubber(r - hi, view) : r;
            }
            Apply(shown);
        },
        Phase::TrickleDown);
    RegisterCallback<PointerUpEvent>(
        [this](PointerUpEvent& e) {
            if (e.pointerId != pointer_) return;
            // Cleared before EndDrag, so a capture-out event raised by ReleasePointer fails the
            // pointer check in its handler.
            pointer_ = -1;
            if (!dragging_) return;
            // Tells the click handler to drop the click that follows; the next press resets it in
            // case none came.
            swallowClick_ = true;
            // Velocity changes only on moves, so a finger that stopped would otherwise still glide
            // with its old speed.
            if (e.timestamp - lastMoveTime_ > StillSeconds) velocity_ = {};
            EndDrag(e.pointerId);
        },
        Phase::TrickleDown);
    RegisterCallback<PointerCancelEvent>(
        [this](PointerCancelEvent& e) {
            if (e.pointerId != pointer_) return;
            pointer_ = -1;
            velocity_ = {};
            if (dragging_) EndDrag(e.pointerId);
        },
        Phase::TrickleDown);
    // Losing the capture to something else ends the drag without a glide, though an overscrolled
    // view still springs back.
    RegisterCallback<PointerCaptureOutEvent>([this](PointerCaptureOutEvent& e) {
        if (e.pointerId != pointer_ || !dragging_) return;
        pointer_ = -1;
        velocity_ = {};
        EndDrag(e.pointerId);
    });
    // The click that ends a drag was a scroll, not a tap on whatever lies under the finger.
    RegisterCallback<ClickEvent>(
        [this](ClickEvent& e) {
            // Reading the flag also clears it, so one drag swallows one click at most.
            if (!std::exchange(swallowClick_, false)) return;
            e.StopImmediatePropagation();
            e.PreventDefault();
        },
        Phase::TrickleDown);
}

ScrollView::~ScrollView() = default;

void ScrollView::SetMode(ScrollViewMode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    ApplyMode();
    // Clamps again under the new mode: an axis that no longer scrolls has a maximum of 0 and
    // returns to the start.
    SetScrollOffset(offset_);
}

void ScrollView::ApplyMode() {
    // Vertical: content as wide as the viewport; horizontal: as high; both: its own size, at least the viewport's.
    bool horizontalOnly = mode_ == ScrollViewMode::Horizontal;
    // Stretch works across the flex direction, so the direction decides which side of the content
    // follows the viewport.
    viewport_->Style().SetFlexDirection(horizontalOnly ? FlexDirection::Row : FlexDirection::Column);
    bool both = mode_ == ScrollViewMode::VerticalAndHorizontal;
    content_->Style().SetAlignSelf(both ? Align::FlexStart : Align::Stretch);
    content_->Style().SetMinWidth(both ? Length::Percent(100) : Length::Auto());
    UpdateScrollers();
}

void ScrollView::SetVerticalScrollerVisibility(ScrollerVisibility visibility) {
    verticalVisibility_ = visibility;
    UpdateScrollers();
}

void ScrollView::SetHorizontalScrollerVisibility(ScrollerVisibility visibility) {
    horizontalVisibility_ = visibility;
    UpdateScrollers();
}

bool ScrollView::Scrollable(int axis) const {
    return axis == 0 ? mode_ != ScrollViewMode::Vertical : mode_ != ScrollViewMode::Horizontal;
}

Vec2 ScrollView::MaxScrollOffset() const {
    Rect view = viewport_->ContentRect();
    const Rect& content = content_->LayoutRect();
    return {Scrollable(0) ? std::max(0.f, content.width - view.width) : 0.f,
            Scrollable(1) ? std::max(0.f, content.height - view.height) : 0.f};
}

Vec2 ScrollView::Clamp(Vec2 offset) const {
    Vec2 max = MaxScrollOffset();
    return {std::clamp(offset.x, 0.f, max.x), std::clamp(offset.y, 0.f, max.y)};
}

void ScrollView::SetScrollOffset(Vec2 offset) {
    // A glide or spring still running would move the view away from the requested offset.
    velocity_ = {};
    if (animation_) animation_->Pause();
    Apply(Clamp(offset));
}

// Brings a descendant into view with the least movement, and leaves the offset alone when it
// already fits. Elements outside the content are ignored.
void ScrollView::ScrollTo(const Element& descendant) {
    if (!content_->IsSelfOrAncestorOf(descendant)) return;
    Rect item = descendant.WorldBound(), content = content_->WorldBound();
    Rect view = viewport_->ContentRect();
    Vec2 target = offset_;
    for (int axis = 0; axis < 2; ++axis) {
        if (!Scrollable(axis)) continue;
        // Both bounds move with the scrolling, so their difference is the place within the content
        // whatever the offset.
        float start = axis == 0 ? item.x - content.x : item.y - content.y;
        float end = start + (axis == 0 ? item.width : item.height);
        float size = axis == 0 ? view.width : view.height;
        float& o = Axis(target, axis);
        // With a viewport of 200 at offset 0, an item from 300 to 340 gives 340 - 200 = 140.
        if (start < o)
            o = start;
        else if (end > o + size)
            o = end - size;
    }
    SetScrollOffset(target);
}

void ScrollView::Apply(Vec2 offset) {
    // An unchanged offset does not reach ScrollChanged, which is why Refit calls it on its own.
    if (offset == offset_) return;
    offset_ = offset;
    content_->Style().SetTranslate(Length::Px(-offset.x), Length::Px(-offset.y));
    UpdateScrollers();
    ScrollChanged();
}

// Runs when the viewport or content changes its geometry. A resting view whose content shrank is
// pulled back into range; during a drag or animation an offset past the end is allowed and left
// alone.
void ScrollView::Refit() {
    bool settling = animation_ && animation_->IsActive();
    if (!dragging_ && !settling && Clamp(offset_) != offset_) {
        Apply(Clamp(offset_));
        // Apply has already updated the scrollers and called ScrollChanged.
        return;
    }
    UpdateScrollers();
    ScrollChanged();
}

void ScrollView::UpdateScrollers() {
    Rect view = viewport_->ContentRect();
    const Rect& content = content_->LayoutRect();
    Vec2 max = MaxScrollOffset();
    auto update = [&](Element& scroller, ScrollerVisibility visibility, int axis) {
        bool shown = Scrollable(axis) && (visibility == ScrollerVisibility::AlwaysVisible ||
                                          (visibility == ScrollerVisibility::Auto && Axis(max, axis) > 0));
        scroller.SetDisplayed(shown);
        if (!shown) return;
        float total = axis == 0 ? content.width : content.height;
        float size = axis == 0 ? view.width : view.height;
        // Content of 400 in a viewport of 100 at offset 150 gives a thumb 25% long starting at
        // 37.5%. Empty content gets a full-length thumb instead of a division by zero.
        float length = total > 0 ? std::min(100.f, size / total * 100) : 100.f;
        // The clamp keeps the thumb on its track while the content is pulled past an end.
        float start = total > 0 ? std::clamp(Axis(offset_, axis) / total * 100, 0.f, 100 - length) : 0.f;
        auto& thumb = scroller.ChildAt(0).Style();
        if (axis == 0) {
            thumb.SetLeft(Length::Percent(start));
            thumb.SetWidth(Length::Percent(length));
        } else {
            thumb.SetTop(Length::Percent(start));
            thumb.SetHeight(Length::Percent(length));
        }
    };
    update(*vertical_, verticalVisibility_, 1);
    update(*horizontal_, horizontalVisibility_, 0);
}

void ScrollView::EndDrag(int pointerId) {
    dragging_ = false;
    ReleasePointer(pointerId);
    // Started even at zero velocity, since the view may have to spring back; Animate pauses itself
    // when there is nothing to do.
    StartAnimation();
}

void ScrollView::StartAnimation() {
    if (!GetPanel()) return;
    // Restarts the clock, so the first step does not count the time spent paused.
    animationTime_ = GetPanel()->Now();
    // The scheduled item is made once and woken again for later releases.
    if (!animation_)
        animation_ = Schedule([this] { Animate(); }, 0, 1e-6);
    else
        animation_->ExecuteLater(0);
}

void ScrollView::Animate() {
    double now = GetPanel() ? GetPanel()->Now() : animationTime_;
    auto dt = static_cast<float>(now - animationTime_);
    animationTime_ = now;
    if (dt <= 0) return;
    Vec2 offset = offset_;
    Vec2 max = MaxScrollOffset();
    bool moving = false;
    for (int axis = 0; axis < 2; ++axis) {
        float& o = Axis(offset, axis);
        float& v = Axis(velocity_, axis);
        if (!Scrollable(axis)) {
            v = 0;
            continue;
        }
        float target = std::clamp(o, 0.f, Axis(max, axis));
        if (o != target) {
            // Past an end (elastic): spring back.
            v = 0;
            // The overshoot decays by elapsed time, not by frame: after ElasticSeconds about 37%
            // of it is left.
            o = target + (o - target) * std::exp(-dt / ElasticSeconds);
            // The decay alone only creeps toward the end, so the last half unit is snapped.
            if (std::abs(o - target) < 0.5f) o = target;
        } else {
            // An elastic glide may run past the end here; the next step then drops the speed and
            // springs back.
            o += v * dt;
            // deceleration_ is the share of speed left after one second, at any frame rate. At
            // 0.25, a speed of 1000 is 500 after half a second.
            v *= std::pow(deceleration_, dt);
            if (behavior_ == TouchScrollBehavior::Clamped && o != std::clamp(o, 0.f, Axis(max, axis))) {
                o = std::clamp(o, 0.f, Axis(max, axis));
                v = 0;
            }
            if (std::abs(v) < StopSpeed) v = 0;
        }
        // Speed left on either axis, or an offset still past an end, keeps the animation going.
        moving = moving || v != 0 || o != std::clamp(o, 0.f, Axis(max, axis));
    }
    Apply(offset);
    if (!moving && animation_) animation_->Pause();
}

}  // namespace quorvel::ui
