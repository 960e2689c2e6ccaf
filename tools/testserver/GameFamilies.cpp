/*
 * Keeps families in memory and answers the packets that found, change or read them. Answer looks
 * up the sender's family, picks a branch by the packet's text, changes the record and lets Tell
 * write fresh snapshots, with the sender's lines in the reply and the other members' lines in a
 * list by id. The public calls take one mutex for their whole run, and the private helpers expect
 * it to be held already. Online state, names and levels come from the player list passed in, so
 * the bots have to be part of that list to show up properly.
 */
#include "testserver/GameFamilies.h"

#include <algorithm>

#include "platform/core/Text.h"

namespace quorvel::testserver {
namespace {

constexpr std::string_view FoundCommand = "#glmk^";
// Has to stay as long as DeclinePrefix, because Answer cuts the family id out of both answers by
// this length.
constexpr std::string_view AcceptPrefix = "#gjoin^1^";
constexpr std::string_view DeclinePrefix = "#gjoin^2^";
// Bits of a role's permission mask, so they can be combined: a mask of 5 allows inviting and
// setting the notice but not removing.
constexpr std::int32_t InvitePermission = 1;
constexpr std::int32_t RemovePermission = 2;
constexpr std::int32_t NoticePermission = 4;

// Compares bytes against ASCII ranges, so the locale has no say and accented letters or spaces
// fail. The length is counted in bytes too.
bool FamilyName(std::string_view name) {
    return name.size() >= 4 && name.size() <= 14 && std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
           });
}

// An empty text would leave no field at all in a space-separated packet, so an escaped space holds
// its place.
std::string Escaped(std::string_view text) {
    return text.empty() ? std::string("%20") : Text::UrlEscape(text);
}

// The family's missions, achievements and bonuses with their badges (icon numbers 1 to 9 of the art tool),
// counted from what the family is.
std::string ProgressLine(const GameFamilies::FamilyRecord& family) {
    struct Step {
        int tab;
        int icon;
        std::int64_t count;
        std::int64_t goal;
        int reward;
        bool complete;
        const char* title;
        const char* description;
    };
    const auto members = static_cast<std::int64_t>(family.members.size());
    // The last four computed rows follow level and member count: ten members at level 1 complete
    // "Full hall", while "Growing family" stands at 1 of 5.
    const Step steps[] = {
        {0, 1, 3, 10, 500, false, "Hunt wolves", "Defeat ten wolves on the field together."},
        {0, 2, 10, 10, 300, true, "Gather herbs", "Bring ten herbs to the family hall."},
        {0, 3, 0, 5, 800, false, "Deliver letters", "Carry five letters from the Warden to the Innkeeper."},
        {1, 4, 1, 1, 0, true, "Founded", "The family was founded."},
        {1, 5, family.level, 5, 2000, family.level >= 5, "Growing family", "Raise the family to level 5."},
        {1, 6, members, 10, 1000, members >= 10, "Full hall", "Welcome ten members into the family."},
        {2, 7, 0, 0, 0, family.level >= 2, "Shared wisdom", "Members earn 5% more experience from level 2."},
        {2, 8, 0, 0, 0, family.level >= 3, "Family storage", "The family warehouse opens from level 3."},
        {2, 9, 0, 0, 0, false, "Treasury", "Every member's sales pay 1% into the family's gold from level 4."},
    };
    std::string line = Text::Format("fprogress 1 {0}", Escaped(family.notice));
    for (const Step& step : steps) {
        // The icon number is written twice, around the tab. The first row starts as
        // "1|0|1|3|10|500|0|0|", followed by its title. Titles and descriptions are escaped
        // because a raw space would split the entry.
        line += Text::Format(" {0}|{1}|{2}|{3}|{4}|{5}|0|{6}|{7}|0|{8}|0", step.icon, step.tab, step.icon, step.count,
                             step.goal, step.reward, step.complete ? 1 : 0, Text::UrlEscape(step.title),
                             Text::UrlEscape(step.description));
    }
    return line;
}

}  // namespace

// Walks every member of every family, and expects the caller to hold mutex_. A character is in one
// family at most, which the checks on founding and joining keep up, so the first hit is the
// answer. The pointer leads into the map and lasts until that family is erased.
GameFamilies::FamilyRecord* GameFamilies::FamilyOfLocked(std::int32_t player) {
    for (auto& [id, family] : families_) {
        for (const Member& member : family.members) {
            if (member.id == player) return &family;
        }
    }
    return nullptr;
}

std::optional<std::int32_t> GameFamilies::FamilyOf(std::int32_t player) const {
    const std::lock_guard lock(mutex_);
    // The cast only lets a const method use the shared lookup; nothing is changed through the
    // pointer.
    const auto* family = const_cast<GameFamilies*>(this)->FamilyOfLocked(player);
    return family ? std::optional(family->id) : std::nullopt;
}

std::optional<std::int32_t> GameFamilies::RoleOf(std::int32_t player) const {
    const std::lock_guard lock(mutex_);
    auto* family = const_cast<GameFamilies*>(this)->FamilyOfLocked(player);
    if (!family) return std::nullopt;
    for (const Member& member : family->members) {
        if (member.id == player) return member.role;
    }
    return std::nullopt;
}

// Returns a copy made under the lock, so the caller can read it while other threads go on changing
// the family.
std::optional<GameFamilies::FamilyRecord> GameFamilies::Find(std::int32_t family) const {
    const std::lock_guard lock(mutex_);
    const auto found = families_.find(family);
    return found == families_.end() ? std::nullopt : std::optional(found->second);
}

// The head passes without a look at the masks. Roles 1 to 3 use the entry one below their number,
// and any other role is refused before it can index outside the array. With the default masks an
// assistant may invite, remove and set the notice, a keeper may only invite and a plain member may
// do none of these.
bool GameFamilies::Allowed(const FamilyRecord& family, std::int32_t role, std::int32_t permission) {
    return role == 0 || (role >= 1 && role <= 3 && (family.permissions[role - 1] & permission) != 0);
}

std::string GameFamilies::Snapshot(const FamilyRecord& family, std::int32_t player,
                                   const std::vector<SocialPlayer>& players) {
    // The snapshot differs by reader, since it carries the reader's own role; someone who is not
    // on the list is shown as a plain member.
    std::int32_t role = 3;
    for (const Member& member : family.members) {
        if (member.id == player) role = member.role;
    }
    std::string line =
        Text::Format("fmanage {0} {1} {2} {3} {4} {5} {6} {7}", family.id, family.level, family.xp, role,
                     family.permissions[0], family.permissions[1], family.permissions[2], Text::UrlEscape(family.name));
    for (const Member& member : family.members) {
        // A member missing from the player list is still written, as an offline "?" of level 1 and
        // class 0, so the list stays complete.
        const SocialPlayer* known = FindSocialPlayer(players, member.id);
        line += Text::Format(" m|{0}|{1}|{2}|{3}|{4}|0|{5}|{6}", member.id, member.role, known ? known->level : 1,
                             known ? known->classId : 0, known && known->online ? 1 : 0,
                             Text::UrlEscape(known ? known->name : "?"), Text::UrlEscape(member.message));
    }
    // Entries were escaped when they were stamped, so each is a single word and can be appended as
    // it is.
    for (const std::string& entry : family.history) line += " " + entry;
    return line;
}

std::string GameFamilies::Roster(const FamilyRecord& family, const std::vector<SocialPlayer>& players) {
    // Rank codes as the plain roster writes them: 0 head, 1 assistant, 3 keeper, 6 member.
    constexpr std::int32_t Ranks[] = {0, 1, 3, 6};
    std::string line = "gmbr";
    for (const Member& member : family.members) {
        const SocialPlayer* known = FindSocialPlayer(players, member.id);
        // The clamp keeps the index inside Ranks. A keeper's role 2 becomes rank 3 and a member's
        // role 3 becomes rank 6.
        line += Text::Format(" {0}|{1}|0|0|{2}|{3}|0|{4}", member.id, Ranks[std::clamp(member.role, 0, 3)],
                             known ? known->level : 1, known ? known->classId : 0, known ? known->name : "?");
    }
    return line;
}

std::string GameFamilies::Messages(const FamilyRecord& family) {
    std::string line = "gmsg";
    for (const Member& member : family.members) {
        // Spaces travel as vertical tabs inside the space-separated packet.
        std::string message = member.message;
        std::replace(message.begin(), message.end(), ' ', '\v');
        // Members without a message are left out. If nobody has one, the result is empty and Tell
        // sends no "gmsg" line at all.
        if (!message.empty()) line += Text::Format(" {0}|{1}", member.id, message);
    }
    return line == "gmsg" ? std::string() : line;
}

// Builds the lines anew for each reader, because the snapshot holds that reader's role. A sender
// who is no longer a member gets nothing here, so the leave branch writes its own reply.
void GameFamilies::Tell(const FamilyRecord& family, const std::vector<SocialPlayer>& players, std::int32_t sender,
                        SocialOutcome& outcome) {
    for (const Member& member : family.members) {
        const SocialPlayer* known = FindSocialPlayer(players, member.id);
        // Ids from FirstBot upwards are bots; they may count as online but have no connection to
        // receive a line.
        if (!known || !known->online || member.id >= FirstBot) continue;
        std::vector<std::string> lines{Snapshot(family, member.id, players)};
        if (std::string messages = Messages(family); !messages.empty()) lines.push_back(std::move(messages));
        for (std::string& line : lines) {
            if (member.id == sender) {
                outcome.reply.push_back(std::move(line));
            } else {
                outcome.others.emplace_back(member.id, std::move(line));
            }
        }
    }
}

// The player list is taken by value because the new bot is added to it; without that the snapshots
// would show the bot as "?".
std::optional<SocialOutcome> GameFamilies::AddBot(const std::string& name, const std::vector<std::int32_t>& present,
                                                  std::vector<SocialPlayer> players) {
    const std::lock_guard lock(mutex_);
    // The order of `present` decides which family gets the bot: characters without a family are
    // passed over and the first one with a family ends the search.
    for (const std::int32_t player : present) {
        FamilyRecord* family = FamilyOfLocked(player);
        if (!family) continue;
        // Entries are never removed from bots_, not even when a bot is dismissed or its family
        // disbands, so its size gives an unused id each time.
        const auto id = FirstBot + static_cast<std::int32_t>(bots_.size());
        // The numbers derive from the id, so they repeat from run to run: bot 800001 gets 11 and 1
        // and is online, bot 800002 gets 12 and 2 and is offline.
        bots_.push_back({id, name, 10 + id % 40, id % 5, id % 2 == 1});
        players.push_back(bots_.back());
        family->members.push_back({id, 3, {}});
        SocialOutcome outcome;
        Tell(*family, players, 0, outcome);
        return outcome;
    }
    return std::nullopt;
}

std::vector<SocialPlayer> GameFamilies::Bots() const {
    const std::lock_guard lock(mutex_);
    return bots_;
}

std::vector<std::string> GameFamilies::Enter(std::int32_t player, const std::vector<SocialPlayer>& players) {
    const std::lock_guard lock(mutex_);
    const FamilyRecord* family = FamilyOfLocked(player);
    if (!family) return {};
    SocialOutcome outcome;
    // Tell writes lines for the whole family, but only the entering character's share is returned;
    // the others have seen no change. The character must be marked online in `players` to get
    // anything.
    Tell(*family, players, player, outcome);
    return outcome.reply;
}

SocialOutcome GameFamilies::Answer(const SocialPlayer& sender, const std::vector<SocialPlayer>& players,
                                   const std::string& packet, std::int64_t now) {
    const std::lock_guard lock(mutex_);
    SocialOutcome outcome;
    FamilyRecord* family = FamilyOfLocked(sender.id);
    const auto fields = Text::SplitFields(packet);
    const std::string& header = fields[0];
    // Reads `family` at the time of the call, so it follows a later assignment. The pointer goes
    // into the member vector and must not be kept across a join or removal.
    const auto own = [&]() -> Member* {
        if (!family) return nullptr;
        for (Member& member : family->members) {
            if (member.id == sender.id) return &member;
        }
        return nullptr;
    };
    // Writes to whatever `family` points at, so the branches for founding and joining set it
    // before they stamp. Escaping keeps the actor and the text free of the separators.
    const auto stamp = [&](const std::string& actor, const std::string& text) {
        family->history.push_back(Text::Format("h|{0}|{1}|{2}", now, Text::UrlEscape(actor), Text::UrlEscape(text)));
    };
    if (packet.starts_with(FoundCommand)) {
        const std::string name = packet.substr(FoundCommand.size());
        // The comparison is exact, so names that differ only in case count as different.
        const bool taken = std::any_of(families_.begin(), families_.end(),
                                       [&](const auto& entry) { return entry.second.name == name; });
        if (family || !FamilyName(name) || taken) {
            outcome.reply.push_back("info That family name cannot be used.");
            return outcome;
        }
        FamilyRecord made;
        // Ids are not reused after a family disbands, so an old invitation can't open the door to
        // a newer family.
        made.id = nextId_++;
        made.name = name;
        made.members.push_back({sender.id, 0, {}});
        // A map entry keeps its address when others are added or erased, so the pointer can serve
        // the stamp and Tell below.
        family = &families_.emplace(made.id, std::move(made)).first->second;
        stamp(sender.name, "founded_the_family");
        Tell(*family, players, sender.id, outcome);
    } else if (header == "%Familyinvite" && fields.size() == 2 && family &&
               Allowed(*family, own()->role, InvitePermission)) {
        const SocialPlayer* invited = FindSocialPlayer(players, fields[1]);
        if (!invited || !invited->online || FamilyOfLocked(invited->id)) {
            outcome.reply.push_back("info That character cannot be invited.");
            return outcome;
        }
        // A character has one open invitation at a time; a newer one replaces the older, whose
        // buttons then do nothing.
        invitations_[invited->id] = family->id;
        // For family 7 the two buttons send "#gjoin^1^7" and "#gjoin^2^7", which come back to the
        // next branch.
        outcome.others.emplace_back(invited->id, Text::Format("dlgi {0}{1} {2}{1} FAMILY_JOIN_REQUEST {3}",
                                                              AcceptPrefix, family->id, DeclinePrefix, sender.name));
    } else if (packet.starts_with(AcceptPrefix) || packet.starts_with(DeclinePrefix)) {
        const auto id = Text::TryParseInt(std::string_view(packet).substr(AcceptPrefix.size()));
        const auto invited = invitations_.find(sender.id);
        // The id in the packet must match the recorded invitation, so nobody joins by making up a
        // number.
        if (!id || invited == invitations_.end() || invited->second != *id) return outcome;
        // Any matching answer uses up the invitation, also when the join then fails because the
        // sender has a family by now or the inviting one is gone.
        invitations_.erase(invited);
        const auto joined = families_.find(*id);
        if (packet.starts_with(DeclinePrefix) || family || joined == families_.end()) return outcome;
        joined->second.members.push_back({sender.id, 3, {}});
        family = &joined->second;
        stamp(sender.name, "joined_the_family");
        Tell(*family, players, sender.id, outcome);
    } else if (!family) {
        // From here on the sender has a family, so own() finds its entry and can be dereferenced
        // without a test.
        return outcome;
    } else if (header == "fmg" && fields.size() == 3 && own()->role == 0) {
        const auto role = Text::TryParseInt(fields[1]);
        const auto id = Text::TryParseInt(fields[2]);
        const auto target = std::find_if(family->members.begin(), family->members.end(),
                                         [&](const Member& m) { return id && m.id == *id; });
        const auto assistants =
            std::count_if(family->members.begin(), family->members.end(), [](const Member& m) { return m.role == 1; });
        // Naming a third assistant is refused, but giving role 1 to someone who has it already
        // passes. The head can't be the target, so it can't drop its own role without a successor.
        if (!role || *role < 0 || *role > 3 || target == family->members.end() || target->id == sender.id ||
            (*role == 1 && target->role != 1 && assistants >= 2)) {
            return outcome;
        }
        // A handover changes both entries, which leaves the family with exactly one head.
        if (*role == 0) own()->role = 1;
        target->role = *role;
        const SocialPlayer* named = FindSocialPlayer(players, target->id);
        // History texts are words, "_" between them; the client shows them with spaces.
        constexpr const char* Became[] = {"became_head", "became_assistant", "became_keeper", "became_member"};
        stamp(named ? named->name : "?", Became[*role]);
        Tell(*family, players, sender.id, outcome);
    } else if (header == "%Familydismiss" && fields.size() == 2 && Allowed(*family, own()->role, RemovePermission)) {
        const SocialPlayer* named = FindSocialPlayer(players, fields[1]);
        const std::int32_t role = own()->role;
        const auto target = std::find_if(family->members.begin(), family->members.end(),
                                         [&](const Member& m) { return named && m.id == named->id; });
        // A higher number is a lower rank, so the target's number must be greater: an assistant
        // can dismiss a keeper but neither another assistant nor the head, and nobody can dismiss
        // themselves.
        if (target == family->members.end() || target->role <= role) return outcome;
        // The id is copied out because the erase ends the iterator. The dismissed character needs
        // its own line below, as Tell reaches only those still on the list.
        const std::int32_t removed = target->id;
        family->members.erase(target);
        stamp(named->name, "was_dismissed");
        outcome.others.emplace_back(removed, "fmanage 0");
        Tell(*family, players, sender.id, outcome);
    } else if ((header == "%Familyleave" && own()->role != 0) || (packet == "#glrm^1" && own()->role == 0)) {
        const bool disband = packet == "#glrm^1";
        // Taking the sender out first keeps it from being told a second time by the loops below,
        // and own() finds nothing after this point.
        std::erase_if(family->members, [&](const Member& m) { return m.id == sender.id; });
        outcome.reply.push_back("fmanage 0");
        if (disband) {
            for (const Member& member : family->members) outcome.others.emplace_back(member.id, "fmanage 0");
            // The erase comes last because the loop above still reads the members, and `family`
            // must not be used afterwards. Open invitations may stay behind; they fail when their
            // family is looked up.
            families_.erase(family->id);
        } else {
            stamp(sender.name, "left_the_family");
            Tell(*family, players, sender.id, outcome);
        }
    } else if (header == "family_notice" && fields.size() == 2 && Allowed(*family, own()->role, NoticePermission)) {
        // A notice of blanks becomes empty here and goes out as the placeholder that Escaped
        // writes.
        family->notice = std::string(Text::TrimAscii(Text::UrlUnescape(fields[1])));
        outcome.reply.push_back(Text::Format("fprogress 1 {0}", Escaped(family->notice)));
        for (const Member& member : family->members) {
            if (member.id != sender.id) outcome.others.emplace_back(member.id, outcome.reply.back());
        }
    } else if (header == "family_sentence" && fields.size() == 2) {
        // Any member may set their own message; an empty text clears it, and Messages then leaves
        // that member out.
        own()->message = std::string(Text::TrimAscii(Text::UrlUnescape(fields[1])));
        Tell(*family, players, sender.id, outcome);
    } else if (header == "family_permissions" && fields.size() == 4 && own()->role == 0) {
        // The three fields belong to roles 1, 2 and 3 in turn, cut to the low eight bits.
        // "family_permissions 7 1 0" lets assistants invite, remove and set the notice, keepers
        // invite and members do nothing.
        for (int i = 0; i < 3; ++i) family->permissions[i] = Text::ParseInt(fields[1 + i]) & 0xFF;
        Tell(*family, players, sender.id, outcome);
    } else if (packet == "glist 0 0") {
        outcome.reply.push_back(Roster(*family, players));
    } else if (packet == "family_progress") {
        outcome.reply.push_back(ProgressLine(*family));
    }
    // A packet that no branch takes, or one the sender's role does not allow, ends here with an
    // empty outcome and no change.
    return outcome;
}

}  // namespace quorvel::testserver
