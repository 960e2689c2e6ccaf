#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/GamePacket.h"
#include "app/UiRefs.h"

namespace quorvel {

class MobileApp;
namespace ui {
class Element;
}

// The encyclopedia window: bestiary and item pages with their selections.
class Encyclopedia {
public:
    explicit Encyclopedia(MobileApp& app) : app_(app) {}

    std::vector<ElementRef> encyclopediaRows;
    std::array<ButtonRef, 2> encyclopediaTabs;
    std::int32_t encyclopediaMonster = -1;
    std::int32_t encyclopediaItem = -1;
    std::int32_t encyclopediaSkill = -1;

    // The listing of a box's contents (item numbers 1 to 32767) comes with the encyclopedia data; until then
    // nothing is added. `inspect` opens a listed item, when given.
    void AddBoxRewards(ui::Element& parent, std::int32_t id, std::function<void(std::int32_t vnum)> inspect) {}
    void HandleEncyclopediaPacket(const GamePacket& fields) {}
    void ResetEncyclopedia() {
        encyclopediaRows.clear();
        encyclopediaTabs = {};
        encyclopediaMonster = -1;
        encyclopediaItem = -1;
        encyclopediaSkill = -1;
    }

private:
    MobileApp& app_;
};

}  // namespace quorvel
