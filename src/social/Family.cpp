#include "social/Family.h"

#include <string_view>

#include "app/MobileApp.h"
#include "app/MobileNotices.h"
#include "platform/core/Text.h"

namespace quorvel {

void Family::CloseFamilyApplication() {
    familyApplication = 0;
    applicationMessages.clear();
    applicationDraft.clear();
}

bool Family::HandleFamilyInvitationPacket(const GamePacket& fields) {
    constexpr std::string_view AcceptPrefix = "#gjoin^1^";
    if (!fields.Is("dlgi") || fields.Count() != 5 || fields[3] != "FAMILY_JOIN_REQUEST") return false;
    if (!fields[1].starts_with(AcceptPrefix)) return false;
    const auto family = Text::TryParseUInt(std::string_view(fields[1]).substr(AcceptPrefix.size()));
    if (!family || *family == 0 || fields[2] != Text::Format("#gjoin^2^{0}", *family)) return false;
    app_.notices->QueueDialog(MobileNotices::LocalizedNotice(fields, 3), fields[1], fields[2], false,
                              [this] { return familyId == 0; });
    return true;
}

void Family::ResetFamilyWindow() {
    familyId = 0;
    familyMembers.clear();
    familyProgress.clear();
    familyHistory.clear();
    familyApplications.clear();
    CloseFamilyApplication();
    familyBody.reset();
    selectedMember.reset();
}

}  // namespace quorvel
