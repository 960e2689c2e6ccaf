/*
 * Turns parsed style values into the fields of a ComputedStyle and tells which kinds of change
 * separate two styles. ApplyDeclaration writes one property at a time; its Initial and Inherit
 * cases go through CopyProperty, which takes the field from the shared default style or from the
 * parent. The group a field sits in (box, font, visual, text or transform) decides which flags
 * Compare raises for it. A parent has to be computed before its children, since Inherit and
 * percentage font sizes read it.
 */
#include "platform/ui/ComputedStyle.h"

#include <algorithm>

namespace quorvel::ui {

// A binary search, so values must be sorted by atom. Atoms order by id, which is the order of
// interning and not the alphabet. The returned pointer leads into values and holds only while that
// list is unchanged.
const std::string* CustomProperties::Find(Atom name) const {
    auto it = std::lower_bound(values.begin(), values.end(), name,
                               [](const auto& entry, Atom key) { return entry.first < key; });
    // lower_bound gives the first entry not below the name, which may be a different one: with ids
    // 2 and 5 stored, a search for 3 stops at 5 and the answer is null.
    return it != values.end() && it->first == name ? &it->second : nullptr;
}

const std::shared_ptr<const ComputedStyle>& ComputedStyle::Initial() {
    // One default-built style serves the whole process; it is const because every caller shares
    // it, and CopyProperty reads it for Initial.
    static const auto initial = std::make_shared<const ComputedStyle>();
    return initial;
}

// The result is a set of bits, and one difference can raise several: a new font size gives
// ChangeLayout and ChangeInherited, a new text colour ChangePaint and ChangeInherited.
std::uint8_t Compare(const ComputedStyle& a, const ComputedStyle& b) {
    std::uint8_t change = ChangeNone;
    if (!(a.box == b.box) || !(a.font == b.font)) change |= ChangeLayout;
    // Border widths sit in the box but are also drawn, so they are compared for painting too.
    if (!(a.box.border == b.box.border) || !(a.visual == b.visual) || !(a.text == b.text)) change |= ChangePaint;
    if (!(a.transform == b.transform)) change |= ChangeTransform;
    // Only font, text and custom properties count as inherited; a box, visual or transform
    // difference leaves this bit clear.
    if (!(a.font == b.font) || !(a.text == b.text) || a.custom != b.custom) change |= ChangeInherited;
    return change;
}

namespace {

// A value of another kind gives T{} instead of an exception, so a mismatched declaration writes
// that default over the field and is not skipped.
template <class T>
T Get(const StyleValue& value) {
    if (auto* v = std::get_if<T>(&value)) return *v;
    return T{};
}

// Keywords travel as ints that must already hold a number of the enum E; a value that is not an
// int becomes the enumerator numbered 0.
template <class E>
E Keyword(const StyleValue& value) {
    return static_cast<E>(Get<int>(value));
}

// Needs the four ids of a family to be consecutive in PropertyId, in the order of the array's
// slots. If MarginTop were 14, MarginLeft would have to be 17 to reach slot 3.
int SideIndex(PropertyId id, PropertyId first) {
    return static_cast<int>(id) - static_cast<int>(first);
}

}  // namespace

// Copies one property's field from f to s and leaves the rest of s alone. It must cover the same
// properties and fields as ApplyDeclaration, or Initial and Inherit would miss a property that
// plain values can set. Nothing is converted, since f already holds computed values.
void CopyProperty(ComputedStyle& s, const ComputedStyle& f, PropertyId id) {
    using P = PropertyId;
    switch (id) {
        case P::Display:
            s.box.display = f.box.display;
            break;
        // Visibility sits in the text group, so a change to it raises ChangePaint and
        // ChangeInherited but not ChangeLayout.
        case P::Visibility:
            s.text.visibility = f.text.visibility;
            break;
        case P::Position:
            s.box.position = f.box.position;
            break;
        case P::Overflow:
            s.visual.overflow = f.visual.overflow;
            break;
        case P::Opacity:
            s.visual.opacity = f.visual.opacity;
            break;
        case P::Left:
            s.box.left = f.box.left;
            break;
        case P::Top:
            s.box.top = f.box.top;
            break;
        case P::Right:
            s.box.right = f.box.right;
            break;
        case P::Bottom:
            s.box.bottom = f.box.bottom;
            break;
        case P::Width:
            s.box.width = f.box.width;
            break;
        case P::Height:
            s.box.height = f.box.height;
            break;
        case P::MinWidth:
            s.box.minWidth = f.box.minWidth;
            break;
        case P::MinHeight:
            s.box.minHeight = f.box.minHeight;
            break;
        case P::MaxWidth:
            s.box.maxWidth = f.box.maxWidth;
            break;
        case P::MaxHeight:
            s.box.maxHeight = f.box.maxHeight;
            break;
        case P::MarginTop:
        case P::MarginRight:
        case P::MarginBottom:
        case P::MarginLeft: {
            int i = SideIndex(id, P::MarginTop);
            s.box.margin[i] = f.box.margin[i];
            break;
        }
        case P::PaddingTop:
        case P::PaddingRight:
        case P::PaddingBottom:
        case P::PaddingLeft: {
            int i = SideIndex(id, P::PaddingTop);
            s.box.padding[i] = f.box.padding[i];
            break;
        }
        case P::BorderTopWidth:
        case P::BorderRightWidth:
        case P::BorderBottomWidth:
        case P::BorderLeftWidth: {
            int i = SideIndex(id, P::BorderTopWidth);
            s.box.border[i] = f.box.border[i];
            break;
        }
        case P::BorderTopColor:
        case P::BorderRightColor:
        case P::BorderBottomColor:
        case P::BorderLeftColor: {
            int i = SideIndex(id, P::BorderTopColor);
            s.visual.borderColor[i] = f.visual.borderColor[i];
            break;
        }
        case P::BorderTopLeftRadius:
        case P::BorderTopRightRadius:
        case P::BorderBottomRightRadius:
        case P::BorderBottomLeftRadius: {
            // Corners run clockwise from the top left, so slot 2 is the bottom right and slot 3
            // the bottom left.
            int i = SideIndex(id, P::BorderTopLeftRadius);
            s.visual.borderRadius[i] = f.visual.borderRadius[i];
            break;
        }
        case P::FlexDirection:
            s.box.flexDirection = f.box.flexDirection;
            break;
        case P::FlexWrap:
            s.box.flexWrap = f.box.flexWrap;
            break;
        case P::FlexGrow:
            s.box.flexGrow = f.box.flexGrow;
            break;
        case P::FlexShrink:
            s.box.flexShrink = f.box.flexShrink;
            break;
        case P::FlexBasis:
            s.box.flexBasis = f.box.flexBasis;
            break;
        case P::AlignItems:
            s.box.alignItems = f.box.alignItems;
            break;
        case P::AlignSelf:
            s.box.alignSelf = f.box.alignSelf;
            break;
        case P::AlignContent:
            s.box.alignContent = f.box.alignContent;
            break;
        case P::JustifyContent:
            s.box.justifyContent = f.box.justifyContent;
            break;
        case P::RowGap:
            s.box.rowGap = f.box.rowGap;
            break;
        case P::ColumnGap:
            s.box.columnGap = f.box.columnGap;
            break;
        case P::Color:
            s.text.color = f.text.color;
            break;
        case P::BackgroundColor:
            s.visual.backgroundColor = f.visual.backgroundColor;
            break;
        case P::BackgroundImage:
            s.visual.backgroundImage = f.visual.backgroundImage;
            break;
        case P::BackgroundSize:
            s.visual.backgroundSize = f.visual.backgroundSize;
            break;
        case P::BackgroundTint:
            s.visual.backgroundTint = f.visual.backgroundTint;
            break;
        case P::BackgroundSliceTop:
            s.visual.backgroundSlice.top = f.visual.backgroundSlice.top;
            break;
        case P::BackgroundSliceRight:
            s.visual.backgroundSlice.right = f.visual.backgroundSlice.right;
            break;
        case P::BackgroundSliceBottom:
            s.visual.backgroundSlice.bottom = f.visual.backgroundSlice.bottom;
            break;
        case P::BackgroundSliceLeft:
            s.visual.backgroundSlice.left = f.visual.backgroundSlice.left;
            break;
        // This is the computed number, so a child that inherits from a parent set to 150% takes
        // the parent's result and the percentage is not applied twice.
        case P::FontSize:
            s.font.size = f.font.size;
            break;
        case P::FontWeight:
            s.font.bold = f.font.bold;
            break;
        case P::WhiteSpace:
            s.font.whiteSpace = f.font.whiteSpace;
            break;
        case P::TextAlign:
            s.text.align = f.text.align;
            break;
        case P::VerticalAlign:
            s.text.verticalAlign = f.text.verticalAlign;
            break;
        // Unlike the alignment fields above, this one is in the visual group, so a change to it
        // does not raise ChangeInherited.
        case P::TextOverflow:
            s.visual.textOverflow = f.visual.textOverflow;
            break;
        case P::Translate:
            s.transform.translate = f.transform.translate;
            break;
        case P::Rotate:
            s.transform.rotate = f.transform.rotate;
            break;
        case P::Scale:
            s.transform.scale = f.transform.scale;
            break;
        case P::TransformOrigin:
            s.transform.origin = f.transform.origin;
            break;
        // Count is not a property; naming it lets the switch go without a default, so a compiler
        // can warn when a new id has no case.
        case P::Count:
            break;
    }
}

// Writes one declaration into s. The value v is read only when wide is neither Initial nor
// Inherit. A later call for the same property replaces the earlier result, so the caller's order
// decides which declaration wins.
void ApplyDeclaration(ComputedStyle& s, const ComputedStyle& parent, PropertyId id, const StyleValue& v, CssWide wide) {
    if (wide == CssWide::Initial) return CopyProperty(s, *ComputedStyle::Initial(), id);
    // An explicit Inherit takes the parent's field even for box properties such as width, which
    // Compare does not count as inherited.
    if (wide == CssWide::Inherit) return CopyProperty(s, parent, id);
    using P = PropertyId;
    switch (id) {
        case P::Display:
            s.box.display = Keyword<Display>(v);
            break;
        case P::Visibility:
            s.text.visibility = Keyword<Visibility>(v);
            break;
        case P::Position:
            s.box.position = Keyword<Position>(v);
            break;
        case P::Overflow:
            s.visual.overflow = Keyword<Overflow>(v);
            break;
        case P::Opacity:
            s.visual.opacity = Get<float>(v);
            break;
        case P::Left:
            s.box.left = Get<Length>(v);
            break;
        case P::Top:
            s.box.top = Get<Length>(v);
            break;
        case P::Right:
            s.box.right = Get<Length>(v);
            break;
        case P::Bottom:
            s.box.bottom = Get<Length>(v);
            break;
        case P::Width:
            s.box.width = Get<Length>(v);
            break;
        case P::Height:
            s.box.height = Get<Length>(v);
            break;
        case P::MinWidth:
            s.box.minWidth = Get<Length>(v);
            break;
        case P::MinHeight:
            s.box.minHeight = Get<Length>(v);
            break;
        case P::MaxWidth:
            s.box.maxWidth = Get<Length>(v);
            break;
        case P::MaxHeight:
            s.box.maxHeight = Get<Length>(v);
            break;
        case P::MarginTop:
        case P::MarginRight:
        case P::MarginBottom:
        case P::MarginLeft:
            s.box.margin[SideIndex(id, P::MarginTop)] = Get<Length>(v);
            break;
        case P::PaddingTop:
        case P::PaddingRight:
        case P::PaddingBottom:
        case P::PaddingLeft:
            s.box.padding[SideIndex(id, P::PaddingTop)] = Get<Length>(v);
            break;
        case P::BorderTopWidth:
        case P::BorderRightWidth:
        case P::BorderBottomWidth:
        case P::BorderLeftWidth:
            // Border widths have no percentage form; a percent is read as pixels.
            s.box.border[SideIndex(id, P::BorderTopWidth)] = Get<Length>(v).value;
            break;
        case P::BorderTopColor:
        case P::BorderRightColor:
        case P::BorderBottomColor:
        case P::BorderLeftColor:
            s.visual.borderColor[SideIndex(id, P::BorderTopColor)] = Get<Color>(v);
            break;
        case P::BorderTopLeftRadius:
        case P::BorderTopRightRadius:
        case P::BorderBottomRightRadius:
        case P::BorderBottomLeftRadius:
            s.visual.borderRadius[SideIndex(id, P::BorderTopLeftRadius)] = Get<Length>(v);
            break;
        case P::FlexDirection:
            s.box.flexDirection = Keyword<FlexDirection>(v);
            break;
        case P::FlexWrap:
            s.box.flexWrap = Keyword<FlexWrap>(v);
            break;
        case P::FlexGrow:
            s.box.flexGrow = Get<float>(v);
            break;
        case P::FlexShrink:
            s.box.flexShrink = Get<float>(v);
            break;
        case P::FlexBasis:
            s.box.flexBasis = Get<Length>(v);
            break;
        case P::AlignItems: {
            auto a = Keyword<Align>(v);
            // Auto lets a single item defer to its container, so on the container's own setting it
            // is turned into Stretch; AlignSelf below keeps Auto.
            s.box.alignItems = a == Align::Auto ? Align::Stretch : a;
            break;
        }
        case P::AlignSelf:
            s.box.alignSelf = Keyword<Align>(v);
            break;
        case P::AlignContent: {
            auto a = Keyword<Align>(v);
            // Replaced here too, so a declaration never leaves Auto in alignContent.
            s.box.alignContent = a == Align::Auto ? Align::Stretch : a;
            break;
        }
        case P::JustifyContent:
            s.box.justifyContent = Keyword<Justify>(v);
            break;
        case P::RowGap:
            s.box.rowGap = Get<Length>(v);
            break;
        case P::ColumnGap:
            s.box.columnGap = Get<Length>(v);
            break;
        case P::Color:
            s.text.color = Get<Color>(v);
            break;
        case P::BackgroundColor:
            s.visual.backgroundColor = Get<Color>(v);
            break;
        case P::BackgroundImage:
            // Only the texture is taken from the ImageRef; the style keeps nothing else of it.
            s.visual.backgroundImage = Get<ImageRef>(v).texture;
            break;
        case P::BackgroundSize:
            s.visual.backgroundSize = Keyword<ScaleMode>(v);
            break;
        case P::BackgroundTint:
            s.visual.backgroundTint = Get<Color>(v);
            break;
        case P::BackgroundSliceTop:
            s.visual.backgroundSlice.top = Get<float>(v);
            break;
        case P::BackgroundSliceRight:
            s.visual.backgroundSlice.right = Get<float>(v);
            break;
        case P::BackgroundSliceBottom:
            s.visual.backgroundSlice.bottom = Get<float>(v);
            break;
        case P::BackgroundSliceLeft:
            s.visual.backgroundSlice.left = Get<float>(v);
            break;
        case P::FontSize: {
            auto length = Get<Length>(v);
            // A percentage is taken of the parent's size: 150% under a parent of 16 gives 24,
            // while a plain 20 stays 20. Reading the parent and not s keeps a second font-size
            // declaration from building on the first.
            s.font.size = length.unit == LengthUnit::Percent ? length.value * parent.font.size / 100.f : length.value;
            break;
        }
        case P::FontWeight:
            // The weight is reduced to a flag: 0 is normal and any other int is bold. A value that
            // is not an int reads as 0.
            s.font.bold = Get<int>(v) != 0;
            break;
        case P::WhiteSpace:
            s.font.whiteSpace = Keyword<WhiteSpace>(v);
            break;
        case P::TextAlign:
            s.text.align = Keyword<TextAlign>(v);
            break;
        case P::VerticalAlign:
            s.text.verticalAlign = Keyword<TextVerticalAlign>(v);
            break;
        case P::TextOverflow:
            s.visual.textOverflow = Keyword<TextOverflowMode>(v);
            break;
        case P::Translate:
            s.transform.translate = Get<LengthPair>(v);
            break;
        case P::Rotate:
            s.transform.rotate = Get<float>(v);
            break;
        case P::Scale: {
            // A value that is not a Vec2 falls back to 1 by 1, which leaves the size unchanged,
            // where Get would have given Vec2{}.
            auto* scale = std::get_if<Vec2>(&v);
            s.transform.scale = scale ? *scale : Vec2{1, 1};
            break;
        }
        case P::TransformOrigin:
            s.transform.origin = Get<LengthPair>(v);
            break;
        case P::Count:
            break;
    }
}

}  // namespace quorvel::ui
