/*
 * Answers achievement packets from a fixed table and each player's progress, which lives only in
 * memory. Enter gives the lines for world entry; Answer picks a reply by the packet's first field
 * and builds it with Summary, Line and List. Those three take the progress by reference and don't
 * lock, so their callers hold the mutex until the reply is built.
 */
#include "testserver/GameAchievements.h"

#include <algorithm>
#include <array>

#include "platform/core/Text.h"

namespace quorvel::testserver {
namespace {

// Changes only A to Z and passes other bytes through, so multi-byte letters stay intact.
std::string Lower(std::string text) {
    std::ranges::transform(text, text.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return text;
}

}  // namespace

// Built once, on the first call, and never changed, so it is read without the lock. Spaces are
// written as "^" because a space separates packet fields, and "-" fills an empty text.
const std::vector<GameAchievements::Achievement>& GameAchievements::Achievements() {
    static const std::vector<Achievement> table{
        {101, 1, 10, "First^steps", "Premiers^pas", "Walk^out^into^Greenhill^Field.", "Sortez^dans^le^champ.",
         "12.0.1.1.0", "1.0.100", "1.1", true},
        {102, 1, 20, "Village^visitor", "Visiteur^du^village", "Reach^the^village^square.", "-", "3.2.1.0.0", "2.0.200",
         "2.101", false},
        {201, 2, 15, "Slime^hunter", "Chasseur^de^gelées", "Defeat^meadow^slimes.", "Battez^des^gelées.", "1.1.20.0.0",
         "5.1001.3", "1.2", false},
        {202, 2, 30, "Ember^tamer", "Dompteur^de^braises", "-", "-", "1.3.10.0.0|2.10.1.0.0", "6.1.2", "1.5", false},
        {301, 3, 25, "Pebble^friend", "Ami^des^cailloux", "Keep^a^pebble^pup.", "Gardez^un^chiot^caillou.",
         "7.901.1.1.0", "7.1.10", "1.1", true},
    };
    return table;
}

std::string GameAchievements::Summary(const Progress& progress) const {
    std::map<std::int32_t, std::array<std::int32_t, 3>> sections;  // total, done, ready
    std::int32_t claimable = 0;
    for (const Achievement& a : Achievements()) {
        // A section seen for the first time starts with all three counts at zero.
        auto& counts = sections[a.section];
        ++counts[0];
        if (progress.claimed.contains(a.id)) ++counts[1];
        if (a.ready && !progress.claimed.contains(a.id)) {
            ++counts[2];
            ++claimable;
        }
    }
    std::string line = Text::Format("achvsummary {0} {1}", progress.points, claimable);
    for (const auto& [id, counts] : sections) {
        line += Text::Format(" {0}.{1}.{2}.{3}", id, counts[0], counts[1], counts[2]);
    }
    return line;
}

std::string GameAchievements::Line(const Achievement& a, const Progress& progress) const {
    // Claimed is tested first because the table's ready flag stays true after a claim.
    const std::int32_t status = progress.claimed.contains(a.id) ? 2 : a.ready ? 1 : 0;
    return Text::Format("achv {0} {1} 0 {2} {3} {4} {5} {6} {7} {8} {9} {10}", a.id, a.section, a.points, status,
                        a.titleEn, a.titleFr, a.descriptionEn, a.descriptionFr, a.objectives, a.rewards,
                        a.requirements);
}

std::vector<std::string> GameAchievements::List(std::int32_t request, std::int32_t section, const Progress& progress,
                                                const std::function<bool(const Achievement&)>& chosen) const {
    // The first slot is held for the header, whose count and references are known only after the
    // loop. With nothing chosen the reply is that header alone, with count 0 and "-".
    std::vector<std::string> lines{""};
    std::string references;
    for (const Achievement& a : Achievements()) {
        if (!chosen(a)) continue;
        lines.push_back(Line(a, progress));
        // The achievements a requirement names, with their titles.
        const std::string requirement = a.requirements;
        // For 102 the requirement "2.101" leaves "101", so the header names achievement 101 with
        // both titles, whether or not 101 is itself listed.
        if (requirement.starts_with("2.")) {
            for (const Achievement& named : Achievements()) {
                if (std::to_string(named.id) != requirement.substr(2)) continue;
                if (!references.empty()) references += "|";
                std::string en = named.titleEn, fr = named.titleFr;
                std::ranges::replace(en, '^', ' ');
                std::ranges::replace(fr, '^', ' ');
                references += Text::Format("{0}/{1}/{2}", named.id, Text::UrlEscape(en), Text::UrlEscape(fr));
            }
        }
    }
    lines[0] = Text::Format("achvinit {0} {1} {2} {3}", request, section, lines.size() - 1,
                            references.empty() ? "-" : references);
    return lines;
}

std::vector<std::string> GameAchievements::Enter(std::int32_t playerId) {
    const std::lock_guard lock(mutex_);
    // Creates empty progress on the first entry; a player who enters again keeps points and
    // claims.
    const Progress& progress = progress_[playerId];
    return {
        "sc 1 2 12 20 22 4 150 0 0 8 14 16 2 120 3 18 9 15 7 12 2 3 4 5",
        "rsfi 1 2 3 10 1 4",
        Summary(progress),
    };
}

std::vector<std::string> GameAchievements::Answer(std::int32_t playerId, const std::string& packet) {
    const auto fields = Text::SplitFields(packet);
    // Handled before the lock is taken: PointsOf locks the same non-recursive mutex, and the
    // lookup callback runs without it held. An unreadable or unknown id gets no reply.
    if (fields[0] == "req_info" && fields.size() == 3 && fields[1] == "1") {
        const auto id = Text::TryParseInt(fields[2]);
        const auto other = id ? find_(*id) : std::nullopt;
        if (!other) return {};
        const std::int32_t points = PointsOf(*id);
        return {Text::Format("tc_info {0} {1} 1 20 {2} {3} 0 - 5 2 1 0 0 0 0 0 21 0 0 0 0 1200 0 0 0 0 0 0 0 0 0 0 0 0 "
                             "0 0 0 Greetings^from^the^field!",
                             other->level, other->name, other->classId, other->gender),
                Text::Format("achvpts {0} {1}", *id, points)};
    }
    const std::lock_guard lock(mutex_);
    Progress& progress = progress_[playerId];
    if (fields[0] == "achvlist" && fields.size() >= 3) {
        const auto request = Text::TryParseInt(fields[1]);
        if (!request) return {};
        if (*request == 0 && fields[2] == "summary") return {Summary(progress)};
        // Stays empty unless there are exactly four fields, so a section or reveal request of
        // another length falls through to the empty reply.
        const auto number = fields.size() == 4 ? Text::TryParseInt(fields[3]) : std::nullopt;
        if (fields[2] == "section" && number) {
            return List(*request, *number, progress, [&](const Achievement& a) { return a.section == *number; });
        }
        if (fields[2] == "reveal" && number) {
            return List(*request, 0, progress, [&](const Achievement& a) { return a.id == *number; });
        }
        if (fields[2] == "search" && fields.size() == 5) {
            const std::string wanted = Lower(Text::UrlUnescape(fields[4]));
            const bool french = fields[3] == "fr";
            return List(*request, 0, progress, [&](const Achievement& a) {
                // A French search falls back to the English title where the French one is "-". The
                // "^" become spaces so that the title compares with the unescaped search text.
                std::string title = french && std::string(a.titleFr) != "-" ? a.titleFr : a.titleEn;
                std::ranges::replace(title, '^', ' ');
                return Lower(title).find(wanted) != std::string::npos;
            });
        }
        return {};
    }
    if (fields[0] == "achvclaim" || fields[0] == "achvclaimall") {
        const auto id = fields.size() == 2 ? Text::TryParseInt(fields[1]) : std::nullopt;
        bool claimed = false;
        for (const Achievement& a : Achievements()) {
            // An empty id differs from every achievement's id, so "achvclaim" without a readable
            // number claims nothing, while "achvclaimall" ignores the id. Skipping claimed ones
            // keeps points from being added twice.
            if (!a.ready || progress.claimed.contains(a.id) || (fields[0] == "achvclaim" && id != a.id)) continue;
            progress.claimed.insert(a.id);
            progress.points += a.points;
            claimed = true;
        }
        // For a new player "achvclaimall" takes 101 and 301, giving 10 + 25 = 35 points; sending
        // it again changes nothing and gets no reply.
        return claimed ? std::vector<std::string>{Summary(progress)} : std::vector<std::string>{};
    }
    return {};
}

std::int32_t GameAchievements::PointsOf(std::int32_t playerId) const {
    const std::lock_guard lock(mutex_);
    // Uses find, not the index operator, so asking about a player without progress gives 0 and
    // adds no entry.
    const auto found = progress_.find(playerId);
    return found == progress_.end() ? 0 : found->second.points;
}

}  // namespace quorvel::testserver
