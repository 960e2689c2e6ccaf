/*
 * Edits an element's list of inline declarations and marks the element's style dirty when the list
 * changes. Text goes through the parser; plain results then take the same path as typed values,
 * while var() references and CSS-wide keywords are stored unresolved. Lookups scan the list
 * linearly.
 */
#include "platform/ui/InlineStyle.h"

#include <algorithm>

#include "platform/ui/Element.h"

namespace quorvel::ui {

void InlineStyle::Set(PropertyId id, StyleValue value) {
    auto it = std::find_if(declarations_.begin(), declarations_.end(), [&](const auto& d) { return d.id == id; });
    if (it != declarations_.end()) {
        // An equal value is not enough to skip the write: an entry holding a CSS-wide keyword or
        // var() must still become a plain one.
        if (it->value == value && it->wide == CssWide::None && !it->HasVar()) return;
        it->value = std::move(value);
        it->wide = CssWide::None;
        it->raw.clear();
    } else {
        Declaration d;
        d.id = id;
        d.value = std::move(value);
        declarations_.push_back(std::move(d));
    }
    Changed();
}

bool InlineStyle::Set(std::string_view property, std::string_view value) {
    std::vector<Declaration> parsed;
    std::string error;
    // Parsing fills a local list, so a failure leaves the stored declarations untouched.
    if (!ParseDeclaration(property, value, parsed, error)) return false;
    for (auto& d : parsed) {
        if (d.HasVar() || d.wide != CssWide::None) {
            // Kept as written; resolved with the element's custom properties.
            auto same = [&](const Declaration& o) { return o.property == d.property && o.HasVar(); };
            // A declaration with id Count has no id to match by, so it replaces just an earlier
            // var() entry of the same property name.
            std::erase_if(declarations_,
                          [&](const auto& o) { return (d.id != PropertyId::Count && o.id == d.id) || same(o); });
            declarations_.push_back(std::move(d));
            // There is no equality test on this path: setting the same var() text again marks the
            // style dirty again.
            Changed();
        } else {
            Set(d.id, std::move(d.value));
        }
    }
    return true;
}

void InlineStyle::SetSides(PropertyId first, const StyleValue& v) {
    // Relies on the four PropertyId values being consecutive from first.
    for (int side = 0; side < 4; ++side) Set(static_cast<PropertyId>(static_cast<int>(first) + side), v);
}

void InlineStyle::SetBackgroundSlice(Edges v) {
    Set(PropertyId::BackgroundSliceTop, v.top);
    Set(PropertyId::BackgroundSliceRight, v.right);
    Set(PropertyId::BackgroundSliceBottom, v.bottom);
    Set(PropertyId::BackgroundSliceLeft, v.left);
}

void InlineStyle::Clear(PropertyId id) {
    // Clearing a property that was not set leaves the element clean.
    if (std::erase_if(declarations_, [&](const auto& d) { return d.id == id; }) > 0) Changed();
}

void InlineStyle::ClearAll() {
    if (declarations_.empty()) return;
    declarations_.clear();
    Changed();
}

const StyleValue* InlineStyle::Get(PropertyId id) const {
    for (const auto& d : declarations_)
        if (d.id == id && !d.HasVar() && d.wide == CssWide::None) return &d.value;
    return nullptr;
}

void InlineStyle::Changed() {
    // The element's own values recompute; what its children inherit is compared afterwards.
    owner_.MarkStyleDirty(false, false);
}

}  // namespace quorvel::ui
