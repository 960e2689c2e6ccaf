/*
 * Keeps one end time per character and card behind a mutex: Apply starts or restarts a card, and
 * TakeExpired later reports and drops it once the passed-in clock reaches that end.
 */
#include "testserver/GameBuffs.h"

#include "platform/core/Text.h"

namespace quorvel::testserver {

std::string GameBuffs::Apply(std::int32_t playerId, std::int32_t card, std::int32_t tenths, double now) {
    const std::lock_guard lock(mutex_);
    // 100 tenths applied at 5.0 end at 15.0; applying the same card again overwrites its end
    // rather than adding to it.
    ends_[playerId][card] = now + tenths / 10.0;
    return Text::Format("bf 1 {0} 0.{1}.{2}", playerId, card, tenths);
}

std::vector<std::string> GameBuffs::Answer(std::int32_t playerId, const std::string& packet, double now) {
    if (packet != Text::Format("u_s {0} 1 {1}", GuardSlot, playerId)) return {};
    // Apply takes the lock itself, so Answer must not hold it here.
    return {Apply(playerId, GuardCard, GuardTenths, now)};
}

std::vector<std::string> GameBuffs::TakeExpired(std::int32_t playerId, double now) {
    const std::lock_guard lock(mutex_);
    std::vector<std::string> packets;
    auto& ends = ends_[playerId];
    for (auto at = ends.begin(); at != ends.end();) {
        if (now < at->second) {
            ++at;
            continue;
        }
        packets.push_back(Text::Format("bf 1 {0} 0.{1}.0", playerId, at->first));
        at = ends.erase(at);
    }
    return packets;
}

}  // namespace quorvel::testserver
