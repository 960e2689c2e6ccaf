/*
 * Turns style sheet text into rules, and the rules into tables that find candidate selectors
 * quickly. StyleSheetParser blanks the comments in its own copy of the text, then Run cuts that
 * copy into rules, and ParseRule and ParseDeclarationText fill the StyleSheet handed to the
 * constructor. Problems go through Error, which both logs them and stores them in the sheet.
 * StyleSheet::Parse drives the whole sequence and calls Index last, because the tables hold
 * pointers into the finished rule list.
 */
#include "platform/ui/StyleSheet.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Log.h"

namespace quorvel::ui {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

}  // namespace

class StyleSheetParser {
public:
    StyleSheetParser(std::string_view text, StyleSheet& sheet) : sheet_(sheet) {
        // Comments become spaces (newlines kept) so offsets and line numbers stay true.
        text_.assign(text);
        // Filled before the comment scan below, because an unclosed comment is reported through
        // Error, and LineAt needs the newline positions by then.
        for (std::size_t i = 0; i < text_.size(); ++i)
            if (text_[i] == '\n') newlines_.push_back(i);
        char quote = 0;
        for (std::size_t i = 0; i < text_.size(); ++i) {
            char c = text_[i];
            if (quote) {
                if (c == quote)
                    quote = 0;
                else if (c == '\n')
                    quote = 0;  // strings end at the line; the declaration will fail instead
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '/' && i + 1 < text_.size() && text_[i + 1] == '*') {
                std::size_t end = text_.find("*/", i + 2);
                if (end == std::string::npos) {
                    Error(i, "unclosed comment");
                    // The rest of the text is blanked, so Run finds only white space there and the
                    // rules before the comment survive.
                    end = text_.size();
                } else {
                    end += 2;
                }
                for (std::size_t j = i; j < end; ++j)
                    if (text_[j] != '\n') text_[j] = ' ';
                // The loop's own ++i then lands on the first character after the comment.
                i = end - 1;
            }
        }
    }

    void Run() {
        std::size_t i = 0;
        while (true) {
            i = SkipSpace(i);
            if (i >= text_.size()) break;
            if (text_[i] == '}') {
                Error(i, "unexpected '}'");
                // Without this step the loop would meet the same brace again and never end.
                ++i;
                continue;
            }
            if (text_[i] == '@') {
                Error(i, "at-rules are not supported");
                i = SkipStatement(i);
                continue;
            }
            // Whichever of the two comes first decides what this is. In "color: red; a {}" the ';'
            // at 10 precedes the '{' at 14, so the text up to it is a stray declaration and
            // parsing resumes behind it. If neither is found, both equal the text size and the
            // check for a missing '{' applies.
            std::size_t open = Find(i, '{');
            std::size_t semicolon = Find(i, ';');
            if (semicolon < open) {
                Error(i, "declaration outside a rule");
                i = semicolon + 1;
                continue;
            }
            if (open >= text_.size()) {
                Error(i, "expected '{' after selector");
                break;
            }
            std::size_t close = Find(open + 1, '}');
            // An unclosed block is still parsed, up to the end of the text. The index then moves
            // past the end, which stops the loop.
            if (close >= text_.size()) Error(open, "unclosed '{'");
            ParseRule(i, open, std::min(close, text_.size()));
            i = close + 1;
        }
    }

private:
    int LineAt(std::size_t offset) const {
        return static_cast<int>(std::lower_bound(newlines_.begin(), newlines_.end(), offset) - newlines_.begin()) + 1;
    }

    void Error(std::size_t offset, std::string message) {
        int line = LineAt(offset);
        Log::Warning("style sheet " + (sheet_.name_.empty() ? std::string("(text)") : sheet_.name_) + " line " +
                     std::to_string(line) + ": " + message);
        // The message is moved only here, after the log line has read it.
        sheet_.errors_.push_back({line, std::move(message)});
    }

    std::size_t SkipSpace(std::size_t i) const {
        while (i < text_.size() && std::isspace(static_cast<unsigned char>(text_[i]))) ++i;
        return i;
    }

    // Offset of the next `c` outside strings and parentheses, or the end.
    std::size_t Find(std::size_t i, char c) const {
        char quote = 0;
        // Keeps a ';' or brace inside parentheses from ending the search. A ')' without its '(' is
        // ignored, so the depth never drops below zero.
        int depth = 0;
        for (; i < text_.size(); ++i) {
            char ch = text_[i];
            if (quote) {
                // The same end-of-line rule as in the constructor, so both scans agree on where a
                // string stops.
                if (ch == quote || ch == '\n') quote = 0;
            } else if (ch == '"' || ch == '\'') {
                quote = ch;
            } else if (ch == '(') {
                ++depth;
            } else if (ch == ')' && depth > 0) {
                --depth;
            } else if (ch == c && depth == 0) {
                return i;
            } else if (ch == '}' && c != '}' && depth == 0) {
                // A block ends whatever we were looking for inside it.
                if (c == ';') return i;
            }
        }
        return text_.size();
    }

    // Skips an at-rule: up to its ';' or past its block (nested blocks included).
    std::size_t SkipStatement(std::size_t i) const {
        std::size_t semicolon = Find(i, ';');
        std::size_t open = Find(i, '{');
        if (semicolon < open) return semicolon + 1;
        int depth = 0;
        for (std::size_t j = open; j < text_.size(); ++j) {
            if (text_[j] == '{') ++depth;
            // For "@x { a {} } b {}" the depth runs 1, 2, 1, 0, and parsing resumes right before "
            // b {}".
            if (text_[j] == '}' && --depth == 0) return j + 1;
        }
        return text_.size();
    }

    void ParseRule(std::size_t begin, std::size_t open, std::size_t close) {
        StyleRule rule;
        rule.line = LineAt(begin);
        std::string_view prelude(text_.data() + begin, open - begin);
        std::size_t start = 0;
        // The <= matters: after a trailing comma, start equals the size, and the empty last part
        // still goes to Selector::Parse instead of being dropped silently.
        while (start <= prelude.size()) {
            std::size_t comma = prelude.find(',', start);
            if (comma == std::string_view::npos) comma = prelude.size();
            std::string_view part = Trim(prelude.substr(start, comma - start));
            auto selector = Selector::Parse(part);
            if (!selector) {
                // The rule is added to the sheet only at the end of this method, so one bad
                // selector discards the whole list and its declarations are never read.
                Error(begin, "invalid selector '" + std::string(Trim(prelude)) + "'; rule skipped");
                return;
            }
            rule.selectors.push_back(std::move(*selector));
            start = comma + 1;
        }
        std::size_t i = open + 1;
        while (i < close) {
            // Capping at close lets the last declaration of a block go without its ';'.
            std::size_t end = std::min(Find(i, ';'), close);
            std::string_view declaration = Trim(std::string_view(text_.data() + i, end - i));
            if (!declaration.empty()) ParseDeclarationText(declaration, SkipSpace(i), rule);
            i = end + 1;
        }
        sheet_.rules_.push_back(std::move(rule));
    }

    void ParseDeclarationText(std::string_view text, std::size_t offset, StyleRule& rule) {
        std::size_t colon = text.find(':');
        if (colon == std::string_view::npos) {
            Error(offset, "expected ':' in '" + std::string(text) + "'");
            return;
        }
        std::string_view name = Trim(text.substr(0, colon));
        std::string_view value = Trim(text.substr(colon + 1));
        // Custom properties leave before the "!important" handling, so their value is kept as
        // written, including any such suffix.
        if (name.starts_with("--")) {
            if (name.size() == 2) {
                Error(offset, "custom property without a name");
                return;
            }
            rule.customProperties.emplace_back(Atom::Intern(name), std::string(value));
            return;
        }
        bool important = false;
        // Only a suffix that reads "important", in any case and with spaces allowed after the '!',
        // is cut off. Any other '!' stays in the value for ParseDeclaration to judge.
        if (std::size_t bang = value.rfind('!'); bang != std::string_view::npos) {
            std::string flag(Trim(value.substr(bang + 1)));
            std::transform(flag.begin(), flag.end(), flag.begin(), [](unsigned char c) { return std::tolower(c); });
            if (flag == "important") {
                important = true;
                value = Trim(value.substr(0, bang));
            }
        }
        std::string error;
        if (!ParseDeclaration(name, value, important ? rule.important : rule.declarations, error)) Error(offset, error);
    }

    StyleSheet& sheet_;
    std::string text_;
    std::vector<std::size_t> newlines_;
};

std::shared_ptr<const StyleSheet> StyleSheet::Parse(std::string_view text, std::string name) {
    auto sheet = std::make_shared<StyleSheet>();
    sheet->name_ = std::move(name);
    try {
        StyleSheetParser parser(text, *sheet);
        parser.Run();
    } catch (const std::exception& failure) {
        // Only allocation can fail here; keep what was parsed.
        Log::Warning("style sheet " + sheet->name_, failure);
    }
    // Also runs after a caught failure, so that the rules parsed up to then can be found.
    sheet->Index();
    return sheet;
}

void StyleSheet::Index() {
    for (std::uint32_t r = 0; r < rules_.size(); ++r) {
        const StyleRule& rule = rules_[r];
        for (const Selector& selector : rule.selectors) {
            // The entry points into rules_, so no rule may be added or moved once this has run.
            Entry entry{&selector, &rule, r};
            // Each selector is filed in exactly one table, so a lookup visits it once. For ".a.b"
            // the first class is enough, since a matching element must carry both.
            const CompoundSelector& subject = selector.Subject();
            if (subject.name)
                byName_[subject.name].push_back(entry);
            else if (!subject.classes.empty())
                byClass_[subject.classes.front()].push_back(entry);
            else if (subject.type)
                byType_[subject.type].push_back(entry);
            else
                universal_.push_back(entry);
            subjectStates_ |= subject.pseudo;
            // Covers all compounds but the last. Types are left out of the atoms, because
            // UsedByAncestorPart is asked about classes and names only.
            for (std::size_t c = 0; c + 1 < selector.compounds.size(); ++c) {
                const CompoundSelector& part = selector.compounds[c];
                ancestorStates_ |= part.pseudo;
                if (part.name) ancestorAtoms_.insert(part.name);
                for (Atom cls : part.classes) ancestorAtoms_.insert(cls);
            }
        }
    }
}

}  // namespace quorvel::ui
