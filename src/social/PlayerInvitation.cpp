/*
 * Checks the pair of commands behind an invitation and puts up a window whose buttons send them
 * back. TryPlayerInvitation only parses and hands out the player's id; ShowPlayerInvitation takes
 * the commands as ready strings and sends the one that belongs to the answer given. The open
 * window is held in playerInvitation, which is emptied by an answer and before a new window is
 * built.
 */
#include "social/PlayerInvitation.h"

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileLanguage.h"
#include "app/MobileUi.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"

namespace quorvel {

bool PlayerInvitation::TryPlayerInvitation(const GamePacket& fields, std::string_view packet, std::int32_t accept,
                                           std::int32_t decline, std::int32_t& player) {
    player = 0;
    const std::vector<std::string> parts = Text::Split(fields[1], '^');
    if (parts.size() != 3 || parts[0] != "#" + std::string(packet) || parts[1] != std::to_string(accept)) {
        return false;
    }
    const auto id = Text::TryParseInt(parts[2]);
    if (!id || *id <= 0) return false;
    // The decline command is rebuilt from the parsed id and compared whole, so both commands must
    // name the same player. For packet "abc" with codes 3 and 4, "#abc^3^17" and "#abc^4^17" give
    // player 17; a second command ending in 18 fails and leaves player at 0.
    if (fields[2] != Text::Format("#{0}^{1}^{2}", packet, decline, *id)) return false;
    player = *id;
    return true;
}

void PlayerInvitation::ShowPlayerInvitation(const std::string& title, const std::string& text,
                                            const std::string& accept, const std::string& decline) {
    const ElementRef& page = app_.gameWindows->Page();
    if (!page) return;
    ClosePlayerInvitation();
    // The command is captured by value because the handler outlives this call and its reference
    // parameters.
    auto answer = [this](const std::string& command) {
        return [this, command] {
            ClosePlayerInvitation();
            app_.SendWindowPacket(command);
        };
    };
    playerInvitation = MobileUi::Element("game-menu-overlay");
    auto window = MobileUi::Element("window player-invite-window");
    // The title bar's handler is the decline answer, so it replies as the button does.
    window->Add(MobileUi::BuildTitlebar(title, answer(decline)));
    auto body = MobileUi::Element("game-window-body");
    auto question = MobileUi::Text(text, "player-invite-question");
    question->SetRichText(false);
    body->Add(question);
    auto controls = MobileUi::Element("player-invite-controls");
    controls->Add(MobileUi::Action(MobileLanguage::Text("Accept", "Accepter"), answer(accept)));
    controls->Add(MobileUi::Action(MobileLanguage::Text("Decline", "Refuser"), answer(decline)));
    body->Add(controls);
    window->Add(body);
    playerInvitation->Add(window);
    page->Add(playerInvitation);
}

void PlayerInvitation::ClosePlayerInvitation() {
    if (playerInvitation) playerInvitation->RemoveFromHierarchy();
    playerInvitation.reset();
}

}  // namespace quorvel
