#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/ui/Atom.h"
#include "platform/ui/Selector.h"
#include "platform/ui/StyleProperty.h"

namespace quorvel::ui {

struct StyleRule {
    std::vector<Selector> selectors;
    std::vector<Declaration> declarations;  // in source order
    std::vector<Declaration> important;     // declarations marked !important
    std::vector<std::pair<Atom, std::string>> customProperties;
    int line = 0;
};

struct StyleSheetError {
    int line = 0;
    std::string message;
};

// A parsed style sheet. Attach it to any element (Element::AddStyleSheet): its rules style that element and
// its descendants. Parsing never throws: what cannot be understood is skipped (a bad selector drops its rule,
// a bad declaration only itself), each problem is logged with its line and kept in Errors().
class StyleSheet {
public:
    static std::shared_ptr<const StyleSheet> Parse(std::string_view text, std::string name = {});

    const std::string& Name() const { return name_; }
    const std::vector<StyleRule>& Rules() const { return rules_; }
    const std::vector<StyleSheetError>& Errors() const { return errors_; }

    // One selector of one rule, found through the subject's most selective part.
    struct Entry {
        const Selector* selector;
        const StyleRule* rule;
        std::uint32_t order;  // source order of the rule
    };
    // Calls visit(entry) for every selector whose subject could match an element with this type, name and
    // classes (the full match is the caller's).
    template <class Visit>
    void ForEachCandidate(Atom type, Atom name, const std::vector<Atom>& classes, Visit&& visit) const {
        auto bucket = [&](const std::unordered_map<Atom, std::vector<Entry>, AtomHash>& map, Atom key) {
            if (!key || map.empty()) return;
            if (auto it = map.find(key); it != map.end())
                for (const Entry& e : it->second) visit(e);
        };
        bucket(byName_, name);
        for (Atom cls : classes) bucket(byClass_, cls);
        bucket(byType_, type);
        for (const Entry& e : universal_) visit(e);
    }

    // Whether a change of this class or name on an element can change what its descendants match.
    bool UsedByAncestorPart(Atom classOrName) const { return ancestorAtoms_.contains(classOrName); }
    // States tested on the subject / on an ancestor part of some selector.
    std::uint8_t SubjectStates() const { return subjectStates_; }
    std::uint8_t AncestorStates() const { return ancestorStates_; }

private:
    void Index();

    std::string name_;
    std::vector<StyleRule> rules_;
    std::vector<StyleSheetError> errors_;
    std::unordered_map<Atom, std::vector<Entry>, AtomHash> byName_, byClass_, byType_;
    std::vector<Entry> universal_;
    std::unordered_set<Atom, AtomHash> ancestorAtoms_;
    std::uint8_t subjectStates_ = 0;
    std::uint8_t ancestorStates_ = 0;

    friend class StyleSheetParser;
};

}  // namespace quorvel::ui
