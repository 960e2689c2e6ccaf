#include "platform/ui/LayoutEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ui/LayoutCache.h"
#include "platform/ui/Transform2D.h"

namespace quorvel::ui {
namespace {

constexpr float Nan = std::numeric_limits<float>::quiet_NaN();
constexpr float Infinity = std::numeric_limits<float>::infinity();

bool Defined(float v) {
    return !std::isnan(v);
}

// Pixels of a length against a reference; auto, none and percentages of an unknown reference are NaN.
float Resolve(const Length& l, float reference) {
    switch (l.unit) {
        case LengthUnit::Px:
            return l.value;
        case LengthUnit::Percent:
            return Defined(reference) ? l.value * reference / 100.f : Nan;
        default:
            return Nan;
    }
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
// before the first item or line, and between neighbours. Space-around and space-evenly centre what overflows;
// space-between keeps it at the start.
struct Distribution {
    float leading = 0;
    float between = 0;
};

template <class Mode>
Distribution Distribute(Mode mode, float free, std::size_t n) {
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
            return {free / 2, 0};
        case Mode::SpaceEvenly:
            if (free > 0) {
                float between = free / static_cast<float>(n + 1);
                return {between, between};
            }
            return {free / 2, 0};
        default:
            return {};
    }
}

struct Resolved {
    std::array<float, 4> padding{};
    std::array<float, 4> border{};
    float PaddingBorderWidth() const {
        return padding[SideLeft] + padding[SideRight] + border[SideLeft] + border[SideRight];
    }
    float PaddingBorderHeight() const {
        return padding[SideTop] + padding[SideBottom] + border[SideTop] + border[SideBottom];
    }
};

// Padding percentages refer to the containing block's width, in both directions.
Resolved ResolveBox(const ComputedStyle::Box& box, float ownerWidth) {
    Resolved r;
    for (int i = 0; i < 4; ++i) {
        r.padding[i] = std::max(0.f, OrZero(Resolve(box.padding[i], ownerWidth)));
        r.border[i] = std::max(0.f, box.border[i]);
    }
    return r;
}

}  // namespace

struct LayoutEngine::Line {
    std::size_t begin, end;
    float cross = 0;
    float offset = 0;
};

struct LayoutEngine::Item {
    Element* element;
    const ComputedStyle::Box* box;
    float marginMainStart, marginMainEnd, marginCrossStart, marginCrossEnd;
    bool autoMainStart, autoMainEnd, autoCrossStart, autoCrossEnd;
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

LayoutEngine::LayoutEngine() = default;
LayoutEngine::~LayoutEngine() = default;

LayoutEngine::Scratch& LayoutEngine::Enter() {
    if (scratch_.size() <= depth_) scratch_.push_back(std::make_unique<Scratch>());
    return *scratch_[depth_++];
}

void LayoutEngine::Run(Element& root, Vec2 size) {
    stats_ = {};
    if (root.layoutDirty_ || !root.layoutCache_->hasLayout || root.layout_.width != size.x ||
        root.layout_.height != size.y) {
        ++generation_;
        Place(root, {0, 0, size.x, size.y});
        Node(root, size.x, MeasureMode::Exactly, size.y, MeasureMode::Exactly, size.x, size.y, true);
    }
    UpdateWorld(root, Transform2D{}, false);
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

Vec2 LayoutEngine::Node(Element& e, float width, MeasureMode widthMode, float height, MeasureMode heightMode,
                        float ownerWidth, float ownerHeight, bool perform) {
    auto& cache = *e.layoutCache_;
    if (e.layoutDirty_ && cache.generation != generation_) {
        cache.Invalidate();
        cache.generation = generation_;
    }
    Element::LayoutCache::Key key{width, height, widthMode, heightMode, ownerWidth, ownerHeight};
    if (perform) {
        if (cache.hasLayout && cache.layout.key == key && (!e.layoutDirty_ || cache.generation == generation_)) {
            e.layoutDirty_ = false;
            return cache.layout.size;
        }
        Vec2 size = Flex(e, width, widthMode, height, heightMode, ownerWidth, ownerHeight, true);
        e.worldDirty_ = true;  // children may have moved
        cache.layout = {key, size};
        cache.hasLayout = true;
        e.layoutDirty_ = false;
        return size;
    }
    if (const Vec2* found = cache.Find(key)) return *found;
    Vec2 size = Flex(e, width, widthMode, height, heightMode, ownerWidth, ownerHeight, false);
    cache.Store(key, size);
    return size;
}

void LayoutEngine::Place(Element& child, Rect rect) {
    if (child.layout_ == rect) return;
    bool listens = std::any_of(child.callbacks_.begin(), child.callbacks_.end(), [](const auto& c) {
        return c.type == GeometryChangedEvent::StaticTypeId() && c.handle != 0;
    });
    if (listens) moved_.push_back({child.weak_from_this(), child.layout_});
    child.layout_ = rect;
    child.worldDirty_ = true;
}

Vec2 LayoutEngine::Flex(Element& e, float availW, MeasureMode wm, float availH, MeasureMode hm, float ownerW,
                        float ownerH, bool perform) {
    ++stats_.computed;
    const auto& box = e.computed_->box;
    Resolved own = ResolveBox(box, ownerW);
    e.layoutCache_->padding = own.padding;
    const float pbW = own.PaddingBorderWidth(), pbH = own.PaddingBorderHeight();
    const float minW = std::max(OrZero(Resolve(box.minWidth, ownerW)), pbW);
    const float minH = std::max(OrZero(Resolve(box.minHeight, ownerH)), pbH);
    const float maxW = box.maxWidth.unit == LengthUnit::None ? Infinity : Resolve(box.maxWidth, ownerW);
    const float maxH = box.maxHeight.unit == LengthUnit::None ? Infinity : Resolve(box.maxHeight, ownerH);
    auto finish = [&](float contentW, float contentH) {
        // Border-box size from content: exact sizes stand, others follow content within limits.
        float w = wm == MeasureMode::Exactly ? availW : contentW + pbW;
        float h = hm == MeasureMode::Exactly ? availH : contentH + pbH;
        if (wm == MeasureMode::AtMost) w = std::min(w, availW);
        if (hm == MeasureMode::AtMost) h = std::min(h, availH);
        if (wm != MeasureMode::Exactly) w = Clamp(w, minW, Defined(maxW) ? maxW : Infinity);
        if (hm != MeasureMode::Exactly) h = Clamp(h, minH, Defined(maxH) ? maxH : Infinity);
        return Vec2{w, h};
    };
    const float innerAvailW = wm == MeasureMode::Undefined ? Nan : std::max(0.f, availW - pbW);
    const float innerAvailH = hm == MeasureMode::Undefined ? Nan : std::max(0.f, availH - pbH);

    if (e.measure_) {
        if (wm == MeasureMode::Exactly && hm == MeasureMode::Exactly) return finish(0, 0);
        Vec2 content = e.measure_(innerAvailW, wm, innerAvailH, hm);
        return finish(content.x, content.y);
    }
    if (e.children_.empty()) return finish(0, 0);

    const bool row = IsRow(box.flexDirection);
    const bool reverse = IsReverse(box.flexDirection);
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

    // --- items and their hypothetical main sizes ---
    // Scratch lists reused by depth: the recursion below needs its own.
    Scratch& scratch = Enter();
    struct Leave {
        LayoutEngine& engine;
        ~Leave() { --engine.depth_; }
    } leave{*this};
    std::vector<Item>& items = scratch.items;
    items.clear();
    for (auto& childPtr : e.children_) {
        Element& child = *childPtr;
        const auto& cb = child.computed_->box;
        if (cb.display == Display::None) {
            if (perform) Place(child, {});
            continue;
        }
        if (cb.position == Position::Absolute) continue;
        Item item{};
        item.element = &child;
        item.box = &cb;
        auto margin = [&](Side side, float& value, bool& isAuto) {
            isAuto = cb.margin[side].IsAuto();
            value = isAuto ? 0.f : OrZero(Resolve(cb.margin[side], innerW));
        };
        margin(row ? SideLeft : SideTop, item.marginMainStart, item.autoMainStart);
        margin(row ? SideRight : SideBottom, item.marginMainEnd, item.autoMainEnd);
        margin(row ? SideTop : SideLeft, item.marginCrossStart, item.autoCrossStart);
        margin(row ? SideBottom : SideRight, item.marginCrossEnd, item.autoCrossEnd);
        Resolved cr = ResolveBox(cb, innerW);
        float pbMain = row ? cr.PaddingBorderWidth() : cr.PaddingBorderHeight();
        float pbCross = row ? cr.PaddingBorderHeight() : cr.PaddingBorderWidth();
        const Length& minMainL = row ? cb.minWidth : cb.minHeight;
        const Length& maxMainL = row ? cb.maxWidth : cb.maxHeight;
        const Length& minCrossL = row ? cb.minHeight : cb.minWidth;
        const Length& maxCrossL = row ? cb.maxHeight : cb.maxWidth;
        item.minMain = std::max(OrZero(Resolve(minMainL, innerMainDefinite)), pbMain);
        float maxMainV = Resolve(maxMainL, innerMainDefinite);
        item.maxMain = Defined(maxMainV) ? std::max(maxMainV, item.minMain) : Infinity;
        item.minCross = std::max(OrZero(Resolve(minCrossL, innerCrossDefinite)), pbCross);
        float maxCrossV = Resolve(maxCrossL, innerCrossDefinite);
        item.maxCross = Defined(maxCrossV) ? std::max(maxCrossV, item.minCross) : Infinity;
        item.align = cb.alignSelf == Align::Auto ? box.alignItems : cb.alignSelf;
        float crossStyle = Resolve(row ? cb.height : cb.width, innerCrossDefinite);
        if (Defined(crossStyle)) item.crossStyle = Clamp(crossStyle, item.minCross, item.maxCross);

        float basis = Resolve(cb.flexBasis, innerMainDefinite);
        if (!Defined(basis)) basis = Resolve(row ? cb.width : cb.height, innerMainDefinite);
        if (!Defined(basis)) {
            // Content size in the main axis, with the cross size it will (probably) have.
            float crossAvail = Nan;
            MeasureMode crossM = MeasureMode::Undefined;
            if (Defined(item.crossStyle)) {
                crossAvail = item.crossStyle;
                crossM = MeasureMode::Exactly;
            } else if (item.align == Align::Stretch && crossMode == MeasureMode::Exactly && !item.autoCrossStart &&
                       !item.autoCrossEnd) {
                crossAvail = Clamp(innerAvailCross - item.MarginsCross(), item.minCross, item.maxCross);
                crossM = MeasureMode::Exactly;
            } else if (Defined(innerAvailCross)) {
                crossAvail = std::max(0.f, innerAvailCross - item.MarginsCross());
                crossM = MeasureMode::AtMost;
            }
            Vec2 size = row ? Node(child, Nan, MeasureMode::Undefined, crossAvail, crossM, innerW, innerH, false)
                            : Node(child, crossAvail, crossM, Nan, MeasureMode::Undefined, innerW, innerH, false);
            basis = row ? size.x : size.y;
        }
        item.base = std::max(basis, 0.f);
        item.hypothetical = Clamp(item.base, item.minMain, item.maxMain);
        items.push_back(item);
    }

    // --- lines ---
    std::vector<Line>& lines = scratch.lines;
    lines.clear();
    float breakLimit = Defined(innerAvailMain) ? innerAvailMain : Infinity;
    if (mainMode != MeasureMode::Exactly && Defined(ownMaxMain)) breakLimit = std::min(breakLimit, ownMaxMain);
    {
        std::size_t begin = 0;
        float used = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            float outer = items[i].hypothetical + items[i].MarginsMain();
            if (box.flexWrap != FlexWrap::NoWrap && i > begin && used + gapMain + outer > breakLimit + 0.001f) {
                lines.push_back({begin, i});
                begin = i;
                used = 0;
            }
            used += (i > begin ? gapMain : 0) + outer;
        }
        if (begin < items.size() || lines.empty()) lines.push_back({begin, items.size()});
    }

    // --- the container's inner main size ---
    float innerMain;
    if (mainMode == MeasureMode::Exactly) {
        innerMain = innerAvailMain;
    } else {
        float content = 0;
        for (const Line& line : lines) {
            float sum = 0;
            for (std::size_t i = line.begin; i < line.end; ++i)
                sum += items[i].hypothetical + items[i].MarginsMain() + (i > line.begin ? gapMain : 0);
            content = std::max(content, sum);
        }
        if (mainMode == MeasureMode::AtMost) content = std::min(content, innerAvailMain);
        innerMain = Clamp(content, std::max(0.f, ownMinMain), Defined(ownMaxMain) ? ownMaxMain : Infinity);
    }

    // --- resolve flexible lengths, line by line ---
    for (const Line& line : lines) {
        float used = 0;
        for (std::size_t i = line.begin; i < line.end; ++i)
            used += items[i].hypothetical + items[i].MarginsMain() + (i > line.begin ? gapMain : 0);
        const bool grow = innerMain - used > 0;
        float initialFree = innerMain;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            Item& it = items[i];
            it.target = it.hypothetical;
            float factor = grow ? it.box->flexGrow : it.box->flexShrink;
            it.frozen = factor == 0 || (grow && it.base > it.hypothetical) || (!grow && it.base < it.hypothetical);
            initialFree -= it.MarginsMain() + (i > line.begin ? gapMain : 0) + (it.frozen ? it.target : it.base);
        }
        while (true) {
            float free = innerMain;
            float sumFactors = 0, sumScaled = 0;
            bool anyUnfrozen = false;
            for (std::size_t i = line.begin; i < line.end; ++i) {
                Item& it = items[i];
                free -= it.MarginsMain() + (i > line.begin ? gapMain : 0) + (it.frozen ? it.target : it.base);
                if (it.frozen) continue;
                anyUnfrozen = true;
                sumFactors += grow ? it.box->flexGrow : it.box->flexShrink;
                sumScaled += it.box->flexShrink * it.base;
            }
            if (!anyUnfrozen) break;
            if (sumFactors < 1) {
                float limited = initialFree * sumFactors;
                if (std::abs(limited) < std::abs(free)) free = limited;
            }
            float violation = 0;
            for (std::size_t i = line.begin; i < line.end; ++i) {
                Item& it = items[i];
                if (it.frozen) continue;
                float size = it.base;
                if (grow && sumFactors > 0)
                    size += free * it.box->flexGrow / sumFactors;
                else if (!grow && sumScaled > 0)
                    size += free * it.box->flexShrink * it.base / sumScaled;
                it.unclamped = size;
                it.target = Clamp(size, it.minMain, it.maxMain);
                violation += it.target - size;
            }
            // Freeze all when nothing was clamped, else the items clamped in the direction of the total.
            for (std::size_t i = line.begin; i < line.end; ++i) {
                Item& it = items[i];
                if (it.frozen) continue;
                if (std::abs(violation) < 1e-4f || (violation > 0 && it.target > it.unclamped) ||
                    (violation < 0 && it.target < it.unclamped))
                    it.frozen = true;
            }
        }
    }

    // --- cross sizes ---
    for (Item& it : items) {
        if (Defined(it.crossStyle)) {
            it.cross = it.crossStyle;
            continue;
        }
        float crossAvail = Defined(innerAvailCross) ? std::max(0.f, innerAvailCross - it.MarginsCross()) : Nan;
        MeasureMode crossM = Defined(crossAvail) ? MeasureMode::AtMost : MeasureMode::Undefined;
        if (it.align == Align::Stretch && crossMode == MeasureMode::Exactly && lines.size() == 1 &&
            box.flexWrap == FlexWrap::NoWrap && !it.autoCrossStart && !it.autoCrossEnd) {
            // Will be stretched to the container: no need to measure content.
            it.cross = Clamp(crossAvail, it.minCross, it.maxCross);
            continue;
        }
        Vec2 size = row ? Node(*it.element, it.target, MeasureMode::Exactly, crossAvail, crossM, innerW, innerH, false)
                        : Node(*it.element, crossAvail, crossM, it.target, MeasureMode::Exactly, innerW, innerH, false);
        it.cross = Clamp(row ? size.y : size.x, it.minCross, it.maxCross);
    }
    for (Line& line : lines) {
        for (std::size_t i = line.begin; i < line.end; ++i)
            line.cross = std::max(line.cross, items[i].cross + items[i].MarginsCross());
    }
    float innerCross;
    if (crossMode == MeasureMode::Exactly) {
        innerCross = innerAvailCross;
    } else {
        float sum = 0;
        for (std::size_t l = 0; l < lines.size(); ++l) sum += lines[l].cross + (l > 0 ? gapCross : 0);
        if (crossMode == MeasureMode::AtMost) sum = std::min(sum, innerAvailCross);
        innerCross = Clamp(sum, std::max(0.f, ownMinCross), Defined(ownMaxCross) ? ownMaxCross : Infinity);
    }
    if (box.flexWrap == FlexWrap::NoWrap) {
        lines[0].cross = innerCross;
    } else {
        // align-content distributes the cross space left between lines.
        float sum = 0;
        for (std::size_t l = 0; l < lines.size(); ++l) sum += lines[l].cross + (l > 0 ? gapCross : 0);
        float free = innerCross - sum;
        std::size_t n = lines.size();
        if (box.alignContent == Align::Stretch && free > 0)
            for (Line& line : lines) line.cross += free / static_cast<float>(n);
        Distribution spread = Distribute(box.alignContent, free, n);
        float offset = spread.leading;
        for (Line& line : lines) {
            line.offset = offset;
            offset += line.cross + gapCross + spread.between;
        }
    }

    // --- stretch, then positions ---
    for (const Line& line : lines) {
        for (std::size_t i = line.begin; i < line.end; ++i) {
            Item& it = items[i];
            if (it.align == Align::Stretch && !Defined(it.crossStyle) && !it.autoCrossStart && !it.autoCrossEnd)
                it.cross = Clamp(line.cross - it.MarginsCross(), it.minCross, it.maxCross);
        }
        // Main axis: auto margins take positive free space first, then justify-content.
        float used = 0;
        int autoMargins = 0;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            used += items[i].target + items[i].MarginsMain() + (i > line.begin ? gapMain : 0);
            autoMargins += items[i].autoMainStart + items[i].autoMainEnd;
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
            spread = Distribute(box.justifyContent, free, line.end - line.begin);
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

    Vec2 size = finish(row ? innerMain : innerCross, row ? innerCross : innerMain);
    if (!perform) return size;

    // --- place and lay out children ---
    const float childOwnerW = size.x - pbW, childOwnerH = size.y - pbH;
    const float left = own.padding[SideLeft] + own.border[SideLeft];
    const float top = own.padding[SideTop] + own.border[SideTop];
    for (Item& it : items) {
        float w = row ? it.target : it.cross;
        float h = row ? it.cross : it.target;
        float x = left + (row ? it.mainPos : it.crossPos);
        float y = top + (row ? it.crossPos : it.mainPos);
        // Relative offsets move the box without affecting others.
        const auto& cb = *it.box;
        float dx = Resolve(cb.left, childOwnerW);
        if (!Defined(dx)) dx = -OrZero(Resolve(cb.right, childOwnerW));
        float dy = Resolve(cb.top, childOwnerH);
        if (!Defined(dy)) dy = -OrZero(Resolve(cb.bottom, childOwnerH));
        Place(*it.element, {x + dx, y + dy, w, h});
        Node(*it.element, w, MeasureMode::Exactly, h, MeasureMode::Exactly, childOwnerW, childOwnerH, true);
    }
    for (auto& childPtr : e.children_) {
        if (childPtr->computed_->box.position == Position::Absolute &&
            childPtr->computed_->box.display != Display::None)
            LayoutAbsolute(e, *childPtr, size, row);
    }
    return size;
}

// An absolutely positioned child: placed by its insets in the container's padding box, or where it would
// start as the only flex item when it has none.
void LayoutEngine::LayoutAbsolute(Element& container, Element& child, Vec2 size, bool row) {
    const auto& box = container.computed_->box;
    const auto& cb = child.computed_->box;
    Resolved own = ResolveBox(box, Nan);
    own.padding = container.layoutCache_->padding;
    const float cbW = size.x - own.border[SideLeft] - own.border[SideRight];
    const float cbH = size.y - own.border[SideTop] - own.border[SideBottom];
    float l = Resolve(cb.left, cbW), r = Resolve(cb.right, cbW);
    float t = Resolve(cb.top, cbH), b = Resolve(cb.bottom, cbH);
    float ml = OrZero(Resolve(cb.margin[SideLeft], cbW)), mr = OrZero(Resolve(cb.margin[SideRight], cbW));
    float mt = OrZero(Resolve(cb.margin[SideTop], cbW)), mb = OrZero(Resolve(cb.margin[SideBottom], cbW));
    Resolved cr = ResolveBox(cb, cbW);
    float minW = std::max(OrZero(Resolve(cb.minWidth, cbW)), cr.PaddingBorderWidth());
    float minH = std::max(OrZero(Resolve(cb.minHeight, cbH)), cr.PaddingBorderHeight());
    float maxW = cb.maxWidth.unit == LengthUnit::None ? Infinity : Resolve(cb.maxWidth, cbW);
    float maxH = cb.maxHeight.unit == LengthUnit::None ? Infinity : Resolve(cb.maxHeight, cbH);
    if (!Defined(maxW)) maxW = Infinity;
    if (!Defined(maxH)) maxH = Infinity;

    float w = Resolve(cb.width, cbW);
    if (!Defined(w) && Defined(l) && Defined(r)) w = std::max(0.f, cbW - l - r - ml - mr);
    float h = Resolve(cb.height, cbH);
    if (!Defined(h) && Defined(t) && Defined(b)) h = std::max(0.f, cbH - t - b - mt - mb);
    if (Defined(w)) w = Clamp(w, minW, maxW);
    if (Defined(h)) h = Clamp(h, minH, maxH);
    if (!Defined(w) || !Defined(h)) {
        float availW = Defined(w) ? w : std::max(0.f, cbW - OrZero(l) - OrZero(r) - ml - mr);
        float availH = Defined(h) ? h : std::max(0.f, cbH - OrZero(t) - OrZero(b) - mt - mb);
        Vec2 content = Node(child, availW, Defined(w) ? MeasureMode::Exactly : MeasureMode::Undefined, availH,
                            Defined(h) ? MeasureMode::Exactly : MeasureMode::Undefined, cbW, cbH, false);
        if (!Defined(w)) w = Clamp(content.x, minW, maxW);
        if (!Defined(h)) h = Clamp(content.y, minH, maxH);
    }

    auto staticOffset = [&](bool mainAxis, float free) {
        if (mainAxis) {
            switch (box.justifyContent) {
                case Justify::Center:
                case Justify::SpaceAround:
                case Justify::SpaceEvenly:
                    return free / 2;
                case Justify::FlexEnd:
                    return free;
                default:
                    return 0.f;
            }
        }
        Align a = cb.alignSelf == Align::Auto ? box.alignItems : cb.alignSelf;
        return a == Align::Center ? free / 2 : a == Align::FlexEnd ? free : 0.f;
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
    Node(child, w, MeasureMode::Exactly, h, MeasureMode::Exactly, cbW, cbH, true);
}

// Walks only where layout ran or a box moved (and below boxes whose world transform changed).
void LayoutEngine::UpdateWorld(Element& e, const Transform2D& parent, bool parentChanged) {
    if (!parentChanged && !e.worldDirty_) return;
    e.worldDirty_ = false;
    const auto& t = e.computed_->transform;
    Transform2D local = Transform2D::Translation({e.layout_.x, e.layout_.y});
    if (!t.IsIdentity()) {
        float w = e.layout_.width, h = e.layout_.height;
        Vec2 origin{OrZero(Resolve(t.origin.x, w)), OrZero(Resolve(t.origin.y, h))};
        Vec2 shift{OrZero(Resolve(t.translate.x, w)), OrZero(Resolve(t.translate.y, h))};
        local = local * Transform2D::Translation(origin + shift) * Transform2D::Rotation(t.rotate) *
                Transform2D::Scaling(t.scale) * Transform2D::Translation(Vec2{} - origin);
    }
    Transform2D world = parent * local;
    bool changed = !(world == e.world_);
    e.world_ = world;
    for (auto& child : e.children_)
        if (child->computed_->box.display != Display::None) UpdateWorld(*child, e.world_, changed);
}

}  // namespace quorvel::ui
