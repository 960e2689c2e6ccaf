#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/StyleTypes.h"

namespace quorvel::ui {

class Texture;
struct CustomProperties;

// Every longhand property the toolkit understands. Shorthands (margin, padding, border-*, flex, gap,
// background-slice, border) expand into these when parsed.
enum class PropertyId : std::uint8_t {
    Display,
    Visibility,
    Position,
    Overflow,
    Opacity,
    Left,
    Top,
    Right,
    Bottom,
    Width,
    Height,
    MinWidth,
    MinHeight,
    MaxWidth,
    MaxHeight,
    MarginTop,
    MarginRight,
    MarginBottom,
    MarginLeft,
    PaddingTop,
    PaddingRight,
    PaddingBottom,
    PaddingLeft,
    BorderTopWidth,
    BorderRightWidth,
    BorderBottomWidth,
    BorderLeftWidth,
    BorderTopColor,
    BorderRightColor,
    BorderBottomColor,
    BorderLeftColor,
    BorderTopLeftRadius,
    BorderTopRightRadius,
    BorderBottomRightRadius,
    BorderBottomLeftRadius,
    FlexDirection,
    FlexWrap,
    FlexGrow,
    FlexShrink,
    FlexBasis,
    AlignItems,
    AlignSelf,
    AlignContent,
    JustifyContent,
    RowGap,
    ColumnGap,
    Color,
    BackgroundColor,
    BackgroundImage,
    BackgroundSize,
    BackgroundTint,
    BackgroundSliceTop,
    BackgroundSliceRight,
    BackgroundSliceBottom,
    BackgroundSliceLeft,
    FontSize,
    FontWeight,
    WhiteSpace,
    TextAlign,
    VerticalAlign,
    TextOverflow,
    Translate,
    Rotate,
    Scale,
    TransformOrigin,
    Count
};
constexpr std::size_t PropertyCount = static_cast<std::size_t>(PropertyId::Count);

// What a change of the property invalidates, and whether children inherit it.
enum PropertyFlag : std::uint8_t {
    Inherited = 1,
    AffectsLayout = 2,
    AffectsPaint = 4,
    AffectsTransform = 8,
};
std::uint8_t FlagsOf(PropertyId id);
std::string_view NameOf(PropertyId id);

// An image given in code (texture) or named in a style sheet by resource path, resolved when styles compute.
struct ImageRef {
    std::shared_ptr<const Texture> texture;
    std::string path;
    friend bool operator==(const ImageRef&, const ImageRef&) = default;
};

// Keyword values are stored as the underlying value of the property's enum; bold is 1 for FontWeight.
using StyleValue = std::variant<std::monostate, int, float, Length, Color, LengthPair, Vec2, ImageRef>;

enum class CssWide : std::uint8_t { None, Initial, Inherit };

// One longhand declaration. A value that uses var() is kept as text (`raw`, with `property` naming the
// written property, perhaps a shorthand) and parsed once the custom properties of the element are known.
struct Declaration {
    PropertyId id = PropertyId::Count;
    StyleValue value;
    CssWide wide = CssWide::None;
    std::string property;
    std::string raw;
    bool HasVar() const { return !raw.empty(); }

    // The longhands `raw` gave for the custom properties last used, kept so elements sharing them (the usual
    // case) skip substituting and parsing again. Main thread only, like all styling.
    struct Substituted {
        std::shared_ptr<const CustomProperties> custom;
        std::vector<Declaration> longhands;
        bool valid = false;
    };
    mutable std::shared_ptr<Substituted> substituted;
};

// Parses `name: value` into longhands appended to out. Names starting with "--" are custom properties and
// are not handled here. A value containing var() yields one deferred declaration. On failure returns false,
// leaves out unchanged and describes the problem in error.
bool ParseDeclaration(std::string_view name, std::string_view value, std::vector<Declaration>& out, std::string& error);

// Parses a colour (#rgb, #rgba, #rrggbb, #rrggbbaa, rgb(), rgba(), a few names).
std::optional<Color> ParseColor(std::string_view text);

}  // namespace quorvel::ui
