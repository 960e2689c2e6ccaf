#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// The game server's story scenes and weather, for the stand-in's channel endpoint. Safe to call from the
// server's connection threads.
namespace quorvel::testserver {

// Commands (a test calls Command, a person types them on the stand-in's input), each giving the packets for one
// character in the world on map `mapId`:
//   "story ID"             -> "scene ID", a story scene to play;
//   "weather KIND [night]" -> "weather MAP KIND NIGHT SECONDS KIND NIGHT": the weather of the character's map now
//                             and next (KIND 0 none .. 6 snow; 600 seconds, or 0 for none and snow);
// anything else gives nothing. A character's "guri 3 ID" (the end of a scene) is recorded.
class GameScenes {
public:
    struct SceneEnd {
        std::int32_t playerId = 0;
        std::int32_t sceneId = 0;
        bool operator==(const SceneEnd&) const = default;
    };

    static std::vector<std::string> Command(std::string_view line, std::int32_t mapId);
    // Records the end of a scene; nothing is sent back.
    void Answer(std::int32_t playerId, const std::string& packet);
    std::vector<SceneEnd> SceneEnds() const;

private:
    mutable std::mutex mutex_;
    std::vector<SceneEnd> ends_;
};

}  // namespace quorvel::testserver
