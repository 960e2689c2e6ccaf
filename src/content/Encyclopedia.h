#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GamePacket.h"
#include "app/UiRefs.h"
#include "content/MobileEncyclopediaData.h"
#include "platform/async/Task.h"

namespace quorvel {

class MobileApp;
namespace ui {
class Element;
}

// The encyclopedia: the store the server's answers fill, its requests with their time-outs, and the bestiary
// and item pages with their selections.
class Encyclopedia {
public:
    // An unanswered request is given up after this long.
    static constexpr double AnswerSeconds = 6.0;

    explicit Encyclopedia(MobileApp& app) : app_(app) {}

    // Replaced whole when the player leaves the game, so that answers and time-outs of before find another store.
    std::shared_ptr<MobileEncyclopediaData> encyclopediaData = std::make_shared<MobileEncyclopediaData>();
    std::vector<ElementRef> encyclopediaRows;
    std::array<ButtonRef, 2> encyclopediaTabs;
    bool encyclopediaShowsItems = false;
    bool encyclopediaIndexFailed = false;
    std::int32_t encyclopediaMonster = -1;
    std::int32_t encyclopediaItem = -1;
    std::int32_t encyclopediaSkill = -1;

    // The listing of a box's contents (item numbers 1 to 32767) comes with the encyclopedia pages; until then
    // nothing is added. `inspect` opens a listed item, when given.
    void AddBoxRewards(ui::Element& parent, std::int32_t id, std::function<void(std::int32_t vnum)> inspect) {}
    // The window comes with the encyclopedia window; until then the game menu's entry opens nothing.
    void OpenEncyclopedia() {}
    // The game window's close hook: the window's elements are forgotten.
    void CloseEncyclopedia() {}
    void HandleEncyclopediaPacket(const GamePacket& fields);
    // Selects an entry of the current tab; a record not stored or failed is asked for again.
    void SelectEncyclopediaEntry(std::int32_t id);
    void LoadEncyclopediaIndex();
    void RequestEncyclopediaIndex(std::int32_t cursor);
    // Sends the packets in order; after the wait, a request still `pending` on the same connection and store
    // runs `fail`.
    void RequestEncyclopediaEntry(std::vector<std::string> packets, std::function<bool()> pending,
                                  std::function<void()> fail);
    void ResetEncyclopedia();

private:
    Task<void> AwaitIndexPage(std::int32_t cursor);
    Task<void> AwaitEntry(std::vector<std::string> packets, std::function<bool()> pending, std::function<void()> fail);

    MobileApp& app_;
};

}  // namespace quorvel
