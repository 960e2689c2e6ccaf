#include "social/Family.h"

namespace quorvel {

void Family::CloseFamilyApplication() {
    openApplication.reset();
    applicationDraft.clear();
}

void Family::ResetFamilyWindow() {
    familyMembers.clear();
    familyProgress.clear();
    familyHistory.clear();
    familyApplications.clear();
    applicationMessages.clear();
    CloseFamilyApplication();
    familyBody.reset();
    selectedMember.reset();
}

}  // namespace quorvel
