/*
 * Builds the bar of actions for a selected player and sends the request to sit or stand. The
 * buttons read the current target when pressed, not when built, so one bar serves each target
 * selected while its page lives. Rest requests are noted in Movement and then sent; the rest state
 * itself is not changed here.
 */
#include "play/PlayerActions.h"

#include <string>

#include "app/MobileApp.h"
#include "app/MobileLanguage.h"
#include "app/MobileUi.h"
#include "economy/Exchange.h"
#include "net/GameConnection.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "play/Movement.h"
#include "play/TargetHud.h"
#include "social/Chat.h"
#include "world/MobileWorld.h"

namespace quorvel {

void PlayerActions::BuildPlayerActions(const ElementRef& page) {
    if (auto sheet = MobileUi::LoadStyleSheet(StyleSheetPath)) page->AddStyleSheet(std::move(sheet));
    playerActions = MobileUi::Element("player-target-actions");
    playerActions->SetName("player-target-actions");
    playerActions->Add(Exchange::ExchangeArtButton("player-party", MobileLanguage::Text("Party", "Groupe"),
                                                   [this] { SendForTarget("pjoin 0 {0}"); }));
    playerActions->Add(
        Exchange::ExchangeArtButton("player-whisper", MobileLanguage::Text("Whisper", "Chuchoter"), [this] {
            // The whisper needs the target's name, not its id, so the entity is looked up at the
            // press; one that is no longer listed opens nothing.
            const auto found = app_.targetHud->targetEntities.find(app_.targetHud->selectedTarget);
            if (found != app_.targetHud->targetEntities.end()) app_.chat->OpenWhisperComposer(found->second->Name);
        }));
    playerActions->Add(Exchange::ExchangeArtButton("player-trade", MobileLanguage::Text("Trade", "Échanger"),
                                                   [this] { SendForTarget("req_exc 1 {0}"); }));
    playerActions->Add(Exchange::ExchangeArtButton("player-friend", MobileLanguage::Text("Friend", "Ajouter en ami"),
                                                   [this] { SendForTarget("fins 1 {0}"); }));
    page->Add(playerActions);
    // The selection is kept outside the page, so the new bar takes its visibility from it at once.
    RefreshPlayerActions(app_.targetHud->selectedTarget.id > 0);
}

void PlayerActions::RefreshPlayerActions(bool hasTarget) {
    if (!playerActions) return;
    const ActorKey& target = app_.targetHud->selectedTarget;
    // A trade holds the player: the actions would stand over its window and ask for what it has taken.
    playerActions->SetDisplayed(hasTarget && target.type == 1 && target.id != app_.playerId &&
                                app_.exchange->exchangePeer == 0);
}

void PlayerActions::SendForTarget(std::string_view pattern) {
    // The pattern takes just the id: "pjoin 0 {0}" with target 512 sends "pjoin 0 512".
    if (app_.game) app_.SendGame(Text::Format(pattern, app_.targetHud->selectedTarget.id));
}

// The packet reads the same for sitting and standing, so the wanted state is recorded in
// pendingPlayerRest, which also blocks a second request. Asked at 10.0, the reply is due by 13.0.
void PlayerActions::RequestPlayerRest(bool seatedWanted, double now) {
    Movement& movement = *app_.movement;
    if (!app_.game || !app_.game->Active() || !app_.worldLoaded || app_.world->PlayerDefeated() ||
        app_.exchange->exchangePeer != 0 || seatedWanted == movement.playerResting || movement.pendingPlayerRest) {
        return;
    }
    movement.pendingPlayerRest = seatedWanted;
    movement.playerRestReplyBy = now + RestReplySeconds;
    app_.SendGame(Text::Format("rest 1 1 {0}", app_.playerId));
}

}  // namespace quorvel
