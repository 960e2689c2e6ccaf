#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/GamePacket.h"

namespace quorvel {

class MobileApp;

// The mentorship peers on the friends window's Mentorship tab, the mentor search, the mentorship offer to a
// friend, and whether a mentor is online for the time-space screens.
class Mentorship {
public:
    static constexpr std::size_t MaxPeers = 6;
    static constexpr std::int32_t MaxChannel = 127;

    struct Mentor {
        std::int32_t Id = 0;
        // True for the player's mentor, false for an apprentice.
        bool IsMentor = false;
        std::string Name;
        std::int32_t Level = 0;
        // "available", "busy" or "disconnected".
        std::string Status;
        // 0 when not on a channel.
        std::int32_t Channel = 0;
    };

    explicit Mentorship(MobileApp& app) : app_(app) {}

    std::vector<Mentor> mentors;
    bool mentorListReady = false;
    bool findingMentor = false;
    std::set<std::int32_t> mentorCandidates;
    bool mentorCandidatesReady = false;
    // The friend whose eligibility was last asked; 0 when none.
    std::int32_t mentorCandidate = 0;
    bool mentorCandidateEligible = false;

    static bool TryMentorPeer(std::string_view token, Mentor& peer);
    static bool ValidMentorStatus(std::string_view status, std::int32_t channel);

    void HandleMentorshipPacket(const GamePacket& fields);
    const Mentor* FindMentor(std::int32_t id) const;
    // A mentor on a channel and not disconnected.
    bool MentorOnline() const;
    void RefreshMentorship();
    void RefreshTimespaceMentorEntry();
    void BuildMentorshipRows();
    void BuildMentorshipActions();
    void AddMentorshipFriendAction(std::int32_t id);
    void ResetMentorship();

private:
    void ReturnToMentorship();

    MobileApp& app_;
};

}  // namespace quorvel
