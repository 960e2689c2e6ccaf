#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "app/GamePacket.h"
#include "app/UiRefs.h"
#include "platform/async/Task.h"
#include "world/ActorKey.h"

namespace quorvel::ui {
class ScrollView;
}

namespace quorvel {

class MobileApp;

// The sheet of another player, and inspection of the selected creature.
class PlayerSheet {
public:
    struct Sheet {
        std::uint32_t Id = 0;
        std::string Name;
        std::shared_ptr<ui::ScrollView> View;
        // The achievement points line, hidden until they arrive; none until the sheet is filled.
        LabelRef PointsLabel;
    };
    static constexpr std::size_t SheetFields = 39;
    static constexpr double AnswerSeconds = 5;
    static constexpr float WindowWidth = 420;
    static constexpr float MaxHeight = 270;
    static constexpr float PortraitSize = 54;
    static constexpr float IconSize = 20;
    static constexpr std::int32_t NameplateIcons = 31000;
    static constexpr std::size_t MessageLength = 256;
    using Stats = std::array<std::int32_t, SheetFields - 1>;

    explicit PlayerSheet(MobileApp& app) : app_(app) {}

    std::optional<Sheet> playerSheet;

    void HandlePlayerSheetPacket(const GamePacket& fields);
    // A player opens the sheet, any other actor the creature inspection; only for the selected, known target.
    void OpenSelectedCreatureInspection(ActorKey selected);
    void OpenPlayerSheet(std::uint32_t id, const std::string& name, std::string request);
    // The 39-field "tc_info" check; stats[k] is field k (the name and family name fields read 0).
    static bool TryPlayerSheet(const GamePacket& fields, Stats& stats);

private:
    Task<void> RequestPlayerSheet(std::shared_ptr<ui::ScrollView> view, std::string request);
    void FillPlayerSheet(const GamePacket& fields, const Stats& s);

    MobileApp& app_;
};

}  // namespace quorvel
