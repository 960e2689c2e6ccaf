/*
 * Runs one UI document: it maps screen pixels to scaled panel pixels, routes input to elements and
 * brings style and layout up to date. Each pointer id has a state with position, held buttons,
 * hover, press and capture; an input sample updates that state first, then picks a target, adjusts
 * hover and sends events. Event callbacks may change the tree, focus or capture, so elements are
 * held by shared pointers across sends and state is often looked up again afterwards. Elements
 * leaving the tree are reported through ElementDetaching, which takes them out of that state.
 * Update runs scheduled callbacks before styles and styles before layout.
 */
#include "platform/ui/Panel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/DrawListBuilder.h"
#include "platform/ui/ScheduledItem.h"
#include "platform/ui/TextEngine.h"

namespace quorvel::ui {
namespace {

// Two presses count as a double click within this time and distance (panel pixels).
constexpr double MultiClickSeconds = 0.5;
constexpr float MultiClickDistance = 8;

// Root elements carry the type "Root" so style sheets can address the document itself.
class RootElement final : public Element {
public:
    std::string_view TypeName() const override { return "Root"; }
};

// Climbs from a until it meets an element that is b or contains it, so the result is the nearest
// shared one and may be a or b itself. It is null if they share no tree; b must not be null.
Element* CommonAncestor(Element* a, Element* b) {
    for (Element* x = a; x; x = x->Parent())
        if (x->IsSelfOrAncestorOf(*b)) return x;
    return nullptr;
}

bool IsMouse(int pointerId) {
    return pointerId == PointerInput::MousePointer;
}

// Marks each element of the subtree itself, so that every text in it is measured again.
void InvalidateLayout(Element& element) {
    element.MarkDirtyLayout();
    for (const auto& child : element.Children()) InvalidateLayout(*child);
}

}  // namespace

Panel::Panel(Vec2 screenSize, Vec2 referenceResolution, float match)
    : root_(std::make_shared<RootElement>()), screenSize_(screenSize), reference_(referenceResolution), match_(match) {
    // Needs root_ to exist already, as it marks the root for layout.
    UpdateScale();
    root_->SetPanelRecursive(this);
}

Panel::~Panel() {
    // Detach callbacks must not reach a half-destroyed panel.
    for (auto& item : scheduled_) item->panel_ = nullptr;
    // Others may still hold these items; the cleared panel_ tells them that the panel is gone.
    scheduled_.clear();
    // RootShared lets callers keep the tree longer than the panel, so the back pointers are
    // cleared while the panel's members still exist.
    root_->SetPanelRecursive(nullptr);
}

// --- scaling ---

void Panel::SetScreenSize(Vec2 pixels) {
    if (pixels == screenSize_) return;
    screenSize_ = pixels;
    UpdateScale();
}

// The engine is not owned and must stay alive for as long as it is set here.
void Panel::SetTextEngine(TextEngine* engine) {
    if (engine == text_) return;
    text_ = engine;
    InvalidateLayout(*root_);
}

void Panel::SetReferenceResolution(Vec2 resolution, float match) {
    reference_ = resolution;
    match_ = std::clamp(match, 0.f, 1.f);
    UpdateScale();
}

// With a 1280x720 reference, match 0.5 and a 2560x720 screen, the logs are 1 and 0, the scale is
// about 1.41 and the panel about 1810x509. If any side is zero or negative the scale stays 1,
// which keeps the logarithms defined and the later divisions by scale_ valid.
void Panel::UpdateScale() {
    float scale = 1;
    if (reference_.x > 0 && reference_.y > 0 && screenSize_.x > 0 && screenSize_.y > 0) {
        // Blend in log space so that doubling one side and halving the other balance out.
        double logWidth = std::log2(screenSize_.x / reference_.x);
        double logHeight = std::log2(screenSize_.y / reference_.y);
        scale = static_cast<float>(std::exp2(logWidth + (logHeight - logWidth) * match_));
    }
    scale_ = scale;
    // Needed even when the scale comes out the same: going from 1280x720 to 2560x360 at match 0.5
    // leaves it at 1 but changes the panel's size.
    root_->MarkDirtyLayout();
}

// Screen y counts up from the bottom, panel y down from the top. With a screen 1440 high and scale
// 2, screen (200, 1340) becomes panel (100, 50). PanelToScreen is the exact reverse and must
// change along with it.
Vec2 Panel::ScreenToPanel(Vec2 screen) const {
    return {screen.x / scale_, (screenSize_.y - screen.y) / scale_};
}

Vec2 Panel::PanelToScreen(Vec2 panel) const {
    return {panel.x * scale_, screenSize_.y - panel.y * scale_};
}

// --- picking ---

namespace {

// Searches depth first, last child first, and tries an element after its children, so the one on
// top wins. A point outside an element can still hit its children if its overflow is visible.
// Display none drops the whole subtree, while picking mode and visibility rule out just the
// element itself.
Element* PickIn(Element& e, Vec2 point) {
    const ComputedStyle& style = e.Computed();
    if (style.box.display == Display::None) return nullptr;
    Vec2 local = e.WorldToLocal(point);
    bool inside = e.ContainsLocalPoint(local);
    if (inside || style.visual.overflow == Overflow::Visible) {
        const auto& children = e.Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (Element* hit = PickIn(**it, point)) return hit;
    }
    if (inside && e.GetPickingMode() == PickingMode::Position && style.text.visibility == Visibility::Visible)
        return &e;
    return nullptr;
}

}  // namespace

Element* Panel::Pick(Vec2 point) const {
    return PickIn(*root_, point);
}

// --- pointers ---

Panel::PointerState& Panel::Pointer(const PointerInput& input, Vec2& delta) {
    // A pointer seen for the first time gets a zero delta instead of a jump from the origin. The
    // returned reference stays valid until this id is erased, since map entries do not move.
    Vec2 position = ScreenToPanel(input.screenPosition);
    auto [it, fresh] = pointers_.try_emplace(input.pointerId);
    delta = fresh ? Vec2{} : position - it->second.position;
    it->second.position = position;
    return it->second;
}

Element* Panel::PointerTarget(const PointerState& state) const {
    // A captured pointer keeps its element as target even when it is elsewhere on the screen.
    if (auto capture = state.capture.lock()) return capture.get();
    return Pick(state.position);
}

template <class E>
void Panel::FillPointer(E& event, int pointerId, const PointerState& state, const PointerInput& input) {
    event.pointerId = pointerId;
    event.button = input.button;
    event.pressedButtons = state.buttons;
    event.position = state.position;
    event.timestamp = input.timestamp;
    // While no press has set a primary pointer (-1), the mouse counts as primary, so plain
    // hovering is reported that way.
    event.isPrimary = pointerId == primaryPointer_ || (primaryPointer_ < 0 && IsMouse(pointerId));
}

void Panel::UpdateHover(int pointerId, Element* hovered, const PointerInput& input) {
    PointerState& state = pointers_[pointerId];
    auto previous = state.hover.lock();
    if (previous.get() == hovered) return;
    // Both chains run from the element up to the root and hold shared pointers, so callbacks
    // cannot destroy an element still to be notified. Moving from Root > A > B to Root > C sends
    // leave to B, then A, then enter to C.
    std::vector<std::shared_ptr<Element>> oldChain, newChain;
    for (Element* e = previous.get(); e; e = e->Parent()) oldChain.push_back(e->Shared());
    for (Element* e = hovered; e; e = e->Parent()) newChain.push_back(e->Shared());
    // Drop the common ancestors (the tails of both chains).
    while (!oldChain.empty() && !newChain.empty() && oldChain.back() == newChain.back()) {
        oldChain.pop_back();
        newChain.pop_back();
    }
    // Stored before any event goes out, so a callback that causes another hover update starts from
    // the new element.
    state.hover = hovered ? hovered->Shared() : std::weak_ptr<Element>();
    for (auto& e : oldChain) {
        // The count is the number of pointers over the element, so the hover state lasts until the
        // last one leaves. It may already be zero, as ElementDetaching resets it.
        if (e->hoverCount_ > 0 && --e->hoverCount_ == 0) e->SetState(PseudoHover, false);
        PointerLeaveEvent leave;
        FillPointer(leave, pointerId, state, input);
        e->SendEvent(leave);
    }
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it) {
        auto& e = *it;
        // An earlier callback may have removed this element from the tree.
        if (!e->IsAttached()) continue;
        if (e->hoverCount_++ == 0) e->SetState(PseudoHover, true);
        PointerEnterEvent enter;
        FillPointer(enter, pointerId, state, input);
        e->SendEvent(enter);
    }
}

void Panel::PointerDown(const PointerInput& input) {
    Vec2 delta;
    PointerState& state = Pointer(input, delta);
    bool firstPress = state.buttons == 0;
    state.buttons |= 1 << std::clamp(input.button, 0, 7);
    // A pointer becomes primary when it is pressed while no other pointer holds a button. With two
    // fingers the first one down is primary, and the second does not take over when the first
    // lifts.
    if (firstPress && std::none_of(pointers_.begin(), pointers_.end(),
                                   [&](const auto& p) { return p.first != input.pointerId && p.second.buttons != 0; }))
        primaryPointer_ = input.pointerId;
    Element* target = PointerTarget(state);
    UpdateHover(input.pointerId, target, input);
    if (!target) return;
    auto keep = target->Shared();

    if (input.button == 0) {
        auto previous = click_.target.lock();
        Vec2 d = state.position - click_.position;
        // Compared with the previous press, not the first of the series: presses at 0, 0.4 and 0.8
        // seconds on one spot count 1, 2, 3.
        bool again = previous.get() == target && input.timestamp - click_.time <= MultiClickSeconds &&
                     d.x * d.x + d.y * d.y <= MultiClickDistance * MultiClickDistance;
        click_.count = again ? click_.count + 1 : 1;
        click_.target = keep;
        click_.position = state.position;
        click_.time = input.timestamp;
    }
    // Just the first button of a press sets the pressed element; further buttons leave it alone.
    // Active counts go up on the whole chain here and are taken back once in EndPointer.
    if (firstPress) {
        state.pressed = keep;
        for (Element* e = target; e; e = e->Parent())
            if (e->activeCount_++ == 0) e->SetState(PseudoActive, true);
    }

    PointerDownEvent down;
    FillPointer(down, input.pointerId, state, input);
    down.deltaPosition = delta;
    down.clickCount = input.button == 0 ? click_.count : 1;
    target->SendEvent(down);

    // Focus follows the press unless a callback prevented it: the nearest focusable element, or none.
    if (!down.IsDefaultPrevented() && input.button == 0) {
        // The down callback may have removed the target; focus is then cleared.
        Element* focus = target->IsAttached() ? target : nullptr;
        while (focus && !focus->CanFocus()) focus = focus->Parent();
        SetFocus(focus);
    }
}

void Panel::PointerMove(const PointerInput& input) {
    Vec2 delta;
    PointerState& state = Pointer(input, delta);
    Element* target = PointerTarget(state);
    UpdateHover(input.pointerId, target, input);
    if (!target) return;
    PointerMoveEvent move;
    // Looked up again because hover callbacks ran in between.
    FillPointer(move, input.pointerId, pointers_[input.pointerId], input);
    // No button caused a move; the held ones are in pressedButtons.
    move.button = -1;
    move.deltaPosition = delta;
    target->SendEvent(move);
}

void Panel::PointerUp(const PointerInput& input) {
    Vec2 delta;
    PointerState& state = Pointer(input, delta);
    state.buttons &= ~(1 << std::clamp(input.button, 0, 7));
    std::shared_ptr<Element> target;
    if (Element* t = PointerTarget(state)) target = t->Shared();
    if (target) {
        PointerUpEvent up;
        FillPointer(up, input.pointerId, pointers_[input.pointerId], input);
        up.deltaPosition = delta;
        up.clickCount = input.button == 0 ? click_.count : 1;
        target->SendEvent(up);
    }
    PointerState& after = pointers_[input.pointerId];
    // A press lasts until its last button is released, so capture, active state and click wait for
    // that.
    if (after.buttons != 0) return;  // other buttons still held

    // Taken before EndPointer, which resets it.
    auto pressed = after.pressed.lock();
    EndPointer(input.pointerId, input);
    // The click goes to the nearest common ancestor of where the press began and where it ended.
    if (input.button == 0 && pressed && pressed->IsAttached()) {
        // Picks by position alone, so a capture held during the press does not decide where the
        // click lands. Pressing a button's label and releasing on its icon clicks the button.
        Element* under = Pick(ScreenToPanel(input.screenPosition));
        Element* clicked = under ? CommonAncestor(pressed.get(), under) : nullptr;
        if (clicked && clicked->EnabledInHierarchy()) {
            auto keep = clicked->Shared();
            ClickEvent click;
            FillPointer(click, input.pointerId, pointers_[input.pointerId], input);
            click.clickCount = click_.count;
            clicked->SendEvent(click);
        }
    }
    // A lifted touch stops hovering: the leave events still need its state, so the entry is erased
    // after them. The mouse keeps its entry and its hover.
    if (!IsMouse(input.pointerId)) {
        UpdateHover(input.pointerId, nullptr, input);
        pointers_.erase(input.pointerId);
    }
    // Cleared last, so the up, click and leave events still report the pointer as primary.
    if (primaryPointer_ == input.pointerId) primaryPointer_ = -1;
}

void Panel::PointerCancel(const PointerInput& input) {
    Vec2 delta;
    PointerState& state = Pointer(input, delta);
    state.buttons = 0;
    // The cancel goes to the capturing element, else to the pressed one, else to the hovered one.
    std::shared_ptr<Element> target = state.capture.lock();
    if (!target) target = state.pressed.lock();
    if (!target) target = state.hover.lock();
    if (target && target->IsAttached()) {
        PointerCancelEvent cancel;
        FillPointer(cancel, input.pointerId, state, input);
        target->SendEvent(cancel);
    }
    EndPointer(input.pointerId, input);
    // The next press starts again at a count of one.
    click_.target.reset();
    if (!IsMouse(input.pointerId)) {
        UpdateHover(input.pointerId, nullptr, input);
        pointers_.erase(input.pointerId);
    }
    if (primaryPointer_ == input.pointerId) primaryPointer_ = -1;
}

// A press ended: the pointer's capture goes and its elements stop being active.
void Panel::EndPointer(int pointerId, const PointerInput& input) {
    // Capture goes first, so the old holder gets its capture-out event while the press is still
    // recorded.
    CapturePointer(pointerId, nullptr);
    PointerState& state = pointers_[pointerId];
    if (auto pressed = state.pressed.lock()) {
        for (Element* e = pressed.get(); e; e = e->Parent())
            if (e->activeCount_ > 0 && --e->activeCount_ == 0) e->SetState(PseudoActive, false);
    }
    state.pressed.reset();
}

Element* Panel::PointerCapture(int pointerId) const {
    // Uses find so that asking about an unknown pointer does not create a state for it.
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.capture.lock().get();
}

void Panel::CapturePointer(int pointerId, Element* element) {
    // An element of another panel, or of none, is refused and the current capture stays.
    if (element && element->GetPanel() != this) return;
    PointerState& state = pointers_[pointerId];
    auto previous = state.capture.lock();
    if (previous.get() == element) return;
    // Changed before the events, so the old holder's callback already sees the new owner.
    state.capture = element ? element->Shared() : std::weak_ptr<Element>();
    if (previous) {
        PointerCaptureOutEvent out;
        out.pointerId = pointerId;
        out.position = state.position;
        out.pressedButtons = state.buttons;
        out.timestamp = now_;
        previous->SendEvent(out);
    }
    // That callback may have moved the capture again, in which case the element gets no capture
    // event.
    if (element && state.capture.lock().get() == element) {
        PointerCaptureEvent in;
        in.pointerId = pointerId;
        in.position = state.position;
        in.pressedButtons = state.buttons;
        in.timestamp = now_;
        element->SendEvent(in);
    }
}

// Goes to what lies under the point and ignores pointer capture. There is no sample time here, so
// the time of the last Update is used.
void Panel::Wheel(Vec2 screenPosition, Vec2 delta) {
    Vec2 position = ScreenToPanel(screenPosition);
    Element* target = Pick(position);
    if (!target) return;
    WheelEvent wheel;
    wheel.position = position;
    wheel.delta = delta;
    wheel.timestamp = now_;
    target->SendEvent(wheel);
}

// --- keyboard and focus ---

void Panel::KeyDown(const KeyInput& input) {
    // Without a focused element the root gets the key, so document-wide handlers still work; text
    // input is dropped instead.
    KeyDownEvent event;
    event.input = input;
    event.timestamp = input.timestamp;
    (focused_ ? *focused_ : *root_).SendEvent(event);
}

void Panel::KeyUp(const KeyInput& input) {
    KeyUpEvent event;
    event.input = input;
    event.timestamp = input.timestamp;
    (focused_ ? *focused_ : *root_).SendEvent(event);
}

void Panel::TextInput(std::string_view utf8) {
    if (!focused_ || utf8.empty()) return;
    TextInputEvent event;
    event.text = std::string(utf8);
    event.timestamp = now_;
    focused_->SendEvent(event);
}

// Null clears the focus, while an element that cannot take it leaves the present focus alone. The
// new focus is stored before any event, and the order is blur, focus-out, focus, focus-in. A
// callback may set the focus again; that nested call sends its own events, and the check on
// focused_ stops this one from announcing an element that has lost it already.
void Panel::SetFocus(Element* element) {
    if (element == focused_) return;
    if (element && (element->GetPanel() != this || !element->CanFocus())) return;
    std::shared_ptr<Element> old = focused_ ? focused_->Shared() : nullptr;
    std::shared_ptr<Element> next = element ? element->Shared() : nullptr;
    focused_ = element;
    if (old) {
        old->SetState(PseudoFocus, false);
        BlurEvent blur;
        blur.relatedTarget = element;
        old->SendEvent(blur);
        FocusOutEvent out;
        out.relatedTarget = element;
        if (old->IsAttached()) old->SendEvent(out);
    }
    if (next && focused_ == next.get()) {
        next->SetState(PseudoFocus, true);
        FocusEvent focus;
        focus.relatedTarget = old.get();
        next->SendEvent(focus);
        FocusInEvent in;
        in.relatedTarget = old.get();
        if (focused_ == next.get()) next->SendEvent(in);
    }
    RefreshKeyboard();
}

void Panel::SetKeyboardHandler(std::function<void(const KeyboardRequest*)> handler) {
    keyboard_ = std::move(handler);
    // Forgetting what was shown makes a new handler hear of a request already in force. With no
    // request it is not called.
    keyboardShown_.reset();
    RefreshKeyboard();
}

// Calls the handler just when the request differs from the last one, so it can be called freely.
// The new value is stored first, so a handler that leads back here finds nothing to do.
void Panel::RefreshKeyboard() {
    std::optional<KeyboardRequest> wanted = focused_ ? focused_->KeyboardRequestFor() : std::nullopt;
    if (wanted == keyboardShown_) return;
    keyboardShown_ = wanted;
    if (keyboard_) keyboard_(wanted ? &*wanted : nullptr);
}

// --- tree notifications ---

void Panel::ElementDetaching(Element& element) {
    // Capture, counts and states are cleared for this one element, while hover, press and focus
    // are checked against its whole subtree. The parent link must still be in place, because hover
    // and press move to the parent; that keeps the counts of the remaining ancestors matched with
    // later leave and release steps.
    for (auto& [id, state] : pointers_) {
        if (state.capture.lock().get() == &element) CapturePointer(id, nullptr);
        // Hover and press move up to what stays attached; removed elements get no leave events.
        if (auto hover = state.hover.lock(); hover && element.IsSelfOrAncestorOf(*hover)) {
            state.hover = element.Parent() ? element.Parent()->Shared() : std::weak_ptr<Element>();
        }
        if (auto pressed = state.pressed.lock(); pressed && element.IsSelfOrAncestorOf(*pressed)) {
            state.pressed = element.Parent() ? element.Parent()->Shared() : std::weak_ptr<Element>();
        }
    }
    element.hoverCount_ = element.activeCount_ = 0;
    element.states_ &= ~(PseudoHover | PseudoActive);
    // focused_ is a raw pointer and must not outlast the element's stay in the tree.
    if (focused_ && element.IsSelfOrAncestorOf(*focused_)) SetFocus(nullptr);
}

void Panel::ElementDisabled(Element& element) {
    // Disabling takes away focus from the element or anything below it, but leaves hover and
    // capture as they are.
    if (focused_ && element.IsSelfOrAncestorOf(*focused_)) SetFocus(nullptr);
}

// --- scheduler ---

void Panel::AddScheduled(std::shared_ptr<ScheduledItem> item) {
    // A second entry for the same item could run it twice in one update.
    if (std::find(scheduled_.begin(), scheduled_.end(), item) == scheduled_.end())
        scheduled_.push_back(std::move(item));
}

void Panel::RemoveScheduled(ScheduledItem* item) {
    std::erase_if(scheduled_, [&](const auto& s) { return s.get() == item; });
}

void Panel::RunScheduled() {
    if (std::none_of(scheduled_.begin(), scheduled_.end(), [&](const auto& s) { return s->IsDue(now_); })) return;
    // Callbacks may schedule, pause or detach, so they run from a copy. The copy goes into a kept list (a nested
    // update makes its own) and lets go of the items after, as holders of an item are counted.
    std::vector<std::shared_ptr<ScheduledItem>> due = std::move(running_);
    // Items added by a callback are not in this copy and wait for a later run.
    due.assign(scheduled_.begin(), scheduled_.end());
    // Checked again for each item, since an earlier callback may have paused it or taken it off
    // this panel.
    for (auto& item : due)
        if (item->panel_ == this && item->IsDue(now_)) item->Run(now_);
    due.clear();
    running_ = std::move(due);
}

// --- frame ---

void Panel::Update(double time) {
    // Set first, because due checks and event timestamps read it. Callbacks run before styles and
    // layout, so what they change shows in the same frame.
    now_ = time;
    RunScheduled();
    if (text_) text_->SetRasterScale(scale_);
    styles_.Update(*root_);
    layout_.Run(*root_, Size());
}

void Panel::Update(const Time& time) {
    // Uses unscaled time, the real-time clock that the other overload expects.
    Update(time.UnscaledTime());
}

void Panel::BuildDrawList(DrawList& list) {
    DrawListBuilder(text_).Build(*root_, list);
    // Cleared after the build, so a MarkRepaint made while building is cleared too.
    repaint_ = false;
}

}  // namespace quorvel::ui
