// Fuzz target: lines of quicklist packets ("qslot", "qset" and anything else) through the quicklist of a started
// app, with an edit expected at a place the first byte of each line picks. After every line the table must hold
// only bindings a token can give (items in bags 0 to 2 and slots 0 to 32767, skills and actions of 0 or more,
// empty ones all zero), each of which decodes back to itself from its own token; an expected edit is confirmed
// only by an equal binding. Nothing may throw or crash.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzApp.h"
#include "FuzzSupport.h"
#include "app/GamePacket.h"
#include "combat/MobileShortcut.h"
#include "combat/Quicklist.h"
#include "net/GameConnection.h"
#include "platform/core/Text.h"

namespace {

using quorvel::MobileShortcut;
using quorvel::MobileShortcutKind;

void Require(bool condition) {
    if (!condition) std::abort();
}

std::string Token(const MobileShortcut& binding) {
    switch (binding.Kind) {
        case MobileShortcutKind::Item:
            return quorvel::Text::Format("0.{0}.{1}", binding.Bag, binding.Value);
        case MobileShortcutKind::Skill:
            return quorvel::Text::Format("1.1.{0}", binding.Value);
        default:
            return quorvel::Text::Format("1.3.{0}", binding.Value);
    }
}

void Check(const MobileShortcut& binding) {
    Require(binding.ItemVnum == 0);  // no inventory in this app
    switch (binding.Kind) {
        case MobileShortcutKind::Empty:
            Require(binding == MobileShortcut{});
            return;
        case MobileShortcutKind::Item:
            Require(binding.Bag >= 0 && binding.Bag <= 2 && binding.Value >= 0 && binding.Value <= 32767);
            break;
        case MobileShortcutKind::Skill:
        case MobileShortcutKind::Action:
            Require(binding.Bag == 0 && binding.Value >= 0);
            break;
        default:
            Require(false);
    }
    Require(MobileShortcut::Read(Token(binding)) == binding);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Packet lines are at most a packet long; several make up one input.
    return quorvel::fuzz::SetupApp(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    auto& [runner, app] = fuzz::StartApp("quorvel-quicklist-fuzz");
    Quicklist& quicklist = *app->quicklist;
    quicklist.shortcuts = {};
    fuzz::ForEachLine(std::string_view(reinterpret_cast<const char*>(data), size), [&](std::string_view line) {
        // An edit in flight expects a skill on one place: only that binding may confirm it.
        const Quicklist::Place place{line.empty() ? 0 : line[0] % 3, line.empty() ? 0 : (line[0] / 3) % 15};
        const MobileShortcut expected{MobileShortcutKind::Skill, 2, 0, 0};
        quicklist.pendingQuicklistChanges = {{place, expected}};
        quicklist.ReadQuicklistPacket(GamePacket(line));
        for (const MobileShortcut& binding : quicklist.shortcuts) Check(binding);
        if (quicklist.pendingQuicklistChanges.empty()) Require(quicklist.QuicklistSlot(place) == expected);
    });
    quicklist.ResetQuicklistEditing();
    return 0;
}
