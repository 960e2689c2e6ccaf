/*
 * Parses a small subset of CSS selectors and tests them against elements. Parse reads the text
 * once from left to right, building compounds and the combinators between them while counting ids,
 * classes and types for the specificity. Matching runs the other way: Matches starts at the last
 * compound with the given element, and MatchFrom climbs through the parents as it steps back
 * through the chain.
 */
#include "platform/ui/Selector.h"

#include <cctype>

#include "platform/ui/Element.h"

namespace quorvel::ui {
namespace {

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
}

bool MatchesCompound(const CompoundSelector& compound, const Element& element) {
    if (compound.type && compound.type != element.TypeAtom()) return false;
    if (compound.name && compound.name != element.NameAtom()) return false;
    // The element must have all the required state bits; extra states on it do no harm.
    if ((element.PseudoStates() & compound.pseudo) != compound.pseudo) return false;
    for (Atom cls : compound.classes)
        if (!element.HasClass(cls)) return false;
    return true;
}

// Matches compounds [0, index] against element and its ancestors, right to left, backtracking over
// descendant combinators.
bool MatchFrom(const Selector& selector, int index, const Element* element) {
    if (!MatchesCompound(selector.compounds[index], *element)) return false;
    if (index == 0) return true;
    const Element* ancestor = element->Parent();
    // A child combinator has one candidate, the direct parent, so there is nothing to retry at
    // this level.
    if (selector.combinators[index - 1] == Combinator::Child)
        return ancestor && MatchFrom(selector, index - 1, ancestor);
    // Stopping at the nearest match would be wrong: for "a > b c", the closest b above c may not
    // sit in an a while a b further up does, so the climb goes on until the rest of the chain fits
    // too.
    for (; ancestor; ancestor = ancestor->Parent())
        if (MatchFrom(selector, index - 1, ancestor)) return true;
    return false;
}

}  // namespace

bool Selector::Matches(const Element& element) const {
    // Needs at least one compound, which a selector returned by Parse has.
    return MatchFrom(*this, static_cast<int>(compounds.size()) - 1, &element);
}

std::optional<Selector> Selector::Parse(std::string_view text) {
    Selector selector;
    std::size_t i = 0, n = text.size();
    auto skipSpace = [&] {
        bool any = false;
        while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i, any = true;
        return any;
    };
    auto readName = [&]() -> std::string_view {
        std::size_t start = i;
        while (i < n && IsNameChar(text[i])) ++i;
        return text.substr(start, i - start);
    };
    std::uint32_t ids = 0, classes = 0, types = 0;
    skipSpace();
    while (true) {
        CompoundSelector compound;
        bool any = false;
        if (i < n && text[i] == '*') {
            ++i;
            any = true;
        } else if (i < n && IsNameChar(text[i])) {
            compound.type = Atom::Intern(readName());
            ++types;
            any = true;
        }
        while (i < n && (text[i] == '.' || text[i] == '#' || text[i] == ':')) {
            char kind = text[i++];
            std::string_view name = readName();
            // Also refuses "::", since the second ':' is not a name character and the name comes
            // back empty.
            if (name.empty()) return std::nullopt;
            if (kind == '.') {
                compound.classes.push_back(Atom::Intern(name));
                ++classes;
            } else if (kind == '#') {
                // Two different ids on one compound could not both match. The same id repeated is
                // accepted and counted again in the specificity.
                if (compound.name && compound.name != Atom::Intern(name)) return std::nullopt;
                compound.name = Atom::Intern(name);
                ++ids;
            } else {
                static constexpr std::pair<std::string_view, PseudoState> States[] = {
                    {"hover", PseudoHover},       {"active", PseudoActive},   {"focus", PseudoFocus},
                    {"disabled", PseudoDisabled}, {"checked", PseudoChecked},
                };
                bool known = false;
                for (auto [stateName, state] : States) {
                    if (stateName == name) {
                        compound.pseudo |= state;
                        known = true;
                    }
                }
                if (!known) return std::nullopt;
                ++classes;
            }
            any = true;
        }
        if (!any) return std::nullopt;
        selector.compounds.push_back(std::move(compound));
        // The space is remembered because it is a descendant combinator only if another compound
        // follows: in "a > b" it merely surrounds the '>', and at the end of the text it means
        // nothing.
        bool space = skipSpace();
        if (i >= n) break;
        if (text[i] == '>') {
            ++i;
            skipSpace();
            selector.combinators.push_back(Combinator::Child);
        } else if (space) {
            selector.combinators.push_back(Combinator::Descendant);
        } else {
            return std::nullopt;  // "+", "~", "[", "::" and the like are outside the subset
        }
        // A combinator with nothing after it, as in "a >", is refused.
        if (i >= n) return std::nullopt;
    }
    if (selector.compounds.empty()) return std::nullopt;
    // Each count has ten bits, so capping at 1023 keeps a large count from carrying into the field
    // above. "#menu .item:hover" has one id and two classes or states: 1048576 + 2048 = 1050624.
    auto clamp = [](std::uint32_t v) { return v > 1023 ? 1023u : v; };
    selector.specificity = clamp(ids) << 20 | clamp(classes) << 10 | clamp(types);
    return selector;
}

}  // namespace quorvel::ui
