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
    std::size_t start = pos + 4;
    int parens = 1;
    std::size_t comma = std::string_view::npos;
    std::size_t i = start;
    for (; i < text.size() && parens > 0; ++i) {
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
        if (!SubstituteVar(text, pos, custom, out, depth)) return false;
    }
    return true;
}

}  // namespace

void StyleEngine::SetImageLoader(ImageLoader loader) {
    loader_ = std::move(loader);
    images_.clear();
}

std::shared_ptr<const Texture> StyleEngine::LoadImage(const std::string& path) {
    auto it = images_.find(path);
    if (it != images_.end()) return it->second;
    auto texture = loader_ ? loader_(path) : nullptr;
    images_.emplace(path, texture);
    return texture;
}

void StyleEngine::Update(Element& root) {
    stats_ = {};
    if (!root.styleDirty_ && !root.subtreeStyleDirty_) return;
    scope_.clear();
    const ComputedStyle& parent = root.parent_ ? root.parent_->computed_ : ComputedStyle::Initial();
    Visit(root, parent, false, false);
}

void StyleEngine::Visit(Element& e, const ComputedStyle& parent, bool parentChanged, bool ancestorRematch) {
    std::size_t scopeSize = scope_.size();
    for (const auto& sheet : e.sheets_) scope_.push_back({sheet.get(), static_cast<std::uint32_t>(scope_.size())});

    bool rematch = ancestorRematch || e.rematch_;
    bool recompute = parentChanged || rematch || e.styleDirty_;
    std::uint8_t change = ChangeNone;
    if (recompute) {
        if (rematch) Match(e);
        ++stats_.computed;
        ComputedStyle next;
        Cascade(e, parent, next);
        // An element styled for the first time has everything to lay out and draw.
        change =
            e.styled_ ? Compare(e.computed_, next) : ChangeLayout | ChangePaint | ChangeTransform | ChangeInherited;
        e.styled_ = true;
        e.computed_ = std::move(next);
        if (change & ChangeLayout)
            e.MarkDirtyLayout();
        else if (change & ChangeTransform)
            e.MarkLayoutDirtyUp();
        if (change & ChangePaint) e.MarkDirtyRepaint();
    }
    bool childRematch = ancestorRematch || e.rematchDescendants_;
    bool childRecompute = (change & ChangeInherited) != 0;
    if (e.subtreeStyleDirty_ || childRematch || childRecompute) {
        for (std::size_t i = 0; i < e.children_.size(); ++i)
            Visit(*e.children_[i], e.computed_, childRecompute, childRematch);
    }
    e.styleDirty_ = e.rematch_ = e.rematchDescendants_ = e.subtreeStyleDirty_ = false;
    scope_.resize(scopeSize);
}

void StyleEngine::Match(Element& e) {
    ++stats_.matched;
    auto& matched = e.matched_;
    matched.clear();
    matched.reserve(8);
    Atom type = e.TypeAtom();
    for (const ScopedSheet& scoped : scope_) {
        scoped.sheet->ForEachCandidate(type, e.name_, e.classes_, [&](const StyleSheet::Entry& entry) {
            if (!entry.selector->Matches(e)) return;
            std::uint64_t key =
                std::uint64_t(entry.selector->specificity) << 32 | std::uint64_t(scoped.rank) << 20 | entry.order;
            // A rule matched through several of its selectors applies once, with the most specific one.
            for (auto& m : matched) {
                if (m.rule == entry.rule) {
                    m.key = std::max(m.key, key);
                    return;
                }
            }
            matched.push_back({entry.rule, key});
        });
    }
    std::sort(matched.begin(), matched.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
}

void StyleEngine::Cascade(Element& e, const ComputedStyle& parent, ComputedStyle& s) {
    s.font = parent.font;
    s.text = parent.text;
    s.custom = parent.custom;
    bool hasCustom = false;
    for (const auto& m : e.matched_) hasCustom = hasCustom || !m.rule->customProperties.empty();
    if (hasCustom) {
        auto own = std::make_shared<CustomProperties>();
        if (parent.custom) *own = *parent.custom;
        for (const auto& m : e.matched_) {
            for (const auto& [name, value] : m.rule->customProperties) {
                auto& values = own->values;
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
    for (const auto& m : e.matched_)
        for (const auto& d : m.rule->declarations) Apply(s, parent, d);
    for (const auto& d : e.inlineStyle_.Declarations()) Apply(s, parent, d);
    for (const auto& m : e.matched_)
        for (const auto& d : m.rule->important) Apply(s, parent, d);
}

void StyleEngine::Apply(ComputedStyle& s, const ComputedStyle& parent, const Declaration& d) {
    if (d.HasVar()) {
        auto& memo = d.substituted;
        if (!memo || memo->custom != s.custom) {
            auto fresh = std::make_shared<Declaration::Substituted>();
            fresh->custom = s.custom;
            std::string text;
            std::string error;
            fresh->valid = Substitute(d.raw, s.custom.get(), text, 0) &&
                           ParseDeclaration(d.property, text, fresh->longhands, error) &&
                           std::none_of(fresh->longhands.begin(), fresh->longhands.end(),
                                        [](const auto& p) { return p.HasVar(); });
            memo = std::move(fresh);
        }
        if (memo->valid) {
            for (const auto& p : memo->longhands) Apply(s, parent, p);
        } else if (d.id != PropertyId::Count) {
            // Invalid once substituted: the property behaves as unset.
            bool inherited = (FlagsOf(d.id) & Inherited) != 0;
            ApplyDeclaration(s, parent, d.id, {}, inherited ? CssWide::Inherit : CssWide::Initial);
        }
        return;
    }
    if (auto* image = std::get_if<ImageRef>(&d.value); image && !image->texture && !image->path.empty()) {
        ApplyDeclaration(s, parent, d.id, ImageRef{LoadImage(image->path), {}}, d.wide);
        return;
    }
    ApplyDeclaration(s, parent, d.id, d.value, d.wide);
}

}  // namespace quorvel::ui
