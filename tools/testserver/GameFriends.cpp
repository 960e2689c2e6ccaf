/*
 * Answers a character's social packets from four tables held in memory: friendships, blocks,
 * pending friend requests and mentorships. Answer picks a branch by the packet's text, checks it
 * against the tables, changes them, and only then builds the lists, so the lines show the new
 * state. Lines for the sender go into the outcome's reply, lines for someone else into its others,
 * paired with that character's id. Enter, Leave and Answer take the mutex; the private helpers do
 * not, and rely on their caller holding it.
 */
#include "testserver/GameFriends.h"

#include "platform/core/Text.h"

namespace quorvel::testserver {
namespace {

// Both prefixes must keep the same length: Answer cuts the id out of either reply by the size of
// this one.
constexpr std::string_view AcceptPrefix = "#fins^1^";
constexpr std::string_view DeclinePrefix = "#fins^2^";
constexpr std::size_t MaxApprentices = 5;

}  // namespace

// Asking from one side is enough, since friendships are added and erased on both sides together.
bool GameFriends::Friends(std::int32_t a, std::int32_t b) const {
    const auto found = friends_.find(a);
    return found != friends_.end() && found->second.contains(b);
}

// Refuses oneself, a stranger and an apprentice who already has a mentor; the last check keeps
// mentorOf_ at one mentor per apprentice.
bool GameFriends::MayMentor(std::int32_t mentor, std::int32_t apprentice) const {
    if (mentor == apprentice || !Friends(mentor, apprentice) || mentorOf_.contains(apprentice)) return false;
    // No circles: an apprentice never teaches its own mentor.
    if (const auto own = mentorOf_.find(mentor); own != mentorOf_.end() && own->second == apprentice) return false;
    // The table is keyed by apprentice, so a mentor's apprentices are counted by walking it whole.
    // With four the answer is still yes, with five it is no.
    std::size_t apprentices = 0;
    for (const auto& [who, teacher] : mentorOf_) apprentices += teacher == mentor ? 1 : 0;
    return apprentices < MaxApprentices;
}

// Friends come in ascending id, as the set keeps them. An id not among the given players is left
// out of the line but stays stored; with no friends the line is the bare header.
std::string GameFriends::FriendList(std::int32_t player, const std::vector<SocialPlayer>& players) const {
    std::string line = "finit";
    if (const auto found = friends_.find(player); found != friends_.end()) {
        for (const std::int32_t id : found->second) {
            const SocialPlayer* known = FindSocialPlayer(players, id);
            if (!known) continue;
            line += Text::Format(" {0}|0|{1}|{2}|{3}", id, known->online ? 1 : 0, known->name, known->level);
        }
    }
    return line;
}

std::string GameFriends::Blacklist(std::int32_t player, const std::vector<SocialPlayer>& players) const {
    std::string line = "blinit";
    if (const auto found = blocked_.find(player); found != blocked_.end()) {
        for (const std::int32_t id : found->second) {
            if (const SocialPlayer* known = FindSocialPlayer(players, id))
                line += Text::Format(" {0}|{1}", id, known->name);
        }
    }
    return line;
}

// The character's own mentor, if any, comes before its apprentices.
std::string GameFriends::MentorList(std::int32_t player, const std::vector<SocialPlayer>& players) const {
    std::string line = "mentor_list";
    const auto token = [&](const char* role, std::int32_t id) {
        const SocialPlayer* known = FindSocialPlayer(players, id);
        if (!known) return;
        line += Text::Format(" {0}|{1}|{2}|{3}|{4}|{5}", role, id, known->name, known->level,
                             known->online ? "available" : "disconnected", known->online ? 1 : 0);
    };
    if (const auto mentor = mentorOf_.find(player); mentor != mentorOf_.end()) token("mentor", mentor->second);
    for (const auto& [apprentice, mentor] : mentorOf_) {
        if (mentor == player) token("apprentice", apprentice);
    }
    return line;
}

SocialOutcome GameFriends::Enter(const SocialPlayer& player, const std::vector<SocialPlayer>& players) {
    const std::lock_guard lock(mutex_);
    SocialOutcome outcome;
    // A character with no friends and no one blocked has nothing to be told.
    if (const auto found = friends_.find(player.id); found != friends_.end() && !found->second.empty()) {
        outcome.reply.push_back(FriendList(player.id, players));
        for (const std::int32_t id : found->second) {
            outcome.others.emplace_back(id, Text::Format("finfo {0}.1", player.id));
        }
    }
    // An entry may exist with an empty set, because lookups by [] in Answer create one; hence the
    // second test.
    if (const auto found = blocked_.find(player.id); found != blocked_.end() && !found->second.empty()) {
        outcome.reply.push_back(Blacklist(player.id, players));
    }
    return outcome;
}

// Only the notices are made here: the friendships stay stored for the next Enter.
std::vector<std::pair<std::int32_t, std::string>> GameFriends::Leave(std::int32_t player) const {
    const std::lock_guard lock(mutex_);
    std::vector<std::pair<std::int32_t, std::string>> lines;
    if (const auto found = friends_.find(player); found != friends_.end()) {
        for (const std::int32_t id : found->second) lines.emplace_back(id, Text::Format("finfo {0}.0", player));
    }
    return lines;
}

SocialOutcome GameFriends::Answer(const SocialPlayer& sender, const std::vector<SocialPlayer>& players,
                                  const std::string& packet) {
    const std::lock_guard lock(mutex_);
    SocialOutcome outcome;
    const auto fields = Text::SplitFields(packet);
    const std::string& header = fields[0];
    // Gives null for a missing field, one that is not a number, an unknown id or the sender's own,
    // so each branch needs just one test.
    const auto other = [&](std::size_t index) -> const SocialPlayer* {
        const auto id = index < fields.size() ? Text::TryParseInt(fields[index]) : std::nullopt;
        const SocialPlayer* known = id ? FindSocialPlayer(players, *id) : nullptr;
        return known && known->id != sender.id ? known : nullptr;
    };
    // Call it after the tables have changed. The blacklist goes to the first character alone; the
    // second is sent only its friend list.
    const auto lists = [&](std::int32_t a, std::int32_t b) {
        outcome.reply.push_back(FriendList(a, players));
        outcome.reply.push_back(Blacklist(a, players));
        outcome.others.emplace_back(b, FriendList(b, players));
    };
    if (header == "fins" && fields.size() == 3 && fields[1] == "1") {
        const SocialPlayer* asked = other(2);
        if (!asked || !asked->online || Friends(sender.id, asked->id) || blocked_[asked->id].contains(sender.id)) {
            return outcome;
        }
        // Stored as (asked, asking): when 5 asks 9, the pair is {9, 5} and 9 is offered
        // "#fins^1^5". Asking again adds no second pair but sends the dialog again.
        requests_.insert({asked->id, sender.id});
        outcome.others.emplace_back(asked->id, Text::Format("dlgi {0}{1} {2}{1} FRIEND_REQUEST {3}", AcceptPrefix,
                                                            sender.id, DeclinePrefix, sender.name));
    } else if (packet.starts_with(AcceptPrefix) || packet.starts_with(DeclinePrefix)) {
        const auto id = Text::TryParseInt(std::string_view(packet).substr(AcceptPrefix.size()));
        // The erase runs before the decline test, so declining uses up the request too. An answer
        // to a request never made erases nothing and ends here, which keeps anyone from
        // befriending by sending the accept line unasked.
        if (!id || !requests_.erase({sender.id, *id}) || packet.starts_with(DeclinePrefix)) return outcome;
        friends_[sender.id].insert(*id);
        friends_[*id].insert(sender.id);
        lists(sender.id, *id);
    } else if (header == "fdel" && fields.size() == 2) {
        const SocialPlayer* gone = other(1);
        if (!gone || !Friends(sender.id, gone->id)) return outcome;
        friends_[sender.id].erase(gone->id);
        friends_[gone->id].erase(sender.id);
        lists(sender.id, gone->id);
    } else if ((header == "blins" || header == "bldel") && fields.size() == 2) {
        const SocialPlayer* target = other(1);
        if (!target) return outcome;
        if (header == "blins") {
            blocked_[sender.id].insert(target->id);
            // Blocking ends the friendship on both sides; unblocking does not bring it back.
            friends_[sender.id].erase(target->id);
            friends_[target->id].erase(sender.id);
        } else {
            blocked_[sender.id].erase(target->id);
        }
        lists(sender.id, target->id);
    } else if (header == "btk" && fields.size() >= 3) {
        const SocialPlayer* friendOf = other(1);
        if (!friendOf || !friendOf->online || !Friends(sender.id, friendOf->id)) return outcome;
        // The search starts at the id, just past "btk ", so the text keeps its own spaces: in "btk
        // 12 hi you" the space found is at 6 and the text starts at 7.
        std::string text = packet.substr(packet.find(' ', 4) + 1);
        outcome.others.emplace_back(friendOf->id, Text::Format("talk {0} {1}", sender.id, text));
    } else if (packet == "mentor list") {
        outcome.reply.push_back(MentorList(sender.id, players));
    } else if (packet == "mentor find") {
        std::string line = "mentor_candidates";
        for (const std::int32_t id : friends_[sender.id]) {
            const SocialPlayer* known = FindSocialPlayer(players, id);
            // The sender is the would-be apprentice here, so one who already has a mentor gets the
            // bare header.
            if (known && known->online && MayMentor(id, sender.id)) line += Text::Format(" {0}", id);
        }
        outcome.reply.push_back(line);
    } else if (header == "mentor" && fields.size() == 3) {
        const SocialPlayer* peer = other(2);
        if (!peer) return outcome;
        if (fields[1] == "menu") {
            outcome.reply.push_back(Text::Format("mentor_menu {0} {1}", peer->id,
                                                 peer->online && MayMentor(sender.id, peer->id) ? "true" : "false"));
            return outcome;
        }
        // Request and offer differ in who teaches: from 5 naming 9, a request stores 5 -> 9 and an
        // offer stores 9 -> 5.
        if (fields[1] == "request" && MayMentor(peer->id, sender.id)) {
            mentorOf_[sender.id] = peer->id;
        } else if (fields[1] == "offer" && MayMentor(sender.id, peer->id)) {
            mentorOf_[peer->id] = sender.id;
        } else if (fields[1] == "end") {
            // Either side may end it, so the pair is matched in both directions.
            std::erase_if(mentorOf_, [&](const auto& pair) {
                return (pair.first == sender.id && pair.second == peer->id) ||
                       (pair.first == peer->id && pair.second == sender.id);
            });
        } else {
            // An unknown verb or a refused request or offer sends nothing to either side.
            return outcome;
        }
        outcome.reply.push_back(MentorList(sender.id, players));
        outcome.others.emplace_back(peer->id, MentorList(peer->id, players));
    }
    return outcome;
}

}  // namespace quorvel::testserver
