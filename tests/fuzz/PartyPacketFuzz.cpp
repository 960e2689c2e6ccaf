// Fuzz target: lines of party packets ("pinit", "pst", "party_sp", "pidx" and anything else) through the party
// HUD and controls of a started app in which the player is 77, with the HUD on a column of its own and the
// controls window open. After every line the slots must hold only what the packets may put there: players and
// companions with ids above 0, vitals 0 to 100, the buff places filled from the front with catalog cards and -1
// after them; the own party at most three members with the player among them. Nothing may throw or crash.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzApp.h"
#include "FuzzSupport.h"
#include "app/GamePacket.h"
#include "app/MobileUi.h"
#include "group/Party.h"
#include "net/GameConnection.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

void Check(const quorvel::Party& party, std::int32_t self) {
    using quorvel::Party;
    for (const Party::MemberRef& member : party.partyMembers) {
        if (!member) continue;
        Require((member->Kind == 1 || member->Kind == 2) && member->Id > 0);
        Require(member->Hp >= 0 && member->Hp <= 100 && member->Mp >= 0 && member->Mp <= 100);
        const auto empty = std::ranges::find(member->Buffs, -1);
        Require(std::all_of(empty, member->Buffs.end(), [](std::int32_t card) { return card == -1; }));
        Require(std::all_of(member->Buffs.begin(), empty, [](std::int32_t card) {
            return card >= 0 && card <= 0xFFFF && Party::PartyIconId("B", card) >= 1;
        }));
        Require(!party.partyRows || member->Frame);
    }
    Require(party.ownPartyMembers.size() <= 3);
    Require(party.ownPartyMembers.empty() == (party.ownPartyId == 0));
    Require(party.ownPartyMembers.empty() ||
            std::ranges::find(party.ownPartyMembers, self) != party.ownPartyMembers.end());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return quorvel::fuzz::SetupApp(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    fuzz::StartedApp& started = fuzz::StartApp("quorvel-party-fuzz");
    MobileApp* app = started.app;
    app->playerId = 77;
    static const ElementRef page = fuzz::AttachHudPage(*app);
    Party& party = *app->party;
    const ElementRef column = MobileUi::Element("hud-left");
    page->Add(column);
    column->Add(party.BuildPartyHud());
    party.OpenPartyControls();
    fuzz::ForEachLine(std::string_view(reinterpret_cast<const char*>(data), size), [&](std::string_view line) {
        const GamePacket fields(line);
        party.HandlePartyPacket(fields);
        party.HandlePartyControlPacket(fields);
        Check(party, app->playerId);
    });
    started.runner.Step();
    party.ResetPartyHud();
    party.ResetPartyControls();
    column->RemoveFromHierarchy();
    return 0;
}
