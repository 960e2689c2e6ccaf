/*
 * Runs a community board where families, groups and one raid are listed, and where applicants
 * discuss joining a family in threads. Answer is the entry point: under one lock it first brings
 * its copy of the raid in line with GameGroups, then handles the packet, and the helpers it calls
 * rely on that lock. Subscribers are told of listing changes, thread participants of thread
 * changes. SendTo puts each line either into the sender's reply or into the queue for others. Many
 * lines are built anew per viewer because they carry that viewer's block code or unread count.
 */
#include "testserver/GameCommunity.h"

#include <algorithm>

#include "platform/core/Text.h"

namespace quorvel::testserver {

namespace {

// Who may join the raid from the board.
constexpr std::int32_t RaidMinLevel = 1;
constexpr std::int32_t RaidMaxLevel = 99;
// The item that opens the raid, shown as its listing's icon.
constexpr std::int32_t RaidSeal = 1400;

// A line for `to`: the sender's reply, or queued for another character.
void SendTo(std::int32_t sender, std::int32_t to, std::string line, SocialOutcome& outcome) {
    if (to == sender) {
        outcome.reply.push_back(std::move(line));
    } else {
        outcome.others.emplace_back(to, std::move(line));
    }
}

}  // namespace

// The family must have a post and must still exist, since at() throws without the one and record
// is dereferenced without a check. Answer sees to this by testing Find on subscribing and by using
// the sender's own family on publishing.
std::string GameCommunity::FamilyLine(std::int32_t family, std::int32_t viewer,
                                      const std::vector<SocialPlayer>& players, const GameFamilies& families) const {
    const auto record = families.Find(family);
    const FamilyPost& post = familyPosts_.at(family);
    std::vector<std::string> officers;
    for (const GameFamilies::Member& member : record->members) {
        const SocialPlayer* known = FindSocialPlayer(players, member.id);
        // Roles 0 and 1 count as officers here. One who is not among players is left out, as level
        // and name come from there, so the number sent can be lower than the family's number of
        // officers.
        if (member.role <= 1 && known) officers.push_back(Text::Format("{0}|{1}", known->level, known->name));
    }
    // The number of officers goes ahead of their entries, so a reader can tell where the list ends
    // and the block code begins.
    std::string line = Text::Format("cmf {0} {1} {2} {3} {4} 0 {5}", family, record->name, record->level,
                                    record->members.size(), post.published, officers.size());
    for (const std::string& officer : officers) line += " " + officer;
    // Whether the viewer may discuss joining: 4 its own family, 3 already in another.
    const auto viewerFamily = families.FamilyOf(viewer);
    // A viewer without a family holds an empty optional, which never equals a family id and so
    // ends at 0.
    const int block = viewerFamily == family ? 4 : viewerFamily ? 3 : 0;
    return line + Text::Format(" {0} {1}", block, post.text);
}

// The leader must have a post, or at() throws. A leader missing from players is still listed, with
// "?" for a name.
std::string GameCommunity::GroupLine(std::int32_t leader, const std::vector<SocialPlayer>& players) const {
    const GroupPost& post = groupPosts_.at(leader);
    const SocialPlayer* known = FindSocialPlayer(players, leader);
    return Text::Format("cmg {0} {1} {2} {3} {4} 1 0 {5}", leader, known ? known->name : "?", post.activity, post.min,
                        post.max, post.text);
}

// The applicant comes first, then the family's officers. It is worked out anew on each call, so a
// change of role counts from the next packet on. An applicant who has since become an officer is
// not listed twice, and if the family is gone only the applicant is left.
std::vector<std::int32_t> GameCommunity::Participants(const Thread& thread, const GameFamilies& families) const {
    std::vector<std::int32_t> who{thread.applicant};
    if (const auto record = families.Find(thread.family)) {
        for (const GameFamilies::Member& member : record->members) {
            if (member.role <= 1 && member.id != thread.applicant) who.push_back(member.id);
        }
    }
    return who;
}

std::string GameCommunity::ThreadLine(std::int64_t id, std::int32_t viewer, const std::vector<SocialPlayer>& players,
                                      const GameFamilies& families) const {
    const Thread& thread = threads_.at(id);
    const auto read = thread.read.find(viewer);
    // The read map holds how many messages a viewer has seen, not which ones: 5 messages with 3
    // read leave 2. A viewer without an entry has read none. The count is taken from the size of
    // the list, which only grows, so the subtraction cannot go below zero.
    const std::size_t unread = thread.messages.size() - (read == thread.read.end() ? 0 : read->second);
    const auto record = families.Find(thread.family);
    const SocialPlayer* applicant = FindSocialPlayer(players, thread.applicant);
    // Names are escaped because spaces separate the fields.
    return Text::Format("cmt {0} {1} {2} {3} {4} {5} 0 0 {6}", id, thread.family,
                        Text::UrlEscape(record ? record->name : "?"), thread.applicant,
                        Text::UrlEscape(applicant ? applicant->name : "?"), thread.status, unread);
}

// Sums the unread messages over the threads the viewer takes part in; threads of others do not
// count.
std::string GameCommunity::UnreadLine(std::int32_t viewer, const GameFamilies& families) const {
    std::size_t unread = 0;
    for (const auto& [id, thread] : threads_) {
        const auto who = Participants(thread, families);
        if (std::find(who.begin(), who.end(), viewer) == who.end()) continue;
        const auto read = thread.read.find(viewer);
        unread += thread.messages.size() - (read == thread.read.end() ? 0 : read->second);
    }
    return Text::Format("cmnotify {0}", unread);
}

// Each participant gets its own lines, as the unread counts differ. Change the thread before
// calling this, since the lines show it as it stands.
void GameCommunity::TellThread(std::int32_t sender, std::int64_t id, const std::vector<SocialPlayer>& players,
                               const GameFamilies& families, SocialOutcome& outcome) const {
    for (const std::int32_t who : Participants(threads_.at(id), families)) {
        SendTo(sender, who, ThreadLine(id, who, players, families), outcome);
        SendTo(sender, who, UnreadLine(who, families), outcome);
    }
}

// Gives 0 when the viewer may join, otherwise the reason against it. The order decides which
// reason is told: the leader is also the first of the members, so 6 is tested before 3, and a
// member of a full raid gets 3 rather than 1. A viewer not among players has no known level and
// gets 2.
std::int32_t GameCommunity::RaidBlock(std::int32_t viewer, const std::vector<SocialPlayer>& players) const {
    const SocialPlayer* seen = FindSocialPlayer(players, viewer);
    if (viewer == raid_.leader) return 6;
    if (std::find(raid_.members.begin(), raid_.members.end(), viewer) != raid_.members.end()) return 3;
    if (raid_.members.size() >= GameGroups::RaidCapacity) return 1;
    if (!seen || seen->level < RaidMinLevel || seen->level > RaidMaxLevel) return 2;
    return 0;
}

std::string GameCommunity::RaidLine(std::int32_t viewer, const std::vector<SocialPlayer>& players) const {
    const SocialPlayer* leader = FindSocialPlayer(players, raid_.leader);
    return Text::Format("cmr {0} 0 {1} {2} 0 {3} {4} {5} 0 {6} {7} {8} {9}", raid_.id, RaidSeal,
                        Text::UrlEscape(GameGroups::RaidName), leader ? leader->name : "?", raid_.members.size(),
                        GameGroups::RaidCapacity, RaidMinLevel, RaidMaxLevel, RaidBlock(viewer, players),
                        raid_.revision);
}

// Bots are looked up first, then players. A member found in neither is still written, as "?" at
// level 0, so that the entries match the number at the front.
std::string GameCommunity::RaidMembersLine(const std::vector<SocialPlayer>& players, const GameGroups& groups) const {
    std::string line = Text::Format("cmrm {0} {1} {2}", raid_.id, raid_.revision, raid_.members.size());
    for (const std::int32_t id : raid_.members) {
        std::string name = "?";
        std::int32_t level = 0;
        if (const auto bot = groups.Bots().find(id); bot != groups.Bots().end()) {
            name = bot->second.name;
            level = bot->second.level;
        } else if (const SocialPlayer* known = FindSocialPlayer(players, id)) {
            name = known->name;
            level = known->level;
        }
        line += Text::Format(" {0}|{1}|{2}", id, level, name);
    }
    return line;
}

// Anyone but the leader gets "cmrown 0 0", as does everybody while there is no raid.
std::string GameCommunity::RaidOwnLine(std::int32_t viewer) const {
    const bool leads = raid_.id != 0 && viewer == raid_.leader;
    return Text::Format("cmrown {0} {1}", leads ? raid_.id : 0, leads && raid_.listed ? 1 : 0);
}

void GameCommunity::TellRaid(std::int32_t sender, const std::vector<SocialPlayer>& players,
                             SocialOutcome& outcome) const {
    for (const std::int32_t subscriber : subscribers_)
        SendTo(sender, subscriber, RaidLine(subscriber, players), outcome);
}

// Compares the raid kept here with the one in GameGroups and tells what changed. A raid counts as
// the same as long as its leader stays. Since Answer runs this on each packet, a change made
// elsewhere shows on the board with the next packet from anyone.
void GameCommunity::SyncRaid(std::int32_t sender, const std::vector<SocialPlayer>& players, const GameGroups& groups,
                             SocialOutcome& outcome) {
    const std::vector<std::int32_t>& members = groups.RaidMembers();
    // A raid that started takes nobody from the board.
    const std::int32_t leader = members.empty() || groups.RaidRunning() ? 0 : members.front();
    if (leader != raid_.leader) {
        // The withdrawal needs the old id, so it goes out before raid_ is replaced.
        if (raid_.listed) ToSubscribers(sender, Text::Format("cmrd {0}", raid_.id), outcome);
        const std::int32_t before = raid_.leader;
        // A new leader means a new raid with a fresh id, unlisted and at revision 0, even if the
        // other members stayed. With no leader the id is 0, which the checks in Answer take as no
        // raid.
        raid_ = {leader != 0 ? ++nextRaid_ : 0, leader, false, 0, members};
        // Both the former and the new leader learn their standing, if they subscribe.
        for (const std::int32_t told : {before, leader}) {
            if (subscribers_.contains(told)) SendTo(sender, told, RaidOwnLine(told), outcome);
        }
    } else if (members != raid_.members) {
        raid_.members = members;
        // The revision rises for an unlisted raid too; only the telling depends on the listing.
        ++raid_.revision;
        if (raid_.listed) TellRaid(sender, players, outcome);
    }
}

void GameCommunity::ToSubscribers(std::int32_t sender, const std::string& line, SocialOutcome& outcome) const {
    for (const std::int32_t subscriber : subscribers_) SendTo(sender, subscriber, line, outcome);
}

// The packet must hold at least one field, as the header is read without a check. Packets that
// match no branch, or fail its conditions, get no answer beyond what the raid sync produced.
SocialOutcome GameCommunity::Answer(const SocialPlayer& sender, const std::vector<SocialPlayer>& players,
                                    GameFamilies& families, GameGroups& groups, const std::string& packet) {
    const std::lock_guard lock(mutex_);
    SocialOutcome outcome;
    // Runs before the branches, so that they judge leader, members and listing by the current
    // state of the groups.
    SyncRaid(sender.id, players, groups, outcome);
    const auto fields = Text::SplitFields(packet);
    const std::string& header = fields[0];
    const auto family = families.FamilyOf(sender.id);
    const auto role = families.RoleOf(sender.id);
    const bool officer = role && *role <= 1;
    // Reports the sender's own posts as they are when it is called, so the branches call it after
    // their change. Without a family post the text is "%20", an escaped space, which keeps the
    // field from being empty.
    const auto own = [&] {
        const auto post = family ? familyPosts_.find(*family) : familyPosts_.end();
        outcome.reply.push_back(Text::Format("cmfown {0} {1} 0 {2}", officer ? 3 : 0,
                                             post == familyPosts_.end() ? 0 : 1,
                                             post == familyPosts_.end() ? "%20" : post->second.text));
        outcome.reply.push_back(Text::Format("cmgown {0} 1", groupPosts_.contains(sender.id) ? 1 : 0));
    };
    if (packet == "cmsub 1") {
        subscribers_.insert(sender.id);
        // The clearing lines come first, because the listings that follow would otherwise be wiped
        // by them.
        outcome.reply.insert(outcome.reply.end(), {"cmrclr", "cmfclr", "cmgclr", RaidOwnLine(sender.id)});
        if (raid_.listed) outcome.reply.push_back(RaidLine(sender.id, players));
        for (const auto& [id, post] : familyPosts_) {
            // A post can outlast its family, and FamilyLine needs the family to exist.
            if (families.Find(id)) outcome.reply.push_back(FamilyLine(id, sender.id, players, families));
        }
        for (const auto& [leader, post] : groupPosts_) outcome.reply.push_back(GroupLine(leader, players));
        own();
    } else if (packet == "cmsub 0") {
        subscribers_.erase(sender.id);
    } else if ((packet == "cmrpub 1" || packet == "cmrpub 0") && raid_.id != 0 && sender.id == raid_.leader) {
        const bool listing = packet == "cmrpub 1";
        // Asking for the state the raid already has tells the subscribers nothing, but the leader
        // still gets its own line.
        if (listing != raid_.listed) {
            raid_.listed = listing;
            if (listing) {
                TellRaid(sender.id, players, outcome);
            } else {
                ToSubscribers(sender.id, Text::Format("cmrd {0}", raid_.id), outcome);
            }
        }
        outcome.reply.push_back(RaidOwnLine(sender.id));
    } else if (header == "cmrjoin" && fields.size() == 2 && raid_.listed &&
               Text::TryParseULong(fields[1]) == raid_.id && RaidBlock(sender.id, players) == 0) {
        for (auto& [to, line] : groups.JoinRaid(sender.id)) SendTo(sender.id, to, std::move(line), outcome);
        // JoinRaid changed the groups, so a second sync raises the revision and shows the new
        // member at once instead of with the next packet.
        SyncRaid(sender.id, players, groups, outcome);
    } else if (header == "cmrmem" && fields.size() == 2 && raid_.listed && Text::TryParseULong(fields[1]) == raid_.id) {
        outcome.reply.push_back(RaidMembersLine(players, groups));
    } else if (header == "cmfpub" && fields.size() == 2 && officer) {
        // Publishing again replaces the family's post and gives it a higher number.
        familyPosts_[*family] = {++publications_, fields[1]};
        for (const std::int32_t subscriber : subscribers_) {
            SendTo(sender.id, subscriber, FamilyLine(*family, subscriber, players, families), outcome);
        }
        own();
    } else if (packet == "cmfdel" && officer && familyPosts_.erase(*family)) {
        // The erase stands in the condition, so removing a post that does not exist sends nothing.
        ToSubscribers(sender.id, Text::Format("cmfd {0}", *family), outcome);
        own();
    } else if (header == "cmgpub" && fields.size() == 5) {
        const auto activity = Text::TryParseInt(fields[1]);
        const auto min = Text::TryParseInt(fields[2]);
        const auto max = Text::TryParseInt(fields[3]);
        // Activity runs from 0 to 2, and levels must satisfy 1 <= min <= max <= 99. Equal levels
        // pass, while 20 to 10 is dropped without a reply.
        if (!activity || !min || !max || *activity < 0 || *activity > 2 || *min < 1 || *min > *max || *max > 99) {
            return outcome;
        }
        // Keyed by the sender, so a character has one group post and a new one replaces it.
        groupPosts_[sender.id] = {*activity, *min, *max, fields[4]};
        ToSubscribers(sender.id, GroupLine(sender.id, players), outcome);
        own();
    } else if (packet == "cmgdel" && groupPosts_.erase(sender.id)) {
        ToSubscribers(sender.id, Text::Format("cmgd {0}", sender.id), outcome);
        own();
    } else if (header == "cmtopen" && fields.size() == 2) {
        const auto wanted = Text::TryParseInt(fields[1]);
        // Only a character in no family may discuss joining one.
        if (!wanted || !familyPosts_.contains(*wanted) || family) return outcome;
        // A character has one thread per family. Opening it again finds the existing one, whatever
        // its status, and tells its participants afresh.
        auto thread = std::find_if(threads_.begin(), threads_.end(), [&](const auto& entry) {
            return entry.second.family == *wanted && entry.second.applicant == sender.id;
        });
        if (thread == threads_.end()) thread = threads_.emplace(nextThread_++, Thread{*wanted, sender.id, 0, {}, {}}).first;
        TellThread(sender.id, thread->first, players, families, outcome);
    } else if (packet == "cmtlist") {
        for (const auto& [id, thread] : threads_) {
            const auto who = Participants(thread, families);
            if (std::find(who.begin(), who.end(), sender.id) != who.end()) {
                outcome.reply.push_back(ThreadLine(id, sender.id, players, families));
            }
        }
    } else if ((header == "cmtinvite" || header == "cmtdecline") && fields.size() == 2) {
        const auto id = Text::TryParseLong(fields[1]);
        const auto thread = id ? threads_.find(*id) : threads_.end();
        // Only an officer of the thread's own family may act, and only while the status is 0; once
        // an invitation went out, the thread can be neither declined nor invited again.
        if (thread == threads_.end() || thread->second.status != 0 || !officer || family != thread->second.family) {
            return outcome;
        }
        // Collected before the thread may be erased below, as the participants are read from it.
        const auto who = Participants(thread->second, families);
        if (header == "cmtdecline") {
            for (const std::int32_t participant : who)
                SendTo(sender.id, participant, Text::Format("cmtd {0}", *id), outcome);
            threads_.erase(thread);
            return outcome;
        }
        const SocialPlayer* applicant = FindSocialPlayer(players, thread->second.applicant);
        if (!applicant) return outcome;
        // The family's own invitation, under its rules (online, in no family); it stamps no history, so no time.
        SocialOutcome invited = families.Answer(sender, players, "%Familyinvite " + applicant->name, 0);
        // A line for another character is the sign that the invitation went out. If there is none,
        // the replies still reach the sender but the status stays 0, so it can be tried again.
        const bool sent = !invited.others.empty();
        for (std::string& line : invited.reply) outcome.reply.push_back(std::move(line));
        for (auto& other : invited.others) outcome.others.push_back(std::move(other));
        if (!sent) return outcome;
        // Set before the telling, so that the thread lines already show it.
        thread->second.status = 1;
        TellThread(sender.id, *id, players, families, outcome);
    } else if ((header == "cmthist" || header == "cmmsg" || header == "cmtread") && fields.size() >= 2) {
        const auto id = Text::TryParseLong(fields[1]);
        const auto thread = id ? threads_.find(*id) : threads_.end();
        if (thread == threads_.end()) return outcome;
        const auto who = Participants(thread->second, families);
        if (std::find(who.begin(), who.end(), sender.id) == who.end()) return outcome;
        // Messages are numbered from 1 for the client: index 0 is sent as 1.
        const auto message = [&](std::size_t index) {
            const auto& [author, text] = thread->second.messages[index];
            const SocialPlayer* known = FindSocialPlayer(players, author);
            return Text::Format("cmm {0} {1} {2} {3} 0 {4}", *id, static_cast<std::int64_t>(index) + 1, author,
                                Text::UrlEscape(known ? known->name : "?"), text);
        };
        if (header == "cmthist") {
            // Fetching the history does not mark it as read; cmtread does that.
            for (std::size_t i = 0; i < thread->second.messages.size(); ++i) outcome.reply.push_back(message(i));
        } else if (header == "cmtread" && fields.size() == 2) {
            thread->second.read[sender.id] = thread->second.messages.size();
            outcome.reply.push_back(ThreadLine(*id, sender.id, players, families));
            outcome.reply.push_back(UnreadLine(sender.id, families));
        } else if (header == "cmmsg" && fields.size() == 3) {
            thread->second.messages.emplace_back(sender.id, fields[2]);
            // What one writes counts as read by its author.
            thread->second.read[sender.id] = thread->second.messages.size();
            // Built once for all participants, since a message line has nothing that depends on
            // the viewer.
            const std::string line = message(thread->second.messages.size() - 1);
            for (const std::int32_t participant : who) SendTo(sender.id, participant, line, outcome);
            // Follows the message itself; the author's count for this thread is now 0, while that
            // of the other participants has grown by one.
            TellThread(sender.id, *id, players, families, outcome);
        }
    }
    return outcome;
}

}  // namespace quorvel::testserver
