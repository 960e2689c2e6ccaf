#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "testserver/GameSocial.h"

namespace quorvel::testserver {

// The stand-in's friend lists, blacklists, private talk and mentorships, kept while it runs. A character in
// the world may send:
//   "fins 1 {id}"            asks that online character to be friends: "dlgi #fins^1^{its id} #fins^2^{its id}
//                            FRIEND_REQUEST {its name}" to it; "#fins^1^{id}" accepts (both lists grow and both
//                            get "finit"), "#fins^2^{id}" declines;
//   "fdel {id}"              ends a friendship on both sides; "blins {id}" / "bldel {id}" add to or remove from
//                            its blacklist ("blinit"), a blocked friend ceasing to be one;
//   "btk {id} {text}"        private talk to an online friend: "talk {its id} {text}" to the friend;
//   "mentor list"            -> "mentor_list" with its mentor and apprentices;
//   "mentor find"            -> "mentor_candidates" with its online friends who have no mentor of theirs to be;
//   "mentor menu {id}"       -> "mentor_menu {id} true|false": whether that online friend may become its
//                            apprentice;
//   "mentor request {id}", "mentor offer {id}" make that friend its mentor or apprentice; "mentor end {id}" ends it.
// Entering the world sends "finit" and "blinit" (when not empty) and tells online friends of the presence ("finfo
// {id}.1"), leaving it tells them "finfo {id}.0". Safe to call from the server's connection threads.
class GameFriends {
public:
    SocialOutcome Answer(const SocialPlayer& sender, const std::vector<SocialPlayer>& players,
                         const std::string& packet);
    SocialOutcome Enter(const SocialPlayer& player, const std::vector<SocialPlayer>& players);
    // What a character's friends are told when it leaves the world: "finfo {id}.0".
    std::vector<std::pair<std::int32_t, std::string>> Leave(std::int32_t player) const;

private:
    std::string FriendList(std::int32_t player, const std::vector<SocialPlayer>& players) const;
    std::string Blacklist(std::int32_t player, const std::vector<SocialPlayer>& players) const;
    std::string MentorList(std::int32_t player, const std::vector<SocialPlayer>& players) const;
    bool Friends(std::int32_t a, std::int32_t b) const;
    bool MayMentor(std::int32_t mentor, std::int32_t apprentice) const;

    mutable std::mutex mutex_;
    std::map<std::int32_t, std::set<std::int32_t>> friends_;
    std::map<std::int32_t, std::set<std::int32_t>> blocked_;
    std::set<std::pair<std::int32_t, std::int32_t>> requests_;  // (asked, asking)
    std::map<std::int32_t, std::int32_t> mentorOf_;             // apprentice -> mentor
};

}  // namespace quorvel::testserver
