#include "platform/ui/LayoutEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <type_traits>

#include "platform/ui/LayoutCache.h"
#include "platform/ui/Transform2D.h"

namespace quorvel::ui {
namespace {

constexpr float Nan = std::numeric_limits<float>::quiet_NaN();
constexpr float Infinity = std::numeric_limits<float>::infinity();

// Lengths stay within a million pixels or so, where a float still tells 1/16 px apart: beyond that, sums of sizes
// and free space no longer change by the steps the flexible-length resolution takes, and products of sizes overflow.
constexpr float MaxLength = 1 << 20;

bool Defined(float v) {
    return !std::isnan(v);
}

float Bounded(float v) {
    return std::clamp(v, -MaxLength, MaxLength);
}

// Pixels of a length against a reference; auto, none and percentages of an unknown reference are NaN.
float Resolve(const Length& l, float reference) {
    switch (l.unit) {
        case LengthUnit::Px:
            return Bounded(l.value);
        case LengthUnit::Percent:
            return Defined(reference) ? Bounded(l.value * reference / 100.f) : Nan;
        default:
            return Nan;
    }
}

// Pixels of a max-width or max-height; none, and percentages of an unknown reference, set no limit.
float ResolveMax(const Length& l, float reference) {
    float v = Resolve(l, reference);
    return Defined(v) ? v : Infinity;
}

float OrZero(float v) {
    return Defined(v) ? v : 0.f;
}

// Clamps into [min, max], min winning when they cross, as CSS does.
float Clamp(float v, float min, float max) {
    return std::max(std::min(v, max), min);
}

bool IsRow(FlexDirection d) {
    return d == FlexDirection::Row || d == FlexDirection::RowReverse;
}
bool IsReverse(FlexDirection d) {
    return d == FlexDirection::RowReverse || d == FlexDirection::ColumnReverse;
}

// Where free space along an axis goes for justify-content and align-content (whose values share these names):
// before the first item or line, and between neighbours. What overflows stays at the start for space-between
// (its flex-start) and for space-around and space-evenly (their start, which is the far end of a reversed axis);
// center and flex-end let it spill on both sides or the start side.
struct Distribution {
    float leading = 0;
    float between = 0;
};

template <class Mode>
Distribution Distribute(Mode mode, float free, std::size_t n, bool reversed) {
    const float start = reversed ? free : 0.f;
    switch (mode) {
        case Mode::Center:
            return {free / 2, 0};
        case Mode::FlexEnd:
            return {free, 0};
        case Mode::SpaceBetween:
            return {0, free > 0 && n > 1 ? free / static_cast<float>(n - 1) : 0};
        case Mode::SpaceAround:
            if (free > 0) {
                float between = free / static_cast<float>(n);
                return {between / 2, between};
            }
            return {start, 0};
        case Mode::SpaceEvenly:
            if (free > 0) {
                float between = free / static_cast<float>(n + 1);
                return {between, between};
            }
            return {start, 0};
        default:
            return {};
    }
}

bool IsPercent(const Length& l) {
    return l.unit == LengthUnit::Percent;
}

const Transform2D Untransformed;

// A box's own transform in its parent, placed at rect. Out of line: set up inline, its floating-point work would
// weigh on every box that only moves.
[[gnu::noinline]] Transform2D Transformed(const ComputedStyle::Transform& t, const Rect& rect) {
    float w = rect.width, h = rect.height;
    Vec2 origin{OrZero(Resolve(t.origin.x, w)), OrZero(Resolve(t.origin.y, h))};
    Vec2 shift{OrZero(Resolve(t.translate.x, w)), OrZero(Resolve(t.translate.y, h))};
    return Transform2D::Translation({rect.x, rect.y}) * Transform2D::Translation(origin + shift) *
           Transform2D::Rotation(t.rotate) * Transform2D::Scaling(t.scale) * Transform2D::Translation(Vec2{} - origin);
}

}  // namespace

struct LayoutEngine::Line {
    std::size_t begin, end;
    float used = 0;  // outer hypothetical sizes and gaps along the main axis
    float cross = 0;
    float offset = 0;
};

struct LayoutEngine::Item {
    Element* element;
    const ComputedStyle::Box* box;
    float marginMainStart, marginMainEnd, marginCrossStart, marginCrossEnd;
    bool autoMainStart, autoMainEnd, autoCrossStart, autoCrossEnd;
    float pbMain = 0;           // padding and border along the main axis
    float preferredMain = Nan;  // definite width or height along the main axis
    bool definiteBasis = false;
    float contentMain = Nan;   // max-content main size, once measured
    float measureCross = Nan;  // the cross constraint content is measured with
    MeasureMode measureCrossMode = MeasureMode::Undefined;
    float base = 0;
    float hypothetical = 0;
    float target = 0;
    float unclamped = 0;
    float minMain = 0, maxMain = Infinity, minCross = 0, maxCross = Infinity;
    float crossStyle = Nan;  // definite cross size, if any
    float cross = 0;
    Align align = Align::Stretch;
    bool frozen = false;
    float mainPos = 0, crossPos = 0;

    float MarginsMain() const { return marginMainStart + marginMainEnd; }
    float MarginsCross() const { return marginCrossStart + marginCrossEnd; }
};

struct LayoutEngine::Scratch {
    std::vector<Item> items;
    std::vector<Line> lines;
};

// Padding percentages refer to the containing block's width, in both directions. Most boxes keep theirs: that is
// checked inline, at every request.
inline void LayoutEngine::ResolveBoxOf(Element& e, float ownerWidth) {
    const auto& cache = *e.layoutCache_;
    if (!cache.hasBox || (cache.boxPercent && !Element::LayoutCache::Key::Same(cache.boxOwnerWidth, ownerWidth)))
        WorkOutBox(e, ownerWidth);
}

void LayoutEngine::WorkOutBox(Element& e, float ownerWidth) {
    auto& cache = *e.layoutCache_;
    const auto& box = e.computed_->box;
    cache.boxPercent = false;
    for (int i = 0; i < 4; ++i) {
        cache.box.padding[i] = std::max(0.f, OrZero(Resolve(box.padding[i], ownerWidth)));
        cache.box.border[i] = std::min(std::max(0.f, box.border[i]), MaxLength);
        cache.boxPercent = cache.boxPercent || box.padding[i].unit == LengthUnit::Percent;
    }
    cache.hasBox = true;
    cache.boxOwnerWidth = ownerWidth;
}

// What a style's lengths resolve to when no percentage ties them to a size, kept for a pass: the elements that share
// the style (siblings and cousins alike) take them from the first one laid out instead of each working them out.
// Styles change only between passes, so within one a style's address stands for its values.
struct LayoutEngine::StyleLengths {
    const ComputedStyle* style = nullptr;
    std::uint64_t generation = 0;
    Element::LayoutCache::Box box;
    Element::LayoutCache::Refers refers;
    Element::LayoutCache::Lengths lengths;
};
namespace {
constexpr int StyleSlotBits = 6;
constexpr std::size_t StyleSlots = std::size_t{1} << StyleSlotBits;
constexpr std::size_t StyleProbes = 8;
// The first slot a style's lengths may stand in, from all bits of its address: styles are allocated at regular
// strides, so its low bits alone would send many of them to the same few slots.
std::size_t HomeSlot(const ComputedStyle* style) {
    return (reinterpret_cast<std::uintptr_t>(style) * 0x9E3779B97F4A7C15ull) >> (64 - StyleSlotBits);
}
}  // namespace

void LayoutEngine::ResolveLengthsOf(Element& e, float width, float height, bool row) {
    auto& cache = *e.layoutCache_;
    if (!cache.hasLengths || cache.RefersFor(e.computed_->box).container) WorkOutLengths(e, width, height, row);
}

void LayoutEngine::WorkOutLengths(Element& e, float width, float height, bool row) {
    auto& cache = *e.layoutCache_;
    const auto& box = e.computed_->box;
    const ComputedStyle* style = e.computed_.get();
    // The style's slot of this pass, else the first one free in this pass; none when those few are all taken.
    StyleLengths* shared = nullptr;
    const std::size_t home = HomeSlot(style);
    for (std::size_t i = 0; i < StyleProbes && !shared; ++i) {
        auto& slot = styleLengths_[(home + i) % StyleSlots];
        if (slot.generation != generation_ || slot.style == style) shared = &slot;
    }
    if (!cache.hasLengths && shared && shared->generation == generation_) {
        // As blocks: field by field, the lengths alone cost some fifty instructions a box.
        static_assert(std::is_trivially_copyable_v<Element::LayoutCache::Box> &&
                      std::is_trivially_copyable_v<Element::LayoutCache::Lengths>);
        std::memcpy(&cache.box, &shared->box, sizeof cache.box);
        cache.refers = shared->refers;
        std::memcpy(&cache.lengths, &shared->lengths, sizeof cache.lengths);
        cache.hasBox = cache.hasRefers = cache.hasLengths = true;
        cache.boxPercent = false;
        return;
    }
    auto& l = cache.lengths;
    for (int i = 0; i < 4; ++i) {
        l.autoMargin[i] = box.margin[i].IsAuto();
        l.margin[i] = l.autoMargin[i] ? 0.f : OrZero(Resolve(box.margin[i], width));
    }
    l.width = Resolve(box.width, width);
    l.height = Resolve(box.height, height);
    l.minWidth = OrZero(Resolve(box.minWidth, width));
    l.minHeight = OrZero(Resolve(box.minHeight, height));
    l.maxWidth = ResolveMax(box.maxWidth, width);
    l.maxHeight = ResolveMax(box.maxHeight, height);
    l.basis = Resolve(box.flexBasis, row ? width : height);
    l.offset = !box.left.IsAuto() || !box.top.IsAuto() || !box.right.IsAuto() || !box.bottom.IsAuto();
    cache.hasLengths = true;
    if (!cache.RefersFor(box).container) {
        ResolveBoxOf(e, width);
        if (shared) *shared = {style, generation_, cache.box, cache.refers, l};
    }
}

LayoutEngine::LayoutEngine() : styleLengths_(StyleSlots) {}
LayoutEngine::~LayoutEngine() = default;

LayoutEngine::Scratch& LayoutEngine::Enter() {
    if (scratch_.size() <= depth_) scratch_.push_back(std::make_unique<Scratch>());
    return *scratch_[depth_++];
}

void LayoutEngine::Run(Element& root, Vec2 size) {
    stats_ = {};
    if (root.layoutDirty_ || root.childLayoutDirty_ || !root.layoutCache_->hasLayout || root.layout_.width != size.x ||
        root.layout_.height != size.y) {
        ++generation_;
        worldAbove_ = {&Untransformed, false};
        Place(root, {0, 0, size.x, size.y});
        LayOut(root, size.x, MeasureMode::Exactly, size.y, MeasureMode::Exactly, size.x, size.y);
    }
    UpdateWorld(root, Untransformed, false);
    auto moved = std::move(moved_);
    moved_.clear();
    for (auto& m : moved) {
        auto element = m.element.lock();
        if (!element || element->layout_ == m.oldRect) continue;
        GeometryChangedEvent event;
        event.oldRect = m.oldRect;
        event.newRect = element->layout_;
        element->SendEvent(event);
    }
}

// Once a pass, for a box with something changed in or below it: keeps its memo when only boxes below changed and
// its children answer what they answered before, else clears it. Every request asks; all but the first answer
// here, inline.
inline bool LayoutEngine::Revalidate(Element& e) {
    if (!e.layoutDirty_ && !e.childLayoutDirty_) return true;
    const auto& cache = *e.layoutCache_;
    return cache.generation == generation_ ? cache.kept : RevalidateOnce(e);
}

bool LayoutEngine::RevalidateOnce(Element& e) {
    auto& cache = *e.layoutCache_;
    cache.generation = generation_;
    cache.kept = !e.layoutDirty_ && std::all_of(e.children_.begin(), e.children_.end(), [this](const auto& child) {
        return child->computed_->box.display == Display::None || AnswersAsBefore(*child);
    });
    if (!cache.kept) cache.Invalidate();
    return cache.kept;
}

// Whether a child gives the sizes its parent's memo was built from. Exact requests always answer their own size.
bool LayoutEngine::AnswersAsBefore(Element& child) {
    if (Revalidate(child)) return true;
    const auto& cache = *child.layoutCache_;
    if (!cache.previousComplete) return false;
    for (std::size_t i = 0; i < cache.previousCount; ++i) {
        const auto& [key, size] = cache.previous[i];
        if (key.widthMode == MeasureMode::Exactly && key.heightMode == MeasureMode::Exactly) continue;
        if (Node(child, key.width, key.widthMode, key.height, key.heightMode, key.ownerWidth, key.ownerHeight) != size)
            return false;
    }
    return true;
}

// A request as the memo keys it, and the owner sizes the box's lengths refer to.
struct LayoutEngine::Request {
    Element::LayoutCache::Key key;
    Element::LayoutCache::Owner owner;
};

// The memo is checked for this pass before it answers.
inline LayoutEngine::Request LayoutEngine::Ask(Element& e, float width, MeasureMode widthMode, float height,
                                               MeasureMode heightMode, float ownerWidth, float ownerHeight) {
    Revalidate(e);
    return {{width, height, widthMode, heightMode, ownerWidth, ownerHeight},
            e.layoutCache_->RefersFor(e.computed_->box).owner};
}

Vec2 LayoutEngine::Node(Element& e, float width, MeasureMode widthMode, float height, MeasureMode heightMode,
                        float ownerWidth, float ownerHeight) {
    auto& cache = *e.layoutCache_;
    const auto [key, owner] = Ask(e, width, widthMode, height, heightMode, ownerWidth, ownerHeight);
    if (const Vec2* found = cache.Find(key, owner)) return *found;
    Vec2 size = Flex(e, width, widthMode, height, heightMode, ownerWidth, ownerHeight, false);
    cache.Store(key, size);
    return size;
}

Vec2 LayoutEngine::LayOut(Element& e, float width, MeasureMode widthMode, float height, MeasureMode heightMode,
                          float ownerWidth, float ownerHeight) {
    auto& cache = *e.layoutCache_;
    const auto [key, owner] = Ask(e, width, widthMode, height, heightMode, ownerWidth, ownerHeight);
    // The box stands where its parent just placed it: its world transform is set on the way down, so no
    // separate walk over the laid-out tree is needed.
    const WorldAbove above = worldAbove_;
    const bool moved = (above.changed || e.worldDirty_) && UpdateWorldOf(e, *above.world);
    e.worldDirty_ = false;
    cache.worldGeneration = generation_;
    worldAbove_ = {&e.world_, moved};
    Vec2 size{width, height};
    if (cache.SameLayout(key, owner)) {
        // The boxes stand where they are; below them, the changed ones are laid out again.
        if (e.childLayoutDirty_) {
            for (auto& child : e.children_) {
                if ((!child->layoutDirty_ && !child->childLayoutDirty_) ||
                    child->computed_->box.display == Display::None)
                    continue;
                const auto& last = child->layoutCache_->layout.key;
                LayOut(*child, last.width, last.widthMode, last.height, last.heightMode, last.ownerWidth,
                       last.ownerHeight);
            }
        }
        size = cache.layout.size;
    } else {
        if (widthMode == MeasureMode::Exactly && heightMode == MeasureMode::Exactly && cache.hasPlaced &&
            Element::LayoutCache::Matches(key, cache.placed, owner))
            PlaceAsMeasured(e, size);
        else
            size = Flex(e, width, widthMode, height, heightMode, ownerWidth, ownerHeight, true);
        cache.layout = {key, size};
        cache.hasLayout = true;
    }
    e.layoutDirty_ = e.childLayoutDirty_ = false;
    // Children this pass did not lay out follow a moved parent, or their own changes.
    if (moved || e.childWorldDirty_) {
        for (auto& child : e.children_)
            if (child->layoutCache_->worldGeneration != generation_ &&
                child->computed_->box.display != Display::None)
                UpdateWorld(*child, e.world_, moved);
        e.childWorldDirty_ = false;
    }
    worldAbove_ = above;
    return size;
}

// A box laid out again mostly stays where it was: that is checked inline.
inline void LayoutEngine::Place(Element& child, Rect rect) {
    if (!(child.layout_ == rect)) Move(child, rect);
}

void LayoutEngine::Move(Element& child, Rect rect) {
    bool listens = std::any_of(child.callbacks_.begin(), child.callbacks_.end(), [](const auto& c) {
        return c.type == GeometryChangedEvent::StaticTypeId() && c.handle != 0;
    });
    if (listens) moved_.push_back({child.weak_from_this(), child.layout_});
    child.layout_ = rect;
    // The box's own flag is enough: the pass lays it out next and sets its world transform then, and a hidden box
    // stands nowhere until it is shown, which marks the path to it.
    child.worldDirty_ = true;
}

// Measures a child along a container's axes and answers {main, cross}. Heights are never fitted into the space
// left (a box is as tall as its content needs), so "at most" constrains widths only.
Vec2 LayoutEngine::Measure(Element& child, bool row, float main, MeasureMode mainMode, float cross,
                           MeasureMode crossMode, float ownerW, float ownerH) {
    float w = row ? main : cross, h = row ? cross : main;
    MeasureMode wm = row ? mainMode : crossMode, hm = row ? crossMode : mainMode;
    if (hm == MeasureMode::AtMost) {
        h = Nan;
        hm = MeasureMode::Undefined;
    }
    Vec2 size = Node(child, w, wm, h, hm, ownerW, ownerH);
    return row ? size : Vec2{size.y, size.x};
}

// An item's max-content size along the main axis, measured once.
float LayoutEngine::ContentMain(Item& item, bool row, float ownerW, float ownerH) {
    if (!Defined(item.contentMain))
        item.contentMain = Measure(*item.element, row, Nan, MeasureMode::Undefined, item.measureCross,
                                   item.measureCrossMode, ownerW, ownerH)
                               .x;
    return item.contentMain;
}

// Outer width a row's items need side by side (max-content) or at their narrowest (min-content; on wrapping lines
// that is the widest item): each item's definite width, else its content's. Side by side, an item with a definite
// flex basis that cannot grow needs no more than that basis, and one that cannot shrink no less.
float LayoutEngine::RowContentWidth(std::span<Item> items, bool minContent, bool wrap, float gap, float ownerW,
                                    float ownerH) {
    float sum = 0, widest = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        Item& it = items[i];
        float w = it.preferredMain;
        if (!Defined(w))
            w = minContent ? Measure(*it.element, true, 0, MeasureMode::AtMost, it.measureCross, it.measureCrossMode,
                                     ownerW, ownerH)
                                 .x
                           : ContentMain(it, true, ownerW, ownerH);
        if (it.definiteBasis && !(minContent && wrap)) {
            if (it.box->flexGrow == 0) w = std::min(w, it.base);
            if (it.box->flexShrink == 0) w = std::max(w, it.base);
        }
        w = Clamp(w, it.minMain, it.maxMain) + it.MarginsMain();
        sum += w + (i > 0 ? gap : 0);
        widest = std::max(widest, w);
    }
    return minContent && wrap ? widest : sum;
}

// A request to a box, with the box's padding and border and the limits of its size.
struct LayoutEngine::Sizing {
    float availW, availH;
    MeasureMode wm, hm;
    float ownerW, ownerH;
    float pbW, pbH, minW, minH, maxW, maxH;
    float innerAvailW, innerAvailH;

    // Exact sizes stand. A width at most the space given is the shrink-to-fit width, within the box's own limits
    // even where that overflows the space. An open width or height is the content's, unlimited: the caller applies
    // the limits (a flex base size ignores them).
    Vec2 Finish(float contentW, float contentH) const {
        float w = wm == MeasureMode::Exactly ? availW : Bounded(contentW + pbW);
        float h = hm == MeasureMode::Exactly ? availH : Bounded(contentH + pbH);
        if (wm == MeasureMode::AtMost) w = Clamp(w, minW, maxW);
        return Vec2{w, h};
    }
};

inline LayoutEngine::Sizing LayoutEngine::SizingOf(Element& e, float availW, MeasureMode wm, float availH,
                                                   MeasureMode hm, float ownerW, float ownerH) {
    const auto& box = e.computed_->box;
    const auto& own = e.layoutCache_->box;
    const float pbW = own.PaddingBorderWidth(), pbH = own.PaddingBorderHeight();
    // The limits its container resolved stand for any owner unless percentages refer to the owner's size.
    const auto& len = e.layoutCache_->lengths;
    const bool resolved = e.layoutCache_->hasLengths && !e.layoutCache_->RefersFor(box).container;
    const float minW = std::max(resolved ? len.minWidth : OrZero(Resolve(box.minWidth, ownerW)), pbW);
    const float minH = std::max(resolved ? len.minHeight : OrZero(Resolve(box.minHeight, ownerH)), pbH);
    const float maxW = resolved ? len.maxWidth : ResolveMax(box.maxWidth, ownerW);
    const float maxH = resolved ? len.maxHeight : ResolveMax(box.maxHeight, ownerH);
    float innerAvailW = wm == MeasureMode::Undefined ? Nan : std::max(0.f, availW - pbW);
    if (wm == MeasureMode::AtMost) innerAvailW = Clamp(innerAvailW, minW - pbW, maxW - pbW);
    const float innerAvailH = hm == MeasureMode::Undefined ? Nan : std::max(0.f, availH - pbH);
    return {availW, availH, wm, hm, ownerW, ownerH, pbW, pbH, minW, minH, maxW, maxH, innerAvailW, innerAvailH};
}

namespace {
// Whether a box holds no flex items: its content is its own (text, a picture) or nothing, with at most boxes over it.
bool HoldsNoItems(const Element& e) {
    return std::all_of(e.Children().begin(), e.Children().end(), [](const auto& child) {
        const auto& cb = child->Computed().box;
        return cb.position == Position::Absolute && cb.display != Display::None;
    });
}
}  // namespace

// Leaves (text, pictures, empty boxes) are most boxes: they stay out of the flex set-up's large frame. What both kinds
// need first (the box resolved, the count) is done here, where they part. Inlined in its two callers: a frame of its
// own would cost every request more than it saves.
[[gnu::always_inline]] inline Vec2 LayoutEngine::Flex(Element& e, float availW, MeasureMode wm, float availH,
                                                      MeasureMode hm, float ownerW, float ownerH, bool perform) {
    ResolveBoxOf(e, ownerW);
    e.layoutCache_->padding = e.layoutCache_->box.padding;
    const bool leaf = e.measure_ || HoldsNoItems(e);
    // A leaf given both sizes is that size.
    if (leaf && wm == MeasureMode::Exactly && hm == MeasureMode::Exactly) {
        if (perform) LayoutAbsoluteChildren(e, {availW, availH}, IsRow(e.computed_->box.flexDirection));
        return {availW, availH};
    }
    ++stats_.computed;
    const Sizing sizing = SizingOf(e, availW, wm, availH, hm, ownerW, ownerH);
    return leaf ? Leaf(e, sizing, perform) : FlexItems(e, sizing, perform);
}

Vec2 LayoutEngine::Leaf(Element& e, const Sizing& sizing, bool perform) {
    Vec2 content;
    if (e.measure_) {
        content = e.measure_(sizing.innerAvailW, sizing.wm, sizing.innerAvailH, sizing.hm);
        if (sizing.wm == MeasureMode::AtMost) {
            // Limits that move the width off the content's choice: the content is measured again at that width.
            float w = Clamp(content.x + sizing.pbW, sizing.minW, sizing.maxW);
            if (std::abs(w - sizing.pbW - content.x) > 1e-4f)
                content = e.measure_(w - sizing.pbW, MeasureMode::Exactly, sizing.innerAvailH, sizing.hm);
        }
    }
    const Vec2 size = sizing.Finish(content.x, content.y);
    // The content is the element's own (text, a picture); children it holds are placed over it.
    if (perform) LayoutAbsoluteChildren(e, size, IsRow(e.computed_->box.flexDirection));
    return size;
}

Vec2 LayoutEngine::FlexItems(Element& e, const Sizing& sizing, bool perform) {
    const auto& box = e.computed_->box;
    const auto& own = e.layoutCache_->box;
    const float availW = sizing.availW, availH = sizing.availH, ownerW = sizing.ownerW, ownerH = sizing.ownerH;
    const MeasureMode wm = sizing.wm, hm = sizing.hm;
    const float pbW = sizing.pbW, pbH = sizing.pbH;
    const float minW = sizing.minW, minH = sizing.minH, maxW = sizing.maxW, maxH = sizing.maxH;
    const float innerAvailW = sizing.innerAvailW, innerAvailH = sizing.innerAvailH;

    const bool row = IsRow(box.flexDirection);
    const bool reverse = IsReverse(box.flexDirection);
    const bool wrap = box.flexWrap != FlexWrap::NoWrap;
    const MeasureMode mainMode = row ? wm : hm;
    const MeasureMode crossMode = row ? hm : wm;
    const float innerAvailMain = row ? innerAvailW : innerAvailH;
    const float innerAvailCross = row ? innerAvailH : innerAvailW;
    // Percentages of children resolve against this box only when its size is definite.
    const float innerW = wm == MeasureMode::Exactly ? innerAvailW : Nan;
    const float innerH = hm == MeasureMode::Exactly ? innerAvailH : Nan;
    const float innerMainDefinite = row ? innerW : innerH;
    const float innerCrossDefinite = row ? innerH : innerW;
    const float ownMinMain = (row ? minW - pbW : minH - pbH);
    const float ownMaxMain = (row ? maxW - pbW : maxH - pbH);
    const float ownMinCross = (row ? minH - pbH : minW - pbW);
    const float ownMaxCross = (row ? maxH - pbH : maxW - pbW);
    const float gapMain = OrZero(Resolve(row ? box.columnGap : box.rowGap, innerMainDefinite));
    const float gapCross = OrZero(Resolve(row ? box.rowGap : box.columnGap, innerCrossDefinite));

    // --- items and their flex base and hypothetical main sizes ---
    // Scratch lists reused by depth: the recursion below needs its own.
    Scratch& scratch = Enter();
    struct Leave {
        LayoutEngine& engine;
        ~Leave() { --engine.depth_; }
    } leave{*this};
    // Items are filled in place, not value-initialised: the fields a box may leave unset are reset below.
    std::vector<Item>& slots = scratch.items;
    if (slots.size() < e.children_.size()) slots.resize(e.children_.size());
    std::size_t count = 0;
    // Whether laying the box out at the size this measurement gives would place its items where it places them:
    // not when lengths of theirs refer to the box's size, which a measurement may not know yet.
    bool placesAsLaidOut = !perform && !wrap && !IsPercent(box.rowGap) && !IsPercent(box.columnGap);
    for (auto& childPtr : e.children_) {
        Element& child = *childPtr;
        const auto& cb = child.computed_->box;
        if (cb.display == Display::None) {
            if (perform) Place(child, {});
            continue;
        }
        if (cb.position == Position::Absolute) continue;
        Item& item = slots[count++];  // the recursion below works in a list of its own depth
        item.element = &child;
        item.contentMain = item.measureCross = item.crossStyle = Nan;
        item.measureCrossMode = MeasureMode::Undefined;
        item.box = &cb;
        ResolveLengthsOf(child, innerW, innerH, row);
        placesAsLaidOut = placesAsLaidOut && !child.layoutCache_->RefersFor(cb).container;
        const auto& len = child.layoutCache_->lengths;
        auto margin = [&](Side side, float& value, bool& isAuto) {
            isAuto = len.autoMargin[side];
            value = len.margin[side];
        };
        margin(row ? SideLeft : SideTop, item.marginMainStart, item.autoMainStart);
        margin(row ? SideRight : SideBottom, item.marginMainEnd, item.autoMainEnd);
        margin(row ? SideTop : SideLeft, item.marginCrossStart, item.autoCrossStart);
        margin(row ? SideBottom : SideRight, item.marginCrossEnd, item.autoCrossEnd);
        ResolveBoxOf(child, innerW);
        const auto& cr = child.layoutCache_->box;
        item.pbMain = row ? cr.PaddingBorderWidth() : cr.PaddingBorderHeight();
        float pbCross = row ? cr.PaddingBorderHeight() : cr.PaddingBorderWidth();
        item.minMain = std::max(row ? len.minWidth : len.minHeight, item.pbMain);
        item.maxMain = std::max(row ? len.maxWidth : len.maxHeight, item.minMain);
        item.minCross = std::max(row ? len.minHeight : len.minWidth, pbCross);
        item.maxCross = std::max(row ? len.maxHeight : len.maxWidth, item.minCross);
        item.align = cb.alignSelf == Align::Auto ? box.alignItems : cb.alignSelf;
        const float crossStyle = row ? len.height : len.width;
        if (Defined(crossStyle)) item.crossStyle = Clamp(crossStyle, item.minCross, item.maxCross);
        // Content is measured with the cross size the item will (probably) have.
        if (Defined(item.crossStyle)) {
            item.measureCross = item.crossStyle;
            item.measureCrossMode = MeasureMode::Exactly;
        } else if (item.align == Align::Stretch && crossMode == MeasureMode::Exactly && !item.autoCrossStart &&
                   !item.autoCrossEnd) {
            item.measureCross = Clamp(innerAvailCross - item.MarginsCross(), item.minCross, item.maxCross);
            item.measureCrossMode = MeasureMode::Exactly;
        } else if (Defined(innerAvailCross)) {
            item.measureCross = std::max(0.f, innerAvailCross - item.MarginsCross());
            item.measureCrossMode = MeasureMode::AtMost;
        }

        item.preferredMain = row ? len.width : len.height;
        float basis = len.basis;
        item.definiteBasis = Defined(basis);
        if (!Defined(basis)) basis = item.preferredMain;
        if (!Defined(basis)) basis = ContentMain(item, row, innerW, innerH);
        // Min and max clamp the hypothetical size, never the flex base size; a content box is never negative.
        item.base = std::max(basis, item.pbMain);
        item.hypothetical = Clamp(item.base, item.minMain, item.maxMain);
    }
    const std::span<Item> items(slots.data(), count);

    // --- the container's inner main size ---
    // Given exactly, it stands. An open width is what the items need side by side; a width at most the space given
    // is shrink-to-fit: that space, but no more than the items need side by side and no less than at their
    // narrowest. A height that is not given follows the lines below.
    float innerMain = Nan;
    if (mainMode == MeasureMode::Exactly) {
        innerMain = innerAvailMain;
    } else if (row) {
        const float maxContent = RowContentWidth(items, false, wrap, gapMain, innerW, innerH);
        const float space = mainMode == MeasureMode::AtMost ? innerAvailMain : Infinity;
        // The narrowest width matters when the items need more than the space, and on wrapping lines, where the
        // widest item can need more than the items side by side when some give only their flex basis.
        const bool narrowest =
            maxContent > space ||
            (wrap && std::any_of(items.begin(), items.end(), [](const Item& i) { return i.definiteBasis; }));
        const float minContent = narrowest ? RowContentWidth(items, true, wrap, gapMain, innerW, innerH) : 0;
        innerMain = std::max(minContent, std::min(maxContent, space));
        if (mainMode == MeasureMode::AtMost) innerMain = Clamp(innerMain, ownMinMain, ownMaxMain);
    }

    // --- lines ---
    // A row breaks at its width; a column at its height, or at its max-height when the height follows content.
    std::vector<Line>& lines = scratch.lines;
    lines.clear();
    const float breakLimit = Defined(innerMain) ? innerMain : ownMaxMain;
    {
        std::size_t begin = 0;
        float used = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            float outer = items[i].hypothetical + items[i].MarginsMain();
            if (wrap && i > begin && used + gapMain + outer > breakLimit + 0.001f) {
                lines.push_back({begin, i, used});
                begin = i;
                used = 0;
            }
            used += (i > begin ? gapMain : 0) + outer;
        }
        if (begin < items.size() || lines.empty()) lines.push_back({begin, items.size(), used});
    }
    if (!Defined(innerMain)) {
        innerMain = 0;
        for (const Line& line : lines) innerMain = std::max(innerMain, line.used);
    }

    // --- resolve flexible lengths, line by line ---
    for (const Line& line : lines) {
        const bool grow = innerMain - line.used > 0;
        // Factors may be as large as a float holds: their sums and products are taken in double.
        double sumFactors = 0, sumScaled = 0;
        const auto addFactors = [&](const Item& it) {
            sumFactors += grow ? it.box->flexGrow : it.box->flexShrink;
            sumScaled += static_cast<double>(it.box->flexShrink) * (it.base - it.pbMain);
        };
        float initialFree = innerMain;
        bool atBase = true;  // every item that may flex stands at its flex base size
        bool flexible = false;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            Item& it = items[i];
            it.target = it.hypothetical;
            float factor = grow ? it.box->flexGrow : it.box->flexShrink;
            it.frozen = factor == 0 || (grow && it.base > it.hypothetical) || (!grow && it.base < it.hypothetical);
            flexible = flexible || !it.frozen;
            atBase = atBase && (it.frozen || it.base == it.hypothetical);
            initialFree -= it.MarginsMain() + (i > line.begin ? gapMain : 0) + (it.frozen ? it.target : it.base);
            if (!it.frozen) addFactors(it);
        }
        // Nothing may flex, or no space to share out (a line that fills its box, or one whose size follows the
        // items): the sizes stand.
        if (!flexible || (atBase && initialFree == 0)) continue;
        // Every round freezes at least one item, so a line settles in as many rounds as it has items; rounding
        // can leave a violation that never reaches zero, and then the sizes of the last round stand. The first
        // round starts from the space and factors just worked out; each later one, from the items left unfrozen.
        for (std::size_t round = line.begin; round < line.end; ++round) {
            float free = initialFree;
            if (round > line.begin) {
                free = innerMain;
                sumFactors = sumScaled = 0;
                for (std::size_t i = line.begin; i < line.end; ++i) {
                    Item& it = items[i];
                    free -= it.MarginsMain() + (i > line.begin ? gapMain : 0) + (it.frozen ? it.target : it.base);
                    if (!it.frozen) addFactors(it);
                }
            }
            if (sumFactors < 1) {
                const auto limited = static_cast<float>(initialFree * sumFactors);
                if (std::abs(limited) < std::abs(free)) free = limited;
            }
            float violation = 0;
            for (std::size_t i = line.begin; i < line.end; ++i) {
                Item& it = items[i];
                if (it.frozen) continue;
                float size = it.base;
                if (grow && sumFactors > 0)
                    size += static_cast<float>(free * static_cast<double>(it.box->flexGrow) / sumFactors);
                else if (!grow && sumScaled > 0)
                    size += static_cast<float>(free * static_cast<double>(it.box->flexShrink) * (it.base - it.pbMain) /
                                               sumScaled);
                it.unclamped = size;
                it.target = Clamp(size, it.minMain, it.maxMain);
                violation += it.target - size;
            }
            // Freeze all when nothing was clamped, else the items clamped in the direction of the total.
            bool left = false;
            for (std::size_t i = line.begin; i < line.end; ++i) {
                Item& it = items[i];
                if (it.frozen) continue;
                if (std::abs(violation) < 1e-4f || (violation > 0 && it.target > it.unclamped) ||
                    (violation < 0 && it.target < it.unclamped))
                    it.frozen = true;
                else
                    left = true;
            }
            if (!left) break;
        }
    }

    // --- cross sizes ---
    for (Line& line : lines) {
        for (std::size_t i = line.begin; i < line.end; ++i) {
            Item& it = items[i];
            if (Defined(it.crossStyle)) {
                it.cross = it.crossStyle;
            } else {
                float crossAvail = Defined(innerAvailCross) ? std::max(0.f, innerAvailCross - it.MarginsCross()) : Nan;
                MeasureMode crossM = Defined(crossAvail) ? MeasureMode::AtMost : MeasureMode::Undefined;
                if (it.align == Align::Stretch && crossMode == MeasureMode::Exactly && lines.size() == 1 && !wrap &&
                    !it.autoCrossStart && !it.autoCrossEnd) {
                    // Will be stretched to the container: no need to measure content.
                    it.cross = Clamp(crossAvail, it.minCross, it.maxCross);
                } else {
                    Vec2 size =
                        Measure(*it.element, row, it.target, MeasureMode::Exactly, crossAvail, crossM, innerW, innerH);
                    it.cross = Clamp(size.y, it.minCross, it.maxCross);
                }
            }
            line.cross = std::max(line.cross, it.cross + it.MarginsCross());
        }
    }
    float innerCross;
    if (crossMode == MeasureMode::Exactly) {
        innerCross = innerAvailCross;
    } else {
        float sum = 0;
        for (std::size_t l = 0; l < lines.size(); ++l) sum += lines[l].cross + (l > 0 ? gapCross : 0);
        // An open size is the content's; a width at most the space given stays within the box's limits, even
        // where its content overflows that space.
        innerCross = crossMode == MeasureMode::AtMost ? Clamp(sum, ownMinCross, ownMaxCross) : sum;
    }
    if (!wrap) {
        lines[0].cross = innerCross;
    } else {
        // align-content distributes the cross space left between lines.
        float sum = 0;
        for (std::size_t l = 0; l < lines.size(); ++l) sum += lines[l].cross + (l > 0 ? gapCross : 0);
        float free = innerCross - sum;
        std::size_t n = lines.size();
        if (box.alignContent == Align::Stretch && free > 0)
            for (Line& line : lines) line.cross += free / static_cast<float>(n);
        Distribution spread = Distribute(box.alignContent, free, n, box.flexWrap == FlexWrap::WrapReverse);
        float offset = spread.leading;
        for (Line& line : lines) {
            line.offset = offset;
            offset += line.cross + gapCross + spread.between;
        }
    }

    // --- stretch and positions ---
    for (const Line& line : lines) {
        // Main axis: auto margins take positive free space first, then justify-content.
        float used = 0;
        int autoMargins = 0;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            Item& it = items[i];
            if (it.align == Align::Stretch && !Defined(it.crossStyle) && !it.autoCrossStart && !it.autoCrossEnd)
                it.cross = Clamp(line.cross - it.MarginsCross(), it.minCross, it.maxCross);
            used += it.target + it.MarginsMain() + (i > line.begin ? gapMain : 0);
            autoMargins += it.autoMainStart + it.autoMainEnd;
        }
        float free = innerMain - used;
        Distribution spread;
        if (autoMargins > 0 && free > 0) {
            float share = free / static_cast<float>(autoMargins);
            for (std::size_t i = line.begin; i < line.end; ++i) {
                if (items[i].autoMainStart) items[i].marginMainStart = share;
                if (items[i].autoMainEnd) items[i].marginMainEnd = share;
            }
        } else {
            spread = Distribute(box.justifyContent, free, line.end - line.begin, reverse);
        }
        float pos = spread.leading;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            Item& it = items[i];
            pos += it.marginMainStart;
            it.mainPos = reverse ? innerMain - pos - it.target : pos;
            pos += it.target + it.marginMainEnd + gapMain + spread.between;
            // Cross axis within the line.
            float space = line.cross - it.cross - it.MarginsCross();
            float offset;
            if (it.autoCrossStart && it.autoCrossEnd)
                offset = std::max(0.f, space) / 2;
            else if (it.autoCrossStart)
                offset = std::max(0.f, space);
            else if (it.autoCrossEnd)
                offset = 0;
            else if (it.align == Align::Center)
                offset = space / 2;
            else if (it.align == Align::FlexEnd)
                offset = space;
            else
                offset = 0;
            it.crossPos = line.offset + it.marginCrossStart + offset;
            if (box.flexWrap == FlexWrap::WrapReverse) it.crossPos = innerCross - it.crossPos - it.cross;
        }
    }

    Vec2 size = sizing.Finish(row ? innerMain : innerCross, row ? innerCross : innerMain);
    auto& cache = *e.layoutCache_;
    if (!perform && !placesAsLaidOut) {
        cache.hasPlaced = false;
        return size;
    }

    // --- place and lay out children; a measurement keeps the places for a layout at its size ---
    const float childOwnerW = size.x - pbW, childOwnerH = size.y - pbH;
    const float left = own.padding[SideLeft] + own.border[SideLeft];
    const float top = own.padding[SideTop] + own.border[SideTop];
    for (Item& it : items) {
        float w = row ? it.target : it.cross;
        float h = row ? it.cross : it.target;
        float x = left + (row ? it.mainPos : it.crossPos);
        float y = top + (row ? it.crossPos : it.mainPos);
        // Relative offsets move the box without affecting others.
        float dx = 0, dy = 0;
        if (it.element->layoutCache_->lengths.offset) {
            const auto& cb = *it.box;
            dx = Resolve(cb.left, childOwnerW);
            if (!Defined(dx)) dx = -OrZero(Resolve(cb.right, childOwnerW));
            dy = Resolve(cb.top, childOwnerH);
            if (!Defined(dy)) dy = -OrZero(Resolve(cb.bottom, childOwnerH));
        }
        const Rect rect{x + dx, y + dy, w, h};
        if (!perform) {
            it.element->layoutCache_->placedRect = rect;
            continue;
        }
        Place(*it.element, rect);
        LayOut(*it.element, w, MeasureMode::Exactly, h, MeasureMode::Exactly, childOwnerW, childOwnerH);
    }
    if (!perform) {
        cache.placed = {{availW, availH, wm, hm, ownerW, ownerH}, size};
        cache.hasPlaced = true;
        return size;
    }
    LayoutAbsoluteChildren(e, size, row);
    return size;
}

// A box whose last measurement gave the size it is now laid out at: its items go where that measurement put them.
void LayoutEngine::PlaceAsMeasured(Element& e, Vec2 size) {
    const auto& own = e.layoutCache_->box;
    const float childOwnerW = size.x - own.PaddingBorderWidth(), childOwnerH = size.y - own.PaddingBorderHeight();
    for (auto& childPtr : e.children_) {
        Element& child = *childPtr;
        const auto& cb = child.computed_->box;
        if (cb.display == Display::None) {
            Place(child, {});
            continue;
        }
        if (cb.position == Position::Absolute) continue;
        const Rect rect = child.layoutCache_->placedRect;
        Place(child, rect);
        LayOut(child, rect.width, MeasureMode::Exactly, rect.height, MeasureMode::Exactly, childOwnerW, childOwnerH);
    }
    LayoutAbsoluteChildren(e, size, IsRow(e.computed_->box.flexDirection));
}

void LayoutEngine::LayoutAbsoluteChildren(Element& container, Vec2 size, bool row) {
    for (auto& childPtr : container.children_) {
        if (childPtr->computed_->box.position == Position::Absolute &&
            childPtr->computed_->box.display != Display::None)
            LayoutAbsolute(container, *childPtr, size, row);
    }
}

// An absolutely positioned child: placed by its insets in the container's padding box, or where it would
// sit as the only flex item when it has none. A size its insets do not give is its content's: shrink-to-fit in
// width, as tall as that content.
void LayoutEngine::LayoutAbsolute(Element& container, Element& child, Vec2 size, bool row) {
    const auto& box = container.computed_->box;
    const auto& cb = child.computed_->box;
    // The container's border, and its padding as its layout resolved it.
    const Element::LayoutCache::Box own{container.layoutCache_->padding, container.layoutCache_->box.border};
    const float cbW = size.x - own.border[SideLeft] - own.border[SideRight];
    const float cbH = size.y - own.border[SideTop] - own.border[SideBottom];
    float l = Resolve(cb.left, cbW), r = Resolve(cb.right, cbW);
    float t = Resolve(cb.top, cbH), b = Resolve(cb.bottom, cbH);
    ResolveLengthsOf(child, cbW, cbH, row);
    const auto& len = child.layoutCache_->lengths;
    const float ml = len.margin[SideLeft], mr = len.margin[SideRight];
    const float mt = len.margin[SideTop], mb = len.margin[SideBottom];
    ResolveBoxOf(child, cbW);
    const auto& cr = child.layoutCache_->box;
    const float minW = std::max(len.minWidth, cr.PaddingBorderWidth());
    const float minH = std::max(len.minHeight, cr.PaddingBorderHeight());
    const float maxW = len.maxWidth, maxH = len.maxHeight;

    float w = len.width;
    if (!Defined(w) && Defined(l) && Defined(r)) w = std::max(0.f, cbW - l - r - ml - mr);
    float h = len.height;
    if (!Defined(h) && Defined(t) && Defined(b)) h = std::max(0.f, cbH - t - b - mt - mb);
    if (Defined(w)) w = Clamp(w, minW, maxW);
    if (Defined(h)) h = Clamp(h, minH, maxH);
    if (!Defined(w) || !Defined(h)) {
        float availW = Defined(w) ? w : std::max(0.f, cbW - OrZero(l) - OrZero(r) - ml - mr);
        Vec2 content = Node(child, availW, Defined(w) ? MeasureMode::Exactly : MeasureMode::AtMost,
                            Defined(h) ? h : Nan, Defined(h) ? MeasureMode::Exactly : MeasureMode::Undefined, cbW, cbH);
        if (!Defined(w)) w = Clamp(content.x, minW, maxW);
        if (!Defined(h)) h = Clamp(content.y, minH, maxH);
    }

    // From the main-start and cross-start that the direction and wrap-reverse choose, by justify-content (its
    // distributed values centre the child, overflowing or not) and align-self.
    auto staticOffset = [&](bool mainAxis, float free) {
        float offset = 0;
        if (mainAxis) {
            switch (box.justifyContent) {
                case Justify::Center:
                case Justify::SpaceAround:
                case Justify::SpaceEvenly:
                    offset = free / 2;
                    break;
                case Justify::FlexEnd:
                    offset = free;
                    break;
                default:
                    break;
            }
        } else {
            Align a = cb.alignSelf == Align::Auto ? box.alignItems : cb.alignSelf;
            offset = a == Align::Center ? free / 2 : a == Align::FlexEnd ? free : 0.f;
        }
        bool reversed = mainAxis ? IsReverse(box.flexDirection) : box.flexWrap == FlexWrap::WrapReverse;
        return reversed ? free - offset : offset;
    };

    float innerW = cbW - own.padding[SideLeft] - own.padding[SideRight];
    float innerH = cbH - own.padding[SideTop] - own.padding[SideBottom];
    float x, y;
    if (Defined(l))
        x = own.border[SideLeft] + l + ml;
    else if (Defined(r))
        x = own.border[SideLeft] + cbW - r - mr - w;
    else
        x = own.border[SideLeft] + own.padding[SideLeft] + ml + staticOffset(row, innerW - w - ml - mr);
    if (Defined(t))
        y = own.border[SideTop] + t + mt;
    else if (Defined(b))
        y = own.border[SideTop] + cbH - b - mb - h;
    else
        y = own.border[SideTop] + own.padding[SideTop] + mt + staticOffset(!row, innerH - h - mt - mb);
    Place(child, {x, y, w, h});
    LayOut(child, w, MeasureMode::Exactly, h, MeasureMode::Exactly, cbW, cbH);
}

// Walks only to boxes that moved or whose transform changed, and below boxes whose world transform changed.
void LayoutEngine::UpdateWorld(Element& e, const Transform2D& parent, bool parentChanged) {
    if (!parentChanged && !e.worldDirty_ && !e.childWorldDirty_) return;
    const bool changed = (parentChanged || e.worldDirty_) && UpdateWorldOf(e, parent);
    e.worldDirty_ = e.childWorldDirty_ = false;
    for (auto& child : e.children_)
        if (child->computed_->box.display != Display::None) UpdateWorld(*child, e.world_, changed);
}

// Whether the box's world transform changed.
bool LayoutEngine::UpdateWorldOf(Element& e, const Transform2D& parent) {
    const float x = e.layout_.x, y = e.layout_.y;
    // Most boxes only move: the parent's transform shifted, without a full product.
    const Transform2D world = e.computed_->transform.IsIdentity()
                                  ? Transform2D{parent.a,
                                                parent.b,
                                                parent.c,
                                                parent.d,
                                                parent.a * x + parent.c * y + parent.e,
                                                parent.b * x + parent.d * y + parent.f}
                                  : parent * Transformed(e.computed_->transform, e.layout_);
    bool changed = !(world == e.world_);
    e.world_ = world;
    return changed;
}

}  // namespace quorvel::ui
