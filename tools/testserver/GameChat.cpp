/*
 * Turns chat packets and typed commands into server lines, and lets the NPCs of a map speak to
 * each character on a timer. Answer works from its arguments alone: it reads drafts out of the
 * text with ReadDraft, checks them against the sender's bags and swaps in what ItemLink builds.
 * Command likewise keeps nothing between calls. Chatter is the part with state, one Listener per
 * character, which it touches under the mutex.
 */
#include "testserver/GameChat.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "catalogs/CatalogData.h"
#include "platform/core/Text.h"

namespace quorvel::testserver {
namespace {

constexpr std::string_view LinkOpen = "[i:";

// What each NPC says in passing, its own lines in turn; an NPC without lines here keeps quiet.
struct NpcLines {
    std::int32_t npc;
    std::array<const char*, 2> lines;
};
constexpr NpcLines Lines[] = {
    {101, {"Fair winds, traveller.", "Mind the slimes past the fence."}},
    {201, {"The village fair opens at dusk.", "Warm bread and a soft bed, just inside!"}},
    {202, {"Steel wants heat and patience.", "Bring me boar tusks and I will make you something sharp."}},
    {203, {"All quiet in the square.", "Keep to the road after dark."}},
};

// Null marks an NPC that keeps quiet; Chatter filters on this before it dereferences the result.
const NpcLines* LinesOf(std::int32_t npc) {
    const auto found = std::ranges::find(Lines, npc, &NpcLines::npc);
    return found == std::end(Lines) ? nullptr : &*found;
}

std::string Folded(std::string text) {
    // The cast to unsigned char matters: tolower is undefined for the negative values that bytes
    // above 127 can have as plain char.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// "{vnum}@{bag}.{slot}.{nonce}", all plain digits.
struct Draft {
    std::int32_t vnum = 0;
    std::int32_t bag = 0;
    std::int32_t slot = 0;
    std::string nonce;
};

std::optional<Draft> ReadDraft(std::string_view body) {
    const std::size_t at = body.find('@');
    if (at == std::string_view::npos) return std::nullopt;
    const auto parts = Text::Split(body.substr(at + 1), '.');
    const auto vnum = Text::TryParseDigits(body.substr(0, at));
    if (parts.size() != 3 || !vnum || *vnum < 1 || *vnum > 65535) return std::nullopt;
    const auto bag = Text::TryParseDigits(parts[0]);
    const auto slot = Text::TryParseDigits(parts[1]);
    const auto nonce = Text::TryParseDigits(parts[2]);
    if (!bag || *bag > 2 || !slot || *slot > 32767 || !nonce || *nonce == 0 || *nonce > 0xFFFFFFFFu)
        return std::nullopt;
    // The nonce is checked as a number but kept as text, so chat_item echoes it just as the client
    // wrote it.
    return Draft{static_cast<std::int32_t>(*vnum), static_cast<std::int32_t>(*bag), static_cast<std::int32_t>(*slot),
                 parts[2]};
}

}  // namespace

// The weapon and armour figures grow with the upgrade alone, not with the rarity: a weapon at
// upgrade 2 shows damage 18 and hit rate 26, armour at upgrade 2 shows defences 14, 12 and 7. A
// vnum the catalog lacks gets the short form.
std::string GameChat::ItemLink(const GameInventory::Item& item) {
    const auto items = catalogs::Items();
    const auto found =
        std::find_if(items.begin(), items.end(), [&](const auto& data) { return data.vnum == item.vnum; });
    if (found != items.end() && found->equipmentSlot == 1) {
        // A weapon: kind 0, level 1, damage, hit rate, critical chance and damage, price.
        return Text::Format("[i:{0}|e_info,0,{0},{1},{2},0,1,{3},{4},40,4,70,0,0,{5},0,0,0,0]", item.vnum, item.rarity,
                            item.upgrade, 12 + 3 * item.upgrade, 18 + 4 * item.upgrade, found->npcSalePrice);
    }
    if (found != items.end() && found->equipmentSlot == 2) {
        // Armour: kind 2, level 1, melee, ranged and magic defence, dodge, price.
        return Text::Format("[i:{0}|e_info,2,{0},{1},{2},0,1,{3},{4},{5},6,0,0,{6},0,0]", item.vnum, item.rarity,
                            item.upgrade, 10 + 2 * item.upgrade, 8 + 2 * item.upgrade, 5 + item.upgrade,
                            found->npcSalePrice);
    }
    return Text::Format("[i:{0}]", item.vnum);
}

GameChat::Outcome GameChat::Answer(const Speaker& sender, const std::vector<Speaker>& present,
                                   const GameInventory::Bags& bags, const std::string& packet) {
    Outcome outcome;
    if (packet.starts_with("say ") && packet.size() > 4) {
        std::string text = packet.substr(4);
        // Each draft of an item the sender holds becomes its server link, told to the sender too.
        for (std::size_t open = text.find(LinkOpen); open != std::string::npos; open = text.find(LinkOpen, open + 1)) {
            const std::size_t close = text.find(']', open);
            if (close == std::string::npos) break;
            const auto draft =
                ReadDraft(std::string_view(text).substr(open + LinkOpen.size(), close - open - LinkOpen.size()));
            // A skipped draft stays in the text as typed, and the search goes on one character
            // further.
            if (!draft) continue;
            const auto held = bags.items.find({draft->bag, draft->slot});
            // The slot must still hold the drafted vnum; if the item has moved since, no link is
            // made for whatever lies there now.
            if (held == bags.items.end() || held->second.vnum != draft->vnum) continue;
            const std::string link = ItemLink(held->second);
            outcome.reply.push_back(Text::Format("chat_item {0} {1}", draft->nonce, link));
            // The link may be longer or shorter than the draft, so positions after it shift. The
            // next search starts at open + 1, inside the new link, and so does not find its
            // opening again.
            text.replace(open, close + 1 - open, link);
        }
        for (const Speaker& other : present) {
            if (other.id != sender.id && other.mapId == sender.mapId)
                outcome.others.emplace_back(other.id, Text::Format("say 1 {0} 0 {1}", sender.id, text));
        }
        return outcome;
    }
    if (packet.starts_with('/')) {
        const std::size_t space = packet.find(' ');
        // Drops a packet with no space, with an empty name ("/ hi", where the space is at 1) or
        // with nothing after the space.
        if (space == std::string::npos || space == 1 || space + 1 >= packet.size()) return outcome;
        const std::string name = packet.substr(1, space - 1);
        const std::string text = packet.substr(space + 1);
        const auto target = std::find_if(present.begin(), present.end(),
                                         [&](const Speaker& s) { return Folded(s.name) == Folded(name); });
        if (target == present.end()) {
            outcome.reply.push_back(Text::Format("spk 1 0 11 - {0} is not online.", name));
            return outcome;
        }
        outcome.others.emplace_back(target->id, Text::Format("spk 1 {0} 5 {1} {2}", sender.id, sender.name, text));
        outcome.reply.push_back(Text::Format("spk 1 {0} 5 {1} -> {2}", sender.id, target->name, text));
    }
    return outcome;
}

std::vector<std::string> GameChat::Command(const std::string& line) {
    const auto fields = Text::SplitFields(line);
    if (fields.size() < 3) return {};
    // Finds the start of the text after the second space, so the message keeps its own spaces: in
    // "chat 3 hello there" the spaces at 4 and 6 give 7.
    const std::size_t text = line.find(' ', line.find(' ') + 1) + 1;
    const auto number = Text::TryParseDigits(fields[1]);
    // Zero is refused, as is anything above the largest signed 32-bit number.
    if (!number || *number == 0 || *number > 0x7FFFFFFF) return {};
    if (fields[0] == "chat") return {Text::Format("spk 1 0 {0} Quorvel {1}", *number, line.substr(text))};
    if (fields[0] == "talk") return {Text::Format("talk {0} {1}", *number, line.substr(text))};
    return {};
}

std::vector<std::string> GameChat::Chatter(std::int32_t playerId, const std::vector<WorldActor>& mapActors,
                                           double now) {
    const std::lock_guard lock(mutex_);
    auto [at, added] = listeners_.try_emplace(playerId);
    Listener& listener = at->second;
    // Seeding with the player id gives a character the same sequence of pauses and NPC picks in
    // each run.
    if (added) listener.random.seed(static_cast<std::uint32_t>(playerId));
    if (listener.nextAt < 0) listener.nextAt = now + FirstChatterSeconds;
    if (now < listener.nextAt) return {};
    // The remainder is 0 to 30, hence a pause of 30 to 60 seconds. The timer moves on before the
    // NPCs are looked up, so a map where nobody has lines uses up the turn.
    listener.nextAt = now + ChatterSeconds + static_cast<double>(listener.random() % 31);
    std::vector<const WorldActor*> npcs;
    for (const WorldActor& actor : mapActors) {
        if (actor.type == 2 && LinesOf(actor.id)) npcs.push_back(&actor);
    }
    if (npcs.empty()) return {};
    const WorldActor& npc = *npcs[listener.random() % npcs.size()];
    const auto& lines = LinesOf(npc.id)->lines;
    // The counter belongs to the character, not to the NPC: if 101 speaks its first line, 202
    // speaking next says its second.
    const char* said = lines[listener.line++ % lines.size()];
    return {Text::Format("spk 2 {0} 0 {1} {2}", npc.id, npc.name, said)};
}

}  // namespace quorvel::testserver
