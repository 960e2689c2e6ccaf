#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/ComputedStyle.h"
#include "platform/ui/Element.h"

namespace quorvel::ui {

class StyleSheet;
class Texture;
struct Declaration;

// Brings computed styles up to date: re-matches rules only for elements whose classes, name, states or
// sheets changed (and their descendants when a selector in scope depends on that through an ancestor part),
// recomputes values for elements whose inline style or inherited values changed, and marks layout or paint
// dirty as the differences require. Elements without inline style that match the same rules under the same
// parent style share one computed style, so a window of repeated rows cascades each kind of row once; an element
// that holds its values alone has them recomputed in place. Elements alike in type, name, classes and states under
// parents matched alike take the same rules without matching.
class StyleEngine {
public:
    // Loads background images named in style sheets by resource path; missing ones give null (cached too).
    using ImageLoader = std::function<std::shared_ptr<const Texture>(const std::string& path)>;
    void SetImageLoader(ImageLoader loader);

    // Styles the tree under root (a tree root: its parent, if any, is ignored).
    void Update(Element& root);

    // Work done by the last Update: elements whose rules were matched, elements whose values were computed.
    // Of the computed ones, those that took the values of an element styled alike.
    struct Stats {
        int matched = 0;
        int computed = 0;
        int shared = 0;
    };
    const Stats& LastStats() const { return stats_; }

private:
    using StylePtr = std::shared_ptr<const ComputedStyle>;
    // Both answer the element's kind in this update (0 when it was not matched). The likely kind is the one of the
    // element at its place under the example of its parent's kind, tried before any lookup.
    std::uint32_t Visit(Element& element, const StylePtr& parent, bool parentChanged, bool ancestorRematch,
                        std::uint32_t parentKind, std::uint32_t likelyKind);
    std::uint32_t MatchAlike(Element& element, std::uint32_t parentKind, std::uint32_t likelyKind);
    std::uint32_t NewKind(const Element& example, std::uint32_t parentKind);
    void Match(Element& element);
    // The values an element without inline style shares with one styled alike in this update, if any.
    const StylePtr* SharedStyleFor(const Element& element, const StylePtr& parent);
    // New values for an element, kept for others styled alike.
    StylePtr StyleFor(Element& element, const StylePtr& parent);
    void Cascade(Element& element, const ComputedStyle& parent, ComputedStyle& out);
    void Apply(ComputedStyle& style, const ComputedStyle& parent, const Declaration& declaration);
    std::shared_ptr<const Texture> LoadImage(const std::string& path);

    struct ScopedSheet {
        const StyleSheet* sheet;
        std::uint32_t rank;
    };
    std::vector<ScopedSheet> scope_;
    Stats stats_;
    // Memos of one update (their entries hold what their keys point to, so no address is reused meanwhile):
    // matched rule lists by hash of their contents, and computed styles by parent style and rule list.
    struct Candidate {
        const StyleRule* rule;
        std::uint64_t key;  // specificity, sheet rank, rule order
    };
    std::vector<Candidate> candidates_;
    ComputedStyle restyled_;  // the values an element's own style is recomputed into
    std::unordered_multimap<std::size_t, std::shared_ptr<const MatchedRules>> matchedLists_;
    struct SharedStyle {
        StylePtr parent;
        std::shared_ptr<const MatchedRules> rules;
        StylePtr style;
    };
    struct SharedKeyHash {
        std::size_t operator()(const std::pair<const void*, const void*>& key) const;
    };
    std::unordered_map<std::pair<const void*, const void*>, SharedStyle, SharedKeyHash> sharedStyles_;
    // Kinds of element matched in this update, by hash of what selectors see: only type, name, classes, states and
    // ancestors, so elements that agree in those under parents of one kind (and bring no sheets of their own) match
    // alike. Kind 0 is a parent not matched in this update.
    std::unordered_multimap<std::size_t, std::uint32_t> kinds_;
    // By kind, from 1: the element that stands for it, its parent's kind, and where the kinds of its children are
    // listed in childKinds_. Elements alike mostly hold children alike one by one, so those are tried first.
    struct Example {
        const Element* element;
        std::uint32_t parentKind;
        std::uint32_t children = 0;
        std::uint32_t count = 0;
    };
    std::vector<Example> examples_;
    std::vector<std::uint32_t> childKinds_;
    ImageLoader loader_;
    std::unordered_map<std::string, std::shared_ptr<const Texture>> images_;
};

}  // namespace quorvel::ui
