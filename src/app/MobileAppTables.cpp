/*
 * Writes whole numbers with their digits grouped in threes.
 */
#include "app/MobileAppTables.h"

namespace quorvel {

std::string MobileAppTables::GroupedNumberFormat::Format(std::int64_t value) const {
    // Adding 1 before negating avoids overflow: the lowest int64 becomes 9223372036854775807, then
    // 9223372036854775808 as unsigned.
    const std::string digits = std::to_string(value < 0 ? -(value + 1) + 1ull : static_cast<unsigned long long>(value));
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += groupSeparator;
        grouped += digits[i];
    }
    return value < 0 ? "-" + grouped : grouped;
}

}  // namespace quorvel
