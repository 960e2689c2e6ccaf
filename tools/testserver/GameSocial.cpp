/*
 * Two linear lookups over a player list, by id and by name. Both return a pointer into the
 * caller's vector, so it is valid only while that vector lives and is not changed.
 */
#include "testserver/GameSocial.h"

#include <algorithm>

namespace quorvel::testserver {

const SocialPlayer* FindSocialPlayer(const std::vector<SocialPlayer>& players, std::int32_t id) {
    const auto found = std::find_if(players.begin(), players.end(), [id](const SocialPlayer& p) { return p.id == id; });
    return found == players.end() ? nullptr : &*found;
}

const SocialPlayer* FindSocialPlayer(const std::vector<SocialPlayer>& players, const std::string& name) {
    // Folds A to Z and leaves other bytes as they are, so accented letters must match exactly.
    const auto folded = [](std::string text) {
        for (auto& c : text) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        return text;
    };
    const std::string wanted = folded(name);
    const auto found =
        std::find_if(players.begin(), players.end(), [&](const SocialPlayer& p) { return folded(p.name) == wanted; });
    return found == players.end() ? nullptr : &*found;
}

}  // namespace quorvel::testserver
