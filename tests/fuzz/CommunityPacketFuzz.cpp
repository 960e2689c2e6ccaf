// Fuzz target: lines of community packets (the raid, family and group listings with their deletions and own
// states, raid rosters, discussion threads and messages) through the window stage of a started app with the
// community window open, its page picked by each line's first byte and the raid viewed set from the second.
// After every line the listings must hold only ids above 0 and group activities within 0 to 2, and the rows must
// still be drawn. Nothing may throw or crash.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "SocialFuzz.h"
#include "app/GamePacket.h"
#include "app/MobileGameWindows.h"
#include "net/GameConnection.h"
#include "social/Community.h"
#include "social/Family.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return quorvel::fuzz::SetupApp(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    fuzz::StartedApp& started = fuzz::StartSocialApp("quorvel-community-fuzz");
    HeadlessRunner& runner = started.runner;
    MobileApp* const app = started.app;
    Community& community = *app->community;
    community.OpenCommunity();
    fuzz::RouteLines(
        *app, data, size,
        [&](std::string_view line) {
            if (!line.empty()) {
                community.SelectCommunityPage(
                    static_cast<Community::CommunityPage>(static_cast<unsigned char>(line[0]) % 4));
            }
            if (line.size() > 1) community.viewedRaid = static_cast<unsigned char>(line[1]) % 4;
        },
        [&] {
            fuzz::Require(community.communityRows != nullptr);
            for (const auto& [id, raid] : community.communityRaids) fuzz::Require(id > 0);
            for (const auto& [id, post] : community.communityFamilies) fuzz::Require(id > 0);
            for (const auto& [id, group] : community.communityGroups)
                fuzz::Require(id > 0 && group.Activity >= 0 && group.Activity <= 2);
            fuzz::Require(community.DiscussionTitle().starts_with("Discussions"));
        });
    runner.Step();
    app->gameWindows->Close();
    app->family->ResetFamilyWindow();
    return 0;
}
