#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/ui/Atom.h"

namespace quorvel::ui {

class Element;

// Interaction states a selector can require. Disabled follows enabled-in-hierarchy.
enum PseudoState : std::uint8_t {
    PseudoHover = 1,
    PseudoActive = 2,
    PseudoFocus = 4,
    PseudoDisabled = 8,
    PseudoChecked = 16,
};

// type, #name, .class and :state tests on one element; empty parts match anything.
struct CompoundSelector {
    Atom type;
    Atom name;
    std::vector<Atom> classes;
    std::uint8_t pseudo = 0;
};

enum class Combinator : std::uint8_t { Descendant, Child };

// A chain of compounds, left to right; combinators[i] joins compounds[i] and compounds[i + 1]. The last
// compound is the subject: the element the rule styles.
struct Selector {
    std::vector<CompoundSelector> compounds;
    std::vector<Combinator> combinators;
    // ids << 20 | (classes + states) << 10 | types, so plain integer order is cascade order.
    std::uint32_t specificity = 0;

    const CompoundSelector& Subject() const { return compounds.back(); }
    bool Matches(const Element& element) const;
    // Parses one complex selector (no commas). Empty on anything outside the supported subset.
    static std::optional<Selector> Parse(std::string_view text);
};

}  // namespace quorvel::ui
