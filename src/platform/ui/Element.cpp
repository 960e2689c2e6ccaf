/*
 * Keeps a tree of UI elements consistent while names, classes, states, children and callbacks
 * change. Parents own children through shared pointers and children point back with raw ones, so
 * insertion and removal must update both sides. Style and layout changes are not applied at once:
 * they set dirty flags on the element and its ancestors, which mark the way down to the stale
 * parts. Joining or leaving a panel and sending events run callbacks that may alter the tree, so
 * those paths copy, hold alive or look up again what they still need.
 */
#include "platform/ui/Element.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <typeinfo>
#include <unordered_map>

#include <boost/container/small_vector.hpp>

#include "platform/ui/LayoutCache.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScheduledItem.h"
#include "platform/ui/StyleSheet.h"

namespace quorvel::ui {

// Starting from the shared initial style means computed_ can be dereferenced before the element is
// first styled.
Element::Element() : computed_(ComputedStyle::Initial()), layoutCache_(std::make_unique<LayoutCache>()) {}

// Children may outlive this element through other shared pointers, and their raw parent pointer
// would then dangle.
Element::~Element() {
    for (auto& child : children_) child->parent_ = nullptr;
}

// A type's name is the same for all its elements: it is interned once per type, found by the type's identity. A
// tree is built of a few types, so the last ones looked up answer before the table.
Atom Element::InternTypeAtom() const {
    struct Recent {
        const std::type_info* type = nullptr;
        Atom atom;
    };
    static std::array<Recent, 4> recent;
    static std::size_t next = 0;
    const std::type_info* type = &typeid(*this);
    for (const Recent& r : recent)
        if (r.type == type) return typeAtom_ = r.atom;
    static std::unordered_map<const std::type_info*, Atom> byType;
    auto [it, added] = byType.try_emplace(type);
    if (added) it->second = Atom::Intern(TypeName());
    // The slots are overwritten in turn: the fifth distinct type replaces the first. An empty slot
    // has a null type and so matches no element.
    recent[next++ % recent.size()] = {type, it->second};
    return typeAtom_ = it->second;
}

void Element::SetName(std::string_view name) {
    Atom atom = Atom::Intern(name);
    if (atom == name_) return;
    Atom old = name_;
    name_ = atom;
    // Selectors on the old name may stop matching and selectors on the new one may start, so both
    // atoms are reported. Names and classes share the same invalidation.
    if (old) ClassChanged(old);
    if (atom) ClassChanged(atom);
}

// --- classes ---

std::string_view Element::ClassList(std::string_view classes, std::size_t& pos) const {
    while (pos < classes.size() && classes[pos] == ' ') ++pos;
    // Only the space character separates names, and an empty result tells callers the list is
    // finished. For "a  b", the calls return "a" with pos 1, "b" with pos 4, then an empty view.
    std::size_t start = pos;
    while (pos < classes.size() && classes[pos] != ' ') ++pos;
    return classes.substr(start, pos - start);
}

void Element::AddClass(std::string_view classes) {
    std::size_t pos = 0;
    for (auto name = ClassList(classes, pos); !name.empty(); name = ClassList(classes, pos)) {
        Atom atom = Atom::Intern(name);
        if (HasClass(atom)) continue;
        classes_.push_back(atom);
        ClassChanged(atom);
    }
}

void Element::RemoveClass(std::string_view classes) {
    std::size_t pos = 0;
    for (auto name = ClassList(classes, pos); !name.empty(); name = ClassList(classes, pos)) {
        // The lookup can yield a null atom, which is treated as a class the element does not have.
        Atom atom = Atom::Find(name);
        auto it = std::find(classes_.begin(), classes_.end(), atom);
        if (!atom || it == classes_.end()) continue;
        classes_.erase(it);
        ClassChanged(atom);
    }
}

// Each name is tested just before it is switched, so a name listed twice ends up as it began.
void Element::ToggleClass(std::string_view classes) {
    std::size_t pos = 0;
    for (auto name = ClassList(classes, pos); !name.empty(); name = ClassList(classes, pos))
        EnableClass(name, !HasClass(name));
}

void Element::EnableClass(std::string_view classes, bool enable) {
    if (enable)
        AddClass(classes);
    else
        RemoveClass(classes);
}

bool Element::HasClass(std::string_view name) const {
    Atom atom = Atom::Find(name);
    return atom && HasClass(atom);
}

bool Element::HasClass(Atom name) const {
    return std::find(classes_.begin(), classes_.end(), name) != classes_.end();
}

void Element::ClearClasses() {
    auto old = std::move(classes_);
    classes_.clear();
    for (Atom atom : old) ClassChanged(atom);
}

// --- style invalidation ---

void Element::PropagateDirtyUp() {
    // The walk can stop at a marked ancestor because whoever marked it also marked everything
    // above it. Setting the flag without continuing upwards would break this and hide dirty
    // elements.
    for (Element* p = parent_; p && !p->subtreeStyleDirty_; p = p->parent_) p->subtreeStyleDirty_ = true;
}

void Element::MarkStyleDirty(bool rematch, bool rematchDescendants) {
    styleDirty_ = true;
    // Requests accumulate: a later call without rematch must not cancel an earlier one that asked
    // for it.
    rematch_ = rematch_ || rematch;
    if (rematchDescendants && !children_.empty()) {
        rematchDescendants_ = true;
        subtreeStyleDirty_ = true;
    }
    PropagateDirtyUp();
}

void Element::MarkSubtreeStyleDirty() {
    MarkStyleDirty(true, true);
}

void Element::ClassChanged(Atom changed) {
    // Descendants can only be affected when some selector in scope tests this atom on an ancestor, or when
    // sheets below this element may (they see this element as an ancestor).
    bool descendants = subtreeSheets_ > static_cast<int>(sheets_.size());
    // subtreeSheets_ counts this element's own sheets plus those below it. With 1 own sheet and a
    // count of 3, two sit on descendants, and the search through the ancestors is skipped.
    for (const Element* e = this; e && !descendants; e = e->parent_)
        for (const auto& sheet : e->sheets_)
            if (sheet->UsedByAncestorPart(changed)) descendants = true;
    MarkStyleDirty(true, descendants);
}

// Unlike a class change, a state change dirties nothing unless a sheet on this element or an
// ancestor tests the state, or a sheet lies below. This keeps frequent state changes cheap.
void Element::StateChanged(std::uint8_t states) {
    bool self = false;
    bool descendants = subtreeSheets_ > static_cast<int>(sheets_.size());
    for (const Element* e = this; e; e = e->parent_) {
        for (const auto& sheet : e->sheets_) {
            self = self || (sheet->SubjectStates() & states) != 0;
            descendants = descendants || (sheet->AncestorStates() & states) != 0;
        }
    }
    if (self || descendants) MarkStyleDirty(true, descendants);
}

void Element::SetState(std::uint8_t state, bool on) {
    std::uint8_t next = on ? states_ | state : states_ & ~state;
    if (next == states_) return;
    states_ = next;
    StateChanged(state);
}

void Element::AddStyleSheet(std::shared_ptr<const StyleSheet> sheet) {
    // A sheet is held at most once per element, so one RemoveStyleSheet call undoes any number of
    // additions.
    if (!sheet || std::find(sheets_.begin(), sheets_.end(), sheet) != sheets_.end()) return;
    sheets_.push_back(std::move(sheet));
    AddSubtreeSheets(1);
    MarkSubtreeStyleDirty();
}

void Element::RemoveStyleSheet(const StyleSheet* sheet) {
    auto it = std::find_if(sheets_.begin(), sheets_.end(), [&](const auto& s) { return s.get() == sheet; });
    if (it == sheets_.end()) return;
    sheets_.erase(it);
    AddSubtreeSheets(-1);
    MarkSubtreeStyleDirty();
}

// Runs up to the root, since every ancestor's count includes this subtree. Sheets and subtrees
// that come or go must be reported here, or ClassChanged and StateChanged would miss affected
// descendants.
void Element::AddSubtreeSheets(int delta) {
    for (Element* e = this; e; e = e->parent_) e->subtreeSheets_ += delta;
}

void Element::SetDisplayed(bool displayed) {
    inlineStyle_.SetDisplay(displayed ? Display::Flex : Display::None);
}
void Element::SetVisible(bool visible) {
    inlineStyle_.SetVisibility(visible ? Visibility::Visible : Visibility::Hidden);
}

// --- enabled, checked, focus ---

void Element::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    EnabledChangedRecursive();
}

bool Element::EnabledInHierarchy() const {
    return !disabledInHierarchy_;
}

void Element::EnabledChangedRecursive() {
    bool disabled = !enabled_ || (parent_ && parent_->disabledInHierarchy_);
    // Descendants depend on this element only through disabledInHierarchy_, so an unchanged value
    // ends the recursion. Enabling a parent whose child is itself disabled stops at that child.
    if (disabled == disabledInHierarchy_) return;
    // Must be stored before the children are visited, because they read it through parent_.
    disabledInHierarchy_ = disabled;
    StateChanged(PseudoDisabled);
    if (disabled && panel_) panel_->ElementDisabled(*this);
    for (auto& child : children_) child->EnabledChangedRecursive();
}

void Element::SetChecked(bool checked) {
    SetState(PseudoChecked, checked);
}

bool Element::CanFocus() const {
    return focusable_ && panel_ && EnabledInHierarchy() && IsDisplayed();
}

void Element::Focus() {
    if (panel_ && CanFocus()) panel_->SetFocus(this);
}

void Element::Blur() {
    if (panel_ && HasFocus()) panel_->SetFocus(nullptr);
}

// --- hierarchy ---

Element& Element::Insert(std::size_t index, std::shared_ptr<Element> child) {
    if (!child) throw std::invalid_argument("Element::Insert: null child");
    // A cycle would make the walks along parent_ endless. The test also rejects inserting an
    // element into itself.
    if (child->IsSelfOrAncestorOf(*this)) throw std::invalid_argument("Element::Insert: would make a cycle");
    // The shared pointer is moved into children_ below, so later steps use this reference.
    Element& ref = *child;
    if (child->parent_ == this) {
        // Moving within the same parent.
        std::size_t from = IndexOf(ref);
        // The index refers to the list before the move, and taking the child out shifts later
        // positions down by one. Inserting A at 3 in A, B, C gives index 2 and the order B, C, A.
        if (index > from) --index;
        index = std::min(index, children_.size() - 1);
        if (from == index) return ref;
        children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(from));
        children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
        MarkLayoutDirtyUp();
        MarkDirtyRepaint();
        return ref;
    }
    if (child->parent_) child->parent_->Remove(*child);
    // Clamped only now, because leaving the old parent can run callbacks that change this
    // element's children too.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
    ref.parent_ = this;
    if (ref.subtreeSheets_) AddSubtreeSheets(ref.subtreeSheets_);
    // Needs parent_ to be set, since the new parent may be disabled.
    ref.EnabledChangedRecursive();
    ref.MarkSubtreeStyleDirty();
    ref.layoutDirty_ = true;
    ref.MarkWorldDirty();
    MarkLayoutDirtyUp();
    // Comes last so that attach callbacks see the child linked, counted and marked dirty.
    if (panel_) ref.SetPanelRecursive(panel_);
    return ref;
}

std::shared_ptr<Element> Element::Remove(Element& child) {
    std::size_t index = IndexOf(child);
    return index == npos ? nullptr : RemoveAt(index);
}

std::shared_ptr<Element> Element::RemoveAt(std::size_t index) {
    if (index >= children_.size()) return nullptr;
    // This copy keeps the child alive through the callbacks and after it is erased from the list.
    std::shared_ptr<Element> child = children_[index];
    // The child is still linked to its parent here, so detach callbacks can look at the tree it is
    // leaving.
    if (child->panel_) child->SetPanelRecursive(nullptr);
    // Detach callbacks may have moved things around; find the child again.
    auto it = std::find(children_.begin(), children_.end(), child);
    // A callback has already removed the child, and that removal did the bookkeeping; repeating it
    // would subtract its sheets twice.
    if (it == children_.end()) return child;
    children_.erase(it);
    child->parent_ = nullptr;
    if (child->subtreeSheets_) AddSubtreeSheets(-child->subtreeSheets_);
    // With parent_ cleared, a child that was disabled only through its ancestors becomes enabled
    // again.
    child->EnabledChangedRecursive();
    MarkLayoutDirtyUp();
    MarkDirtyRepaint();
    return child;
}

// The size is read again before each removal, because detach callbacks may add or remove children.
void Element::Clear() {
    while (!children_.empty()) RemoveAt(children_.size() - 1);
}

void Element::RemoveFromHierarchy() {
    if (parent_) parent_->Remove(*this);
}

void Element::BringToFront() {
    if (parent_) parent_->Insert(parent_->children_.size(), shared_from_this());
}

void Element::SendToBack() {
    if (parent_) parent_->Insert(0, shared_from_this());
}

std::size_t Element::IndexOf(const Element& child) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == &child) return i;
    return npos;
}

bool Element::IsSelfOrAncestorOf(const Element& other) const {
    for (const Element* e = &other; e; e = e->parent_)
        if (e == this) return true;
    return false;
}

void Element::SetPanelRecursive(Panel* panel) {
    if (panel_ == panel) return;
    if (panel_) {
        DetachFromPanelEvent detach;
        detach.panel = panel_;
        detach.target_ = this;
        // Invoked directly rather than through SendEvent, so the event reaches this element's
        // callbacks for both phases but does not travel to ancestors or run a default action.
        // panel_ still holds the old panel.
        InvokeCallbacks(detach, true, true);
        panel_->ElementDetaching(*this);
        for (auto& item : scheduled_) item->Detach();
    }
    panel_ = panel;
    if (panel_) {
        for (auto& item : scheduled_) item->Attach(*panel_);
        AttachToPanelEvent attach;
        attach.panel = panel_;
        attach.target_ = this;
        InvokeCallbacks(attach, true, true);
    }
    // Copy: callbacks may change the children. Most elements have a few, which the copy keeps off the heap.
    const boost::container::small_vector<std::shared_ptr<Element>, 8> children(children_.begin(), children_.end());
    // A child that a callback moved to another parent is left alone, as that insertion already
    // dealt with its panel.
    for (const auto& child : children)
        if (child->parent_ == this) child->SetPanelRecursive(panel);
}

// --- queries ---

bool Element::Filter(const Element& e, std::string_view name, std::string_view className) {
    // An empty argument matches anything, so a query with both empty accepts every element.
    return (name.empty() || e.Name() == name) && (className.empty() || e.HasClass(className));
}

// Visits descendants in document order, each before its own children and without this element
// itself. The first true result stops the whole search.
bool Element::Find(const std::function<bool(Element&)>& predicate) const {
    for (const auto& child : children_) {
        if (predicate(*child)) return true;
        if (child->Find(predicate)) return true;
    }
    return false;
}

Element* Element::Query(std::string_view name, std::string_view className) const {
    Element* found = nullptr;
    // The assignment yields a non-null pointer, which converts to true and ends the search at the
    // first match.
    Find([&](Element& e) { return Filter(e, name, className) && (found = &e); });
    return found;
}

std::vector<Element*> Element::QueryAll(std::string_view name, std::string_view className) const {
    std::vector<Element*> found;
    Find([&](Element& e) {
        if (Filter(e, name, className)) found.push_back(&e);
        return false;
    });
    return found;
}

// --- geometry ---

Rect Element::ContentRect() const {
    // In local coordinates, with the origin at the border box's corner. A width of 100 with border
    // 2 and padding 10 on both sides gives x 12 and width 76; oversized insets give 0, not a
    // negative size.
    const auto& box = computed_->box;
    float l = box.border[SideLeft] + layoutCache_->padding[SideLeft];
    float t = box.border[SideTop] + layoutCache_->padding[SideTop];
    float r = box.border[SideRight] + layoutCache_->padding[SideRight];
    float b = box.border[SideBottom] + layoutCache_->padding[SideBottom];
    return {l, t, std::max(0.f, layout_.width - l - r), std::max(0.f, layout_.height - t - b)};
}

Rect Element::WorldBound() const {
    return world_.Bounds(LocalRect());
}

// --- events ---

CallbackHandle Element::AddCallback(std::uint32_t type, Phase phase, std::function<void(EventBase&)> fn) {
    CallbackHandle handle = nextHandle_++;
    callbacks_.push_back({type, handle, phase, std::move(fn)});
    return handle;
}

void Element::UnregisterCallback(CallbackHandle handle) {
    auto it = std::find_if(callbacks_.begin(), callbacks_.end(), [&](const auto& c) { return c.handle == handle; });
    if (it == callbacks_.end()) return;
    // Erasing now would shift the entries InvokeCallbacks is stepping through by index, and one
    // could be skipped.
    if (dispatching_ > 0) {
        it->handle = 0;  // erased once dispatch on this element ends
        callbacksRemoved_ = true;
    } else {
        callbacks_.erase(it);
    }
}

void Element::InvokeCallbacks(EventBase& event, bool trickle, bool bubble) {
    if (callbacks_.empty()) return;
    auto self = weak_from_this();
    ++dispatching_;
    std::size_t count = callbacks_.size();  // callbacks added meanwhile wait for the next event
    for (std::size_t i = 0; i < count && !event.stoppedImmediately_; ++i) {
        // This reference is not used after the call below, since a callback that registers another
        // may reallocate the vector.
        const Callback& c = callbacks_[i];
        if (c.handle == 0 || c.type != event.typeId_) continue;
        if (!(c.phase == Phase::TrickleDown ? trickle : bubble)) continue;
        auto fn = c.fn;  // the callback may unregister itself
        fn(event);
    }
    // Dispatch can nest when a callback sends another event to this element, so only the outermost
    // call erases.
    if (--dispatching_ == 0 && callbacksRemoved_) {
        callbacksRemoved_ = false;
        std::erase_if(callbacks_, [](const Callback& c) { return c.handle == 0; });
    }
}

void Element::SendEvent(EventBase& event) {
    // The path holds its elements alive while callbacks change the tree.
    std::vector<std::shared_ptr<Element>> path;
    // path runs from the target to the root. shared_from_this requires every element on it to be
    // owned by a shared pointer.
    for (Element* e = this; e; e = e->parent_) path.push_back(e->shared_from_this());
    event.target_ = this;
    event.stopped_ = event.stoppedImmediately_ = false;
    if (!event.bubbles_ && !event.tricklesDown_) {
        event.currentTarget_ = this;
        event.phase_ = PropagationPhase::AtTarget;
        event.PrepareFor(*this);
        InvokeCallbacks(event, true, true);
    } else {
        if (event.tricklesDown_) {
            // For a button in a row in a root, an event with both passes visits root, row, button,
            // then button, row, root. Stopping it during the first pass also suppresses the
            // second.
            for (auto it = path.rbegin(); it != path.rend() && !event.stopped_; ++it) {
                event.currentTarget_ = it->get();
                event.phase_ = it->get() == this ? PropagationPhase::AtTarget : PropagationPhase::TrickleDown;
                event.PrepareFor(**it);
                (*it)->InvokeCallbacks(event, true, false);
            }
        }
        if (event.bubbles_) {
            for (auto it = path.begin(); it != path.end() && !event.stopped_; ++it) {
                event.currentTarget_ = it->get();
                event.phase_ = it->get() == this ? PropagationPhase::AtTarget : PropagationPhase::BubbleUp;
                event.PrepareFor(**it);
                (*it)->InvokeCallbacks(event, false, true);
            }
        }
    }
    // Stopping propagation does not suppress the default action; only defaultPrevented_ does.
    if (!event.defaultPrevented_) {
        event.currentTarget_ = this;
        event.phase_ = PropagationPhase::AtTarget;
        event.PrepareFor(*this);
        ExecuteDefaultAction(event);
    }
    event.currentTarget_ = nullptr;
    event.phase_ = PropagationPhase::None;
}

void Element::CapturePointer(int pointerId) {
    if (panel_) panel_->CapturePointer(pointerId, this);
}

void Element::ReleasePointer(int pointerId) {
    // The check keeps an element from releasing a pointer that another one has captured.
    if (panel_ && panel_->PointerCapture(pointerId) == this) panel_->CapturePointer(pointerId, nullptr);
}

bool Element::HasPointerCapture(int pointerId) const {
    return panel_ && panel_->PointerCapture(pointerId) == this;
}

// --- scheduling ---

std::shared_ptr<ScheduledItem> Element::Schedule(std::function<void()> callback, double delaySeconds,
                                                 double periodSeconds) {
    // Items nobody holds any more and that will not run again are dropped here.
    std::erase_if(scheduled_, [](const auto& item) {
        // One reference belongs to scheduled_, and an attached item is allowed one more. A higher
        // count means somebody still holds the item and could use it again. Taking the item by
        // reference keeps this test from raising the count.
        if (item->IsActive() || item.use_count() > (item->panel_ ? 2 : 1)) return false;
        item->Detach();
        return true;
    });
    auto item =
        std::shared_ptr<ScheduledItem>(new ScheduledItem(*this, std::move(callback), delaySeconds, periodSeconds));
    scheduled_.push_back(item);
    // Without a panel the item waits in scheduled_ until SetPanelRecursive attaches it.
    if (panel_) item->Attach(*panel_);
    return item;
}

// --- drawing and layout hooks ---

void Element::SetCustomDraw(CustomDrawFunction draw) {
    customDraw_ = std::move(draw);
    MarkDirtyRepaint();
}

void Element::MarkDirtyRepaint() {
    if (panel_) panel_->MarkRepaint();
}

void Element::SetMeasureFunction(MeasureFunction measure) {
    measure_ = std::move(measure);
    MarkDirtyLayout();
}

void Element::MarkDirtyLayout() {
    layoutDirty_ = true;
    layoutCache_->Invalidate();
    MarkLayoutDirtyUp();
}

// The parent's flex reads this box's style, so its own layout is stale too; further up, layout asks again only
// whether the sizes its children answer changed.
void Element::MarkLayoutDirtyUp() {
    layoutDirty_ = true;
    if (parent_) {
        parent_->layoutDirty_ = true;
        // For C in B in A in the root, a change to C sets layoutDirty_ on C and B, and
        // childLayoutDirty_ on A and the root. An ancestor with either flag ends the walk, as
        // those above it are already marked.
        for (Element* p = parent_->parent_; p && !p->layoutDirty_ && !p->childLayoutDirty_; p = p->parent_)
            p->childLayoutDirty_ = true;
    }
    if (panel_) panel_->MarkRepaint();
}

void Element::LayoutStyleChanged() {
    layoutCache_->LayoutStyleChanged();
    MarkDirtyLayout();
}

// The world transforms are brought up to date only along the paths to boxes marked here.
void Element::MarkWorldDirty() {
    worldDirty_ = true;
    for (Element* p = parent_; p && !p->childWorldDirty_; p = p->parent_) p->childWorldDirty_ = true;
}

}  // namespace quorvel::ui
