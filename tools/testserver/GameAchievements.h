#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "testserver/LobbyCharacterRecord.h"

namespace quorvel::testserver {

// The characters' sheets and achievements, for the stand-in's channel endpoint. On world entry: the combat sheet
// "sc", the act progress "rsfi" and the achievement summary "achvsummary". It then answers
//   "achvlist 0 summary"                 -> "achvsummary {points} {claimable} {section}.{total}.{done}.{ready} ...";
//   "achvlist {n} section {id}"          -> "achvinit {n} {id} {count} {references}", then an "achv" per achievement
//                                           of that section;
//   "achvlist {n} search {en|fr} {text}" -> the same with section 0 for the titles holding the (URL-escaped) text,
//                                           in any letter case;
//   "achvlist {n} reveal {id}"           -> the same for that achievement alone;
//   "achvclaim {id}", "achvclaimall"     -> the reward of a ready achievement is taken: it is completed, its points
//                                           are added, and the summary follows;
//   "req_info 1 {id}"                    -> another character in the world: its sheet "tc_info" (39 fields) and its
//                                           achievement points "achvpts".
// Safe to call from the server's connection threads.
class GameAchievements {
public:
    struct Achievement {
        std::int32_t id;
        std::int32_t section;
        std::int32_t points;
        const char* titleEn;  // "^" for spaces
        const char* titleFr;
        const char* descriptionEn;
        const char* descriptionFr;
        const char* objectives;  // type.target.goal.progress.amount rows joined by "|"
        const char* rewards;     // type.value.amount rows
        const char* requirements;
        bool ready;  // ready to claim for a new character
    };
    // Our achievements: three sections (adventure, combat, companions).
    static const std::vector<Achievement>& Achievements();

    // The character in the world behind a player id, for another character's sheet.
    using FindCharacter = std::function<std::optional<LobbyCharacterRecord>(std::int32_t playerId)>;
    explicit GameAchievements(FindCharacter find) : find_(std::move(find)) {}

    std::vector<std::string> Enter(std::int32_t playerId);
    std::vector<std::string> Answer(std::int32_t playerId, const std::string& packet);

    std::int32_t PointsOf(std::int32_t playerId) const;

private:
    struct Progress {
        std::int32_t points = 0;
        std::set<std::int32_t> claimed;
    };
    // Under the lock.
    std::string Summary(const Progress& progress) const;
    std::string Line(const Achievement& achievement, const Progress& progress) const;
    std::vector<std::string> List(std::int32_t request, std::int32_t section, const Progress& progress,
                                  const std::function<bool(const Achievement&)>& chosen) const;

    FindCharacter find_;
    mutable std::mutex mutex_;
    std::map<std::int32_t, Progress> progress_;
};

}  // namespace quorvel::testserver
