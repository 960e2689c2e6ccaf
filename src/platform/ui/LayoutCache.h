#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/ui/Element.h"

namespace quorvel::ui {

// Per-element memo of layout: the last few measurements and the last performed layout, valid while the
// element and its subtree are clean (or were computed during the current pass).
struct Element::LayoutCache {
    struct Key {
        float width = 0;
        float height = 0;
        MeasureMode widthMode = MeasureMode::Undefined;
        MeasureMode heightMode = MeasureMode::Undefined;
        float ownerWidth = 0;
        float ownerHeight = 0;

        static bool Same(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }
    };
    struct Entry {
        Key key;
        Vec2 size;
    };
    static constexpr std::size_t MeasureSlots = 6;

    // A pass reads the fields from here to the first few measurements of every box it lays out: they come first, in
    // few cache lines, with the copies only a clearing writes last.
    std::uint64_t generation = 0;       // pass that last checked or cleared the memo
    std::uint64_t worldGeneration = 0;  // pass that laid the box out and set its world transform
    bool kept = false;                  // that pass kept the memo
    bool hasBox = false;
    bool boxPercent = false;
    bool hasRefers = false;
    bool hasLengths = false;
    bool hasLayout = false;
    bool hasPlaced = false;
    bool overwrote = false;  // a measurement was dropped for a newer one
    std::uint8_t measureCount = 0;
    std::uint8_t nextSlot = 0;
    std::uint8_t previousCount = 0;
    bool previousComplete = false;
    float boxOwnerWidth = 0;
    std::array<float, 4> padding{};  // resolved pixels of the last layout
    // Padding and border in pixels, kept until the layout style changes and, when the padding has percentages, for
    // the owner's width they were resolved against.
    struct Box {
        std::array<float, 4> padding{};
        std::array<float, 4> border{};
        float PaddingBorderWidth() const {
            return padding[SideLeft] + padding[SideRight] + border[SideLeft] + border[SideRight];
        }
        float PaddingBorderHeight() const {
            return padding[SideTop] + padding[SideBottom] + border[SideTop] + border[SideBottom];
        }
    };
    Box box;
    // Which of the owner's sizes the box's own lengths refer to (percentages of padding, min and max): the
    // other answers any owner alike. Entries are cleared whenever the style changes, so the style that made them
    // decides.
    struct Owner {
        bool width = true;
        bool height = true;
    };
    // What the box's lengths refer to, kept until the layout style changes: its owner's sizes for its own lengths,
    // and whether any length its container resolves refers to the container's size.
    struct Refers {
        Owner owner;
        bool container = true;
    };
    Refers refers;
    // The box's own lengths in pixels as its container resolves them: widths and margins against the container's
    // inner width, heights against its inner height, the flex basis along the container's main axis. Auto and
    // percentages of an unknown size are NaN (maxima: infinity, minima: 0; auto margins: 0). Without percentages
    // they hold until the layout style changes; with them, they are worked out again for each container size.
    struct Lengths {
        std::array<float, 4> margin{};
        std::array<bool, 4> autoMargin{};
        float width = 0, height = 0, minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0, basis = 0;
        bool offset = false;  // an inset is given: a relative box is moved by it
    };
    Lengths lengths;
    Entry layout;  // its key stays the last layout's when the memo is cleared
    // The last measurement that placed the items as a layout at its size would, and where it placed this box
    // among its siblings.
    Entry placed;
    Rect placedRect;
    std::array<Entry, MeasureSlots> measures{};
    // The measurements before the memo was last cleared, all of them unless one was dropped: what the parent's
    // layout asked, to ask again.
    std::array<Entry, MeasureSlots> previous{};

    void Invalidate() {
        if (measureCount > 0 || hasLayout) {
            std::copy_n(measures.begin(), measureCount, previous.begin());  // only those counted are read
            previousCount = measureCount;
            previousComplete = !overwrote;
        }
        measureCount = 0;
        nextSlot = 0;
        hasPlaced = false;
        overwrote = false;
        hasLayout = false;
    }
    // An exact request for the size an open-ended measurement produced gives that same result.
    static bool AxisMatches(float want, MeasureMode wantMode, float had, MeasureMode hadMode, float result) {
        if (wantMode == hadMode && Key::Same(want, had)) return true;
        return wantMode == MeasureMode::Exactly && hadMode != MeasureMode::Exactly && std::abs(want - result) < 1e-4f &&
               (hadMode == MeasureMode::Undefined || want <= had + 1e-4f);
    }
    static bool Percent(const Length& l) { return l.unit == LengthUnit::Percent; }
    static Owner OwnerOf(const ComputedStyle::Box& box) {
        return {std::any_of(box.padding.begin(), box.padding.end(), Percent) || Percent(box.minWidth) ||
                    Percent(box.maxWidth),
                Percent(box.minHeight) || Percent(box.maxHeight)};
    }
    const Refers& RefersFor(const ComputedStyle::Box& box) {
        if (!hasRefers) {
            const Owner owner = OwnerOf(box);
            refers = {owner, owner.width || owner.height ||
                                 std::any_of(box.margin.begin(), box.margin.end(), Percent) || Percent(box.width) ||
                                 Percent(box.height) || Percent(box.flexBasis)};
            hasRefers = true;
        }
        return refers;
    }
    // What follows from the layout style alone is worked out again.
    void LayoutStyleChanged() {
        hasBox = false;
        hasRefers = false;
        hasLengths = false;
    }
    static bool Owners(const Key& want, const Key& had, Owner owner) {
        return (!owner.width || Key::Same(want.ownerWidth, had.ownerWidth)) &&
               (!owner.height || Key::Same(want.ownerHeight, had.ownerHeight));
    }
    static bool Matches(const Key& want, const Entry& entry, Owner owner) {
        return Owners(want, entry.key, owner) &&
               AxisMatches(want.width, want.widthMode, entry.key.width, entry.key.widthMode, entry.size.x) &&
               AxisMatches(want.height, want.heightMode, entry.key.height, entry.key.heightMode, entry.size.y);
    }
    bool SameLayout(const Key& key, Owner owner) const {
        const Key& had = layout.key;
        return hasLayout && key.widthMode == had.widthMode && key.heightMode == had.heightMode &&
               Key::Same(key.width, had.width) && Key::Same(key.height, had.height) && Owners(key, had, owner);
    }
    const Vec2* Find(const Key& key, Owner owner) const {
        if (SameLayout(key, owner)) return &layout.size;
        for (std::size_t i = 0; i < measureCount; ++i)
            if (Matches(key, measures[i], owner)) return &measures[i].size;
        return nullptr;
    }
    void Store(const Key& key, Vec2 size) {
        measures[nextSlot] = {key, size};
        nextSlot = static_cast<std::uint8_t>((nextSlot + 1) % MeasureSlots);
        if (measureCount < MeasureSlots)
            ++measureCount;
        else
            overwrote = true;
    }
};

}  // namespace quorvel::ui
