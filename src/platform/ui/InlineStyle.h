/*
 * Declares the store for styles set directly on one element, with typed setters over a generic
 * property list. The setters convert their argument to a StyleValue and end in Set, which
 * compares, stores and reports changes to the owner. Shorthand setters expand into separate
 * longhand entries, so a later call for one side overrides that side alone.
 */
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/ui/StyleProperty.h"
#include "platform/ui/StyleTypes.h"

namespace quorvel::ui {

// Forward declarations are enough, as this header uses these types just through a reference and a
// shared_ptr.
class Element;
class Texture;

// An element's own style: wins over every style sheet rule except `!important` ones. Setting a value equal
// to the current one does nothing, so callers may write styles every frame cheaply.
class InlineStyle {
public:
    // Keeps a reference to the owner, which must therefore outlive this object.
    explicit InlineStyle(Element& owner) : owner_(owner) {}
    // Not copyable: a copy would hold its own declarations yet report changes to the same element.
    InlineStyle(const InlineStyle&) = delete;
    InlineStyle& operator=(const InlineStyle&) = delete;

    // Replaces the entry with this id, whatever form it had, or appends one. The value is taken by
    // value so that it can be moved into the list.
    void Set(PropertyId id, StyleValue value);
    // Parses CSS text ("margin", "4px 8px"); false (nothing changed) when it does not parse.
    bool Set(std::string_view property, std::string_view value);
    // Removes the entry instead of storing a default, so the inline style no longer has a say in
    // this property.
    void Clear(PropertyId id);
    void ClearAll();
    // Returns null when the property is not set, and also when it holds var() or a CSS-wide
    // keyword that is not resolved here. The pointer leads into the list, so use it before the
    // next Set or Clear call.
    const StyleValue* Get(PropertyId id) const;
    // Unlike Get, this includes the unresolved entries.
    const std::vector<Declaration>& Declarations() const { return declarations_; }

    // Enum values are passed on as int, here and in the other enum setters, so code reading them
    // back has to cast to the enum.
    void SetDisplay(Display v) { Set(PropertyId::Display, static_cast<int>(v)); }
    void SetVisibility(Visibility v) { Set(PropertyId::Visibility, static_cast<int>(v)); }
    void SetPosition(Position v) { Set(PropertyId::Position, static_cast<int>(v)); }
    void SetOverflow(Overflow v) { Set(PropertyId::Overflow, static_cast<int>(v)); }
    void SetOpacity(float v) { Set(PropertyId::Opacity, v); }
    void SetLeft(Length v) { Set(PropertyId::Left, v); }
    void SetTop(Length v) { Set(PropertyId::Top, v); }
    void SetRight(Length v) { Set(PropertyId::Right, v); }
    void SetBottom(Length v) { Set(PropertyId::Bottom, v); }
    void SetWidth(Length v) { Set(PropertyId::Width, v); }
    void SetHeight(Length v) { Set(PropertyId::Height, v); }
    void SetMinWidth(Length v) { Set(PropertyId::MinWidth, v); }
    void SetMinHeight(Length v) { Set(PropertyId::MinHeight, v); }
    void SetMaxWidth(Length v) { Set(PropertyId::MaxWidth, v); }
    void SetMaxHeight(Length v) { Set(PropertyId::MaxHeight, v); }
    // Writes four longhands starting at MarginTop. Calling SetMarginLeft afterwards changes the
    // left one; calling it before is overwritten.
    void SetMargin(Length v) { SetSides(PropertyId::MarginTop, v); }
    void SetMarginTop(Length v) { Set(PropertyId::MarginTop, v); }
    void SetMarginRight(Length v) { Set(PropertyId::MarginRight, v); }
    void SetMarginBottom(Length v) { Set(PropertyId::MarginBottom, v); }
    void SetMarginLeft(Length v) { Set(PropertyId::MarginLeft, v); }
    void SetPadding(Length v) { SetSides(PropertyId::PaddingTop, v); }
    void SetPaddingTop(Length v) { Set(PropertyId::PaddingTop, v); }
    void SetPaddingRight(Length v) { Set(PropertyId::PaddingRight, v); }
    void SetPaddingBottom(Length v) { Set(PropertyId::PaddingBottom, v); }
    void SetPaddingLeft(Length v) { Set(PropertyId::PaddingLeft, v); }
    // The plain float is in pixels and is wrapped as a Length, as in SetFontSize, whereas
    // SetOpacity and SetFlexGrow store the bare number.
    void SetBorderWidth(float v) { SetSides(PropertyId::BorderTopWidth, Length::Px(v)); }
    void SetBorderColor(Color v) { SetSides(PropertyId::BorderTopColor, v); }
    // The four values here are corners rather than sides, but they are filled by the same run of
    // consecutive ids.
    void SetBorderRadius(Length v) { SetSides(PropertyId::BorderTopLeftRadius, v); }
    void SetFlexDirection(FlexDirection v) { Set(PropertyId::FlexDirection, static_cast<int>(v)); }
    void SetFlexWrap(FlexWrap v) { Set(PropertyId::FlexWrap, static_cast<int>(v)); }
    void SetFlexGrow(float v) { Set(PropertyId::FlexGrow, v); }
    void SetFlexShrink(float v) { Set(PropertyId::FlexShrink, v); }
    void SetFlexBasis(Length v) { Set(PropertyId::FlexBasis, v); }
    void SetAlignItems(Align v) { Set(PropertyId::AlignItems, static_cast<int>(v)); }
    void SetAlignSelf(Align v) { Set(PropertyId::AlignSelf, static_cast<int>(v)); }
    void SetAlignContent(Align v) { Set(PropertyId::AlignContent, static_cast<int>(v)); }
    void SetJustifyContent(Justify v) { Set(PropertyId::JustifyContent, static_cast<int>(v)); }
    // Two independent writes: when just one gap differs, the other is skipped by the comparison in
    // Set.
    void SetGap(Length v) { Set(PropertyId::RowGap, v), Set(PropertyId::ColumnGap, v); }
    void SetRowGap(Length v) { Set(PropertyId::RowGap, v); }
    void SetColumnGap(Length v) { Set(PropertyId::ColumnGap, v); }
    void SetColor(Color v) { Set(PropertyId::Color, v); }
    void SetBackgroundColor(Color v) { Set(PropertyId::BackgroundColor, v); }
    // A null texture means "no background image", overriding style sheets.
    void SetBackgroundImage(std::shared_ptr<const Texture> v) {
        // A null texture is still stored as a declaration, so Get returns a value for it; Clear is
        // what removes the entry.
        Set(PropertyId::BackgroundImage, ImageRef{std::move(v), {}});
    }
    void SetBackgroundSize(ScaleMode v) { Set(PropertyId::BackgroundSize, static_cast<int>(v)); }
    void SetBackgroundTint(Color v) { Set(PropertyId::BackgroundTint, v); }
    void SetBackgroundSlice(Edges v);
    void SetFontSize(float v) { Set(PropertyId::FontSize, Length::Px(v)); }
    // Stored as 1 or 0, not as a numeric CSS weight such as 700.
    void SetBold(bool v) { Set(PropertyId::FontWeight, v ? 1 : 0); }
    void SetWhiteSpace(WhiteSpace v) { Set(PropertyId::WhiteSpace, static_cast<int>(v)); }
    void SetTextAlign(TextAlign v) { Set(PropertyId::TextAlign, static_cast<int>(v)); }
    void SetVerticalAlign(TextVerticalAlign v) { Set(PropertyId::VerticalAlign, static_cast<int>(v)); }
    void SetTextOverflow(TextOverflowMode v) { Set(PropertyId::TextOverflow, static_cast<int>(v)); }
    // Both axes form one value, so changing one of them means passing the other again.
    void SetTranslate(Length x, Length y) { Set(PropertyId::Translate, LengthPair{x, y}); }
    void SetRotate(float degrees) { Set(PropertyId::Rotate, degrees); }
    void SetScale(Vec2 v) { Set(PropertyId::Scale, v); }
    void SetTransformOrigin(Length x, Length y) { Set(PropertyId::TransformOrigin, LengthPair{x, y}); }

private:
    // Expects first to be the lowest of four consecutive ids, such as PaddingTop.
    void SetSides(PropertyId first, const StyleValue& v);
    // To be called after each real change of the list; without it the element would keep its old
    // computed style.
    void Changed();

    Element& owner_;
    // Holds at most one entry per id other than Count, because both Set overloads replace or erase
    // the old entry before adding one.
    std::vector<Declaration> declarations_;
};

}  // namespace quorvel::ui
