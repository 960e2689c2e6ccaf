#pragma once

#include <cstdint>

#include "platform/ui/Geometry.h"

namespace quorvel::ui {

enum class LengthUnit : std::uint8_t { Px, Percent, Auto, None };

// A length as written in a style: pixels, percent of the containing size, `auto`, or `none` (no limit).
struct Length {
    float value = 0;
    LengthUnit unit = LengthUnit::Px;

    static constexpr Length Px(float v) { return {v, LengthUnit::Px}; }
    static constexpr Length Percent(float v) { return {v, LengthUnit::Percent}; }
    static constexpr Length Auto() { return {0, LengthUnit::Auto}; }
    static constexpr Length None() { return {0, LengthUnit::None}; }
    constexpr Length() = default;
    constexpr Length(float v, LengthUnit u) : value(v), unit(u) {}
    constexpr Length(float px) : value(px) {}  // NOLINT: plain numbers are pixels, as in style sheets
    bool IsAuto() const { return unit == LengthUnit::Auto; }
    bool IsDefinite() const { return unit == LengthUnit::Px || unit == LengthUnit::Percent; }
    // Pixels against a reference size; percentages of an unknown reference (NaN) stay NaN.
    float Resolve(float reference) const {
        return unit == LengthUnit::Px ? value : unit == LengthUnit::Percent ? value * reference / 100.f : 0.f;
    }
    friend bool operator==(const Length&, const Length&) = default;
};

enum class Display : std::uint8_t { Flex, None };
enum class Visibility : std::uint8_t { Visible, Hidden };
enum class Position : std::uint8_t { Relative, Absolute };
enum class Overflow : std::uint8_t { Visible, Hidden };
enum class FlexDirection : std::uint8_t { Row, RowReverse, Column, ColumnReverse };
enum class FlexWrap : std::uint8_t { NoWrap, Wrap, WrapReverse };
// `Auto` is only meaningful for align-self (take the parent's align-items).
enum class Align : std::uint8_t { Auto, FlexStart, Center, FlexEnd, Stretch, SpaceBetween, SpaceAround, SpaceEvenly };
enum class Justify : std::uint8_t { FlexStart, Center, FlexEnd, SpaceBetween, SpaceAround, SpaceEvenly };
enum class WhiteSpace : std::uint8_t { Normal, NoWrap };
enum class TextAlign : std::uint8_t { Left, Center, Right };
enum class TextVerticalAlign : std::uint8_t { Top, Middle, Bottom };
enum class TextOverflowMode : std::uint8_t { Clip, Ellipsis };
// How a background image fills its box: stretched, fitted inside keeping its aspect, or cropped to cover.
enum class ScaleMode : std::uint8_t { Stretch, Fit, Crop };

// Both components of translate / transform-origin.
struct LengthPair {
    Length x;
    Length y;
    friend bool operator==(const LengthPair&, const LengthPair&) = default;
};

// Pixel insets of a 9-slice (distances from each texture edge) or of a box.
struct Edges {
    float top = 0;
    float right = 0;
    float bottom = 0;
    float left = 0;
    friend bool operator==(const Edges&, const Edges&) = default;
};

}  // namespace quorvel::ui
