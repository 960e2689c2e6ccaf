#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/ui/Element.h"
#include "platform/ui/Geometry.h"

namespace quorvel::ui {

// Flexbox layout of an element tree, with the browser's algorithm for the supported properties (direction,
// wrap, grow/shrink/basis with min/max freezing, align-items/self/content, justify-content, gap, auto
// margins, relative and absolute positioning, percentages). Sizes are border-box sizes (width includes
// padding and border). A flex item's automatic minimum size is 0. A box whose width is neither given nor
// stretched is shrink-to-fit: the space it is given, but no wider than its content at its widest (max-content)
// and no narrower than at its narrowest (min-content). Clean subtrees answer from their memo, so a frame
// relayouts only what changed; a box laid out at the size its measurement gave keeps the places that measurement
// found for its items, so the flex algorithm runs once for it.
class LayoutEngine {
public:
    LayoutEngine();
    ~LayoutEngine();
    LayoutEngine(const LayoutEngine&) = delete;
    LayoutEngine& operator=(const LayoutEngine&) = delete;

    // Lays out the tree under root in a box of the given size, then updates world transforms and sends
    // GeometryChangedEvent to elements whose rectangle changed (when they listen for it).
    void Run(Element& root, Vec2 size);

    // Work done by the last Run: elements whose flex algorithm ran (measuring or laying out).
    struct Stats {
        int computed = 0;
    };
    const Stats& LastStats() const { return stats_; }

private:
    struct Item;
    struct Line;
    struct Scratch;
    Scratch& Enter();
    static void ResolveBoxOf(Element& e, float ownerWidth);
    static void WorkOutBox(Element& e, float ownerWidth);
    void ResolveLengthsOf(Element& e, float width, float height, bool row);
    void WorkOutLengths(Element& e, float width, float height, bool row);
    bool Revalidate(Element& e);
    bool RevalidateOnce(Element& e);
    bool AnswersAsBefore(Element& child);
    struct Request;
    Request Ask(Element& e, float width, MeasureMode widthMode, float height, MeasureMode heightMode, float ownerWidth,
                float ownerHeight);
    // A box's size for a request, from its memo where it holds one.
    Vec2 Node(Element& e, float width, MeasureMode widthMode, float height, MeasureMode heightMode, float ownerWidth,
              float ownerHeight);
    // Lays a box out at its place, with its world transform, and what below it needs laying out again.
    Vec2 LayOut(Element& e, float width, MeasureMode widthMode, float height, MeasureMode heightMode, float ownerWidth,
                float ownerHeight);
    Vec2 Flex(Element& e, float width, MeasureMode widthMode, float height, MeasureMode heightMode, float ownerWidth,
              float ownerHeight, bool perform);
    struct Sizing;
    // A box whose content is its own (text, a picture) or nothing, with at most boxes placed over it, and a box with
    // items.
    Vec2 Leaf(Element& e, const Sizing& sizing, bool perform);
    Vec2 FlexItems(Element& e, const Sizing& sizing, bool perform);
    static Sizing SizingOf(Element& e, float width, MeasureMode widthMode, float height, MeasureMode heightMode,
                           float ownerWidth, float ownerHeight);
    Vec2 Measure(Element& child, bool row, float main, MeasureMode mainMode, float cross, MeasureMode crossMode,
                 float ownerWidth, float ownerHeight);
    float ContentMain(Item& item, bool row, float ownerWidth, float ownerHeight);
    float RowContentWidth(std::span<Item> items, bool minContent, bool wrap, float gap, float ownerWidth,
                          float ownerHeight);
    void PlaceAsMeasured(Element& e, Vec2 size);
    void LayoutAbsolute(Element& container, Element& child, Vec2 size, bool row);
    void LayoutAbsoluteChildren(Element& container, Vec2 size, bool row);
    void Place(Element& child, Rect rect);
    void Move(Element& child, Rect rect);
    void UpdateWorld(Element& e, const struct Transform2D& parent, bool parentChanged);
    static bool UpdateWorldOf(Element& e, const Transform2D& parent);

    struct StyleLengths;
    std::vector<StyleLengths> styleLengths_;
    std::vector<std::unique_ptr<Scratch>> scratch_;
    std::size_t depth_ = 0;
    std::uint64_t generation_ = 0;
    Stats stats_;
    struct Moved {
        std::weak_ptr<Element> element;
        Rect oldRect;
    };
    std::vector<Moved> moved_;
    // The world transform of the box being laid out, for its children, and whether this pass changed it.
    struct WorldAbove {
        const Transform2D* world = nullptr;
        bool changed = false;
    };
    WorldAbove worldAbove_;
};

}  // namespace quorvel::ui
