/*
 * Turns the text of one style declaration into typed longhand values, driven by a constant table
 * that gives each property its name, grammar, change flags and keywords. ParseDeclaration finds
 * the name as a longhand or shorthand, splits the value into tokens, then takes the first path
 * that fits: deferred text for var(), a CSS-wide keyword, or parsed values. ParseValue reads one
 * longhand by its Kind, and Shorthand calls it to spread tokens over several longhands. Failure
 * travels up as an empty optional or false, and only ParseDeclaration puts it into words. Nothing
 * is remembered between calls; results go to the caller's vector.
 */
#include "platform/ui/StyleProperty.h"

#include <array>
#include <charconv>
#include <cmath>
#include <numbers>

namespace quorvel::ui {
namespace {

// Selects the branch of ParseValue that reads a property. LengthPair, Origin and ScalePair take
// one or two tokens, the other kinds exactly one. Length, FontSize and Number reject negative
// values, while LengthAuto and LengthNone let them through, as margins and offsets need.
enum class Kind : std::uint8_t {
    Keyword,
    Length,      // px or %, no auto
    LengthAuto,  // px, % or auto
    LengthNone,  // px, % or none
    Number,      // plain number, not negative
    Opacity,     // number clamped to 0..1
    ColorValue,
    Image,
    Angle,
    LengthPair,  // translate
    Origin,      // transform-origin: keywords or lengths
    ScalePair,
    FontWeight,
    FontSize,  // px or % of the parent's size
};

// One row of the table below. Rows must stand in the order of PropertyId, because FlagsOf, NameOf
// and Longhand cast between row index and id; a row out of place would give its neighbours the
// wrong name, grammar and flags.
struct PropertyInfo {
    std::string_view name;
    Kind kind;
    std::uint8_t flags;
    // Unused slots stay empty and are skipped when matching. The position counts per property:
    // "center" is stored as 2 for align-items but as 1 for justify-content, so reordering a list
    // changes what is stored.
    std::array<std::string_view, 8> keywords{};  // index = stored value
};

// Flags combine with |: the border widths carry L | P, since a new width both moves the content
// and changes what is drawn.
constexpr std::uint8_t L = AffectsLayout, P = AffectsPaint, T = AffectsTransform, I = Inherited;

// Indexed by PropertyId.
constexpr std::array<PropertyInfo, PropertyCount> Properties{{
    {"display", Kind::Keyword, L, {"flex", "none"}},
    {"visibility", Kind::Keyword, P | I, {"visible", "hidden"}},
    {"position", Kind::Keyword, L, {"relative", "absolute"}},
    {"overflow", Kind::Keyword, P, {"visible", "hidden"}},
    {"opacity", Kind::Opacity, P},
    {"left", Kind::LengthAuto, L},
    {"top", Kind::LengthAuto, L},
    {"right", Kind::LengthAuto, L},
    {"bottom", Kind::LengthAuto, L},
    {"width", Kind::LengthAuto, L},
    {"height", Kind::LengthAuto, L},
    {"min-width", Kind::LengthAuto, L},
    {"min-height", Kind::LengthAuto, L},
    {"max-width", Kind::LengthNone, L},
    {"max-height", Kind::LengthNone, L},
    {"margin-top", Kind::LengthAuto, L},
    {"margin-right", Kind::LengthAuto, L},
    {"margin-bottom", Kind::LengthAuto, L},
    {"margin-left", Kind::LengthAuto, L},
    {"padding-top", Kind::Length, L},
    {"padding-right", Kind::Length, L},
    {"padding-bottom", Kind::Length, L},
    {"padding-left", Kind::Length, L},
    {"border-top-width", Kind::Length, L | P},
    {"border-right-width", Kind::Length, L | P},
    {"border-bottom-width", Kind::Length, L | P},
    {"border-left-width", Kind::Length, L | P},
    {"border-top-color", Kind::ColorValue, P},
    {"border-right-color", Kind::ColorValue, P},
    {"border-bottom-color", Kind::ColorValue, P},
    {"border-left-color", Kind::ColorValue, P},
    {"border-top-left-radius", Kind::Length, P},
    {"border-top-right-radius", Kind::Length, P},
    {"border-bottom-right-radius", Kind::Length, P},
    {"border-bottom-left-radius", Kind::Length, P},
    {"flex-direction", Kind::Keyword, L, {"row", "row-reverse", "column", "column-reverse"}},
    {"flex-wrap", Kind::Keyword, L, {"nowrap", "wrap", "wrap-reverse"}},
    {"flex-grow", Kind::Number, L},
    {"flex-shrink", Kind::Number, L},
    {"flex-basis", Kind::LengthAuto, L},
    {"align-items",
     Kind::Keyword,
     L,
     {"auto", "flex-start", "center", "flex-end", "stretch", "space-between", "space-around", "space-evenly"}},
    {"align-self",
     Kind::Keyword,
     L,
     {"auto", "flex-start", "center", "flex-end", "stretch", "space-between", "space-around", "space-evenly"}},
    {"align-content",
     Kind::Keyword,
     L,
     {"auto", "flex-start", "center", "flex-end", "stretch", "space-between", "space-around", "space-evenly"}},
    {"justify-content",
     Kind::Keyword,
     L,
     {"flex-start", "center", "flex-end", "space-between", "space-around", "space-evenly"}},
    {"row-gap", Kind::Length, L},
    {"column-gap", Kind::Length, L},
    {"color", Kind::ColorValue, P | I},
    {"background-color", Kind::ColorValue, P},
    {"background-image", Kind::Image, P},
    {"background-size", Kind::Keyword, P, {"stretch", "contain", "cover"}},
    {"background-tint", Kind::ColorValue, P},
    {"background-slice-top", Kind::Number, P},
    {"background-slice-right", Kind::Number, P},
    {"background-slice-bottom", Kind::Number, P},
    {"background-slice-left", Kind::Number, P},
    {"font-size", Kind::FontSize, L | I},
    {"font-weight", Kind::FontWeight, L | I},
    {"white-space", Kind::Keyword, L | I, {"normal", "nowrap"}},
    {"text-align", Kind::Keyword, P | I, {"left", "center", "right"}},
    {"vertical-align", Kind::Keyword, P | I, {"top", "middle", "bottom"}},
    {"text-overflow", Kind::Keyword, P, {"clip", "ellipsis"}},
    {"translate", Kind::LengthPair, T},
    {"rotate", Kind::Angle, T},
    {"scale", Kind::ScalePair, T},
    {"transform-origin", Kind::Origin, T},
}};

// Splits a value into space-separated parts, keeping function calls and quoted strings whole.
std::vector<std::string_view> Tokens(std::string_view text) {
    // The parts are views into text, so text must outlive them. As an example, `url("a b.png")
    // 2px` gives two parts, because the space inside the quotes does not split.
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        // Trailing spaces end here; without this check they would add an empty part at the end.
        if (i >= text.size()) break;
        std::size_t start = i;
        int depth = 0;
        char quote = 0;
        while (i < text.size()) {
            char c = text[i];
            // Inside quotes only the same quote character matters, so parentheses and spaces there
            // neither change the depth nor end the part. A quote that is never closed takes the
            // rest of the text into one part.
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '(') {
                ++depth;
            } else if (c == ')') {
                --depth;
            } else if (depth == 0 && std::isspace(static_cast<unsigned char>(c))) {
                break;
            }
            ++i;
        }
        out.push_back(text.substr(start, i - start));
    }
    return out;
}

// Used to compare without regard to case. The cast to unsigned char is needed because std::tolower
// is undefined for negative char values, which bytes beyond ASCII can be.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A number followed by an optional unit; the unit is returned lower-cased.
bool SplitNumber(std::string_view token, float& number, std::string& unit) {
    const char* begin = token.data();
    const char* end = begin + token.size();
    // std::from_chars accepts a leading minus but no plus, so the plus of "+5px" is stepped over
    // first.
    if (begin != end && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, number);
    // std::from_chars also reads "inf" and "nan", which would spread through layout arithmetic, so
    // only finite numbers pass. Callers must not read number or unit after false.
    if (ec != std::errc() || !std::isfinite(number)) return false;
    // Parsing stops at the first character that cannot belong to the number, and the rest is the
    // unit: "12PX" gives 12 and "px", a bare "12" gives an empty unit.
    unit = Lower(std::string_view(ptr, static_cast<std::size_t>(end - ptr)));
    return true;
}

// A number without a unit counts as pixels, so "12" and "12px" are equal. The sign is kept;
// callers that forbid negative lengths check the value themselves.
std::optional<Length> ParseLength(std::string_view token, bool allowAuto, bool allowNone) {
    std::string lower = Lower(token);
    if (allowAuto && lower == "auto") return Length::Auto();
    if (allowNone && lower == "none") return Length::None();
    float number;
    std::string unit;
    if (!SplitNumber(token, number, unit)) return std::nullopt;
    if (unit.empty() || unit == "px") return Length::Px(number);
    if (unit == "%") return Length::Percent(number);
    return std::nullopt;
}

// The result is in degrees whatever the unit: "0.25turn" and "100grad" both give 90, and a bare
// number is taken as degrees already.
std::optional<float> ParseAngle(std::string_view token) {
    float number;
    std::string unit;
    if (!SplitNumber(token, number, unit)) return std::nullopt;
    if (unit.empty() || unit == "deg") return number;
    if (unit == "rad") return number * 180.f / std::numbers::pi_v<float>;
    if (unit == "turn") return number * 360.f;
    if (unit == "grad") return number * 0.9f;
    return std::nullopt;
}

// Any unit, including %, makes this fail, which lets the flex shorthand tell a grow factor from a
// basis such as "100px". Negative numbers pass, and callers that forbid them check.
std::optional<float> ParseNumber(std::string_view token) {
    float number;
    std::string unit;
    if (!SplitNumber(token, number, unit) || !unit.empty()) return std::nullopt;
    return number;
}

// Reads the path out of url(...) or resource(...). The function name matches in any case, but the
// path keeps its own case because it is cut from the original token.
std::optional<std::string> ParseUrl(std::string_view token) {
    for (std::string_view fn : {"url(", "resource("}) {
        // The size test comes before back() and the later substr, so a token that is just the
        // opening "url(" does not get that far.
        if (token.size() > fn.size() && Lower(token.substr(0, fn.size())) == fn && token.back() == ')') {
            std::string_view inner = token.substr(fn.size(), token.size() - fn.size() - 1);
            while (!inner.empty() && std::isspace(static_cast<unsigned char>(inner.front()))) inner.remove_prefix(1);
            while (!inner.empty() && std::isspace(static_cast<unsigned char>(inner.back()))) inner.remove_suffix(1);
            // One pair of matching quotes is dropped after the outer spaces are gone, so `url(
            // 'a.png' )` gives a.png. The size test keeps a single quote character from counting
            // as both ends.
            if (inner.size() >= 2 && (inner.front() == '"' || inner.front() == '\'') && inner.back() == inner.front())
                inner = inner.substr(1, inner.size() - 2);
            if (inner.empty()) return std::nullopt;
            return std::string(inner);
        }
    }
    return std::nullopt;
}

// Keywords become percentages along the axis: left or top is 0, center 50, right or bottom 100. A
// keyword of the other axis falls through to ParseLength, which rejects it.
std::optional<Length> OriginComponent(std::string_view token, bool horizontal) {
    std::string lower = Lower(token);
    if (lower == "center") return Length::Percent(50);
    if (horizontal ? lower == "left" : lower == "top") return Length::Percent(0);
    if (horizontal ? lower == "right" : lower == "bottom") return Length::Percent(100);
    return ParseLength(token, false, false);
}

bool IsVertical(std::string_view token) {
    std::string lower = Lower(token);
    return lower == "top" || lower == "bottom";
}

// Reads the tokens of one longhand. A break inside the switch means the value is invalid and leads
// to the empty result at the end.
std::optional<StyleValue> ParseValue(const PropertyInfo& info, const std::vector<std::string_view>& tokens) {
    std::size_t n = tokens.size();
    // The branches below read tokens[0] and rely on this check.
    if (n == 0) return std::nullopt;
    switch (info.kind) {
        case Kind::Keyword: {
            if (n != 1) break;
            std::string lower = Lower(tokens[0]);
            for (std::size_t i = 0; i < info.keywords.size(); ++i)
                if (!info.keywords[i].empty() && info.keywords[i] == lower) return StyleValue(static_cast<int>(i));
            // A few spellings browsers accept.
            if (lower == "start") return ParseValue(info, {"flex-start"});
            if (lower == "end") return ParseValue(info, {"flex-end"});
            break;
        }
        case Kind::Length:
        case Kind::LengthAuto:
        case Kind::LengthNone: {
            if (n != 1) break;
            auto length = ParseLength(tokens[0], info.kind == Kind::LengthAuto, info.kind == Kind::LengthNone);
            // Padding, border widths, radii and gaps come through here and must not be negative;
            // the auto and none kinds skip this test.
            if (length && info.kind == Kind::Length && length->value < 0) break;
            if (length) return StyleValue(*length);
            break;
        }
        case Kind::FontSize: {
            if (n != 1) break;
            auto length = ParseLength(tokens[0], false, false);
            if (length && length->value >= 0) return StyleValue(*length);
            break;
        }
        case Kind::Number: {
            if (n != 1) break;
            auto number = ParseNumber(tokens[0]);
            if (number && *number >= 0) return StyleValue(*number);
            break;
        }
        case Kind::Opacity: {
            if (n != 1) break;
            float number;
            std::string unit;
            if (!SplitNumber(tokens[0], number, unit)) break;
            // "50%" becomes 0.5 and "1.5" is clamped to 1. Out of range values are accepted and
            // clamped, whereas an unknown unit is an error.
            if (unit == "%")
                number /= 100.f;
            else if (!unit.empty())
                break;
            return StyleValue(std::clamp(number, 0.f, 1.f));
        }
        case Kind::ColorValue: {
            if (n != 1) break;
            if (auto color = ParseColor(tokens[0])) return StyleValue(*color);
            break;
        }
        case Kind::Image: {
            if (n != 1) break;
            if (Lower(tokens[0]) == "none") return StyleValue(ImageRef{});
            // Only the path is stored and the texture stays null, since images named in sheets are
            // loaded when styles compute.
            if (auto url = ParseUrl(tokens[0])) return StyleValue(ImageRef{nullptr, *url});
            break;
        }
        case Kind::Angle: {
            if (n != 1) break;
            if (Lower(tokens[0]) == "none") return StyleValue(0.f);
            if (auto angle = ParseAngle(tokens[0])) return StyleValue(*angle);
            break;
        }
        case Kind::LengthPair: {
            if (n == 1 && Lower(tokens[0]) == "none") return StyleValue(LengthPair{});
            if (n > 2) break;
            auto x = ParseLength(tokens[0], false, false);
            // A single value moves along x only: "10px" means 10px and 0.
            auto y = n == 2 ? ParseLength(tokens[1], false, false) : std::optional<Length>(Length::Px(0));
            if (x && y) return StyleValue(LengthPair{*x, *y});
            break;
        }
        case Kind::Origin: {
            if (n > 2) break;
            std::string_view first = tokens[0];
            // A missing second part is the centre. With "top" alone the swap below then gives x =
            // center and y = top, that is 50% and 0%.
            std::string_view second = n == 2 ? tokens[1] : std::string_view("center");
            if (IsVertical(first)) std::swap(first, second);  // "top left" means the same as "left top"
            auto x = OriginComponent(first, true);
            auto y = OriginComponent(second, false);
            if (x && y) return StyleValue(LengthPair{*x, *y});
            break;
        }
        case Kind::ScalePair: {
            if (n == 1 && Lower(tokens[0]) == "none") return StyleValue(Vec2{1, 1});
            if (n > 2) break;
            auto x = ParseNumber(tokens[0]);
            // One number scales both axes, so "2" gives 2 and 2. Negative factors are accepted and
            // mirror the element.
            auto y = n == 2 ? ParseNumber(tokens[1]) : x;
            if (x && y) return StyleValue(Vec2{*x, *y});
            break;
        }
        case Kind::FontWeight: {
            if (n != 1) break;
            std::string lower = Lower(tokens[0]);
            if (lower == "normal") return StyleValue(0);
            if (lower == "bold") return StyleValue(1);
            // Only two weights are stored, with 600 as the border: "500" gives 0 and "700" gives
            // 1.
            if (auto number = ParseNumber(tokens[0])) return StyleValue(*number >= 600 ? 1 : 0);
            break;
        }
    }
    return std::nullopt;
}

// Compares names exactly, so the name must already be trimmed and lower-cased, as ParseDeclaration
// does. Shorthand names are not in the table and give no id.
std::optional<PropertyId> Longhand(std::string_view name) {
    for (std::size_t i = 0; i < Properties.size(); ++i)
        if (Properties[i].name == name) return static_cast<PropertyId>(i);
    return std::nullopt;
}

// Expands 1 to 4 values into top, right, bottom, left as CSS box shorthands do.
bool FourSides(const PropertyInfo& info, const std::vector<std::string_view>& tokens, PropertyId first,
               std::vector<Declaration>& out) {
    // The info of the first side is used for each token, so the four properties must share one
    // kind. All tokens are parsed before anything is appended, which leaves out untouched on
    // failure.
    if (tokens.empty() || tokens.size() > 4) return false;
    std::vector<StyleValue> values;
    for (auto token : tokens) {
        auto value = ParseValue(info, {token});
        if (!value) return false;
        values.push_back(*value);
    }
    // Row is the token count less one, column the side. With "1px 2px 3px" the row is {0, 1, 2,
    // 1}, so top is 1, right 2, bottom 3 and left 2.
    static constexpr int Pick[4][4] = {{0, 0, 0, 0}, {0, 1, 0, 1}, {0, 1, 2, 1}, {0, 1, 2, 3}};
    for (int side = 0; side < 4; ++side) {
        Declaration d;
        // Relies on the four ids being consecutive in PropertyId. For border-radius the sides are
        // the corners top-left, top-right, bottom-right and bottom-left.
        d.id = static_cast<PropertyId>(static_cast<int>(first) + side);
        d.value = values[Pick[tokens.size() - 1][side]];
        out.push_back(std::move(d));
    }
    return true;
}

void Add(std::vector<Declaration>& out, PropertyId id, StyleValue value) {
    Declaration d;
    d.id = id;
    d.value = std::move(value);
    out.push_back(std::move(d));
}

// Expands a shorthand into its longhands. Each branch parses everything before it appends, so
// false means nothing was added. A new name here must also be added to IsShorthand, or
// ParseDeclaration reports it as unknown.
bool Shorthand(std::string_view name, const std::vector<std::string_view>& tokens, std::vector<Declaration>& out) {
    auto info = [](PropertyId id) -> const PropertyInfo& { return Properties[static_cast<std::size_t>(id)]; };
    if (name == "margin") return FourSides(info(PropertyId::MarginTop), tokens, PropertyId::MarginTop, out);
    if (name == "padding") return FourSides(info(PropertyId::PaddingTop), tokens, PropertyId::PaddingTop, out);
    if (name == "border-width")
        return FourSides(info(PropertyId::BorderTopWidth), tokens, PropertyId::BorderTopWidth, out);
    if (name == "border-color")
        return FourSides(info(PropertyId::BorderTopColor), tokens, PropertyId::BorderTopColor, out);
    if (name == "border-radius")
        return FourSides(info(PropertyId::BorderTopLeftRadius), tokens, PropertyId::BorderTopLeftRadius, out);
    if (name == "background-slice")
        return FourSides(info(PropertyId::BackgroundSliceTop), tokens, PropertyId::BackgroundSliceTop, out);
    if (name == "gap") {
        if (tokens.empty() || tokens.size() > 2) return false;
        auto row = ParseValue(info(PropertyId::RowGap), {tokens[0]});
        // With one token, front and back are the same, so "4px" sets both gaps; "4px 8px" sets row
        // 4 and column 8.
        auto column = ParseValue(info(PropertyId::ColumnGap), {tokens.back()});
        if (!row || !column) return false;
        Add(out, PropertyId::RowGap, *row);
        Add(out, PropertyId::ColumnGap, *column);
        return true;
    }
    if (name == "border") {  // width and/or colour, in any order
        std::optional<StyleValue> width, color;
        for (auto token : tokens) {
            // The assignment in the condition leaves width empty when the token is no width, so
            // the colour is tried next. For "red 2px", red fills color and 2px then fills width. A
            // second width or second colour fits neither test and fails the whole value.
            if (!width && (width = ParseValue(info(PropertyId::BorderTopWidth), {token}))) continue;
            if (!color && (color = ParseValue(info(PropertyId::BorderTopColor), {token}))) continue;
            return false;
        }
        if (!width && !color) return false;
        for (int side = 0; side < 4; ++side) {
            // A part that was not written adds no declarations: "2px" alone gives four widths and
            // no colours.
            if (width) Add(out, static_cast<PropertyId>(static_cast<int>(PropertyId::BorderTopWidth) + side), *width);
            if (color) Add(out, static_cast<PropertyId>(static_cast<int>(PropertyId::BorderTopColor) + side), *color);
        }
        return true;
    }
    if (name == "flex") {
        float grow = 0, shrink = 1;
        Length basis = Length::Auto();
        // "none" and "auto" have their special meaning only as the sole token; they give 0 0 auto
        // and 1 1 auto.
        std::string first = tokens.size() == 1 ? Lower(tokens[0]) : std::string();
        if (first == "none") {
            shrink = 0;
        } else if (first == "auto") {
            grow = 1;
        } else {
            if (tokens.empty() || tokens.size() > 3) return false;
            std::size_t i = 0;
            auto number = ParseNumber(tokens[0]);
            // A leading number is the grow factor and switches the default basis from auto to 0%,
            // so "1" means 1 1 0%. An optional second number is the shrink factor, as in "2 3
            // 10px".
            if (number && *number >= 0) {
                grow = *number;
                basis = Length::Percent(0);
                ++i;
                if (i < tokens.size()) {
                    if (auto s = ParseNumber(tokens[i]); s && *s >= 0) {
                        shrink = *s;
                        ++i;
                    }
                }
            } else {
                // Without a leading number the value must be a basis, and grow defaults to 1:
                // "100px" means 1 1 100px.
                grow = 1;
            }
            if (i < tokens.size()) {
                auto b = ParseLength(tokens[i], true, false);
                if (!b) return false;
                basis = *b;
                ++i;
            }
            // A token left over means the value had parts in an order or number that is not
            // understood.
            if (i != tokens.size()) return false;
        }
        Add(out, PropertyId::FlexGrow, grow);
        Add(out, PropertyId::FlexShrink, shrink);
        Add(out, PropertyId::FlexBasis, basis);
        return true;
    }
    return false;
}

// Must list the same names as the branches of Shorthand. It is separate because a value with var()
// has to be accepted by name alone, before it can be expanded.
bool IsShorthand(std::string_view name) {
    for (std::string_view s : {"margin", "padding", "border-width", "border-color", "border-radius", "background-slice",
                               "gap", "border", "flex"})
        if (s == name) return true;
    return false;
}

}  // namespace

// The id must be below PropertyId::Count. A deferred declaration of a shorthand carries Count
// itself, so check HasVar() before asking for flags or a name.
std::uint8_t FlagsOf(PropertyId id) {
    return Properties[static_cast<std::size_t>(id)].flags;
}
std::string_view NameOf(PropertyId id) {
    return Properties[static_cast<std::size_t>(id)].name;
}

bool ParseDeclaration(std::string_view nameText, std::string_view value, std::vector<Declaration>& out,
                      std::string& error) {
    auto trim = [](std::string_view t) {
        while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
        while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
        return t;
    };
    // Lower-cased once here because the longhand table and the shorthand names are compared
    // exactly.
    std::string name = Lower(trim(nameText));
    value = trim(value);
    auto longhand = Longhand(name);
    if (!longhand && !IsShorthand(name)) {
        error = "unknown property '" + name + "'";
        return false;
    }
    auto tokens = Tokens(value);
    if (tokens.empty()) {
        error = "empty value for '" + name + "'";
        return false;
    }
    // Tested before any parsing, since the text cannot be read until the custom properties are
    // known. A shorthand has no single id, so its declaration keeps Count and is told by
    // `property`.
    if (value.find("var(") != std::string_view::npos) {
        Declaration d;
        d.id = longhand.value_or(PropertyId::Count);
        d.property = name;
        d.raw = std::string(value);
        out.push_back(std::move(d));
        return true;
    }
    if (tokens.size() == 1) {
        std::string lower = Lower(tokens[0]);
        if (lower == "initial" || lower == "inherit" || lower == "unset") {
            // Gathered apart from out, so the loop below rewrites only these entries and not
            // declarations parsed earlier.
            std::vector<Declaration> expanded;
            if (longhand) {
                expanded.emplace_back().id = *longhand;
            } else {
                // Expand the shorthand with a placeholder value to learn its longhands.
                std::string_view probe = name == "flex" ? "none" : name == "border-color" ? "black" : "0";
                // The probe must be valid for its shorthand, otherwise expanded stays empty and
                // the declaration vanishes without an error. That is why border-color gets a
                // colour rather than 0.
                Shorthand(name, {probe}, expanded);
            }
            for (auto& d : expanded) {
                bool inherited = (FlagsOf(d.id) & Inherited) != 0;
                // Drops the probe's value, which served only to find the ids.
                d.value = {};
                // "unset" follows the property's own nature: for color, which is inherited, it
                // becomes Inherit, and for width it becomes Initial.
                d.wide = lower == "inherit" || (lower == "unset" && inherited) ? CssWide::Inherit : CssWide::Initial;
                out.push_back(std::move(d));
            }
            return true;
        }
    }
    std::size_t before = out.size();
    if (longhand) {
        if (auto parsed = ParseValue(Properties[static_cast<std::size_t>(*longhand)], tokens)) {
            Add(out, *longhand, std::move(*parsed));
            return true;
        }
    } else if (Shorthand(name, tokens, out)) {
        return true;
    }
    // Keeps the promise that out is unchanged on failure, even if a branch of Shorthand should
    // append before it gives up.
    out.resize(before);
    error = "invalid value '" + std::string(value) + "' for '" + name + "'";
    return false;
}

// Matches in any case but does not trim, so a text with outer spaces gives no colour.
std::optional<Color> ParseColor(std::string_view text) {
    std::string lower = Lower(text);
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    if (!lower.empty() && lower[0] == '#') {
        std::string digits = lower.substr(1);
        // Checks each digit first, because byte below would do arithmetic with the -1 that hex
        // gives for other characters.
        for (char c : digits)
            if (hex(c) < 0) return std::nullopt;
        auto byte = [&](std::size_t i, bool shortForm) {
            // A short digit is doubled, which equals times 17: "#f80" gives 255, 136 and 0. The
            // long form reads pairs, so 80 gives 8 * 16 + 0 = 128.
            return shortForm ? hex(digits[i]) * 17 : hex(digits[i * 2]) * 16 + hex(digits[i * 2 + 1]);
        };
        if (digits.size() == 3 || digits.size() == 4) {
            int a = digits.size() == 4 ? byte(3, true) : 255;
            return Color::FromRgba8(byte(0, true), byte(1, true), byte(2, true), static_cast<std::uint8_t>(a));
        }
        if (digits.size() == 6 || digits.size() == 8) {
            int a = digits.size() == 8 ? byte(3, false) : 255;
            return Color::FromRgba8(byte(0, false), byte(1, false), byte(2, false), static_cast<std::uint8_t>(a));
        }
        return std::nullopt;
    }
    for (std::string_view fn : {"rgba(", "rgb("}) {
        if (lower.starts_with(fn) && lower.back() == ')') {
            std::string inner = lower.substr(fn.size(), lower.size() - fn.size() - 1);
            // Turning separators into spaces lets Tokens read "255, 0, 0" and "255 0 0 / 50%"
            // alike. Both function names take three or four parts.
            for (auto& c : inner)
                if (c == ',' || c == '/') c = ' ';
            auto parts = Tokens(inner);
            if (parts.size() != 3 && parts.size() != 4) return std::nullopt;
            // The last entry is the alpha used when only three parts are given.
            float channel[4] = {0, 0, 0, 1};
            for (std::size_t i = 0; i < parts.size(); ++i) {
                float number;
                std::string unit;
                if (!SplitNumber(parts[i], number, unit)) return std::nullopt;
                // Colour percentages are brought to the 0..255 scale first, so "50%" becomes 127.5
                // and then 0.5 after the division below. Alpha is on a 0..1 scale already, so its
                // percentage is divided by 100.
                if (unit == "%")
                    number = i < 3 ? number * 2.55f : number / 100.f;
                else if (!unit.empty())
                    return std::nullopt;
                channel[i] = i < 3 ? std::clamp(number, 0.f, 255.f) / 255.f : std::clamp(number, 0.f, 1.f);
            }
            return Color{channel[0], channel[1], channel[2], channel[3]};
        }
    }
    // Packed as red, green, blue, alpha from the high byte down: orange, 0xffa500ff, unpacks to
    // 255, 165, 0 and full alpha.
    static constexpr std::pair<std::string_view, std::uint32_t> Named[] = {
        {"black", 0x000000ff},       {"white", 0xffffffff}, {"red", 0xff0000ff},    {"green", 0x008000ff},
        {"lime", 0x00ff00ff},        {"blue", 0x0000ffff},  {"yellow", 0xffff00ff}, {"cyan", 0x00ffffff},
        {"magenta", 0xff00ffff},     {"gray", 0x808080ff},  {"grey", 0x808080ff},   {"orange", 0xffa500ff},
        {"transparent", 0x00000000},
    };
    for (auto [name, rgba] : Named)
        if (name == lower) return Color::FromRgba8(rgba >> 24, rgba >> 16 & 0xff, rgba >> 8 & 0xff, rgba & 0xff);
    return std::nullopt;
}

}  // namespace quorvel::ui
