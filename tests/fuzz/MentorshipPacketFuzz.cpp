// Fuzz target: lines of mentorship packets ("mentor_list", "mentor_candidates", "mentor_status", "mentor_menu")
// and friend lists through the window stage of a started app with the friends window on its Mentorship tab, the
// mentor search started by each line's first byte. After every line the peers must be at most six with distinct
// ids above 0, names, levels of 0 or more, a known status and a channel within 0 to 127. Nothing may throw or
// crash.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "SocialFuzz.h"
#include "app/GamePacket.h"
#include "app/MobileGameWindows.h"
#include "net/GameConnection.h"
#include "social/Friends.h"
#include "social/Mentorship.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return quorvel::fuzz::SetupApp(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    fuzz::StartedApp& started = fuzz::StartSocialApp("quorvel-mentorship-fuzz");
    HeadlessRunner& runner = started.runner;
    MobileApp* const app = started.app;
    Mentorship& mentorship = *app->mentorship;
    app->friends->OpenFriendsWindow();
    app->friends->SelectFriendsTab(Friends::MentorshipTab);
    fuzz::RouteLines(
        *app, data, size,
        [&](std::string_view line) {
            if (!line.empty() && line[0] == 'f') mentorship.findingMentor = true;
        },
        [&] {
            fuzz::Require(mentorship.mentors.size() <= Mentorship::MaxPeers);
            std::set<std::int32_t> ids;
            for (const Mentorship::Mentor& peer : mentorship.mentors) {
                fuzz::Require(peer.Id > 0 && ids.insert(peer.Id).second && !peer.Name.empty() && peer.Level >= 0);
                fuzz::Require(Mentorship::ValidMentorStatus(peer.Status, peer.Channel));
            }
            for (const std::int32_t id : mentorship.mentorCandidates) fuzz::Require(id > 0);
        });
    runner.Step();
    app->gameWindows->Close();
    mentorship.ResetMentorship();
    app->friends->ResetFriendsWindow();
    return 0;
}
