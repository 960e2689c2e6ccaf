#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace quorvel::testserver {

// A character as the stand-in's families, friends and community see it: every character the lobby knows,
// online while its connection is in the world.
struct SocialPlayer {
    std::int32_t id = 0;
    std::string name;
    std::int32_t level = 1;
    std::int32_t classId = 0;
    bool online = false;
};

// What one packet makes: the reply to its sender, and lines for other characters by player id.
struct SocialOutcome {
    std::vector<std::string> reply;
    std::vector<std::pair<std::int32_t, std::string>> others;
};

// The player of that id among `players`; none when unknown.
const SocialPlayer* FindSocialPlayer(const std::vector<SocialPlayer>& players, std::int32_t id);
// The player of that name, any letter case; none when unknown.
const SocialPlayer* FindSocialPlayer(const std::vector<SocialPlayer>& players, const std::string& name);

}  // namespace quorvel::testserver
