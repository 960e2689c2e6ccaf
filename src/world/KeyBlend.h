#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <ranges>

namespace quorvel {

// Two keys of a key track and how far a time lies from the first toward the second (0 … 1).
struct KeyBlend {
    std::size_t a = 0;
    std::size_t b = 0;
    float fraction = 0;
    friend bool operator==(const KeyBlend&, const KeyBlend&) = default;
};

// The last of the keys (ascending times, read through `time`) at or before `at`; 0 when `at` lies before the
// second key.
template <std::ranges::random_access_range Keys, class Time = std::identity>
std::size_t LastKeyAtOrBefore(const Keys& keys, std::int64_t at, Time time = {}) {
    const auto after = std::ranges::upper_bound(keys, at, std::ranges::less{}, time);
    const auto index = static_cast<std::size_t>(std::ranges::distance(std::ranges::begin(keys), after));
    return index > 0 ? index - 1 : 0;
}

// The keys around `at` in a track that loops every `span` key times: after the last key it blends back toward
// the first key while `at` is still inside the loop. A span of 0 does not loop: the last key's value holds.
// A track without keys gives (0, 0, 0).
template <std::ranges::random_access_range Keys, class Time = std::identity>
KeyBlend BlendKeys(const Keys& keys, std::int64_t at, std::int64_t span, Time time = {}) {
    const auto count = static_cast<std::size_t>(std::ranges::size(keys));
    if (count == 0) return {};
    const std::size_t a = LastKeyAtOrBefore(keys, at, time);
    const std::int64_t from = std::invoke(time, keys[a]);
    const auto blend = [&](std::size_t b, std::int64_t to) {
        const double fraction = to == from ? 0.0 : static_cast<double>(at - from) / static_cast<double>(to - from);
        return KeyBlend{a, b, static_cast<float>(std::clamp(fraction, 0.0, 1.0))};
    };
    if (a + 1 < count) return blend(a + 1, std::invoke(time, keys[a + 1]));
    const std::int64_t loopEnd = span + std::invoke(time, keys[0]);
    if (at < span && from < loopEnd) return blend(0, loopEnd);
    return {a, a, 0};
}

}  // namespace quorvel
