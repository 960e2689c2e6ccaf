#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/GamePacket.h"
#include "app/UiRefs.h"

namespace quorvel {

class MobileApp;

// The family: members, progress, history, applications and the family invitation.
class Family {
public:
    struct FamilyMember {
        std::int32_t Id = 0;
        std::string Name;
        std::int32_t Role = 0;
    };
    struct FamilyApplication {
        std::string Name;
    };

    explicit Family(MobileApp& app) : app_(app) {}

    // The player's family from the family data; 0 outside one.
    std::uint32_t familyId = 0;

    std::vector<FamilyMember> familyMembers;
    std::vector<std::string> familyProgress;
    std::vector<std::string> familyHistory;
    std::map<std::int64_t, FamilyApplication> familyApplications;
    std::map<std::int64_t, std::vector<std::string>> applicationMessages;
    std::array<std::int32_t, 3> familyPermissions{};
    std::map<std::int32_t, std::string> familyArt;
    std::string applicationDraft;
    // The application discussion now open; 0 for none.
    std::int64_t familyApplication = 0;
    std::optional<std::int32_t> selectedMember;
    ElementRef familyBody;

    // Forgets the open discussion with its messages and the unsent draft.
    void CloseFamilyApplication();
    // Claims a family join invitation and queues its yes/no question; yes answers only outside a family.
    bool HandleFamilyInvitationPacket(const GamePacket& fields);
    void HandleFamilyWindowPacket(const GamePacket& fields) {}
    void ResetFamilyWindow();

private:
    MobileApp& app_;
};

}  // namespace quorvel
