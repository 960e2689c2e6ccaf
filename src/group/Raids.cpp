/*
 * Turns raid packets into the raid state that the HUD, boss bars and prompts are drawn from.
 * HandleRaidPacket picks a reader by header; the reader checks its fields, stores them and asks
 * for a redraw. Two views of the raid are kept side by side: raidMembership holds the bare ids and
 * raidMembers the detailed roster. Readiness answers are tied to that roster and are pruned when
 * it shrinks. EndRaidActivity stops what is running but keeps the roster, while ResetRaid forgets
 * the raid altogether.
 */
#include "group/Raids.h"

#include <algorithm>
#include <limits>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileLanguage.h"
#include "app/MobileNotices.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "social/PlayerInvitation.h"

namespace quorvel {

namespace {

// A signed copy of the limit, matching the signed maximum that RaidCount takes.
constexpr std::int32_t MaxMembers = static_cast<std::int32_t>(Raids::MaximumRaidMembers);

// Zero is refused because it stands for "no one" in this state, as with raidLeader.
std::optional<std::int32_t> RaidId(std::string_view text) {
    const auto id = Text::TryParseUInt(text);
    if (!id || *id == 0) return std::nullopt;
    return static_cast<std::int32_t>(*id);
}

bool InRange(std::string_view text, std::uint32_t maximum) {
    const auto value = Text::TryParseUInt(text);
    return value && *value <= maximum;
}

}  // namespace

// Accepts 0 up to and including maximum. On failure result keeps its old value, so callers must
// test the return value.
bool Raids::RaidCount(std::string_view value, std::int32_t maximum, std::int32_t& result) {
    const auto parsed = Text::TryParseInt(value);
    if (!parsed || *parsed < 0 || *parsed > maximum) return false;
    result = *parsed;
    return true;
}

std::string Raids::RaidText(std::string_view english, std::string_view french) {
    return MobileLanguage::Text(std::string(english), std::string(french));
}

// Reads level, a number, class, another number, name, gender, id and an optional icon. The two
// unnamed numbers are checked but not kept. Seven tokens is the least: four leading parts, a name,
// a gender and an id.
std::optional<Raids::RaidMember> Raids::ParseRaidMember(std::span<const std::string> tokens) {
    if (tokens.size() < 7) return std::nullopt;
    const auto level = Text::TryParseUInt(tokens[0]);
    const auto characterClass = Text::TryParseUInt(tokens[2]);
    if (!level || *level > 0xFFFF || !Text::TryParseInt(tokens[1]) || !characterClass || *characterClass > 0xFF ||
        !InRange(tokens[3], 0xFFFF)) {
        return std::nullopt;
    }
    // The name may hold dots: it spans what lies between the four leading parts and the trailing gender, id and
    // optional icon. Three trailing parts are read when they are valid, else two.
    const auto read = [&](std::size_t trailing) -> std::optional<RaidMember> {
        // Guarantees that end is at least 5, so the name has at least tokens[4].
        if (tokens.size() < 5 + trailing) return std::nullopt;
        const std::size_t end = tokens.size() - trailing;
        const auto gender = Text::TryParseUInt(tokens[end]);
        const auto id = RaidId(tokens[end + 1]);
        std::uint32_t icon = 0;
        if (trailing == 3) {
            const auto given = Text::TryParseUInt(tokens[end + 2]);
            if (!given || *given > 0xFFFF) return std::nullopt;
            icon = *given;
        }
        if (!gender || *gender > 0xFF || !id) return std::nullopt;
        std::string name = tokens[4];
        // Puts back the dots that splitting removed. For "80.0.1.0.A.B.1.500" the three-part
        // reading fails on B as a gender, and the two-part reading gives the name A.B and id 500.
        for (std::size_t i = 5; i < end; ++i) name += "." + tokens[i];
        if (name.empty()) return std::nullopt;
        // An icon that is absent or 0 is derived from class and gender: class 1 with gender 1
        // gives 32000 + 40 + 20 = 32060.
        if (icon == 0) icon = 32000 + 40 * *characterClass + (*gender == 1 ? 20 : 0);
        return RaidMember{*id, static_cast<std::int32_t>(*level), static_cast<std::int32_t>(icon), std::move(name)};
    };
    // The longer form must be tried first, or a given icon would be taken for the id.
    if (auto member = read(3)) return member;
    return read(2);
}

// Returns true only for a join request it has shown. Other packets return false even after they
// were applied, so a caller can still pass them on; the party controls rely on this order for
// "raid".
bool Raids::HandleRaidPacket(const GamePacket& fields) {
    const std::string& header = fields.Header();
    if (header == "raid") {
        ReadRaidLifecycle(fields);
    } else if (header == "rdlst" || header == "rdlstf") {
        ReadRaidRoster(fields);
    } else if (header == "rdready") {
        ReadRaidReadiness(fields);
    } else if (header == "rdask") {
        ReadRaidPrompt(fields);
    } else if (header == "rboss" || header == "rboss2") {
        ReadRaidBoss(fields);
    } else if (header == "evnt") {
        ReadRaidClock(fields);
    } else if (header == "raidbf") {
        ReadRaidVerdict(fields);
    } else if (header == "rdinfo") {
        ReadRaidInfo(fields);
    } else if (header == "raidmbf") {
        ReadRaidObjectives(fields);
    } else if (header == "rdres") {
        ReadRaidResult(fields);
    } else if (header == "mapout" || header == "mapclear") {
        // Leaving or clearing a map removes the boss bars only; the raid itself goes on.
        ClearRaidBoss();
        RefreshRaidBoss();
    } else if (header == "dlgi" && fields.Count() > 4 && fields[3] == "RAID_JOIN_REQUEST") {
        std::int32_t player = 0;
        if (!PlayerInvitation::TryPlayerInvitation(fields, "pjoin", 3, 4, player)) return false;
        app_.playerInvitation->ShowPlayerInvitation(RaidText("Raid", "Raid"), MobileNotices::LocalizedNotice(fields, 3),
                                                    fields[1], fields[2]);
        return true;
    }
    return false;
}

// The first field after the header selects the event. Branches that fall out of the chain end in a
// full HUD refresh; those that return early either changed nothing or have redrawn what they
// changed.
void Raids::ReadRaidLifecycle(const GamePacket& fields) {
    if (fields.Count() < 2) return;
    const std::string& kind = fields[1];
    const std::size_t count = fields.Count();
    if (kind == "0") {
        // Header and kind take two fields, hence the 2 added to the member limit.
        if (count > MaximumRaidMembers + 2) return;
        std::set<std::int32_t> members;
        for (std::size_t i = 2; i < count; ++i) {
            const auto id = RaidId(fields[i]);
            // A bad or repeated id drops the whole list before any state is touched.
            if (!id || !members.insert(*id).second) return;
        }
        raidMembership = std::move(members);
        // The list can only remove detailed entries. An id that is new here gets its details from
        // a roster packet.
        std::erase_if(raidMembers, [this](const RaidMember& m) { return !raidMembership.contains(m.Id); });
        ForgetAbsentAnswers();
        raidVisible = !raidMembership.empty();
        // No members, no raid: its clock, bosses and checks end with it, so nothing waits on a raid not shown.
        if (!raidVisible) EndRaidActivity();
    } else if (kind == "1") {
        // ResetRaid refreshes the HUD itself, so the branch returns without a second redraw.
        if (count == 3 && (fields[2] == "0" || fields[2] == "1")) ResetRaid();
        return;
    } else if (kind == "2") {
        const auto leader = count == 3 ? RaidId(fields[2]) : std::nullopt;
        if (!leader) return;
        // A readiness check belongs to the leader who ran it, so a new leader ends it. The same
        // leader announced again leaves it running.
        if (*leader != raidLeader) ClearRaidReadiness();
        raidLeader = *leader;
    } else if (kind == "3") {
        if (count < 3 || count > MaximumRaidMembers + 2) return;
        for (std::size_t i = 2; i < count; ++i) {
            const std::vector<std::string> parts = Text::Split(fields[i], '.');
            // Vitals are independent of each other, so a bad entry is skipped and the rest still
            // apply, unlike in the member lists. "500.80.45" sets member 500 to 80 health and 45
            // mana.
            if (parts.size() != 3) continue;
            const auto id = Text::TryParseUInt(parts[0]);
            std::int32_t health = 0;
            std::int32_t mana = 0;
            if (!id || !RaidCount(parts[1], 100, health) || !RaidCount(parts[2], 100, mana)) continue;
            const auto member = std::ranges::find(raidMembers, static_cast<std::int32_t>(*id), &RaidMember::Id);
            if (member == raidMembers.end()) continue;
            member->Health = health;
            member->Mana = mana;
            // Only this member's row is redrawn, and the branch then returns without rebuilding
            // the HUD.
            RefreshRaidVitals(*member);
        }
        return;
    } else if (kind == "4") {
        if (count != 2) return;
        raidOutcome = 0;
        raidVisible = true;
        raidActive = false;
        raidEndsAt = 0;
    } else if (kind == "5") {
        if (count != 3 || fields[2] != "1") return;
        raidOutcome = 0;
        raidVisible = true;
        raidActive = true;
        // Checks and prompts belong to the time before the start; ReadRaidReadiness and
        // ReadRaidPrompt refuse new ones while the raid is active.
        ClearRaidReadiness();
    } else {
        return;
    }
    RefreshRaidHud(true);
}

// Builds the new roster aside and swaps it in at the end, so one bad or duplicate member leaves
// the old roster whole. Members start at field 4, after the header and three numbers.
void Raids::ReadRaidRoster(const GamePacket& fields) {
    if (fields.Count() < 4 || fields.Count() > MaximumRaidMembers + 4) return;
    if (!InRange(fields[1], 0xFFFF) || !InRange(fields[2], 0xFFFF) || !Text::TryParseUInt(fields[3])) return;
    std::vector<RaidMember> roster;
    roster.reserve(fields.Count() - 4);
    for (std::size_t i = 4; i < fields.Count(); ++i) {
        const std::vector<std::string> tokens = Text::Split(fields[i], '.');
        auto member = ParseRaidMember(tokens);
        if (!member || std::ranges::find(roster, member->Id, &RaidMember::Id) != roster.end()) return;
        // Roster entries carry no vitals, so a member already known keeps the last values instead
        // of falling back to defaults on each update.
        if (const auto old = std::ranges::find(raidMembers, member->Id, &RaidMember::Id); old != raidMembers.end()) {
            member->Health = old->Health;
            member->Mana = old->Mana;
        }
        roster.push_back(std::move(*member));
    }
    raidMembers = std::move(roster);
    ForgetAbsentAnswers();
    // This form of the list raises the capacity to at least 21 and never lowers it: 15 becomes 21,
    // 40 stays 40.
    if (fields.Is("rdlstf")) raidCapacity = std::max(raidCapacity, 21);
    raidVisible = true;
    RefreshRaidHud(true);
}

// A non-zero check id carries one answer per member; id 0 ends the check. Answers go from 0 to 2,
// where 0 means not answered and 1 is counted as ready.
void Raids::ReadRaidReadiness(const GamePacket& fields) {
    const std::size_t count = fields.Count();
    if (count < 3 || count > MaximumRaidMembers + 3 || (fields[2] != "0" && fields[2] != "1")) return;
    const auto check = Text::TryParseUInt(fields[1]);
    if (!check) return;
    // The shown count is updated only while the prompt is the open panel.
    const bool modal = app_.gameWindows->Panel() == GameMenuPanel::RaidPrompt;
    if (*check != 0) {
        // One answer per roster entry, compared as sizes.
        if (raidActive || count - 3 != raidMembers.size()) return;
        std::map<std::int32_t, std::int32_t> answers;
        for (std::size_t i = 3; i < count; ++i) {
            const std::vector<std::string> parts = Text::Split(fields[i], '.');
            if (parts.size() != 2) return;
            const auto id = Text::TryParseUInt(parts[0]);
            std::int32_t state = 0;
            if (!id || !RaidCount(parts[1], 2, state)) return;
            const auto member = static_cast<std::int32_t>(*id);
            // Known ids, no repeats and a count equal to the roster together mean that each member
            // has exactly one answer.
            if (std::ranges::find(raidMembers, member, &RaidMember::Id) == raidMembers.end()) return;
            if (!answers.emplace(member, state).second) return;
        }
        raidCheck = static_cast<std::int32_t>(*check);
        raidCheckActive = fields[2] == "1";
        raidReadiness = std::move(answers);
        if (raidPrompt && raidPrompt->Kind == 1) {
            // The question to a member closes when the check stops, when another check replaces
            // it, or when the player's own answer has arrived.
            if (!raidCheckActive || raidPrompt->Check != raidCheck || OwnReadiness() != 0) CloseRaidPrompt();
        } else if (raidPrompt && raidPrompt->Kind == 0 && modal) {
            const auto ready =
                std::ranges::count(raidReadiness, 1, &std::pair<const std::int32_t, std::int32_t>::second);
            UpdateRaidPromptCount(raidCheck, static_cast<std::int32_t>(ready),
                                  static_cast<std::int32_t>(raidReadiness.size()));
        }
    } else {
        // The only valid ending is "rdready 0 0", with no answers attached.
        if (count != 3 || fields[2] != "0") return;
        raidReadiness.clear();
        raidCheck = 0;
        raidCheckActive = false;
        if (raidPrompt && raidPrompt->Kind != 0) {
            CloseRaidPrompt();
        } else if (raidPrompt && modal) {
            // A prompt of kind 0 doesn't depend on a running check, so it stays open and its count
            // returns to 0 of the whole roster.
            UpdateRaidPromptCount(raidPrompt->Check, 0, static_cast<std::int32_t>(raidMembers.size()));
        }
    }
    RefreshRaidHud(true);
}

void Raids::ReadRaidPrompt(const GamePacket& fields) {
    std::int32_t kind = 0;
    std::int32_t ready = 0;
    std::int32_t total = 0;
    if (fields.Count() != 5 || raidActive || !RaidCount(fields[1], 2, kind)) return;
    const auto check = Text::TryParseUInt(fields[2]);
    // Only kind 0 may come without a check id.
    if (!check || (*check == 0 && kind != 0)) return;
    if (!RaidCount(fields[3], MaxMembers, ready) || !RaidCount(fields[4], MaxMembers, total) || total < 1 ||
        total < ready) {
        return;
    }
    const auto id = static_cast<std::int32_t>(*check);
    // Kind 1 asks a member, so it must name the check now running; a late packet for check 11 is
    // dropped while 12 runs. The other kinds are for the leader alone.
    if (kind == 1 ? !raidCheckActive || id != raidCheck : !IsRaidLeader()) return;
    raidPrompt = RaidPrompt{kind, id, ready, total};
    ShowRaidPrompt();
}

void Raids::ReadRaidBoss(const GamePacket& fields) {
    if (fields.Count() < 2) return;
    const auto selector = fields.TryInt(1);
    if (!selector) return;
    // A negative selector clears both boss slots.
    if (*selector < 0) {
        ClearRaidBoss();
    } else {
        const auto current = fields.TryInt(3);
        const auto maximum = fields.TryInt(4);
        const auto monster = fields.TryInt(5);
        if (fields.Count() != 6 || !Text::TryParseUInt(fields[2]) || !current || *current < 0 || !maximum ||
            *maximum <= 0 || !monster || *monster <= 0) {
            return;
        }
        // The second slot is used for rboss2 or selector 4, and the first for anything else.
        const std::size_t slot = fields.Is("rboss2") || *selector == 4 ? 1 : 0;
        // Health is capped at its maximum, so 1200 of 1000 is stored as 1000 and a bar can't
        // overrun.
        raidBoss[slot] = {*monster, std::min(*current, *maximum), *maximum};
    }
    RefreshRaidBoss();
}

// Counts only while the raid is active. A raidEndsAt of 0 means that no clock is running.
void Raids::ReadRaidClock(const GamePacket& fields) {
    if (!raidActive) return;
    if (fields[1] == "10") {
        raidEndsAt = 0;
        return;
    }
    if (fields[1] != "1" || fields.Count() != 5 || (fields[2] != "0" && fields[2] != "1")) return;
    const auto a = Text::TryParseUInt(fields[3]);
    const auto b = Text::TryParseUInt(fields[4]);
    if (!a || !b) return;
    // The values are tenths and the smaller one decides: 3000 and 2400 set the end 240 after Now.
    // A flag of 1 stops the clock.
    raidEndsAt = fields[2] == "0" ? app_.Now() + std::min(*a, *b) * 0.1 : 0;
}

void Raids::ReadRaidVerdict(const GamePacket& fields) {
    std::int32_t outcome = 0;
    std::int32_t capacity = 0;
    if (fields.Count() != 4 || fields[1] != "0" || !RaidCount(fields[2], 2, outcome) ||
        !RaidCount(fields[3], MaxMembers, capacity)) {
        return;
    }
    raidVisible = true;
    raidOutcome = outcome;
    // A capacity of 0 means none was given, so the known one is kept.
    if (capacity != 0) raidCapacity = capacity;
    // Outcome 0 leaves the raid running; 1 or 2 ends its clock, bosses and checks, while the
    // roster stays on show.
    if (outcome != 0) EndRaidActivity();
    RefreshRaidHud(true);
}

void Raids::ReadRaidInfo(const GamePacket& fields) {
    const auto icon = Text::TryParseUInt(fields[1]);
    if (fields.Count() < 3 || !icon || *icon > 0xFFFF) return;
    raidIcon = static_cast<std::int32_t>(*icon);
    // The name runs from field 2 to the end, as it may hold several words.
    raidName = fields.Join(2);
    RefreshRaidHud(false);
}

// Fields 1 to 6 form three pairs. Everything is checked before anything is stored.
void Raids::ReadRaidObjectives(const GamePacket& fields) {
    if (fields.Count() != 8) return;
    std::array<std::int32_t, 6> objective{};
    for (std::size_t i = 0; i < objective.size(); ++i) {
        if (!RaidCount(fields[i + 1], std::numeric_limits<std::int32_t>::max(), objective[i])) return;
    }
    std::int32_t capacity = 0;
    if (!RaidCount(fields[7], MaxMembers, capacity)) return;
    // In the first two pairs the limit comes first, in the third it comes last: 5 3 2 2 1 3
    // passes, while 5 3 2 2 3 1 is refused.
    if (objective[1] > objective[0] || objective[3] > objective[2] || objective[5] < objective[4]) return;
    raidVisible = true;
    // Objectives imply a running raid, so this also opens the way for clock packets if no start
    // packet was seen.
    raidActive = true;
    if (capacity != 0) raidCapacity = capacity;
    raidObjective = objective;
    RefreshRaidHud(false);
}

void Raids::ReadRaidResult(const GamePacket& fields) {
    RaidResult result;
    if (TryParseRaidResult(fields, result)) ShowRaidResult(result);
}

// --- state --------------------------------------------------------------------------------------------------------

bool Raids::IsRaidLeader() const {
    return raidLeader != 0 && raidLeader == app_.playerId;
}

// A player without an entry counts as not having answered.
std::int32_t Raids::OwnReadiness() const {
    const auto found = raidReadiness.find(app_.playerId);
    return found == raidReadiness.end() ? 0 : found->second;
}

void Raids::SendRaid(const std::string& packet) {
    app_.SendWindowPacket(packet);
}

void Raids::ForgetAbsentAnswers() {
    // A check's answers belong to the members on the roster.
    std::erase_if(raidReadiness, [this](const auto& answer) {
        return std::ranges::find(raidMembers, answer.first, &RaidMember::Id) == raidMembers.end();
    });
}

void Raids::ClearRaidBoss() {
    raidBoss = {};
}

void Raids::ClearRaidReadiness() {
    raidReadiness.clear();
    raidCheck = 0;
    raidCheckActive = false;
    // Closes the prompt whatever its kind, since its check is gone.
    CloseRaidPrompt();
}

// Keeps roster, leader, name, outcome and visibility, so the HUD can still show a raid that has
// finished.
void Raids::EndRaidActivity() {
    raidActive = false;
    raidEndsAt = 0;
    ClearRaidBoss();
    ClearRaidReadiness();
    RefreshRaidBoss();
}

void Raids::ResetRaid() {
    // Runs first, so that prompt and boss bars are gone before the roster is emptied.
    EndRaidActivity();
    raidMembers.clear();
    raidMembership.clear();
    raidVitals.clear();
    // The drawn rows go with the roster, so a later objective packet never shows the last raid's rows.
    if (raidColumns) raidColumns->Clear();
    raidCollapsed = false;
    raidObjective = {};
    raidName.clear();
    raidIcon = 0;
    raidCapacity = 0;
    raidOutcome = 0;
    raidLeader = 0;
    // Must precede the refresh below, which would otherwise still see a visible raid.
    raidVisible = false;
    RefreshRaidHud(false);
}

}  // namespace quorvel
