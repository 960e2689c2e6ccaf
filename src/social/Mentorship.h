#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/GamePacket.h"

namespace quorvel {

class MobileApp;

// Mentors, mentor candidates and the mentorship menu.
class Mentorship {
public:
    struct Mentor {
        std::int32_t Id = 0;
        std::string Name;
    };

    explicit Mentorship(MobileApp& app) : app_(app) {}

    std::vector<Mentor> mentors;
    std::set<std::int32_t> mentorCandidates;
    std::optional<std::int32_t> mentorCandidate;
    bool mentorEligible = false;
    bool mentorListReady = false;
    bool mentorSearching = false;
    bool mentorCandidatesReady = false;

    void HandleMentorshipPacket(const GamePacket& fields) {}
    void ResetMentorship();

private:
    [[maybe_unused]] MobileApp& app_;
};

}  // namespace quorvel
