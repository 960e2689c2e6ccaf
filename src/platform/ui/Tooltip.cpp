#include "platform/ui/Tooltip.h"

#include <memory>

#include "platform/ui/Panel.h"
#include "platform/ui/ScheduledItem.h"
#include "platform/ui/controls/Label.h"

namespace quorvel::ui {
namespace {

// One watched area: the element whose tooltip is pending or shown, the label and the timer that shows and
// refreshes it. The timer lives on the area, so it runs only while the area is on a panel.
struct TooltipState {
    Element* area = nullptr;
    std::weak_ptr<Element> owner;
    std::shared_ptr<Label> label;
    std::shared_ptr<ScheduledItem> timer;

    Element* OwnerOf(Element* target) const {
        for (Element* e = target; e != nullptr; e = e->Parent()) {
            if (!e->Tooltip().empty()) return e;
            if (e == area) break;
        }
        return nullptr;
    }

    // Starts the delay for the target's tooltip, unless that tooltip is already pending or shown.
    void Rest(Element* target) {
        Element* next = OwnerOf(target);
        if (next != nullptr && next == owner.lock().get()) return;
        Hide();
        if (next == nullptr) return;
        owner = next->Shared();
        timer->ExecuteLater(Tooltip::ShowDelaySeconds);
    }

    void Hide() {
        owner.reset();
        timer->Pause();
        label->RemoveFromHierarchy();
    }

    void Tick() {
        const auto shown = owner.lock();
        if (!shown || !shown->IsAttached() || shown->Tooltip().empty()) {
            Hide();
            return;
        }
        label->SetText(shown->Tooltip());
        const Rect bound = shown->WorldBound();
        label->Style().SetLeft(Length::Px(bound.x));
        label->Style().SetTop(Length::Px(bound.y + bound.height + Tooltip::Gap));
        Element& root = shown->GetPanel()->Root();
        if (label->Parent() != &root) root.Add(label);
        label->BringToFront();
    }
};

}  // namespace

void Tooltip::Watch(Element& area) {
    auto state = std::make_shared<TooltipState>();
    state->area = &area;
    state->label = std::make_shared<Label>();
    state->label->AddClass("tooltip");
    state->label->SetPickingMode(PickingMode::Ignore);
    state->label->Style().SetPosition(Position::Absolute);
    // The timer's callback must not own the state, which owns the timer.
    state->timer = area.Schedule(
        [weak = std::weak_ptr(state)] {
            if (auto s = weak.lock()) s->Tick();
        },
        ShowDelaySeconds, RefreshSeconds);
    state->timer->Pause();

    area.RegisterCallback<PointerDownEvent>(
        [state](PointerDownEvent& e) {
            state->Hide();
            state->Rest(e.Target());
        },
        Phase::TrickleDown);
    area.RegisterCallback<PointerMoveEvent>(
        [state](PointerMoveEvent& e) {
            // A touch moves only while pressed; the mouse rests also without a button.
            if (e.pressedButtons != 0 || e.pointerId == PointerInput::MousePointer) state->Rest(e.Target());
        },
        Phase::TrickleDown);
    area.RegisterCallback<PointerUpEvent>([state](PointerUpEvent&) { state->Hide(); }, Phase::TrickleDown);
    area.RegisterCallback<PointerCancelEvent>([state](PointerCancelEvent&) { state->Hide(); }, Phase::TrickleDown);
    area.RegisterCallback<PointerLeaveEvent>([state](PointerLeaveEvent&) { state->Hide(); });
    area.RegisterCallback<DetachFromPanelEvent>([state](DetachFromPanelEvent&) { state->Hide(); });
}

}  // namespace quorvel::ui
