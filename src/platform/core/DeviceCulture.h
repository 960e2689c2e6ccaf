#pragma once

#include <cstdint>
#include <string>

namespace quorvel {

// Texts in the device's own culture and time zone, for what the player reads as their phone writes it (the
// wire and the stores use the culture-invariant forms of Text).
class DeviceCulture {
public:
    // The instant of `unixSeconds` as local time in the culture's short date-and-time form ("1/2/26, 3:04 PM").
    static std::string ShortDateTime(std::int64_t unixSeconds);
    // The number with at least `minDecimals` and at most `maxDecimals` decimals, rounded, in the culture's
    // decimal mark and without grouping ("12.34", "12,34").
    static std::string Decimal(double value, int minDecimals, int maxDecimals);
};

}  // namespace quorvel
