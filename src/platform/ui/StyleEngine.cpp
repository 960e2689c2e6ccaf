/*
 * Computes the style of elements in a tree, walking down from a root and skipping subtrees with
 * nothing to update. Visit first finds the matching rules where they may have changed, then
 * cascades them over the parent's style, compares the result with the old one and marks layout or
 * paint work accordingly. Three caches live for one Update and spare repeated work: kinds of alike
 * elements, lists of matched rules, and styles shared by elements with the same parent style and
 * rule list. Parents must be finished before their children, which inherit from them and reuse
 * their kind.
 */
#include "platform/ui/StyleEngine.h"

#include <algorithm>

#include "platform/ui/Element.h"
#include "platform/ui/StyleSheet.h"

namespace quorvel::ui {
namespace {

constexpr int MaxVarDepth = 16;

bool Substitute(std::string_view text, const CustomProperties* custom, std::string& out, int depth);

// Replaces one var(--name[, fallback]) starting at text[pos] ("var(" already matched); pos moves past it.
bool SubstituteVar(std::string_view text, std::size_t& pos, const CustomProperties* custom, std::string& out,
                   int depth) {
    // Traced on "var(--a, 4px)": start is 4, the comma is at 7 and the closing parenthesis at 12,
    // so the name is "--a", the fallback is " 4px" and pos ends at 13.
    std::size_t start = pos + 4;
    int parens = 1;
    std::size_t comma = std::string_view::npos;
    std::size_t i = start;
    for (; i < text.size() && parens > 0; ++i) {
        // Only the first comma outside nested parentheses splits name from fallback; later ones
        // belong to the fallback, as in "var(--a, rgb(1, 2, 3))".
        if (text[i] == '(')
            ++parens;
        else if (text[i] == ')')
            --parens;
        else if (text[i] == ',' && parens == 1 && comma == std::string_view::npos)
            comma = i;
    }
    if (parens != 0) return false;
    std::size_t close = i - 1;
    pos = i;
    std::string_view name = text.substr(start, (comma == std::string_view::npos ? close : comma) - start);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    if (!name.starts_with("--")) return false;
    Atom atom = Atom::Find(name);
    const std::string* value = custom && atom ? custom->Find(atom) : nullptr;
    // Once the property is found its value decides: if that value fails to substitute, the
    // fallback is not tried and the whole text fails.
    if (value) return Substitute(*value, custom, out, depth + 1);
    if (comma == std::string_view::npos) return false;
    return Substitute(text.substr(comma + 1, close - comma - 1), custom, out, depth + 1);
}

bool Substitute(std::string_view text, const CustomProperties* custom, std::string& out, int depth) {
    if (depth > MaxVarDepth) return false;  // a cycle of custom properties
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t found = text.find("var(", pos);
        if (found == std::string_view::npos) {
            out.append(text.substr(pos));
            break;
        }
        out.append(text.substr(pos, found - pos));
        pos = found;
        // On failure out may already hold part of the text, so a caller must discard it.
        if (!SubstituteVar(text, pos, custom, out, depth)) return false;
    }
    return true;
}

}  // namespace

void StyleEngine::SetImageLoader(ImageLoader loader) {
    loader_ = std::move(loader);
    // Cached textures, and cached failures, came from the previous loader.
    images_.clear();
}

std::shared_ptr<const Texture> StyleEngine::LoadImage(const std::string& path) {
    auto it = images_.find(path);
    if (it != images_.end()) return it->second;
    auto texture = loader_ ? loader_(path) : nullptr;
    // A null result is stored as well, so a path that failed is not loaded again until the loader
    // is replaced.
    images_.emplace(path, texture);
    return texture;
}

std::size_t StyleEngine::SharedKeyHash::operator()(const std::pair<const void*, const void*>& key) const {
    std::hash<const void*> hash;
    return hash(key.first) * 31 + hash(key.second);
}

void StyleEngine::Update(Element& root) {
    stats_ = {};
    if (!root.styleDirty_ && !root.subtreeStyleDirty_) return;
    scope_.clear();
    // When root has a parent, that parent's computed style is taken as it stands; the walk does
    // not go above root.
    Visit(root, root.parent_ ? root.parent_->computed_ : ComputedStyle::Initial(), false, false, 0, 0);
    // These caches are keyed by addresses or refer to elements, which are relied on only during
    // the pass. Dropping the shared styles also releases their references, so a style held by one
    // element can be recomputed in place next time.
    matchedLists_.clear();
    sharedStyles_.clear();
    kinds_.clear();
    examples_.clear();
    childKinds_.clear();
}

std::uint32_t StyleEngine::Visit(Element& e, const StylePtr& parent, bool parentChanged, bool ancestorRematch,
                                 std::uint32_t parentKind, std::uint32_t likelyKind) {
    std::size_t scopeSize = scope_.size();
    // The rank is the sheet's depth in the scope, so sheets attached nearer to an element outrank
    // those of its ancestors at equal specificity. The element's own sheets apply to itself too.
    for (const auto& sheet : e.sheets_) scope_.push_back({sheet.get(), static_cast<std::uint32_t>(scope_.size())});

    bool rematch = ancestorRematch || e.rematch_;
    bool recompute = parentChanged || rematch || e.styleDirty_;
    std::uint8_t change = ChangeNone;
    // Stays 0 when this element is not rematched; its children then cannot be compared by parent
    // kind and are matched on their own.
    std::uint32_t kind = 0;
    const bool first = !e.styled_;
    if (recompute) {
        if (rematch) kind = MatchAlike(e, parentKind, likelyKind);
        ++stats_.computed;
        const StylePtr* alike = SharedStyleFor(e, parent);
        if (!alike && !first && e.computed_.use_count() == 1) {
            // Values of the element's own that nothing else holds are recomputed in place: inline styles that
            // change every frame, and children of elements whose inherited values do, allocate nothing. Only
            // StyleFor made them, never const.
            restyled_ = ComputedStyle{};
            Cascade(e, *parent, restyled_);
            change = Compare(*e.computed_, restyled_);
            if (change != ChangeNone) const_cast<ComputedStyle&>(*e.computed_) = restyled_;
        } else {
            StylePtr next = alike ? *alike : StyleFor(e, parent);
            // An element styled for the first time has everything to lay out and draw.
            change = first ? ChangeLayout | ChangePaint | ChangeTransform | ChangeInherited
                           : Compare(*e.computed_, *next);
            e.styled_ = true;
            // Keeping the old pointer when nothing changed leaves the children's parent style the
            // same object.
            if (change != ChangeNone) e.computed_ = std::move(next);
        }
        // Only layout fills the layout memo, and it runs after styling: an element styled for the first time has an
        // empty one, which is left untouched (on a new tree those are cache lines read again only by layout).
        if ((change & ChangeLayout) && !first)
            e.LayoutStyleChanged();
        else if (change & (ChangeLayout | ChangeTransform))
            e.MarkLayoutDirtyUp();
        // A box shown again, or transformed, may stand elsewhere in the world without having moved in its parent.
        if (change & (ChangeLayout | ChangeTransform)) e.MarkWorldDirty();
        if (change & ChangePaint) e.MarkDirtyRepaint();
    }
    // rematch_ by itself concerns this element alone; the ancestor flag and rematchDescendants_
    // are what carry down to children.
    bool childRematch = ancestorRematch || e.rematchDescendants_;
    bool childRecompute = (change & ChangeInherited) != 0;
    if (e.subtreeStyleDirty_ || childRematch || childRecompute) {
        // An example lists the kinds of its children (by offset: the list grows below); an element alike to it
        // reads them.
        const auto count = static_cast<std::uint32_t>(e.children_.size());
        bool lists = false;
        std::uint32_t offset = 0, listed = 0;
        if (kind != 0) {
            // The reference is used only before the recursion, which can add examples and move
            // them; offset and listed are copied out for the loop.
            Example& example = examples_[kind - 1];
            lists = example.element == &e;
            if (lists) {
                example.children = offset = static_cast<std::uint32_t>(childKinds_.size());
                example.count = count;
                childKinds_.resize(offset + count);
            } else {
                offset = example.children;
                listed = example.count;
            }
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            // Guesses that child i is like child i of the example. A wrong guess, or 0 past the
            // end of the example's list, just leads to the normal lookup.
            const std::uint32_t likely = i < listed ? childKinds_[offset + i] : 0;
            const std::uint32_t childKind =
                Visit(*e.children_[i], e.computed_, childRecompute, childRematch, kind, likely);
            if (lists) childKinds_[offset + i] = childKind;
        }
    }
    e.styleDirty_ = e.rematch_ = e.rematchDescendants_ = e.subtreeStyleDirty_ = false;
    // Takes this element's sheets out of scope again, so that its siblings do not match against
    // them.
    scope_.resize(scopeSize);
    return kind;
}

std::uint32_t StyleEngine::NewKind(const Element& example, std::uint32_t parentKind) {
    examples_.push_back({&example, parentKind});
    // A kind is the example's index plus one, which leaves 0 free to mean none.
    return static_cast<std::uint32_t>(examples_.size());
}

// Selectors look at an element and its ancestors only. Elements that agree in type, name, states
// and classes, under parents of the same kind, therefore match the same rules, and the list can be
// copied from the first one found. Whatever a selector can test must be part of this comparison,
// or elements would receive the wrong rules.
std::uint32_t StyleEngine::MatchAlike(Element& e, std::uint32_t parentKind, std::uint32_t likelyKind) {
    ++stats_.matched;
    const Atom type = e.TypeAtom();
    const std::uint8_t states = e.PseudoStates();
    // With parent kind 0 nothing is known about the ancestors, and sheets of its own give the
    // element a different scope. Such a kind is not entered in kinds_, but its children can still
    // share through it.
    if (parentKind == 0 || !e.sheets_.empty()) {
        Match(e);
        return NewKind(e, parentKind);
    }
    const auto alike = [&](const Element& example) {
        return example.TypeAtom() == type && example.name_ == e.name_ && example.PseudoStates() == states &&
               example.classes_ == e.classes_;
    };
    // The likely kind has this parent kind too: it was found under an element of that kind. One with sheets of its
    // own stands for itself alone.
    if (likelyKind != 0) {
        const Element& example = *examples_[likelyKind - 1].element;
        if (example.sheets_.empty() && alike(example)) {
            e.matched_ = example.matched_;
            return likelyKind;
        }
    }
    std::size_t hash = parentKind;
    for (std::size_t part : {std::size_t(type.Id()), std::size_t(e.name_.Id()), std::size_t(states)})
        hash = hash * 31 + part;
    for (Atom cls : e.classes_) hash = hash * 31 + cls.Id();
    // Equal hashes only shortlist kinds; the parent kind and the full comparison decide.
    for (auto [it, end] = kinds_.equal_range(hash); it != end; ++it) {
        const Example& example = examples_[it->second - 1];
        if (example.parentKind == parentKind && alike(*example.element)) {
            e.matched_ = example.element->matched_;
            return it->second;
        }
    }
    Match(e);
    const std::uint32_t kind = NewKind(e, parentKind);
    kinds_.emplace(hash, kind);
    return kind;
}

void StyleEngine::Match(Element& e) {
    candidates_.clear();
    Atom type = e.TypeAtom();
    for (const ScopedSheet& scoped : scope_) {
        scoped.sheet->ForEachCandidate(type, e.name_, e.classes_, [&](const StyleSheet::Entry& entry) {
            // Candidates are a preselection, so the full selector, ancestors included, is still
            // tested here.
            if (!entry.selector->Matches(e)) return;
            // Specificity fills the high half, then rank, then order. At equal specificity, rank 1
            // with order 0 gives 1048576 and beats rank 0 with order 5. This needs order to stay
            // below 1048576 and rank below 4096, or the fields run into each other.
            std::uint64_t key =
                std::uint64_t(entry.selector->specificity) << 32 | std::uint64_t(scoped.rank) << 20 | entry.order;
            // A rule matched through several of its selectors applies once, with the most specific one.
            for (auto& c : candidates_) {
                if (c.rule == entry.rule) {
                    c.key = std::max(c.key, key);
                    return;
                }
            }
            candidates_.push_back({entry.rule, key});
        });
    }
    // Ascending, so the strongest rule comes last and overwrites the others in Cascade.
    std::sort(candidates_.begin(), candidates_.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    std::size_t hash = candidates_.size();
    for (const auto& c : candidates_) hash = hash * 31 + std::hash<const void*>{}(c.rule);
    auto same = [&](const MatchedRules& rules) {
        return std::equal(rules.begin(), rules.end(), candidates_.begin(), candidates_.end(),
                          [](const StyleRule* rule, const Candidate& c) { return rule == c.rule; });
    };
    // Equal lists end up as one object, even for elements of different kinds. SharedStyleFor
    // depends on this, as it compares lists by address.
    for (auto [it, end] = matchedLists_.equal_range(hash); it != end; ++it) {
        if (same(*it->second)) {
            e.matched_ = it->second;
            return;
        }
    }
    auto rules = std::make_shared<MatchedRules>();
    rules->reserve(candidates_.size());
    for (const auto& c : candidates_) rules->push_back(c.rule);
    e.matched_ = matchedLists_.emplace(hash, std::move(rules))->second;
}

// Inline declarations are the element's own; everything else follows from the rules and the parent.
const StyleEngine::StylePtr* StyleEngine::SharedStyleFor(const Element& e, const StylePtr& parent) {
    if (!e.inlineStyle_.Declarations().empty()) return nullptr;
    auto it = sharedStyles_.find({parent.get(), e.matched_.get()});
    if (it == sharedStyles_.end()) return nullptr;
    ++stats_.shared;
    return &it->second.style;
}

StyleEngine::StylePtr StyleEngine::StyleFor(Element& e, const StylePtr& parent) {
    auto style = std::make_shared<ComputedStyle>();
    Cascade(e, *parent, *style);
    // The entry carries the parent style and rule list along with the result, because the key
    // holds just their addresses.
    if (e.inlineStyle_.Declarations().empty())
        sharedStyles_.emplace(std::pair<const void*, const void*>{parent.get(), e.matched_.get()},
                              SharedStyle{parent, e.matched_, style});
    return style;
}

// Inherited groups are copied first and custom properties completed next, since var() in the
// declarations reads them. Declarations then go from weakest to strongest: normal rules, inline
// style, important rules. A later one overwrites an earlier one, so an important rule beats an
// inline value.
void StyleEngine::Cascade(Element& e, const ComputedStyle& parent, ComputedStyle& s) {
    s.font = parent.font;
    s.text = parent.text;
    s.custom = parent.custom;
    bool hasCustom = false;
    const MatchedRules& rules = *e.matched_;
    // If no rule sets a custom property, the parent's set is shared rather than copied, which also
    // lets the substitution memo in Apply be reused further down.
    for (const StyleRule* rule : rules) hasCustom = hasCustom || !rule->customProperties.empty();
    if (hasCustom) {
        auto own = std::make_shared<CustomProperties>();
        if (parent.custom) *own = *parent.custom;
        for (const StyleRule* rule : rules) {
            for (const auto& [name, value] : rule->customProperties) {
                auto& values = own->values;
                // The values stay sorted by atom, as this binary search requires; a rule later in
                // the list replaces an inherited or earlier value.
                auto it = std::lower_bound(values.begin(), values.end(), name,
                                           [](const auto& entry, Atom key) { return entry.first < key; });
                if (it != values.end() && it->first == name)
                    it->second = value;
                else
                    values.insert(it, {name, value});
            }
        }
        s.custom = std::move(own);
    }
    for (const StyleRule* rule : rules)
        for (const auto& d : rule->declarations) Apply(s, parent, d);
    for (const auto& d : e.inlineStyle_.Declarations()) Apply(s, parent, d);
    for (const StyleRule* rule : rules)
        for (const auto& d : rule->important) Apply(s, parent, d);
}

void StyleEngine::Apply(ComputedStyle& s, const ComputedStyle& parent, const Declaration& d) {
    if (d.HasVar()) {
        auto& memo = d.substituted;
        // The memo remembers one result per declaration, for one set of custom properties compared
        // by pointer. Elements that share a set reuse it; another set replaces it.
        if (!memo || memo->custom != s.custom) {
            auto fresh = std::make_shared<Declaration::Substituted>();
            fresh->custom = s.custom;
            std::string text;
            std::string error;
            // Longhands that still contain var() make the result invalid, so the recursive Apply
            // below goes one level deep.
            fresh->valid = Substitute(d.raw, s.custom.get(), text, 0) &&
                           ParseDeclaration(d.property, text, fresh->longhands, error) &&
                           std::none_of(fresh->longhands.begin(), fresh->longhands.end(),
                                        [](const auto& p) { return p.HasVar(); });
            memo = std::move(fresh);
        }
        // An invalid declaration whose id is Count has no single property to unset and leaves the
        // style as it was.
        if (memo->valid) {
            for (const auto& p : memo->longhands) Apply(s, parent, p);
        } else if (d.id != PropertyId::Count) {
            // Invalid once substituted: the property behaves as unset.
            bool inherited = (FlagsOf(d.id) & Inherited) != 0;
            ApplyDeclaration(s, parent, d.id, {}, inherited ? CssWide::Inherit : CssWide::Initial);
        }
        return;
    }
    // An image known only by path is looked up when applied, through the cache in LoadImage. The
    // declaration is left unchanged, so a new loader takes effect the next time it is applied.
    if (auto* image = std::get_if<ImageRef>(&d.value); image && !image->texture && !image->path.empty()) {
        ApplyDeclaration(s, parent, d.id, ImageRef{LoadImage(image->path), {}}, d.wide);
        return;
    }
    ApplyDeclaration(s, parent, d.id, d.value, d.wide);
}

}  // namespace quorvel::ui
