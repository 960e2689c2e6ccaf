/*
 * Keeps one table that gives each distinct text a number, which is also its index in the list of
 * texts. Intern adds unknown texts, Find only looks, and Text reads back by index; entries are
 * never removed.
 */
#include "platform/ui/Atom.h"

#include <deque>
#include <unordered_map>

namespace quorvel::ui {
namespace {

struct AtomTable {
    std::deque<std::string> texts{std::string()};  // deque: references stay valid as it grows
    std::unordered_map<std::string_view, std::uint32_t> ids{{std::string_view(), 0}};
};

AtomTable& Table() {
    static AtomTable table;
    return table;
}

}  // namespace

Atom Atom::Intern(std::string_view text) {
    auto& table = Table();
    if (auto it = table.ids.find(text); it != table.ids.end()) return Atom(it->second);
    auto id = static_cast<std::uint32_t>(table.texts.size());
    const std::string& stored = table.texts.emplace_back(text);
    // The key must view the stored string, since the caller's text may be gone after the call.
    table.ids.emplace(stored, id);
    return Atom(id);
}

Atom Atom::Find(std::string_view text) {
    auto& table = Table();
    auto it = table.ids.find(text);
    return it == table.ids.end() ? Atom() : Atom(it->second);
}

const std::string& Atom::Text() const {
    return Table().texts[id_];
}

}  // namespace quorvel::ui
