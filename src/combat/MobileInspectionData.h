#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/GamePacket.h"

namespace quorvel {

// The jewelry's Cellon state as an item reply tells it: the highest Cellon level it takes, its slots and the
// distinct options already inserted, in order.
struct CellonJewelry {
    std::int32_t MaximumLevel = 0;
    std::int32_t Slots = 0;
    std::vector<std::int32_t> Options;
    bool operator==(const CellonJewelry&) const = default;
};

// The server's detail replies ("e_info" for items and creatures, "slinfo" for specialist cards, "pslinfo" for
// partner cards) checked against the question they answer and turned into localized lines of a label and its
// value. Strict and silent: a reply that does not fit its layout matches nothing.
class MobileInspectionData {
public:
    static constexpr std::size_t MinFields = 3;
    static constexpr std::size_t MaxFields = 192;
    static constexpr std::int32_t CreatureKind = 10;
    static constexpr std::size_t CreatureFields = 27;
    static constexpr std::size_t PartnerCardFields = 13;
    static constexpr std::size_t AllocationFields = 28;

    // True when the packet answers a question for these values; `stats` is then its lines joined by "\n"
    // (possibly none), else empty.
    static bool TryRead(const GamePacket& fields, std::int32_t vnum, bool creature, std::int32_t equipmentSlot,
                        std::int32_t morph, std::string& stats);
    // An integer with an optional leading sign, culture-invariant.
    static bool ReadNumber(std::string_view text, std::int32_t& value);
    static std::string CellonLabel(std::int32_t option);
    // The Cellon state of a jewelry "e_info"; none for anything else.
    static std::optional<CellonJewelry> ReadCellonJewelry(const GamePacket& fields);
};

}  // namespace quorvel
