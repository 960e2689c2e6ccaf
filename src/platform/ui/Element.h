#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Atom.h"
#include "platform/ui/ComputedStyle.h"
#include "platform/ui/Event.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/InlineStyle.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Selector.h"
#include "platform/ui/Transform2D.h"

namespace quorvel::ui {

class Panel;
class Painter;
class StyleSheet;
struct DrawContext;
class ScheduledItem;
struct StyleRule;

// Style sheet rules an element matched, in cascade order. Elements that match alike share one list.
using MatchedRules = std::vector<const StyleRule*>;

enum class PickingMode : std::uint8_t { Position, Ignore };
enum class MeasureMode : std::uint8_t { Undefined, Exactly, AtMost };

// Content size of a measured element (text, image) for the given constraints; sizes are content-box pixels. A
// width at most the one given is the content's shrink-to-fit width: that width unless the content needs less, and
// wider where the content cannot be narrower (it overflows). Heights are given exactly or left open.
using MeasureFunction = std::function<Vec2(float width, MeasureMode widthMode, float height, MeasureMode heightMode)>;
// Custom drawing in the element's local coordinates (origin at the border box's top-left).
using CustomDrawFunction = std::function<void(Painter& painter, const Rect& localRect)>;

using CallbackHandle = std::uint32_t;

// A node of the retained UI tree. Elements are shared objects (std::make_shared); a parent owns its children,
// and anyone may keep a shared_ptr to an element removed from the tree. Controls are small subclasses that
// override TypeName (their style sheet type), set a measure function, draw their content and handle events.
// Main thread only.
class Element : public std::enable_shared_from_this<Element> {
public:
    Element();
    virtual ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    // --- identity and classes ---
    // The same for every element of a class: it is looked up once per class.
    virtual std::string_view TypeName() const { return "Element"; }
    // Style matching asks for it several times an element: after the first, it is the element's own copy.
    Atom TypeAtom() const { return typeAtom_ ? typeAtom_ : InternTypeAtom(); }
    const std::string& Name() const { return name_.Text(); }
    Atom NameAtom() const { return name_; }
    void SetName(std::string_view name);
    // Each of these takes one class or several separated by spaces; empty entries are ignored.
    void AddClass(std::string_view classes);
    void RemoveClass(std::string_view classes);
    void ToggleClass(std::string_view classes);
    void EnableClass(std::string_view classes, bool enable);
    bool HasClass(std::string_view name) const;
    bool HasClass(Atom name) const;
    void ClearClasses();
    const std::vector<Atom>& Classes() const { return classes_; }

    // --- style ---
    InlineStyle& Style() { return inlineStyle_; }
    const InlineStyle& Style() const { return inlineStyle_; }
    // Valid after the panel's (or StyleEngine's) update.
    const ComputedStyle& Computed() const { return *computed_; }
    void AddStyleSheet(std::shared_ptr<const StyleSheet> sheet);
    void RemoveStyleSheet(const StyleSheet* sheet);
    const std::vector<std::shared_ptr<const StyleSheet>>& StyleSheets() const { return sheets_; }
    // Shorthands for the inline display / visibility and their computed values.
    void SetDisplayed(bool displayed);
    bool IsDisplayed() const { return computed_->box.display != Display::None; }
    void SetVisible(bool visible);
    bool IsVisible() const { return computed_->text.visibility == Visibility::Visible; }

    // --- state ---
    PickingMode GetPickingMode() const { return pickingMode_; }
    void SetPickingMode(PickingMode mode) { pickingMode_ = mode; }
    void SetEnabled(bool enabled);
    bool EnabledSelf() const { return enabled_; }
    bool EnabledInHierarchy() const;
    void SetChecked(bool checked);
    bool IsChecked() const { return (states_ & PseudoChecked) != 0; }
    std::uint8_t PseudoStates() const { return disabledInHierarchy_ ? states_ | PseudoDisabled : states_; }
    void SetFocusable(bool focusable) { focusable_ = focusable; }
    bool Focusable() const { return focusable_; }
    bool CanFocus() const;
    void Focus();
    void Blur();
    bool HasFocus() const { return (states_ & PseudoFocus) != 0; }
    const std::string& Tooltip() const { return tooltip_; }
    void SetTooltip(std::string tooltip) { tooltip_ = std::move(tooltip); }
    std::any& UserData() { return userData_; }
    void SetUserData(std::any data) { userData_ = std::move(data); }

    // --- hierarchy ---
    Element* Parent() const { return parent_; }
    Panel* GetPanel() const { return panel_; }
    bool IsAttached() const { return panel_ != nullptr; }
    std::size_t ChildCount() const { return children_.size(); }
    Element& ChildAt(std::size_t index) const { return *children_.at(index); }
    const std::vector<std::shared_ptr<Element>>& Children() const { return children_; }
    // Appends (or inserts) a child, taking it from its previous parent. Returns the child.
    Element& Add(std::shared_ptr<Element> child) { return Insert(children_.size(), std::move(child)); }
    template <class T>
    T& Add(std::shared_ptr<T> child) {
        T& ref = *child;
        Insert(children_.size(), std::move(child));
        return ref;
    }
    template <class T, class... Args>
    T& Create(Args&&... args) {
        return Add(std::make_shared<T>(std::forward<Args>(args)...));
    }
    Element& Insert(std::size_t index, std::shared_ptr<Element> child);
    // Removing keeps the child alive as long as someone holds it.
    std::shared_ptr<Element> Remove(Element& child);
    std::shared_ptr<Element> RemoveAt(std::size_t index);
    void Clear();
    void RemoveFromHierarchy();
    void BringToFront();  // last child: drawn last, picked first
    void SendToBack();
    std::size_t IndexOf(const Element& child) const;  // npos when not a child
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    bool IsSelfOrAncestorOf(const Element& other) const;
    std::shared_ptr<Element> Shared() { return shared_from_this(); }

    // --- queries over descendants (not this element), depth first in child order ---
    // Empty name / class match anything.
    Element* Query(std::string_view name = {}, std::string_view className = {}) const;
    std::vector<Element*> QueryAll(std::string_view name = {}, std::string_view className = {}) const;
    template <class T>
    T* Query(std::string_view name = {}, std::string_view className = {}) const {
        T* found = nullptr;
        Find([&](Element& e) { return (found = dynamic_cast<T*>(&e)) != nullptr && Filter(e, name, className); });
        return found;
    }
    template <class T>
    std::vector<T*> QueryAll(std::string_view name = {}, std::string_view className = {}) const {
        std::vector<T*> found;
        Find([&](Element& e) {
            if (auto* t = dynamic_cast<T*>(&e); t && Filter(e, name, className)) found.push_back(t);
            return false;
        });
        return found;
    }

    // --- geometry (valid after layout) ---
    // Border box relative to the parent's border box, before this element's transform.
    const Rect& LayoutRect() const { return layout_; }
    Rect LocalRect() const { return {0, 0, layout_.width, layout_.height}; }
    // Inside padding and borders, in local coordinates.
    Rect ContentRect() const;
    // Panel-coordinate bounds of the transformed border box.
    Rect WorldBound() const;
    const Transform2D& WorldTransform() const { return world_; }
    Vec2 LocalToWorld(Vec2 local) const { return world_.Apply(local); }
    Vec2 WorldToLocal(Vec2 world) const { return world_.Inverse().Apply(world); }
    // Whether a local point is on the element for picking; the border box by default.
    virtual bool ContainsLocalPoint(Vec2 local) const { return LocalRect().Contains(local); }

    // --- events ---
    template <class T>
    CallbackHandle RegisterCallback(std::function<void(T&)> callback, Phase phase = Phase::BubbleUp) {
        return AddCallback(T::StaticTypeId(), phase,
                           [fn = std::move(callback)](EventBase& e) { fn(static_cast<T&>(e)); });
    }
    void UnregisterCallback(CallbackHandle handle);
    // Dispatches through the tree: trickle-down from the root, then bubble-up, then the default action.
    void SendEvent(EventBase& event);
    void CapturePointer(int pointerId);
    void ReleasePointer(int pointerId);
    bool HasPointerCapture(int pointerId) const;

    // --- scheduling: callbacks run from the panel's update, only while attached ---
    // Runs once after delaySeconds, then every periodSeconds when that is above 0.
    std::shared_ptr<ScheduledItem> Schedule(std::function<void()> callback, double delaySeconds,
                                            double periodSeconds = 0);

    // --- drawing ---
    void SetCustomDraw(CustomDrawFunction draw);
    const CustomDrawFunction& CustomDraw() const { return customDraw_; }
    // Asks for the tree to be drawn again (custom drawing changed).
    void MarkDirtyRepaint();

    // --- layout hooks for controls ---
    void SetMeasureFunction(MeasureFunction measure);
    const MeasureFunction& Measure() const { return measure_; }
    // Content size changed (text, image): layout must measure again.
    void MarkDirtyLayout();

protected:
    // The target's own reaction, after the event went through the tree, unless prevented.
    virtual void ExecuteDefaultAction(EventBase& event) {}
    // Draws the control's content after the background and before the children.
    virtual void DrawContent(DrawContext& context) {}
    // Focused elements that take text answer with the keyboard they want.
    virtual std::optional<KeyboardRequest> KeyboardRequestFor() const { return std::nullopt; }

private:
    friend class InlineStyle;
    friend class Panel;
    friend class StyleEngine;
    friend class LayoutEngine;
    friend class DrawListBuilder;
    friend class ScheduledItem;

    struct Callback {
        std::uint32_t type;
        CallbackHandle handle;
        Phase phase;
        std::function<void(EventBase&)> fn;
    };

    CallbackHandle AddCallback(std::uint32_t type, Phase phase, std::function<void(EventBase&)> fn);
    void InvokeCallbacks(EventBase& event, bool trickle, bool bubble);
    bool Find(const std::function<bool(Element&)>& predicate) const;
    static bool Filter(const Element& e, std::string_view name, std::string_view className);

    void ClassChanged(Atom changed);
    void StateChanged(std::uint8_t states);
    void SetState(std::uint8_t state, bool on);
    void MarkStyleDirty(bool rematch, bool rematchDescendants);
    void MarkSubtreeStyleDirty();
    void PropagateDirtyUp();
    void MarkLayoutDirtyUp();
    void MarkWorldDirty();
    void LayoutStyleChanged();
    void AddSubtreeSheets(int delta);
    void SetPanelRecursive(Panel* panel);
    void EnabledChangedRecursive();

    std::string_view ClassList(std::string_view classes, std::size_t& pos) const;
    Atom InternTypeAtom() const;

    // In the order the passes over the tree read them: a layout or world pass over a large tree then touches few
    // cache lines of each element, and the style pass reads on from there.
    // identity, tree
    Atom name_;
    mutable Atom typeAtom_;
    std::vector<Atom> classes_;
    Element* parent_ = nullptr;
    std::vector<std::shared_ptr<Element>> children_;
    std::shared_ptr<const ComputedStyle> computed_;  // shared by elements styled alike

    // layout
    bool layoutDirty_ = true;        // what this box's own layout reads changed: its style, content or children
    bool childLayoutDirty_ = false;  // something below changed; the memo stands while the children answer alike
    bool worldDirty_ = true;         // this box moved, or its transform changed, since its world transform was updated
    bool childWorldDirty_ = false;   // some box below has worldDirty_
    Rect layout_;
    Transform2D world_;
    struct LayoutCache;
    std::unique_ptr<LayoutCache> layoutCache_;
    MeasureFunction measure_;
    std::vector<Callback> callbacks_;  // layout tells a moved box's listeners

    // style
    std::shared_ptr<const MatchedRules> matched_;
    bool styled_ = false;  // computed_ holds values from a style update
    bool styleDirty_ = true;
    bool rematch_ = true;
    bool rematchDescendants_ = false;
    bool subtreeStyleDirty_ = false;
    std::vector<std::shared_ptr<const StyleSheet>> sheets_;
    InlineStyle inlineStyle_{*this};
    int subtreeSheets_ = 0;  // sheets attached to this element and its descendants

    // state
    std::uint8_t states_ = 0;       // hover, active, focus, checked (disabled is derived)
    std::uint8_t hoverCount_ = 0;   // pointers hovering this element or a descendant
    std::uint8_t activeCount_ = 0;  // pointers pressed on this element or a descendant
    bool enabled_ = true;
    bool disabledInHierarchy_ = false;
    bool focusable_ = false;
    PickingMode pickingMode_ = PickingMode::Position;
    Panel* panel_ = nullptr;
    std::string tooltip_;
    std::any userData_;

    // events, scheduling, drawing
    CallbackHandle nextHandle_ = 1;
    int dispatching_ = 0;
    bool callbacksRemoved_ = false;
    std::vector<std::shared_ptr<ScheduledItem>> scheduled_;
    CustomDrawFunction customDraw_;
};

}  // namespace quorvel::ui
