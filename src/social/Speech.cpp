/*
 * Keeps one speech bubble per actor on a layer of its own and moves the bubbles along with the
 * actors. BuildWorldSpeech must have attached the layer to a page before ShowWorldSpeech does
 * anything. A new bubble starts hidden in worldSpeech with its expiry time; UpdateWorldSpeech,
 * called with the current time, then places it, hides it or removes it. Times passed there must
 * come from the same clock as app_.Now().
 */
#include "social/Speech.h"

#include <algorithm>
#include <optional>

#include "app/MobileApp.h"
#include "app/MobileNotices.h"
#include "app/MobileUi.h"
#include "economy/ShopSigns.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Label.h"
#include "play/HudLayers.h"
#include "social/Chat.h"
#include "social/MobileChatText.h"
#include "world/MobileWorld.h"

namespace quorvel {

namespace {

// A piece of the bubble: notice art behind it, a fixed height unless its content decides.
ElementRef BubblePiece(const char* art, std::string_view classes, std::optional<float> height) {
    ElementRef piece = MobileUi::Element(classes);
    piece->SetPickingMode(ui::PickingMode::Ignore);
    piece->Style().SetBackgroundImage(MobileNotices::NoticeArt(art));
    if (height) piece->Style().SetHeight(ui::Length::Px(*height));
    return piece;
}

}  // namespace

// The map is emptied without detaching its elements, since they belong to the layer that is being
// replaced.
void Speech::BuildWorldSpeech(const ElementRef& page) {
    worldSpeech.clear();
    speechLayer = MobileUi::Element("world-speech-layer");
    speechLayer->SetPickingMode(ui::PickingMode::Ignore);
    if (auto sheet = MobileUi::LoadStyleSheet(Chat::StyleSheet)) speechLayer->AddStyleSheet(std::move(sheet));
    page->Add(speechLayer);
}

void Speech::ClearWorldSpeech() {
    worldSpeech.clear();
    if (speechLayer) speechLayer->Clear();
}

void Speech::ShowWorldSpeech(std::int32_t type, std::int32_t id, std::int32_t channel, const std::string& message) {
    if (!speechLayer || !speechLayer->IsAttached() || (channel >= 10 && channel <= 12) || id < 1) return;
    std::string text = MobileChatText::CleanChatText(message, SpeechTextLimit);
    // A message with nothing left after cleaning leaves the actor's earlier bubble standing.
    if (text.empty()) return;
    RemoveWorldSpeech({type, id});
    ElementRef bubble = MobileUi::Element("world-speech");
    bubble->SetPickingMode(ui::PickingMode::Ignore);
    bubble->Style().SetPosition(ui::Position::Absolute);
    // Pinned to the layer's corner, so that the translation set in UpdateWorldSpeech is the
    // bubble's whole position.
    bubble->Style().SetLeft(ui::Length::Px(0));
    bubble->Style().SetTop(ui::Length::Px(0));
    bubble->Add(BubblePiece("bubble-top", "world-speech-top", 6));
    ElementRef body = BubblePiece("bubble-fill", "world-speech-body", std::nullopt);
    auto label = MobileUi::PlainText(std::move(text), "world-speech-text");
    body->Add(std::move(label));
    bubble->Add(std::move(body));
    bubble->Add(BubblePiece("bubble-tail", "world-speech-tail", 12));
    // Hidden until UpdateWorldSpeech has a measured height to place it by; otherwise it would show
    // in the layer's corner.
    bubble->SetVisible(false);
    speechLayer->Add(bubble);
    worldSpeech[{type, id}] = {std::move(bubble), app_.Now() + SpeechSeconds};
}

void Speech::RemoveWorldSpeech(ActorKey identity) {
    const auto found = worldSpeech.find(identity);
    if (found == worldSpeech.end()) return;
    if (found->second.first) found->second.first->RemoveFromHierarchy();
    worldSpeech.erase(found);
}

void Speech::UpdateWorldSpeech(double now) {
    if (!speechLayer || !speechLayer->IsAttached() || worldSpeech.empty()) return;
    const float layerWidth = speechLayer->LayoutRect().width;
    for (const auto& [key, shown] : worldSpeech) {
        const auto& [bubble, expiry] = shown;
        if (now >= expiry) {
            // Only noted here: erasing from worldSpeech inside this loop would invalidate its
            // iterator.
            expiredSpeech.push_back(key);
            continue;
        }
        // A height of 0 means the bubble has no layout yet, and it stays hidden like one without a
        // screen point.
        const float height = bubble->LayoutRect().height;
        glm::vec2 screen;
        const std::optional<ui::Vec2> point = height > 0 && app_.world->TryGetActorScreenPoint(key.type, key.id, screen)
                                                  ? HudLayers::LayerPoint(*speechLayer, screen)
                                                  : std::nullopt;
        if (!point) {
            bubble->SetVisible(false);
            continue;
        }
        float left = point->x - SpeechTailX;
        // Kept inside the layer: at width 800 a point at x 790 gives 781, cut to 800 - 135 = 665.
        // On a layer narrower than SpeechWidth the inner maximum makes the limit 0 instead of
        // negative.
        left = left < 0 ? 0 : std::min(left, std::max(0.0f, layerWidth - SpeechWidth));
        const float gap = app_.shopSigns->worldShopBanners.contains(key) ? SignGap : HeadGap;
        // The point marks where the bubble's lower edge goes, less the gap: y 200, height 40 and
        // gap 2 put its top at 158.
        bubble->Style().SetTranslate(ui::Length::Px(left), ui::Length::Px(point->y - height - gap));
        bubble->SetVisible(true);
    }
    for (const ActorKey& key : expiredSpeech) RemoveWorldSpeech(key);
    expiredSpeech.clear();
}

}  // namespace quorvel
