#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "testserver/GameFamilies.h"
#include "testserver/GameGroups.h"
#include "testserver/GameSocial.h"

namespace quorvel::testserver {

// The stand-in's community board, kept while it runs: the raid's recruitment, family recruitment posts, group
// posts and the discussions between applicants and families. A character in the world may send:
//   "cmsub 1" / "cmsub 0"      subscribes to the listings (then gets "cmrclr", "cmfclr", "cmgclr", every post, and
//                              its own state "cmrown", "cmfown", "cmgown") or leaves them;
//   "cmrpub 1", "cmrpub 0"     (the leader of the raid waiting for its start) lists or unlists it;
//   "cmrjoin {raid}"           joins the listed raid when its listing lets it ("cmr" block code 0);
//   "cmrmem {raid}"            gets the listed raid's members ("cmrm", each "id|level|name");
//   "cmfpub {text}", "cmfdel"  (head or assistant of a family) publishes or removes the family's post;
//   "cmgpub {activity} {min} {max} {text}", "cmgdel" publishes or removes its group post;
//   "cmtopen {family}"         opens (or finds) its discussion with that family: "cmt …" to it and the family's
//                              head and assistants;
//   "cmtlist", "cmthist {id}", "cmtread {id}", "cmmsg {id} {text}" list threads, send a thread's messages ("cmm"),
//                              mark it read, and write into it (to every participant, with each one's thread and
//                              "cmnotify" unread count);
//   "cmtinvite {id}", "cmtdecline {id}" (head or assistant of the thread's family, the thread open) invite the
//                              applicant into the family (its "dlgi", the thread's status 1) or close the thread
//                              ("cmtd" to every participant).
// Every change of a post goes to every subscriber as "cmf"/"cmfd" or "cmg"/"cmgd"; a listed raid whose members
// change goes again as "cmr" (with each subscriber's own block code), and as "cmrd" once it starts or breaks up.
// Texts travel URI-escaped. Safe to call from the server's connection threads.
class GameCommunity {
public:
    SocialOutcome Answer(const SocialPlayer& sender, const std::vector<SocialPlayer>& players, GameFamilies& families,
                         GameGroups& groups, const std::string& packet);

private:
    struct FamilyPost {
        std::int64_t published = 0;
        std::string text;
    };
    struct GroupPost {
        std::int32_t activity = 0;
        std::int32_t min = 1;
        std::int32_t max = 99;
        std::string text;
    };
    // The raid the groups keep, as the board saw it last: a new leader makes it a new raid.
    struct RaidPost {
        std::uint64_t id = 0;  // 0 while no raid waits for its start
        std::int32_t leader = 0;
        bool listed = false;
        std::int32_t revision = 0;  // of its member list
        std::vector<std::int32_t> members;
    };
    struct Thread {
        std::int32_t family = 0;
        std::int32_t applicant = 0;
        std::int32_t status = 0;                                     // 0 open, 1 the applicant invited
        std::vector<std::pair<std::int32_t, std::string>> messages;  // (author, escaped text)
        std::map<std::int32_t, std::size_t> read;                    // participant -> messages it has read
    };

    // The family's post as `viewer` sees it.
    std::string FamilyLine(std::int32_t family, std::int32_t viewer, const std::vector<SocialPlayer>& players,
                           const GameFamilies& families) const;
    std::string GroupLine(std::int32_t leader, const std::vector<SocialPlayer>& players) const;
    // The thread as `viewer` sees it, with the messages it has not read.
    std::string ThreadLine(std::int64_t id, std::int32_t viewer, const std::vector<SocialPlayer>& players,
                           const GameFamilies& families) const;
    // "cmnotify" with everything `viewer` has not read in its threads.
    std::string UnreadLine(std::int32_t viewer, const GameFamilies& families) const;
    // The thread and the unread count to each of its participants.
    void TellThread(std::int32_t sender, std::int64_t id, const std::vector<SocialPlayer>& players,
                    const GameFamilies& families, SocialOutcome& outcome) const;
    // Who sees a thread: its applicant and the family's head and assistants.
    std::vector<std::int32_t> Participants(const Thread& thread, const GameFamilies& families) const;
    // Why `viewer` may not join the raid: the listing's block code, 0 when it may.
    std::int32_t RaidBlock(std::int32_t viewer, const std::vector<SocialPlayer>& players) const;
    // The raid's listing as `viewer` sees it.
    std::string RaidLine(std::int32_t viewer, const std::vector<SocialPlayer>& players) const;
    std::string RaidMembersLine(const std::vector<SocialPlayer>& players, const GameGroups& groups) const;
    // Follows the groups' raid: a new leader's "cmrown", a listed raid's changed members or its end to subscribers.
    void SyncRaid(std::int32_t sender, const std::vector<SocialPlayer>& players, const GameGroups& groups,
                  SocialOutcome& outcome);
    void TellRaid(std::int32_t sender, const std::vector<SocialPlayer>& players, SocialOutcome& outcome) const;
    std::string RaidOwnLine(std::int32_t viewer) const;
    void ToSubscribers(std::int32_t sender, const std::string& line, SocialOutcome& outcome) const;

    mutable std::mutex mutex_;
    std::set<std::int32_t> subscribers_;
    std::map<std::int32_t, FamilyPost> familyPosts_;  // by family id
    std::map<std::int32_t, GroupPost> groupPosts_;    // by leader id
    std::map<std::int64_t, Thread> threads_;
    RaidPost raid_;
    std::uint64_t nextRaid_ = 0;
    std::int64_t nextThread_ = 1;
    std::int64_t publications_ = 0;
};

}  // namespace quorvel::testserver
