#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/ComputedStyle.h"

namespace quorvel::ui {

class Element;
class StyleSheet;
class Texture;
struct Declaration;

// Brings computed styles up to date: re-matches rules only for elements whose classes, name, states or
// sheets changed (and their descendants when a selector in scope depends on that through an ancestor part),
// recomputes values for elements whose inline style or inherited values changed, and marks layout or paint
// dirty as the differences require.
class StyleEngine {
public:
    // Loads background images named in style sheets by resource path; missing ones give null (cached too).
    using ImageLoader = std::function<std::shared_ptr<const Texture>(const std::string& path)>;
    void SetImageLoader(ImageLoader loader);

    // Styles the tree under root (a tree root: its parent, if any, is ignored).
    void Update(Element& root);

    // Work done by the last Update: elements whose rules were matched, elements whose values were computed.
    struct Stats {
        int matched = 0;
        int computed = 0;
    };
    const Stats& LastStats() const { return stats_; }

private:
    void Visit(Element& element, const ComputedStyle& parent, bool parentChanged, bool ancestorRematch);
    void Match(Element& element);
    void Cascade(Element& element, const ComputedStyle& parent, ComputedStyle& out);
    void Apply(ComputedStyle& style, const ComputedStyle& parent, const Declaration& declaration);
    std::shared_ptr<const Texture> LoadImage(const std::string& path);

    struct ScopedSheet {
        const StyleSheet* sheet;
        std::uint32_t rank;
    };
    std::vector<ScopedSheet> scope_;
    std::uint32_t nextRank_ = 0;
    Stats stats_;
    ImageLoader loader_;
    std::unordered_map<std::string, std::shared_ptr<const Texture>> images_;
};

}  // namespace quorvel::ui
