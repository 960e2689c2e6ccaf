#include "testserver/GameCommunity.h"

#include <algorithm>

#include "platform/core/Text.h"

namespace quorvel::testserver {

std::string GameCommunity::FamilyLine(std::int32_t family, const std::vector<SocialPlayer>& players,
                                      const GameFamilies& families) const {
    const auto record = families.Find(family);
    const FamilyPost& post = familyPosts_.at(family);
    std::vector<std::string> officers;
    for (const GameFamilies::Member& member : record->members) {
        const SocialPlayer* known = FindSocialPlayer(players, member.id);
        if (member.role <= 1 && known) officers.push_back(Text::Format("{0}|{1}", known->level, known->name));
    }
    std::string line = Text::Format("cmf {0} {1} {2} {3} {4} 0 {5}", family, record->name, record->level,
                                    record->members.size(), post.published, officers.size());
    for (const std::string& officer : officers) line += " " + officer;
    return line + " 0 " + post.text;
}

std::string GameCommunity::GroupLine(std::int32_t leader, const std::vector<SocialPlayer>& players) const {
    const GroupPost& post = groupPosts_.at(leader);
    const SocialPlayer* known = FindSocialPlayer(players, leader);
    return Text::Format("cmg {0} {1} {2} {3} {4} 1 0 {5}", leader, known ? known->name : "?", post.activity, post.min,
                        post.max, post.text);
}

std::vector<std::int32_t> GameCommunity::Participants(const Thread& thread, const GameFamilies& families) const {
    std::vector<std::int32_t> who{thread.applicant};
    if (const auto record = families.Find(thread.family)) {
        for (const GameFamilies::Member& member : record->members) {
            if (member.role <= 1 && member.id != thread.applicant) who.push_back(member.id);
        }
    }
    return who;
}

std::string GameCommunity::ThreadLine(std::int64_t id, const std::vector<SocialPlayer>& players,
                                      const GameFamilies& families) const {
    const Thread& thread = threads_.at(id);
    const auto record = families.Find(thread.family);
    const SocialPlayer* applicant = FindSocialPlayer(players, thread.applicant);
    return Text::Format("cmt {0} {1} {2} {3} {4} 0 0 0 0", id, thread.family,
                        Text::UrlEscape(record ? record->name : "?"), thread.applicant,
                        Text::UrlEscape(applicant ? applicant->name : "?"));
}

void GameCommunity::ToSubscribers(std::int32_t sender, const std::string& line, SocialOutcome& outcome) const {
    for (const std::int32_t subscriber : subscribers_) {
        if (subscriber == sender) {
            outcome.reply.push_back(line);
        } else {
            outcome.others.emplace_back(subscriber, line);
        }
    }
}

SocialOutcome GameCommunity::Answer(const SocialPlayer& sender, const std::vector<SocialPlayer>& players,
                                    const GameFamilies& families, const std::string& packet) {
    const std::lock_guard lock(mutex_);
    SocialOutcome outcome;
    const auto fields = Text::SplitFields(packet);
    const std::string& header = fields[0];
    const auto family = families.FamilyOf(sender.id);
    const auto role = families.RoleOf(sender.id);
    const bool officer = role && *role <= 1;
    const auto own = [&] {
        const auto post = family ? familyPosts_.find(*family) : familyPosts_.end();
        outcome.reply.push_back(Text::Format("cmfown {0} {1} 0 {2}", officer ? 3 : 0,
                                             post == familyPosts_.end() ? 0 : 1,
                                             post == familyPosts_.end() ? "%20" : post->second.text));
        outcome.reply.push_back(Text::Format("cmgown {0} 1", groupPosts_.contains(sender.id) ? 1 : 0));
    };
    if (packet == "cmsub 1") {
        subscribers_.insert(sender.id);
        outcome.reply = {"cmrclr", "cmfclr", "cmgclr", "cmrown 0 0"};
        for (const auto& [id, post] : familyPosts_) {
            if (families.Find(id)) outcome.reply.push_back(FamilyLine(id, players, families));
        }
        for (const auto& [leader, post] : groupPosts_) outcome.reply.push_back(GroupLine(leader, players));
        own();
    } else if (packet == "cmsub 0") {
        subscribers_.erase(sender.id);
    } else if (header == "cmfpub" && fields.size() == 2 && officer) {
        familyPosts_[*family] = {++publications_, fields[1]};
        ToSubscribers(sender.id, FamilyLine(*family, players, families), outcome);
        own();
    } else if (packet == "cmfdel" && officer && familyPosts_.erase(*family)) {
        ToSubscribers(sender.id, Text::Format("cmfd {0}", *family), outcome);
        own();
    } else if (header == "cmgpub" && fields.size() == 5) {
        const auto activity = Text::TryParseInt(fields[1]);
        const auto min = Text::TryParseInt(fields[2]);
        const auto max = Text::TryParseInt(fields[3]);
        if (!activity || !min || !max || *activity < 0 || *activity > 2 || *min < 1 || *min > *max || *max > 99) {
            return outcome;
        }
        groupPosts_[sender.id] = {*activity, *min, *max, fields[4]};
        ToSubscribers(sender.id, GroupLine(sender.id, players), outcome);
        own();
    } else if (packet == "cmgdel" && groupPosts_.erase(sender.id)) {
        ToSubscribers(sender.id, Text::Format("cmgd {0}", sender.id), outcome);
        own();
    } else if (header == "cmtopen" && fields.size() == 2) {
        const auto wanted = Text::TryParseInt(fields[1]);
        if (!wanted || !familyPosts_.contains(*wanted) || family == wanted) return outcome;
        auto thread = std::find_if(threads_.begin(), threads_.end(), [&](const auto& entry) {
            return entry.second.family == *wanted && entry.second.applicant == sender.id;
        });
        if (thread == threads_.end()) thread = threads_.emplace(nextThread_++, Thread{*wanted, sender.id, {}}).first;
        const std::string line = ThreadLine(thread->first, players, families);
        for (const std::int32_t who : Participants(thread->second, families)) {
            if (who == sender.id) {
                outcome.reply.push_back(line);
            } else {
                outcome.others.emplace_back(who, line);
            }
        }
    } else if (packet == "cmtlist") {
        for (const auto& [id, thread] : threads_) {
            const auto who = Participants(thread, families);
            if (std::find(who.begin(), who.end(), sender.id) != who.end()) {
                outcome.reply.push_back(ThreadLine(id, players, families));
            }
        }
    } else if ((header == "cmthist" || header == "cmmsg") && fields.size() >= 2) {
        const auto id = Text::TryParseLong(fields[1]);
        const auto thread = id ? threads_.find(*id) : threads_.end();
        if (thread == threads_.end()) return outcome;
        const auto who = Participants(thread->second, families);
        if (std::find(who.begin(), who.end(), sender.id) == who.end()) return outcome;
        const auto message = [&](std::size_t index) {
            const auto& [author, text] = thread->second.messages[index];
            const SocialPlayer* known = FindSocialPlayer(players, author);
            return Text::Format("cmm {0} {1} {2} {3} 0 {4}", *id, static_cast<std::int64_t>(index) + 1, author,
                                Text::UrlEscape(known ? known->name : "?"), text);
        };
        if (header == "cmthist") {
            for (std::size_t i = 0; i < thread->second.messages.size(); ++i) outcome.reply.push_back(message(i));
        } else if (fields.size() == 3) {
            thread->second.messages.emplace_back(sender.id, fields[2]);
            const std::string line = message(thread->second.messages.size() - 1);
            for (const std::int32_t participant : who) {
                if (participant == sender.id) {
                    outcome.reply.push_back(line);
                } else {
                    outcome.others.emplace_back(participant, line);
                }
            }
        }
    }
    return outcome;
}

}  // namespace quorvel::testserver
