/*
 * Turns the server's encyclopedia packets into the maps of MobileEncyclopediaData. Receive picks a
 * handler by header, and the handler first checks that something still waits for the packet: an
 * open record for its subject or, for the index, a matching cursor. Data packets then add up
 * quietly, and a closing packet marks the part as ready. The caller learns of finished parts from
 * the returned Change, while a box calls its own subscribers from Finish. So the order is record
 * first, then data, then the end packet; data arriving outside that span is dropped.
 */
#include "content/MobileEncyclopediaData.h"

#include <optional>
#include <string_view>

#include "platform/core/Text.h"

namespace quorvel {
namespace {

// Ids and item numbers: digits only, 0 to 65535.
std::optional<std::int32_t> ReadId(std::string_view text) {
    const auto value = Text::TryParseDigits(text);
    if (!value || *value > 65535) return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

// Both bounds are inclusive. They are 64-bit, so the comparisons are made in 64 bits as well.
std::optional<std::int32_t> ReadInt(std::string_view text, std::int64_t low, std::int64_t high = INT32_MAX) {
    const auto value = Text::TryParseInt(text);
    if (!value || *value < low || *value > high) return std::nullopt;
    return value;
}

// Splits on the separator into at most `parts` pieces; the last piece keeps any further separators.
std::vector<std::string_view> SplitAtMost(std::string_view text, char separator, std::size_t parts) {
    // The result holds at least one piece, even for empty text. With '^' and four parts,
    // "7^12^3^a^b" gives "7", "12", "3" and "a^b", so a name in last place may contain the
    // separator.
    std::vector<std::string_view> pieces;
    while (pieces.size() + 1 < parts) {
        const std::size_t at = text.find(separator);
        if (at == std::string_view::npos) break;
        pieces.push_back(text.substr(0, at));
        text.remove_prefix(at + 1);
    }
    pieces.push_back(text);
    return pieces;
}

// Splits on every separator: exactly `parts` pieces or none.
std::vector<std::string_view> SplitExactly(std::string_view text, char separator, std::size_t parts) {
    // Asking for one piece more than wanted exposes a surplus separator: for two parts, "1.2.3"
    // comes back as three pieces and is refused, where a limit of two would have let it pass as
    // "1" and "2.3".
    auto pieces = SplitAtMost(text, separator, parts + 1);
    if (pieces.size() != parts) pieces.clear();
    return pieces;
}

// Reads map, width and height from fields 2 to 4 and "x.y" cells from field 5 on. The caller must
// have checked that there are at least five fields.
void AddLocation(MobileEncyclopediaData::Monster& monster, const GamePacket& fields) {
    const auto map = ReadInt(fields[2], 1);
    const auto width = ReadId(fields[3]);
    const auto height = ReadId(fields[4]);
    if (!map || !width || !height || *width == 0 || *height == 0) return;
    // The first packet for a map fixes its grid; later ones find the entry and add to its cells.
    auto [entry, added] = monster.Locations.try_emplace(*map);
    auto& location = entry->second;
    if (added) {
        location.Width = *width;
        location.Height = *height;
    }
    // A packet drawn on another grid than the one stored cannot place its cells.
    if (location.Width != *width || location.Height != *height) return;
    for (std::size_t i = 5; i < fields.Count(); ++i) {
        const auto parts = SplitExactly(fields[i], '.', 2);
        if (parts.empty()) continue;
        const auto x = ReadId(parts[0]);
        const auto y = ReadId(parts[1]);
        // Cells count from 0, so on a grid 20 wide x runs from 0 to 19. The set absorbs cells sent
        // twice.
        if (x && y && *x < *width && *y < *height) location.Cells.emplace(*x, *y);
    }
}

std::optional<MobileEncyclopediaData::Reward> ReadReward(std::string_view token) {
    const auto parts = SplitExactly(token, '.', 4);
    if (parts.empty()) return std::nullopt;
    const auto vnum = ReadId(parts[0]);
    const auto count = ReadInt(parts[1], 1);
    const auto weight = ReadInt(parts[2], 1);
    // A missing weight leaves the pool empty too, so the test below need not name the weight.
    const auto pool = weight ? ReadInt(parts[3], *weight) : std::nullopt;
    if (!vnum || !count || !pool) return std::nullopt;
    return MobileEncyclopediaData::Reward{*vnum, *count, *weight, *pool};
}

// The rewards must share one pool and their weights must fill it exactly: 30 and 70 in a pool of
// 100 pass, 30 and 60 do not. A box without rewards passes, as both sides are 0.
bool IsValidBox(const MobileEncyclopediaData::Box& box) {
    if (box.Rejected) return false;
    const std::int32_t pool = box.Rewards.empty() ? 0 : box.Rewards.front().Pool;
    // The sum is 64-bit because up to MaxRewards weights, each as large as an int32 allows, would
    // overflow 32 bits.
    std::int64_t weights = 0;
    for (const auto& reward : box.Rewards) {
        if (reward.Pool != pool) return false;
        weights += reward.Weight;
    }
    return weights == pool;
}

}  // namespace

// The state is settled before the handlers run, so a handler already sees the final Pending, Ready
// and Rewards.
void MobileEncyclopediaData::Box::Finish(bool valid) {
    Pending = false;
    Ready = valid;
    if (!valid) Rewards.clear();
    // A handler may unsubscribe itself (its block redraws away): walk a copy.
    const auto handlers = updated_;
    for (const auto& [subscription, handler] : handlers) handler();
}

// Subscription numbers start at 1 and count up without reuse, so 0 is free to mean no
// subscription.
std::uint64_t MobileEncyclopediaData::Box::AddUpdated(std::function<void()> handler) {
    const std::uint64_t subscription = nextSubscription_++;
    updated_.emplace(subscription, std::move(handler));
    return subscription;
}

// An unknown or already removed number does nothing.
void MobileEncyclopediaData::Box::RemoveUpdated(std::uint64_t subscription) {
    updated_.erase(subscription);
}

// Cursor 0 makes the page for id 0 the first one ReceiveIndex accepts. The old entries go at once,
// so the index is empty until that page arrives.
void MobileEncyclopediaData::StartIndex() {
    Index.clear();
    cursor_ = 0;
    indexReady_ = false;
}

MobileEncyclopediaData::Change MobileEncyclopediaData::Receive(const GamePacket& fields, std::int32_t& id) {
    id = -1;
    // These packets carry a word in field 1 and the skill id in field 2, so they must be taken
    // before field 1 is read as an id.
    if (fields.Count() >= 3 && (fields.Is("itemary_skills") || fields.Is("itemary_skills_end"))) {
        return ReceiveSkillUsers(fields, id);
    }
    if (fields.Count() < 2) return Change::None;
    const auto subject = ReadId(fields[1]);
    if (!subject) return Change::None;
    id = *subject;
    if (fields.Is("itemary_list") || fields.Is("itemary_list_end")) return ReceiveIndex(fields, id);
    if (fields.Is("itemary_begin") || fields.Is("itemary_source") || fields.Is("itemary_end")) {
        return ReceiveItem(fields, id);
    }
    if (fields.Is("itemary_box") || fields.Is("itemary_box_end")) {
        ReceiveBox(fields, id);
        // The box tells its own subscribers from Finish, so there is no change to report here.
        return Change::None;
    }
    // Every other header lands here; ReceiveMonster ignores those it does not know.
    return ReceiveMonster(fields, id);
}

MobileEncyclopediaData::Change MobileEncyclopediaData::ReceiveSkillUsers(const GamePacket& fields, std::int32_t& id) {
    const auto skill = ReadId(fields[2]);
    if (fields[1] != "skill-users" || !skill) return Change::None;
    id = *skill;
    const auto record = UsersBySkill.find(id);
    // Skill users have no Pending flag: a record is open while it is neither Ready nor Failed.
    if (record == UsersBySkill.end() || record->second.Ready || record->second.Failed) return Change::None;
    if (fields.Is("itemary_skills_end")) {
        if (fields.Count() != 3) return Change::None;
        record->second.Ready = true;
        return Change::SkillUsers;
    }
    for (std::size_t i = 3; i < fields.Count(); ++i) {
        const auto parts = SplitAtMost(fields[i], '^', 2);
        const auto monster = parts.size() == 2 ? ReadId(parts[0]) : std::nullopt;
        // A monster sent twice keeps its latest name.
        if (monster) record->second.Monsters[*monster] = Text::UrlUnescape(parts[1]);
    }
    return Change::None;
}

MobileEncyclopediaData::Change MobileEncyclopediaData::ReceiveIndex(const GamePacket& fields, std::int32_t id) {
    // Only the page the cursor waits for counts. An id is never negative, so a cursor of -1, after
    // StopIndex or the last page, refuses every page.
    if (id != cursor_) return Change::None;
    if (fields.Is("itemary_list_end")) {
        const auto next = fields.Count() == 3 ? ReadInt(fields[2], -1, 65535) : std::nullopt;
        // The next page must start after this one, so loading always moves forward. At cursor 0,
        // "itemary_list_end 0 500" moves it to 500; then "itemary_list_end 500 -1" sets it to -1
        // and the index is ready. A bad end packet leaves the cursor where it was.
        if (!next || (*next != -1 && *next <= id)) return Change::None;
        cursor_ = *next;
        indexReady_ = *next < 0;
        return Change::Index;
    }
    for (std::size_t i = 2; i < fields.Count(); ++i) {
        const auto parts = SplitAtMost(fields[i], '^', 4);
        if (parts.size() != 4) continue;
        const auto item = ReadId(parts[0]);
        const auto icon = ReadInt(parts[1], 0);
        const auto category = Text::TryParseUInt(parts[2]);
        // A page for id 500 holds items from 501 up; an entry at or below the page's own id is
        // skipped.
        if (!item || *item <= id || !icon || !category || *category > 255) continue;
        Index[*item] = IndexEntry{*icon, static_cast<std::int32_t>(*category), Text::UrlUnescape(parts[3])};
    }
    return Change::None;
}

MobileEncyclopediaData::Change MobileEncyclopediaData::ReceiveItem(const GamePacket& fields, std::int32_t id) {
    const auto record = Items.find(id);
    if (record == Items.end() || !record->second.Pending) return Change::None;
    Item& item = record->second;
    if (fields.Is("itemary_begin")) {
        item.Begun = true;
        // A second begin while the item is pending starts the list over, so the details appended
        // below are not doubled.
        item.Sources.clear();
        return Change::None;
    }
    // Sources and the end packet count only after a begin.
    if (!item.Begun) return Change::None;
    if (fields.Is("itemary_end")) {
        item.Ready = true;
        item.Pending = false;
        return Change::Item;
    }
    if (fields.Count() != 9) return Change::None;
    const auto key = ReadInt(fields[2], 0);
    const auto monster = ReadInt(fields[3], -1, 65535);
    const auto vnum = ReadId(fields[4]);
    const auto portrait = ReadInt(fields[5], 0);
    if (!key || !monster || !vnum || !portrait) return Change::None;
    auto [source, added] = item.Sources.try_emplace(*key);
    // The first packet for a key sets the source's fixed fields; later ones add nothing but
    // details.
    if (added) {
        source->second = Source{*monster, *vnum, *portrait, Text::UrlUnescape(fields[6]), Text::UrlUnescape(fields[7]), {}};
    }
    // One source's details may come over several packets.
    source->second.Details += Text::UrlUnescape(fields[8]);
    return Change::None;
}

MobileEncyclopediaData::Change MobileEncyclopediaData::ReceiveMonster(const GamePacket& fields, std::int32_t id) {
    const auto record = Monsters.find(id);
    if (record == Monsters.end() || !record->second.Pending) return Change::None;
    Monster& monster = record->second;
    if (fields.Is("itemary_monster")) {
        const auto level = fields.Count() == 5 ? Text::TryParseInt(fields[2]) : std::nullopt;
        const auto portrait = fields.Count() == 5 ? Text::TryParseInt(fields[3]) : std::nullopt;
        // A malformed packet leaves the earlier info in place.
        if (level && portrait) monster.Info = MonsterInfo{*level, *portrait, Text::UrlUnescape(fields[4])};
        return Change::None;
    }
    if (fields.Is("itemary_drop")) {
        // Drops are appended without a check for repeats, so the list has to close once its end
        // packet has come.
        if (monster.DropsReady) return Change::None;
        for (std::size_t i = 2; i < fields.Count(); ++i) {
            const auto parts = SplitExactly(fields[i], '.', 3);
            if (parts.empty()) continue;
            const auto vnum = ReadId(parts[0]);
            const auto count = ReadInt(parts[1], 1);
            const auto rate = ReadInt(parts[2], 0);
            if (vnum && *vnum > 0 && count && rate) monster.Drops.push_back(Drop{*vnum, *count, *rate});
        }
        return Change::None;
    }
    // Skills and basic attack lines share one end packet and so one ready flag.
    if (fields.Is("itemary_skill_icons") || fields.Is("itemary_basic")) {
        if (monster.SkillsReady) return Change::None;
        for (std::size_t i = 2; i < fields.Count(); ++i) {
            if (fields.Is("itemary_basic")) {
                monster.BasicAttack.push_back(Text::UrlUnescape(fields[i]));
                continue;
            }
            const auto parts = SplitAtMost(fields[i], '^', 3);
            if (parts.size() != 3) continue;
            const auto skill = ReadId(parts[0]);
            const auto kind = ReadInt(parts[1], 0, 3);
            if (skill && kind) monster.Skills.push_back(Skill{*skill, *kind, Text::UrlUnescape(parts[2])});
        }
        return Change::None;
    }
    if (fields.Is("bestiary_loc")) {
        if (fields.Count() >= 5 && !monster.LocationsReady) AddLocation(monster, fields);
        return Change::None;
    }
    // Each of the three lists has its own end packet, and they may come in any order.
    bool* ended = fields.Is("itemary_drop_end")          ? &monster.DropsReady
                  : fields.Is("itemary_skill_icons_end") ? &monster.SkillsReady
                  : fields.Is("bestiary_loc_end")        ? &monster.LocationsReady
                                                         : nullptr;
    if (!ended) return Change::None;
    *ended = true;
    // The record stays pending until all three lists have ended: after drops and skills it still
    // takes locations, and the end of the locations closes it.
    monster.Pending = !(monster.DropsReady && monster.SkillsReady && monster.LocationsReady);
    return Change::Monster;
}

void MobileEncyclopediaData::ReceiveBox(const GamePacket& fields, std::int32_t id) {
    const auto record = Boxes.find(id);
    if (record == Boxes.end() || !record->second.Pending) return;
    Box& box = record->second;
    if (fields.Is("itemary_box_end")) {
        // An end packet with extra fields is ignored, and the box goes on waiting.
        if (fields.Count() == 2) box.Finish(IsValidBox(box));
        return;
    }
    for (std::size_t i = 2; i < fields.Count(); ++i) {
        // A token beyond MaxRewards is treated like an unreadable one, so an oversized box is
        // rejected rather than cut short.
        const auto reward = box.Rewards.size() < Box::MaxRewards ? ReadReward(fields[i]) : std::nullopt;
        if (!reward) {
            // One bad token spoils the whole box: its chances could no longer add up.
            box.Rejected = true;
            return;
        }
        box.Rewards.push_back(*reward);
    }
}

}  // namespace quorvel
