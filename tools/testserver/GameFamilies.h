#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "testserver/GameSocial.h"

namespace quorvel::testserver {

// The stand-in's families, kept while it runs. A character in the world may send:
//   "#glmk^{name}"            founds a family of that name (4 to 14 letters or digits, not taken) with it as head,
//                             when it is in none;
//   "%Familyinvite {name}"    (invite permission) -> "dlgi #gjoin^1^{family} #gjoin^2^{family}
//                             FAMILY_JOIN_REQUEST {its name}" to that character when it is online and in no family;
//   "#gjoin^1^{family}"       joins a family that invited it, as a member; "#gjoin^2^…" declines;
//   "fmg {role} {id}"         (head) gives a member a role; role 0 hands over the lead, the old head becomes
//                             an assistant; at most two assistants;
//   "%Familydismiss {name}"   (remove permission) removes a lower-ranked member;
//   "%Familyleave"            leaves (not the head); "#glrm^1" (head) disbands;
//   "family_notice {text}", "family_sentence {text}" (texts URI-escaped) set the notice or the own daily message;
//   "family_permissions {a} {b} {c}" (head) sets the masks of roles 1 to 3;
//   "glist 0 0", "family_progress" ask for the roster ("gmbr") and the progress ("fprogress").
// After every change each online member gets the management snapshot "fmanage …" and the daily messages
// ("gmsg"), and a character that left gets "fmanage 0".
// Safe to call from the server's connection threads.
class GameFamilies {
public:
    struct Member {
        std::int32_t id = 0;
        std::int32_t role = 3;
        std::string message;
    };
    struct FamilyRecord {
        std::int32_t id = 0;
        std::string name;
        std::int32_t level = 1;
        std::int64_t xp = 0;
        std::int32_t permissions[3] = {1 | 2 | 4 | 64 | 128, 1 | 64, 0};
        std::string notice;
        std::vector<Member> members;
        std::vector<std::string> history;  // "h|{time}|{actor}|{text}"
    };

    // `now` is the Unix time that history entries are stamped with.
    SocialOutcome Answer(const SocialPlayer& sender, const std::vector<SocialPlayer>& players,
                         const std::string& packet, std::int64_t now);
    // What a character gets on entering the world: its family's snapshot when it is in one.
    std::vector<std::string> Enter(std::int32_t player, const std::vector<SocialPlayer>& players);

    // Bots the server plays as members, numbered from here; they have no connection to tell.
    static constexpr std::int32_t FirstBot = 800001;
    // A bot named `name` joins the family of the first of `present` that is in one, as a member (every other bot
    // online); the family's online members are told. None when none of them is in a family.
    std::optional<SocialOutcome> AddBot(const std::string& name, const std::vector<std::int32_t>& present,
                                        std::vector<SocialPlayer> players);
    // The family bots, to be counted among the players the other calls are given.
    std::vector<SocialPlayer> Bots() const;

    // The family of a character and its role there; none outside a family.
    std::optional<std::int32_t> FamilyOf(std::int32_t player) const;
    std::optional<std::int32_t> RoleOf(std::int32_t player) const;
    // A copy of the family of that id; none when there is no such family.
    std::optional<FamilyRecord> Find(std::int32_t family) const;

private:
    FamilyRecord* FamilyOfLocked(std::int32_t player);
    static std::string Snapshot(const FamilyRecord& family, std::int32_t player,
                                const std::vector<SocialPlayer>& players);
    static std::string Roster(const FamilyRecord& family, const std::vector<SocialPlayer>& players);
    static std::string Messages(const FamilyRecord& family);
    // The snapshot and daily messages to every online member.
    static void Tell(const FamilyRecord& family, const std::vector<SocialPlayer>& players, std::int32_t sender,
                     SocialOutcome& outcome);
    static bool Allowed(const FamilyRecord& family, std::int32_t role, std::int32_t permission);

    mutable std::mutex mutex_;
    std::map<std::int32_t, FamilyRecord> families_;
    std::map<std::int32_t, std::int32_t> invitations_;  // invited player -> family
    std::int32_t nextId_ = 1;
    std::vector<SocialPlayer> bots_;
};

}  // namespace quorvel::testserver
