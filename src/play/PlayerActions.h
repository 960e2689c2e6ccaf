#pragma once

#include <string_view>

#include "app/UiRefs.h"

namespace quorvel {

class MobileApp;

// The action bar under another selected player (party invitation, whisper, trade, friend request) and the
// request to sit down or stand up. Main thread only.
class PlayerActions {
public:
    static constexpr std::string_view StyleSheetPath = "Quorvel/MobileExchange";
    static constexpr double RestReplySeconds = 3;

    explicit PlayerActions(MobileApp& app) : app_(app) {}

    // The bar "player-target-actions" of the current HUD page; none before the first.
    ElementRef playerActions;

    // Builds the bar on a new HUD page, hidden until another player is selected.
    void BuildPlayerActions(const ElementRef& page);
    // Shown only for a selected player other than the local one.
    void RefreshPlayerActions(bool hasTarget);
    // Asks the server to sit (true) or stand; skipped while the state is already that, a request is pending, or
    // the player cannot rest now.
    void RequestPlayerRest(bool seatedWanted, double now);

private:
    // Sends the command with the selected target's id, when a game connection exists.
    void SendForTarget(std::string_view pattern);

    MobileApp& app_;
};

}  // namespace quorvel
