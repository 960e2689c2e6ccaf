#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Atom.h"
#include "platform/ui/StyleProperty.h"
#include "platform/ui/StyleTypes.h"

namespace quorvel::ui {

class Texture;

enum Side : std::uint8_t { SideTop, SideRight, SideBottom, SideLeft };
enum Corner : std::uint8_t { CornerTopLeft, CornerTopRight, CornerBottomRight, CornerBottomLeft };

// Custom properties in effect for an element (its own and inherited), sorted by name. Shared between
// elements until one declares its own.
struct CustomProperties {
    std::vector<std::pair<Atom, std::string>> values;
    const std::string* Find(Atom name) const;
};

// The final value of every property for one element, grouped by what a change invalidates.
struct ComputedStyle {
    // Box and flex properties: a change relayouts.
    struct Box {
        Display display = Display::Flex;
        Position position = Position::Relative;
        Length left = Length::Auto(), top = Length::Auto(), right = Length::Auto(), bottom = Length::Auto();
        Length width = Length::Auto(), height = Length::Auto();
        Length minWidth = Length::Auto(), minHeight = Length::Auto();
        Length maxWidth = Length::None(), maxHeight = Length::None();
        std::array<Length, 4> margin{};
        std::array<Length, 4> padding{};
        std::array<float, 4> border{};
        // Elements stack vertically unless told otherwise: every element is a flex container.
        FlexDirection flexDirection = FlexDirection::Column;
        FlexWrap flexWrap = FlexWrap::NoWrap;
        float flexGrow = 0;
        float flexShrink = 1;
        Length flexBasis = Length::Auto();
        Align alignItems = Align::Stretch;
        Align alignSelf = Align::Auto;
        Align alignContent = Align::Stretch;
        Justify justifyContent = Justify::FlexStart;
        Length rowGap{}, columnGap{};
        friend bool operator==(const Box&, const Box&) = default;
    };
    // Drawing-only properties.
    struct Visual {
        Overflow overflow = Overflow::Visible;
        float opacity = 1;
        std::array<Color, 4> borderColor{};
        std::array<Length, 4> borderRadius{};
        Color backgroundColor{0, 0, 0, 0};
        std::shared_ptr<const Texture> backgroundImage;
        ScaleMode backgroundSize = ScaleMode::Stretch;
        Color backgroundTint{1, 1, 1, 1};
        Edges backgroundSlice;
        TextOverflowMode textOverflow = TextOverflowMode::Clip;
        friend bool operator==(const Visual&, const Visual&) = default;
    };
    struct Transform {
        LengthPair translate;
        float rotate = 0;  // degrees, clockwise on screen
        Vec2 scale{1, 1};
        LengthPair origin{Length::Percent(50), Length::Percent(50)};
        bool IsIdentity() const {
            return rotate == 0 && scale == Vec2{1, 1} && translate.x.value == 0 && translate.y.value == 0;
        }
        friend bool operator==(const Transform&, const Transform&) = default;
    };
    // Inherited properties that change text measurement.
    struct Font {
        float size = 16;
        bool bold = false;
        WhiteSpace whiteSpace = WhiteSpace::Normal;
        friend bool operator==(const Font&, const Font&) = default;
    };
    // Inherited drawing properties.
    struct Text {
        Color color{0, 0, 0, 1};
        Visibility visibility = Visibility::Visible;
        TextAlign align = TextAlign::Left;
        TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
        friend bool operator==(const Text&, const Text&) = default;
    };

    Box box;
    Visual visual;
    Transform transform;
    Font font;
    Text text;
    std::shared_ptr<const CustomProperties> custom;

    // Every property at its initial value; the style of elements not styled yet.
    static const std::shared_ptr<const ComputedStyle>& Initial();
};

// What differs between two computed styles.
enum StyleChange : std::uint8_t {
    ChangeNone = 0,
    ChangeLayout = 1,
    ChangePaint = 2,
    ChangeTransform = 4,
    ChangeInherited = 8,  // children must recompute their inherited values
};
std::uint8_t Compare(const ComputedStyle& before, const ComputedStyle& after);

// Writes one longhand into style; `parent` supplies `inherit` values and the reference of relative font
// sizes. Image values arrive with their texture already resolved (an unresolved path means no image).
void ApplyDeclaration(ComputedStyle& style, const ComputedStyle& parent, PropertyId id, const StyleValue& value,
                      CssWide wide);
// The longhand's value taken from another style (initial values and `inherit`).
void CopyProperty(ComputedStyle& style, const ComputedStyle& from, PropertyId id);

}  // namespace quorvel::ui
