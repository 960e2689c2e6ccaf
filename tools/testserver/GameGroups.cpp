/*
 * Turns character packets, console commands, felled monsters and the passing of time into lists of
 * (player id, line) pairs. Each entry point starts an empty list and hands it by reference to its
 * helpers, which append to it, so the order of the calls is the order of the lines. Bots sit in
 * the same member lists as characters and are told apart by a lookup in bots_, which keeps lines
 * from being addressed to them. Parties, the raid, duels and the arena round keep separate state:
 * a raid's bots walk and fight in Tick only if they are also in a party.
 */
#include "testserver/GameGroups.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/Text.h"
#include "testserver/GameWorld.h"

namespace quorvel::testserver {

namespace {

// 900000, one below the first id nextBot_ gives out; those ids only count up, so no other bot can
// get it. It has no entry in bots_, which is why Name, Fighter and EndDuel test for it by id.
constexpr std::int32_t DuelBot = GameGroups::FirstBot - 1;
// A family's seats in an arena round.
constexpr std::size_t ArenaSeats = 6;
// The buff cards a fighting bot goes through (all in the party icon catalog).
constexpr std::int32_t BotBuffs[] = {1, 2, 3, 4};

// A space parts the fields of a packet, so a name that held one would shift the fields after it:
// "Red Fox" travels as "Red^Fox".
std::string Wire(std::string name) {
    std::ranges::replace(name, ' ', '^');
    return name;
}

// The arena packets escape names as URIs do.
std::string Escaped(std::string name) {
    // Names come here in the caret form that Name returns. The carets become spaces again first,
    // or the caret itself would be escaped.
    std::ranges::replace(name, '^', ' ');
    return Text::UrlEscape(name);
}

}  // namespace

// Bots come first, then the duel bot, then the names_ callback. An unset callback or an empty name
// gives a placeholder such as "P12", so the field is not left blank. Bot names skip Wire because
// they come from a split command line or from literals without spaces.
std::string GameGroups::Name(std::int32_t id) const {
    if (const auto bot = bots_.find(id); bot != bots_.end()) return bot->second.name;
    if (id == DuelBot) return "Sparring^Golem";
    const std::string name = names_ ? names_(id) : std::string();
    return name.empty() ? Text::Format("P{0}", id) : Wire(name);
}

// Returns a copy, so a caller can go on reading the members while Remove changes or erases the
// stored party.
std::optional<GameGroups::Party> GameGroups::PartyOf(std::int32_t member) const {
    for (const auto& [id, party] : parties_) {
        if (std::ranges::find(party.members, member) != party.members.end()) return party;
    }
    return std::nullopt;
}

// Finds the party that holds `leader`, whether or not it leads there, and makes a new one only
// when there is none. The result is a reference into the map, since Join must change the stored
// party; std::map keeps it valid when other parties are added.
GameGroups::Party& GameGroups::Form(std::int32_t leader) {
    for (auto& [id, party] : parties_) {
        if (std::ranges::find(party.members, leader) != party.members.end()) return party;
    }
    const std::int32_t id = nextParty_++;
    return parties_[id] = Party{id, {leader}};
}

std::string GameGroups::RosterEntry(std::int32_t member) const {
    const auto bot = bots_.find(member);
    const std::int32_t level = bot != bots_.end() ? bot->second.level : 30;
    const std::int32_t characterClass = bot != bots_.end() ? bot->second.characterClass : 0;
    // The doubled braces leave the literal text "{slot}" in the entry. The slot depends on who
    // reads the roster, so Tell fills it in for each receiver.
    return Text::Format("1|{0}|{{slot}}|{1}|{2}|0|0|{3}", member, level, Name(member), characterClass);
}

void GameGroups::Tell(const Party& party, Lines& out) const {
    for (const std::int32_t to : party.members) {
        if (bots_.contains(to)) continue;
        std::string index = Text::Format("pidx {0}", party.id);
        // The index lists the characters only, the leader first.
        std::size_t listed = 0;
        for (const std::int32_t member : party.members) {
            // At most three members are listed. The front member passes even when it is a bot,
            // which happens when the leading character leaves {A, bot, B}.
            if (listed < 3 && (member == to || member == party.members.front() || !bots_.contains(member))) {
                index += Text::Format(" 1.{0}", member);
                ++listed;
            }
        }
        out.emplace_back(to, index);
        std::vector<std::string> entries;
        std::int32_t slot = 1;
        for (const std::int32_t member : party.members) {
            // The receiver is left out of its own roster, and the slots stop at 4. They follow the
            // member order, and Tick counts them the same way for "pst"; a change to one needs the
            // same change in the other.
            if (member == to || slot > 4) continue;
            std::string entry = RosterEntry(member);
            // 6 is the length of "{slot}". The first match is the placeholder, as only numbers
            // stand before it.
            entry.replace(entry.find("{slot}"), 6, std::to_string(slot++));
            entries.push_back(std::move(entry));
        }
        std::string roster = Text::Format("pinit {0}", entries.size());
        for (const std::string& entry : entries) roster += " " + entry;
        out.emplace_back(to, roster);
    }
}

void GameGroups::Join(Party& party, std::int32_t member, Lines& out) {
    // A member already in the party is not added twice, but the party is told again either way.
    if (std::ranges::find(party.members, member) == party.members.end()) party.members.push_back(member);
    Tell(party, out);
}

// Takes the member out of the first party that holds it and does nothing when there is none, so a
// repeated call has no effect. A removed bot keeps its entry in bots_ and can be invited again.
void GameGroups::Remove(std::int32_t member, Lines& out) {
    for (auto at = parties_.begin(); at != parties_.end(); ++at) {
        Party& party = at->second;
        if (std::erase(party.members, member) == 0) continue;
        if (const auto bot = bots_.find(member); bot != bots_.end()) {
            Hide(bot->second, out);
        } else {
            out.emplace_back(member, Text::Format("pidx -1 1.{0}", member));
            out.emplace_back(member, "pinit 0");
            // The party's bots no longer walk beside one who left it.
            for (const std::int32_t rest : party.members) {
                if (const auto other = bots_.find(rest); other != bots_.end() && other->second.shownTo.erase(member)) {
                    out.emplace_back(member, Text::Format("out 1 {0}", rest));
                }
            }
        }
        const bool characters =
            std::ranges::any_of(party.members, [this](std::int32_t m) { return !bots_.contains(m); });
        // A party ends when only bots or a single member remain. {A, bot} without A ends, {A, B}
        // without B ends, and {A, B, bot} without A goes on with B in front as the leader.
        if (!characters || party.members.size() < 2) {
            for (const std::int32_t rest : party.members) {
                if (const auto bot = bots_.find(rest); bot != bots_.end()) {
                    Hide(bot->second, out);
                } else {
                    out.emplace_back(rest, Text::Format("pidx -1 1.{0}", rest));
                    out.emplace_back(rest, "pinit 0");
                }
            }
            // `party` refers to this entry, so it is erased only after its members are told. The
            // iterator is invalid from here on, and the return below keeps the loop from advancing
            // it.
            parties_.erase(at);
        } else {
            Tell(party, out);
        }
        return;
    }
}

// At most one branch runs for a packet. Several test the state together with the header, so a
// packet that comes at the wrong time, such as "duel_join" from someone already fighting, matches
// no branch and gives an empty list.
GameGroups::Lines GameGroups::Answer(std::int32_t player, const std::string& packet) {
    const auto fields = Text::SplitFields(packet);
    const std::string& header = fields[0];
    Lines out;
    if (header == "pjoin" && fields.size() == 3 && fields[1] == "0") {
        const auto id = Text::TryParseInt(fields[2]);
        if (id && bots_.contains(*id) && !PartyOf(*id)) Join(Form(player), *id, out);
        // A character is asked rather than added. Both replies in the dialog carry the inviter's
        // id, so the accepting one comes back as "#pjoin^3^{inviter}" and is handled by the next
        // branch.
        if (id && !bots_.contains(*id) && *id != player) {
            out.emplace_back(
                *id, Text::Format("dlgi #pjoin^3^{0} #pjoin^4^{0} 233 PARTY_JOIN_REQUEST {1}", player, Name(player)));
        }
    } else if (header.starts_with("#pjoin^3^")) {
        // "#pjoin^3^" is nine characters long and the inviter's id follows. "#pjoin^3^12" sent by
        // 15 puts 15 into the party of 12, which is formed at this moment if 12 has none.
        const auto id = Text::TryParseInt(header.substr(9));
        if (id && *id != player) Join(Form(*id), player, out);
    } else if (header == "pleave") {
        Remove(player, out);
    } else if (header == "pcl" && fields.size() == 3) {
        const auto party = PartyOf(player);
        if (!party || party->members.front() != player) return out;
        if (fields[1] == "1") {
            // Walks the copy from PartyOf, because Remove edits the stored list. With 12, 15 and
            // 20: removing 12 leaves two, removing 15 dissolves the party and tells 20, and the
            // last call finds nothing to do.
            for (const std::int32_t member : party->members) Remove(member, out);
        } else if (fields[1] == "0") {
            if (const auto id = Text::TryParseInt(fields[2]); id && *id != player) Remove(*id, out);
        } else if (fields[1] == "2") {
            Tell(*party, out);
        }
    } else if (header == "psl") {
        if (const auto party = PartyOf(player)) Tell(*party, out);
    } else if (header == "mkraid" && !raid_.empty() && raid_.front() == player && !raidRunning_) {
        StartRaid(out);
    } else if (header == "rdready" && !raid_.empty() && !raidRunning_) {
        if (fields.size() == 2 && fields[1] == "0" && raid_.front() == player) {
            // The new number makes late answers to an earlier check fail the comparison below. In
            // readiness_ 0 means no answer yet, 1 ready and 2 not ready; bots start at 1.
            ++raidCheck_;
            readiness_.clear();
            for (const std::int32_t member : raid_) readiness_[member] = bots_.contains(member) ? 1 : 0;
        } else if (fields.size() == 4 && fields[1] == "1" && fields[2] == std::to_string(raidCheck_)) {
            readiness_[player] = fields[3] == "1" ? 1 : 2;
        } else {
            return out;
        }
        std::string ready = Text::Format("rdready {0} 1", raidCheck_);
        for (const std::int32_t member : raid_) ready += Text::Format(" {0}.{1}", member, readiness_[member]);
        for (const std::int32_t member : raid_) {
            if (bots_.contains(member)) continue;
            out.emplace_back(member, ready);
            // Each accepted answer sends the whole state again, and with it the question to those
            // still at 0. The leader, who started the check, is not asked.
            if (member != raid_.front() && readiness_[member] == 0) {
                out.emplace_back(member, Text::Format("rdask 1 {0} 0 {1}", raidCheck_, raid_.size()));
            }
        }
    } else if (header == "rd" && fields.size() == 2 && fields[1] == "2") {
        if (std::erase(raid_, player) > 0) {
            out.emplace_back(player, "raid 1 0");
            TellRaid(out);
        }
        // Going back does not depend on still being in raid_. Only StartRaid writes these entries,
        // so a character who leaves before any start is not moved.
        if (const auto back = raidReturns_.find(player); back != raidReturns_.end()) {
            for (std::string& line : world_.ChangeMap(player, back->second.mapId, back->second.x, back->second.y)) {
                out.emplace_back(player, std::move(line));
            }
            // Used up once, so a second "rd 2" does not move the character again.
            raidReturns_.erase(back);
        }
    } else if (header == "duel_open") {
        out.emplace_back(
            player, Text::Format("duel_state {0} 1", duels_.contains(player)                                     ? 2
                                                     : std::ranges::find(duelQueue_, player) != duelQueue_.end() ? 1
                                                                                                                 : 0));
        std::string matches = "duel_matches";
        std::int32_t match = 1;
        for (const auto& [first, second] : duels_) {
            // duels_ holds a pair in both directions, and this prints it once: 12 against 15
            // passes at key 12 and fails at key 15.
            if (first < second || second == DuelBot) {
                matches += Text::Format(" {0}|{1}|{2}", match++, Escaped(Name(first)), Escaped(Name(second)));
            }
        }
        out.emplace_back(player, matches);
    } else if (header == "duel_join" && !duels_.contains(player)) {
        if (std::ranges::find(duelQueue_, player) == duelQueue_.end()) duelQueue_.push_back(player);
        out.emplace_back(player, "duel_state 1 1");
        // The second to join empties the queue again, so at most one character waits between
        // calls. The one who completes a pair gets "duel_state 1 1" first and "duel_state 2 1"
        // after it.
        if (duelQueue_.size() >= 2) {
            const std::int32_t first = duelQueue_[0];
            const std::int32_t second = duelQueue_[1];
            duelQueue_.erase(duelQueue_.begin(), duelQueue_.begin() + 2);
            duels_[first] = second;
            duels_[second] = first;
            out.emplace_back(first, "duel_state 2 1");
            out.emplace_back(second, "duel_state 2 1");
        }
    } else if (header == "guri" && fields.size() == 2 && (fields[1] == "507" || fields[1] == "5071") && arenaOpen_) {
        const bool seated = std::ranges::find(arenaSeats_, player) != arenaSeats_.end();
        // Bo holds one of the six seats, which leaves five. With four seated, 4 + 1 < 6 lets a
        // fifth in; with five, 6 < 6 fails. The lobby is sent below in either case, so a refused
        // player sees the seats as they are.
        if (fields[1] == "507" && !seated && arenaSeats_.size() + 1 < ArenaSeats) arenaSeats_.push_back(player);
        if (fields[1] == "5071") std::erase(arenaSeats_, player);
        out.emplace_back(player, ArenaLobby(player, false));
    } else if (header == "duel_leave") {
        if (std::erase(duelQueue_, player) > 0) out.emplace_back(player, "duel_state 0 1");
        // EndDuel wants the winner, so the opponent of the one who leaves is passed. It takes the
        // id by value, so erasing the entry it was read from does not disturb it.
        if (const auto found = duels_.find(player); found != duels_.end()) EndDuel(found->second, out);
    }
    return out;
}

GameGroups::Lines GameGroups::Relay(std::int32_t player, const std::vector<std::string>& answer) const {
    Lines out;
    const auto party = PartyOf(player);
    // Answers with another header, an empty answer and a player without a party all give no lines,
    // so the caller need not sort them out first.
    if (!party || answer.empty() || !answer.front().starts_with("party_ping ")) return out;
    for (const std::int32_t member : party->members) {
        if (member != player && !bots_.contains(member)) out.emplace_back(member, answer.front());
    }
    return out;
}

GameGroups::Lines GameGroups::Tick(double now) {
    Lines out;
    // `now` is in seconds: after a run at 10.0, calls before 11.0 return nothing. A long gap is
    // followed by one step, not by one for each second missed.
    if (now < nextTick_) return out;
    nextTick_ = now + 1;
    for (const auto& [id, party] : parties_) {
        std::size_t place = 0;
        for (const std::int32_t member : party.members) {
            const auto bot = bots_.find(member);
            if (bot == bots_.end()) continue;
            Bot& fighter = bot->second;
            // `place` counts the bots alone, so the first bot takes the nearest column however
            // many characters stand before it in the party.
            Walk(party, fighter, place++, out);
            // A fight takes a tenth of its health and a twentieth of its mana; it stands up again when down.
            fighter.hp = fighter.hp <= 10 ? 100 : fighter.hp - 10;
            fighter.mp = fighter.mp <= 5 ? 100 : fighter.mp - 5;
            // Takes the first one to four cards. Health 90 gives 9 % 4 = 1 and so two cards, 80
            // gives one, 70 gives four. The remainder keeps the end inside the four-card array.
            fighter.buffs.assign(std::begin(BotBuffs), std::begin(BotBuffs) + 1 + (fighter.hp / 10) % 4);
            for (const std::int32_t to : party.members) {
                if (bots_.contains(to)) continue;
                // The bot's slot as `to` sees the roster: the members but `to`, in order.
                std::int32_t seen = 1;
                // For the members A, bot1, B, bot2, the slot of bot2 is 3 for A (after bot1 and B)
                // and 3 for B (after A and bot1), as in the roster from Tell.
                for (const std::int32_t other : party.members) {
                    if (other == member) break;
                    if (other != to) ++seen;
                }
                std::string line = Text::Format("pst 1 {0} {1} {2} {3} 0 0", member, seen, fighter.hp, fighter.mp);
                for (const std::int32_t card : fighter.buffs) line += Text::Format(" {0}", card);
                out.emplace_back(to, line);
            }
        }
    }
    if (raidRunning_ && bossHealth_ > 0) {
        // Each step takes 1,500,000, and the floor of 1 is reached at the twentieth. Time alone
        // therefore never fells the boss: the value drops to 0 only in EndRaid, and TellObjectives
        // reads anything above 0 as a boss still standing.
        bossHealth_ = std::max<std::int64_t>(bossHealth_ - BossHealth / 20, 1);
        for (const std::int32_t member : raid_) {
            if (!bots_.contains(member)) {
                out.emplace_back(member, Text::Format("rboss 0 1 {0} {1} {2}", bossHealth_, BossHealth, BossMonster));
            }
        }
    }
    return out;
}

GameGroups::Lines GameGroups::JoinRaid(std::int32_t player) {
    Lines out;
    if (raid_.empty() || raidRunning_ || raid_.size() >= RaidCapacity ||
        std::ranges::find(raid_, player) != raid_.end()) {
        return out;
    }
    raid_.push_back(player);
    TellRaid(out);
    return out;
}

void GameGroups::Walk(const Party& party, Bot& bot, std::size_t place, Lines& out) {
    std::optional<WorldActor> lead;
    for (const std::int32_t member : party.members) {
        // The assignment inside the test keeps the first character that the world finds. If it
        // finds none, the bot stays as it is and nobody is told anything.
        if (!bots_.contains(member) && (lead = world_.Find(1, member))) break;
    }
    if (!lead) return;
    // It paces one cell a second between two cells beside its lead, each bot of the party a column farther out;
    // it joins a lead gone to another map or out of reach at once.
    ++bot.stride;
    // The row alternates between one below and one above the lead's y, while the bot covers one
    // cell a tick. Beside a lead standing at y 10 on open ground it goes to 9, then to 10 on its
    // way to 11, then back to 9.
    const auto [wantX, wantY] = world_.NearestOpen(lead->mapId, lead->x + 1 + static_cast<std::int32_t>(place),
                                                   lead->y + (bot.stride % 2 == 0 ? 1 : -1));
    bool moved = false;
    // Successive targets lie two rows apart, so a distance of 2 must still be walked. A limit of 1
    // would turn the pacing into jumps.
    if (bot.mapId != lead->mapId || std::abs(bot.x - wantX) > 2 || std::abs(bot.y - wantY) > 2) {
        // Must run before the position changes: it tells those who saw the bot that it is gone,
        // and the emptied shownTo makes the loop below spawn it at the new cell.
        Hide(bot, out);
        bot.mapId = lead->mapId;
        bot.x = wantX;
        bot.y = wantY;
    } else {
        // Each comparison counts as 0 or 1, so an axis changes by one at most: from x 10 towards
        // 12 this is 10 + 1 - 0 = 11. If the cell reached is not walkable, the bot stands still
        // for this tick and no "mv" goes out.
        const std::int32_t toX = bot.x + (wantX > bot.x) - (wantX < bot.x);
        const std::int32_t toY = bot.y + (wantY > bot.y) - (wantY < bot.y);
        moved = (toX != bot.x || toY != bot.y) && world_.Walkable(bot.mapId, toX, toY);
        if (moved) {
            bot.x = toX;
            bot.y = toY;
        }
    }
    const WorldActor actor{.type = 1, .id = bot.id, .mapId = bot.mapId, .x = bot.x, .y = bot.y, .name = bot.name};
    LobbyCharacterRecord look;
    look.classId = bot.characterClass;
    look.gender = bot.gender;
    for (const std::int32_t member : party.members) {
        if (bots_.contains(member)) continue;
        const auto at = world_.Find(1, member);
        if (!at || at->mapId != bot.mapId) {
            // A client forgets a map's actors when it leaves the map.
            bot.shownTo.erase(member);
        } else if (bot.shownTo.insert(member).second) {
            out.emplace_back(member, GameWorld::SpawnPacket(actor, &look));
        } else if (moved) {
            out.emplace_back(member,
                             Text::Format("mv 1 {0} {1} {2} {3}", bot.id, bot.x, bot.y, GameWorld::PlayerSpeed));
        }
    }
}

// shownTo is the record of whose client still displays the bot. Clearing it means a second call
// sends nothing and the next Walk spawns the bot anew.
void GameGroups::Hide(Bot& bot, Lines& out) {
    for (const std::int32_t member : bot.shownTo) out.emplace_back(member, Text::Format("out 1 {0}", bot.id));
    bot.shownTo.clear();
}

// Builds both lists once, bots included, and sends the same text to each character. The last line
// depends on raidRunning_, so a caller that changes the flag must do so before this call.
void GameGroups::TellRaid(Lines& out) const {
    std::string members = "raid 0";
    std::string roster = "rdlst 1 2 3";
    for (const std::int32_t member : raid_) {
        members += Text::Format(" {0}", member);
        const auto bot = bots_.find(member);
        const std::int32_t characterClass = bot != bots_.end() ? bot->second.characterClass : 0;
        roster += Text::Format(" 40.0.{0}.0.{1}.0.{2}", characterClass, Name(member), member);
    }
    for (const std::int32_t member : raid_) {
        if (bots_.contains(member)) continue;
        out.emplace_back(member, members);
        out.emplace_back(member, Text::Format("raid 2 {0}", raid_.front()));
        out.emplace_back(member, roster);
        out.emplace_back(member, raidRunning_ ? "raid 5 1" : "raid 4");
    }
}

void GameGroups::StartRaid(Lines& out) {
    raidRunning_ = true;
    bossHealth_ = BossHealth;
    guardsLeft_ = static_cast<std::int32_t>(std::size(RaidGuards));
    const mapgen::GeneratedMap crypt = mapgen::GenerateMap(mapgen::RaidMapId);
    for (const std::int32_t member : raid_) {
        if (bots_.contains(member)) continue;
        // Read before ChangeMap, after which the character already stands in the crypt. One who is
        // there at the start keeps the return place noted earlier, if there is one; storing the
        // crypt would make "rd 2" lead back into it.
        if (const auto at = world_.Find(1, member); at && at->mapId != mapgen::RaidMapId) {
            raidReturns_.insert_or_assign(member, *at);
        }
        for (std::string& line : world_.ChangeMap(member, mapgen::RaidMapId, crypt.spawnX, crypt.spawnY)) {
            out.emplace_back(member, std::move(line));
        }
        out.emplace_back(member, "raid 5 1");
        out.emplace_back(member, Text::Format("rdinfo {0} {1}", RaidIcon, RaidName));
        out.emplace_back(member, Text::Format("rboss 0 1 {0} {0} {1}", BossHealth, BossMonster));
        out.emplace_back(member, Text::Format("evnt 1 0 {0} {0}", RaidSeconds * 10));
    }
    // Reads guardsLeft_ and bossHealth_, so both are set at the top. At the start it reports 3
    // monsters with 3 left.
    TellObjectives(out);
}

void GameGroups::TellObjectives(Lines& out) const {
    // The guards and the boss are the monsters; the crypt has no levers.
    const auto monsters = static_cast<std::int32_t>(std::size(RaidGuards)) + 1;
    // With one guard felled and the boss standing this is 1 + 1 = 2 of 3.
    const std::int32_t left = guardsLeft_ + (bossHealth_ > 0 ? 1 : 0);
    for (const std::int32_t member : raid_) {
        if (bots_.contains(member)) continue;
        out.emplace_back(member,
                         Text::Format("raidmbf {0} {1} 0 0 {2} {2} {3}", monsters, left, RaidLives, raid_.size()));
    }
}

GameGroups::Lines GameGroups::CountDefeat(const WorldActor& monster) {
    Lines out;
    if (!raidRunning_ || monster.mapId != mapgen::RaidMapId) return out;
    // The boss ends the raid even while guards stand. Guards are counted by number, not by id, and
    // the test for more than 0 keeps the count from going negative if one of these ids falls
    // again.
    if (monster.id == RaidBoss) {
        EndRaid(out);
    } else if (std::ranges::find(RaidGuards, monster.id) != std::end(RaidGuards) && guardsLeft_ > 0) {
        --guardsLeft_;
        TellObjectives(out);
    }
    return out;
}

void GameGroups::EndRaid(Lines& out) {
    // Set before TellObjectives so that the boss no longer counts among the monsters left.
    bossHealth_ = 0;
    TellObjectives(out);
    const std::string result = RaidResult();
    for (const std::int32_t member : raid_) {
        if (bots_.contains(member)) continue;
        out.emplace_back(member, Text::Format("rboss 0 1 0 {0} {1}", BossHealth, BossMonster));
        out.emplace_back(member, Text::Format("raidbf 0 1 {0}", raid_.size()));
        out.emplace_back(member, result);
    }
    // raid_ and raidReturns_ stay filled, so "rd 2" can still take each character back to where it
    // stood.
    raidRunning_ = false;
}

std::string GameGroups::RaidResult() const {
    const auto count = static_cast<std::int64_t>(raid_.size());
    std::string rows;
    std::int64_t total = 0;
    for (std::size_t i = 0; i < raid_.size(); ++i) {
        // Equal shares, with the remainder going to the first member so that the sum is exactly
        // BossHealth. For seven members each gets 4,285,714 and the leader 4,285,716. The format
        // below repeats the leader's share, so the two expressions must stay the same.
        const std::int64_t damage = BossHealth / count + (i == 0 ? BossHealth % count : 0);
        total += damage;
        if (!rows.empty()) rows += "|";
        rows += Text::Format("{0}.0.{1}.{2}.{3}.{4}.0.{5}.{6}", 32000 + 20 * static_cast<std::int32_t>(i % 2), damage,
                             1000 * (i + 1), i, 500 * i, i % 2, Name(raid_[i]));
    }
    return Text::Format("rdres {0} 240 300 - 1 {1} {2} 1 {3} 0 1 {3}.{4} @rooms1 32000 200 {1} {5} 40 0 - {6}",
                        RaidIcon, total, count, BossHealth / count + BossHealth % count, Name(raid_.front()), rows,
                        RaidName);
}

// Does nothing when `winner` is in no duel. The loser's id is copied out first because the loop
// erases both directions of the pair, and the duel bot gets no line.
void GameGroups::EndDuel(std::int32_t winner, Lines& out) {
    const auto found = duels_.find(winner);
    if (found == duels_.end()) return;
    const std::int32_t loser = found->second;
    const std::string result = Text::Format("duel_result 95 1 {0} {1}", Fighter(winner), Fighter(loser));
    for (const std::int32_t fighter : {winner, loser}) {
        duels_.erase(fighter);
        if (fighter != DuelBot) out.emplace_back(fighter, result);
    }
}

std::string GameGroups::Fighter(std::int32_t id) const {
    const std::int32_t characterClass = id == DuelBot ? 4 : 0;
    // The last two values come from the id, so a fighter shows the same ones in each duel: id 15
    // gives 20 + 1 = 21 and 25,000,015.
    return Text::Format("{0}|40|0|{1}|0|{2}|3|4|{3}|900|300|400|50|0", Escaped(Name(id)), characterClass, 20 + id % 7,
                        25'000'000 + id % 1000);
}

std::string GameGroups::ArenaLobby(std::int32_t player, bool open) const {
    const auto seat = std::ranges::find(arenaSeats_, player);
    // 0 for a player without a seat, otherwise -2 for the first in arenaSeats_, -3 for the second
    // and so on.
    const std::int32_t self =
        seat == arenaSeats_.end() ? 0 : -2 - static_cast<std::int32_t>(seat - arenaSeats_.begin());
    std::string lobby = Text::Format("fa_lobby 300 {0} Oak%20Clan {1} Bo|42|0|4|1", open ? "true" : "false", self);
    // Writes five entries whatever the number seated, with "-" for a free seat, so the waiting
    // list after them starts at a fixed place.
    for (std::size_t at = 0; at + 1 < ArenaSeats; ++at) {
        lobby += at < arenaSeats_.size() ? Text::Format(" {0}|40|0|0|0", Escaped(Name(arenaSeats_[at]))) : " -";
    }
    for (int i = 1; i <= 8; ++i) lobby += Text::Format(" Wait{0}|{1}|0|{2}|{3}", i, 30 + i, i % 5, i % 2);
    return lobby;
}

std::optional<GameGroups::Lines> GameGroups::Command(const std::string& line,
                                                     const std::vector<std::int32_t>& present) {
    const auto fields = Text::SplitFields(line);
    Lines out;
    if (fields.size() == 3 && fields[0] == "party" && fields[1] == "bot") {
        const std::int32_t id = nextBot_++;
        // Level, class and gender follow from the id: 900001 gets level 41, class 2 and gender 1,
        // and 900002 gets level 42, class 3 and gender 0. With nobody present the bot waits in
        // bots_ without a party until a "pjoin" names it.
        bots_[id] = Bot{id, fields[2], 40 + id % 10, 1 + id % 3, id % 2, 100, 100, {1}, 0, 0, 0, 0, {}};
        if (!present.empty()) Join(Form(present.front()), id, out);
        return out;
    }
    if (fields.size() == 2 && fields[0] == "raid" && fields[1] == "lobby") {
        // Replaces an earlier raid, even a running one, which is why raidRunning_ is reset before
        // TellRaid reads it.
        raid_ = present;
        // Character names have no spaces; the bots' have none either.
        for (const char* name : {"Ashen", "Elmar"}) {
            const std::int32_t id = nextBot_++;
            bots_[id] = Bot{id, name, 45, 2, 1, 100, 100, {}, 0, 0, 0, 0, {}};
            raid_.push_back(id);
        }
        raidRunning_ = false;
        TellRaid(out);
        // The leader is asked to start, the bots counted ready.
        if (!present.empty()) {
            // The difference is the two bots just added: with three characters present the line is
            // "rdask 0 0 2 5".
            out.emplace_back(raid_.front(),
                             Text::Format("rdask 0 0 {0} {1}", raid_.size() - present.size(), raid_.size()));
        }
        return out;
    }
    if (fields.size() == 2 && fields[0] == "raid" && fields[1] == "clear" && raidRunning_) {
        EndRaid(out);
        return out;
    }
    if (fields.size() == 2 && fields[0] == "duel" && fields[1] == "bot" && !duelQueue_.empty()) {
        const std::int32_t fighter = duelQueue_.front();
        duelQueue_.erase(duelQueue_.begin());
        // Stored in both directions like a pair of characters, so "duel_leave" and EndDuel need no
        // separate case.
        duels_[fighter] = DuelBot;
        duels_[DuelBot] = fighter;
        out.emplace_back(fighter, "duel_state 2 1");
        return out;
    }
    if (fields.size() == 2 && fields[0] == "duel" && fields[1] == "end") {
        while (!duels_.empty()) {
            // Prefers a character as the winner over the duel bot. duels_ is ordered by id, so 12
            // wins against 15. The id passed on is always a key of duels_, so each pass erases at
            // least one entry and the loop ends.
            const auto first = std::ranges::find_if(duels_, [](const auto& pair) { return pair.first != DuelBot; });
            EndDuel(first == duels_.end() ? duels_.begin()->first : first->first, out);
        }
        return out;
    }
    if (fields.size() == 2 && fields[0] == "arena" && fields[1] == "lobby") {
        arenaOpen_ = true;
        arenaSeats_.clear();
        for (const std::int32_t player : present) out.emplace_back(player, ArenaLobby(player, true));
        return out;
    }
    if (fields.size() == 2 && fields[0] == "arena" && fields[1] == "result") {
        // The winning family fought with Bo and everyone seated in the round.
        arenaOpen_ = false;
        std::string winners = Text::Format("Oak%20Clan|1200|{0} Bo|42|0|4|1|true", arenaSeats_.size() + 1);
        // arenaSeats_ is read here and for the count above, so it is cleared only after the result
        // is built. With two seated the count is 3, as Bo is added.
        for (const std::int32_t seated : arenaSeats_)
            winners += Text::Format(" {0}|40|0|0|0|true", Escaped(Name(seated)));
        const std::string result = Text::Format(
            "fa_result 410 true {0} Elm|800|2 Di|35|0|1|1|false "
            "Ed|36|0|3|0|true Fir|400|1 Fay|30|0|0|1|false",
            winners);
        for (const std::int32_t player : present) out.emplace_back(player, result);
        arenaSeats_.clear();
        return out;
    }
    // Also reached by a known command whose condition fails, such as "raid clear" without a
    // running raid or "duel bot" with an empty queue. An empty list means instead that the command
    // ran but had no one to tell.
    return std::nullopt;
}

}  // namespace quorvel::testserver
