// Fuzz target: lines of family packets ("fmanage", "gmbr", "gmsg", "ginfo", "fprogress", "cmt", "cmm", "cmtd" and
// the join invitation) through the window stage of a started app whose family body is shown, then a frame for
// the coalesced redraw and a draw of every page and the member commands. After every line the family must hold
// only what its packets may put there: members with ids, at most 100 messages of an open thread and none
// without one, no redraw pending once drawn. Nothing may throw or crash.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "SocialFuzz.h"
#include "app/GameMenuPanel.h"
#include "app/GamePacket.h"
#include "app/MobileGameWindows.h"
#include "net/GameConnection.h"
#include "platform/ui/Element.h"
#include "social/Family.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return quorvel::fuzz::SetupApp(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    fuzz::StartedApp& started = fuzz::StartSocialApp("quorvel-family-fuzz");
    HeadlessRunner& runner = started.runner;
    MobileApp* const app = started.app;
    Family& family = *app->family;
    family.ResetFamilyWindow();
    const ElementRef body = MobileUi::Element("family-body");
    app->gameWindows->Page()->Add(body);
    family.familyBody = body;
    fuzz::RouteLines(
        *app, data, size,
        [&](std::string_view line) {
            // The first byte opens a thread now and then, so that its messages are read.
            if (!line.empty() && line[0] == 'c' && family.familyApplication == 0) family.familyApplication = 1;
        },
        [&] {
            for (const Family::FamilyMember& member : family.familyMembers) fuzz::Require(member.Id != 0);
            fuzz::Require(family.applicationMessages.size() <= Family::ApplicationMessageLimit);
            fuzz::Require(family.familyApplication != 0 || family.applicationMessages.empty());
            for (const Family::HistoryEntry& entry : family.familyHistory) {
                const std::string shown = Family::FamilyHistoryLine(entry);
                fuzz::Require(shown.size() >= entry.Actor.size());
            }
        });
    runner.Step();
    fuzz::Require(!family.familyRefreshPending);
    for (const auto page :
         {Family::FamilyPage::Roster, Family::FamilyPage::Progress, Family::FamilyPage::Administration}) {
        family.familyBody = body;
        family.familyPage = page;
        for (std::int32_t tab = 0; tab < 3; ++tab) {
            family.familyAdminTab = tab;
            family.familyProgressTab = tab;
            family.RefreshFamilyWindow();
        }
    }
    if (!family.familyMembers.empty()) family.OpenFamilyMemberCommands(family.familyMembers.back().Id);
    app->gameWindows->Close();
    body->RemoveFromHierarchy();
    family.ResetFamilyWindow();
    return 0;
}
