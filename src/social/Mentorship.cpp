#include "social/Mentorship.h"

namespace quorvel {

void Mentorship::ResetMentorship() {
    mentors.clear();
    mentorCandidates.clear();
    mentorCandidate.reset();
    mentorEligible = false;
    mentorListReady = false;
    mentorSearching = false;
    mentorCandidatesReady = false;
}

}  // namespace quorvel
