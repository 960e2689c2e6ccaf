// The icons that rise over an actor for an "icon" packet (HudLayers).
#include <algorithm>

#include "app/MobileApp.h"
#include "app/MobileUi.h"
#include "content/MobileContentAssets.h"
#include "content/MobileItems.h"
#include "economy/ShopSigns.h"
#include "group/Party.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Image.h"
#include "play/HudLayers.h"
#include "play/StatusHud.h"
#include "social/Speech.h"
#include "world/MobileWorld.h"

namespace quorvel {

void HudLayers::BuildActorIcons(const ElementRef& page) {
    // The icons' images are children of the previous layer, so they go before the new layer
    // replaces it.
    ClearActorIcons();
    actorIconLayer = MobileUi::Element("world-tap");
    actorIconLayer->SetPickingMode(ui::PickingMode::Ignore);
    page->Add(actorIconLayer);
}

void HudLayers::ClearActorIcons() {
    for (ActorIcon& icon : actorIcons) icon.Image->RemoveFromHierarchy();
    actorIcons.clear();
}

void HudLayers::HandleActorIconPacket(const GamePacket& fields) {
    if (!fields.Is("icon") || fields.Count() != 5 || !actorIconLayer || !actorIconLayer->IsAttached()) return;
    const auto type = fields.TryInt(1);
    const auto id = fields.TryInt(2);
    const auto number = fields.TryInt(4);
    // Five fields are needed: the word "icon", an actor type from 1 to 3, a positive id, the kind
    // of picture and its number. A packet that breaks a rule is dropped whole.
    if (!type || *type < 1 || *type > 3 || !id || *id <= 0 || !number || *number < 0) return;
    std::shared_ptr<const ui::Texture> texture;
    if (fields[3] == "1") {
        texture = MobileItems::IconOf(*number);
        if (!texture && *number == QuestItemNumber) texture = MobileContentAssets::LoadTexture(QuestItemTexture);
    } else if (fields[3] == "2") {
        texture = Party::PartyIcon("B", *number);
    }
    // A kind other than "1" or "2", or a number without a picture, ends here before an older icon
    // is given up for it.
    if (!texture) return;

    // The list runs oldest first, so with 16 icons showing, a new one pushes out index 0.
    if (actorIcons.size() >= MaxActorIcons) RemoveActorIcon(0);
    auto image = std::make_shared<ui::Image>();
    image->SetTexture(std::move(texture));
    image->SetScaleMode(ui::ScaleMode::Fit);
    image->SetPickingMode(ui::PickingMode::Ignore);
    // Hidden until UpdateActorIcons has found its actor on screen; otherwise it could show at the
    // layer's origin first.
    image->SetVisible(false);
    StatusHud::PositionStatusPart(*actorIconLayer, image, 0, 0, ActorIconSize, ActorIconSize);
    actorIcons.push_back({*type, *id, std::move(image), app_.Now()});
}

void HudLayers::RemoveActorIcon(std::size_t index) {
    actorIcons[index].Image->RemoveFromHierarchy();
    actorIcons.erase(actorIcons.begin() + static_cast<std::ptrdiff_t>(index));
}

void HudLayers::UpdateActorIcons(double now) {
    // Runs from the back because RemoveActorIcon erases: the indexes still to visit stay valid.
    // The `icon` reference does not, hence the `continue` right after a removal.
    for (std::size_t i = actorIcons.size(); i-- > 0;) {
        ActorIcon& icon = actorIcons[i];
        const double age = now - icon.CreatedAt;
        if (age >= ActorIconSeconds || !actorIconLayer || !actorIconLayer->IsAttached()) {
            RemoveActorIcon(i);
            continue;
        }
        glm::vec2 screen;
        const std::optional<ui::Vec2> point =
            app_.world->TryGetActorScreenPoint(icon.Type, icon.Id, screen) ? LayerPoint(*actorIconLayer, screen)
                                                                           : std::nullopt;
        // An actor without a screen point only hides its icon. Its age runs on, so it can reappear
        // further up.
        if (!point) {
            icon.Image->SetVisible(false);
            continue;
        }
        const ActorKey key{icon.Type, icon.Id};
        // A shop banner lifts the icon by 30 and a speech bubble by its laid-out height; both add
        // up.
        float lift = app_.shopSigns->worldShopBanners.contains(key) ? ActorIconRise : 0;
        if (const auto speech = app_.speech->worldSpeech.find(key); speech != app_.speech->worldSpeech.end()) {
            const float height = speech->second.first ? speech->second.first->LayoutRect().height : 0;
            if (height > 0) lift += height;
        }
        const double life = age / ActorIconSeconds;
        // At 0.6 s life is 0.5, below the solid share, so the icon is opaque and has risen 15. At
        // 0.93 s life is 0.775, fading is 0.225 / 0.45 = 0.5, and it is half transparent.
        const double fading = std::clamp((life - ActorIconSolidShare) / (1 - ActorIconSolidShare), 0.0, 1.0);
        auto& style = icon.Image->Style();
        style.SetTranslate(ui::Length::Px(point->x - ActorIconSize / 2),
                           ui::Length::Px(point->y - 29 - lift - static_cast<float>(ActorIconRise * life)));
        style.SetOpacity(static_cast<float>(1 - fading));
        icon.Image->SetVisible(true);
    }
}

std::optional<ui::Vec2> HudLayers::LayerPoint(ui::Element& layer, glm::vec2 screen) {
    ui::Panel* panel = layer.GetPanel();
    if (!panel) return std::nullopt;
    return layer.WorldToLocal(panel->ScreenToPanel({screen.x, screen.y}));
}

}  // namespace quorvel
