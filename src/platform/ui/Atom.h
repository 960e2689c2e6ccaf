#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel::ui {

// An interned name (class, element name, type, custom property). Selector matching compares atoms, not
// strings. Atom 0 is the empty name. Interning is main-thread only, like the rest of the UI.
class Atom {
public:
    constexpr Atom() = default;
    static Atom Intern(std::string_view text);
    // The atom of text when it was ever interned, else the empty atom (no table growth for lookups).
    static Atom Find(std::string_view text);

    const std::string& Text() const;
    std::uint32_t Id() const { return id_; }
    bool Empty() const { return id_ == 0; }
    explicit operator bool() const { return id_ != 0; }
    friend bool operator==(Atom, Atom) = default;
    friend auto operator<=>(Atom, Atom) = default;

private:
    explicit constexpr Atom(std::uint32_t id) : id_(id) {}
    std::uint32_t id_ = 0;
};

struct AtomHash {
    std::size_t operator()(Atom a) const noexcept { return a.Id() * 0x9E3779B97F4A7C15ull >> 16; }
};

}  // namespace quorvel::ui
