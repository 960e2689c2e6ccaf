#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "app/GamePacket.h"
#include "app/UiRefs.h"

namespace quorvel {

class MobileApp;

// Specialist points and status, and the specialist upgrade and sealing windows.
class Specialists {
public:
    static constexpr std::size_t MaxTimedBonuses = 4;

    explicit Specialists(MobileApp& app) : app_(app) {}

    // The specialist point pair of "sp".
    std::optional<std::pair<std::int32_t, std::int32_t>> specialistPoints;
    ElementRef specialistWindow;

    void CloseSpecialistWindow();
    bool HandleSpecialistResetQuestion(const GamePacket& fields);
    // The point totals ("sp") and the timed bonuses ("tbi") the character tab shows.
    void HandleSpecialistStatus(const GamePacket& fields);
    void HandleSpecialistWindowPacket(const GamePacket& fields);

private:
    MobileApp& app_;
};

}  // namespace quorvel
