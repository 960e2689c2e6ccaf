#include "economy/Exchange.h"

#include <utility>

#include "app/MobileUi.h"
#include "content/MobileContentAssets.h"
#include "platform/ui/Event.h"
#include "platform/ui/controls/Button.h"

namespace quorvel {

ButtonRef Exchange::ExchangeArtButton(std::string_view artName, std::string label, std::function<void()> clicked) {
    const std::string art = std::string(ArtRoot) + std::string(artName);
    auto texture = MobileContentAssets::LoadTexture(art);
    auto button = MobileUi::Action(texture ? std::string() : label, std::move(clicked), "exchange-art-button");
    button->SetName(artName);
    button->SetTooltip(std::move(label));
    button->RegisterCallback<ui::ClickEvent>([](ui::ClickEvent& event) { event.StopPropagation(); });
    if (!texture) return button;
    button->Style().SetBackgroundImage(texture);
    if (auto pressed = MobileContentAssets::LoadTexture(art + "-pressed")) {
        // The callbacks live on the button, so the raw pointer never outlives it.
        ui::Button* self = button.get();
        button->RegisterCallback<ui::PointerDownEvent>(
            [self, pressed](ui::PointerDownEvent&) { self->Style().SetBackgroundImage(pressed); });
        const auto release = [self, texture] { self->Style().SetBackgroundImage(texture); };
        button->RegisterCallback<ui::PointerUpEvent>([release](ui::PointerUpEvent&) { release(); });
        button->RegisterCallback<ui::PointerCaptureOutEvent>([release](ui::PointerCaptureOutEvent&) { release(); });
    }
    return button;
}

void Exchange::ResetExchange() {
    exchangeOverlay.reset();
    exchangeOwnCells = {};
    exchangePeerCells = {};
    exchangeOffer = {};
    exchangePeerOffer = {};
    exchangeStage = TradeStage::Edit;
    exchangePeer = 0;
    exchangePeerGold = 0;
    exchangePeerLocked = false;
}

}  // namespace quorvel
