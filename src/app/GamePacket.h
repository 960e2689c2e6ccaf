#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// A received packet as its fields: the line split on every single space (empty fields kept), header first.
// Reading follows the wire's number rule: a field that is absent or does not parse reads as 0; the Try forms
// serve the parsers that drop a packet on a bad field.
class GamePacket {
public:
    explicit GamePacket(std::string_view line);
    explicit GamePacket(std::vector<std::string> fields);

    std::size_t Count() const { return fields_.size(); }
    const std::string& Header() const { return Text(0); }
    bool Is(std::string_view header) const { return Header() == header; }
    // The field, or an empty text beyond the last one.
    const std::string& Text(std::size_t index) const;
    const std::string& operator[](std::size_t index) const { return Text(index); }
    std::int32_t Int(std::size_t index) const;
    std::optional<std::int32_t> TryInt(std::size_t index) const;
    // The field as a number inside [min, max], or nothing.
    std::optional<std::int32_t> TryIntIn(std::size_t index, std::int32_t min, std::int32_t max) const;
    // The fields from `first` on, joined with single spaces.
    std::string Join(std::size_t first) const;
    const std::vector<std::string>& Fields() const { return fields_; }

private:
    std::vector<std::string> fields_;
};

}  // namespace quorvel
