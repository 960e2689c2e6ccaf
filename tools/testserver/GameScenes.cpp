/*
 * Turns typed commands into scene and weather packets, and keeps a list of the scene ends that
 * players report. Command touches no shared state; Answer appends to the list and SceneEnds
 * returns a copy of it, both under the mutex.
 */
#include "testserver/GameScenes.h"

#include "platform/core/Text.h"

namespace quorvel::testserver {

std::vector<std::string> GameScenes::Command(std::string_view line, std::int32_t mapId) {
    const auto words = Text::Split(line, ' ');
    if (words.size() == 2 && words[0] == "story") {
        const auto id = Text::TryParseInt(words[1]);
        if (id && *id > 0) return {Text::Format("scene {0}", *id)};
    }
    if ((words.size() == 2 || (words.size() == 3 && words[2] == "night")) && words[0] == "weather") {
        const auto kind = Text::TryParseInt(words[1]);
        if (!kind || *kind < 0 || *kind > 6) return {};
        const bool night = words.size() == 3;
        // Kinds 0 and 6 are sent with 0 seconds. The same kind and night flag serve as now and
        // next: "weather 3 night" on map 1 gives "weather 1 3 1 600 3 1".
        const int seconds = *kind == 0 || *kind == 6 ? 0 : 600;
        return {Text::Format("weather {0} {1} {2} {3} {1} {2}", mapId, *kind, night ? 1 : 0, seconds)};
    }
    return {};
}

void GameScenes::Answer(std::int32_t playerId, const std::string& packet) {
    const auto fields = Text::SplitFields(packet);
    if (fields.size() != 3 || fields[0] != "guri" || fields[1] != "3") return;
    const auto id = Text::TryParseInt(fields[2]);
    if (!id) return;
    const std::lock_guard lock(mutex_);
    ends_.push_back(SceneEnd{playerId, *id});
}

std::vector<GameScenes::SceneEnd> GameScenes::SceneEnds() const {
    const std::lock_guard lock(mutex_);
    return ends_;
}

}  // namespace quorvel::testserver
