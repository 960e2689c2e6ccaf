// Fuzz target: encyclopedia packet lines into one store. Before each line, the records it could be about are
// created pending (the first byte chooses which kinds), so the fuzzer reaches every packet's rules; the index
// load starts at the beginning. Nothing may crash, and what the store keeps must stay within its rules.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "content/MobileEncyclopediaData.h"
#include "net/GameConnection.h"
#include "platform/core/Text.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

void CheckStore(const quorvel::MobileEncyclopediaData& data) {
    for (const auto& [id, entry] : data.Index) Check(id > 0 && id <= 65535 && entry.Icon >= 0 && entry.Category <= 255);
    Check(data.Cursor() >= -1 && data.Cursor() <= 65535);
    for (const auto& [id, monster] : data.Monsters) {
        for (const auto& drop : monster.Drops) Check(drop.Vnum > 0 && drop.Count > 0 && drop.Rate >= 0);
        for (const auto& skill : monster.Skills) Check(skill.Kind >= 0 && skill.Kind <= 3);
        for (const auto& [map, location] : monster.Locations) {
            Check(map > 0 && location.Width > 0 && location.Height > 0);
            for (const auto& [x, y] : location.Cells) Check(x >= 0 && x < location.Width && y >= 0 && y < location.Height);
        }
        Check(monster.Pending == !(monster.DropsReady && monster.SkillsReady && monster.LocationsReady));
    }
    for (const auto& [id, box] : data.Boxes) {
        Check(box.Rewards.size() <= quorvel::MobileEncyclopediaData::Box::MaxRewards);
        if (box.Ready) Check(!box.Rejected);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Packet lines are at most a packet long; several make up one input.
    return quorvel::fuzz::Setup(argc, argv, quorvel::GameConnection::MaxPacketBytes);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    if (size == 0) return 0;
    const std::uint8_t kinds = data[0];
    MobileEncyclopediaData store;
    store.StartIndex();
    const std::string_view lines(reinterpret_cast<const char*>(data + 1), size - 1);
    std::size_t start = 0;
    while (start <= lines.size()) {
        const std::size_t end = std::min(lines.find('\n', start), lines.size());
        const GamePacket fields(lines.substr(start, end - start));
        start = end + 1;
        if (const auto id = Text::TryParseDigits(fields[1]); id && *id <= 65535) {
            const auto key = static_cast<std::int32_t>(*id);
            if ((kinds & 1) && !store.Monsters.contains(key)) store.Monsters[key].Pending = true;
            if ((kinds & 2) && !store.Items.contains(key)) store.Items[key].Pending = true;
            if ((kinds & 4) && !store.Boxes.contains(key)) store.Boxes[key].Pending = true;
        }
        if (const auto skill = Text::TryParseDigits(fields[2]); (kinds & 8) && skill && *skill <= 65535) {
            store.UsersBySkill.try_emplace(static_cast<std::int32_t>(*skill));
        }
        std::int32_t id = 0;
        const auto change = store.Receive(fields, id);
        Check(change == MobileEncyclopediaData::Change::None || (id >= 0 && id <= 65535));
    }
    CheckStore(store);
    return 0;
}
