// Fuzz target: lines of quest packets ("qstlist", "qsti", "qstqty", "qstchap", "qop") through the quest log of a
// started application, its journal open over a page of its own, and lines of world-map warp tokens ("wmap_warp"
// followed by tokens), each read as a journey link. After every line the quest log must hold only what the
// packets may put there (slots 0 or more with quest ids above 0, reward ids above 0, a journal row per active quest,
// the tracker shown exactly when a quest is active, once laid out), every accepted warp must keep to its ranges, and a journey
// planned over the warps read so far, from the first warp's map to the last one's destination, must, when there is
// one, be a chain of links that starts on the origin map and ends on the target map.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzApp.h"
#include "FuzzSupport.h"
#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileUi.h"
#include "net/GameConnection.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "play/JourneyPlanner.h"
#include "play/MobileMapViews.h"
#include "play/QuestLog.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

// The tracker's shown state is read from the computed style, so only after a frame.
void CheckQuests(const quorvel::QuestLog& log, bool laidOut) {
    for (const auto& [slot, quest] : log.liveQuests) {
        Require(slot >= 0);
        Require(quest.Id > 0);
    }
    for (const auto& [id, reward] : log.liveQuestRewards) Require(id > 0);
    if (laidOut) Require(log.questTracker->IsDisplayed() == !log.liveQuests.empty());
    if (log.questBody) {
        Require(log.questBody->QueryAll({}, "quest-row").size() == log.liveQuests.size());
        Require(log.questBody->QueryAll({}, "quest-reward-slot").size() == (log.liveQuests.empty() ? 0u : 5u));
    }
}

void CheckWarp(const quorvel::MobileJourneyLink& warp) {
    Require(warp.Map > 0 && warp.Destination > 0 && warp.Npc > 0 && warp.Argument >= 0 && warp.Gold >= 0);
    for (const std::int32_t coordinate : {warp.Source.x, warp.Source.y, warp.Arrival.x, warp.Arrival.y}) {
        Require(coordinate >= 0 && coordinate <= 32767);
    }
}

void CheckRoute(const std::vector<quorvel::MobileJourneyLink>& links) {
    using quorvel::JourneyPlanner;
    if (links.empty()) return;
    const std::int32_t origin = links.front().Map;
    const std::int32_t target = links.back().Destination;
    // The origin map is always reachable; another map only through a chain of links.
    Require(JourneyPlanner::PlanWorldJourney(links, origin, links.front().Source, origin, {}).has_value());
    const auto route = JourneyPlanner::PlanWorldJourney(links, origin, links.front().Source, target,
                                                        links.back().Arrival);
    if (!route) return;
    std::int32_t map = origin;
    for (const auto& link : *route) {
        Require(link.Map == map);
        map = link.Destination;
    }
    Require(map == target);
    Require(JourneyPlanner::RouteGold(*route) >= 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return quorvel::fuzz::SetupApp(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    auto& [runner, app] = fuzz::StartApp("quorvel-quest-fuzz");
    QuestLog& log = *app->questLog;
    log.ResetQuestLog();
    if (size == 0) return 0;

    const ElementRef page = MobileUi::Element("hud");
    app->panel->Root().Add(page);
    app->MapViews().Attach(page);
    app->gameWindows->Attach(page);
    log.BuildQuestTracker();
    if (data[0] & 1) log.OpenQuestLog();

    std::vector<MobileJourneyLink> warps;
    const std::string_view lines(reinterpret_cast<const char*>(data + 1), size - 1);
    fuzz::ForEachLine(lines, [&](std::string_view line) {
        const GamePacket packet(line);
        if (packet.Is("wmap_warp")) {
            for (std::size_t i = 1; i < packet.Count() && warps.size() < 64; ++i) {
                if (const auto warp = JourneyPlanner::TryReadWorldWarp(packet[i])) {
                    CheckWarp(*warp);
                    warps.push_back(*warp);
                }
            }
            CheckRoute(warps);
        } else {
            log.HandleQuestLogPacket(packet);
            CheckQuests(log, false);
        }
    });
    runner.Step(1);
    CheckQuests(log, true);
    app->gameWindows->Close();
    app->gameWindows->Detach();
    log.ResetQuestLog();
    page->RemoveFromHierarchy();
    app->MapViews().Reset();
    return 0;
}
