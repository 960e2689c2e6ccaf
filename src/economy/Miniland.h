#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/GamePacket.h"
#include "app/UiRefs.h"
#include "platform/ui/Geometry.h"

namespace quorvel {

class MobileApp;

// The miniland: its panel, the editor, objects and buildings.
class Miniland {
public:
    enum class MinilandEdit { None = 0, Place = 1, Remove = 2 };
    struct ReceivedObject {
        std::int32_t Slot = 0;
        std::int32_t Vnum = 0;
    };

    explicit Miniland(MobileApp& app) : app_(app) {}

    std::int32_t minilandSelection = -1;
    std::array<std::int32_t, 5> minilandBoxes{};
    std::vector<ReceivedObject> minilandReceived;
    std::int32_t minilandBuildingSlot = -1;
    MinilandEdit minilandEdit = MinilandEdit::None;
    bool minilandOwner = false;
    std::optional<std::string> minilandName;
    ElementRef minilandPanel;

    void BuildMinilandHud(const ElementRef& page) {}
    // The furniture packets go to the world; leaving the map resets the miniland. The information, visit and
    // building packets come with the editor.
    void HandleMinilandPacket(const GamePacket& fields);
    // The panel titled with the miniland's name ("Map Design" for its owner).
    void OpenMiniland();
    void ResetMiniland();
    bool TapMinilandEditor(ui::Vec2 viewport) { return false; }
    bool TapMinilandObject(ui::Vec2 viewport) { return false; }

private:
    MobileApp& app_;
};

}  // namespace quorvel
